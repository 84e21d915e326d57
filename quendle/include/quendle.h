/*
 * quendle.h -- the Arbolet Add-On Library (ANSI build), version 1.37.
 *
 * Every function here is exported under its plain name with the standard-call
 * convention (on 32-bit Windows), so a Basic host declares it without an alias.
 *
 * Conventions shared by all exports:
 *  - A ByteString is an automation string handle holding bytes: it points at
 *    the first byte, a 32-bit byte length sits just before it and a zero byte
 *    after it. The null handle is the empty string.
 *  - Every ByteString an export returns is new and belongs to the caller, who
 *    frees it with SysFreeString. "Text" results stop at the first zero byte;
 *    "binary" results carry their exact length and may hold zero bytes.
 *  - A "const char *" argument is a zero-terminated byte text (null counts as
 *    empty) unless its comment says the length comes from the ByteString prefix.
 *  - A "ByteString *" argument is the caller's string variable: the export may
 *    free the old handle and store a new one (or null) in its place.
 *  - Booleans are 16-bit: 0 false, -1 true, unless a comment says otherwise.
 *  - Variant results: the caller passes the VARIANT slot to fill as the first
 *    argument and gets the same address back.
 *  - No export throws or shows a message; failures come back as the results
 *    listed with each function, and GetError tells the last system error.
 */
#ifndef QUENDLE_H
#define QUENDLE_H

#include <stdint.h>

#ifdef _WIN32
#define QCALL __stdcall
#else
#define QCALL
#endif

#ifdef __cplusplus
#define QUENDLE_API extern "C"
#else
#define QUENDLE_API extern
#endif

/* ByteString handle: points at the first content byte. */
typedef char *ByteString;

/* UTF-16 code unit of automation (wide) strings. */
typedef uint16_t QOleChar;

/* Automation array descriptor, laid out as the platform's SAFEARRAY. */
typedef struct QSafeArrayBound {
  uint32_t cElements;
  int32_t lLbound;
} QSafeArrayBound;

typedef struct QSafeArray {
  uint16_t cDims;
  uint16_t fFeatures;
  uint32_t cbElements;
  uint32_t cLocks;
  void *pvData;
  QSafeArrayBound rgsabound[1]; /* one per dimension, rightmost first */
} QSafeArray;

/* Automation variant, laid out as the platform's VARIANT. */
typedef struct QVariant {
  uint16_t vt;
  uint16_t wReserved1;
  uint16_t wReserved2;
  uint16_t wReserved3;
  union {
    int64_t llVal;
    int32_t lVal;
    int16_t iVal;
    uint8_t bVal;
    double dblVal;
    float fltVal;
    int16_t boolVal;
    QOleChar *bstrVal;
    QSafeArray *parray;
    void *byref;
    struct {
      void *pvRecord;
      void *pRecInfo;
    } record;
  } data;
} QVariant;

enum {
  QVT_EMPTY = 0,
  QVT_NULL = 1,
  QVT_I2 = 2,
  QVT_I4 = 3,
  QVT_R4 = 4,
  QVT_R8 = 5,
  QVT_CY = 6,
  QVT_DATE = 7,
  QVT_BSTR = 8,
  QVT_DISPATCH = 9,
  QVT_ERROR = 10,
  QVT_BOOL = 11,
  QVT_VARIANT = 12,
  QVT_UNKNOWN = 13,
  QVT_DECIMAL = 14,
  QVT_I1 = 16,
  QVT_UI1 = 17,
  QVT_UI2 = 18,
  QVT_UI4 = 19,
  QVT_I8 = 20,
  QVT_UI8 = 21,
  QVT_INT = 22,
  QVT_UINT = 23,
  QVT_RECORD = 36,
  QVT_CLSID = 72,
  QVT_VECTOR = 0x1000,
  QVT_ARRAY = 0x2000,
  QVT_BYREF = 0x4000,
  QFADF_BSTR = 0x0100,
  QFADF_VARIANT = 0x0800
};

/* ---- frame: library identity ------------------------------------------ */

/* 137 (version 1.37). */
QUENDLE_API int32_t QCALL LibVersion(void);
/* New ByteString "quendle.dll" (the fixed name, not the loaded file's). */
QUENDLE_API ByteString QCALL LibName(void);
/* New ByteString "20110401". */
QUENDLE_API ByteString QCALL LibDate(void);
/* New ByteString "21:55:32". */
QUENDLE_API ByteString QCALL LibTime(void);
/* 0: this is the ANSI build. */
QUENDLE_API int32_t QCALL LibUnicode(void);
/* Always 0. */
QUENDLE_API int32_t QCALL CheckNull(void);
/* New ByteString: full file name the library was loaded from; null on failure. */
QUENDLE_API ByteString QCALL GetDLLFileName(void);
/* New ByteString: full file name of a module (0 = the program); null on failure. */
QUENDLE_API ByteString QCALL GetAppFileName(int32_t module);

/* ---- frame: conventions ----------------------------------------------- */

/* Byte length from a ByteString's prefix; 0 for the null handle. */
QUENDLE_API int32_t QCALL SysLen(const char *byteString);
/* New ByteString of length bytes set to fill (1..127; other fills leave the
   bytes unspecified); null when length < 1 or memory runs out. */
QUENDLE_API ByteString QCALL AllocString(int32_t length, uint8_t fill);
/* Removes the first count bytes of *str (by length, zero bytes kept): -1 done,
   0 refused (null reference, count < 1, nothing would remain, no memory). */
QUENDLE_API int32_t QCALL SliceLeft(ByteString *str, int32_t count);

/* ---- numbers: word and byte halves ------------------------------------- */

/* Bits 16..31, 0..65535. */
QUENDLE_API int32_t QCALL HiWord(int32_t value);
/* Bits 8..15 of a 16-bit value, 0..255. */
QUENDLE_API int32_t QCALL HiByte(int16_t value);
/* Bits 0..15. */
QUENDLE_API int16_t QCALL LoWord(int32_t value);
/* Bits 0..7, 0..255. */
QUENDLE_API int32_t QCALL LoByte(int16_t value);

/* ---- frame: conventions ----------------------------------------------- */

/* -1 when the variant's type word is valid (null pointer counts valid), else 0. */
QUENDLE_API int16_t QCALL IsValidVariant(const QVariant *variant);
/* Elements of the array a variant holds (rightmost dimension); 0 otherwise. */
QUENDLE_API int32_t QCALL ElementCount(const QVariant *variant);
/* The calling thread's last system error code. */
QUENDLE_API uint32_t QCALL GetError(void);
/* Strips one leading double quote from *str in place (its recorded length is
   kept) and returns a new text ByteString of the result; null for a null *str. */
QUENDLE_API ByteString QCALL Crash(ByteString *str);
/* Calls callback("Oh hai!", "I can haz BSTR?") with two automation strings and
   frees them afterwards. */
typedef void(QCALL *QFooCallback)(QOleChar *first, QOleChar *second);
QUENDLE_API void QCALL Foo(QFooCallback callback);

/* ---- codecs: password cipher ------------------------------------------ */

/* Enciphers length bytes of data in place; applying it twice restores them.
   mode 0 is the simple cipher, any other value the table cipher (keyed by
   password and the optional secondKey). -1 done, 0 refused (null data,
   empty password, length <= 0). On a machine with more than one processor,
   the table cipher of 1 MiB or more runs a helper thread at the idle
   priority, which walks parts of the keystream ahead; the bytes are the
   same. The call never waits for the thread: it ends by itself as soon as it
   next runs, and until the process ends the library stays loaded however
   often the host frees it. */
QUENDLE_API int16_t QCALL EncryptString(char *data, int32_t length, const char *password,
                                        const char *secondKey, int16_t mode);

/* ---- random: random numbers -------------------------------------------- */

/* Seeds the per-thread LCG (0 seeds from the clock's milliseconds). */
QUENDLE_API void QCALL Randomise(int16_t seed);
/* LCG draw in [low, high] (bounds swapped when reversed; low == high draws nothing). */
QUENDLE_API int32_t QCALL Random(int32_t low, int32_t high);
/* New ByteString of length random characters (modes 0..11, see GenerateRandomText;
   mode 5 is binary and may hold zero bytes); null when length < 1. */
QUENDLE_API ByteString QCALL RandomStr(int32_t length, int16_t mode);
/* Seeds the process-wide MT19937 (0 seeds from the clock's milliseconds). */
QUENDLE_API void QCALL MTRandomise(uint32_t seed);
/* MT19937 draw in [low, high]. */
QUENDLE_API int32_t QCALL MTRnd(int32_t low, int32_t high);
/* low + fmod(u / 4294967295, high - low + 1) for an MT19937 word u. */
QUENDLE_API double QCALL MTRndDouble(double low, double high);
/* As RandomStr, drawn from MT19937; null when length < 1. */
QUENDLE_API ByteString QCALL MTRandomStr(int32_t length, int16_t mode);

/* ---- codecs: run-length codec ------------------------------------------ */

/* The RLE stream: "RZ" 1 0, a 32-bit little-endian count, then count encoded
   bytes. Every source here is a genuine ByteString: its prefix length bounds
   what is read, and a stream whose count runs past it is refused. */

/* Encodes the whole ByteString source into a new binary ByteString in *result
   (the old one freed unless it is source itself), even when that is longer;
   its length in *resultLength (may be null). -1 done; 0 for a null source or
   reference, or no memory. */
QUENDLE_API int16_t QCALL RLECompress(const char *source, ByteString *result, int32_t *resultLength);
/* Expands the stream source into a new binary ByteString in *result (the old
   one freed), its length in *resultLength (may be null). -1 done; 0 with
   *result untouched for no stream, an empty or cut-short one, or no memory. */
QUENDLE_API int16_t QCALL RLEUncompress(const char *source, ByteString *result, int32_t *resultLength);
/* 1 when the stream would be shorter than source's text up to its first zero
   byte, else 0 (also for null or a leading zero byte). */
QUENDLE_API int16_t QCALL RLECompressible(const char *source);
/* -1 when source is a stream with a count of at least 1, else 0. */
QUENDLE_API int16_t QCALL RLECompressed(const char *source);
/* The stream's count field as stored; 0 when source is no stream. */
QUENDLE_API int32_t QCALL RLEByteCount(const char *source);
/* Bytes the stream expands to; 0 for no stream, an empty or cut-short one. */
QUENDLE_API int32_t QCALL RLEUncompressedByteCount(const char *source);
/* Size of the whole stream (header included) that RLECompress makes from the
   first length bytes of source (a plain buffer of at least that many bytes):
   8 for length < 1, 0 for a null source. Read it as unsigned. */
QUENDLE_API int32_t QCALL RLECompressedByteCount(const char *source, int32_t length);

/* ---- codecs: two-colour bitmap and colours ----------------------------- */

/* Colours are 0x00BBGGRR values (red in the low byte); bits 24..31 ignored. */

/* Stores length bytes of data as the pixels of a new 1-bit BMP in *result (the
   caller's old image freed), its file length in *resultLength (may be null;
   read as unsigned above 2 GiB). Palette entry 0 is background, 1 foreground.
   -1 done; 0 with *result null for length <= 0, null data or reference, or no
   memory. */
QUENDLE_API int16_t QCALL StringToBMP(const char *data, int32_t length, ByteString *result,
                                      int32_t *resultLength, int32_t foreground, int32_t background);
/* The data bytes (biSizeImage of them from bfOffBits) of the ByteString image
   as a new binary ByteString in *result (the old one freed), their length in
   *resultLength (may be null). -1 done; 0 with *result null when the headers
   fail or the recorded data does not lie inside the image. */
QUENDLE_API int16_t QCALL BMPToString(const char *image, ByteString *result, int32_t *resultLength);
/* biSizeImage of the ByteString image; 0 unless it starts "BM", has a 40-byte
   info header and bfOffBits of at least 55. */
QUENDLE_API int32_t QCALL BMPDataSize(const char *image);
/* Width, height, biSizeImage and bit count of the ByteString image (each
   pointer may be null; all set to 0 first). -1 when it starts "BM", has a
   40-byte info header and bfOffBits of at least 54; else 0. */
QUENDLE_API int16_t QCALL BMPInfo(const char *image, int32_t *width, int32_t *height, int32_t *dataSize,
                                  int32_t *bitCount);
/* BMPInfo without the outputs. */
QUENDLE_API int16_t QCALL IsBMP(const char *image);
/* Hex colour text "[#]RRGGBB" (up to 6 digits; pairs missing at the end are 0)
   as red * 65536 + green * 256 + blue; 0 for empty or over-long text. */
QUENDLE_API int32_t QCALL RGBVal(const char *text);
/* Splits a 0xRRGGBB value into the given components; returns blue when its
   pointer is given, else value. */
QUENDLE_API int32_t QCALL RGBSplit(int32_t value, int16_t *red, int16_t *green, int16_t *blue);
/* Splits a 0x00BBGGRR colour into the given components; returns red when its
   pointer is given, else value. */
QUENDLE_API int32_t QCALL BGRSplit(int32_t value, int16_t *red, int16_t *green, int16_t *blue);
/* Bytes 0 and 2 exchanged, byte 3 cleared. */
QUENDLE_API int32_t QCALL BGRToRGB(int32_t value);

/* ---- codecs: packing ---------------------------------------------------- */

/* New 4-byte ByteString: the value's low byte, high byte, 0, 0. */
QUENDLE_API ByteString QCALL Mki(int16_t value);
/* New 4-byte ByteString: the value's bytes, least significant first. */
QUENDLE_API ByteString QCALL Mkl(int32_t value);
/* New 4-byte ByteString: the IEEE single-precision bytes of the value. */
QUENDLE_API ByteString QCALL Mkf(float value);
/* New 8-byte ByteString: the IEEE double-precision bytes of the value. */
QUENDLE_API ByteString QCALL Mkd(double value);
/* Inverse of Mki: byte 1 (signed) * 256 + byte 0; 0 when null or shorter than 2
   bytes by its length prefix. */
QUENDLE_API int32_t QCALL Cvi(const char *packed);
/* Inverse of Mkl; 0 when null or shorter than 4 bytes. */
QUENDLE_API int32_t QCALL Cvl(const char *packed);
/* Inverse of Mkf; 0.0 when null or shorter than 4 bytes. */
QUENDLE_API float QCALL Cvf(const char *packed);
/* Inverse of Mkd; 0.0 when null or shorter than 8 bytes. */
QUENDLE_API double QCALL Cvd(const char *packed);

/* ---- building: string building ----------------------------------------- */

/* The Add functions are called as dest = AddX(&dest, ...). On success they
   free *destination, set it to null and return the new joined string, which
   the caller assigns back; on failure they return null and leave
   *destination as it was. */

/* Appends text (up to its first zero byte) to the text in *destination (up to
   its first zero byte). A null text returns a copy of *destination's whole
   ByteString and leaves it alone; a null *destination gives null. */
QUENDLE_API ByteString QCALL AddString(ByteString *destination, const char *text);
/* Appends count bytes of source (0 = source's length prefix) to all bytes of
   *destination. A null source returns a copy of *destination and leaves it
   alone; a null *destination or a negative count gives null. */
QUENDLE_API ByteString QCALL AddBinaryString(ByteString *destination, const char *source, int32_t count);
/* As AddBinaryString, joining through a temporary file so the two inputs and
   the result never coexist in memory; on success both *destination and
   *source are freed and set to null. count (0 = all of *source) beyond
   *source's length gives null. The temporary file is created exclusively
   (never through a link), readable by its owner only, and has no name (or is
   deleted on close) from the start. *error (when given): 5 = the drive lacks
   the joined size + 10 MB or the disk filled up while writing, 3 = the file
   could not be read back, 4 = out of memory; not reset on success. After a
   failed read-back both inputs are already gone. */
QUENDLE_API ByteString QCALL AddHugeBinaryString(ByteString *destination, ByteString *source, int32_t count,
                                                 int16_t *error);
/* New text ByteString: insertion put into text so that position - 1 bytes of
   text stay in front (0 and 1 insert in front, past the end appends). Null
   for a null text, a negative position or an empty result. */
QUENDLE_API ByteString QCALL InsertString(const char *text, const char *insertion, int32_t position);

/* ---- codecs: GUIDs ------------------------------------------------------ */

/* New text ByteString: a new GUID in upper-case hex, 32 digits for format 0,
   otherwise 36 characters grouped 8-4-4-4-12 with dashes, no braces; null on
   failure. */
QUENDLE_API ByteString QCALL CreateGUID(int16_t format);

/* ---- files: whole-file reading ----------------------------------------- */

/* New binary ByteString with the file's bytes, at most maximum of them
   (maximum < 1: the whole file); null for an empty file (error 0) or on
   failure. *error (when given): 0 ok, 1 no name, 2 not found, 3 cannot be
   opened or read (also anything that is no regular file: a FIFO, a device;
   opening never waits), 4 out of memory (also for a file too large for a
   string). */
QUENDLE_API ByteString QCALL ReadFileToString(const char *name, int32_t maximum, int16_t *error);
/* Size in bytes of the first entry a path or wildcard pattern finds: 0 when
   nothing matches or for a directory; sizes of 2 GB and more read negative
   (-1 from 4 GB on). */
QUENDLE_API int32_t QCALL FileLength(const char *path);

/* ---- codecs: hex and number bases -------------------------------------- */

/* Hex writers return new ByteStrings in upper case; hex readers accept an
   optional "&h" or "0x" prefix (either case) and give 0 for invalid text. */

/* Two hex digits of the value's low byte. */
QUENDLE_API ByteString QCALL CharToHex(int16_t value);
/* Four hex digits of the 16-bit value. */
QUENDLE_API ByteString QCALL IntToHex(int16_t value);
/* Eight hex digits of the value truncated to an integer (two's complement for
   negative values); "0" above 4294967295. */
QUENDLE_API ByteString QCALL LongToHex(double value);
/* Byte from the first two characters (a leading blank counts as 0, an invalid
   second character is ignored); 0 for null, empty or an invalid first one. */
QUENDLE_API uint8_t QCALL HexToChar(const char *text);
/* 0..65535 from 1 to 4 hex characters; 0 otherwise. */
QUENDLE_API uint16_t QCALL HexToInt(const char *text);
/* 0..4294967295 from 1 to 8 hex digits; 0 otherwise. */
QUENDLE_API double QCALL HexToLong(const char *text);
/* Signed 64-bit value of up to 16 characters (prefix included), as a double;
   sixteen digits with the top bit set are negative; 0 otherwise. */
QUENDLE_API double QCALL HexToDouble(const char *text);
/* Hex text of length bytes (0 = the ByteString's length prefix), with "\r\n"
   between every lineLength bytes when lineLength >= 1; null for null bytes,
   a negative length or nothing to write. */
QUENDLE_API ByteString QCALL StrToHex(const char *bytes, int32_t length, int16_t lineLength);
/* Hex text of a text up to its first zero byte; null for null or empty. */
QUENDLE_API ByteString QCALL StringToHex(const char *text);
/* Binary ByteString of the bytes that pairs of hex characters give (each pair
   read as HexToChar reads it); null for null or an odd or short length. */
QUENDLE_API ByteString QCALL HexToStr(const char *hex);
/* Digits of the unsigned value in base 2..16 (upper case); null for another base. */
QUENDLE_API ByteString QCALL BaseConv(uint32_t value, int16_t base);
/* As BaseConv for 0 <= value <= 2^52 - 1 (truncated); null otherwise. */
QUENDLE_API ByteString QCALL BaseConvDouble(double value, int16_t base);
/* Value of the leading run of "0"/"1" characters after an optional "&b"; with
   more than 32 digits, its low 32 bits. */
QUENDLE_API int32_t QCALL BinToDec(const char *text);
/* 8, 16 or 32 binary digits of the value, most significant first. */
QUENDLE_API ByteString QCALL Bin8(uint8_t value);
QUENDLE_API ByteString QCALL Bin16(int16_t value);
QUENDLE_API ByteString QCALL Bin32(int32_t value);
/* 8, 16 or 32 binary digits, the fewest that hold the value (negative values
   take 32); leading zeros dropped when trim is non-zero (0 then gives an
   empty ByteString). */
QUENDLE_API ByteString QCALL DecToBin(int32_t value, int16_t trim);

/* ---- numbers: byte-order rotations and greatest common divisors -------- */

/* Swap the byte's halves / the 16-bit value's bytes / reverse the 32-bit
   value's bytes, in place; return the new value (0 for a null pointer). */
QUENDLE_API uint8_t QCALL RotateByte(uint8_t *value);
QUENDLE_API int32_t QCALL RotateInt(int16_t *value);
QUENDLE_API int32_t QCALL RotateLong(int32_t *value);
/* Greatest common divisor by Euclid's remainders; a when b < 1. */
QUENDLE_API int32_t QCALL Gcd(int32_t a, int32_t b);
/* The same with fmod; a when b is not above 0. */
QUENDLE_API double QCALL GcdDouble(double a, double b);

/* ---- files: existence, counting, temporary names, free space ----------- */

/* A path (or directory) longer than 260 characters gives 0 or null here: it is
   refused, never cut short, since the shorter path may name another file. */

/* 1 when the path (a trailing separator allowed) names an existing directory,
   else 0; a wildcard pattern answers for its first match. */
QUENDLE_API int16_t QCALL DirExists(const char *path);
/* 1 when the path or pattern finds any file or directory, else 0. */
QUENDLE_API int16_t QCALL FileExists(const char *path);
/* 1 when the drive named by the text's first letter exists, else 0 (always 0
   on Linux, which has no drive letters). */
QUENDLE_API int16_t QCALL DriveExists(const char *text);
/* Number of files (not directories) the pattern matches; a path ending in a
   separator (or empty) lists that directory (the current one). */
QUENDLE_API int32_t QCALL FileCount(const char *path);
/* New text ByteString: a full path in directory (empty: the TEMP or TMP
   directory) of a file that does not exist yet, made of length random
   characters of charset (0 mixed-case letters, 1 lower, 2 upper, 3 digits,
   4 letters and digits, 6 hex; others 0) and the extension; the file is not
   created. The random characters come from the system's random source, not
   from MT19937 or the clock, so no host can foretell the name. Null for a
   bad length (1..260), a missing directory (or one of more than 260
   characters, TEMP's included), when the random source fails or when 500
   tries all exist. */
QUENDLE_API ByteString QCALL MKTempName(const char *directory, const char *extension, int16_t length,
                                        int16_t charset);
/* Deletes a file: 0 done, 123 for an empty path, else the system error code. */
QUENDLE_API int32_t QCALL Unlink(const char *path);
/* Free bytes available to the caller on the drive named by the first letter:
   -1.0 when it is no letter, 0.0 for an empty text or a failed query (always
   on Linux). */
QUENDLE_API double QCALL DiskFree(const char *drive);
/* DiskFree in MiB / GiB; 0.0 when DiskFree gives 0 or less. */
QUENDLE_API double QCALL DiskFreeMeg(const char *drive);
QUENDLE_API double QCALL DiskFreeGig(const char *drive);

/* ---- text: searching and wildcard matching -------------------------------- */

/* Positions are 1-based byte counts, 0 meaning not found; a null text counts
   as empty. Nothing here allocates or changes its arguments. */

/* -1 when the whole text matches the pattern ("*" any run, the empty one too;
   "?" any one byte; no escapes), else 0. ignoreCase non-zero folds the ASCII
   letters. */
QUENDLE_API int16_t QCALL WildcardMatch(const char *text, const char *pattern, int16_t ignoreCase);
/* WildcardMatch widened to 32 bits (-1 or 0); ignoreCase is passed on as a
   16-bit value. */
QUENDLE_API int32_t QCALL FileNameMatch(const char *text, const char *pattern, int32_t ignoreCase);
/* Position of the first window of the text equal to the pattern, "?" matching
   any byte ("*" is literal here); 0 for a null or empty text or pattern. */
QUENDLE_API int32_t QCALL InStrWildcard(const char *text, const char *pattern);
/* The same, ignoring the case of ASCII letters. */
QUENDLE_API int32_t QCALL InStrIWildcard(const char *text, const char *pattern);
/* Position of the first occurrence ignoring ASCII case; 0 for an empty text,
   1 for an empty sought text. */
QUENDLE_API int32_t QCALL InStrI(const char *text, const char *sought);
/* Position of the last occurrence lying wholly within the first start bytes
   (start -1: the whole text); compare 0 exact, 1 ignoring ASCII case, other
   values give 0. An empty sought text gives start when start is 0 to the
   text's length, else 0; an empty text or a start below -1 gives 0. */
QUENDLE_API int32_t QCALL InStrRev(const char *text, const char *sought, int32_t start, int16_t compare);
/* Position of the first (last) byte equal to the low 8 bits of code; code 0
   finds the terminator (length + 1). */
QUENDLE_API int32_t QCALL InChr(const char *text, int16_t code);
QUENDLE_API int32_t QCALL InChrRev(const char *text, int16_t code);
/* Position of the first byte of the text that occurs in set; 0 for none or
   for an empty text or set. StrCSpan gives the same (so the span length plus
   1, not the span length). */
QUENDLE_API int32_t QCALL InStrSet(const char *text, const char *set);
QUENDLE_API int32_t QCALL StrCSpan(const char *text, const char *set);
/* -1 when InStrSet finds a byte, else 0. */
QUENDLE_API int32_t QCALL InStrSetBool(const char *text, const char *set);

/* ---- numbers: larger and smaller --------------------------------------- */

/* The larger (smaller) of two signed values. */
QUENDLE_API int32_t QCALL Max(int32_t a, int32_t b);
QUENDLE_API int32_t QCALL Min(int32_t a, int32_t b);

/* ---- text: Roman numerals and brackets ------------------------------------ */

/* Value of one Roman letter (I 1, V 5, X 10, L 50, C 100, D 500, M 1000,
   either case); 0 for any other character. */
QUENDLE_API int16_t QCALL RomanDigitToDecimal(uint8_t code);
/* Value of a numeral, read leniently: an optional leading "-", either case,
   spaces and tabs ignored, any letter before a higher one subtracted ("IM" is
   999, "IIII" 4), runs unlimited; the low 16 bits of the sum, read as signed.
   0 for null, empty, more than 256 bytes or any other character. */
QUENDLE_API int16_t QCALL RomanToDecimal(const char *numeral);
/* New ByteString: the standard numeral (subtractive pairs, one "M" per
   thousand, "-" in front of a negative value), -10000 to 10000; null for 0 or
   beyond that range. */
QUENDLE_API ByteString QCALL DecimalToRoman(int16_t value);
/* 1-based position of the bracket closing the one at position ("(", "[",
   "{", "<" count nesting of their own kind; "/" and "\" close at their next
   occurrence); 0 when there is none, the position holds no opening bracket or
   is the text's last byte or beyond. */
QUENDLE_API int32_t QCALL FindClosingBracket(const char *text, int32_t position);
/* New ByteString: the bracketed part that FindClosingBracket delimits, without
   the brackets when inner is non-zero, else with them; null when there is no
   closing bracket or the part is empty. */
QUENDLE_API ByteString QCALL BracketStr(const char *text, int32_t position, int16_t inner);
/* Occurrences of the first byte of opening minus those of the first byte of
   closing in the text (the count of that byte when both are the same); 0 when
   any of the three is null or empty. */
QUENDLE_API int32_t QCALL MatchBrackets(const char *text, const char *opening, const char *closing);
/* ---- console: console window and text input/output -------------------- */
/* State kept process-wide (unguarded, one calling thread): OpenConsole, Cls
   (while no output handle is known) and CloseConsole set the standard handles
   and the open/allocated flags every other console export reads;
   SetConsoleHTML sets the line end WriteLn and Pause use; ShowConsole,
   HideConsole, SetConsoleVisible and IsConsoleVisible act on the window that
   was active at the last OpenConsole. On Linux the Linux-only state is the
   pending input of the key and line readers and the title and cursor state
   last set, which a terminal cannot report.
   On Linux the console is the process's terminal: handles are the standard
   descriptors plus one; colours, cursor moves, clearing and the title are
   ANSI sequences written only when the output is a terminal (otherwise those
   calls give 0); there is no console to create or release and no window to
   show or hide (those give 0). A standard input that is no console (both
   platforms) gives its bytes to InKey one per call and ESC (27) once it has
   ended. */

/* Makes sure a console exists (creating one for a program without) and
   reads the standard handles: the output handle, 0 when it is invalid. */
QUENDLE_API int32_t QCALL OpenConsole(void);
/* The window active at the last OpenConsole; 0 when none (always on Linux). */
QUENDLE_API int32_t QCALL GetConsoleHandle(void);
/* -1 once an output handle is known (OpenConsole, Cls), 0 after CloseConsole. */
QUENDLE_API int32_t QCALL ConsoleOpen(void);
/* -1 unless OpenConsole created the console (it is the host's own), else 0. */
QUENDLE_API int32_t QCALL InNativeConsole(void);
/* Clears the open and created flags and releases the console: non-zero on
   success, 0 on failure (always 0 on Linux). The handles are kept. */
QUENDLE_API int32_t QCALL CloseConsole(void);
/* Non-zero: WriteLn ends lines with "<br>\r\n"; 0: with "\r\n". */
QUENDLE_API void QCALL SetConsoleHTML(int16_t flag);
/* Writes the text up to its first zero byte (null: nothing) and the line end:
   -1 when the line end was written, 0 without an output handle. */
QUENDLE_API int32_t QCALL WriteLn(const char *text);
/* Writes the text up to its first zero byte: -1 when any byte was written,
   0 for null, empty or without an output handle. */
QUENDLE_API int32_t QCALL Writes(const char *text);
/* New text ByteString: one read of at most maxBytes (at most 65536) bytes
   from standard input, a typed line with its "\r\n" (Linux gives a "\n"
   line end as "\r\n"), cut at a zero byte; null without an input handle
   (OpenConsole reads it), for maxBytes < 1 or when nothing was read. */
QUENDLE_API ByteString QCALL ReadLn(int32_t maxBytes);
/* Takes all pending input events and gives the character code of the first
   key press as a signed byte (128..255 come back negative), 0 when there is
   none or the key has no character (a terminal's escape sequence). */
QUENDLE_API int16_t QCALL InKey(void);
/* Writes a non-empty prompt with WriteLn, waits for a key (polling InKey
   every 200 ms), then writes "\r\n" with WriteLn; the key's code. Returns
   0 at once after the line ends when there is no input handle. */
QUENDLE_API int16_t QCALL Pause(const char *prompt);
/* Clears the screen, cursor to the top-left corner: non-zero on success, 0
   when the output is no console (on Linux: no terminal). Reads the output
   handle first when none is known. */
QUENDLE_API int32_t QCALL Cls(void);
/* Attribute (background & 0xF0) | (foreground & 0x0F), so background is the
   colour times 16: non-zero on success, 0 when the output is no console. */
QUENDLE_API int32_t QCALL SetConsoleAttributes(uint8_t foreground, uint8_t background);
/* Attribute 7 (light grey on black; on Linux the terminal's default colours). */
QUENDLE_API int32_t QCALL ClearConsoleAttributes(void);
/* Cursor column / row counted from 1; 0 when it cannot be read (on Linux the
   terminal is asked and must answer within 200 ms). */
QUENDLE_API int16_t QCALL WhereX(void);
QUENDLE_API int16_t QCALL WhereY(void);
/* Moves the cursor to column, row counted from 1 (values below 1 count as 1). */
QUENDLE_API void QCALL GotoXY(int16_t column, int16_t row);
/* Flushes the output: non-zero on success, 0 on failure or without a handle. */
QUENDLE_API int32_t QCALL FlushConsole(void);
/* Sets the console title: -1 on success, 0 on failure or for null/empty. On
   Linux control characters are left out of the terminal's title sequence. */
QUENDLE_API int16_t QCALL setConsoleTitle(const char *title);
/* New ByteString: the console title (at most 1024 bytes); null when empty or
   unreadable. Linux gives the title this process last set. */
QUENDLE_API ByteString QCALL getConsoleTitle(void);
/* Shows (non-zero) or hides (0) the cursor: non-zero on success, else 0. */
QUENDLE_API int32_t QCALL SetCursorVisible(int16_t flag);
/* -1 when the cursor is visible, 0 when hidden or unknown. */
QUENDLE_API int32_t QCALL IsCursorVisible(void);
/* Show (then restore) / hide the window of GetConsoleHandle: non-zero on
   success, 0 on failure or without a window (always 0 on Linux). */
QUENDLE_API int32_t QCALL ShowConsole(void);
QUENDLE_API int32_t QCALL HideConsole(void);
/* Shows (non-zero) or hides (0) that window: as ShowConsole/HideConsole. */
QUENDLE_API int32_t QCALL SetConsoleVisible(int16_t flag);
/* -1 when that window is visible, else 0 (always 0 on Linux). */
QUENDLE_API int32_t QCALL IsConsoleVisible(void);
/* Passes a non-empty text to an attached debugger (nothing on Linux). */
QUENDLE_API void QCALL PrintDebug(const char *text);
/* CloseConsole, then ends the process with the exit code; does not return. */
QUENDLE_API void QCALL ExitProgram(int32_t code);

/* ---- files: paths, directories and file enumeration ------------------------- */

/* Paths are worked on as copies of at most 260 characters. A longer path is
   refused with the export's failure result (null, 0, WipeFile's 1), never cut
   short, since the shorter path may name another file. "\" separates path
   components (on Linux "/" too, and the library adds "/" there where it adds
   a separator). */

/* The name part: the text after the last separator ("x.txt" of "C:\dir\x.txt").
   New text ByteString; null for an empty path or when the path ends with a
   separator. */
QUENDLE_API ByteString QCALL GetFileName(const char *path);
/* The extension with its dot: from the last "." found scanning back from the
   end, unless a separator comes first (".gz" of "a.tar.gz"). New text
   ByteString; null when there is none. */
QUENDLE_API ByteString QCALL GetFileExt(const char *path);
/* The text after the last "." anywhere in the path, dot excluded ("d\file" of
   "C:\dir.d\file"). New text ByteString; null when there is no "." or
   nothing follows it. */
QUENDLE_API ByteString QCALL FileType(const char *path);
/* The path with a separator added: always for 4 to 259 characters, for 3 only
   after a drive ("C:x"), for 1 or 2 only without a ":" ("ab"), never when it
   ends with one already or has 260 characters. New text ByteString; null for
   an empty path. */
QUENDLE_API ByteString QCALL AddTrailingSlash(const char *path);
/* The full path the system makes of the path (from the current directory,
   "." and ".." resolved). New text ByteString; null for an empty path, on
   failure, or when the full path does not fit the system's 260-byte path
   buffer (259 characters and its terminator). */
QUENDLE_API ByteString QCALL GetNormalisedPath(const char *path);
/* The current directory. New text ByteString; null on failure or when it is
   longer than 259 characters. */
QUENDLE_API ByteString QCALL GetCurrentDir(void);
/* Makes the path the current directory: -1 done, 0 on failure or for an empty
   path. */
QUENDLE_API int16_t QCALL SetCurrentDir(const char *path);
/* Creates every missing directory along the path ("C:\a\b\c", "a/b", a
   leading separator meaning the root of the current drive) and returns how
   many it created; directories that exist already are passed, not counted. A
   level that cannot be made (a file of that name, no access) makes every
   deeper one fail as well; what was made stays. 0 for an empty path. */
QUENDLE_API int16_t QCALL MKDirs(const char *path);
/* The names of the files (not directories) that a directory or pattern holds,
   as a string array in the order the system lists them, its lower bound base
   (below 1: 0, else 1). path is made a full path; when its last "." has
   nothing after it, its files are listed ("C:\dir" means C:\dir\*.*),
   otherwise it is the search pattern ("C:\dir\*.txt"). patterns, when not
   empty, lists name patterns separated by spaces or commas (its first 1024
   characters), matched as WildcardMatch does, ignoring case when ignoreCase is
   non-zero: a file is listed when any one matches. VT_EMPTY for an empty
   path, when nothing matches, or when the array cannot be built. */
QUENDLE_API QVariant *QCALL ListFiles(QVariant *result, const char *path, const char *patterns, int16_t base,
                                      int32_t ignoreCase);
/* Overwrites a file's bytes where they lie with random data, then deletes it.
   Without fullWipe only the first 102400 bytes are overwritten. The written
   data is forced out to the device before the deletion. Status: 0 done,
   1 empty path (or one longer than 260 characters), 2 no such file, 3 it
   cannot be opened for writing (a read-only file, a file in use) or the
   overwrite failed (the file then stays where it was, possibly partly
   overwritten), 4 it cannot be deleted (already overwritten). A file of 0
   bytes, a directory or a name with wildcards is deleted (or refused, 4)
   without writing.
   A link is never followed: a symbolic link (on Windows also a junction or
   mount point), dangling or not, is removed as it stands and nothing is
   overwritten: 0 when it is gone, 4 when it cannot be removed. A link that
   takes the file's place while it is being wiped is refused (3). A hard link
   is another name of the same file: the file's data is overwritten and only
   the name given is removed.
   What overwriting does not guarantee: on journaling or copy-on-write file
   systems (and with snapshots or backups) older copies of the data may live on
   in the journal or in blocks the file no longer uses; on flash storage (SSDs,
   memory cards) the device writes new data to fresh cells and keeps the old
   ones until it erases them in its own time. Use full-disk encryption where
   that matters. */
QUENDLE_API int16_t QCALL WipeFile(const char *path, int16_t fullWipe);
/* Clears the read-only attribute when mode has bit 0x80 (write permission)
   set, else sets it; the other attributes stay. -1 done, 0 when the
   attributes cannot be read or written, and for an empty path. On Linux the
   read-only state is the owner's write permission (setting it removes every
   write permission); a directory's is left alone there, as it does not stop
   files being made in it on Windows either. A link (symbolic link, junction,
   mount point) is refused with 0: neither it nor what it leads to changes. */
QUENDLE_API int16_t QCALL Chmod(const char *path, int16_t mode);
/* Asks the shell to show the properties sheet of an existing file or
   directory, owned by the given window: -1 when the shell took the request,
   0 for an empty or missing path or when it refused (always on Linux). */
QUENDLE_API int16_t QCALL ShowFileProperties(const char *path, int32_t ownerWindow);

/* ---- files: disks, volumes and network drives -------------------------------- */

/* A drive is named by the first character of a text (as it stands: "c", "C:"
   and "c:\temp" name the same drive); its root is that character and ":\".
   Linux has no drive letters: there every drive answers as a letter that
   names no drive does on Windows (type 1, size 0, not ready, no volume
   information), connecting gives error code 50 (not supported) and
   disconnecting 2250 (not connected). */

/* Total bytes of the drive's volume, times 10000 when scale is non-zero (the
   host's Currency scaling); 0 for an empty text or a failed query. */
QUENDLE_API int64_t QCALL GetDiskSize(const char *drive, int16_t scale);
/* Total bytes shifted right by 20 (whole MiB); 0 on failure. */
QUENDLE_API int64_t QCALL GetDiskSizeMb(const char *drive);
/* Total bytes / 1073741824.0; 0.0 on failure. */
QUENDLE_API double QCALL GetDiskSizeGb(const char *drive);
/* The drive type: 0 unknown (also for an empty text), 1 no such drive,
   2 removable, 3 fixed, 4 network, 5 CD-ROM, 6 RAM disk. */
QUENDLE_API int16_t QCALL GetDiskType(const char *drive);
/* 1 when the type is 2 to 6, else 0. */
QUENDLE_API int16_t QCALL IsValidDisk(const char *drive);
/* 1 when the type is 2, 3, 4, 5 or 6 respectively, else 0. */
QUENDLE_API int16_t QCALL IsRemovableDisk(const char *drive);
QUENDLE_API int16_t QCALL IsHardDisk(const char *drive);
QUENDLE_API int16_t QCALL IsNetworkDisk(const char *drive);
QUENDLE_API int16_t QCALL IsCDROMDisk(const char *drive);
QUENDLE_API int16_t QCALL IsRAMDisk(const char *drive);
/* -1 when the root directory of the drive (leading spaces and tabs skipped)
   holds at least one entry, else 0: an empty volume counts as not ready. */
QUENDLE_API int16_t QCALL IsReady(const char *drive);
/* Volume information for a drive, or for a network share written
   "\\server\share" (a closing "\" is added when missing). Leading spaces
   and tabs are skipped. The label and file system name ("NTFS", "FAT32"...)
   are new text ByteStrings, null when empty or on failure; the serial number
   and the longest name component are 0 on failure. */
QUENDLE_API ByteString QCALL GetVolumeLabel(const char *drive);
QUENDLE_API ByteString QCALL GetVolumeFileSystem(const char *drive);
QUENDLE_API int32_t QCALL GetVolumeSerial(const char *drive);
QUENDLE_API int32_t QCALL GetVolumeNameLength(const char *drive);
/* New binary ByteString: every drive root, each followed by a zero byte
   ("C:\", 0, "Z:\", 0); null when the system lists none or fails. */
QUENDLE_API ByteString QCALL GetLocalDriveStrings(void);
/* Connects the share as the drive named by the first character of drive.
   persistent non-zero restores the connection at the next logon, interactive
   non-zero lets the system ask for credentials. A user name is passed when
   given, the password only together with it. 1 when connected, else 0;
   *error gets the system's result code. An empty share or drive, or a share
   longer than 260 characters, gives 0 without trying and leaves *error
   alone. */
QUENDLE_API int16_t QCALL MapNetworkDrive(const char *share, const char *drive, const char *user,
                                          const char *password, int32_t *error, int16_t persistent,
                                          int16_t interactive);
/* Connects the share as the first of the drives "e:" to "z:" that takes it;
   new text ByteString naming that drive ("g:"), or null. *error is set to 0
   first, then to each try's result code; a bad path (53), a logon failure
   (1326), a locked account (1909), a wrong password (86) or conflicting
   credentials (1219) end the walk at once. Null for an empty share or one
   longer than 260 characters. */
QUENDLE_API ByteString QCALL MapNextFreeNetworkDrive(const char *share, const char *user, const char *password,
                                                     int32_t *error, int16_t persistent, int16_t interactive);
/* Disconnects the drive named by the first character after leading spaces
   and tabs; updateProfile non-zero also forgets a persistent connection, force
   non-zero disconnects even with files open. The system's result code (0 when
   disconnected), or 1200 for an empty text. */
QUENDLE_API int32_t QCALL UnMapNetworkDrive(const char *drive, int16_t updateProfile, int16_t force);

/* ---- files: JPEG header check ----------------------------------------------- */

/* Whether the file is a JFIF or Exif JPEG: it starts FF D8 FF, a non-zero
   marker code, and "JFIF" (any case) or "Ex" (any case) at offset 6. Then its
   segments are followed to the frame header (SOF0 to SOF3), stepping over any
   Exif thumbnail, to read the picture's size. -1 for such a file, with
   *width and *height set (to 0 when the file ends, or its scan data starts,
   before a frame header); 0 for anything else, and also when the frame header
   holds a width or height of 0 or is cut short. *width and *height hold 16
   bits: read them as unsigned for pictures wider than 32767. *size gets the
   file's length (0 when it is missing or empty; -1 when it changed while being
   measured or is 2 GiB or more, which gives 0). Every output is set to 0 first;
   null outputs are skipped. */
QUENDLE_API int16_t QCALL JPEGHeader(const char *name, int16_t *width, int16_t *height, int32_t *size);
/* -1 when JPEGHeader gives -1 for the file, else 0. */
QUENDLE_API int32_t QCALL JPEGCheck(const char *name);
/* ---- expr: expression engine and front end ----------------------------- */
/* Error codes of Expr and Expression (6 is never set): 0 success; 1 syntax
   (unexpected character, dangling operator, "(" without ")", literal prefix
   without digits); 2 division or remainder by 0; 3 misplaced operator (one
   while another waits, three signs in a row); 4 bracket in the wrong place;
   5 a digit more than 256 characters into the (rewritten) text; 7 no memory,
   or a null or empty text given to Expression; 8 overflow ("#INF", a product
   that underflows to 0, a bracketed value that is infinite, an exponent above
   264 for pow); 9 hexadecimal literal over 8 digits; 10 pow with base 0,
   exponent 0 or result 0; 11 Roman literal over 17 characters; 12 base-2
   literal over 32 digits. */
/* Evaluates one line strictly left to right with no precedence ('2+3*4' is
   20): + - * / % (remainder), ^ | & (xor, or, and on 32-bit integer views),
   comparisons (-1 true, 0 false), << >>, and the words gt lt eq le ge ne pow
   round xor or and not shl shr mod between spaces. No brackets. Sets *error
   to 0, or to the code on failure, when the result is 0.0. A null error
   pointer gives 0.0 and nothing else; a null or empty text gives 0.0. */
QUENDLE_API double QCALL Expr(const char *text, int16_t *error);
/* Evaluates a richer text with Expr's rules: brackets (each group written
   back with ten decimals, so '(1/3)*3' is 0.9999999999; nesting is limited
   only by memory), literals &b1010, &hFF or 0xff (32-bit, signed), &rXIV or
   &r-x (Roman), true (-1) and false (0), word operators in any case, free
   spacing. The caller's text is not changed. Sets *error to 0, or to the code
   on failure, when the result is 0.0; a null or empty text gives error 7; a
   null error pointer gives 0.0 and nothing else. */
QUENDLE_API double QCALL Expression(const char *text, int16_t *error);
/* ---- frame: arrays and sorting ----------------------------------------- */

/* Arrays arrive by reference (QSafeArray **) or inside a variant, directly
   or by reference. Sorts reorder the caller's own array; equal elements end
   in an unspecified order. */

/* Dimensions of the array the variant holds; 0 when it holds none. */
QUENDLE_API int32_t QCALL GetArrayDimensions(const QVariant *variant);
/* Elements of the array the variant holds (rightmost dimension); 0 when it
   holds none. */
QUENDLE_API int32_t QCALL GetArrayCount(const QVariant *variant);
/* Sorts a string array in place. wide non-zero compares UTF-16 units
   (wcscmp), zero compares bytes up to the first zero byte (strcmp, for arrays
   of byte strings); caseInsensitive maps A-Z onto a-z first. A null string
   sorts before every other (after, descending). -1 sorted; 0 for a null or
   empty array, one that is not a string array, or a failed lock. */
QUENDLE_API int16_t QCALL QSortStr(QSafeArray **arrayReference, int16_t descending, int16_t caseInsensitive,
                                   int16_t wide);
/* Sorts the strings of a String array (as QSortStr, wide) or of a Variant
   array holding only strings, Empty and Null (Null elements come back Empty,
   first ascending), and returns a copy of the argument the caller clears;
   VT_EMPTY when it sorted nothing (other arrays or element types, no memory),
   the array then unchanged. */
QUENDLE_API QVariant *QCALL QSort(QVariant *result, QVariant *variant, int16_t descending, int16_t caseInsensitive);
/* Sorts an Integer, Long, Single, Double or Date array, or a Variant array
   whose elements share one of those types (Empty and Null elements take part
   as 0 and come back as that type), by value; NaNs sort after every number.
   Returns a copy of the argument the caller clears; VT_EMPTY for any other
   array or mixed types, the array then unchanged. */
QUENDLE_API QVariant *QCALL QSortVal(QVariant *result, QVariant *variant, int16_t descending);
/* New text ByteString: the strings of a one-dimensional String array (or the
   string elements of a Variant array) converted to ANSI, with delimiter
   (null: a space) between them; empty ones left out when skipEmpty is
   non-zero. Empty ByteString for a variant that is no array or an array of
   another type; null for a null or Empty variant, an array of other than one
   dimension, an empty String array or no memory. */
QUENDLE_API ByteString QCALL Join(const QVariant *variant, const char *delimiter, int16_t skipEmpty);
/* New UTF-16 automation string (caller frees with SysFreeString) from ANSI
   text; null for null text or when limit is 1..length (never cut short). */
QUENDLE_API QOleChar *QCALL AToB(const char *text, int32_t limit);
/* New text ByteString from a UTF-16 automation string; null for a null string
   or when limit is 1..byte length - 1 (never cut short). */
QUENDLE_API ByteString QCALL BToA(const QOleChar *wide, int32_t limit);

/* ---- text: splitting, tokenising, CSV fields and words ---------------- */

/* The array results below are one-dimensional arrays of UTF-16 strings
   (VT_ARRAY|VT_BSTR) converted from the ANSI pieces, lower bound 0 for a base
   below 1 and 1 otherwise; an empty piece leaves its element a null string.
   The caller clears the variant. VT_EMPTY for a null or empty text or when
   memory runs out. */

/* Tokens of text cut at any byte of delimiters (null or empty: a space).
   mode 0: strtok rules (runs of delimiters count as one, no empty tokens).
   Other modes: the case-insensitive tokeniser (letters match either case,
   consecutive delimiters give empty tokens, and a text without any delimiter
   gives no token). No tokens give one empty element. Keeps state: a non-zero
   mode ends any tokenisation in progress (see TestFunc). */
QUENDLE_API QVariant *QCALL Tokenise(QVariant *result, const char *text, const char *delimiters, int32_t base,
                                     int16_t mode);
/* Fields of text between non-overlapping occurrences of the separator (found
   exactly, or ignoring the case of A to Z when ignoreCase is non-zero); empty
   separator: a space; null separator or none found: the whole text as the one
   element. An empty field, the last included, leaves its element null. */
QUENDLE_API QVariant *QCALL StrSplit(QVariant *result, const char *text, const char *separator, int32_t base,
                                     int16_t ignoreCase);
/* Fields of text cut at the separator byte (0: a comma) by strtok rules (runs
   of separators count as one), each stripped of surrounding tabs and spaces,
   then of one leading and one trailing double quote. Separators inside quotes
   still cut. VT_EMPTY also when there is no field. */
QUENDLE_API QVariant *QCALL CSVSplit(QVariant *result, const char *text, int32_t base, uint8_t separator);
/* Number of words: runs of ASCII letters and digits, with single hyphens
   between them ("well-known" is one word); 0 for null or empty text. */
QUENDLE_API int32_t QCALL WordCount(const char *text);
/* The words WordCount counts, in order; VT_EMPTY when there is none. */
QUENDLE_API QVariant *QCALL WordList(QVariant *result, const char *text, int16_t base);
/* Diagnostic: opens the console and writes, with WriteLn, an "Enter" line,
   one line per token the case-insensitive tokeniser finds in text (at most
   500) and a "POST" line; returns what the last WriteLn returned. Rewrites
   text in place as the tokeniser does (a zero byte over each delimiter that
   ends a token). Keeps state: starts a new tokenisation, so it ends any in
   progress (see Tokenise). */
QUENDLE_API int32_t QCALL TestFunc(char *text, const char *delimiters);

/* ---- text: replacing, stripping, case and reversal --------------------- */

/* Texts are read up to their first zero byte (null counts as empty); every
   ByteString returned is new and the caller's. */

/* Every exact occurrence of sought replaced, non-overlapping, left to right
   (a replacement holding the sought text is not searched again). Null for an
   empty text or an empty result; a copy when sought is empty or not found. */
QUENDLE_API ByteString QCALL Replace(const char *text, const char *sought, const char *replacement);
/* Copy with every byte equal to sought's first byte changed to replacement's
   first byte (either empty: unchanged copy); null when any argument is null
   or the text is empty. */
QUENDLE_API ByteString QCALL ReplaceChar(const char *text, const char *sought, const char *replacement);
/* The text without its leading run of character's first byte / of bytes from
   set. Null for an empty text or when nothing is left; a copy when the
   second argument is empty. */
QUENDLE_API ByteString QCALL StripL(const char *text, const char *character);
QUENDLE_API ByteString QCALL StripLStr(const char *text, const char *set);
/* The same for the trailing run, but a zero-length ByteString (not null) when
   nothing is left. */
QUENDLE_API ByteString QCALL StripR(const char *text, const char *character);
QUENDLE_API ByteString QCALL StripRStr(const char *text, const char *set);
/* Copy with A-Z lowered / a-z raised (no other byte changes); null for null. */
QUENDLE_API ByteString QCALL LowerStr(const char *text);
QUENDLE_API ByteString QCALL UpperStr(const char *text);
/* Replace *reference by its lowered / raised copy (the old handle freed);
   nothing for a null reference or handle, or when memory runs out. */
QUENDLE_API void QCALL Lower(ByteString *reference);
QUENDLE_API void QCALL Upper(ByteString *reference);
/* The bytes in reverse order; null for null. */
QUENDLE_API ByteString QCALL StrRev(const char *text);
/* Reverses every word (runs between spaces, tabs, CR and LF) in the caller's
   own buffer and returns a copy of it; null for an empty text. */
QUENDLE_API ByteString QCALL ReverseWords(char *text);
/* Overwrites every byte of text with fill's first byte (zero for an empty or
   null fill) and returns text itself: not a new string, do not free it. */
QUENDLE_API char *QCALL FillString(char *text, const char *fill);
/* Exchanges the two handles when both references are non-null. */
QUENDLE_API void QCALL SwapStr(ByteString *a, ByteString *b);
/* The tail of text from the first (fromEnd non-zero: last) occurrence of
   character's first byte / of sought, occurrence included; null when there is
   none, for null arguments and for an empty sought text. An empty character
   text finds the terminator: a zero-length ByteString. */
QUENDLE_API ByteString QCALL MidCharStr(const char *text, const char *character, int16_t fromEnd);
QUENDLE_API ByteString QCALL MidStrStr(const char *text, const char *sought, int16_t fromEnd);
/* New 0-based string array of the elements of a one-dimensional String array
   (or the string elements of a Variant array) that contain match (include
   non-zero) or do not (include 0), exactly or ignoring case (an empty match
   is then found in every non-empty element). VT_EMPTY when none is selected,
   for a null or empty source, an array of another shape or type, or an empty
   match with include 0. The source is never changed. */
QUENDLE_API QVariant *QCALL Filter(QVariant *result, const QVariant *source, const char *match, int16_t include,
                                   int16_t ignoreCase);

/* ---- codecs: URL, Base64 and Rot13 ---------------------------------------- */

/* New text ByteString: the text with every byte other than the ASCII letters,
   digits and $&+,/:;=?@-_.!*'() written as "%" and two upper-case hex digits
   ("+" stays "+"); null for null or empty. */
QUENDLE_API ByteString QCALL URLEncode(const char *text);
/* New text ByteString: form decoding, so "+" becomes a space (unlike
   URLEncode, which leaves "+" alone: a "+" that must survive a round trip is
   sent as %2B). "%" and the next two characters become one byte, read as
   HexToInt reads two characters (an invalid first one gives byte 0); a "%"
   with fewer than two characters after it stays. The result ends at the
   first zero byte decoded; null for null, empty or an empty result. */
QUENDLE_API ByteString QCALL URLDecode(const char *text);
/* New ByteString: Base64 of the text up to its first zero byte (standard
   alphabet, "=" padding), with "\r\n" after every lineLength characters
   rounded down to a multiple of 4 (no breaks below 4; none after the padded
   last group). Null for null, empty or more than 13714620 bytes. */
QUENDLE_API ByteString QCALL EncodeString64(const char *text, int32_t lineLength);
/* New binary ByteString: the bytes of a Base64 text, skipping every character
   outside the alphabet and "=", decoding on after padding (concatenated
   blocks), dropping an incomplete last group; *lengthOut (when given)
   receives the byte count. Null, with *lengthOut untouched, for null or a
   text shorter than 4 bytes. */
QUENDLE_API ByteString QCALL DecodeString64(const char *text, int32_t *lengthOut);
/* Keeps only the Base64 alphabet and "-" of the caller's text ("=" goes):
   the caller's variable is replaced by a new ByteString with the kept
   characters (its old handle freed) and another new copy is returned. When
   nothing is kept the variable holds an empty ByteString and the result is
   null; null for a null reference or handle (the variable then untouched). */
QUENDLE_API ByteString QCALL Base64Filter(ByteString *reference);
/* Rotates the ASCII letters by 13 in place, up to the first zero byte, and
   returns the same pointer (not a new string: do not free it separately);
   null stays null. */
QUENDLE_API ByteString QCALL Rot13(char *text);

/* ---- text: RTF header extraction ------------------------------------------ */

/* New text ByteString: the header of a Rich Text document, from its "{\rtf1"
   (after leading tabs and spaces; letter case ignored) up to the first byte
   that is not one of the header control words the scanner knows (font, colour,
   code-page, language and character settings; both "\deflang" and "\defang"
   count), braces or white space. *length is set to 0 first and to the
   header's byte count when one is returned. Null (length 0) for a null length
   pointer, a null or empty document, one that does not start with "{\rtf1",
   one with nothing after it, or one with no body text. */
QUENDLE_API ByteString QCALL RTFGetHeader(const char *document, int32_t *length);

/* ---- numbers: rounding and parts, shifts, rotations and bit packing ------ */

/* floor(value * 10^decimals + 0.5) / 10^decimals: halves round toward plus
   infinity (-2.5 gives -2); decimals may be negative (1234, -2 gives 1200). */
QUENDLE_API double QCALL Round(double value, int16_t decimals);
/* The smallest whole number not below / the largest not above the value. */
QUENDLE_API double QCALL Ceil(double value);
QUENDLE_API double QCALL Floor(double value);
/* The remainder of dividend / divisor with the dividend's sign (exact, as
   fmod); NaN for a divisor of 0. */
QUENDLE_API double QCALL FMod(double dividend, double divisor);
/* The fractional part with the value's sign (-2.75 gives -0.75), and the
   whole part truncated toward zero (-2.75 gives -2). */
QUENDLE_API double QCALL Fraction(double value);
QUENDLE_API double QCALL Integral(double value);
/* Shifts of the value taken unsigned; the count is reduced to its low 3, 4 or
   5 bits (so counts at or beyond the width, or negative, wrap); bits shifted
   out are lost, zeros come in; the result is the low 8, 16 or 32 bits. */
QUENDLE_API uint8_t QCALL ShlByte(uint8_t value, int32_t count);
QUENDLE_API uint8_t QCALL ShrByte(uint8_t value, int32_t count);
QUENDLE_API int16_t QCALL ShlInt(int16_t value, int32_t count);
QUENDLE_API int16_t QCALL ShrInt(int16_t value, int32_t count);
QUENDLE_API int32_t QCALL ShlLong(int32_t value, int32_t count);
QUENDLE_API int32_t QCALL ShrLong(int32_t value, int32_t count);
/* Rotations within 8, 16 or 32 bits by the count's low 3, 4 or 5 bits. */
QUENDLE_API uint8_t QCALL RotlByte(uint8_t value, int32_t count);
QUENDLE_API uint8_t QCALL RotrByte(uint8_t value, int32_t count);
QUENDLE_API int16_t QCALL RotlInt(int16_t value, int32_t count);
QUENDLE_API int16_t QCALL RotrInt(int16_t value, int32_t count);
QUENDLE_API int32_t QCALL RotlLong(int32_t value, int32_t count);
QUENDLE_API int32_t QCALL RotrLong(int32_t value, int32_t count);
/* New binary ByteString: numeric text ("0"-"9", "+", ",", "-", ".", space)
   packed two characters to a byte as codes 1..15, the first in the high
   half; an odd last character leaves 0 in the low half. Packing stops at the
   first other character; at most maximum characters are read when maximum
   is 1 or more. Null for null, empty or nothing packed. */
QUENDLE_API ByteString QCALL BitPack(const char *text, int32_t maximum);
/* New text ByteString: the characters of packed bytes up to the first zero
   byte (at most maximum bytes when maximum is 1 or more); a low half of 0
   adds nothing, a high half of 0 reads as "/". Null for null or empty. */
QUENDLE_API ByteString QCALL BitUnPack(const char *data, int32_t maximum);

/* ---- text: one character throughout ------------------------------------- */

/* -1 when every byte of the text equals the first byte of character, else 0;
   an empty text gives -1 only with an empty character. Nulls count as empty. */
QUENDLE_API int32_t QCALL IsAllChar(const char *text, const char *character);

/* ---- commands: variant and array dumper ------------------------------- */

/* Writes a description of the variant to the console (opened first): by value
   or by reference, the type word when verbose is non-zero, and the value, or
   an array's header and one line per element. Returns the size in bytes of a
   scalar shown (1 Byte; 2 Boolean, Integer; 4 Long, Single; 8 Double,
   Currency, Date; the text's length for a String; 0 for Empty, Null, a null
   string and unhandled types), the number of element lines of a String
   array, the element count of any other array; 0 for a null reference, an
   array without elements or whose bounds cannot be read. A type word with
   bits set above the low 6 besides the array and by-reference flags (VT_CLSID
   and the like) is shown as unhandled and its data is not read. */
QUENDLE_API int32_t QCALL PrintR(QVariant *value, int16_t verbose);

#ifndef _WIN32
/* ---- Linux only: the automation services Windows has in oleaut32 -------- */

/* New ByteString holding len bytes copied from src (left unset when src is
   null), zero-terminated; null when memory runs out or len is above
   0x7FFFFFF0. */
QUENDLE_API ByteString SysAllocStringByteLen(const char *src, uint32_t len);
/* Byte length of any automation string; 0 for null. */
QUENDLE_API uint32_t SysStringByteLen(const void *str);
/* Frees any automation string; null does nothing. */
QUENDLE_API void SysFreeString(void *str);
/* New UTF-16 string copied from a zero-terminated one; null for null. */
QUENDLE_API QOleChar *SysAllocString(const QOleChar *src);
/* New UTF-16 string of len units (left unset when src is null). */
QUENDLE_API QOleChar *SysAllocStringLen(const QOleChar *src, uint32_t len);
/* Length in UTF-16 units; 0 for null. */
QUENDLE_API uint32_t SysStringLen(const QOleChar *str);

/* SAFEARRAY services; results are 0 (S_OK) or a negative HRESULT:
   E_INVALIDARG 0x80070057, DISP_E_BADINDEX 0x8002000B (index or dimension out
   of range), DISP_E_ARRAYISLOCKED 0x8002000D (destroy while locked),
   E_UNEXPECTED 0x8000FFFF (lock count at 65535, or unlock at 0),
   E_OUTOFMEMORY 0x8007000E. Dimensions count from 1, the leftmost, whose
   bounds are the last pair in rgsabound; an index array holds one index per
   dimension in that order. A string array (QFADF_BSTR) stores copies: Put
   copies the string it is given, Get hands out a new copy the caller frees,
   Destroy frees them all; a variant array (QFADF_VARIANT) likewise. */
/* New descriptor of dims (1..65535) zeroed bound pairs, in *out. */
QUENDLE_API int32_t SafeArrayAllocDescriptor(uint32_t dims, QSafeArray **out);
/* Zeroed data for the element size and bounds set in the descriptor. */
QUENDLE_API int32_t SafeArrayAllocData(QSafeArray *array);
/* New one-dimensional array of count zeroed elements of type vt with the given
   lower bound; null for a type that cannot be an element or no memory. */
QUENDLE_API QSafeArray *SafeArrayCreateVector(uint16_t vt, int32_t lowerBound, uint32_t count);
/* Frees the array, its data and the strings or variants it holds; null does
   nothing. Refused while the array is locked. */
QUENDLE_API int32_t SafeArrayDestroy(QSafeArray *array);
/* Counts locks up (at most 65535) and down; a locked array cannot be destroyed. */
QUENDLE_API int32_t SafeArrayLock(QSafeArray *array);
QUENDLE_API int32_t SafeArrayUnlock(QSafeArray *array);
/* Number of dimensions; 0 for null. */
QUENDLE_API uint32_t SafeArrayGetDim(QSafeArray *array);
/* Lower and upper bound of dimension dim (1 = leftmost). */
QUENDLE_API int32_t SafeArrayGetLBound(QSafeArray *array, uint32_t dim, int32_t *bound);
QUENDLE_API int32_t SafeArrayGetUBound(QSafeArray *array, uint32_t dim, int32_t *bound);
/* Copies one element out (strings and variants as new copies) or in (value is
   the string itself for a string array, else the address of the value). */
QUENDLE_API int32_t SafeArrayGetElement(QSafeArray *array, const int32_t *indices, void *out);
QUENDLE_API int32_t SafeArrayPutElement(QSafeArray *array, const int32_t *indices, void *value);

/* VARIANT services. */
/* Makes the variant Empty (all of it zeroed); does not free what it held. */
QUENDLE_API void VariantInit(QVariant *variant);
/* Frees what the variant owns (a string, an array; nothing held by reference)
   and makes it Empty; DISP_E_BADVARTYPE 0x80020008 for an invalid type word,
   which leaves it as it was. */
QUENDLE_API int32_t VariantClear(QVariant *variant);
#endif

/* ---- text: IPv4 address text ------------------------------------------- */

/* The value of dotted address text, a.b.c.d = a*2^24 + b*2^16 + c*2^8 + d. A
   part may be empty (0) or have leading zeros; a space ends a part as a point
   does. 0 for a null text, one without exactly three points, with more than
   four parts, a part of more than three digits or above 255. */
QUENDLE_API double QCALL IPToLong(const char *address);
/* New ByteString: the dotted text of the low 32 bits of the value truncated
   toward zero ("0.0.0.0" for NaN and infinities). */
QUENDLE_API ByteString QCALL LongToIP(double value);
/* 255 when address lies in network "a.b.c.d/n" (n 1..32, blanks around the
   address and before n allowed), else 0 (also for texts that are no address). */
QUENDLE_API int32_t QCALL MatchCIDR(const char *address, const char *network);
/* 255 when the address text's four parts (cut at ".") match the pattern's one
   to four parts, else 0. A pattern part matches an equal part (ignoring case),
   any part when it is "*", and a number of 1 to 3 digits by "?" (any digit),
   "*xy" (the last digits) or "x*" (the first digits). */
QUENDLE_API int32_t QCALL IPMatch(const char *pattern, const char *address);

/* ---- system: the calling process --------------------------------------- */

/* The calling process's identifier. */
QUENDLE_API int32_t QCALL GetPID(void);

/* ---- text: number grouping and word wrap -------------------------------- */

/* New ByteString: value written with ten decimals, then grouped by "," in
   threes before the point and cut (not rounded) to decimals places (none when
   decimals <= 0). Null for an infinity or NaN, or a result over 512 characters. */
QUENDLE_API ByteString QCALL Comma(double value, int16_t decimals);
/* New ByteString: the number text (leading blanks skipped, characters not
   checked) grouped as Comma does. Null for a null, empty or blank text, one of
   more than 512 bytes, or a grouped integer part over 512 characters; a
   fraction that would run past 512 characters is cut there. */
QUENDLE_API ByteString QCALL CommaStr(const char *number, int16_t decimals);
/* New ByteString: text broken into lines of at most width characters with
   CR LF, after the last space, hyphen or tab that fits (which stays at the
   end of its line) or else inside the word. *lines (when not null) gets the
   number of lines. Null with 0 lines for an empty text or width < 1. */
QUENDLE_API ByteString QCALL WordWrap(const char *text, int32_t width, int32_t *lines);

/* ---- system: user-interface helpers ------------------------------------ */

/* Puts a screen image on the clipboard by simulating the Print Screen key. */
QUENDLE_API void QCALL PrintScreen(void);
/* -1 when the edit control can undo (CanUndo) or redo (CanRedo), else 0. */
QUENDLE_API int32_t QCALL CanUndo(int32_t window);
QUENDLE_API int32_t QCALL CanRedo(int32_t window);

/* ---- system: registry, event log and wallpaper ---------------------------- */

/* root is a predefined key (HKEY_CURRENT_USER = 0x80000001...); the key path is
   created when missing, also by the readers. These four give 0 (or null) for an
   empty key path or value name and when the platform refuses; on Linux always. */
/* Reads up to 4 bytes of the value into *value, whatever its type: 1 read, 0 not
   (also for a null value pointer or a larger value). */
QUENDLE_API int32_t QCALL ReadDWORDFromRegistry(int32_t root, const char *keyPath, const char *name, int32_t *value);
/* Writes value as REG_DWORD: 1 written, 0 not. */
QUENDLE_API int32_t QCALL WriteDWORDToRegistry(int32_t root, const char *keyPath, const char *name, int32_t value);
/* New ByteString: the value's bytes up to its first zero byte; null when it is
   missing or larger than 1024 bytes. */
QUENDLE_API ByteString QCALL ReadStringFromRegistry(int32_t root, const char *keyPath, const char *name);
/* Writes a non-empty text as REG_SZ without its terminator: 1 written, 0 not
   (also for an empty text). */
QUENDLE_API int32_t QCALL WriteStringToRegistry(int32_t root, const char *keyPath, const char *name,
                                                const char *text);
/* New ByteString: the wallpaper's path from HKCU\Control Panel\desktop; null when unset. */
QUENDLE_API ByteString QCALL GetWallpaper(void);
/* Wallpaper style bits: 1 centred, 2 tiled, 4 stretched, plus 8 when tiling is on. */
QUENDLE_API int32_t QCALL GetWallpaperStyle(void);
/* Stores the style (2 or 8: tiled; 4: stretched; else centred) and sets the
   wallpaper (an empty path: none): 1 when the platform accepted it, else 0. */
QUENDLE_API int32_t QCALL SetWallpaper(const char *path, uint8_t style);
/* Registers name as an event source whose message file is this library; with
   categories != 0 also as its category file: 1 when every value was written, else 0. */
QUENDLE_API int16_t QCALL AddEventSource(const char *name, int32_t categories);
/* 1 when name is registered with this library's file as its message file, else 0. */
QUENDLE_API int16_t QCALL IsEventSource(const char *name);
/* Deletes the source's registration: 1 done, 0 not (also for an empty name). */
QUENDLE_API int16_t QCALL RemoveEventSource(const char *name);
/* Writes one event of the given type (event identifier type + 1) with message and
   detail as its texts (an empty detail, or one over 31999 characters, is "."):
   1 written; 0 for a source not 1..260 or a message not 1..31999 characters long,
   or when the platform refuses. */
QUENDLE_API int16_t QCALL LogEvent(const char *source, const char *message, int16_t type, const char *detail);

/* ---- system: program arguments and name=value lists ----------------------- */

/* New ByteString: the process's command line as the program received it (Linux:
   its arguments quoted by the Windows rules); null when it is empty. */
QUENDLE_API ByteString QCALL CommandLine(void);
/* Cuts text at runs of spaces and commas into a base-1 string array stored in
   *list (its previous content is not released); the number of pieces. 0 for an
   empty text or a null list, which leave *list alone. Only delimiters: one
   empty piece. */
QUENDLE_API int32_t QCALL GetArgs(const char *text, QVariant *list);
/* As GetArgs, cutting a query at "?" and "&" (nothing is decoded). */
QUENDLE_API int32_t QCALL GetCGIArgs(const char *query, QVariant *list);
/* 1 when the string array in *list (also by reference) holds a piece
   "name=value" whose whole name is name (ignoring the case of A to Z when
   ignoreCase is non-zero), else 0. Pieces over 2047 bytes are not examined. */
QUENDLE_API int16_t QCALL ArgFound(const QVariant *list, const char *name, int16_t ignoreCase);
/* New ByteString: the value after the first "=" of the first such piece; null
   when there is none or the value is empty. */
QUENDLE_API ByteString QCALL ArgVal(const QVariant *list, const char *name, int32_t ignoreCase);

/* ---- system: system information, standard dialogs and shell services ------ */

/* New ByteString "major.minor" with two minor digits ("6.01", "10.00"); null on
   failure and on Linux. */
QUENDLE_API ByteString QCALL WindowsVersion(void);
/* The major / minor version; 0 on failure and on Linux. */
QUENDLE_API int32_t QCALL WindowsVersionMajor(void);
QUENDLE_API int32_t QCALL WindowsVersionMinor(void);
/* New ByteString: the service-pack text; null when there is none or on failure. */
QUENDLE_API ByteString QCALL WindowsSubVersion(void);
/* Memory figures in bytes, each at most 4294967295 (a larger count gives that). */
QUENDLE_API double QCALL GetTotalPhysicalMemory(void);
QUENDLE_API double QCALL GetAvailablePhysicalMemory(void);
QUENDLE_API double QCALL GetTotalSwapfileMemory(void);
QUENDLE_API double QCALL GetAvailableSwapfileMemory(void);
QUENDLE_API double QCALL GetTotalVirtualMemory(void);
QUENDLE_API double QCALL GetAvailableVirtualMemory(void);
/* Working set of a process in bytes (at most 2147483647); -1 on failure. */
QUENDLE_API int32_t QCALL GetProcessMemoryUsed(int32_t processId);
/* Number of display monitors; 0 on Linux. */
QUENDLE_API int32_t QCALL MonitorCount(void);
/* -1 true, 0 false (always 0 on Linux): a mouse, a network, safe mode, a slow machine. */
QUENDLE_API int32_t QCALL IsMousePresent(void);
QUENDLE_API int32_t QCALL IsNetworked(void);
QUENDLE_API int32_t QCALL IsSafeMode(void);
QUENDLE_API int32_t QCALL IsSlowMachine(void);
/* -1 when the clipboard holds nothing (always on Linux), else 0. */
QUENDLE_API int32_t QCALL IsClipboardEmpty(void);
/* -1 when the caller is an administrator (Linux: the effective user is root), else 0. */
QUENDLE_API int16_t QCALL IsUserAdmin(void);
/* New ByteStrings ending in a separator: the Windows / system directory; null on
   failure and on Linux. */
QUENDLE_API ByteString QCALL GetWindowsDir(void);
QUENDLE_API ByteString QCALL GetSystemDir(void);
/* New ByteString: the special folder of a CSIDL code, without a final separator;
   null on failure (Linux knows 5, documents, and 40, the home directory). */
QUENDLE_API ByteString QCALL GetProfileDir(int16_t folder);
/* New ByteString: the user's profile (home) directory ending in a separator; null on failure. */
QUENDLE_API ByteString QCALL GetUserDir(void);
/* The calling thread's first top-level window with a system menu; 0 when none. */
QUENDLE_API int32_t QCALL FindHiddenTopWindow(void);
/* Shows (show != 0) or hides that window: -1 when it was visible before, else 0. */
QUENDLE_API int32_t QCALL SetTaskVisible(int16_t show);
/* -1 when that window is visible, else 0. */
QUENDLE_API int32_t QCALL IsTaskVisible(void);
/* Opens a document, program or address with the shell: 1 accepted, 0 not (also empty). */
QUENDLE_API int16_t QCALL ShellRun(const char *target);
/* New ByteString: the path chosen in the open-file dialog; null when cancelled.
   filter: "Text|*.txt" pairs, or patterns "*.txt,*.doc"; "All Files" is added.
   An empty title or directory gives "Open File" or the current directory. */
QUENDLE_API ByteString QCALL GetOpenFile(int32_t owner, const char *filter, const char *title,
                                         const char *directory, int16_t flags);
/* As GetOpenFile for the save dialog ("Save File"); when cancelled, a new copy of
   cancelText (null when it is empty). */
QUENDLE_API ByteString QCALL GetSaveFile(int32_t owner, const char *filter, const char *title,
                                         const char *directory, const char *cancelText, int16_t flags);
/* The colour (0x00BBGGRR) chosen in the colour dialog, or colour when cancelled.
   The 16 custom colours are kept between calls. */
QUENDLE_API int32_t QCALL GetColourSelection(int32_t owner, int16_t fullOpen, int32_t colour);
/* New binary ByteString: at most maximum + 1 bytes of a rich-edit control's
   content in rich-text format; null for window 0, maximum < 1 or no content. */
QUENDLE_API ByteString QCALL GetRTF(int32_t window, int32_t maximum);
/* Opens the mail client's compose dialog with the subject, body and attachment
   (each optional): -1 when the client sent the message; 0 when the user
   cancelled, the logon failed, or there is no mail client. */
QUENDLE_API int32_t QCALL MapiSend(int32_t owner, const char *attachment, const char *subject, const char *body);

/* ---- dates: PHP-style date formatting ----
   The format language: d D j l N S w z W F m M n t L Y y o a A B g G h H i s
   e T I O P Z U each stand for one field; the first "r", "c" or "C" of a
   format stands for "D, d M Y H:i:s O", "Y-m-d\\TH:i:sO" or "D M d H:i:s Y";
   a backslash makes the next character literal; all else is copied. Zone
   letters use the standard offset and name of the runtime's zone (TZ, or the
   system zone on Windows); I tells whether daylight time is in force now. The
   result is at most 1024 characters. A null or empty format means
   "D, jS F Y H:i:s". */
/* The current local date and time formatted; the caller frees it. Null when
   the result is empty or the format is longer than 1024 characters. */
QUENDLE_API ByteString QCALL PHPDateNow(const char *format);
/* A serial date (days since 1899-12-30, whole part 25569..49710, i.e.
   1970-01-01..2036-02-05) formatted as wall-clock time; the caller frees it.
   Null for a date out of that range, an empty result or a format longer than
   1024 characters. */
QUENDLE_API ByteString QCALL PHPDate(double serial, const char *format);

/* ---- dates: date conversions and date text ----
   A serial date counts days since 1899-12-30 plus the fraction of a day
   (25569.0 is 1970-01-01 00:00); a Unix time counts seconds since 1970-01-01
   00:00:00 UTC. */
/* The Unix time of a serial date read as local standard time (never daylight
   time), a whole number; -1.0 when the whole part is outside 25569..49710. */
QUENDLE_API double QCALL VBDateToCTime(double serial);
/* unixTime / 86400 + 25569, with no zone correction. */
QUENDLE_API double QCALL CTimeToVBDate(double unixTime);
/* The serial date moved by the zone's daylight bias (one hour later in most
   zones with daylight saving), whatever the date; unchanged in a zone without
   daylight-saving rules or when the system cannot tell. */
QUENDLE_API double QCALL DSTAdjust(double serial);
/* The value with twelve decimals ("%.12f", halves to even, "inf", "-inf",
   "nan"), cut to 22 characters; the caller frees it. */
QUENDLE_API ByteString QCALL VBDateStr(double serial);
/* The millisecond reading of a serial date's fraction: the fraction's digits
   past the fifth decimal of a day, rounded up, -999..999; 0 for NaN. */
QUENDLE_API int16_t QCALL VBDateMsecs(double serial);
/* The double's eight bytes in memory order as 16 upper-case hexadecimal
   digits; the caller frees it. */
QUENDLE_API ByteString QCALL DateToHex(double serial);
/* The double whose bytes a text of exactly 16 hexadecimal digits gives (each
   pair read as HexToChar reads it); 0.0 for null or any other length. */
QUENDLE_API double QCALL HexToDate(const char *text);
/* "D/M/YY" (5 to 8 characters, separators "/", "-" or "\\", runs count as
   one) to "YYYYMMDD": century 20 for years below 51, else 19; a longer year
   gives its first two digits. Null unless exactly three numbers above zero
   are found, the day is 1..31 and the month 1..12. The caller frees it. */
QUENDLE_API ByteString QCALL UKShortToISODate(const char *text);
/* "D/M/YYYY" (5 to 10 characters) to "YYYYMMDD"; null as UKShortToISODate,
   and for a year outside 1000..9999. The caller frees it. */
QUENDLE_API ByteString QCALL UKToISODate(const char *text);
/* "YYYYMMDD" (exactly eight digits, not range-checked) to "DD/MM/YYYY"; null
   for anything else. The caller frees it. */
QUENDLE_API ByteString QCALL ISOToUKDate(const char *text);
/* -1 for a Gregorian leap year (remainders follow the sign: -4 is one), else 0. */
QUENDLE_API int32_t QCALL IsLeapYear(int16_t year);
/* The English ordinal suffix of number ("st", "nd", "rd", "th"; 11, 12, 13,
   111... give "th"), or "xx" below 1; the caller frees it. */
QUENDLE_API ByteString QCALL NumOrd(int16_t number);

/* ---- system: the calling process --------------------------------------- */

/* Suspends the calling thread for 1..32767 milliseconds; 0 or less returns
   at once. */
QUENDLE_API void QCALL WinSleep(int16_t milliseconds);

/* ---- commands: command dispatcher ------------------------------------- */

/* The entry point the system's DLL runner calls (rundll32 quendle.dll,Run
   <command text>; quendle-run on Linux): opens the console, cuts the first
   1024 bytes of commandText at double quotes and commas into a command name
   and its arguments, runs the matching one of 39 commands and writes its
   result as one line (at most 256 characters); an unknown name or a wrong
   argument count writes a refusal line, an empty text "No command given".
   showCommand 10 waits for a key before returning. window and instance are
   not used. Keeps no state between calls. */
QUENDLE_API void QCALL Run(int32_t window, int32_t instance, const char *commandText, int32_t showCommand);
/* Extension: the cipher of EncryptString fed in chunks, for data too large to
   hold at once. CipherStart prepares a keystream for length bytes (the table
   mode's keystream depends on the total length) and returns its handle, null
   for a null or empty password, length <= 0 or no memory. CipherFeed
   enciphers the next count bytes in place: any split of the data gives the
   same bytes as one EncryptString call over all of it, and feeding the last
   byte leaves the random generator where EncryptString would. -1 done, 0
   refused, nothing changed (null handle, count < 0, null data with
   count > 0, count beyond the bytes still due). CipherEnd frees the handle:
   -1 when all length bytes were fed, 0 when some were not or for a null
   handle. A table-cipher handle of 1 MiB or more keeps EncryptString's
   helper thread (see there) from its first feed until CipherEnd, which never
   waits for it. */
typedef struct QuendleCipher QuendleCipher;
QUENDLE_API QuendleCipher *QCALL CipherStart(const char *password, const char *secondKey, int16_t mode,
                                             int32_t length);
QUENDLE_API int16_t QCALL CipherFeed(QuendleCipher *cipher, char *data, int32_t count);
QUENDLE_API int16_t QCALL CipherEnd(QuendleCipher *cipher);
/* Extension: the image StringToBMP makes for length data bytes, written piece
   by piece. Writes its 62 bytes in front of the pixel data (headers and
   palette) to header, which must hold 62 bytes, and returns the whole image's
   length: those 62 bytes, the length data bytes, then zero bytes up to that
   length. 0, writing nothing, for length <= 0, a null header, or an image of
   2 GiB or more. */
QUENDLE_API int32_t QCALL BMPHeader(int32_t length, int32_t foreground, int32_t background, char *header);

/* Extension: the run-length stream of RLECompress and RLEUncompress worked in
   pieces, for data too large to hold at once. Only the encoded bytes pass
   through these calls; the caller writes and reads the 8-byte header (magic
   and count) itself. Any split of the input gives exactly the bytes one whole
   call gives.
   RLEEncoderStart and RLEDecoderStart return a new handle, null when out of
   memory.
   RLEEncoderFeed encodes the next count bytes of input into output and
   returns the encoded bytes written; with a null output it writes nothing and
   only counts them. last non-zero ends the stream (a run still open gets its
   count byte). output must hold count + count / 2 + 1 bytes (2 * count + 1
   is always enough): none past those are written, but those past the result
   may change. -1, nothing changed, for a null or decoder handle, count < 0 or
   above 1431655764, null input with count > 0, or a feed after the last.
   RLEDecoderFeed expands encoded bytes into at most capacity bytes of output,
   stopping when it is full, and returns the bytes written (those past them,
   up to capacity, may change); *used receives the encoded bytes taken in
   (feed the rest again once output has been emptied). Copies still owed come
   first, so a call with count 0 empties them; a result below capacity means
   all input was taken and nothing is owed. -1, nothing changed and *used 0
   (when used is not null), for a null or encoder handle, null used,
   count < 0, null input with count > 0, capacity < 0, or null output with
   capacity > 0.
   RLEStreamEnd frees a handle of either kind: -1, or 0 for a null handle. */
typedef struct QuendleRle QuendleRle;
QUENDLE_API QuendleRle *QCALL RLEEncoderStart(void);
QUENDLE_API int32_t QCALL RLEEncoderFeed(QuendleRle *stream, const char *input, int32_t count, char *output,
                                         int16_t last);
QUENDLE_API QuendleRle *QCALL RLEDecoderStart(void);
QUENDLE_API int32_t QCALL RLEDecoderFeed(QuendleRle *stream, const char *input, int32_t count, int32_t *used,
                                         char *output, int32_t capacity);
QUENDLE_API int16_t QCALL RLEStreamEnd(QuendleRle *stream);

/* Extension: a container's bitmap found again in a document that a word
   processor or a picture program has re-saved. document is a ByteString
   (length from its prefix) holding a whole file: a BMP or PNG picture, an
   ODT or DOCX package (ZIP; pictures under Pictures/ or a media/ folder) or
   an RTF document (\pngblip pictures first, then \wmetafile8 bitmap records,
   then \wbitmap and \dibitmap data, hexadecimal or \bin). Each picture is
   read until one holds a container: exactly two colours, whichever way round
   they are stored (the header marker at the start of the data decides), and
   the pixel size of a container's bitmap. Interlaced PNG, run-length or
   embedded BMP compression, ZIP64 and encrypted members are refused.
   On success (0) *result receives a new ByteString: the container's bitmap
   as the encrypting side wrote it (BMPToString reads it; a bitmap that is
   already the container's own comes back byte for byte). A re-saved picture
   no longer records the data length, which the zero padding at the end of
   its rows leaves open by a few bytes: the shortest is taken, unless password
   (with tableKey, the payload cipher's second key as EncryptString takes it)
   settles it, which it does when the header says the payload is a run-length
   stream. password and tableKey may be null or empty.
   Failures, *result null: 1 not a BMP, PNG, ZIP package or RTF document
   (also for a null document or result); 2 no picture in it holds a
   container; 3 a picture holds the container's header at another pixel size
   (scaled or resampled); 4 it holds the container at one pixel per bit but
   in more than two colours (recoloured); 5 it holds the container's first
   bits one to one but not a container's pixel size (cropped); 6 the document
   or the picture is damaged (a record outside the file, a wrong CRC, image
   data that does not expand to the rows); 7 a picture of a kind refused
   above; 8 out of memory. When several pictures fail, the code is the one
   that says most about the container (3 to 5, then 8, then 6 and 7, then 2).
   found, when not null, receives QRESAVED_FOUND_COUNT values about the
   picture the result is about (0 where nothing was read): the document kind
   (1 BMP, 2 PNG, 3 ZIP package, 4 RTF), the picture kind (1 BMP or DIB,
   2 PNG, 3 bitmap of a metafile record), its width and height in pixels, the
   colours it holds (counting stops at 256) and, on success, -1 when the data
   length is certain (recorded, or settled by the password) or 0 when it is
   the shortest the picture allows. The caller's old *result is freed. Memory
   peaks at the document, the bitmap and, for a PNG or metafile kept as
   hexadecimal text or inside a package, that picture's bytes. Keeps no state
   between calls. */
enum {
  QRESAVED_FOUND_DOCUMENT = 0,
  QRESAVED_FOUND_PICTURE = 1,
  QRESAVED_FOUND_WIDTH = 2,
  QRESAVED_FOUND_HEIGHT = 3,
  QRESAVED_FOUND_COLOURS = 4,
  QRESAVED_FOUND_LENGTH_SURE = 5,
  QRESAVED_FOUND_COUNT = 6
};
QUENDLE_API int32_t QCALL ResavedToBMP(const char *document, const char *password, const char *tableKey,
                                       ByteString *result, int32_t *found);

#endif /* QUENDLE_H */
