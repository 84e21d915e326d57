// pixveil_test.cpp -- the tool as a user meets it: each test runs the built
// program in a fresh directory and checks its exit code, its messages byte
// for byte and the files it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#include <sys/mount.h>

#include <csignal>
#endif

#include "container_builder.h"
#include "owned_string.h"
#include "quendle.h"
#include "tool_runner.h"

namespace fs = std::filesystem;
using tooltest::ContainerSpec;
using tooltest::RunResult;

namespace {

const std::string kSq = "\xFE";
const std::string kPassword = "/P:secret1";

std::string Pad(const std::string &text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

const std::string kBanner =
    Pad("    Pixveil v1.08 (c) Arbolet Software, all rights reserved - 20th July 2013", 77) + "\n\n";
const std::string kShortBanner =
    Pad("       Pixveil v1.08 (c) Arbolet Software, all rights reserved - 20th July 2013", 66) + "\n\n";

std::string Sep() { return tooltest::OnWindows() ? "\\" : "/"; }

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(n, '\0');
  for (auto &c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

std::string FixturePath(const std::string &name) {
  const char *source = std::getenv("QUENDLE_SOURCE_DIR");
  std::string root = source ? source : PIXVEIL_SOURCE_DIR;
  return root + "/tests/pixveil/fixtures/" + name;
}

std::string ReadBytes(const fs::path &path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class PixveilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char &c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    dir_ = fs::temp_directory_path() / ("pixveil_" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    dir_ = fs::canonical(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  std::string Dir() const { return dir_.string(); }
  std::string PathOf(const std::string &name) const { return (dir_ / name).string(); }
  void Write(const std::string &name, const std::string &bytes) const {
    std::ofstream file(dir_ / name, std::ios::binary);
    file << bytes;
  }
  std::string Read(const std::string &name) const { return ReadBytes(PathOf(name)); }
  bool Exists(const std::string &name) const { return fs::exists(dir_ / name); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  RunResult Run(const std::vector<std::string> &arguments, const std::string &input = "",
                const std::vector<std::pair<std::string, std::string>> &environment = {},
                const std::string &outputFile = "") const {
    auto entries = way_;
    entries.insert(entries.end(), environment.begin(), environment.end());
    return tooltest::RunProgram(tooltest::ToolPath(), arguments, Dir(), input, entries, outputFile);
  }
  // Later runs work the given way (see kWays).
  void Use(const std::vector<std::pair<std::string, std::string>> &way) { way_ = way; }

  // What an encryption run of one file prints before its result lines.
  std::string EncryptHeading(const std::string &pattern, const char *format = "RTF") const {
    return kBanner + kSq + " Output directory is \"" + Dir() + Sep() + "\"\n" + kSq +
           " Encrypting matching files as " + format + " format\n" + kSq + " Searching for \"" + Dir() + Sep() +
           pattern + "\" ...\n";
  }

  fs::path dir_;
  std::vector<std::pair<std::string, std::string>> way_;
};

// The two ways the tool works: streaming through the library's chunked
// exports, and whole files in memory as with a library that lacks them.
// Both must write and read the same containers.
struct Way {
  const char *title;
  std::vector<std::pair<std::string, std::string>> environment;
};
const Way kWays[] = {{"streamed", {}}, {"whole file", {{"PIXVEIL_WHOLE_FILE", "1"}}}};

// ---- command line and exit codes -------------------------------------------

struct ExitCase {
  const char *title;
  std::vector<std::string> arguments;
  int exitCode;
  std::string output;
};

TEST_F(PixveilTest, RunLevelProblemsEndWithTheirCodeAndMessage) {
  Write("a.txt", "hello");
  const std::vector<ExitCase> cases = {
      {"no pattern, quiet asked", {"/q"}, 9,
       kShortBanner + kSq + " Filename/path not specified (wildcards are permitted)\n" + kSq +
           " Pixveil /? for help and information\n"},
      {"no password", {"a.txt"}, 1,
       kBanner + kSq + " No encryption/decryption password given - use /P:<password>\n" + kSq +
           " Use Pixveil /? for help\n"},
      {"password too short", {"a.txt", "-p:abcde"}, 5,
       kBanner + kSq + " The encryption password is too short (minimum is 6 characters)\n"},
      {"password switch without text", {"a.txt", "/P"}, 1,
       kBanner + kSq + " No encryption/decryption password given - use /P:<password>\n" + kSq +
           " Use Pixveil /? for help\n"},
      {"nothing matches", {"none*.txt", kPassword}, 2,
       kBanner + kSq + " No files matched: \"" + Dir() + Sep() + "none*.txt\"\n"},
      {"nothing matches, quiet", {"none*.txt", kPassword, "/Q"}, 2, ""},
      {"output directory cannot be made", {"a.txt", "missing" + Sep() + "sub", kPassword}, 8,
       kBanner + kSq + " Error: output path \"missing" + Sep() + "sub\" does not exist and can't be created\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.output, c.output);
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"a.txt"});
}

TEST_F(PixveilTest, LibraryVersionLinesEndTheRun) {
  RunResult result = Run({"/dllver", "a.txt"});
  EXPECT_EQ(result.exitCode, 0);
  const std::string first = kSq + " DLL Version needed is v1.37 - loaded is v1.37 (20110401@21:55:32)\n" + kSq + " ";
  ASSERT_EQ(result.output.compare(0, first.size(), first), 0) << result.output;
  EXPECT_NE(result.output.find("quendle"), std::string::npos);
}

TEST_F(PixveilTest, OlderLibraryIsRefused) {
  // A copy of the tool beside a library that reports version 1.36.
  const std::string old = tooltest::ProgramDirectory() + Sep() + "old" + Sep() + (tooltest::OnWindows() ? "pixveil.exe" : "pixveil");
  Write("a.txt", "hello");
  RunResult result = tooltest::RunProgram(old, {"a.txt", kPassword}, Dir(), "");
  EXPECT_EQ(result.exitCode, 7);
  EXPECT_EQ(result.output, kSq + " Error: Wrong version of Arbolet DLL - QUENDLE.DLL (1.36 found 1.37 needed)\n");
  EXPECT_EQ(Files(), std::vector<std::string>{"a.txt"});
}

TEST_F(PixveilTest, OneFileIsEncryptedQuietlyWithLowerCaseSwitches) {
  Write("a.txt", "hello");
  RunResult result = Run({"a.txt", "/p:secret1", "/y", "/q"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_TRUE(Exists("a.txt.rtf"));
}

TEST_F(PixveilTest, CreatesTheOutputDirectoryAndKeepsTheExtension) {
  Write("a.txt", "hello");
  RunResult result = Run({"*.txt", "newdir", kPassword, "/BMP"});
  EXPECT_EQ(result.exitCode, 0);
  const std::string expected = kBanner + kSq + " Output path \"newdir\" was created successfully created\n" + kSq +
                               " Output directory is \"newdir" + Sep() + "\"\n" + kSq +
                               " Encrypting matching files as BMP format\n" + kSq + " Searching for \"" + Dir() +
                               Sep() + "*.txt\" ...\n" + kSq + " a.txt - 5 Byte(s)\n" + kSq +
                               " Successfully processed 1 file(s)\n";
  EXPECT_EQ(result.output, expected);
  EXPECT_TRUE(Exists("newdir/a.txt.bmp"));
}

TEST_F(PixveilTest, PatternsFindNamesRegardlessOfCaseAsTheLibraryDoes) {
  Write("a.txt", "hello");
  Write("B.Txt", "world");
  Write("notes", "no dot");
  struct Case {
    const char *pattern;
    std::vector<std::string> encrypted;
  };
  const Case cases[] = {
      {"*.TXT", {"B.Txt", "a.txt"}},
      {"A.t?T", {"a.txt"}},
      {"?.TXT", {"B.Txt", "a.txt"}},
  };
  for (const Case &c : cases) {
    for (const std::string &name : c.encrypted) fs::remove(dir_ / (name + ".rtf"));
    RunResult result = Run({c.pattern, kPassword, "/Y", "/Q"});
    EXPECT_EQ(result.exitCode, 0) << c.pattern << ": " << result.output;
    for (const std::string &name : c.encrypted) EXPECT_TRUE(Exists(name + ".rtf")) << c.pattern << " " << name;
    // The library counts what the tool found, under the same rule.
    EXPECT_EQ(FileCount((Dir() + Sep() + c.pattern).c_str()), static_cast<int32_t>(c.encrypted.size())) << c.pattern;
  }
  EXPECT_FALSE(Exists("notes.rtf"));
}

TEST_F(PixveilTest, AbsolutePathsAreNotSwitchesOnLinux) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows paths never begin with the switch character";
#else
  Write("a.txt", "hello");
  // The pattern's and the output's directories exist, so neither is a switch;
  // "/P:..." still is, although "/P:se/cret" holds a slash.
  RunResult result = Run({Dir() + "/*.txt", Dir() + "/out/", "/P:se/cret", "/Y", "/Q"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(Exists("out/a.txt.rtf"));
  RunResult back = Run({Dir() + "/out/a.txt.rtf", Dir() + "/back/", "/P:se/cret", "/D", "/Y", "/Q"});
  EXPECT_EQ(back.exitCode, 0) << back.output;
  EXPECT_TRUE(Exists("back/a.txt"));
#endif
}

TEST_F(PixveilTest, EmptyFilesAreSkippedWithANoteButNoFailure) {
  Write("empty.txt", "");
  RunResult result = Run({"empty.txt", kPassword});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, EncryptHeading("empty.txt") + kSq + " empty.txt - 0 Byte(s)\n" + kSq +
                               " \"empty.txt\" is empty (0 bytes): skipped\n");
  RunResult quiet = Run({"empty.txt", kPassword, "/Q"});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.output, "");
  EXPECT_EQ(Files(), std::vector<std::string>{"empty.txt"});
}

TEST_F(PixveilTest, SquareIsShownAsTextInAUtf8Locale) {
  RunResult result = Run({"/q"}, "", {{"LC_ALL", "C.UTF-8"}});
  if (tooltest::OnWindows()) GTEST_SKIP() << "the console shows the byte itself";
  EXPECT_EQ(result.exitCode, 9);
  EXPECT_NE(result.output.find("\xE2\x96\xA0 Filename/path not specified"), std::string::npos);
  EXPECT_EQ(result.output.find('\xFE'), std::string::npos);
}

// ---- round trips -------------------------------------------------------------

struct RoundTrip {
  const char *title;
  std::string name;
  std::string content;
  std::vector<std::string> switches;
  const char *compression;
};

TEST_F(PixveilTest, FilesComeBackByteForByte) {
  const std::vector<RoundTrip> trips = {
      {"one byte", "one.bin", "x", {}, "None"},
      {"compressible text", "text.txt", std::string(5000, 'a') + "tail", {}, "RLE"},
      {"compressible text, no compression", "plain.txt", std::string(5000, 'a'), {"/NC"}, "None"},
      {"incompressible bytes", "noise.bin", RandomBytes(70000, 1), {"/BMP"}, "None"},
      {"zero bytes inside",
       "zeros.bin",
       std::string("ab\0\0\0\0\0\0\0\0cd\0", 13) + std::string(300, '\0'),
       {},
       "None"},
      {"long name", std::string(247, 'n') + ".txt", "named", {"/BMP"}, "None"},
      {"no warning text", "guid.txt", "guid", {"/NM"}, "None"},
  };
  for (const Way &way : kWays) {
    Use(way.environment);
    for (const auto &trip : trips) {
      SCOPED_TRACE(std::string(way.title) + ": " + trip.title);
      // The ANSI file API there stops at 260 characters for the whole path.
      if (tooltest::OnWindows() && trip.name.size() > 150) continue;
      const std::string sub = std::string(&way == kWays ? "s" : "w") + std::to_string(&trip - trips.data());
      fs::create_directory(dir_ / sub);
      Write(sub + "/" + trip.name, trip.content);
      std::vector<std::string> arguments = {sub + Sep() + trip.name, sub + "out", kPassword, "/Q"};
      arguments.insert(arguments.end(), trip.switches.begin(), trip.switches.end());
      ASSERT_EQ(Run(arguments).exitCode, 0);
      const bool bmp = std::find(trip.switches.begin(), trip.switches.end(), "/BMP") != trip.switches.end();
      const std::string container = sub + "out/" + trip.name + (bmp ? ".bmp" : ".rtf");
      ASSERT_TRUE(Exists(container));

      RunResult info = Run({sub + "out" + Sep() + "*.*", "/I", kPassword});
      EXPECT_NE(info.output.find(kSq + " Compression type:       " + trip.compression + "\n"), std::string::npos)
          << info.output;

      fs::remove(dir_ / sub / trip.name);
      RunResult back = Run({sub + "out" + Sep() + "*.*", sub, kPassword, "/D", "/Q"});
      EXPECT_EQ(back.exitCode, 0);
      EXPECT_EQ(back.output, "");
      EXPECT_EQ(Read(sub + "/" + trip.name), trip.content);
    }
  }
}

TEST_F(PixveilTest, DecryptionReportsWhatItWrote) {
  Write("a.txt", "hello");
  ASSERT_EQ(Run({"a.txt", kPassword, "/Q"}).exitCode, 0);
  fs::remove(dir_ / "a.txt");
  const std::string size = std::to_string(fs::file_size(dir_ / "a.txt.rtf"));
  RunResult result = Run({"a.txt.rtf", kPassword, "/D"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, kBanner + kSq + " a.txt.rtf - " + size + " Byte(s)\n" + kSq +
                               " Successfully wrote attachment:\n  \"" + Dir() + Sep() + "a.txt\" (0.00 Mb)\n" +
                               kSq + " Successfully processed 1 file(s)\n");
  EXPECT_EQ(Read("a.txt"), "hello");
}

TEST_F(PixveilTest, LargeFilesShowTheirProgress) {
  const std::string content = RandomBytes(10485761, 7);  // one byte above 10 MB
  for (const Way &way : kWays) {
    SCOPED_TRACE(way.title);
    Use(way.environment);
    fs::remove_all(dir_ / "out");
    Write("big.bin", content);
    RunResult encrypt = Run({"big.bin", "out", kPassword, "/BMP"});
    EXPECT_EQ(encrypt.exitCode, 0);
    EXPECT_NE(encrypt.output.find(kSq + " big.bin - 10.00 Mb\n" + kSq + " Reading file ...\n" + kSq +
                                  " Encrypting ...\n" + kSq + " Saving BMP file out" + Sep() + "big.bin.bmp ...\n"),
              std::string::npos)
        << encrypt.output;
    fs::remove(dir_ / "big.bin");
    RunResult decrypt = Run({"out" + Sep() + "big.bin.bmp", kPassword, "/D"});
    EXPECT_EQ(decrypt.exitCode, 0);
    const std::string written = "out" + Sep() + "big.bin";
    EXPECT_NE(decrypt.output.find(kSq + " Analysing file ...\n" + kSq + " Reading file ...\n" + kSq +
                                  " Decrypting ...\n" + kSq + " Saving file \"" + written + "\" ...\n" + kSq +
                                  " Successfully wrote attachment:\n  \"" + written + "\" (10.00 Mb)\n"),
              std::string::npos)
        << decrypt.output;
    EXPECT_TRUE(Read("out/big.bin") == content);
  }
}

TEST_F(PixveilTest, EachDocumentWithoutWarningGetsItsOwnGuid) {
  Write("a.txt", "first");
  Write("b.txt", "second");
  ASSERT_EQ(Run({"*.txt", kPassword, "/NM", "/Y", "/Q"}).exitCode, 0);
  // The text between "\b " and "\par\par": 8-4-4-4-12 upper-case hex digits.
  auto shownText = [](const std::string &document) {
    const size_t start = document.find("\\b ") + 3;
    return document.substr(start, document.find("\\par\\par") - start);
  };
  auto isGuid = [](const std::string &text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
      const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])) || std::islower(static_cast<unsigned char>(text[i])))
        return false;
    }
    return true;
  };
  const std::string a = Read("a.txt.rtf"), b = Read("b.txt.rtf");
  EXPECT_TRUE(isGuid(shownText(a))) << shownText(a);
  EXPECT_TRUE(isGuid(shownText(b))) << shownText(b);
  EXPECT_NE(shownText(a), shownText(b));
  EXPECT_EQ(a.find("Encrypted Data"), std::string::npos);
}

TEST_F(PixveilTest, ColourSwitchesLandInThePalette) {
  Write("a.txt", "hello");
  ASSERT_EQ(Run({"a.txt", kPassword, "/BMP", "/F:123456", "/b:ABCDEF", "/Q"}).exitCode, 0);
  const std::string bmp = Read("a.txt.bmp");
  ASSERT_GE(bmp.size(), 62u);
  // Colour values keep red in the low byte, so 0xRRGGBB lands as R G B 0.
  EXPECT_EQ(bmp.substr(54, 8), std::string("\xAB\xCD\xEF\x00\x12\x34\x56\x00", 8));

  ASSERT_EQ(Run({"a.txt", kPassword, "/BMP", "/Y", "/Q"}).exitCode, 0);
  EXPECT_EQ(Read("a.txt.bmp").substr(54, 8), std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8));
}

// ---- golden containers ---------------------------------------------------------

TEST_F(PixveilTest, ContainersMatchTheGoldenFilesByteForByte) {
  Write("hello.txt", "hello");
  Write("letters.txt", std::string(100, 'a'));
  for (const Way &way : kWays) {
    Use(way.environment);
    ASSERT_EQ(Run({"*.txt", kPassword, "/BMP", "/Y", "/Q"}).exitCode, 0);
    ASSERT_EQ(Run({"*.txt", kPassword, "/Y", "/Q"}).exitCode, 0);
    for (const char *name : {"hello.txt.bmp", "hello.txt.rtf", "letters.txt.bmp", "letters.txt.rtf"}) {
      SCOPED_TRACE(std::string(way.title) + ": " + name);
      const std::string golden = ReadBytes(FixturePath(name));
      ASSERT_FALSE(golden.empty());
      EXPECT_TRUE(Read(name) == golden);
      fs::remove(dir_ / name);
    }
  }
}

TEST_F(PixveilTest, GoldenContainerFollowsTheLayout) {
  const std::string bmp = ReadBytes(FixturePath("hello.txt.bmp"));
  ASSERT_EQ(bmp.size(), 102u);
  EXPECT_EQ(bmp.substr(62, 13), ".D9Yc3Batg19q");
  std::string recorded = bmp.substr(62 + 13, 4);
  tooltest::HeaderCipher(&recorded, "secret1");
  EXPECT_EQ(tooltest::ReadLe32(recorded, 0), 102u);
  EXPECT_EQ(bmp.substr(62 + 17, 4), std::string("\x01\x00\x02\x09", 4));
  std::string name = bmp.substr(62 + 25, 9);
  tooltest::HeaderCipher(&name, "secret1");
  EXPECT_EQ(name, "hello.txt");
  std::string payload = bmp.substr(62 + 34, 5);
  tooltest::PayloadCipher(&payload, "secret1");
  EXPECT_EQ(payload, "hello");
  // The filler comes from the generator right after the name was
  // enciphered, so the same two calls here draw the same four bytes.
  std::string nameAgain = "hello.txt";
  tooltest::HeaderCipher(&nameAgain, "secret1");
  pixveil::OwnedString filler(RandomStr(4, 5));
  ASSERT_TRUE(filler);
  EXPECT_EQ(bmp.substr(62 + 21, 4), std::string(filler.get(), 4));

  const std::string letters = ReadBytes(FixturePath("letters.txt.bmp"));
  EXPECT_EQ(letters[62 + 18], 1) << "100 letters are stored as their RLE stream";
  std::string stream = letters.substr(62 + 25 + 11, 11);
  tooltest::PayloadCipher(&stream, "secret1");
  EXPECT_EQ(stream, tooltest::RleStream(std::string(100, 'a')));

  const std::string rtf = ReadBytes(FixturePath("hello.txt.rtf"));
  EXPECT_EQ(rtf, tooltest::WrapInRtf(bmp, "Encrypted Data\\par Decrypt in Notewell or Pixveil only\\par Do Not Edit or Re-Save"));
}

// The error line the driver prints for a code.
std::string ErrorLine(int code) {
  static const std::map<int, std::string> messages = {
      {7, "Failed to write output file\n"},
      {11, "File is not encrypted\n"},
      {13, "Decryption failure\n"},
      {16, "Password given is not valid for this file\n"},
      {17, "Attachment type file with unknown rilename\n"},
      {25, "The stored name would replace the file being decrypted\n"},
      {18, "Data is flagged as compressed but isn't (corrupted file)\n"},
      {19, "File read mismatch reading input file\n"},
      {20, "Data de-compression error\n"},
      {21, "Not enough free disk space\n"},
      {26, "File is too large for a container (the limit is just under 2 GB)\n"},
      {35, "Stored file name is too long for a file name on this system\n"},
      {36, "No Notewell header found in the file\n"},
      {37, "The Notewell header is cut short by the end of the file\n"},
      {38, "The container's bitmap header is damaged\n"},
      {39, "The container holds no data after its header\n"},
      {40, "The Notewell header names an unknown document format\n"},
  };
  auto found = messages.find(code);
  return kSq + " Error: " + (found != messages.end() ? found->second : "Unhandled Error " + std::to_string(code) + "\n");
}

// The error line the driver prints for a message that names its subject.
std::string NamedErrorLine(const std::string &message) { return kSq + " Error: " + message + "\n"; }

// Text with runs of every length from 1 to 600 at scattered places, so that
// runs, pairs and 257-byte tokens fall across the edges of the chunks the
// tool reads (512 KiB).
std::string RunsAcrossEdges(size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string text;
  while (text.size() < size) {
    text += "line " + std::to_string(generator() % 100000) + ": ";
    text.append(1 + generator() % 600, static_cast<char>('a' + generator() % 3));
    text += '\n';
  }
  text.resize(size);
  return text;
}

TEST_F(PixveilTest, StreamedContainersEqualWholeFileOnesAndOpenEitherWay) {
  // The tool reads 512 KiB at a time; from four chunks on it writes the
  // uncompressed container while it judges the stream from the same reads,
  // and drops it as soon as the stream runs well below the file (a guess,
  // which the rest of the file may prove wrong) or at the end when the
  // stream pays after all.
  const size_t kChunk = 1 << 19;
  std::string lateZero = RunsAcrossEdges(5 * kChunk, 3);
  lateZero[1400000] = '\0';  // the text ends there, deep in the third chunk
  std::string words;
  for (int i = 0; words.size() < 4 * kChunk + 99; ++i) words += "word" + std::to_string(i % 97) + " and more text ";
  std::string earlyZeroThenRuns = RunsAcrossEdges(kChunk + 5000, 4);
  earlyZeroThenRuns[3] = '\0';
  // Pairs cost a count byte each: "aab" takes four bytes in the stream.
  std::string runsThenPairs = RunsAcrossEdges(4 * kChunk + 1000, 11);
  while (runsThenPairs.size() < 17 * kChunk) runsThenPairs += "aab";
  const struct {
    const char *title;
    std::string content;
    std::vector<std::string> switches;
  } cases[] = {
      {"eight letters: the stream would be longer", std::string(8, 'a'), {}},
      {"a hundred letters", std::string(100, 'a'), {"/BMP"}},
      {"one chunk exactly", RunsAcrossEdges(kChunk, 1), {}},
      {"one chunk and a byte", RunsAcrossEdges(kChunk + 1, 2), {"/BMP"}},
      {"runs across several chunks", RunsAcrossEdges(3 * kChunk + 777, 5), {}},
      {"runs across more chunks than are guessed", RunsAcrossEdges(5 * kChunk + 777, 9), {"/BMP"}},
      {"text that does not compress, read whole to know", words, {}},
      {"runs across several chunks, no compression", RunsAcrossEdges(2 * kChunk + 3, 6), {"/NC", "/BMP"}},
      {"a zero byte deep in the text", lateZero, {}},
      {"a zero byte at the start of a long text", earlyZeroThenRuns, {"/BMP"}},
      {"random bytes over three chunks", RandomBytes(3 * kChunk - 1, 8), {}},
      {"random bytes over five chunks", RandomBytes(5 * kChunk + 1, 10), {"/BMP"}},
      {"a run that ends the file", std::string(kChunk - 1, 'z') + std::string(600, 'y'), {"/BMP"}},
      {"runs that promise a paying stream, then pairs that undo it", runsThenPairs, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    const bool bmp = !c.switches.empty() && c.switches.back() == "/BMP";
    const std::string container = std::string("file.bin") + (bmp ? ".bmp" : ".rtf");
    fs::remove_all(dir_ / "streamed");
    fs::remove_all(dir_ / "whole");
    Write("file.bin", c.content);
    for (const Way &way : kWays) {
      Use(way.environment);
      std::vector<std::string> arguments = {"file.bin", &way == kWays ? "streamed" : "whole", kPassword, "/Q"};
      arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
      ASSERT_EQ(Run(arguments).exitCode, 0) << way.title;
    }
    const std::string streamed = Read("streamed/" + container);
    ASSERT_FALSE(streamed.empty());
    EXPECT_TRUE(streamed == Read("whole/" + container)) << "the two ways wrote different containers";
    // Each way opens the other's container.
    for (const Way &way : kWays) {
      SCOPED_TRACE(way.title);
      Use(way.environment);
      const std::string source = &way == kWays ? "whole" : "streamed";
      fs::remove_all(dir_ / "back");
      ASSERT_EQ(Run({source + Sep() + container, "back", kPassword, "/D", "/Q"}).exitCode, 0);
      EXPECT_TRUE(Read("back/file.bin") == c.content);
    }
  }
}

TEST_F(PixveilTest, MemoryCautionOnlyWhereWholeFilesAreHeld) {
  // A sparse file of 200 MiB, decrypted: it is no container, so only the
  // driver's lines and the refusal are printed.
  Write("big.bin", "");
  fs::resize_file(dir_ / "big.bin", 200ull << 20);
  const std::string caution = kSq + " CAUTION - Processing files >200Mb may depend on free system memory\n";
  for (const Way &way : kWays) {
    SCOPED_TRACE(way.title);
    Use(way.environment);
    RunResult result = Run({"big.bin", kPassword, "/D", "/Q"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, &way == kWays ? "" : caution);
  }
}

TEST_F(PixveilTest, InputsTooLargeForAContainerAreRefusedAtOnce) {
  // Sparse files of zero bytes, so no disk is used. The largest payload for
  // the name big.bin is 2147483487 bytes in a bitmap (2147483582 bytes with
  // its headers and padding) and 2147467107 bytes in a document (the image's
  // next row would take it past 2 GiB); see the largest() model in
  // bench/pixveil_bench.sh. The refusal comes before any byte is read.
  const struct {
    const char *title;
    unsigned long long size;
    std::vector<std::string> switches;
  } cases[] = {
      {"one byte past the bitmap's limit", 2147483488ull, {"/BMP", "/NC"}},
      {"one byte past the document's limit", 2147467108ull, {"/NC"}},
      {"zero bytes that do not compress", 2147467108ull, {}},
      {"two gibibytes", 2147483648ull, {"/BMP"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    Write("big.bin", "");
    fs::resize_file(dir_ / "big.bin", c.size);
    std::vector<std::string> arguments = {"big.bin", kPassword, "/Y"};
    arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
    RunResult result = Run(arguments);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.output.find(ErrorLine(26)), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Saving"), std::string::npos) << "nothing is announced that is not done";
    EXPECT_EQ(Files(), std::vector<std::string>{"big.bin"});
  }
}

// ---- decryption of editor documents and hostile files -----------------------

TEST_F(PixveilTest, EditorDocumentDecryptsUnderItsDocumentName) {
  const std::string text = "{\\rtf1\\ansi Notes written in the editor\\par}" + std::string(300, ' ') + "}";
  const struct {
    const char *title;
    uint8_t compression;
    std::string filler;
  } cases[] = {
      {"stored as it is", 0, std::string("\x11\x22\x33\x44", 4)},
      // Without a name the filler sits right in front of the payload; its
      // bytes must not be taken for the stream's length.
      {"stored as an RLE stream", 1, std::string(4, '\0')},
      {"RLE stream after a small filler", 1, std::string("\x09\0\0\0", 4)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    ContainerSpec spec;
    spec.format = 1;
    spec.compression = c.compression;
    spec.filler = c.filler;
    spec.payload = c.compression == 1 ? tooltest::RleStream(text) : text;
    fs::remove(dir_ / "notes-Decrypted.rtf");
    Write("notes.rtf", tooltest::WrapInRtf(tooltest::BuildBmpContainer(spec), "x"));
    RunResult result = Run({"notes.rtf", kPassword, "/D"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find(kSq + " Successfully wrote:\n  \"" + Dir() + Sep() + "notes-Decrypted.rtf\""),
              std::string::npos)
        << result.output;
    EXPECT_EQ(Read("notes-Decrypted.rtf"), text);
  }
}

TEST_F(PixveilTest, CompressedPayloadExpandsWhateverBytesPrecedeIt) {
  // The payload sits right after the enciphered name. With this password the
  // name's last three characters encipher to zero bytes, so the four bytes in
  // front of the RLE stream read as a length below 256: the stream must be
  // handed to the library as a string of its own, not as a pointer into the
  // decoded image whose preceding bytes would pass for a length prefix.
  ContainerSpec spec;
  spec.password = "letmein99";
  spec.name = "payload_0Mb";
  std::string enciphered = spec.name;
  tooltest::HeaderCipher(&enciphered, spec.password);
  ASSERT_EQ(enciphered.substr(8), std::string(3, '\0')) << "fixture no longer lines up with the cipher";
  std::string content;
  for (int i = 0; i < 400; ++i) content += std::string(40, 'a') + char('A' + i % 26);
  spec.compression = 1;
  spec.payload = tooltest::RleStream(content);
  ASSERT_GT(tooltest::ReadLe32(spec.payload, 4), 255u);
  Write("packed.bmp", tooltest::BuildBmpContainer(spec));
  RunResult result = Run({"packed.bmp", "/P:letmein99", "/D", "/Q"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
  ASSERT_TRUE(Exists(spec.name));
  EXPECT_TRUE(Read(spec.name) == content) << "the expanded file differs from what was stored";
}

TEST_F(PixveilTest, LongestStoredNameIsUsedInFull) {
  if (tooltest::OnWindows()) GTEST_SKIP() << "a 255-character name passes 260 characters of path there";
  ContainerSpec spec;
  spec.name = std::string(251, 'L') + ".txt";
  spec.payload = "long";
  fs::create_directory(dir_ / "out");
  Write("long.bmp", tooltest::BuildBmpContainer(spec));
  RunResult result = Run({"long.bmp", "out", kPassword, "/D", "/Q"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(Read("out/" + spec.name), "long");
}

struct HostileCase {
  const char *title;
  std::string file;
  std::string line;  // the error line the file ends with
};

ContainerSpec Named(const std::string &name) {
  ContainerSpec spec;
  spec.name = name;
  spec.payload = "payload";
  return spec;
}

TEST_F(PixveilTest, HostileContainersAreRefusedWithTheirCode) {
  ContainerSpec lyingRle = Named("x.txt");
  lyingRle.compression = 1;
  std::string stream = tooltest::RleStream(std::string(50, 'z'));
  stream[4] = '\x40';  // count far beyond the stream's bytes
  stream[6] = '\x01';
  lyingRle.payload = stream;
  ContainerSpec notRle = Named("x.txt");
  notRle.compression = 1;
  notRle.payload = "plain, not a stream";
  ContainerSpec nameBeyond = Named("x.txt");
  nameBeyond.nameLengthField = 200;
  // The header and a name filling the whole bitmap data: no payload.
  ContainerSpec noPayload = Named("x.txt");
  noPayload.payload = "";
  // A format that names no output still goes through every check before
  // the write, which is where it fails.
  ContainerSpec noFormat = Named("x.txt");
  noFormat.format = 0;
  ContainerSpec noFormatNotRle = notRle;
  noFormatNotRle.format = 0;
  std::string noFormatLyingImageSize = tooltest::BuildBmpContainer(noFormat);
  noFormatLyingImageSize[34] = '\x7F';

  std::string goodBmp = tooltest::BuildBmpContainer(Named("x.txt"));
  std::string lyingImageSize = goodBmp;
  lyingImageSize[34] = '\x7F';  // biSizeImage far beyond the image
  std::string rtf = tooltest::WrapInRtf(goodBmp, "x");
  std::string truncatedRtf = rtf.substr(0, rtf.size() - 6);  // image cut, header whole
  std::string headerCut = rtf.substr(0, rtf.find(".D9Yc3Batg19q") + 20);
  // How much of each cut image is left.
  const size_t imageInRtf = rtf.find(goodBmp);
  ASSERT_NE(imageInRtf, std::string::npos);
  auto cutShort = [](size_t present, size_t whole) {
    return kSq + " Error: \"victim.bin\" is cut short: only " + std::to_string(present) + " of the image's " +
           std::to_string(whole) + " bytes are there\n";
  };
  // Long enough that its first half holds the header, short enough that no
  // size needs a thousands comma.
  ContainerSpec longer = Named("x.txt");
  longer.payload = std::string(600, 'p');
  const std::string longerBmp = tooltest::BuildBmpContainer(longer);

  const std::vector<HostileCase> cases = {
      {"plain text", "just some text\n", ErrorLine(11)},
      {"bitmap without marker", tooltest::BuildBitmap(std::string(300, 'q')), ErrorLine(36)},
      {"name climbing out", tooltest::BuildBmpContainer(Named("../escape.txt")), ErrorLine(17)},
      {"name with a directory", tooltest::BuildBmpContainer(Named("sub/escape.txt")), ErrorLine(17)},
      {"name with a backslash", tooltest::BuildBmpContainer(Named("sub\\escape.txt")), ErrorLine(17)},
      {"name with a drive", tooltest::BuildBmpContainer(Named("C:escape.txt")), ErrorLine(17)},
      {"name dot dot", tooltest::BuildBmpContainer(Named("..")), ErrorLine(17)},
      {"name dot", tooltest::BuildBmpContainer(Named(".")), ErrorLine(17)},
      {"empty name", tooltest::BuildBmpContainer(Named("")), ErrorLine(17)},
      {"name with a terminal escape", tooltest::BuildBmpContainer(Named("x\x1b]0;owned\x07.txt")), ErrorLine(17)},
      {"name with a line break", tooltest::BuildBmpContainer(Named("a\nb.txt")), ErrorLine(17)},
      {"name with DEL", tooltest::BuildBmpContainer(Named("a\x7f.txt")), ErrorLine(17)},
      // C1 controls: CSI and OSC as UTF-8 (the second with ST, as a
      // terminal would take it), and the five Windows-1252 bytes that stand
      // for C1 controls.
      {"name with CSI in UTF-8", tooltest::BuildBmpContainer(Named("x\xC2\x9B" "2J.txt")), ErrorLine(17)},
      {"name with OSC in UTF-8", tooltest::BuildBmpContainer(Named("x\xC2\x9D" "0;PWN\xC2\x9Cy.txt")), ErrorLine(17)},
      {"name with U+0080", tooltest::BuildBmpContainer(Named("x\xC2\x80.txt")), ErrorLine(17)},
      {"code-page byte 81", tooltest::BuildBmpContainer(Named("a\x81.txt")), ErrorLine(17)},
      {"code-page byte 8D", tooltest::BuildBmpContainer(Named("a\x8D.txt")), ErrorLine(17)},
      {"code-page byte 8F", tooltest::BuildBmpContainer(Named("a\x8F.txt")), ErrorLine(17)},
      {"code-page byte 90", tooltest::BuildBmpContainer(Named("a\x90.txt")), ErrorLine(17)},
      {"code-page byte 9D", tooltest::BuildBmpContainer(Named("x\x9D" "0;PWN\x9Cy.txt")), ErrorLine(17)},
      // 255 code-page letters are 510 bytes of UTF-8, more than a Linux file
      // name holds; Windows takes the name but not a path that long (the
      // line there ends with the path it could not write).
      {"code-page name of 255 letters", tooltest::BuildBmpContainer(Named(std::string(255, '\xE9'))),
       tooltest::OnWindows() ? std::string(40, '\xE9') + "\": no such file or folder\n" : ErrorLine(35)},
      {"lying recorded size",
       [] {
         ContainerSpec s = Named("x.txt");
         s.recordedSizeDelta = 1000;
         return tooltest::BuildBmpContainer(s);
       }(),
       ErrorLine(16)},
      {"truncated bitmap", goodBmp.substr(0, goodBmp.size() - 10), cutShort(goodBmp.size() - 10, goodBmp.size())},
      {"bitmap cut in half", longerBmp.substr(0, longerBmp.size() / 2),
       cutShort(longerBmp.size() / 2, longerBmp.size())},
      {"truncated document", truncatedRtf, cutShort(truncatedRtf.size() - imageInRtf, goodBmp.size())},
      {"document cut inside the header", headerCut, ErrorLine(37)},
      {"lying image size", lyingImageSize, ErrorLine(38)},
      {"no payload", tooltest::BuildBmpContainer(noPayload), ErrorLine(39)},
      {"lying RLE count", tooltest::BuildBmpContainer(lyingRle), ErrorLine(20)},
      {"RLE flag without stream", tooltest::BuildBmpContainer(notRle), ErrorLine(18)},
      {"name length beyond the file", tooltest::BuildBmpContainer(nameBeyond), ErrorLine(17)},
      {"no known format", tooltest::BuildBmpContainer(noFormat), ErrorLine(40)},
      {"no known format, RLE flag without stream", tooltest::BuildBmpContainer(noFormatNotRle), ErrorLine(18)},
      {"no known format, lying image size", noFormatLyingImageSize, ErrorLine(38)},
  };
  for (const Way &way : kWays) {
    Use(way.environment);
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(way.title) + ": " + c.title);
      fs::remove_all(dir_ / "in");
      fs::remove_all(dir_ / "out");
      fs::create_directory(dir_ / "in");
      fs::create_directory(dir_ / "out");
      Write("in/victim.bin", c.file);
      RunResult result = Run({"in" + Sep() + "victim.bin", "out", kPassword, "/D"});
      EXPECT_EQ(result.exitCode, 3);
      const std::string &tail = c.line;
      ASSERT_GE(result.output.size(), tail.size());
      EXPECT_EQ(result.output.substr(result.output.size() - tail.size()), tail) << result.output;
      EXPECT_TRUE(fs::is_empty(dir_ / "out"));
      EXPECT_FALSE(Exists("escape.txt"));
    }
  }
}

// ---- information report ------------------------------------------------------

TEST_F(PixveilTest, InformationReportShowsWhatThePasswordOpens) {
  Write("a.txt", "hello");
  ASSERT_EQ(Run({"a.txt", kPassword, "/BMP", "/Q"}).exitCode, 0);
  const std::string top = kBanner + kSq + " a.txt.bmp - 98 Byte(s)\n\n" + kSq +
                          " File Information for: \"a.txt.bmp\"\n"
                          "-------------------------------------------------------------\n";
  const std::string sizes = kSq + " BMP size:               98 byte(s) (including header)\n" + kSq +
                            " Actual payload size:    35 byte(s) (including header)\n";
  const std::string clear = kSq + " Notewell encrypted?:     YES\n" + kSq + " Compression type:       None\n" + kSq +
                            " Document format:        Attachment File\n" + kSq +
                            " Attachment name length: 5 character(s)\n" + kSq +
                            " Notewell Header length:  30 byte(s)\n";

  RunResult with = Run({"a.txt.bmp", "/I", kPassword});
  EXPECT_EQ(with.exitCode, 0);
  EXPECT_EQ(with.output, top + kSq + " Attempting to get protected info with given password\n" + sizes + kSq +
                             " Password valid?:        Possibly OK\n" + kSq + " Recorded payload:       98 byte(s)\n" +
                             clear + kSq + " Attachment file size:   5 byte(s)\n" + kSq + " Attachment filename:    a.txt\n\n");

  RunResult without = Run({"a.txt.bmp", "/I"});
  EXPECT_EQ(without.exitCode, 0);
  // Only the clear fields: no payload size and no name without a password.
  EXPECT_EQ(without.output, top + sizes + kSq + " No password given:      Can't decode payload checksum\n" + clear + "\n");

  RunResult wrong = Run({"a.txt.bmp", "/I", "/P:wrongpassword"});
  EXPECT_EQ(wrong.exitCode, 0);
  EXPECT_NE(wrong.output.find("INVALID PASSWORD"), std::string::npos) << wrong.output;
  EXPECT_EQ(wrong.output.find("a.txt\n"), std::string::npos) << wrong.output;
}

TEST_F(PixveilTest, InformationReportOnDocumentsAndOtherFiles) {
  Write("a.txt", "hello");
  ASSERT_EQ(Run({"a.txt", kPassword, "/Q"}).exitCode, 0);
  const std::string rtf = Read("a.txt.rtf");
  RunResult result = Run({"a.txt.rtf", "/I", kPassword});
  const std::string size = std::to_string(rtf.size());
  EXPECT_NE(result.output.find(kSq + " This is an RTF format file with embedded Windows BMP image\n" + kSq +
                               " File length:            " + size + " byte(s)\n" + kSq +
                               " RTF BMP block size:     98 byte(s)\n" + kSq + " BMP-filesize diff:      " +
                               std::to_string(rtf.size() - 98) + " byte(s)\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find(kSq + " Attachment filename:    a.txt\n"), std::string::npos);

  RunResult text = Run({"a.txt", "/I"});
  EXPECT_EQ(text.output, kBanner + kSq + " a.txt - 5 Byte(s)\n\n" + kSq + " File Information for: \"a.txt\"\n" +
                             "-------------------------------------------------------------\n" + kSq +
                             " This is not an Notewell encrypted file\n\n");
}

TEST_F(PixveilTest, InformationReportReadsNothingBeyondTheFile) {
  // A bitmap whose header marker sits at its very end: the fields after the
  // marker were never read, so no header is reported.
  std::string bmp = tooltest::BuildBitmap(std::string(40, 'q'));
  bmp += ".D9Yc3Batg19q\x01";
  Write("short.bmp", bmp);
  RunResult result = Run({"short.bmp", "/I", kPassword});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output.find("Notewell encrypted"), std::string::npos) << result.output;
}

// ---- prompts ---------------------------------------------------------------------

struct PromptCase {
  const char *title;
  std::string keys;
  int exitCode;
  std::vector<std::string> written;
};

TEST_F(PixveilTest, ProcessPromptAnswers) {
  const std::vector<PromptCase> cases = {
      {"yes then no", "yn", 0, {"a.txt.rtf"}},
      {"no then yes", "Ny", 0, {"b.txt.rtf"}},
      {"all", "a", 0, {"a.txt.rtf", "b.txt.rtf"}},
      {"enter skips", "\ny", 0, {"b.txt.rtf"}},
      {"other keys are ignored", "xzy\n", 0, {"a.txt.rtf"}},
      {"quit", "q", 4, {}},
      {"escape", "\x1b", 4, {}},
      {"end of input counts as escape", "y", 4, {"a.txt.rtf"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    fs::remove_all(dir_ / "w");
    fs::create_directory(dir_ / "w");
    Write("w/a.txt", "aaa");
    Write("w/b.txt", "bbb");
    RunResult result = Run({"w" + Sep() + "*.txt", kPassword, "/Q"}, c.keys);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    for (const std::string &name : {std::string("a.txt.rtf"), std::string("b.txt.rtf")}) {
      bool expected = std::find(c.written.begin(), c.written.end(), name) != c.written.end();
      EXPECT_EQ(Exists("w/" + name), expected) << name;
    }
  }
}

TEST_F(PixveilTest, ProcessPromptIsShownAndEchoed) {
  Write("a.txt", "aaa");
  Write("b.txt", "bbb");
  RunResult result = Run({"*.txt", kPassword, "/Q"}, "nq");
  EXPECT_EQ(result.exitCode, 4);
  EXPECT_EQ(result.output, kSq + " Process a.txt ? (Y-N-A-Q) ? : N     \n" + kSq +
                               " Process b.txt ? (Y-N-A-Q) ? : Q     \n* Cancelled *\n");
}

TEST_F(PixveilTest, OverwritePromptWhenEncrypting) {
  const std::vector<PromptCase> cases = {
      {"no keeps the old file", "ynyn", 0, {}},
      {"yes overwrites", "yyyn", 0, {"a.txt.rtf"}},
      {"all overwrites every later file", "ya", 0, {"a.txt.rtf", "b.txt.rtf"}},
      {"quit ends the run", "yq", 12, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    fs::remove_all(dir_ / "w");
    fs::create_directory(dir_ / "w");
    Write("w/a.txt", "aaa");
    Write("w/b.txt", "bbb");
    Write("w/a.txt.rtf", "old a");
    Write("w/b.txt.rtf", "old b");
    RunResult result = Run({"w" + Sep() + "*.txt", kPassword}, c.keys);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    for (const std::string &name : {std::string("a.txt.rtf"), std::string("b.txt.rtf")}) {
      bool overwritten = std::find(c.written.begin(), c.written.end(), name) != c.written.end();
      EXPECT_EQ(Read("w/" + name).compare(0, 5, "{\\rtf") == 0, overwritten) << name;
    }
  }
}

TEST_F(PixveilTest, DeclinedOverwriteIsNoSuccessAndSaysSo) {
  Write("a.txt", "aaa");
  Write("b.txt", "bbb");
  Write("a.txt.rtf", "old");
  RunResult result = Run({"*.txt", kPassword, "/Q"}, "yny");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.output.find(kSq + " Overwrite: \"" + Dir() + Sep() + "a.txt.rtf\" ? (Y-N-A-Q) ? : N     \n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("Out of memory"), std::string::npos);
  EXPECT_EQ(Read("a.txt.rtf"), "old");

  RunResult loud = Run({"*.txt", kPassword}, "ynyy");
  EXPECT_NE(loud.output.find(kSq + " Error: User cancelled\n"), std::string::npos) << loud.output;
  EXPECT_NE(loud.output.find(kSq + " Successfully processed 1 file(s)\n"), std::string::npos);
}

TEST_F(PixveilTest, OverwritePromptWhenDecrypting) {
  Write("a.txt", "new");
  ASSERT_EQ(Run({"a.txt", kPassword, "/Q"}).exitCode, 0);
  Write("b.txt", "new");
  ASSERT_EQ(Run({"b.txt", kPassword, "/Q"}).exitCode, 0);
  struct Case {
    const char *keys;
    int exitCode;
    const char *a;
    const char *b;
    const char *tail;
  };
  const Case cases[] = {
      {"ynyn", 0, "old", "old", "Error: User cancelled\n"},
      {"yyyy", 0, "new", "new", "Successfully processed 2 file(s)\n"},
      {"ya", 0, "new", "new", "Successfully processed 2 file(s)\n"},
      {"y\ny\n", 0, "old", "old", "Error: Unhandled Error 1\n"},
      {"yq", 10, "old", "old", "* Cancelled *\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keys);
    Write("a.txt", "old");
    Write("b.txt", "old");
    RunResult result = Run({"*.rtf", kPassword, "/D"}, c.keys);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(Read("a.txt"), c.a);
    EXPECT_EQ(Read("b.txt"), c.b);
    const std::string tail = c.tail;
    ASSERT_GE(result.output.size(), tail.size());
    EXPECT_EQ(result.output.substr(result.output.size() - tail.size()), tail) << result.output;
  }
}

TEST_F(PixveilTest, FailedWriteLeavesNothingBehind) {
  Write("a.txt", "aaa");
  fs::create_directory(dir_ / "a.txt.rtf");  // the target cannot be replaced
  RunResult result = Run({"a.txt", kPassword, "/Y"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.output.find(kSq + " Error: Cannot write \"" + PathOf("a.txt.rtf") + "\": it is a folder\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt", "a.txt.rtf"}));
  EXPECT_TRUE(fs::is_directory(dir_ / "a.txt.rtf"));
}

// ---- what a container may do to the machine that decrypts it -------------------

TEST_F(PixveilTest, DecryptionNeverReplacesTheContainerItReads) {
  // A container whose stored name is its own file name, decrypted where it lies.
  const std::string container = tooltest::BuildBmpContainer(Named("self.bmp"));
  const struct {
    const char *title;
    std::vector<std::string> switches;
  } cases[] = {{"with /Y", {"/Y"}}, {"without /Y", {}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    Write("self.bmp", container);
    std::vector<std::string> arguments = {"self.bmp", kPassword, "/D"};
    arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
    RunResult result = Run(arguments, "y");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output.find("Overwrite"), std::string::npos) << "nothing to ask: it is refused";
    const std::string tail = ErrorLine(25);
    ASSERT_GE(result.output.size(), tail.size());
    EXPECT_EQ(result.output.substr(result.output.size() - tail.size()), tail) << result.output;
    EXPECT_EQ(Read("self.bmp"), container);
  }
}

TEST_F(PixveilTest, DecryptionAsksBeforeReplacingAFileTheUserNeverNamed) {
  // One matching file turns the "Process" question off, and with it the old
  // overwrite question; a stored name must still not replace a file unasked.
  struct Case {
    const char *title;
    std::vector<std::string> switches;
    const char *keys;
    int exitCode;
    bool replaced;
  };
  const Case cases[] = {
      {"no keeps the file", {}, "n", 0, false},
      {"end of input cancels the run", {}, "", 10, false},
      {"yes replaces it", {}, "y", 0, true},
      {"/Y replaces it without a question", {"/Y"}, "", 0, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    Write("settings.cfg", "mine");
    Write("in.bmp", tooltest::BuildBmpContainer(Named("settings.cfg")));
    std::vector<std::string> arguments = {"in.bmp", kPassword, "/D", "/Q"};
    arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
    RunResult result = Run(arguments, c.keys);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    const bool asked = result.output.find(kSq + " Overwrite: \"" + Dir() + Sep() + "settings.cfg\" ?") != std::string::npos;
    EXPECT_EQ(asked, c.switches.empty()) << result.output;
    EXPECT_EQ(Read("settings.cfg"), c.replaced ? "payload" : "mine");
  }
}

TEST_F(PixveilTest, InformationReportShowsControlCharactersInNamesVisibly) {
  const struct {
    const char *title;
    std::string name;
    std::string shown;
    std::string raw;  // what must not reach the terminal
  } cases[] = {
      {"C0: OSC by ESC ]", "x\x1b]0;owned\x07.txt", "x^[]0;owned^G.txt", "\x1b\x07"},
      {"C1 in UTF-8: OSC and ST", "x\xC2\x9D" "0;PWN\xC2\x9Cy.txt", "xM-^]0;PWNM-^\\y.txt", "\x9D\x9C"},
      {"C1 as a code-page byte: DCS", "x\x90" "1$r.txt", "xM-^P1$r.txt", "\x90"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    Write("in.bmp", tooltest::BuildBmpContainer(Named(c.name)));
    RunResult result = Run({"in.bmp", kPassword, "/I"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find(kSq + " Attachment filename:    " + c.shown + "\n"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find_first_of(c.raw), std::string::npos);
  }
}

TEST_F(PixveilTest, DirectoryInTheOutputsPlaceIsNotOfferedForOverwriting) {
  Write("a.txt", "aaa");
  Write("b.txt", "bbb");
  fs::create_directory(dir_ / "a.txt.rtf");
  RunResult result = Run({"*.txt", kPassword}, "yy");
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.output.find("Overwrite"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(kSq + " Error: Cannot write \"" + PathOf("a.txt.rtf") + "\": it is a folder\n"),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(fs::is_directory(dir_ / "a.txt.rtf"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "b.txt.rtf"));

  // The same for a stored name that names a directory.
  ASSERT_EQ(Run({"b.txt.rtf", kPassword, "/Q"}).exitCode, 0);
  fs::remove(dir_ / "b.txt");
  fs::create_directory(dir_ / "b.txt");
  RunResult back = Run({"b.txt.rtf", kPassword, "/D"});
  EXPECT_EQ(back.exitCode, 3);
  EXPECT_EQ(back.output.find("Overwrite"), std::string::npos) << back.output;
  EXPECT_NE(back.output.find(kSq + " Error: Cannot write \"" + PathOf("b.txt") + "\": it is a folder\n"),
            std::string::npos)
      << back.output;
}

TEST_F(PixveilTest, SizesOfTwoGibibytesAndMoreArePrintedAsTheyAre) {
  // Sparse files: their size costs no disk. No container holds them, and
  // the run says so for each.
  const struct {
    unsigned long long size;
    const char *shown;
  } cases[] = {
      {2147483648ull, "2048.00"},
      {3221225472ull + 524288, "3072.50"},
      {5368709120ull, "5120.00"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    Write("big.bin", "");
    fs::resize_file(dir_ / "big.bin", c.size);
    RunResult result = Run({"big.bin", kPassword, "/Y"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.output.find(kSq + " big.bin - " + c.shown + " Mb\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(ErrorLine(26)), std::string::npos) << result.output;
    EXPECT_EQ(Files(), std::vector<std::string>{"big.bin"});
  }
}

// ---- file names across platforms ---------------------------------------------------

// The names, as UTF-8, and how a container stores each: in Windows-1252
// when it fits and reads back as the same name, otherwise as its UTF-8
// bytes. Container N.bmp of the fixtures (tests/pixveil/fixtures/names, made
// by make_names_fixtures.sh with each platform's tool) holds name N (of the
// first four) and, as its content, the name and a line feed.
struct NameCase {
  std::string name;
  std::string stored;
};
const NameCase kNames[] = {
    {"caf\xC3\xA9.txt", "caf\xE9.txt"},
    {"na\xC3\xAFve r\xC3\xA9sum\xC3\xA9.doc", "na\xEFve r\xE9sum\xE9.doc"},
    {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82.txt", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82.txt"},
    {"\xCE\xA9mega-\xC3\xA9.txt", "\xCE\xA9mega-\xC3\xA9.txt"},
    // Both fit Windows-1252, but there their bytes (C3 A9, C2 A3) are UTF-8
    // for other names (é, £): stored as UTF-8 they come back unchanged.
    {"\xC3\x83\xC2\xA9.txt", "\xC3\x83\xC2\xA9.txt"},
    {"\xC3\x82\xC2\xA3" "5.txt", "\xC3\x82\xC2\xA3" "5.txt"},
};
constexpr int kFixtureNames = 4;

// The stored name of a bare bitmap container, deciphered.
std::string StoredNameOf(const std::string &container) {
  const size_t header = 62;
  const size_t length = static_cast<unsigned char>(container[header + 20]);
  std::string field = container.substr(header + 25, length);
  tooltest::HeaderCipher(&field, "secret1");
  return field;
}

// The names (UTF-8) and contents of the files in a folder.
std::map<std::string, std::string> FilesIn(const fs::path &folder) {
  std::map<std::string, std::string> files;
  for (const auto &entry : fs::directory_iterator(folder)) {
    const auto name = entry.path().filename().u8string();
    files[std::string(name.begin(), name.end())] = ReadBytes(entry.path());
  }
  return files;
}

// The files of the first count names.
std::map<std::string, std::string> ExpectedNames(size_t count) {
  std::map<std::string, std::string> files;
  for (size_t i = 0; i < count; ++i) files[kNames[i].name] = kNames[i].name + "\n";
  return files;
}

TEST_F(PixveilTest, NamesOutsideAsciiRoundTripAndAreStoredInTheCodePageWhenTheyFit) {
  fs::create_directory(dir_ / "in");
  for (const NameCase &c : kNames) {
    std::ofstream file(dir_ / "in" / fs::u8path(c.name), std::ios::binary);
    file << c.name << "\n";
  }
  RunResult made = Run({"in" + Sep() + "*", "bmp", kPassword, "/BMP", "/Y", "/Q"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  for (const NameCase &c : kNames) {
    SCOPED_TRACE(c.stored);
    const fs::path container = dir_ / "bmp" / fs::u8path(c.name + ".bmp");
    ASSERT_TRUE(fs::exists(container));
    EXPECT_EQ(StoredNameOf(ReadBytes(container)), c.stored);
  }
  RunResult back = Run({"bmp" + Sep() + "*.bmp", "back", kPassword, "/D", "/Y", "/Q"});
  ASSERT_EQ(back.exitCode, 0) << back.output;
  EXPECT_EQ(FilesIn(dir_ / "back"), ExpectedNames(std::size(kNames)));
}

TEST_F(PixveilTest, ContainersFromEitherPlatformComeBackUnderTheExactNames) {
  for (const char *platform : {"linux", "windows"}) {
    SCOPED_TRACE(platform);
    fs::remove_all(dir_ / "bmp");
    fs::remove_all(dir_ / "back");
    fs::create_directory(dir_ / "bmp");
    for (int n = 1; n <= kFixtureNames; ++n) {
      const std::string file = std::to_string(n) + ".bmp";
      fs::copy_file(FixturePath(std::string("names/") + platform + "/" + file), dir_ / "bmp" / file);
      EXPECT_EQ(StoredNameOf(Read("bmp/" + file)), kNames[n - 1].stored) << file;
    }
    RunResult back = Run({"bmp" + Sep() + "*.bmp", "back", kPassword, "/D", "/Y", "/Q"});
    ASSERT_EQ(back.exitCode, 0) << back.output;
    EXPECT_EQ(FilesIn(dir_ / "back"), ExpectedNames(kFixtureNames));
  }
}

// ---- how outputs are written -------------------------------------------------------

TEST_F(PixveilTest, ReadOnlyTargetsAreNotReplaced) {
  Write("a.txt", "aaa");
  ASSERT_EQ(Run({"a.txt", kPassword, "/Q"}).exitCode, 0);
  Write("a.txt", "old");
  struct Case {
    const char *title;
    std::string file;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"encrypting", "a.txt.rtf", {"a.txt", kPassword, "/Y"}},
      {"decrypting", "a.txt", {"a.txt.rtf", kPassword, "/D", "/Y"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    const std::string before = Read(c.file);
    fs::permissions(dir_ / c.file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    RunResult result = Run(c.arguments);
    fs::permissions(dir_ / c.file, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.output.find(kSq + " Error: Cannot write \"" + PathOf(c.file) + "\": the file is read-only\n"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(Read(c.file), before);
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"a.txt", "a.txt.rtf"})) << "no temporary file is left";
}

TEST_F(PixveilTest, ReplacedFilesKeepTheirProtection) {
#ifdef _WIN32
  Write("a.txt", "aaa");
  Write("a.txt.rtf", "old");
  ASSERT_TRUE(SetFileAttributesA(PathOf("a.txt.rtf").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_EQ(Run({"a.txt", kPassword, "/Y", "/Q"}).exitCode, 0);
  EXPECT_EQ(Read("a.txt.rtf").compare(0, 5, "{\\rtf"), 0);
  EXPECT_NE(GetFileAttributesA(PathOf("a.txt.rtf").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
#else
  const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
  const fs::perms shared = ownerOnly | fs::perms::group_read | fs::perms::others_read;
  Write("a.txt", "aaa");
  ASSERT_EQ(Run({"a.txt", kPassword, "/Q"}).exitCode, 0);
  EXPECT_EQ(fs::status(dir_ / "a.txt.rtf").permissions(), shared) << "a new file gets the default bits";
  fs::permissions(dir_ / "a.txt.rtf", ownerOnly);
  ASSERT_EQ(Run({"a.txt", kPassword, "/Y", "/Q"}).exitCode, 0);
  EXPECT_EQ(fs::status(dir_ / "a.txt.rtf").permissions(), ownerOnly);
  fs::permissions(dir_ / "a.txt", ownerOnly);
  ASSERT_EQ(Run({"a.txt.rtf", kPassword, "/D", "/Y", "/Q"}).exitCode, 0);
  EXPECT_EQ(Read("a.txt"), "aaa");
  EXPECT_EQ(fs::status(dir_ / "a.txt").permissions(), ownerOnly);
#endif
}

TEST_F(PixveilTest, InterruptedRunsLeaveNoPartialOutput) {
  // A large input keeps the tool writing long enough to be stopped there.
  Write("big.bin", RandomBytes(12 << 20, 7));
  const std::vector<std::string> arguments = {"big.bin", kPassword, "/BMP", "/NC", "/Y"};
  ASSERT_EQ(Run(arguments).exitCode, 0);
  const std::string complete = Read("big.bin.bmp");
  fs::remove(dir_ / "big.bin.bmp");
  struct Case {
    const char *title;
    int stop;
  };
#ifdef _WIN32
  const Case cases[] = {{"terminated", 0}};
#else
  const Case cases[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGKILL", SIGKILL}};
#endif
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
      caught = tooltest::InterruptWhileWriting(tooltest::ToolPath(), arguments, Dir(), "big.bin", c.stop);
      // A stop that came just after the final step finds the output whole.
      if (Exists("big.bin.bmp")) {
        EXPECT_EQ(Read("big.bin.bmp").size(), complete.size());
        fs::remove(dir_ / "big.bin.bmp");
      }
      EXPECT_EQ(Files(), std::vector<std::string>{"big.bin"});
    }
    EXPECT_TRUE(caught) << "the tool was never seen writing";
  }
}

// ---- what a race, a kill or a full disk can do to an output -----------------------

TEST_F(PixveilTest, InputWrittenOverWhileItIsEncryptedIsRefused) {
  // 40 MiB of random bytes, a mebibyte of which is written over in place
  // (the size stays) again and again from when the tool has the file open: in one streamed
  // pass (uncompressed, judged as it is written, or without compression),
  // and read whole. The container would hold neither version.
  const std::string original = RandomBytes(40 << 20, 11);
  const std::string patch = RandomBytes(1 << 20, 12);
  const struct {
    const char *title;
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> switches;
  } cases[] = {
      {"streamed, judged while written", {}, {}},
      {"streamed, no compression", {}, {"/NC"}},
      {"whole file", {{"PIXVEIL_WHOLE_FILE", "1"}}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<std::string> arguments = {"big.bin", kPassword, "/BMP", "/Y"};
    arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
    bool caught = false;
    std::string lastOutput;
    // A change that comes only after the last read is no fault: try again.
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
      Write("big.bin", original);
      fs::remove(dir_ / "big.bin.bmp");
      bool acted = false;
      RunResult result = tooltest::RunActingOnOpenFile(
          tooltest::ToolPath(), arguments, Dir(), c.environment, "big.bin",
          [&] {
            std::fstream file(dir_ / "big.bin", std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(20 << 20);
            file.write(patch.data(), static_cast<std::streamsize>(patch.size()));
          },
          &acted);
      // Windows may instead refuse the tool a read that meets the write.
      caught = acted && result.output.find(ErrorLine(19)) != std::string::npos;
      lastOutput = std::string(acted ? "acted" : "did not act") + ", exit " + std::to_string(result.exitCode) + ":\n" +
                   result.output;
      if (caught) {
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(Files(), std::vector<std::string>{"big.bin"}) << "nothing is written";
      }
    }
    EXPECT_TRUE(caught) << "the change was never noticed; the last try " << lastOutput;
  }
}

TEST_F(PixveilTest, ALinkUnderTheStoredNameIsAskedAboutAndReplacedItself) {
  Write("victim", "precious");
  Write("dangle.bmp", tooltest::BuildBmpContainer(Named("dangle.txt")));
  struct Case {
    const char *title;
    const char *leadsTo;
    const char *keys;
    std::vector<std::string> switches;
    int exitCode;
    bool replaced;
  };
  const Case cases[] = {
      {"dangling link, the input ends", "../nowhere", "", {}, 10, false},
      {"dangling link, no", "../nowhere", "n", {}, 0, false},
      {"dangling link, yes", "../nowhere", "y", {}, 0, true},
      {"link to a file, yes", "../victim", "y", {}, 0, true},
      {"link to a file, /Y", "../victim", "", {"/Y"}, 0, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    fs::remove_all(dir_ / "out");
    fs::create_directory(dir_ / "out");
    std::error_code error;
    fs::create_symlink(c.leadsTo, dir_ / "out" / "dangle.txt", error);
    if (error || !fs::is_symlink(fs::symlink_status(dir_ / "out" / "dangle.txt")))
      GTEST_SKIP() << "this system made no symbolic link (Wine makes none)";
    std::vector<std::string> arguments = {"dangle.bmp", "out", kPassword, "/D"};
    arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
    RunResult result = Run(arguments, c.keys);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    const bool asked = result.output.find(kSq + " Overwrite: \"out" + Sep() + "dangle.txt\" ?") != std::string::npos;
    EXPECT_EQ(asked, c.switches.empty()) << result.output;
    const fs::file_status left = fs::symlink_status(dir_ / "out" / "dangle.txt");
    EXPECT_EQ(fs::is_regular_file(left), c.replaced);
    EXPECT_EQ(fs::is_symlink(left), !c.replaced);
    if (c.replaced) {
      EXPECT_EQ(Read("out/dangle.txt"), "payload");
    }
    EXPECT_EQ(Read("victim"), "precious");
    EXPECT_FALSE(Exists("nowhere"));
  }
}

TEST_F(PixveilTest, DecryptionAsksBeforeMakingADotFile) {
  Write("in.bmp", tooltest::BuildBmpContainer(Named(".bashrc")));
  const std::string question = kSq + " Create dot-file: \"" + Dir() + Sep() + ".bashrc\" ?";
  struct Case {
    const char *title;
    const char *keys;
    std::vector<std::string> switches;
    int exitCode;
    bool made;
  };
  const Case cases[] = {
      {"the input ends", "", {}, 10, false}, {"no", "n", {}, 0, false}, {"yes", "y", {}, 0, true},
      {"all", "a", {}, 0, true},            {"/Y", "", {"/Y"}, 0, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    fs::remove(dir_ / ".bashrc");
    std::vector<std::string> arguments = {"in.bmp", kPassword, "/D", "/Q"};
    arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
    RunResult result = Run(arguments, c.keys);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_EQ(result.output.find(question) != std::string::npos, c.switches.empty()) << result.output;
    EXPECT_EQ(Exists(".bashrc"), c.made);
    if (c.made) {
      EXPECT_EQ(Read(".bashrc"), "payload");
    }
  }
  // One that exists gets the overwrite question only.
  Write(".bashrc", "mine");
  RunResult result = Run({"in.bmp", kPassword, "/D", "/Q"}, "y");
  EXPECT_EQ(result.output.find(question), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(kSq + " Overwrite: \"" + Dir() + Sep() + ".bashrc\" ?"), std::string::npos);
  EXPECT_EQ(Read(".bashrc"), "payload");
}

#ifndef _WIN32
TEST_F(PixveilTest, ReplacedFilesKeepNoSetIdOrStickyBits) {
  Write("a.txt", "aaa");
  ASSERT_EQ(Run({"a.txt", kPassword, "/Q"}).exitCode, 0);
  for (const mode_t before : {04755, 02750, 01644, 06711}) {
    SCOPED_TRACE(before);
    Write("a.txt", "old");
    ASSERT_EQ(chmod(PathOf("a.txt").c_str(), before), 0);
    ASSERT_EQ(Run({"a.txt.rtf", kPassword, "/D", "/Y", "/Q"}).exitCode, 0);
    EXPECT_EQ(Read("a.txt"), "aaa");
    struct stat info {};
    ASSERT_EQ(stat(PathOf("a.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, before & 0777);
  }
}

// The tests that watch the tool's system calls need strace.
std::string Strace() {
  for (const char *path : {"/usr/bin/strace", "/bin/strace"})
    if (access(path, X_OK) == 0) return path;
  return "";
}

// The tool run under strace with the options given; the calls it made, one
// line each, as strace writes them to the log.
std::vector<std::string> Traced(const std::string &directory, const std::vector<std::string> &options,
                                const std::vector<std::string> &arguments) {
  const std::string log = directory + "/../" + fs::path(directory).filename().string() + ".calls";
  std::vector<std::string> command = {"-f", "-qq", "-o", log};
  command.insert(command.end(), options.begin(), options.end());
  command.push_back(tooltest::ToolPath());
  command.insert(command.end(), arguments.begin(), arguments.end());
  tooltest::RunProgram(Strace(), command, directory, "");
  std::vector<std::string> calls;
  std::istringstream lines(ReadBytes(log));
  for (std::string line; std::getline(lines, line);) calls.push_back(line);
  fs::remove(log);
  return calls;
}

// The position of the first call whose line holds every one of the texts;
// the number of calls when there is none.
size_t FirstCall(const std::vector<std::string> &calls, const std::vector<std::string> &texts) {
  for (size_t i = 0; i < calls.size(); ++i)
    if (std::all_of(texts.begin(), texts.end(), [&](const std::string &t) { return calls[i].find(t) != std::string::npos; }))
      return i;
  return calls.size();
}

// The hidden files a replacement leaves beside its target.
std::vector<std::string> Leftovers(const fs::path &directory) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, 3, ".pv") == 0) names.push_back(name);
  }
  return names;
}

TEST_F(PixveilTest, AReplacingOutputsDataReachesTheDiskBeforeItTakesThePlace) {
  if (Strace().empty()) GTEST_SKIP() << "strace is not installed";
  Write("a.txt", RandomBytes(3 << 20, 5));
  const std::vector<std::string> watched = {"-e", "trace=fdatasync,fsync,rename,renameat,renameat2,link,linkat"};
  // A new file: linked in under its name, nothing flushed.
  std::vector<std::string> calls = Traced(Dir(), watched, {"a.txt", kPassword, "/Q"});
  EXPECT_EQ(FirstCall(calls, {"sync("}), calls.size());
  EXPECT_LT(FirstCall(calls, {"linkat(", "a.txt.rtf\""}), calls.size());
  const struct {
    const char *title;
    std::vector<std::string> arguments;
    const char *target;
  } cases[] = {
      {"encrypting", {"a.txt", kPassword, "/Y", "/Q"}, "a.txt.rtf\""},
      {"decrypting", {"a.txt.rtf", kPassword, "/D", "/Y", "/Q"}, "/a.txt\""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    calls = Traced(Dir(), watched, c.arguments);
    const size_t flushed = FirstCall(calls, {"fdatasync("});
    const size_t renamed = FirstCall(calls, {"rename", c.target});
    EXPECT_LT(renamed, calls.size());
    EXPECT_LT(flushed, renamed) << ::testing::PrintToString(calls);
  }
}

TEST_F(PixveilTest, AKillAtTheLastStepLeavesTheFinishedFileToItsOwnerAlone) {
  // The one instant a kill can leave anything: the finished file has its
  // hidden name and the rename over the target has not happened. strace
  // kills the tool as it enters the rename.
  if (Strace().empty()) GTEST_SKIP() << "strace is not installed";
  Write("a.txt", "aaa");
  ASSERT_EQ(Run({"a.txt", kPassword, "/Q"}).exitCode, 0);
  Write("a.txt", "old");
  fs::permissions(dir_ / "a.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read);
  Traced(Dir(), {"-e", "trace=rename,renameat,renameat2", "-e", "inject=rename,renameat,renameat2:signal=KILL"},
         {"a.txt.rtf", kPassword, "/D", "/Y", "/Q"});
  EXPECT_EQ(Read("a.txt"), "old");
  const std::vector<std::string> left = Leftovers(dir_);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(fs::status(dir_ / left[0]).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Read(left[0]), "aaa");
}

TEST_F(PixveilTest, WithoutUnnamedFilesAnInterruptRemovesTheHiddenFileAndAKillLeavesItToItsOwner) {
  // A file system without unnamed files (FAT, some network shares): strace
  // makes the tool's unnamed open fail as it fails there, and then signals
  // the tool as it flushes its finished file, before the rename.
  if (Strace().empty()) GTEST_SKIP() << "strace is not installed";
  Write("a.txt", "aaa");
  ASSERT_EQ(Run({"a.txt", kPassword, "/Q"}).exitCode, 0);
  const std::vector<std::string> arguments = {"a.txt.rtf", kPassword, "/D", "/Y", "/Q"};
  // Which of the tool's own opens is the unnamed one.
  Write("a.txt", "old");
  const std::vector<std::string> opens = Traced(Dir(), {"-e", "trace=openat"}, arguments);
  ASSERT_FALSE(opens.empty());
  const std::string tool = opens[0].substr(0, opens[0].find(' ') + 1);
  size_t count = 0, unnamed = 0;
  for (const std::string &call : opens) {
    if (call.compare(0, tool.size(), tool) != 0) continue;
    ++count;
    if (call.find("O_TMPFILE") != std::string::npos) unnamed = count;
  }
  ASSERT_GT(unnamed, 0u) << "the tool opened no unnamed file";
  const struct {
    const char *signal;
    bool leftOver;
  } cases[] = {{"TERM", false}, {"INT", false}, {"KILL", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.signal);
    Write("a.txt", "old");
    Traced(Dir(),
           {"-e", "trace=openat,fdatasync", "-e", "inject=openat:error=EOPNOTSUPP:when=" + std::to_string(unnamed),
            "-e", std::string("inject=fdatasync:signal=") + c.signal},
           arguments);
    EXPECT_EQ(Read("a.txt"), "old");
    const std::vector<std::string> left = Leftovers(dir_);
    ASSERT_EQ(left.size(), c.leftOver ? 1u : 0u);
    if (!c.leftOver) continue;
    EXPECT_EQ(fs::status(dir_ / left[0]).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(dir_ / left[0]);
  }
}

TEST_F(PixveilTest, AFullDiskIsReportedAsSuch) {
  // The output folder becomes a 64 KiB file system, mounted in a mount
  // namespace of the tool's own (through a user namespace where needed); the
  // folder is listed there after the tool, so nothing may be left in it.
  const std::string unshare = access("/usr/bin/unshare", X_OK) == 0 ? "/usr/bin/unshare" : "";
  if (unshare.empty() || tooltest::RunProgram(unshare, {"-rm", "true"}, Dir(), "").exitCode != 0)
    GTEST_SKIP() << "no mount namespace can be had here";
  const std::string inside = "mount -t tmpfs -o size=64k none out && \"$0\" \"$@\"; ls -A out";
  Write("big.bin", RandomBytes(256 << 10, 9));
  ASSERT_EQ(Run({"big.bin", kPassword, "/BMP", "/NC", "/Q"}).exitCode, 0);
  fs::create_directory(dir_ / "out");
  const struct {
    const char *title;
    std::vector<std::string> arguments;
    const char *output;
  } cases[] = {
      {"decrypting", {"big.bin.bmp", "out", kPassword, "/D"}, "out/big.bin"},
      {"encrypting", {"big.bin", "out", kPassword, "/BMP", "/NC"}, "out/big.bin.bmp"},
  };
  for (const Way &way : kWays) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(way.title) + ", " + c.title);
      std::vector<std::string> command = {"-rm", "sh", "-c", inside, tooltest::ToolPath()};
      command.insert(command.end(), c.arguments.begin(), c.arguments.end());
      RunResult result = tooltest::RunProgram(unshare, command, Dir(), "", way.environment);
      const std::string tail = NamedErrorLine("Cannot write \"" + std::string(c.output) + "\": the disk is full");
      ASSERT_GE(result.output.size(), tail.size()) << result.output;
      EXPECT_EQ(result.output.substr(result.output.size() - tail.size()), tail) << result.output;
    }
  }
}
#endif

// ---- honest results ------------------------------------------------------------

TEST_F(PixveilTest, EveryFailureEndsTheRunWithThreeQuietOrNot) {
  Write("a.txt", "hello");
  ASSERT_EQ(Run({"a.txt", kPassword, "/BMP", "/Q"}).exitCode, 0);
  const std::string bmp = Read("a.txt.bmp");
  Write("cut.bmp", bmp.substr(0, bmp.size() - 10));
  Write("plain.txt", "not a container");
  Write("empty.txt", "");
  fs::create_directory(dir_ / "folder");
  fs::create_directory(dir_ / "out");
  fs::create_directories(dir_ / "blocked" / "a.txt.bmp");
  Write("huge.bin", "");
  fs::resize_file(dir_ / "huge.bin", 2147483648ull);
  const struct {
    const char *title;
    std::vector<std::string> arguments;
    std::string line;  // printed unless quiet
  } cases[] = {
      {"wrong password", {"a.txt.bmp", "/P:wrong-pw", "/D"}, ErrorLine(16)},
      {"not encrypted", {"plain.txt", kPassword, "/D"}, ErrorLine(11)},
      {"container cut short",
       {"cut.bmp", kPassword, "/D"},
       NamedErrorLine("\"cut.bmp\" is cut short: only " + std::to_string(bmp.size() - 10) + " of the image's " +
                      std::to_string(bmp.size()) + " bytes are there")},
      {"a folder as the file", {"folder", kPassword}, NamedErrorLine("Cannot open \"folder\": it is a folder")},
      {"a folder as the container", {"folder", kPassword, "/D"}, NamedErrorLine("Cannot open \"folder\": it is a folder")},
      {"output cannot be written",
       {"a.txt", "blocked", kPassword, "/BMP"},
       NamedErrorLine("Cannot write \"blocked" + Sep() + "a.txt.bmp\": it is a folder")},
      {"over the size limit", {"huge.bin", kPassword}, ErrorLine(26)},
      {"one of two inputs matches nothing",
       {"a.txt", "none.txt", "out", kPassword},
       kSq + " No files matched: \"" + PathOf("none.txt") + "\"\n"},
  };
  for (const auto &c : cases) {
    for (const bool quiet : {false, true}) {
      SCOPED_TRACE(std::string(c.title) + (quiet ? ", quiet" : ""));
      std::vector<std::string> arguments = c.arguments;
      arguments.push_back("/Y");
      if (quiet) arguments.push_back("/Q");
      RunResult result = Run(arguments);
      EXPECT_EQ(result.exitCode, 3) << result.output;
      if (quiet)
        EXPECT_EQ(result.output, "");
      else
        EXPECT_NE(result.output.find(c.line), std::string::npos) << result.output;
    }
  }
  // The report's own failure line shows even in quiet runs.
  RunResult report = Run({"empty.txt", "/I", "/Q"});
  EXPECT_EQ(report.exitCode, 3);
  EXPECT_NE(report.output.find("Error 1 getting file information\n"), std::string::npos) << report.output;
}

TEST_F(PixveilTest, DeclinedAndSkippedFilesAreNoFailure) {
  Write("a.txt", "aaa");
  Write("b.txt", "bbb");
  Write("a.txt.rtf", "old");
  Write("empty.txt", "");
  const struct {
    const char *title;
    std::vector<std::string> arguments;
    std::string keys;
  } cases[] = {
      {"N at the process question", {"*.txt", kPassword, "/Q"}, "nnn"},
      {"N at the overwrite question", {"*.txt", kPassword, "/Q"}, "ynnn"},
      {"an empty file", {"empty.txt", kPassword}, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    RunResult result = Run(c.arguments, c.keys);
    EXPECT_EQ(result.exitCode, 0) << result.output;
  }
  EXPECT_EQ(Read("a.txt.rtf"), "old");
}

// ---- arguments -------------------------------------------------------------------

TEST_F(PixveilTest, ArgumentsNotUnderstoodAreRefusedBeforeAnythingIsDone) {
  Write("a.txt", "hello");
  const std::string colour = "a colour is 1 to 8 hexadecimal digits, as in /F:FF0000";
  const struct {
    const char *argument;
    std::string because;
  } cases[] = {
      {"--decrypt", ""},
      {"/XYZ", ""},
      {"-quiet", ""},
      {"-v", ""},
      {"--Help", ""},
      {"--", ""},
      {"/F:zzzzzz", colour},
      {"/f:123456789", colour},
      {"-B", colour},
      {"/F:", colour},
      {"/BMPX", colour},
      {"--name=", "write --name=<name>"},
      {"--password-file", "write --password-file=<password-file>"},
  };
  for (const auto &c : cases) {
    for (const bool quiet : {false, true}) {
      SCOPED_TRACE(std::string(c.argument) + (quiet ? ", quiet" : ""));
      std::vector<std::string> arguments = {"a.txt", kPassword, c.argument, "/BMP"};
      if (quiet) arguments.insert(arguments.begin(), "/Q");
      RunResult result = Run(arguments);
      EXPECT_EQ(result.exitCode, 6);
      EXPECT_EQ(result.output, kSq + " Error: argument not understood: \"" + c.argument + "\"" +
                                   (c.because.empty() ? "" : " (" + c.because + ")") + "\n" + kSq +
                                   " Pixveil /? for help and information\n");
      EXPECT_EQ(Files(), std::vector<std::string>{"a.txt"});
    }
  }
}

TEST_F(PixveilTest, ColourValuesAsTheLibraryReadsThem) {
  Write("a.txt", "hello");
  for (const char *foreground : {"/F:&h123456", "/F:0x123456", "-f=123456"}) {
    SCOPED_TRACE(foreground);
    RunResult result = Run({"a.txt", kPassword, "/BMP", foreground, "/Y", "/Q"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Read("a.txt.bmp").substr(58, 4), std::string("\x12\x34\x56\x00", 4));
  }
}

TEST_F(PixveilTest, ExistingNamesThatLookLikeSwitchesAreNamesOnLinux) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows arguments that begin with a switch character are switches";
#else
  // As a shell's pattern gives them: a file whose name begins with "-".
  Write("-notes.txt", "hello");
  RunResult result = Run({"-notes.txt", kPassword, "/Q"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(Exists("-notes.txt.rtf"));
#endif
}

// ---- names as a shell gives them --------------------------------------------------

TEST_F(PixveilTest, NamesFromAShellAreInputsAsCopyReadsThem) {
  Write("a.txt", "aaa");
  fs::create_directory(dir_ / "other");
  Write("other/b.txt", "bbb");
  fs::create_directory(dir_ / "vault");
  const std::string b = "other" + Sep() + "b.txt";

  // Inputs from two folders; the last name is an existing folder: the output.
  RunResult intoVault = Run({"a.txt", b, "vault", kPassword, "/Y", "/Q"});
  EXPECT_EQ(intoVault.exitCode, 0) << intoVault.output;
  EXPECT_TRUE(Exists("vault/a.txt.rtf"));
  EXPECT_TRUE(Exists("vault/b.txt.rtf"));

  // Two existing files: both are inputs, each written beside itself.
  RunResult inPlace = Run({"a.txt", b, kPassword, "/Y", "/Q"});
  EXPECT_EQ(inPlace.exitCode, 0) << inPlace.output;
  EXPECT_TRUE(Exists("a.txt.rtf"));
  EXPECT_TRUE(Exists("other/b.txt.rtf"));

  // Back from the two folders into a third, asked per file.
  fs::create_directory(dir_ / "back");
  RunResult back = Run({"a.txt.rtf", "vault" + Sep() + "b.txt.rtf", "back", kPassword, "/D", "/Q"}, "yy");
  EXPECT_EQ(back.exitCode, 0) << back.output;
  EXPECT_EQ(Read("back/a.txt"), "aaa");
  EXPECT_EQ(Read("back/b.txt"), "bbb");

  // A last name that names no folder is one more input, which matches
  // nothing: the others are still done, and the run says it failed.
  fs::remove(dir_ / "a.txt.rtf");
  RunResult missing = Run({"a.txt", b, "newdir", kPassword, "/Y"});
  EXPECT_EQ(missing.exitCode, 3);
  EXPECT_NE(missing.output.find(kSq + " No files matched: \"" + PathOf("newdir") + "\"\n"), std::string::npos)
      << missing.output;
  EXPECT_TRUE(Exists("a.txt.rtf"));
  EXPECT_FALSE(Exists("newdir"));
}

// ---- passwords out of sight ----------------------------------------------------------

TEST_F(PixveilTest, PasswordFromTheEnvironmentOrAFile) {
  Write("a.txt", "hello");
  Write("pw.txt", "secret1\r\nthe second line is not read\n");
  Write("short.txt", "abc\n");
  Write("blank.txt", "\n");
  const struct {
    const char *title;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
    int exitCode;
  } cases[] = {
      {"the variable", {}, {{"PIXVEIL_PASSWORD", "secret1"}}, 0},
      {"the file's first line", {"--password-file=pw.txt"}, {}, 0},
      {"the file before the variable", {"--password-file=pw.txt"}, {{"PIXVEIL_PASSWORD", "another1"}}, 0},
      {"/P before both", {kPassword, "--password-file=short.txt"}, {{"PIXVEIL_PASSWORD", "another1"}}, 0},
      {"a short password from the file", {"--password-file=short.txt"}, {}, 5},
      {"an empty line", {"--password-file=blank.txt"}, {}, 1},
      {"an empty variable", {}, {{"PIXVEIL_PASSWORD", ""}}, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    fs::remove(dir_ / "a.txt.rtf");
    std::vector<std::string> arguments = {"a.txt", "/Q"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    RunResult result = Run(arguments, "", c.environment);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    if (c.exitCode != 0) {
      EXPECT_FALSE(Exists("a.txt.rtf"));
      continue;
    }
    // The container opens with the password that was meant.
    fs::create_directory(dir_ / "back");
    ASSERT_EQ(Run({"a.txt.rtf", "back", kPassword, "/D", "/Y", "/Q"}).exitCode, 0);
    EXPECT_EQ(Read("back/a.txt"), "hello");
    fs::remove_all(dir_ / "back");
  }
  RunResult unreadable = Run({"a.txt", "--password-file=none.txt"});
  EXPECT_EQ(unreadable.exitCode, 6);
  EXPECT_NE(unreadable.output.find(kSq + " Error: the password file \"none.txt\" cannot be read: no such file or folder\n"),
            std::string::npos)
      << unreadable.output;
  EXPECT_FALSE(Exists("a.txt.rtf"));
}

#ifndef _WIN32
TEST_F(PixveilTest, PasswordIsAskedUnseenOnTheTerminal) {
  Write("a.txt", "hello");
  const std::vector<std::pair<std::string, std::string>> dumb = {{"TERM", "dumb"}};
  // Encrypting asks twice; nothing typed is shown.
  const tooltest::TerminalResult made = tooltest::RunOnTerminal(
      tooltest::ToolPath(), {"a.txt", "/Q"}, Dir(),
      {{"Password: ", "secret1\n"}, {"Password again: ", "secret1\n"}}, dumb);
  EXPECT_TRUE(made.stepsSeen) << made.screen;
  EXPECT_EQ(made.exitCode, 0) << made.screen;
  EXPECT_EQ(made.screen.find("secret1"), std::string::npos) << made.screen;
  ASSERT_TRUE(Exists("a.txt.rtf"));
  const std::string container = Read("a.txt.rtf");

  // Decrypting asks once.
  fs::remove(dir_ / "a.txt");
  const tooltest::TerminalResult opened = tooltest::RunOnTerminal(tooltest::ToolPath(), {"a.txt.rtf", "/D", "/Q"},
                                                                  Dir(), {{"Password: ", "secret1\n"}}, dumb);
  EXPECT_EQ(opened.exitCode, 0) << opened.screen;
  EXPECT_EQ(opened.screen.find("again"), std::string::npos) << opened.screen;
  EXPECT_EQ(Read("a.txt"), "hello");

  // Two different passwords: refused, and nothing is written.
  const tooltest::TerminalResult differ = tooltest::RunOnTerminal(
      tooltest::ToolPath(), {"a.txt", "/Y", "/Q"}, Dir(),
      {{"Password: ", "secret1\n"}, {"Password again: ", "secret2\n"}}, dumb);
  EXPECT_EQ(differ.exitCode, 1);
  EXPECT_NE(differ.screen.find(kSq + " The two passwords typed differ\n" + kSq +
                               " No encryption/decryption password given - use /P:<password>\n"),
            std::string::npos)
      << differ.screen;
  EXPECT_EQ(Read("a.txt.rtf"), container);

  // Standard input carries the data; the terminal still takes the password.
  const std::string data = RandomBytes(70000, 5);
  Write("data.bin", data);
  tooltest::TerminalOptions piped;
  piped.inputFile = PathOf("data.bin");
  piped.outputFile = PathOf("data.bin.bmp");
  const tooltest::TerminalResult fromPipe = tooltest::RunOnTerminal(
      tooltest::ToolPath(), {"-", "--name=data.bin", "/BMP", "/Q"}, Dir(),
      {{"Password: ", "secret1\n"}, {"Password again: ", "secret1\n"}}, dumb, piped);
  EXPECT_EQ(fromPipe.exitCode, 0) << fromPipe.screen;
  fs::create_directory(dir_ / "back");
  ASSERT_EQ(Run({"data.bin.bmp", "back", kPassword, "/D", "/Q"}).exitCode, 0);
  EXPECT_TRUE(Read("back/data.bin") == data);
}
#endif

// ---- pipes -------------------------------------------------------------------------

TEST_F(PixveilTest, StandardStreamsCarryTheSameBytesAsFiles) {
  const struct {
    const char *title;
    std::string name;
    std::string content;
    std::vector<std::string> switches;
  } cases[] = {
      {"a short text", "a.txt", "hello", {}},
      {"a text that compresses, over several chunks", "runs.txt", RunsAcrossEdges(5 * (1 << 19) + 777, 12), {}},
      {"random bytes as a bitmap", "noise.bin", RandomBytes(3 << 19, 13), {"/BMP"}},
  };
  for (const Way &way : kWays) {
    Use(way.environment);
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(way.title) + ": " + c.title);
      fs::remove_all(dir_ / "f");
      fs::create_directory(dir_ / "f");
      Write("f/" + c.name, c.content);
      std::vector<std::string> arguments = {"f" + Sep() + c.name, kPassword, "/Q"};
      arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
      ASSERT_EQ(Run(arguments).exitCode, 0);
      const std::string container = Read("f/" + c.name + (c.switches.empty() ? ".rtf" : ".bmp"));

      // Standard input to standard output, every message on standard error.
      std::vector<std::string> piped = {"-", "--name=" + c.name, kPassword};
      piped.insert(piped.end(), c.switches.begin(), c.switches.end());
      RunResult encrypted = Run(piped, c.content);
      EXPECT_EQ(encrypted.exitCode, 0) << encrypted.standardError;
      EXPECT_TRUE(encrypted.standardOutput == container) << "the piped container differs from the file";
      EXPECT_NE(encrypted.standardError.find(kSq + " Writing to standard output\n"), std::string::npos)
          << encrypted.standardError;

      // A file to standard output.
      std::vector<std::string> toOutput = {"f" + Sep() + c.name, "-", kPassword, "/Q"};
      toOutput.insert(toOutput.end(), c.switches.begin(), c.switches.end());
      RunResult written = Run(toOutput);
      EXPECT_EQ(written.exitCode, 0);
      EXPECT_TRUE(written.standardOutput == container);

      // Back: the container on standard input, the file on standard output.
      RunResult decrypted = Run({"-", kPassword, "/D"}, container);
      EXPECT_EQ(decrypted.exitCode, 0) << decrypted.standardError;
      EXPECT_TRUE(decrypted.standardOutput == c.content) << "the piped file differs from the original";
      EXPECT_NE(decrypted.standardError.find(kSq + " Successfully wrote attachment:\n  \"standard output\""),
                std::string::npos)
          << decrypted.standardError;
    }
  }
}

TEST_F(PixveilTest, StandardInputIntoAFolderAndItsLimits) {
  // Into a folder, under the name given or "stdin".
  fs::create_directory(dir_ / "out");
  ASSERT_EQ(Run({"-", "out", "--name=notes.txt", kPassword, "/Q"}, "piped text").exitCode, 0);
  ASSERT_EQ(Run({"-", "out", kPassword, "/Q"}, "more text").exitCode, 0);
  EXPECT_EQ(Files(), std::vector<std::string>{"out"});
  RunResult back = Run({"out" + Sep() + "*.rtf", "back", kPassword, "/D", "/Y", "/Q"});
  EXPECT_EQ(back.exitCode, 0) << back.output;
  EXPECT_EQ(Read("back/notes.txt"), "piped text");
  EXPECT_EQ(Read("back/stdin"), "more text");

  // Nothing on standard input: skipped, with the note on standard error.
  RunResult empty = Run({"-", kPassword});
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(empty.standardOutput, "");
  EXPECT_NE(empty.standardError.find(kSq + " \"stdin\" is empty (0 bytes): skipped\n"), std::string::npos)
      << empty.standardError;

  // Standard output takes one file.
  Write("a.txt", "aaa");
  Write("b.txt", "bbb");
  RunResult two = Run({"*.txt", "-", kPassword, "/Y"});
  EXPECT_EQ(two.exitCode, 6);
  EXPECT_EQ(two.standardOutput, "");
  EXPECT_NE(two.standardError.find(kSq + " Error: standard output takes one file, but 2 are to go there\n"),
            std::string::npos)
      << two.standardError;
  EXPECT_FALSE(Exists("a.txt.rtf"));
}

#ifndef _WIN32
TEST_F(PixveilTest, StandardOutputThatCannotBeWrittenIsAFailure) {
  Write("a.txt", "hello");
  RunResult result = Run({"a.txt", "-", kPassword}, "", {}, "/dev/full");
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.standardError.find(NamedErrorLine("Cannot write \"a.txt\" to standard output: the disk is full")),
            std::string::npos)
      << result.standardError;
}
#endif

// ---- messages that say what happened --------------------------------------------------

#ifndef _WIN32
TEST_F(PixveilTest, OutputsThatCannotBeWrittenSayWhy) {
  Write("a.txt", "hello");
  // A name one byte too long for the file system once ".rtf" is added.
  const std::string longName = std::string(248, 'n') + ".txt";
  Write(longName, "long");
  RunResult tooLong = Run({longName, kPassword});
  EXPECT_EQ(tooLong.exitCode, 3);
  EXPECT_NE(tooLong.output.find(NamedErrorLine("Cannot write \"" + PathOf(longName + ".rtf") + "\": the name is too long")),
            std::string::npos)
      << tooLong.output;

  // Small and read-only disks of their own.
  const std::string small = PathOf("small");
  fs::create_directory(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small file system here";
  Write("big.bin", RandomBytes(200000, 9));
  RunResult full = Run({"big.bin", "small", kPassword});
  const bool fullEmpty = fs::is_empty(small);
  umount(small.c_str());
  EXPECT_EQ(full.exitCode, 3);
  EXPECT_NE(full.output.find(NamedErrorLine("Cannot write \"small/big.bin.rtf\": the disk is full")), std::string::npos)
      << full.output;
  EXPECT_TRUE(fullEmpty) << "nothing is left of the unfinished file";

  ASSERT_EQ(mount("tmpfs", small.c_str(), "tmpfs", MS_RDONLY, "size=64k"), 0);
  RunResult readOnly = Run({"a.txt", "small", kPassword});
  umount(small.c_str());
  EXPECT_EQ(readOnly.exitCode, 3);
  EXPECT_NE(readOnly.output.find(NamedErrorLine("Cannot write \"small/a.txt.rtf\": the disk is read-only")),
            std::string::npos)
      << readOnly.output;
}

// ---- progress ------------------------------------------------------------------------------

TEST_F(PixveilTest, LargeFilesShowAPercentageOnATerminalOnly) {
  // A sparse file of 64 MiB: the size from which the line shows. Zeros
  // compress, so its container is small; /NC makes one as large, to decrypt.
  Write("big.bin", "");
  fs::resize_file(dir_ / "big.bin", 64ull << 20);
  const std::vector<std::pair<std::string, std::string>> dumb = {{"TERM", "dumb"}};
  const struct {
    const char *title;
    std::vector<std::string> arguments;
    const char *name;
  } shown[] = {
      {"encrypting", {"big.bin", kPassword, "/Y"}, "big.bin"},
      {"encrypting uncompressed", {"big.bin", kPassword, "/Y", "/NC", "/BMP"}, "big.bin"},
      {"decrypting", {"big.bin.bmp", "back", kPassword, "/D", "/Y"}, "big.bin.bmp"},
  };
  for (const auto &c : shown) {
    SCOPED_TRACE(c.title);
    const tooltest::TerminalResult result = tooltest::RunOnTerminal(tooltest::ToolPath(), c.arguments, Dir(), {}, dumb);
    EXPECT_EQ(result.exitCode, 0) << result.screen;
    const std::string line = kSq + " " + c.name + ":   0%";
    ASSERT_NE(result.screen.find("\r" + line), std::string::npos) << result.screen;
    // The last percentage drawn is cleared, over the whole line, before
    // anything else is said.
    const size_t last = result.screen.rfind('%');
    EXPECT_EQ(result.screen.find("\r" + std::string(line.size(), ' ') + "\r", last), last + 1)
        << result.screen.substr(last);
  }
  EXPECT_EQ(Read("back/big.bin").size(), 64u << 20);
  // Not in redirected output, and not in quiet runs.
  RunResult redirected = Run({"big.bin", kPassword, "/Y"});
  EXPECT_EQ(redirected.exitCode, 0);
  EXPECT_EQ(redirected.output.find('%'), std::string::npos) << redirected.output;
  const tooltest::TerminalResult quiet =
      tooltest::RunOnTerminal(tooltest::ToolPath(), {"big.bin", kPassword, "/Y", "/Q"}, Dir(), {}, dumb);
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.screen.find('%'), std::string::npos) << quiet.screen;
}
#endif

// ---- help pager --------------------------------------------------------------------

std::string HelpLine(int index) {
  static const char *const kLines[] = {
      "",
      "",
      " Hides any file inside a two-colour picture, protected by a password",
      "",
      " Encrypts data in either bitmap format or in bitmap format wrapped in Rich Text",
      " The default output format is Rich Text (RTF). Alternate is Bitmap format",
      " Wildcards are permitted but subdirectories are not recursed",
      " Output directory may be a UNC path as \\\\server\\share\\...)",
      "",
      " Syntax:          Pixveil.exe <filespec> [output-path] [/switches]",
      "",
      " Switches:        (Pixveil requires Arbolet DLL - QUENDLE.DLL)",
      "",
      " /P:<password>    Specify a mandatory encryption password",
      " /Y               Don't confirm each action for multiple files and overwrites",
      " /Q               Quiet mode (minimum messages)",
      " /NC              No automatic RLE compression on encryption",
      " /NM              No warning message text in RTF files (use a GUID instead)",
      " /BMP             Generate 2-colour bitmap output instead of Rich Text (RTF)",
      " /F:RRGGBB        Set BMP foreground colour using 6-digit RGB hex colour value",
      " /B:RRGGBB        Set BMP background colour using 6-digit RGB hex colour value",
      " /D               Decrypt a file encrypted with Pixveil or Notewell",
      " /I               File information. Specify a password to get encrypted info",
      " /DLLVER          Check Arbolet DLL used or required (QUENDLE.DLL)",
      "",
      " Website:         http://www.arbolet.example/pixveil/",
      "",
  };
  if (index == 0)
    return Pad("        Pixveil \xFE  v1.08 \xFE  (c) Arbolet Software, all rights reserved \xFE  20th July 2013", 79) +
           "\n";
  return std::string(kLines[index]) + "\n";
}

std::string HelpLines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += HelpLine(i);
  return text;
}

const std::string kMorePrompt = "-- More (ESC quits) --";
const std::string kMore = kMorePrompt + "\n";
const std::string kEnd = "-- End - ESC to Close --";

TEST_F(PixveilTest, HelpWithoutAReaderAtATerminalIsPrintedWhole) {
  // Through a pipe or a file, from /dev/null or a script: no pause, no key.
  const std::vector<std::vector<std::string>> askings = {{}, {"/?"}, {"-?"}, {"--help"}, {"-h"}, {"/H"}};
  for (const auto &arguments : askings) {
    SCOPED_TRACE(arguments.empty() ? std::string("no arguments") : arguments[0]);
    RunResult result = Run(arguments, "", {{"LINES", "10"}});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, HelpLines(0, 26));
  }
}

TEST_F(PixveilTest, VersionsOfTheToolAndTheLibrary) {
  for (const char *asking : {"--version", "-V"}) {
    SCOPED_TRACE(asking);
    RunResult result = Run({asking, "a.txt"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string expected = "Pixveil v1.08 - 20th July 2013\nArbolet DLL v1.37 (20110401@21:55:32) - ";
    ASSERT_EQ(result.output.compare(0, expected.size(), expected), 0) << result.output;
    EXPECT_NE(result.output.find("quendle"), std::string::npos) << result.output;
  }
}

#ifndef _WIN32
// The pager as a reader at a terminal meets it (a dumb one, so that only the
// text shows): each key is typed once its prompt is seen.
struct PagerCase {
  const char *title;
  int rows;
  std::vector<tooltest::TerminalStep> keys;
  std::string output;
};

TEST_F(PixveilTest, HelpPagerKeysOnATerminal) {
  const std::vector<PagerCase> cases = {
      {"escape at the first pause", 25, {{kMorePrompt, "\x1b"}}, HelpLines(0, 22) + kMore},
      {"q at the first pause", 25, {{kMorePrompt, "q"}}, HelpLines(0, 22) + kMore},
      {"any key then escape at the end",
       25,
       {{kMorePrompt, " "}, {kEnd, "\x1b"}},
       HelpLines(0, 22) + kMore + HelpLines(23, 26) + kEnd},
      {"Q at the end", 25, {{kMorePrompt, " "}, {kEnd, "Q"}}, HelpLines(0, 22) + kMore + HelpLines(23, 26) + kEnd},
      {"home at the end starts again",
       25,
       {{kMorePrompt, " "}, {kEnd, "\xE0\x47"}, {kMorePrompt, "\x1b"}},
       HelpLines(0, 22) + kMore + HelpLines(23, 26) + kEnd + HelpLines(0, 22) + kMore},
      {"tall window pauses once at the last line",
       40,
       {{kMorePrompt, "x"}, {kEnd, "\x1b"}},
       HelpLines(0, 26) + kMore + kEnd},
      {"page up at the end of a small window",
       10,
       {{kMorePrompt, " "}, {kMorePrompt, " "}, {kMorePrompt, " "}, {kEnd, "\xE0\x49"}, {kMorePrompt, "\x1b"}},
       HelpLines(0, 7) + kMore + HelpLines(8, 15) + kMore + HelpLines(16, 23) + kMore + HelpLines(24, 26) + kEnd +
           HelpLines(16, 23) + kMore},
      {"terminal page down and end keys",
       10,
       {{kMorePrompt, "\x1b[6~"}, {kMorePrompt, "\x1b[F"}, {kEnd, "\x1b"}},
       HelpLines(0, 7) + kMore + HelpLines(8, 15) + kMore + HelpLines(24, 26) + kEnd},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    tooltest::TerminalOptions options;
    options.rows = c.rows;
    options.echo = false;
    const tooltest::TerminalResult result =
        tooltest::RunOnTerminal(tooltest::ToolPath(), {"/?"}, Dir(), c.keys, {{"TERM", "dumb"}}, options);
    EXPECT_TRUE(result.stepsSeen) << result.screen;
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.screen, c.output);
  }
  // Output on the terminal but no keys to read: the help goes whole.
  tooltest::TerminalOptions fromNothing;
  fromNothing.inputFile = "/dev/null";
  const tooltest::TerminalResult whole =
      tooltest::RunOnTerminal(tooltest::ToolPath(), {"--help"}, Dir(), {}, {{"TERM", "dumb"}}, fromNothing);
  EXPECT_EQ(whole.exitCode, 0);
  EXPECT_EQ(whole.screen, HelpLines(0, 26));
}

TEST_F(PixveilTest, ColoursAreLeftOutWhenAsked) {
  const struct {
    const char *title;
    std::vector<std::pair<std::string, std::string>> environment;
    bool coloured;
  } cases[] = {
      {"a colour terminal", {{"TERM", "xterm"}}, true},
      {"NO_COLOR set", {{"TERM", "xterm"}, {"NO_COLOR", "1"}}, false},
      {"a dumb terminal", {{"TERM", "dumb"}}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    const tooltest::TerminalResult result =
        tooltest::RunOnTerminal(tooltest::ToolPath(), {"/q"}, Dir(), {}, c.environment);
    EXPECT_EQ(result.exitCode, 9);
    EXPECT_NE(result.screen.find("Filename/path not specified"), std::string::npos) << result.screen;
    EXPECT_EQ(result.screen.find("\x1b[") != std::string::npos, c.coloured) << result.screen;
  }
}
#endif

// ---- re-saved documents -------------------------------------------------------------

// Containers re-saved by LibreOffice and AbiWord, beside the files they hold
// and their generator (make_fixtures.py and NOTES.txt there).
std::string ResavedFixture(const std::string &name) { return FixturePath("../../quendle/documents/resaved/" + name); }
const std::string kResavedPassword = "/P:resave-secret";

TEST_F(PixveilTest, ResavedDocumentsDecryptToTheFilesTheyHold) {
  const struct {
    const char *document;
    const char *original;
    // Its picture is a PNG or metafile (rows padded with zero bytes) of an
    // uncompressed payload whose data does not fill the picture, so the
    // length is guessed (from length_cases.py beside the fixtures).
    bool lengthGuessed;
  } cases[] = {
      {"libreoffice-note.odt", "note.txt", false},       {"libreoffice-note.docx", "note.txt", false},
      {"libreoffice-note.rtf", "note.txt", false},       {"abiword-note.odt", "note.txt", false},
      {"abiword-note.docx", "note.txt", false},          {"abiword-note.rtf", "note.txt", false},
      {"libreoffice-plain.odt", "plain.txt", false},     {"libreoffice-plain.docx", "plain.txt", false},
      {"libreoffice-plain.rtf", "plain.txt", true},      {"abiword-plain.odt", "plain.txt", true},
      {"abiword-plain.docx", "plain.txt", true},         {"abiword-plain.rtf", "plain.txt", true},
      {"libreoffice-colours.odt", "colours.bin", false}, {"libreoffice-colours.docx", "colours.bin", false},
      {"libreoffice-colours.rtf", "colours.bin", true},  {"abiword-colours.odt", "colours.bin", true},
      {"abiword-colours.docx", "colours.bin", true},     {"abiword-colours.rtf", "colours.bin", true},
      {"libreoffice-bitmap.odt", "bitmap.txt", false},   {"libreoffice-bitmap.docx", "bitmap.txt", false},
      {"libreoffice-bitmap.rtf", "bitmap.txt", false},   {"abiword-bitmap.odt", "bitmap.txt", false},
      {"abiword-bitmap.docx", "bitmap.txt", false},      {"abiword-bitmap.rtf", "bitmap.txt", false},
      {"libreoffice-tail.rtf", "tail.txt", false},       {"binary-note.rtf", "note.txt", false},
      {"metafile-note.rtf", "note.txt", false},          {"picture-note.png", "note.txt", false},
  };
  for (const Way &way : kWays) {
    Use(way.environment);
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(way.title) + ": " + c.document);
      fs::remove_all(dir_ / "out");
      Write(c.document, ReadBytes(ResavedFixture(c.document)));
      RunResult result = Run({c.document, "out", kResavedPassword, "/D", "/Y"});
      EXPECT_EQ(result.exitCode, 0) << result.output;
      EXPECT_NE(result.output.find(kSq + " Successfully wrote attachment:\n  \"out" + Sep() + c.original + "\""),
                std::string::npos)
          << result.output;
      EXPECT_TRUE(Read("out/" + std::string(c.original)) == ReadBytes(ResavedFixture(c.original)))
          << "the decrypted file differs from the original";
      EXPECT_EQ(result.output.find(kSq + " The picture in \"" + std::string(c.document) +
                                   "\" does not keep the data's exact length") != std::string::npos,
                c.lengthGuessed)
          << result.output;
      fs::remove(dir_ / c.document);
    }
  }
}

TEST_F(PixveilTest, WildcardsSelectResavedDocumentsAsAnyFile) {
  for (const char *document : {"libreoffice-note.odt", "abiword-plain.odt", "abiword-colours.docx"})
    Write(document, ReadBytes(ResavedFixture(document)));
  fs::create_directory(dir_ / "out");
  RunResult result = Run({"*.odt", "out", kResavedPassword, "/D", "/Y", "/Q"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_TRUE(Read("out/note.txt") == ReadBytes(ResavedFixture("note.txt")));
  EXPECT_TRUE(Read("out/plain.txt") == ReadBytes(ResavedFixture("plain.txt")));
  EXPECT_FALSE(Exists("out/colours.bin"));
}

// The part of a report that reads the container's header: from its first
// size line to the blank line that ends it.
std::string HeaderLines(const std::string &report) {
  const size_t from = report.find(kSq + " Actual payload size:");
  if (from == std::string::npos) return std::string();
  return report.substr(from, report.find("\n\n", from) + 2 - from);
}

TEST_F(PixveilTest, InformationReportOnAResavedDocumentIsTheContainersOwn) {
  Write("note.txt.rtf", ReadBytes(ResavedFixture("note.txt.rtf")));
  Write("abiword-note.odt", ReadBytes(ResavedFixture("abiword-note.odt")));
  for (const std::string &password : {kResavedPassword, std::string("/P:wrong-password"), std::string()}) {
    SCOPED_TRACE(password);
    std::vector<std::string> arguments = {"note.txt.rtf", "/I"};
    if (!password.empty()) arguments.push_back(password);
    RunResult original = Run(arguments);
    arguments[0] = "abiword-note.odt";
    RunResult resaved = Run(arguments);
    EXPECT_EQ(resaved.exitCode, 0) << resaved.output;
    ASSERT_NE(HeaderLines(original.output), "") << original.output;
    EXPECT_EQ(HeaderLines(resaved.output), HeaderLines(original.output)) << resaved.output;
    const std::string closing = kSq + " Re-saved document:      PNG picture in an ODT or DOCX package, 32 x 48 pixels\n\n";
    ASSERT_GE(resaved.output.size(), closing.size());
    EXPECT_EQ(resaved.output.substr(resaved.output.size() - closing.size()), closing) << resaved.output;
  }
  EXPECT_NE(Run({"abiword-note.odt", "/I", kResavedPassword}).output.find(kSq + " Attachment filename:    note.txt\n"),
            std::string::npos);
}

TEST_F(PixveilTest, ResavedPicturesThatLostTheContainerSayWhatWasFoundAndWriteNothing) {
  const struct {
    const char *document;
    std::string message;
  } cases[] = {
      {"scaled-note.odt", "Picture in \"scaled-note.odt\" is scaled: its PNG picture (64 x 96 pixels) shows the container's bits "
       "enlarged or resampled"},
      {"resampled-note.odt", "Picture in \"resampled-note.odt\" is scaled: its PNG picture (48 x 72 pixels) shows the container's bits "
       "enlarged or resampled"},
      {"recoloured-note.odt", "Picture in \"recoloured-note.odt\" is recoloured: its PNG picture (32 x 48 pixels) has 3 colours; a "
       "container's bitmap has 2"},
      {"cropped-note.odt", "Picture in \"cropped-note.odt\" is cropped: its PNG picture (24 x 43 pixels) holds only part of a "
       "container's bitmap"},
      {"cropped-plain.odt", "Picture in \"cropped-plain.odt\" is cropped: its PNG picture (112 x 145 pixels) holds only part of a "
       "container's bitmap"},
      {"missing-note.odt", "No picture in \"missing-note.odt\" holds a container: the ODT or DOCX package has no picture"},
      {"damaged-note.odt", "\"damaged-note.odt\" is damaged: its PNG picture cannot be read"},
      {"interlaced-note.odt", "Picture in \"interlaced-note.odt\" is of a kind pixveil does not read: its PNG picture is interlaced"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.document);
    fs::remove_all(dir_ / "out");
    fs::create_directory(dir_ / "out");
    Write(c.document, ReadBytes(ResavedFixture(c.document)));
    RunResult result = Run({c.document, "out", kResavedPassword, "/D", "/Y"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.output.find(NamedErrorLine(c.message)), std::string::npos) << result.output;
    EXPECT_TRUE(fs::is_empty(dir_ / "out"));
    RunResult report = Run({c.document, "/I", kResavedPassword});
    EXPECT_EQ(report.exitCode, 3);
    EXPECT_NE(report.output.find(NamedErrorLine(c.message)), std::string::npos) << report.output;
    fs::remove(dir_ / c.document);
  }
  // An RTF document that never held a picture is told so.
  Write("letter.rtf", "{\\rtf1\\ansi Dear reader\\par}");
  RunResult letter = Run({"letter.rtf", "out", kResavedPassword, "/D", "/Y"});
  EXPECT_EQ(letter.exitCode, 3);
  EXPECT_NE(letter.output.find(NamedErrorLine("No picture in \"letter.rtf\" holds a container: the RTF document has no picture")),
            std::string::npos)
      << letter.output;
}

// The stored name may not replace the re-saved document either.
TEST_F(PixveilTest, ResavedDocumentNamedAsItsStoredFileIsNotReplaced) {
  const std::string document = ReadBytes(ResavedFixture("libreoffice-note.odt"));
  Write("note.txt", document);
  RunResult result = Run({"note.txt", kResavedPassword, "/D", "/Y"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_NE(result.output.find(ErrorLine(25)), std::string::npos) << result.output;
  EXPECT_TRUE(Read("note.txt") == document);
}

// An RTF document with the container's bitmap as a device-independent
// bitmap, its image size left unrecorded, as a picture program writes one.
std::string DibDocument(const std::string &bmp) {
  std::string dib = bmp.substr(14);
  const uint32_t width = tooltest::ReadLe32(bmp, 18), height = tooltest::ReadLe32(bmp, 22);
  for (int k = 0; k < 4; ++k) dib[20 + k] = '\0';  // biSizeImage: 0, as BI_RGB allows
  return "{\\rtf1\\ansi{\\pict\\dibitmap0\\picw" + std::to_string(width) + "\\pich" + std::to_string(height) +
         "\\bin" + std::to_string(dib.size()) + " " + dib + "}\\par}";
}

TEST_F(PixveilTest, LargeResavedDocumentDecrypts) {
  const std::string content = RandomBytes(24 << 20, 24);
  Write("large.bin", content);
  ASSERT_EQ(Run({"large.bin", kPassword, "/BMP", "/Q"}).exitCode, 0);
  Write("large.rtf", DibDocument(Read("large.bin.bmp")));
  fs::remove(dir_ / "large.bin");
  fs::remove(dir_ / "large.bin.bmp");
  RunResult result = Run({"large.rtf", kPassword, "/D", "/Y", "/Q"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(Read("large.bin") == content) << "the decrypted file differs from the original";
}

}  // namespace
