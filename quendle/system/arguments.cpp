// arguments.cpp -- the process's command line, argument and CGI query texts
// cut into a list of pieces, and name=value pieces looked up by name.
#include <cstring>
#include <string>

#include "frame/bytestring.h"
#include "platform/automation.h"
#include "platform/codepage.h"
#include "platform/process.h"
#include "quendle.h"

namespace {

// An element is examined as ANSI text of at most this many bytes.
constexpr int kElementBuffer = 2048;
constexpr uint16_t kStringArray = QVT_ARRAY | QVT_BSTR;

// Cuts text into a base-1 list of pieces and hands it to the caller's variant.
int32_t BuildList(const char *text, const char *delimiters, QVariant *list) {
  if (!text || text[0] == '\0' || !list) return 0;
  QVariant pieces;
  platform::InitVariant(&pieces);
  Tokenise(&pieces, text, delimiters, 1, 0);
  if (!(pieces.vt & QVT_ARRAY)) return 0;
  int32_t upper = 0;
  if (platform::ArrayGetUBound(pieces.data.parray, 1, &upper) != platform::kOk) upper = 0;
  // The whole variant moves to the caller; what it held before is the
  // caller's to have released, as hosts have always done.
  *list = pieces;
  return upper >= 1 ? upper : 0;
}

// The array a list variant holds, or null when it holds no string array.
QSafeArray *ListArray(const QVariant *list) {
  if (!list || (list->vt & ~QVT_BYREF) != kStringArray) return nullptr;
  if (!(list->vt & QVT_BYREF)) return list->data.parray;
  QSafeArray **held = static_cast<QSafeArray **>(list->data.byref);
  return held ? *held : nullptr;
}

bool SameName(const char *a, const char *b, size_t length, bool ignoreCase) {
  for (size_t i = 0; i < length; ++i) {
    char x = a[i], y = b[i];
    if (ignoreCase) {
      if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
      if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    }
    if (x != y) return false;
  }
  return true;
}

// Walks the list for the first piece "name=value" whose name is the whole
// requested name; copies its value into value (when not null). A piece's
// name is never just the start of the requested one: "col=red" does not
// answer "colour".
bool FindPiece(const QVariant *list, const char *name, bool ignoreCase, std::string *value) {
  QSafeArray *array = ListArray(list);
  int32_t lower = 0, upper = -1;
  if (!array || platform::ArrayGetLBound(array, 1, &lower) != platform::kOk ||
      platform::ArrayGetUBound(array, 1, &upper) != platform::kOk || lower < 0)
    return false;
  const char *wanted = frame::TextOrEmpty(name);
  size_t wantedLength = std::strlen(wanted);
  for (int32_t index = lower; index <= upper; ++index) {
    QOleChar *element = nullptr;
    if (platform::ArrayGetElement(array, &index, &element) != platform::kOk) continue;
    char text[kElementBuffer];
    uint32_t units = platform::WideStringLength(element);
    int length = units == 0 ? 0
                 : units < kElementBuffer
                     ? platform::WideToAnsi(element, static_cast<int>(units), text, kElementBuffer - 1)
                     : 0;
    platform::FreeString(element);
    if (length <= 0) continue;
    text[length] = '\0';
    const char *equals = static_cast<const char *>(std::memchr(text, '=', static_cast<size_t>(length)));
    if (!equals || equals == text) continue;
    size_t nameLength = static_cast<size_t>(equals - text);
    if (nameLength != wantedLength || !SameName(text, wanted, nameLength, ignoreCase)) continue;
    if (value) *value = equals + 1;
    return true;
  }
  return false;
}

}  // namespace

QUENDLE_API ByteString QCALL CommandLine(void) {
  std::string line = platform::ProcessCommandLine();
  if (line.empty()) return nullptr;
  return frame::NewBinaryString(line.data(), static_cast<uint32_t>(line.size()));
}

QUENDLE_API int32_t QCALL GetArgs(const char *text, QVariant *list) { return BuildList(text, " ,", list); }

QUENDLE_API int32_t QCALL GetCGIArgs(const char *query, QVariant *list) { return BuildList(query, "?&", list); }

QUENDLE_API int16_t QCALL ArgFound(const QVariant *list, const char *name, int16_t ignoreCase) {
  return FindPiece(list, name, ignoreCase != 0, nullptr) ? 1 : 0;
}

QUENDLE_API ByteString QCALL ArgVal(const QVariant *list, const char *name, int32_t ignoreCase) {
  std::string value;
  if (!FindPiece(list, name, ignoreCase != 0, &value) || value.empty()) return nullptr;
  return frame::NewTextString(value.c_str());
}
