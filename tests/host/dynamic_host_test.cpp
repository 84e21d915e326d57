// Binds exports by name at run time and calls them through the pointers, the
// way a Basic host uses the library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "library_loader.h"
#include "quendle.h"

namespace {

class DynamicHost : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string message;
    library_ = host::OpenLibrary(host::LibraryPath(), &message);
    // An ASSERT failure in SetUp keeps the test body from running, so no test binds exports from a
    // null library.
    ASSERT_NE(library_, nullptr) << host::LibraryPath() << ": " << message;
  }
  void TearDown() override {
    // A test may close the library itself and null library_, so only a handle that is still open
    // is closed here.
    if (library_) host::CloseLibrary(library_);
  }

  // Casts the raw export address to the function pointer type the caller names. A missing export
  // is a non-fatal failure that returns null, so each test checks its pointers before calling
  // them.
  template <typename Fn>
  Fn Bind(const char *name) {
    void *address = host::FindExport(library_, name);
    EXPECT_NE(address, nullptr) << name << " is not exported under its plain name";
    return reinterpret_cast<Fn>(address);
  }

  // Copies the library's string using the length SysLen reports rather than strlen, so zero bytes
  // inside it survive. It then releases the string through the platform's own release. A null
  // string is read from an empty literal instead of through the null pointer.
  std::string TakeString(ByteString str) {
    auto length = Bind<int32_t(QCALL *)(const char *)>("SysLen");
    if (!length) return "<SysLen missing>";
    std::string copy(str ? str : "", length(str));
    host::FreeString(library_, str);
    return copy;
  }

  void *library_ = nullptr;
};

TEST_F(DynamicHost, ReportsIdentityThroughPlainNames) {
  auto version = Bind<int32_t(QCALL *)()>("LibVersion");
  auto name = Bind<ByteString(QCALL *)()>("LibName");
  auto date = Bind<ByteString(QCALL *)()>("LibDate");
  auto time = Bind<ByteString(QCALL *)()>("LibTime");
  ASSERT_TRUE(version && name && date && time);
  EXPECT_EQ(version(), 137);
  EXPECT_EQ(TakeString(name()), "quendle.dll");
  EXPECT_EQ(TakeString(date()), "20110401");
  EXPECT_EQ(TakeString(time()), "21:55:32");
}

TEST_F(DynamicHost, KnowsTheFileItWasLoadedFrom) {
  auto fileName = Bind<ByteString(QCALL *)()>("GetDLLFileName");
  ASSERT_TRUE(fileName);
  std::string path = TakeString(fileName());
  // On Linux the reported path is the resolved file rather than the soname link, so only the end
  // of the path is compared.
  std::string expected = "/libquendle.so.1.37";  // the real file behind the soname
#ifdef _WIN32
  expected = "quendle.dll";
#endif
  // The size check comes first because substr throws when its start lies past the end of the
  // string.
  ASSERT_GE(path.size(), expected.size());
  EXPECT_EQ(path.substr(path.size() - expected.size()), expected) << path;
  EXPECT_NE(path.find("quendle"), std::string::npos) << path;
}

TEST_F(DynamicHost, EnciphersAndDeciphersThroughPointers) {
  auto encrypt = Bind<int16_t(QCALL *)(char *, int32_t, const char *, const char *, int16_t)>("EncryptString");
  ASSERT_TRUE(encrypt);
  // The literal holds a zero byte in the middle, and sizeof covers the whole array including the
  // final terminator, so bytes past the first zero are enciphered too.
  const char original[] = "attack at dawn\0with a zero byte";
  char data[sizeof original];
  std::memcpy(data, original, sizeof original);
  // Running the same call with the same password a second time restores the original bytes. Each
  // successful call returns -1.
  EXPECT_EQ(encrypt(data, sizeof data, "s3cret!", nullptr, 1), -1);
  EXPECT_NE(std::memcmp(data, original, sizeof data), 0);
  EXPECT_EQ(encrypt(data, sizeof data, "s3cret!", nullptr, 1), -1);
  EXPECT_EQ(std::memcmp(data, original, sizeof data), 0);
  // An empty password is expected to give 0 rather than the success value -1.
  EXPECT_EQ(encrypt(data, sizeof data, "", nullptr, 1), 0);
}

// The table cipher's helper thread may still be running after its cipher
// ended, so once a cipher has had one, freeing the library leaves it loaded.
TEST_F(DynamicHost, StaysLoadedOnceACipherHasHadAHelperThread) {
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one processor: no cipher gets a helper thread";
  // The library is closed once and checked first. If it stays loaded even without any cipher, the
  // final check would prove nothing, so the test is skipped.
  host::CloseLibrary(library_);
  library_ = nullptr;
  if (host::IsLoaded(host::LibraryPath())) GTEST_SKIP() << "the library stays loaded here anyway";

  std::string message;
  library_ = host::OpenLibrary(host::LibraryPath(), &message);
  ASSERT_NE(library_, nullptr) << message;
  auto start = Bind<void *(QCALL *)(const char *, const char *, int16_t, int32_t)>("CipherStart");
  auto feed = Bind<int16_t(QCALL *)(void *, char *, int32_t)>("CipherFeed");
  auto end = Bind<int16_t(QCALL *)(void *)>("CipherEnd");
  ASSERT_TRUE(start && feed && end);
  std::vector<char> firstPiece(4096, 'x');
  // The cipher is started for 4 MiB but fed only 4096 bytes. CipherEnd is then expected to return
  // 0, unlike the -1 it gives after a cipher has had all its announced bytes.
  void *cipher = start("helper pw", nullptr, 1, 4 << 20);  // long enough for a helper
  ASSERT_NE(cipher, nullptr);
  EXPECT_EQ(feed(cipher, firstPiece.data(), static_cast<int32_t>(firstPiece.size())), -1);
  EXPECT_EQ(end(cipher), 0);
  host::CloseLibrary(library_);
  library_ = nullptr;
  // After the only handle is closed, the library must still be present in the process.
  EXPECT_TRUE(host::IsLoaded(host::LibraryPath()));
}

// Neither name may be found by a dynamic lookup.
TEST_F(DynamicHost, UnlistedInternalsAreNotExported) {
  EXPECT_EQ(host::FindExport(library_, "GenerateRandomText"), nullptr);
  EXPECT_EQ(host::FindExport(library_, "DllMain"), nullptr);
}

}  // namespace
