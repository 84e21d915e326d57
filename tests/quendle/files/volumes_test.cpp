/*
 * Tests the drive and volume queries, network drive mapping and free-space figures. On Linux every
 * drive answers as one that does not exist. On Windows the answers are compared with the system's
 * own calls made directly. The network tests install FakeConnect and FakeDisconnect through
 * platform::SetNetworkForTesting; these record each call in gCalls and answer gBusyCode for
 * letters listed in gBusyLetters. The NetworkDriveTest fixture resets that shared state and
 * removes the fakes again. The free-space tests swap in a pretend query through
 * platform::SetFreeSpaceForTesting and put back the real one at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/files.h"
#include "platform/volumes.h"
#include "quendle.h"
#include "support/bytestring_support.h"

namespace {

using testing_support::Take;

// The platform is detected from its separator, as in the path tests.
const bool kWindows = platform::PathSeparator() == '\\';

// ---- drives and volumes ----------------------------------------------------------

TEST(Volumes, EmptyTextGivesTheEmptyAnswer) {
  // Null and empty text must give the same answers, so both run through one loop.
  for (const char *empty : {static_cast<const char *>(nullptr), ""}) {
    EXPECT_EQ(GetDiskSize(empty, 0), 0);
    EXPECT_EQ(GetDiskSize(empty, 1), 0);
    EXPECT_EQ(GetDiskSizeMb(empty), 0);
    EXPECT_EQ(GetDiskSizeGb(empty), 0.0);
    EXPECT_EQ(GetDiskType(empty), 0);
    EXPECT_EQ(IsValidDisk(empty), 0);
    EXPECT_EQ(IsReady(empty), 0);
    EXPECT_EQ(GetVolumeLabel(empty), nullptr);
    EXPECT_EQ(GetVolumeFileSystem(empty), nullptr);
    EXPECT_EQ(GetVolumeSerial(empty), 0);
    EXPECT_EQ(GetVolumeNameLength(empty), 0);
    // Unmapping is the only query here whose empty answer is not zero. It reports 1200, and
    // NetworkDriveTest shows that this happens without any call reaching the network.
    EXPECT_EQ(UnMapNetworkDrive(empty, 0, 0), 1200);
  }
  // Text made only of blanks counts as empty. Leading blanks are skipped before the drive letter
  // is read.
  EXPECT_EQ(IsReady(" \t "), 0);
  EXPECT_EQ(GetVolumeSerial("  "), 0);
}

// Linux has no drive letters: every letter answers as one that names no drive.
TEST(Volumes, LinuxDrivesAnswerAsMissingOnes) {
  if (kWindows) GTEST_SKIP() << "Windows has drive letters";
  for (const char *drive : {"C", "c:\\temp", "/", "Z:", "\\\\server\\share"}) {
    // Type 1 is also what Windows gives for a letter with no drive behind it, as
    // LetterWithoutADrive checks.
    EXPECT_EQ(GetDiskType(drive), 1) << drive;
    // Summing the six predicates checks in one assertion that every one of them answers 0.
    EXPECT_EQ(IsValidDisk(drive) + IsRemovableDisk(drive) + IsHardDisk(drive) + IsNetworkDisk(drive) +
                  IsCDROMDisk(drive) + IsRAMDisk(drive),
              0)
        << drive;
    EXPECT_EQ(GetDiskSize(drive, 1), 0) << drive;
    EXPECT_EQ(GetDiskSizeMb(drive), 0) << drive;
    EXPECT_EQ(GetDiskSizeGb(drive), 0.0) << drive;
    EXPECT_EQ(IsReady(drive), 0) << drive;
    EXPECT_EQ(GetVolumeLabel(drive), nullptr) << drive;
    EXPECT_EQ(GetVolumeFileSystem(drive), nullptr) << drive;
    EXPECT_EQ(GetVolumeSerial(drive), 0) << drive;
    EXPECT_EQ(GetVolumeNameLength(drive), 0) << drive;
  }
  EXPECT_EQ(GetLocalDriveStrings(), nullptr);
  // error starts at 7 so the test can see that the call overwrites it.
  int32_t error = 7;
  EXPECT_EQ(MapNetworkDrive("\\\\server\\share", "x", "", "", &error, 0, 0), 0);
  EXPECT_EQ(error, 50);
  // With a share given, the next-free mapping gives an empty string rather than null, unlike the
  // empty-share case further down.
  EXPECT_EQ(Take(MapNextFreeNetworkDrive("\\\\server\\share", "", "", &error, 0, 0)), "");
  EXPECT_EQ(error, 50);
  EXPECT_EQ(UnMapNetworkDrive("x", 0, 0), 2250);
}

#ifdef _WIN32
// The system's own answers, asked directly, for the drives Wine always has:
// C: (its system drive) and Z: (the host's root directory).
TEST(Volumes, DrivesAgreeWithTheSystem) {
  // These two drives are taken to be present on the test system, as the comment above says.
  for (char letter : {'C', 'Z'}) {
    const std::string root = std::string(1, letter) + ":\\";
    // Adding 32 turns an ASCII capital into its lowercase letter, for example 'C' (67) into 'c'
    // (99).
    const std::string lower(1, static_cast<char>(letter + 32));
    SCOPED_TRACE(root);
    // The system's own drive type is the reference. It must be at least 2, because 1 is the answer
    // for a letter with no drive.
    const int16_t type = static_cast<int16_t>(GetDriveTypeA(root.c_str()));
    EXPECT_GE(type, 2);
    // A bare letter, a lowercase letter, the root followed by a folder, and a letter with a colon
    // all name the same drive, so only the first letter counts.
    for (const std::string &drive : {std::string(1, letter), lower, root + "Windows", lower + ":"}) {
      EXPECT_EQ(GetDiskType(drive.c_str()), type) << drive;
      EXPECT_EQ(IsValidDisk(drive.c_str()), 1) << drive;
      // Each of the five predicates is true for exactly one drive type value, from 2 to 6.
      EXPECT_EQ(IsHardDisk(drive.c_str()), type == 3 ? 1 : 0) << drive;
      EXPECT_EQ(IsRemovableDisk(drive.c_str()), type == 2 ? 1 : 0) << drive;
      EXPECT_EQ(IsNetworkDisk(drive.c_str()), type == 4 ? 1 : 0) << drive;
      EXPECT_EQ(IsCDROMDisk(drive.c_str()), type == 5 ? 1 : 0) << drive;
      EXPECT_EQ(IsRAMDisk(drive.c_str()), type == 6 ? 1 : 0) << drive;
    }

    ULARGE_INTEGER available, total, totalFree;
    // The total byte count from the system is the reference for every size form below.
    ASSERT_TRUE(GetDiskFreeSpaceExA(root.c_str(), &available, &total, &totalFree));
    const int64_t bytes = GetDiskSize(lower.c_str(), 0);
    EXPECT_EQ(static_cast<uint64_t>(bytes), total.QuadPart);
    EXPECT_GT(bytes, 0);
    // Any non-zero second argument, even -32768, gives the size scaled by 10000, while 0 gives
    // plain bytes.
    EXPECT_EQ(GetDiskSize(lower.c_str(), 1), bytes * 10000);
    EXPECT_EQ(GetDiskSize(lower.c_str(), -32768), bytes * 10000);
    // Megabytes are whole bytes shifted right by 20. For example, 3221225472 bytes give 3072.
    EXPECT_EQ(GetDiskSizeMb(lower.c_str()), bytes >> 20);
    // Gigabytes come as an unrounded double: bytes divided by 2^30.
    EXPECT_EQ(GetDiskSizeGb(lower.c_str()), static_cast<double>(bytes) / 1073741824.0);

    // Readiness follows the -1 for true convention, and leading spaces and tabs are skipped.
    EXPECT_EQ(IsReady(lower.c_str()), -1);
    EXPECT_EQ(IsReady((" \t" + lower).c_str()), -1);

    // The buffers have room for 261 bytes while 260 is passed as their size, so each answer keeps
    // its terminator.
    char label[261] = "", fileSystem[261] = "";
    DWORD serial = 0, longest = 0, flags = 0;
    ASSERT_TRUE(GetVolumeInformationA(root.c_str(), label, 260, &serial, &longest, &flags, fileSystem, 260));
    EXPECT_EQ(Take(GetVolumeLabel(lower.c_str())), label);
    EXPECT_EQ(Take(GetVolumeFileSystem((" " + lower).c_str())), fileSystem);
    EXPECT_NE(fileSystem[0], '\0');
    // The serial comes back as a signed 32-bit value, so a serial with the top bit set compares as
    // negative on both sides.
    EXPECT_EQ(GetVolumeSerial(root.c_str()), static_cast<int32_t>(serial));
    EXPECT_EQ(GetVolumeNameLength(lower.c_str()), static_cast<int32_t>(longest));
    EXPECT_GT(longest, 0u);
  }
}

TEST(Volumes, LetterWithoutADrive) {
  // Bit 0 of the mask stands for A, bit 1 for B, and so on. The loop below stops at the first
  // clear bit.
  DWORD mask = GetLogicalDrives();
  char letter = 'A';
  while (letter <= 'Z' && (mask >> (letter - 'A')) & 1u) ++letter;
  // If all 26 letters have drives there is no free letter to test with, so the test stops.
  ASSERT_LE(letter, 'Z') << "every letter has a drive";
  const std::string drive(1, letter);
  EXPECT_EQ(GetDiskType(drive.c_str()), 1);
  EXPECT_EQ(IsValidDisk(drive.c_str()), 0);
  EXPECT_EQ(GetDiskSize(drive.c_str(), 1), 0);
  EXPECT_EQ(GetDiskSizeGb(drive.c_str()), 0.0);
  EXPECT_EQ(IsReady(drive.c_str()), 0);
  EXPECT_EQ(GetVolumeLabel(drive.c_str()), nullptr);
  EXPECT_EQ(GetVolumeFileSystem(drive.c_str()), nullptr);
  EXPECT_EQ(GetVolumeSerial(drive.c_str()), 0);
  EXPECT_EQ(GetVolumeNameLength(drive.c_str()), 0);
  // A network path to a server that cannot be reached also gives serial 0.
  EXPECT_EQ(GetVolumeSerial("\\\\no-such-server\\share"), 0);
}

TEST(Volumes, DriveListHoldsEveryRoot) {
  char expected[512];
  // The system's list holds each root followed by a NUL, and len does not count the final
  // terminator.
  DWORD len = GetLogicalDriveStringsA(sizeof expected, expected);
  ASSERT_GT(len, 0u);
  std::string list = Take(GetLocalDriveStrings());
  // Compared as a std::string with its embedded NULs, so every root and separator byte must match.
  EXPECT_EQ(list, std::string(expected, len));
  // The searched text includes its NUL, so "C:\" must appear as a whole entry, not inside a longer
  // one.
  EXPECT_NE(list.find(std::string("C:\\\0", 4)), std::string::npos);
  EXPECT_NE(list.find(std::string("Z:\\\0", 4)), std::string::npos);
}
#endif

// ---- network drives, with the network stood in for -------------------------------

struct Call {
  std::string localName;
  std::string remoteName;
  // hasUser and hasPassword tell a null pointer apart from an empty text, which the mapping rules
  // treat differently.
  bool hasUser;
  std::string user;
  bool hasPassword;
  std::string password;
  uint32_t flags;
  // Set only for disconnects; FakeConnect always records false.
  bool force;
};

// Every fake call is appended here, and tests clear the list before each case they count.
std::vector<Call> gCalls;
// The answer per drive letter, 'e' to 'z'; letters not listed answer 0.
std::string gBusyLetters;
// 0 means success, so with no busy letters every connect succeeds.
uint32_t gBusyCode = 0;

// Records the request, then decides the answer from the first byte of the local name alone.
uint32_t FakeConnect(const platform::NetworkConnection &c) {
  gCalls.push_back({c.localName, c.remoteName, c.user != nullptr, c.user ? c.user : "", c.password != nullptr,
                    c.password ? c.password : "", c.flags, false});
  char letter = c.localName[0];
  return gBusyLetters.find(letter) != std::string::npos ? gBusyCode : 0;
}

// Always answers 2250, so the tests can see that the code is passed back unchanged.
uint32_t FakeDisconnect(const char *localName, uint32_t flags, bool force) {
  gCalls.push_back({localName, "", false, "", false, "", flags, force});
  return 2250;
}

// Resets the shared fake state and installs the fakes for each test. TearDown removes them so
// later tests reach the real system calls.
class NetworkDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gBusyLetters.clear();
    gBusyCode = 0;
    platform::SetNetworkForTesting(FakeConnect, FakeDisconnect);
  }
  void TearDown() override { platform::SetNetworkForTesting(nullptr, nullptr); }
};

TEST_F(NetworkDriveTest, MapPassesFlagsAndCredentialsAsGiven) {
  struct Case {
    const char *drive;
    const char *user;
    const char *password;
    int16_t persistent;
    int16_t interactive;
    const char *localName;
    const char *passedUser;      // null: not passed
    const char *passedPassword;  // null: not passed
    uint32_t flags;
  };
  // The drive text becomes its first letter plus ":", keeping its case. The user is passed only
  // when it is non-empty, and the password only when it is non-empty and a user is passed too. A
  // persistent flag adds 1 and an interactive flag adds 8, and any non-zero value counts, so -1
  // and 256 still give 9.
  const Case cases[] = {
      {"x", "me", "secret", 0, 0, "x:", "me", "secret", 0},
      {"X:\\ignored", "me", "", 1, 0, "X:", "me", nullptr, 1},
      {"q", "me", nullptr, 0, 1, "q:", "me", nullptr, 8},
      {"q", "", "secret", 1, 1, "q:", nullptr, nullptr, 9},       // a password alone is not passed
      {"q", nullptr, "secret", -1, 256, "q:", nullptr, nullptr, 9},  // flags only count as non-zero
  };
  for (const Case &c : cases) {
    gCalls.clear();
    // Preset to 7 so that the written 0 is visible.
    int32_t error = 7;
    EXPECT_EQ(MapNetworkDrive("\\\\server\\share", c.drive, c.user, c.password, &error, c.persistent, c.interactive),
              1);
    EXPECT_EQ(error, 0);
    ASSERT_EQ(gCalls.size(), 1u) << c.drive;
    const Call &call = gCalls[0];
    EXPECT_EQ(call.localName, c.localName);
    EXPECT_EQ(call.remoteName, "\\\\server\\share");
    EXPECT_EQ(call.hasUser, c.passedUser != nullptr) << c.drive;
    if (c.passedUser) {
      EXPECT_EQ(call.user, c.passedUser);
    }
    EXPECT_EQ(call.hasPassword, c.passedPassword != nullptr) << c.drive;
    if (c.passedPassword) {
      EXPECT_EQ(call.password, c.passedPassword);
    }
    EXPECT_EQ(call.flags, c.flags) << c.drive;
  }
}

TEST_F(NetworkDriveTest, MapReportsTheSystemsCode) {
  gBusyLetters = "x";
  gBusyCode = 85;  // the local name is already in use
  int32_t error = 0;
  EXPECT_EQ(MapNetworkDrive("\\\\server\\share", "x", "", "", &error, 0, 0), 0);
  EXPECT_EQ(error, 85);
  // A null error pointer is accepted, and the failure is still reported by the return value.
  EXPECT_EQ(MapNetworkDrive("\\\\server\\share", "x", "", "", nullptr, 0, 0), 0);
}

// An empty or null share or drive fails with 0 before any call is made, and the error value is not
// touched, so it stays at 7.
TEST_F(NetworkDriveTest, MapWithoutShareOrDriveTriesNothing) {
  // Four hundred characters of share name exceed the path limit, so the share is refused outright.
  const std::string longShare = "\\\\server\\" + std::string(400, 's');
  int32_t error = 7;
  EXPECT_EQ(MapNetworkDrive("", "x", "me", "pw", &error, 1, 1), 0);
  EXPECT_EQ(MapNetworkDrive(nullptr, "x", "me", "pw", &error, 1, 1), 0);
  EXPECT_EQ(MapNetworkDrive("\\\\server\\share", "", "me", "pw", &error, 1, 1), 0);
  EXPECT_EQ(MapNetworkDrive("\\\\server\\share", nullptr, "me", "pw", &error, 1, 1), 0);
  EXPECT_EQ(error, 7);
  EXPECT_TRUE(gCalls.empty());
  // A share path longer than the longest path is refused, never cut: the
  // cut path would name another share.
  EXPECT_EQ(MapNetworkDrive(longShare.c_str(), "x", "", "", &error, 0, 0), 0);
  // Here too, a refused share gives an empty string from the next-free mapping.
  EXPECT_EQ(testing_support::Take(MapNextFreeNetworkDrive(longShare.c_str(), "", "", &error, 0, 0)), "");
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(NetworkDriveTest, NextFreeDriveWalksTheLettersFromE) {
  struct Case {
    std::string busy;
    uint32_t code;
    std::string result;
    size_t tries;
    int32_t error;
  };
  // Letters e to z are 22 tries. Codes 85 and 1202 move on to the next letter, and any other
  // failure stops at once. When all 22 letters fail, the result is empty and the error holds the
  // last code. The "ef" row with 1219 stops at e even though g would be free.
  const Case cases[] = {
      {"", 85, "e:", 1, 0},
      {"ef", 85, "g:", 3, 0},
      {"efghijklmnopqrstuvwxy", 85, "z:", 22, 0},
      {"efghijklmnopqrstuvwxyz", 85, "", 22, 85},
      {"efghijklmnopqrstuvwxyz", 1202, "", 22, 1202},  // a remembered connection on every letter
      {"efghijklmnopqrstuvwxyz", 53, "", 1, 53},       // bad network path
      {"efghijklmnopqrstuvwxyz", 1326, "", 1, 1326},   // logon failure
      {"efghijklmnopqrstuvwxyz", 1909, "", 1, 1909},   // account locked out
      {"efghijklmnopqrstuvwxyz", 86, "", 1, 86},       // wrong password
      {"ef", 1219, "", 1, 1219},                       // credentials conflict
  };
  for (const Case &c : cases) {
    gCalls.clear();
    gBusyLetters = c.busy;
    gBusyCode = c.code;
    int32_t error = 7;
    EXPECT_EQ(Take(MapNextFreeNetworkDrive("\\\\server\\share", "me", "pw", &error, 1, 0)), c.result)
        << c.busy << " " << c.code;
    EXPECT_EQ(gCalls.size(), c.tries) << c.busy << " " << c.code;
    EXPECT_EQ(error, c.error) << c.busy << " " << c.code;
    // Each try uses the next letter from e, with persistent giving flags 1 and the credentials
    // passed unchanged.
    for (size_t i = 0; i < gCalls.size(); ++i) {
      EXPECT_EQ(gCalls[i].localName, std::string(1, static_cast<char>('e' + i)) + ":");
      EXPECT_EQ(gCalls[i].flags, 1u);
      EXPECT_EQ(gCalls[i].user, "me");
      EXPECT_EQ(gCalls[i].password, "pw");
    }
  }
}

// Without a share the result is null rather than empty, and the error is reset to 0.
TEST_F(NetworkDriveTest, NextFreeDriveWithoutShareClearsTheError) {
  int32_t error = 7;
  EXPECT_EQ(MapNextFreeNetworkDrive("", "", "", &error, 0, 0), nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(MapNextFreeNetworkDrive(nullptr, "", "", nullptr, 0, 0), nullptr);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(NetworkDriveTest, UnmapNamesTheDriveAfterBlanks) {
  struct Case {
    const char *drive;
    int16_t update;
    int16_t force;
    const char *localName;
    uint32_t flags;
  };
  // Leading spaces and tabs are skipped. Any non-zero update value gives flags 1, and any non-zero
  // force value, even -5, asks for a forced disconnect.
  const Case cases[] = {
      {"  x", 0, 0, "x:", 0}, {"\tX:\\", 1, 0, "X:", 1}, {"q", -1, 1, "q:", 1}, {"q:", 0, -5, "q:", 0},
  };
  for (const Case &c : cases) {
    gCalls.clear();
    EXPECT_EQ(UnMapNetworkDrive(c.drive, c.update, c.force), 2250) << c.drive;
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].localName, c.localName);
    EXPECT_EQ(gCalls[0].flags, c.flags) << c.drive;
    EXPECT_EQ(gCalls[0].force, c.force != 0) << c.drive;
  }
  gCalls.clear();
  // An empty drive answers 1200 and never reaches the disconnect call.
  EXPECT_EQ(UnMapNetworkDrive("", 1, 1), 1200);
  EXPECT_TRUE(gCalls.empty());
}

// ---- free space -------------------------------------------------------------------------------

std::string gLastRoot;
// Records the root it was asked about and reports 2 GiB + 1 MiB = 2148532224 bytes.
bool PretendTwoGig(const char *root, uint64_t *bytes) {
  gLastRoot = root;
  *bytes = 2147483648ull + 1048576ull;
  return true;
}
// Stands for a query the system rejects.
bool PretendFailure(const char *, uint64_t *) { return false; }

TEST(FreeSpace, TheFirstLetterNamesTheDriveRoot) {
  platform::SetFreeSpaceForTesting(PretendTwoGig);
  struct Case {
    const char *drive;
    const char *root;
  };
  // The root is built from the first letter, made uppercase, followed by ":\". So "zebra" asks
  // about "Z:\".
  const Case cases[] = {{"c", "C:\\"}, {"C:\\temp", "C:\\"}, {"d:", "D:\\"}, {"zebra", "Z:\\"}};
  for (const Case &c : cases) {
    gLastRoot.clear();
    EXPECT_EQ(DiskFree(c.drive), 2148532224.0) << c.drive;
    EXPECT_EQ(gLastRoot, c.root);
  }
  // 2148532224 / 1048576 is exactly 2049 megabytes.
  EXPECT_EQ(DiskFreeMeg("c"), 2049.0);
  EXPECT_EQ(DiskFreeGig("c"), 2148532224.0 / 1073741824.0);
  platform::SetFreeSpaceForTesting(nullptr);
}

TEST(FreeSpace, EmptyTextsNonLettersAndFailedQueries) {
  platform::SetFreeSpaceForTesting(PretendTwoGig);
  EXPECT_EQ(DiskFree(""), 0.0);
  EXPECT_EQ(DiskFree(nullptr), 0.0);
  // Text that does not start with a letter gives -1, but the megabyte and gigabyte forms report
  // that case as 0.
  EXPECT_EQ(DiskFree("1"), -1.0);
  EXPECT_EQ(DiskFree("\\x"), -1.0);
  EXPECT_EQ(DiskFreeMeg("1"), 0.0);
  EXPECT_EQ(DiskFreeGig("1"), 0.0);
  EXPECT_EQ(DiskFreeMeg(""), 0.0);
  platform::SetFreeSpaceForTesting(PretendFailure);
  // A failed query gives 0 in all three forms, so it looks the same as empty text.
  EXPECT_EQ(DiskFree("c"), 0.0);
  EXPECT_EQ(DiskFreeMeg("c"), 0.0);
  EXPECT_EQ(DiskFreeGig("c"), 0.0);
  platform::SetFreeSpaceForTesting(nullptr);
}

TEST(FreeSpace, AsksTheSystemForItsOwnDrives) {
  if (!kWindows) {
    EXPECT_EQ(DiskFree("c"), 0.0) << "Linux has no drive letters";
    // The Linux answer also sets the library's last error to 3.
    EXPECT_EQ(GetError(), 3u);
    return;
  }
  // The system drive's letter is taken from SystemRoot when that variable is set, and is C
  // otherwise.
  char system[] = "C";
  if (const char *root = std::getenv("SystemRoot")) system[0] = root[0];
  double bytes = DiskFree(system);
  EXPECT_GT(bytes, 0.0);
  // Other programs write meanwhile, so the two answers agree only roughly.
  EXPECT_NEAR(DiskFreeMeg(system), bytes / 1048576.0, 1024.0);
  EXPECT_NEAR(DiskFree((std::string(system) + ":\\temp").c_str()), bytes, 1073741824.0);
}

}  // namespace
