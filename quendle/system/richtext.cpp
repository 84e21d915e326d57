// richtext.cpp -- GetRTF: a rich-edit control's content in rich-text format.
#include <algorithm>
#include <string>

#include "frame/bytestring.h"
#include "platform/desktop.h"

namespace {

// What the control has streamed so far, up to a limit the host sets.
struct Capture {
  std::string bytes;
  uint64_t limit;
};

uint32_t TakeChunk(void *context, const char *bytes, uint32_t count) {
  auto *capture = static_cast<Capture *>(context);
  uint64_t room = capture->limit - capture->bytes.size();
  uint32_t taken = static_cast<uint32_t>(std::min<uint64_t>(count, room));
  capture->bytes.append(bytes, taken);
  return taken;
}

}  // namespace

QUENDLE_API ByteString QCALL GetRTF(int32_t window, int32_t maximum) {
  if (window == 0 || maximum < 1) return nullptr;
  // The host's count plus one, as the result always had room for; the bytes
  // gather in a scratch string that grows with what arrives, so a large
  // count costs nothing until the control really sends that much.
  Capture capture = {std::string(), uint64_t{static_cast<uint32_t>(maximum)} + 1};
  platform::Desktop().streamOutRtf(window, TakeChunk, &capture);
  if (capture.bytes.empty()) return nullptr;
  return frame::NewBinaryString(capture.bytes.data(), static_cast<uint32_t>(capture.bytes.size()));
}
