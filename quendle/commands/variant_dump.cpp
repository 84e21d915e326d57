// variant_dump.cpp -- PrintR, the debugging dump of any variant a host passes:
// by value or by reference, its type and its value, or an array's header and
// one line per element, all written to the console.
//
// The base type is the type word's low 6 bits, as hosts have always seen it
// printed; but a type word with anything above those bits besides the array
// and by-reference flags (VT_CLSID, 72, and the vector flag among them) names
// a type whose data is not what its low bits suggest, so such values are
// shown as unhandled and their data is never read.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "frame/bytestring.h"
#include "frame/number_text.h"
#include "platform/automation.h"
#include "quendle.h"

namespace {

constexpr uint16_t kBaseTypeMask = 0x3F;
constexpr uint16_t kFlagsShownAsType = QVT_BYREF | QVT_ARRAY;
// Lines made from element text are cut here.
constexpr size_t kLineCap = 256;
constexpr int64_t kCurrencyScale = 10000;
constexpr char kErrorPrefix[] = "PrintR Error: ";
constexpr char kDateFormat[] = "r";
constexpr char kInvalidDate[] = "\t(Invalid Unix date)";
// Stands for a base type whose type word says it is something else.
constexpr uint16_t kUnknownType = 0xFFFF;

// The base type PrintR dispatches on, or kUnknownType.
uint16_t BaseType(uint16_t typeWord) {
  uint16_t type = typeWord & static_cast<uint16_t>(~kFlagsShownAsType);
  return type <= kBaseTypeMask ? type : kUnknownType;
}

// The type shown for an unhandled value: its base type, or for an unknown one
// the type word without the array and by-reference flags.
uint16_t ShownType(uint16_t type, uint16_t typeWord) {
  return type == kUnknownType ? typeWord & static_cast<uint16_t>(~kFlagsShownAsType) : type;
}

// An array element's type for the walks: an element that holds an array has
// no value they could show (its data word is the array).
uint16_t ElementType(uint16_t typeWord) { return (typeWord & QVT_ARRAY) ? kUnknownType : BaseType(typeWord); }

std::string Hex(uint64_t value, size_t minDigits) {
  static const char kDigits[] = "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value);
  if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return digits;
}

std::string Dec(int64_t value) { return std::to_string(value); }

const char *ByRefWord(uint16_t typeWord) { return (typeWord & QVT_BYREF) ? "ByRef" : "ByVal"; }

// Writes a line through the console, cut at the line buffer's size and at a
// zero byte as the console writer reads it.
void WriteLine(const std::string &line) { console::WriteLine(line.substr(0, kLineCap).c_str()); }

// The value's address: the data word itself, or where it points for a
// by-reference variant (null when that pointer is null).
const void *ValueAddress(const QVariant *variant) {
  return (variant->vt & QVT_BYREF) ? variant->data.byref : static_cast<const void *>(&variant->data);
}

template <typename T>
T Read(const void *address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

// A UTF-16 string as ANSI text; false when it cannot be converted. An empty
// string is the empty text.
bool ConvertString(QOleChar *wide, std::string *text) {
  ByteString converted = BToA(wide, 0);
  if (converted) {
    text->assign(converted, frame::ByteStringLength(converted));
    platform::FreeString(converted);
    return true;
  }
  text->clear();
  return platform::WideStringLength(wide) == 0;
}

// The date text of a serial date, or false when it has none.
bool DateText(double serial, std::string *text) {
  ByteString formatted = PHPDate(serial, kDateFormat);
  if (!formatted) return false;
  text->assign(formatted, frame::ByteStringLength(formatted));
  platform::FreeString(formatted);
  return true;
}

// "Date => <text>" or "Date => <value>\t(Invalid Unix date)".
std::string DateValue(double serial) {
  std::string text;
  if (DateText(serial, &text)) return "Date => " + text;
  return "Date => " + frame::FixedText(serial, 6) + kInvalidDate;
}

// ---- scalars -----------------------------------------------------------------

int32_t DumpScalar(const QVariant *value) {
  console::WriteText("Variant->");
  uint16_t type = BaseType(value->vt);
  const void *at = ValueAddress(value);
  if (type == QVT_EMPTY || type == QVT_NULL || type == kUnknownType) {
    WriteLine(type == QVT_EMPTY ? "(Empty)"
              : type == QVT_NULL ? "(Null)"
                                 : "Unhandled Variant data type 0x" + Hex(ShownType(type, value->vt), 2));
    return 0;
  }
  // A by-reference variant without a target holds no value to show.
  if (!at) {
    WriteLine(type == QVT_BSTR ? "String BSTR => (Null)" : "(Null)");
    return 0;
  }
  switch (type) {
    case QVT_BSTR: {
      QOleChar *wide = Read<QOleChar *>(at);
      if (!wide) {
        WriteLine("String BSTR => (Null)");
        return 0;
      }
      console::WriteText("String BSTR => ");
      std::string text;
      if (!ConvertString(wide, &text)) return 0;
      console::WriteText("\"");
      console::WriteText(text.c_str());
      console::WriteLine("\"");
      return static_cast<int32_t>(text.size());
    }
    case QVT_BOOL:
      WriteLine(std::string("Boolean => ") + (Read<int16_t>(at) == -1 ? "True" : "False"));
      return 2;
    case QVT_UI1: {
      uint8_t byte = Read<uint8_t>(at);
      // A zero byte would end the line at the character; a blank stands for it
      // so the numbers after it still show.
      char shown = byte ? static_cast<char>(byte) : ' ';
      WriteLine("Byte => " + std::string(1, shown) + " (" + Dec(byte) + ",0x" + Hex(byte, 1) + ")");
      return 1;
    }
    case QVT_I2:
      WriteLine("Integer => " + Dec(Read<int16_t>(at)));
      return 2;
    case QVT_I4:
      WriteLine("Long => " + Dec(Read<int32_t>(at)));
      return 4;
    case QVT_R4:
      WriteLine("Float => " + frame::FixedText(Read<float>(at), 6));
      return 4;
    case QVT_R8:
      WriteLine("Double => " + frame::FixedText(Read<double>(at), 6));
      return 8;
    case QVT_CY:
      WriteLine("Currency => " + Dec(Read<int64_t>(at)));
      return 8;
    case QVT_DATE:
      WriteLine(DateValue(Read<double>(at)));
      return 8;
    default:
      WriteLine("Unhandled Variant data type 0x" + Hex(type, 2));
      return 0;
  }
}

// ---- array elements ------------------------------------------------------------

// The position of the walk's k-th element in storage order (the leftmost
// dimension varies fastest), one index per dimension, dimension 1 first, as
// the element fetch reads them. For a one-dimensional array that is just
// lower bound + k; a fetch given fewer indices than the array has dimensions
// would read past them.
std::vector<int32_t> StoragePosition(const QSafeArray *array, uint32_t k) {
  std::vector<int32_t> indices(array->cDims);
  for (uint32_t dim = 0; dim < array->cDims; ++dim) {
    const QSafeArrayBound &bound = array->rgsabound[array->cDims - 1 - dim];
    indices[dim] = bound.lLbound + static_cast<int32_t>(k % bound.cElements);
    k /= bound.cElements;
  }
  return indices;
}

// Every element an array holds: a dimension of 0 elements leaves none.
uint64_t TotalElements(const QSafeArray *array) {
  uint64_t total = 1;
  for (uint32_t dim = 0; dim < array->cDims; ++dim) {
    total *= array->rgsabound[dim].cElements;
    if (total == 0) return 0;
    if (total > UINT32_MAX) total = UINT32_MAX;
  }
  return total;
}

std::string VariantElementLine(int32_t i, const QVariant &element) {
  std::string index = "\t[" + Dec(i) + "] ";
  uint16_t type = ElementType(element.vt);
  const void *at = ValueAddress(&element);
  if (type == QVT_EMPTY) return index + "Empty   [0x" + Hex(element.vt, 4) + "]";
  if (type == QVT_NULL || (!at && type != kUnknownType)) return index + "Null    [0x" + Hex(element.vt, 4) + "]";
  switch (type) {
    case QVT_BOOL:
      return index + "Boolean => " + (Read<int16_t>(at) ? "True" : "False");
    case QVT_UI1: {
      uint8_t byte = Read<uint8_t>(at);
      return index + "Byte => " + Dec(byte) + " (0x" + Hex(byte, 2) + ")";
    }
    case QVT_I2:
      return index + "Integer => " + Dec(Read<int16_t>(at));
    case QVT_I4:
      return index + "Long => " + Dec(Read<int32_t>(at));
    case QVT_R4:
      return index + "Single => " + frame::FixedText(Read<float>(at), 4);
    case QVT_R8:
      return index + "Double => " + frame::FixedText(Read<double>(at), 4);
    case QVT_CY:
      return index + "Currency => " + Dec(Read<int64_t>(at));
    case QVT_DATE:
      return index + DateValue(Read<double>(at));
    case QVT_BSTR: {
      QOleChar *wide = Read<QOleChar *>(at);
      std::string text;
      if (!wide || !ConvertString(wide, &text)) return "";
      return index + "(" + ByRefWord(element.vt) + ") [0x" + Hex(element.vt, 4) + "] => \"" + text + "\"";
    }
    default:
      return index + "Unhandled Variant Type => ?? (0x" + Hex(ShownType(type, element.vt), 2) +
             ", flags=" + Hex(element.vt, 4) + ")";
  }
}

// Bytes a typed element of the base type takes; 0 for types the walk cannot read.
uint32_t TypedSize(uint16_t type) {
  switch (type) {
    case QVT_UI1:
      return 1;
    case QVT_BOOL:
    case QVT_I2:
      return 2;
    case QVT_I4:
    case QVT_R4:
      return 4;
    case QVT_R8:
    case QVT_CY:
    case QVT_DATE:
      return 8;
    default:
      return 0;
  }
}

std::string TypedElementLine(int32_t i, uint16_t type, uint16_t shownType, const void *at) {
  std::string index = "\t[" + Dec(i) + "] ";
  switch (at ? type : kUnknownType) {
    case QVT_BOOL:
      return index + "Boolean => " + (Read<int16_t>(at) ? "True" : "False");
    case QVT_UI1:
      return index + "Byte => " + Dec(Read<uint8_t>(at));
    case QVT_I2:
      return index + "Integer => " + Dec(Read<int16_t>(at));
    case QVT_I4:
      return index + "Long => " + Dec(Read<int32_t>(at));
    case QVT_R4:
      return index + "Single => " + frame::FixedText(Read<float>(at), 4);
    case QVT_R8:
      return index + "Double => " + frame::FixedText(Read<double>(at), 4);
    case QVT_CY:
      // Whole currency units, truncated toward zero, negative values included.
      return index + "Currency => " + Dec(Read<int64_t>(at) / kCurrencyScale);
    case QVT_DATE:
      return index + DateValue(Read<double>(at));
    default:
      return index + "Unhandled Array Type => ?? (0x" + Hex(shownType, 2) + ", flags=0000)";
  }
}

void WalkVariants(QSafeArray *array, int32_t lowerBound, uint32_t count) {
  for (uint32_t k = 0; k < count; ++k) {
    int32_t i = lowerBound + static_cast<int32_t>(k);
    QVariant element;
    platform::InitVariant(&element);
    std::vector<int32_t> position = StoragePosition(array, k);
    int32_t failure = platform::ArrayGetElement(array, position.data(), &element);
    std::string line = failure ? "\t[" + Dec(i) + "] Can't read variant element (Error: 0x" +
                                     Hex(static_cast<uint32_t>(failure), 1) + ")"
                               : VariantElementLine(i, element);
    if (!line.empty()) WriteLine(line);
    platform::ClearVariant(&element);
  }
}

void WalkTyped(const QSafeArray *array, uint16_t type, uint16_t shownType, int32_t lowerBound, uint32_t count) {
  uint32_t size = TypedSize(type);
  // An element smaller than the type claims cannot be read as that type.
  bool readable = size != 0 && array->cbElements >= size && array->pvData;
  for (uint32_t k = 0; k < count; ++k) {
    int32_t i = lowerBound + static_cast<int32_t>(k);
    const void *at = readable ? static_cast<const char *>(array->pvData) + static_cast<size_t>(k) * array->cbElements
                              : nullptr;
    WriteLine(TypedElementLine(i, type, shownType, at));
  }
}

// The element dump of every array that is not an array of strings.
void DumpElements(QSafeArray *array, uint16_t type, uint16_t shownType, uint32_t count) {
  if (platform::ArrayLock(array) != platform::kOk) {
    WriteLine(std::string(kErrorPrefix) + "Can't lock array (cLocks=" + Hex(array->cLocks, 1) + ")");
    return;
  }
  int32_t lowerBound = 0;
  if (platform::ArrayGetLBound(array, 1, &lowerBound) != platform::kOk) {
    WriteLine(std::string(kErrorPrefix) + "Can't get LBound");
    platform::ArrayUnlock(array);
    return;
  }
  WriteLine("(");
  if (array->fFeatures & QFADF_VARIANT)
    WalkVariants(array, lowerBound, count);
  else
    WalkTyped(array, type, shownType, lowerBound, count);
  WriteLine(")");
  platform::ArrayUnlock(array);
}

// String arrays held as variants: one line per string element (and, verbose,
// per element without a string); the lines written.
int32_t DumpVariantStrings(QSafeArray *array, int32_t lowerBound, uint32_t count, bool verbose) {
  WriteLine("Variant(" + Dec(count) + ")->String\n(");
  int32_t lines = 0;
  for (uint32_t k = 0; k < count; ++k) {
    int32_t i = lowerBound + static_cast<int32_t>(k);
    QVariant element;
    platform::InitVariant(&element);
    std::vector<int32_t> position = StoragePosition(array, k);
    if (platform::ArrayGetElement(array, position.data(), &element) != platform::kOk) continue;
    const void *at = ValueAddress(&element);
    QOleChar *wide = ElementType(element.vt) == QVT_BSTR && at ? Read<QOleChar *>(at) : nullptr;
    std::string head = "\t[" + Dec(i) + "] (" + ByRefWord(element.vt) + ") [0x" + Hex(element.vt, 4) + "] => ";
    std::string text;
    if (wide) {
      if (ConvertString(wide, &text)) {
        WriteLine(head + "\"" + text + "\"");
        ++lines;
      }
    } else if (verbose) {
      WriteLine(head + "(Null)");
      ++lines;
    }
    platform::ClearVariant(&element);
  }
  WriteLine(")\n");
  return lines;
}

int32_t DumpStrings(QSafeArray *array, int32_t lowerBound, uint32_t count, bool verbose) {
  WriteLine("String(" + Dec(count) + ")\n(");
  int32_t lines = 0;
  for (uint32_t k = 0; k < count; ++k) {
    int32_t i = lowerBound + static_cast<int32_t>(k);
    QOleChar *wide = nullptr;
    std::vector<int32_t> position = StoragePosition(array, k);
    bool fetched = platform::ArrayGetElement(array, position.data(), &wide) == platform::kOk;
    std::string text;
    if (fetched && wide) {
      if (ConvertString(wide, &text)) {
        WriteLine("\t[" + Dec(i) + "] => \"" + text + "\"");
        ++lines;
      }
    } else if (verbose) {
      WriteLine("\t[" + Dec(i) + "] (ByVal) => \"(Null)\"");
      ++lines;
    }
    platform::FreeString(wide);
  }
  WriteLine(")\n");
  return lines;
}

std::string ArrayHeader(uint16_t type, uint16_t typeWord, uint32_t count) {
  std::string n = "(" + Dec(count) + ")";
  switch (type) {
    case QVT_BOOL:
      return "Boolean" + n;
    case QVT_UI1:
      return "Byte" + n;
    case QVT_I2:
      return "Integer" + n;
    case QVT_I4:
      return "Long" + n;
    case QVT_R4:
      return "Single" + n;
    case QVT_R8:
      return "Double" + n;
    case QVT_CY:
      return "Currency" + n;
    case QVT_DATE:
      return "Date" + n;
    case QVT_VARIANT:
      return "Variant" + n + " [0" + Hex(typeWord, 4) + "]";
    default:
      return "Array" + n + " (Unhandled type 0x" + Hex(ShownType(type, typeWord), 2) + ")";
  }
}

int32_t DumpArray(const QVariant *value, bool verbose) {
  console::WriteText("Array of Variant->");
  QSafeArray *array = nullptr;
  if (value->vt & QVT_BYREF) {
    if (value->data.byref) array = *static_cast<QSafeArray *const *>(value->data.byref);
  } else {
    array = value->data.parray;
  }
  if (!array) {
    WriteLine("(Empty)");
    return 0;
  }
  int32_t lowerBound = 0;
  if (platform::ArrayGetLBound(array, 1, &lowerBound) != platform::kOk) return 0;
  uint32_t count = array->rgsabound[0].cElements;
  if (count < 1 || TotalElements(array) == 0) return 0;
  uint16_t type = BaseType(value->vt);
  if (type == QVT_BSTR) {
    if (array->fFeatures & QFADF_VARIANT) return DumpVariantStrings(array, lowerBound, count, verbose);
    if (array->fFeatures & QFADF_BSTR) return DumpStrings(array, lowerBound, count, verbose);
    return static_cast<int32_t>(count);
  }
  WriteLine(ArrayHeader(type, value->vt, count));
  DumpElements(array, type, ShownType(type, value->vt), count);
  return static_cast<int32_t>(count);
}

}  // namespace

QUENDLE_API int32_t QCALL PrintR(QVariant *value, int16_t verbose) {
  console::Open();
  if (!value) return 0;
  console::WriteText((value->vt & QVT_BYREF) ? "ByRef:" : "ByVal:");
  if (verbose) console::WriteText((" VT_0x" + Hex(value->vt, 4) + ": ").c_str());
  return (value->vt & QVT_ARRAY) ? DumpArray(value, verbose != 0) : DumpScalar(value);
}
