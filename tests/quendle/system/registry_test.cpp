/*
 * Tests the registry wrappers and the wallpaper settings. On Linux each wrapper returns its
 * failure value and leaves its output untouched, and GetError gives 120. On Windows RegistryTest
 * gives each test a fresh, randomly named key under HKEY_CURRENT_USER\Software, stores raw values
 * there, and checks the wrappers against the platform's own query and the reg command-line tool.
 * WallpaperTest saves the three desktop values it touches in SetUp and restores or deletes them in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/system.h"
#include "quendle.h"
#include "support/bytestring_support.h"

namespace {

using testing_support::Take;

// HKEY_CURRENT_USER's value as a signed 32-bit number, the form the wrappers take for their root.
constexpr int32_t kCurrentUser = static_cast<int32_t>(0x80000001u);

#ifndef _WIN32

// Linux has no registry: every wrapper gives its failure result and says why.
TEST(Registry, LinuxGivesTheFailureResults) {
  // Preset so the test can show that a failed read leaves the variable alone.
  int32_t value = 77;
  EXPECT_EQ(ReadDWORDFromRegistry(kCurrentUser, "Software\\Quendle", "n", &value), 0);
  EXPECT_EQ(value, 77);
  EXPECT_EQ(GetError(), 120u);
  EXPECT_EQ(WriteDWORDToRegistry(kCurrentUser, "Software\\Quendle", "n", 5), 0);
  EXPECT_EQ(ReadStringFromRegistry(kCurrentUser, "Software\\Quendle", "s"), nullptr);
  EXPECT_EQ(WriteStringToRegistry(kCurrentUser, "Software\\Quendle", "s", "text"), 0);
  EXPECT_EQ(GetWallpaper(), nullptr);
  EXPECT_EQ(GetWallpaperStyle(), 0);
  EXPECT_EQ(SetWallpaper("/tmp/picture.bmp", 4), 0);
}

#else

// A fresh key under HKEY_CURRENT_USER\Software per test, deleted with its values.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    key_ = "Software\\QuendleTest" + std::to_string(seed());
  }
  // RegDeleteTreeA rather than RegDeleteKeyA, because one test creates an inner subkey, which a
  // plain key deletion would refuse to remove along with its parent.
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }

  // Stores raw bytes as a value of any type, as another program might.
  void StoreRaw(const char *name, DWORD type, const std::string &bytes) {
    HKEY key;
    // RegCreateKeyA opens the key if it exists and creates it otherwise, so StoreRaw also works
    // for the test's first write.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, key_.c_str(), &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE *>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // The value's type and bytes as the platform's own query gives them into a
  // buffer of cap bytes; type 0 when it is missing or does not fit.
  std::string LoadRaw(const char *name, DWORD *type, DWORD cap = 4096) {
    std::string data(cap, '\0');
    DWORD size = cap;
    *type = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
    // size goes in as the buffer's capacity and comes back as the value's byte count; a value
    // larger than cap fails with ERROR_MORE_DATA.
    LONG status = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE *>(&data[0]), &size);
    RegCloseKey(key);
    // On failure the type is reset because the query may have stored one before failing, and
    // callers read 0 as absent or too large.
    if (status != ERROR_SUCCESS) {
      *type = 0;
      return "";
    }
    data.resize(size);
    return data;
  }
  // What the platform's own command-line tool reports for a value.
  std::string RegQuery(const char *name) {
    // 2>NUL hides the tool's error text, so a missing value yields an empty string.
    std::string command = "reg query \"HKCU\\" + key_ + "\" /v " + name + " 2>NUL";
    FILE *pipe = _popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string output;
    char chunk[256];
    while (fgets(chunk, sizeof chunk, pipe)) output += chunk;
    _pclose(pipe);
    return output;
  }

  std::string key_;
};

TEST_F(RegistryTest, WritesReadsAndOverwritesNumbers) {
  ASSERT_EQ(WriteDWORDToRegistry(kCurrentUser, key_.c_str(), "count", 0x12345678), 1);
  int32_t value = 0;
  EXPECT_EQ(ReadDWORDFromRegistry(kCurrentUser, key_.c_str(), "count", &value), 1);
  EXPECT_EQ(value, 0x12345678);
  DWORD type;
  // Little-endian: 0x12345678 is stored as 78 56 34 12.
  EXPECT_EQ(LoadRaw("count", &type), std::string("\x78\x56\x34\x12", 4));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_NE(RegQuery("count").find("0x12345678"), std::string::npos) << RegQuery("count");

  // -2 is stored as 0xFFFFFFFE and comes back as -2 through the signed output.
  ASSERT_EQ(WriteDWORDToRegistry(kCurrentUser, key_.c_str(), "count", -2), 1);
  EXPECT_EQ(ReadDWORDFromRegistry(kCurrentUser, key_.c_str(), "count", &value), 1);
  EXPECT_EQ(value, -2);
}

TEST_F(RegistryTest, WritesTextsReadsThemBackAndRefusesEmptyOnes) {
  ASSERT_EQ(WriteStringToRegistry(kCurrentUser, key_.c_str(), "name", "first text"), 1);
  // The size handed over excludes the terminator; the platform itself adds one
  // when the byte after the text is zero, so only the type and text show.
  DWORD type = 0;
  EXPECT_EQ(LoadRaw("name", &type).c_str(), std::string("first text"));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_NE(RegQuery("name").find("first text"), std::string::npos) << RegQuery("name");
  EXPECT_EQ(Take(ReadStringFromRegistry(kCurrentUser, key_.c_str(), "name")), "first text");

  ASSERT_EQ(WriteStringToRegistry(kCurrentUser, key_.c_str(), "name", "2nd"), 1);
  EXPECT_EQ(Take(ReadStringFromRegistry(kCurrentUser, key_.c_str(), "name")), "2nd");

  // An empty text is refused and leaves the value as it was.
  EXPECT_EQ(WriteStringToRegistry(kCurrentUser, key_.c_str(), "name", ""), 0);
  EXPECT_EQ(WriteStringToRegistry(kCurrentUser, key_.c_str(), "name", nullptr), 0);
  EXPECT_EQ(Take(ReadStringFromRegistry(kCurrentUser, key_.c_str(), "name")), "2nd");
}

TEST_F(RegistryTest, ReadsTextsAtTheEdgeOfTheBuffer) {
  struct Case {
    const char *name;
    std::string stored;
    bool readable;
    std::string expected;
  };
  // From these cases the read buffer holds 1024 bytes: 1023 bytes read whether or not a terminator
  // follows, 1025 and 70000 fail, an inner zero ends the text, and an empty value reads as an
  // empty, non-null text.
  const Case cases[] = {
      {"unterminated", std::string(1023, 'u'), true, std::string(1023, 'u')},
      {"terminated", std::string(1023, 't') + '\0', true, std::string(1023, 't')},
      {"over", std::string(1025, 'o'), false, ""},
      {"huge", std::string(70000, 'h'), false, ""},
      {"inner zero", std::string("ab\0cd", 5), true, "ab"},
      {"empty", "", true, ""},
  };
  for (const Case &c : cases) {
    StoreRaw(c.name, REG_SZ, c.stored);
    ByteString read = ReadStringFromRegistry(kCurrentUser, key_.c_str(), c.name);
    EXPECT_EQ(read != nullptr, c.readable) << c.name;
    EXPECT_EQ(Take(read), c.expected) << c.name;
  }
  // 1024 bytes without a terminator: whether that fits the buffer is the
  // platform's answer (it may want room to add one); the text read is never
  // longer than the buffer.
  StoreRaw("fills", REG_SZ, std::string(1024, 'f'));
  DWORD type;
  std::string platformView = LoadRaw("fills", &type, 1024);
  ByteString read = ReadStringFromRegistry(kCurrentUser, key_.c_str(), "fills");
  // The wrapper succeeds exactly when the platform's own 1024-byte query did, and its text stops
  // at the first zero.
  EXPECT_EQ(read != nullptr, type != 0);
  EXPECT_EQ(Take(read), platformView.substr(0, platformView.find('\0')));
}

TEST_F(RegistryTest, ReadsNumbersWhateverTheValuesType) {
  StoreRaw("short", REG_BINARY, std::string("\x11\x22", 2));
  StoreRaw("text", REG_SZ, "hello");
  StoreRaw("exact", REG_BINARY, std::string("\x01\x02\x03\x04", 4));
  int32_t value = 0x7F7F7F7F;
  // Fewer than four bytes change only the first bytes of the variable.
  EXPECT_EQ(ReadDWORDFromRegistry(kCurrentUser, key_.c_str(), "short", &value), 1);
  // Bytes 11 22 land in the low bytes, so 0x7F7F7F7F becomes 0x7F7F2211.
  EXPECT_EQ(static_cast<uint32_t>(value), 0x7F7F2211u);
  EXPECT_EQ(ReadDWORDFromRegistry(kCurrentUser, key_.c_str(), "exact", &value), 1);
  // Four bytes replace all of it, little-endian: 01 02 03 04 is 0x04030201.
  EXPECT_EQ(static_cast<uint32_t>(value), 0x04030201u);
  // Five bytes do not fit in four: refused, the variable untouched.
  value = 9;
  EXPECT_EQ(ReadDWORDFromRegistry(kCurrentUser, key_.c_str(), "text", &value), 0);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(ReadDWORDFromRegistry(kCurrentUser, key_.c_str(), "missing", &value), 0);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(ReadDWORDFromRegistry(kCurrentUser, key_.c_str(), "exact", nullptr), 0);
}

TEST_F(RegistryTest, AReadCreatesAMissingKeyEmpty) {
  std::string inner = key_ + "\\inner";
  // The read fails, yet the missing inner key is left behind, created, with no values in it.
  EXPECT_EQ(ReadStringFromRegistry(kCurrentUser, inner.c_str(), "value"), nullptr);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, inner.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  // Preset to 99 so a query that wrote nothing would fail the check.
  DWORD values = 99;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(key);
  EXPECT_EQ(values, 0u);
}

TEST_F(RegistryTest, EmptyKeyPathOrNameIsRefusedAtOnce) {
  int32_t value = 0;
  EXPECT_EQ(WriteDWORDToRegistry(kCurrentUser, "", "n", 1), 0);
  EXPECT_EQ(WriteDWORDToRegistry(kCurrentUser, key_.c_str(), "", 1), 0);
  EXPECT_EQ(ReadDWORDFromRegistry(kCurrentUser, nullptr, "n", &value), 0);
  EXPECT_EQ(ReadStringFromRegistry(kCurrentUser, key_.c_str(), ""), nullptr);
  EXPECT_EQ(WriteStringToRegistry(kCurrentUser, "", "s", "x"), 0);
  DWORD type;
  // An empty value name addresses the key's default value, which still has to be absent.
  LoadRaw("", &type);
  EXPECT_EQ(type, 0u) << "nothing was written as the key's default value";
}

TEST_F(RegistryTest, UnknownRootFailsAndLeavesTheErrorForGetError) {
  // 0x12345 is none of the predefined roots, so the platform call fails and its error stays
  // available to GetError.
  EXPECT_EQ(WriteDWORDToRegistry(0x12345, key_.c_str(), "n", 1), 0);
  EXPECT_NE(GetError(), 0u);
}

// The desktop settings of the test's own private prefix, put back afterwards.
class WallpaperTest : public ::testing::Test {
 protected:
  static constexpr const char *kDesktop = "Control Panel\\desktop";
  void SetUp() override {
    // Records each desktop value and whether it existed, before any test changes it.
    for (int i = 0; i < 3; ++i) saved_[i] = Read(kNames[i], &had_[i]);
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      // A value that existed is rewritten with its terminator counted; one that did not is
      // deleted, so values the test created vanish.
      if (had_[i])
        RegSetKeyValueA(HKEY_CURRENT_USER, kDesktop, kNames[i], REG_SZ, saved_[i].c_str(),
                        static_cast<DWORD>(saved_[i].size() + 1));
      else
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kDesktop, kNames[i]);
    }
  }
  // Reads a string value of the desktop key; RRF_RT_REG_SZ accepts only string values, so any
  // other type counts as absent, with an empty result.
  std::string Read(const char *name, bool *present) {
    char data[1024];
    DWORD size = sizeof data;
    *present = RegGetValueA(HKEY_CURRENT_USER, kDesktop, name, RRF_RT_REG_SZ, nullptr, data, &size) == ERROR_SUCCESS;
    return *present ? std::string(data) : "";
  }
  static constexpr const char *kNames[3] = {"Wallpaper", "WallpaperStyle", "TileWallpaper"};
  std::string saved_[3];
  bool had_[3] = {};
};

TEST_F(WallpaperTest, StyleReadsBackAsItWasSet) {
  struct Case {
    uint8_t style;
    int32_t readBack;
  };
  // Pairs of style set and style read back: 0 reads back as 1, 5 as 4, and 2, 6, 8 and 12 all as
  // 10.
  const Case cases[] = {{1, 1}, {0, 1}, {4, 4}, {2, 10}, {8, 10}, {6, 10}, {12, 10}, {5, 4}};
  for (const Case &c : cases) {
    // An empty path is accepted, and the style is still written, as the read-back shows.
    EXPECT_EQ(SetWallpaper("", c.style), 1) << int{c.style};
    EXPECT_EQ(GetWallpaperStyle(), c.readBack) << int{c.style};
  }
}

TEST_F(WallpaperTest, StyleFromTheStoredTexts) {
  struct Case {
    const char *arrangement;  // null: no value
    const char *tile;
    int32_t style;
  };
  // Arrangement "0" gives 1, "1" gives 2 and "2" gives 4, unparsable or other texts give 1, and a
  // missing one gives 0; TileWallpaper "1" adds 8 but "11" does not, so " 2" with "1" gives 4 + 8
  // = 12.
  const Case cases[] = {
      {nullptr, "1", 8}, {nullptr, nullptr, 0}, {"1", "0", 2}, {"2", "0", 4},  {"0", "0", 1},
      {"7", "1", 9},     {"x", nullptr, 1},     {"2", "11", 4}, {" 2", "1", 12}, {"10", "0", 1},
  };
  for (const Case &c : cases) {
    if (c.arrangement)
      RegSetKeyValueA(HKEY_CURRENT_USER, kDesktop, "WallpaperStyle", REG_SZ, c.arrangement,
                      static_cast<DWORD>(strlen(c.arrangement) + 1));
    else
      RegDeleteKeyValueA(HKEY_CURRENT_USER, kDesktop, "WallpaperStyle");
    if (c.tile)
      RegSetKeyValueA(HKEY_CURRENT_USER, kDesktop, "TileWallpaper", REG_SZ, c.tile,
                      static_cast<DWORD>(strlen(c.tile) + 1));
    else
      RegDeleteKeyValueA(HKEY_CURRENT_USER, kDesktop, "TileWallpaper");
    EXPECT_EQ(GetWallpaperStyle(), c.style) << (c.arrangement ? c.arrangement : "-") << " / "
                                            << (c.tile ? c.tile : "-");
  }
}

TEST_F(WallpaperTest, PathIsReadFromTheDesktopSettings) {
  // 20 is the 19 characters of the path plus its terminator.
  RegSetKeyValueA(HKEY_CURRENT_USER, kDesktop, "Wallpaper", REG_SZ, "C:\\pictures\\sea.bmp", 20);
  EXPECT_EQ(Take(GetWallpaper()), "C:\\pictures\\sea.bmp");
}

#endif

}  // namespace
