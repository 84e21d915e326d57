/*
 * Tests event-source registration and event logging. On Linux every call returns 0 and GetError
 * then gives 120. On Windows each fixture test registers a source under a random name beneath the
 * Application event log key in HKEY_LOCAL_MACHINE, reads the stored values back through small
 * registry helpers, and deletes the key in TearDown. The last test loads quendle.dll from the test
 * executable's folder and formats its message table the way an event viewer would.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/system.h"
#include "quendle.h"

namespace {

#ifndef _WIN32

TEST(EventLog, LinuxGivesTheFailureResults) {
  EXPECT_EQ(AddEventSource("QuendleTest", 0), 0);
  EXPECT_EQ(IsEventSource("QuendleTest"), 0);
  EXPECT_EQ(RemoveEventSource("QuendleTest"), 0);
  EXPECT_EQ(LogEvent("QuendleTest", "message", 2, "detail"), 0);
  EXPECT_EQ(GetError(), 120u);
}

#else

// Sources live as subkeys of this path; the test's name is appended to it.
constexpr char kSources[] = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\";

class EventSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // A random suffix keeps each run from meeting an existing source or one left by an interrupted
    // run.
    name_ = "QuendleTest" + std::to_string(seed());
    key_ = kSources + name_;
  }
  void TearDown() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, key_.c_str()); }

  bool ValuePresent(const char *value) {
    return RegGetValueA(HKEY_LOCAL_MACHINE, key_.c_str(), value, RRF_RT_ANY, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
  }
  std::string Text(const char *value, DWORD *type) {
    char data[1024] = "";
    DWORD size = sizeof data;
    // RRF_NOEXPAND returns a REG_EXPAND_SZ value as stored instead of expanding it; on failure
    // data stays empty and the result is an empty string.
    RegGetValueA(HKEY_LOCAL_MACHINE, key_.c_str(), value, RRF_RT_ANY | RRF_NOEXPAND, type, data, &size);
    return data;
  }
  DWORD Number(const char *value) {
    DWORD data = 0, size = sizeof data;
    // Only a REG_DWORD is accepted, so a missing or differently typed value reads as 0.
    RegGetValueA(HKEY_LOCAL_MACHINE, key_.c_str(), value, RRF_RT_REG_DWORD, nullptr, &data, &size);
    return data;
  }
  static std::string OwnFile() {
    char name[MAX_PATH + 1];
    // LibraryFileName's return is the path's length, which sizes the string.
    return std::string(name, platform::LibraryFileName(name, sizeof name));
  }

  std::string name_;
  std::string key_;
};

TEST_F(EventSourceTest, RegistersChecksAndRemovesASource) {
  ASSERT_EQ(AddEventSource(name_.c_str(), 0), 1);
  DWORD type = 0;
  EXPECT_EQ(Text("EventMessageFile", &type), OwnFile());
  EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
  EXPECT_EQ(Number("TypesSupported"), 7u);
  // With a category count of 0 neither category value is written.
  EXPECT_FALSE(ValuePresent("CategoryMessageFile"));
  EXPECT_FALSE(ValuePresent("CategoryCount"));
  EXPECT_EQ(IsEventSource(name_.c_str()), 1);

  EXPECT_EQ(RemoveEventSource(name_.c_str()), 1);
  EXPECT_EQ(IsEventSource(name_.c_str()), 0);
  // A second removal fails because the key is already gone.
  EXPECT_EQ(RemoveEventSource(name_.c_str()), 0);
}

TEST_F(EventSourceTest, CategoriesNameTheLibraryAsTheirFileToo) {
  ASSERT_EQ(AddEventSource(name_.c_str(), 3), 1);
  DWORD type = 0;
  EXPECT_EQ(Text("CategoryMessageFile", &type), OwnFile());
  EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
  EXPECT_EQ(Number("CategoryCount"), 3u);
}

TEST_F(EventSourceTest, ASourceOfAnotherFileIsNotOurs) {
  struct Case {
    std::string stored;
    int16_t ours;
  };
  std::string own = OwnFile();
  std::string upper = own;
  for (char &c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  // The comparison ignores case but not length: the path with an extra 'x', another file and an
  // empty path are not ours.
  const Case cases[] = {{own, 1}, {upper, 1}, {own + "x", 0}, {"C:\\other.dll", 0}, {"", 0}};
  for (const Case &c : cases) {
    RegSetKeyValueA(HKEY_LOCAL_MACHINE, key_.c_str(), "EventMessageFile", REG_EXPAND_SZ, c.stored.c_str(),
                    static_cast<DWORD>(c.stored.size() + 1));
    EXPECT_EQ(IsEventSource(name_.c_str()), c.ours) << c.stored;
  }
  // A stored path that fills the whole buffer without a terminator.
  std::string full(1024, 'p');
  RegSetKeyValueA(HKEY_LOCAL_MACHINE, key_.c_str(), "EventMessageFile", REG_BINARY, full.data(), 1024);
  EXPECT_EQ(IsEventSource(name_.c_str()), 0);
}

TEST_F(EventSourceTest, EmptyNamesAreRefused) {
  EXPECT_EQ(AddEventSource("", 0), 0);
  EXPECT_EQ(AddEventSource(nullptr, 0), 0);
  EXPECT_EQ(IsEventSource(""), 0);
  EXPECT_EQ(RemoveEventSource(""), 0);
  EXPECT_EQ(RemoveEventSource(nullptr), 0);
}

TEST(LogEvent, ChecksTheLengthsOfSourceAndMessage) {
  struct Case {
    std::string source;
    std::string message;
    const char *detail;
    int16_t written;
  };
  const std::string message(31999, 'm');
  const std::string detail(32000, 'd');
  // A 260-character source is logged and 261 is not, a 31999-character message is logged and 32000
  // is not, and an empty source or message is refused; the detail has no such limit, since 32000
  // characters of it still log.
  const Case cases[] = {
      {"QuendleTest", "hello", "world", 1},
      {std::string(260, 's'), "hello", nullptr, 1},
      {std::string(261, 's'), "hello", nullptr, 0},
      {"", "hello", nullptr, 0},
      {"QuendleTest", "", "detail", 0},
      {"QuendleTest", message, "", 1},
      {"QuendleTest", message + "m", "", 0},
      {"QuendleTest", "hello", detail.c_str(), 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(LogEvent(c.source.c_str(), c.message.c_str(), 2, c.detail), c.written)
        << c.source.size() << " / " << c.message.size();
  // A null source or message fails like an empty one.
  EXPECT_EQ(LogEvent(nullptr, "hello", 2, nullptr), 0);
  EXPECT_EQ(LogEvent("QuendleTest", nullptr, 2, nullptr), 0);
}

// The message table in quendle.dll, read back as the event viewer reads it.
TEST(EventMessages, TheLibraryCarriesOneMessagePerEventType) {
  char folder[MAX_PATH + 1];
  DWORD length = GetModuleFileNameA(nullptr, folder, sizeof folder);
  ASSERT_GT(length, 0u);
  std::string library(folder, length);
  // Keeps the folder up to and including its last backslash and names the library there.
  library = library.substr(0, library.find_last_of('\\') + 1) + "quendle.dll";
  HMODULE module = LoadLibraryA(library.c_str());
  ASSERT_NE(module, nullptr) << library;

  struct Case {
    int16_t type;
    const char *text;
  };
  const Case cases[] = {
      {0, "hello world\r\n"},
      {1, "A serious error occurred: \r\nhello world\r\n"},
      {2, "Warning: \r\nhello world\r\n"},
      {4, "Information: \r\nhello world\r\n"},
      {8, "Audit success: \r\nhello world\r\n"},
      {16, "Audit failure: \r\nhello world\r\n"},
  };
  for (const Case &c : cases) {
    // The two strings fill the message's inserts; FORMAT_MESSAGE_ARGUMENT_ARRAY makes
    // FormatMessageA read them as an array rather than a va_list.
    DWORD_PTR inserts[2] = {reinterpret_cast<DWORD_PTR>("hello"), reinterpret_cast<DWORD_PTR>("world")};
    char text[256] = "";
    // Message identifiers are the type plus one: type 0 is 1, type 2 is 3 and type 16 is 17.
    DWORD written = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, module,
                                   static_cast<DWORD>(c.type + 1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                   text, sizeof text, reinterpret_cast<va_list *>(inserts));
    EXPECT_STREQ(text, c.text) << "type " << c.type;
    // The returned count excludes the terminator, so it equals strlen of the expected text.
    EXPECT_EQ(written, strlen(c.text));
  }
  // Identifiers between the types have no message.
  char text[64];
  // The types give identifiers 1, 2, 3, 5, 9 and 17, so 4, 6, 10 and 18 fall in the gaps; 0x0409
  // is US English.
  for (DWORD missing : {4u, 6u, 10u, 18u})
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, module, missing, 0x0409,
                             text, sizeof text, nullptr),
              0u)
        << missing;
  FreeLibrary(module);
}

#endif

}  // namespace
