// paths.h -- the driver's path helpers: texts of at most 260 bytes.
#ifndef PIXVEIL_PATHS_H
#define PIXVEIL_PATHS_H

#include <cstddef>
#include <string>

namespace pixveil {

constexpr size_t kMaxPath = 260;

// "missing" for an empty path; the directory part without trailing
// separators (a bare drive and a lone separator kept); "" for 260+ bytes.
std::string DirectoryPart(const std::string &path);
// The name after the last separator; "" for "", "." and "..".
std::string NamePart(const std::string &path);
// Appends the separator unless empty, a bare drive, or already ending in one.
std::string AddSeparator(const std::string &path);
// Cuts a copy at the working-copy limit.
std::string CutToPath(const std::string &text);
// The next code point of UTF-8 text at *at (advanced past it); false at
// malformed or overlong bytes and surrogates.
bool NextCodePoint(const std::string &text, size_t *at, char32_t *point);

// A file name as a container stores it: in the Windows code page when every
// character fits there (what the editor and older tools read) and those
// bytes read back as the same name, otherwise as its UTF-8 bytes, so no name
// is lost or changed; bytes that are no UTF-8 stay as they are.
std::string StoredName(const std::string &name);
// A stored name back as the tool's text: valid UTF-8 with bytes above 127 is
// taken as UTF-8, anything else as code-page bytes.
std::string NameFromStored(const std::string &stored);

// A name from a file or a container as it may be printed: control characters
// in caret notation, C0 and DEL as "^[" (ESC) and "^?" (DEL), C1 (U+0080 to
// U+009F, or such a byte outside UTF-8) as "M-^[" (CSI) and so on, so no
// name can move the cursor, retitle or clear the terminal.
std::string VisibleName(const std::string &name);
// True when the name holds a control character of C0, DEL or C1 (also as a
// byte outside UTF-8).
bool HasControlCharacter(const std::string &name);

}  // namespace pixveil

#endif
