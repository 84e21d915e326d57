// rtf_pictures.cpp -- picture groups found in an RTF token scan.
#include "documents/rtf_pictures.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>

namespace documents {
namespace {

// Caps on a control word's letters and its parameter's digits. Ten decimal digits (at most
// 9,999,999,999) always fit in the uint64_t parameter.
constexpr size_t kMostWordLetters = 32;
constexpr size_t kMostParameterDigits = 10;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Each byte's value as a hexadecimal digit, kSpace for white space, and
// kOther for anything else: pictures are megabytes of digits, read through
// this table one byte at a time.
constexpr signed char kSpace = -2, kOther = -1;
// The table is built at compile time. For example, '7' maps to 7, 'c' and 'C' to 12, a tab to
// kSpace, and 'G' to kOther.
struct DigitTable {
  signed char value[256];
  constexpr DigitTable() : value() {
    for (int c = 0; c < 256; ++c) value[c] = kOther;
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<signed char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<signed char>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<signed char>(c - 'A' + 10);
    for (int c : {' ', '\r', '\n', '\t'}) value[c] = kSpace;
  }
};
constexpr DigitTable kDigits;

int HexValue(char c) { return kDigits.value[static_cast<unsigned char>(c)]; }
bool IsSpace(char c) { return HexValue(c) == kSpace; }

// The lengths are compared first, so a word that only begins with the name does not match.
bool WordIs(const char *word, size_t length, const char *name) {
  return std::strlen(name) == length && std::memcmp(word, name, length) == 0;
}

// A picture group being scanned.
struct OpenPicture {
  bool open = false;
  long depth = 0;  // the depth of the group \pict belongs to
  RtfPicture picture{RtfPictureFormat::kOther, false, 0, 0};
  bool hasData = false;
  bool broken = false;  // text that is neither digits nor white space, or two blocks of data
};

// A later format keyword in the same group overrides an earlier one; a group with none of these
// keywords stays kOther.
void NoteFormat(OpenPicture &pict, const char *word, size_t length) {
  if (WordIs(word, length, "pngblip")) pict.picture.format = RtfPictureFormat::kPng;
  if (WordIs(word, length, "wmetafile")) pict.picture.format = RtfPictureFormat::kMetafile;
  if (WordIs(word, length, "wbitmap")) pict.picture.format = RtfPictureFormat::kBitmap;
  if (WordIs(word, length, "dibitmap")) pict.picture.format = RtfPictureFormat::kDib;
}

// The first block sets the start and whether the data is binary. Further hexadecimal runs only
// move the end, so the span covers them all. A second block where either one is binary marks the
// group broken, and it is dropped when the group closes.
void NoteData(OpenPicture &pict, size_t start, size_t end, bool binary) {
  if (pict.hasData && (binary || pict.picture.binary)) {
    pict.broken = true;
    return;
  }
  if (!pict.hasData) {
    pict.picture.start = start;
    pict.picture.binary = binary;
    pict.hasData = true;
  }
  pict.picture.end = end;
}

}  // namespace

bool HasRtfSignature(const char *text, size_t length) {
  // "rtf" is matched with | 0x20, so "{\RTF" is accepted as well.
  if (length < 5 || text[0] != '{' || text[1] != '\\') return false;
  for (size_t k = 0; k < 3; ++k) {
    if ((text[2 + k] | 0x20) != "rtf"[k]) return false;
  }
  return true;
}

ReadStatus RtfPictures(const char *text, size_t length, std::vector<RtfPicture> *pictures) {
  pictures->clear();
  if (!HasRtfSignature(text, length)) return ReadStatus::kNotFormat;
  OpenPicture pict;
  long depth = 0;
  size_t p = 0;
  try {
    while (p < length) {
      const char c = text[p];
      if (c == '{') {
        ++depth;
        ++p;
      } else if (c == '}') {
        // A picture group closes at the '}' met at the depth where \pict was read, before depth
        // drops. It is kept only when it has data and is not broken.
        if (pict.open && depth == pict.depth) {
          if (pict.hasData && !pict.broken) pictures->push_back(pict.picture);
          pict = OpenPicture{};
        }
        --depth;
        ++p;
      } else if (c == '\\') {
        ++p;
        if (p == length) break;
        if (!IsLetter(text[p])) {
          // A control symbol; \'hh carries two hexadecimal digits.
          p += text[p] == '\'' ? 3 : 1;
          continue;
        }
        const size_t word = p;
        while (p < length && p - word < kMostWordLetters && IsLetter(text[p])) ++p;
        const size_t wordLength = p - word;
        if (p < length && text[p] == '-') ++p;
        uint64_t parameter = 0;
        const size_t digits = p;
        while (p < length && p - digits < kMostParameterDigits && IsDigit(text[p])) {
          parameter = parameter * 10 + static_cast<uint64_t>(text[p] - '0');
          ++p;
        }
        // Consuming the space delimiter makes \bin data start right after it.
        if (p < length && text[p] == ' ') ++p;  // the delimiter belongs to the word
        if (WordIs(text + word, wordLength, "bin")) {
          // For example, \bin10 with 6 bytes left is damaged. Otherwise the block is stepped over
          // in one step, even outside a picture, so its bytes are never read as braces or
          // backslashes.
          if (parameter > length - p) return ReadStatus::kDamaged;
          if (pict.open && depth == pict.depth) NoteData(pict, p, p + parameter, true);
          p += static_cast<size_t>(parameter);
        } else if (WordIs(text + word, wordLength, "pict")) {
          // A \pict inside a picture that is already open is ignored.
          if (!pict.open) {
            pict = OpenPicture{};
            pict.open = true;
            pict.depth = depth;
          }
        } else if (pict.open && depth == pict.depth) {
          NoteFormat(pict, text + word, wordLength);
        }
      } else if (pict.open && depth == pict.depth) {
        // The picture's data: a run of digits and white space taken at once.
        size_t lastDigit = length;
        const size_t run = p;
        for (; p < length && HexValue(text[p]) != kOther; ++p) {
          if (HexValue(text[p]) >= 0) lastDigit = p;
        }
        if (lastDigit != length) {
          size_t firstDigit = run;
          while (HexValue(text[firstDigit]) < 0) ++firstDigit;
          NoteData(pict, pict.hasData ? pict.picture.start : firstDigit, lastDigit + 1, false);
        }
        // The run is empty when its first character is neither a digit nor white space (say ';').
        // That marks the picture broken, and the character is stepped over.
        if (p == run) {
          pict.broken = true;  // text that is no data
          ++p;
        }
      } else {
        ++p;
      }
    }
  } catch (const std::bad_alloc &) {
    return ReadStatus::kNoMemory;
  }
  return ReadStatus::kRead;
}

// high holds a pending high nibble, or -1 when there is none. For example, "4 1" gives 0x41, and
// "4" alone returns false because the count of digits is odd.
bool RtfPictureBytes(const char *text, const RtfPicture &picture, std::string *bytes) {
  bytes->clear();
  if (picture.binary) {
    bytes->assign(text + picture.start, picture.end - picture.start);
    return true;
  }
  bytes->reserve((picture.end - picture.start) / 2);
  int high = -1;
  for (size_t p = picture.start; p < picture.end; ++p) {
    const int value = HexValue(text[p]);
    if (value < 0) {
      if (!IsSpace(text[p])) return false;
      continue;
    }
    if (high < 0) {
      high = value;
    } else {
      bytes->push_back(static_cast<char>(high << 4 | value));
      high = -1;
    }
  }
  return high < 0;
}

}  // namespace documents

