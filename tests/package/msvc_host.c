/* msvc_host.c -- a C host of quendle.dll as Visual C++ builds one: compiled
 * for the MSVC ABI and linked by lld-link against the shipped quendle.lib
 * alone, with no C runtime (the system's import libraries come from small
 * .def files). It calls exports of each argument and result kind, prints one
 * line per check and exits with the number of failed checks. */
#include <quendle.h>

typedef void *SystemHandle;
__declspec(dllimport) SystemHandle __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(SystemHandle file, const void *data, unsigned long size,
                                              unsigned long *written, void *overlapped);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);
__declspec(dllimport) void __stdcall SysFreeString(void *text);
__declspec(dllimport) long __stdcall VariantClear(QVariant *variant);

/* The compiler refers to this symbol in any unit that uses floating point;
 * the C runtime would define it. */
int _fltused = 0;

static unsigned failures;

static int Length(const char *text) {
  int length = 0;
  while (text[length]) ++length;
  return length;
}

static int Same(const char *a, const char *b, int length) {
  for (int i = 0; i < length; ++i) {
    if (a[i] != b[i]) return 0;
  }
  return 1;
}

static void Say(const char *text) {
  unsigned long written;
  WriteFile(GetStdHandle((unsigned long)-11), text, (unsigned long)Length(text), &written, 0);
}

static void Check(const char *what, int passed) {
  Say(passed ? "ok   " : "FAIL ");
  Say(what);
  Say("\r\n");
  if (!passed) ++failures;
}

void HostMain(void) {
  Check("LibVersion is 137", LibVersion() == 137);

  ByteString hex = StrToHex("quendle", 7, 0);
  Check("StrToHex gives a new ByteString with its length prefix",
        hex && SysLen(hex) == 14 && Same(hex, "7175656E646C65", 15));
  SysFreeString(hex);

  ByteString big = LongToHex(4294967295.0);
  Check("LongToHex takes a double", big && Same(big, "FFFFFFFF", 9));
  SysFreeString(big);

  Check("IsLeapYear takes a 16-bit year", IsLeapYear(2000) != 0 && IsLeapYear(1900) == 0);

  char whole[] = "handle test";
  char pieces[] = "handle test";
  EncryptString(whole, 11, "correct-horse", "", 1);
  QuendleCipher *cipher = CipherStart("correct-horse", "", 1, 11);
  int fed = cipher && CipherFeed(cipher, pieces, 5) == -1 && CipherFeed(cipher, pieces + 5, 6) == -1;
  Check("a cipher handle crosses whole and enciphers as EncryptString does",
        fed && CipherEnd(cipher) == -1 && Same(whole, pieces, 11));

  QVariant parts;
  QVariant *returned = StrSplit(&parts, "a,b,c", ",", 0, 0);
  Check("StrSplit fills the caller's variant slot and returns its address",
        returned == &parts && parts.vt == (QVT_ARRAY | QVT_BSTR) && ElementCount(&parts) == 3);
  VariantClear(&parts);

  ExitProcess(failures);
}
