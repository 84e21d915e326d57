// streaming.cpp -- binding the chunked exports by name, and the pieces both
// streamed pipelines start from.
#include "streaming.h"

#include <cstdlib>
#include <system_error>
#include <thread>

#include "container.h"
#include "platform/library.h"

namespace pixveil {
namespace {

template <typename Function>
bool Bind(Function *slot, const char *name) {
  void *address = os::LibraryExport(name);
  *slot = reinterpret_cast<Function>(address);
  return address != nullptr;
}

StreamingExports BindAll(bool *complete) {
  // One thread started and ended before any pipeline runs. Under Wine the
  // first thread to end in a process loads the system's unwinder, and a
  // pipeline's threads ending at that moment could deadlock there (seen in
  // the tests); once it is loaded, threads end without it.
  try {
    std::thread([] {}).join();
  } catch (const std::system_error &) {
    // No thread now means none for the pipelines either; they report it.
  }
  StreamingExports exports{};
  bool all = Bind(&exports.cipherStart, "CipherStart");
  all = Bind(&exports.cipherFeed, "CipherFeed") && all;
  all = Bind(&exports.cipherEnd, "CipherEnd") && all;
  all = Bind(&exports.rleEncoderStart, "RLEEncoderStart") && all;
  all = Bind(&exports.rleEncoderFeed, "RLEEncoderFeed") && all;
  all = Bind(&exports.rleDecoderStart, "RLEDecoderStart") && all;
  all = Bind(&exports.rleDecoderFeed, "RLEDecoderFeed") && all;
  all = Bind(&exports.rleStreamEnd, "RLEStreamEnd") && all;
  all = Bind(&exports.bmpHeader, "BMPHeader") && all;
  *complete = all;
  return exports;
}

}  // namespace

const StreamingExports *Streaming() {
  static bool complete = false;
  static const StreamingExports exports = BindAll(&complete);
  if (!complete || std::getenv("PIXVEIL_WHOLE_FILE")) return nullptr;
  return &exports;
}

Cipher StartPayloadCipher(const StreamingExports &x, const char *password, uint32_t length) {
  return Cipher(x.cipherStart(password, kTableKey, kPayloadCipherMode, static_cast<int32_t>(length)), CipherCloser{&x});
}

size_t ReadFully(std::FILE *file, char *into, size_t count) {
  size_t got = 0;
  while (got < count) {
    const size_t read = std::fread(into + got, 1, count - got, file);
    if (read == 0) break;
    got += read;
  }
  return got;
}

}  // namespace pixveil
