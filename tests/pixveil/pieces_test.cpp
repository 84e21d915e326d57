// pieces_test.cpp -- the tool's inner pieces that the end-to-end tests reach
// only through whole runs: the RTF wrapper and reader, the path helpers, the
// key list of the one-key question, the number grouping, and the binding and
// pipeline the streaming containers run on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/mount.h>
#endif

#include "compression_judge.h"
#include "container.h"
#include "dialogue.h"
#include "encrypt.h"
#include "owned_string.h"
#include "paths.h"
#include "pipeline.h"
#include "platform/files.h"
#include "report.h"
#include "rtf.h"
#include "sink.h"
#include "streaming.h"
#include "../support/scratch_dir.h"

namespace {

using pixveil::OwnedString;

// The code starts at -1, so a writer that never sets it fails the check. The document is copied
// with its own size so zero bytes in the image are kept. A null document yields an empty string.
std::string Document(const std::string &image, bool warning) {
  auto code = static_cast<pixveil::ErrorCode>(-1);
  OwnedString document(pixveil::WriteRtfDocument(image.data(), static_cast<int32_t>(image.size()), warning, &code));
  EXPECT_EQ(code, 0);
  return document ? std::string(document.get(), document.size()) : std::string();
}

TEST(RtfWrapper, PictureSizeDerivesFromTheByteCount) {
  // The image is only a "BM" mark followed by zeros, so the picture sizes can only come from the
  // byte count. In both cases each goal value is 15 times the pixel size: 28 to 420, 93 to 1395
  // and 92 to 1380.
  const struct {
    size_t bytes;
    const char *keywords;
  } cases[] = {
      {98, "\\picw28\\pich28\\picwgoal420\\pichgoal420\\bin98 "},
      {1070, "\\picw93\\pich92\\picwgoal1395\\pichgoal1380\\bin1070 "},
  };
  for (const auto &c : cases) {
    std::string image(c.bytes, '\0');
    image[0] = 'B';
    image[1] = 'M';
    const std::string document = Document(image, true);
    const size_t at = document.find(c.keywords);
    ASSERT_NE(at, std::string::npos) << c.bytes;
    // The image bytes follow the space after the \bin count directly and are copied unchanged.
    EXPECT_EQ(document.substr(at + std::strlen(c.keywords), c.bytes), image);
    EXPECT_EQ(document.substr(document.size() - 4), "\r\n}}");
    // The document ends exactly four bytes after the image, with the closing line break and two
    // braces.
    EXPECT_EQ(document.size(), at + std::strlen(c.keywords) + c.bytes + 4);
  }
}

TEST(RtfWrapper, ReaderFindsTheImageItWroteAndNothingElse) {
  const std::string image = "BM" + std::string(96, 'x');
  const std::string document = Document(image, false);
  long offset = 0;
  int32_t count = 0;
  // A hit returns 1, with the offset and byte count of the \bin data.
  ASSERT_EQ(pixveil::FindRtfPicture(document.data(), document.size(), &offset, &count), 1);
  EXPECT_EQ(count, 98);
  EXPECT_EQ(document.substr(static_cast<size_t>(offset), 98), image);

  // Keywords match in any case. \wbitmap must be 0, and there must be a {\pict group with data
  // after \bin. An oversized count is clamped to 2147483647, and text before {\rtf1 is refused.
  // Each miss resets count to 0, since the previous case's value would otherwise remain.
  const struct {
    const char *text;
    int found;
    int32_t count;
  } cases[] = {
      {"{\\RTF1 {\\PICT\\WBITMAP0\\BIN12 BM", 1, 12},
      {"{\\rtf1 {\\pict\\wbitmap1\\bin12 BM", 0, 0},
      {"{\\rtf1 {\\pict\\wbitmap0\\bin12", 0, 0},
      {"{\\rtf1 \\wbitmap0\\bin12 BM", 0, 0},
      {"{\\rtf1 {\\pict\\wbitmap0\\bin99999999999 BM", 1, 2147483647},
      {"plain {\\rtf1 {\\pict\\wbitmap0\\bin12 BM", 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(pixveil::FindRtfPicture(c.text, std::strlen(c.text), &offset, &count), c.found);
    EXPECT_EQ(count, c.count);
  }
  // The reader stops at the first zero byte.
  const std::string cut = std::string("{\\rtf1 {\\pict\0\\wbitmap0\\bin12 BM", 32);
  // The full length is passed, but the zero byte inside the keywords hides the picture from the
  // reader.
  EXPECT_EQ(pixveil::FindRtfPicture(cut.data(), cut.size(), &offset, &count), 0);
}

#ifdef __linux__
TEST(RtfWrapper, FullTemporaryDiskIsReportedAsSuch) {
  // Documents beyond 100 MB are joined through the temporary directory; a
  // 64 KiB file system there stands in for a full disk.
  const std::string small = (std::filesystem::temp_directory_path() / "pixveil-small-temp").string();
  std::filesystem::create_directories(small);
  // Mounting needs privileges, so without them the test is skipped instead of failing.
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small file system here";
  {
    testing_support::ScopedEnv temp("TEMP", small);
    // One byte over 104857600 (100 × 1048576) forces the writer to join the document through the
    // small temporary directory.
    std::string image(104857600 + 1, '\0');
    image[0] = 'B';
    image[1] = 'M';
    pixveil::ErrorCode code = pixveil::kOk;
    OwnedString document(pixveil::WriteRtfDocument(image.data(), static_cast<int32_t>(image.size()), true, &code));
    EXPECT_FALSE(document);
    EXPECT_EQ(code, pixveil::kNoDiskSpace);
  }
  // The mount is undone once the writer's block has ended, whatever the expectations found.
  umount(small.c_str());
  std::filesystem::remove(small);

  // PrintError writes to standard output, which is captured here to check the message text.
  testing::internal::CaptureStdout();
  pixveil::PrintError(pixveil::kNoDiskSpace);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Error: Not enough free disk space\n"), std::string::npos) << printed;
}
#endif

// Both separators split a path. An empty path gives "missing" as its directory part. A drive root
// keeps its backslash, and a drive prefix with no separator returns the whole text as both parts.
// A trailing doubled separator is cut from the directory, and ".." gives two empty parts.
TEST(PathHelpers, PartsOfThePattern) {
  const struct {
    const char *path;
    const char *directory;
    const char *name;
  } cases[] = {
      {"", "missing", ""},
      {"*.txt", "", "*.txt"},
      {"dir\\*.txt", "dir", "*.txt"},
      {"dir/sub/*.txt", "dir/sub", "*.txt"},
      {"C:\\*.txt", "C:\\", "*.txt"},
      {"C:*.txt", "C:*.txt", "C:*.txt"},
      {"\\*.txt", "\\", "*.txt"},
      {"a\\\\b\\\\", "a\\\\b", ""},
      {"..", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(pixveil::DirectoryPart(c.path), c.directory);
    EXPECT_EQ(pixveil::NamePart(c.path), c.name);
  }
  // A path of 260 characters gives an empty directory part.
  EXPECT_EQ(pixveil::DirectoryPart(std::string(260, 'a')), "");
  const std::string sep(1, os::kPathSeparator);
  // A separator is appended only when neither kind already ends the text. A bare drive and the
  // empty string are returned unchanged.
  EXPECT_EQ(pixveil::AddSeparator("out"), "out" + sep);
  EXPECT_EQ(pixveil::AddSeparator("out\\"), "out\\");
  EXPECT_EQ(pixveil::AddSeparator("out/"), "out/");
  EXPECT_EQ(pixveil::AddSeparator("C:"), "C:");
  EXPECT_EQ(pixveil::AddSeparator(""), "");
  // BaseName drops the directory and only the last extension. A path ending in a separator has no
  // base name.
  EXPECT_EQ(pixveil::BaseName("dir\\notes.rtf"), "notes");
  EXPECT_EQ(pixveil::BaseName("a.b.c"), "a.b");
  EXPECT_EQ(pixveil::BaseName("dir\\"), "");
}

TEST(PathHelpers, OnlyPlainNamesAreWritten) {
  // Any separator, drive prefix or UNC start, the dot names, the empty name, and C0 or DEL bytes
  // all make a name unplain.
  for (const char *name : {"a.txt", "report final.doc", "x"}) EXPECT_TRUE(os::IsPlainFileName(name)) << name;
  for (const char *name : {"", ".", "..", "../a", "a/b", "a\\b", "C:a", "\\\\server\\x", "a\x1b[2J.txt",
                           "tab\tname", "del\x7f", "bell\x07", "line\nbreak"})
    EXPECT_FALSE(os::IsPlainFileName(name)) << name;
}

// Each control byte is shown in caret form: ESC as ^[, BEL as ^G, NUL as ^@ and DEL as ^?. C1
// controls get "M-" before the caret form of the byte less 0x80, whether they arrive as UTF-8 or
// as raw bytes.
TEST(PathHelpers, NamesArePrintedWithTheirControlBytesVisible) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"x\x1b]0;owned\x07.txt", "x^[]0;owned^G.txt"},
      {std::string("nul\0", 4), "nul^@"},
      {"del\x7f", "del^?"},
      // C1 controls, as UTF-8 and as bytes outside UTF-8.
      {"x\xC2\x9B" "2J", "xM-^[2J"},
      {"\xC2\x80\xC2\x9F", "M-^@M-^_"},
      {"raw\x9D" "0;", "rawM-^]0;"},
#ifdef _WIN32
      {"caf\xC3\xA9", "caf\xE9"},  // text above ASCII is shown in the console's code page
#else
      {"caf\xC3\xA9 \xCE\xBB", "caf\xC3\xA9 \xCE\xBB"},  // text above ASCII is text, not control
#endif
  };
  for (const auto &c : cases) EXPECT_EQ(pixveil::VisibleName(c.name), c.shown) << c.shown;
}

TEST(PathHelpers, ControlCharactersOfEveryKindAreFound) {
  // Controls include C0, DEL, and C1 both as UTF-8 (C2 80 to C2 9F) and as raw bytes. The no-break
  // space C2 A0, other UTF-8 and the raw byte E9 are not controls.
  for (const char *name : {"a\x1b.txt", "del\x7f", "x\xC2\x9D" "0;PWN", "\xC2\x80", "\xC2\x9F", "raw\x90"})
    EXPECT_TRUE(pixveil::HasControlCharacter(name)) << name;
  for (const char *name : {"plain.txt", "caf\xC3\xA9", "nbsp\xC2\xA0", "\xCE\xBB", "\xE2\x82\xAC", "raw\xE9"})
    EXPECT_FALSE(pixveil::HasControlCharacter(name)) << name;
}

// A name is stored in the code page only when those bytes read back as the
// same name; either way it reads back unchanged.
TEST(PathHelpers, StoredNamesReadBackUnchanged) {
  // Code-page storage is kept only when it reads back without ambiguity. Names whose code-page
  // bytes would themselves read as valid UTF-8, and names with no code-page form, stay as UTF-8.
  const struct {
    std::string name;
    std::string stored;
  } cases[] = {
      {"plain.txt", "plain.txt"},
      {"caf\xC3\xA9.txt", "caf\xE9.txt"},
      {"\xE2\x82\xAC" "5", "\x80" "5"},
      {"\xC3\x83\xC2\xA9.txt", "\xC3\x83\xC2\xA9.txt"},  // as code-page bytes it would read as UTF-8
      {"\xC3\x82\xC2\xA3" "5.txt", "\xC3\x82\xC2\xA3" "5.txt"},
      {"\xCE\xBB.txt", "\xCE\xBB.txt"},  // no code-page form
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(pixveil::StoredName(c.name), c.stored);
    // Whichever form is stored, reading it back gives the original name.
    EXPECT_EQ(pixveil::NameFromStored(pixveil::StoredName(c.name)), c.name);
  }
}

TEST(AskKeyList, RangesAndErrors) {
  // The result counts the keys listed. Letters are upper-cased, ranges are expanded, and
  // duplicates, spaces and a dash with nothing before it are dropped. The errors are -1 for a
  // dangling dash, -2 for a range ending outside letters and digits, -3 for a descending range and
  // -4 for no keys.
  const struct {
    const char *keys;
    int result;
    const char *list;
  } cases[] = {
      {"YNAQ", 4, "YNAQ"}, {"ynaq", 4, "YNAQ"}, {"a-c", 3, "ABC"}, {"A-D", 4, "ABCD"},
      {" -yn", 2, "YN"},    {"yny", 2, "YN"},    {"c-a", -3, ""},   {"a-", -1, ""},
      {"a-#", -2, ""},      {"", -4, ""},        {"1-3x", 4, "123X"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keys);
    char list[257] = {0};
    EXPECT_EQ(pixveil::ParseKeyList(c.keys, list, sizeof list), c.result);
    // The list is compared only on success, since an error may leave it partly written.
    if (c.result >= 0) {
      EXPECT_STREQ(list, c.list);
    }
  }
}

TEST(GroupDigits, ThousandsSeparated) {
  // Commas go every three digits from the right, and a minus sign stays in front of the first
  // group.
  EXPECT_EQ(pixveil::GroupDigits(0), "0");
  EXPECT_EQ(pixveil::GroupDigits(999), "999");
  EXPECT_EQ(pixveil::GroupDigits(1000), "1,000");
  EXPECT_EQ(pixveil::GroupDigits(1234567), "1,234,567");
  EXPECT_EQ(pixveil::GroupDigits(-1234), "-1,234");
}

// ---- streaming ---------------------------------------------------------------

TEST(Streaming, TheLoadedLibraryOffersEveryChunkedExport) {
  // Streaming returns the table of bound chunked exports, or null when streaming cannot be used.
  const pixveil::StreamingExports *exports = pixveil::Streaming();
  ASSERT_NE(exports, nullptr) << "the tool would not stream with this library";
  // The bound names reach the library's own functions.
  char bound[62], direct[62];
  // Both calls fill a 62-byte buffer, and the results and all 62 bytes must agree.
  EXPECT_EQ(exports->bmpHeader(5, 0x112233, 0x445566, bound), BMPHeader(5, 0x112233, 0x445566, direct));
  EXPECT_EQ(std::string(bound, sizeof bound), std::string(direct, sizeof direct));
  QuendleRle *decoder = exports->rleDecoderStart();
  ASSERT_NE(decoder, nullptr);
  // A decoder that is never fed still ends with -1.
  EXPECT_EQ(exports->rleStreamEnd(decoder), -1);
  testing_support::ScopedEnv wholeFile("PIXVEIL_WHOLE_FILE", "1");
  // With PIXVEIL_WHOLE_FILE set, Streaming gives null even though the exports are present.
  EXPECT_EQ(pixveil::Streaming(), nullptr) << "the whole-file way cannot be chosen";
}

// The judge, fed in pieces of any size, reaches the verdict and the stream
// length of the library's whole-buffer calls, and stops wanting bytes as
// soon as a zero byte has settled the answer.
TEST(CompressionJudge, AgreesWithTheWholeBufferVerdictFedInAnyPieces) {
  const pixveil::StreamingExports *exports = pixveil::Streaming();
  ASSERT_NE(exports, nullptr);
  // The fixed seed makes the contents and piece sizes the same on every run.
  std::mt19937 generator(42);
  // Builds short labels followed by runs of 1 to 400 'r' bytes, cut to exactly size bytes.
  auto runs = [&](size_t size) {
    std::string text;
    while (text.size() < size) text += "line " + std::to_string(generator() % 1000) + std::string(1 + generator() % 400, 'r');
    text.resize(size);
    return text;
  };
  std::string words;
  while (words.size() < 300000) words += "word " + std::to_string(generator() % 97) + " ";
  std::string random(300000, '\0');
  for (char &byte : random) byte = static_cast<char>(generator());
  std::string zeroThenRuns = runs(200000);
  zeroThenRuns[10] = '\0';
  std::string lateZero = runs(200000);
  lateZero[150000] = '\0';
  // Worth it only when measured against the text up to the zero byte.
  std::string runsZeroRandom = runs(100000) + std::string(1, '\0') + random.substr(0, 50000);
  // The first 2 MiB are runs, enough for a guess, followed by "aab" repeats up to 7 MiB that
  // cancel the gain. The guess is expected to say worth it while the final verdict may differ.
  std::string runsThenPairs = runs(1 << 21);
  while (runsThenPairs.size() < 7u << 20) runsThenPairs += "aab";
  const struct {
    const char *title;
    std::string content;
    bool decidedEarly;  // Done before the last byte
    bool guessedWorth;  // LikelyWorth on the way (a guess needs 2 MiB)
  } cases[] = {
      {"runs", runs(300000), false, false},
      {"runs over the stretch a guess needs", runs(3 << 20), false, true},
      {"words", words, false, false},
      {"random bytes", random, true, false},
      {"a zero byte at the start", zeroThenRuns, true, false},
      {"a zero byte late", lateZero, false, false},
      {"runs, a zero byte, random bytes", runsZeroRandom, false, false},
      {"runs, then pairs that undo them: a wrong guess", runsThenPairs, false, true},
      {"one byte", "x", false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    OwnedString whole(os::NewByteString(c.content.data(), static_cast<uint32_t>(c.content.size())));
    // The whole-buffer verdict, which the judge's result must match.
    const bool worth = RLECompressible(whole.get()) != 0;
    const auto size = static_cast<uint32_t>(c.content.size());
    pixveil::CompressionJudge judge(*exports, size);
    ASSERT_TRUE(judge.Ready());
    bool guessedWorth = false;
    while (!judge.Done()) {
      // Each piece is random, between 1 and 200000 bytes, and never reaches past the end of the
      // content.
      const size_t piece = std::min<size_t>(1 + generator() % 200000, size - judge.Offset());
      ASSERT_TRUE(judge.Feed(c.content.data() + judge.Offset(), piece));
      guessedWorth = guessedWorth || judge.LikelyWorth();
    }
    // An offset below the size means the judge stopped before the last byte.
    EXPECT_EQ(judge.Offset() < size, c.decidedEarly);
    EXPECT_EQ(judge.Worth(), worth);
    EXPECT_EQ(guessedWorth, c.guessedWorth);
    if (worth) {
      OwnedString stream;
      int32_t streamLength = 0;
      ASSERT_EQ(RLECompress(whole.get(), stream.ref(), &streamLength), -1);
      // RLECompress's stream is 8 bytes longer than the count of encoded bytes the judge reports.
      EXPECT_EQ(judge.EncodedCount() + 8, static_cast<uint32_t>(streamLength));
    }
  }
}

// Gives each test a scratch directory through WriteFile, Path and Exists.
class StreamPayloadTest : public testing_support::ScratchDirTest {};

TEST_F(StreamPayloadTest, WritesTheEncipheredPayloadOnlyWhenTheFileIsAsCounted) {
  const pixveil::StreamingExports *exports = pixveil::Streaming();
  ASSERT_NE(exports, nullptr);
  const std::string counted = std::string(900000, 'a') + "tail" + std::string(300000, 'b');
  // The expected stream and payload from the whole-buffer exports.
  OwnedString whole(os::NewByteString(counted.data(), static_cast<uint32_t>(counted.size())));
  OwnedString stream;
  int32_t streamLength = 0;
  ASSERT_EQ(RLECompress(whole.get(), stream.ref(), &streamLength), -1);
  // The encoded count is the whole-buffer stream length less its first 8 bytes.
  const auto encodedCount = static_cast<uint32_t>(streamLength - 8);
  const auto size = static_cast<uint32_t>(counted.size());
  // Cycling a, b, c leaves no runs, so this content encodes longer than the counted text while
  // having the same size.
  std::string withoutRuns(counted.size(), '\0');
  for (size_t i = 0; i < withoutRuns.size(); ++i) withoutRuns[i] = static_cast<char>('a' + i % 3);

  const struct {
    const char *title;
    std::string content;
    bool compressed;
    uint32_t encodedCount;
    int code;
  } cases[] = {
      {"as counted", counted, false, 0, pixveil::kOk},
      {"as counted, compressed", counted, true, encodedCount, pixveil::kOk},
      {"grew by a byte", counted + "x", false, 0, pixveil::kReadMismatch},
      {"shrank", counted.substr(0, counted.size() - 1), false, 0, pixveil::kReadMismatch},
      {"grew, compressed", counted + "x", true, encodedCount, pixveil::kReadMismatch},
      {"other bytes of the same size, compressed", std::string(counted.size(), 'c'), true, encodedCount,
       pixveil::kReadMismatch},
      // Caught while the stream runs past its count, before the cipher is
      // fed more than it was started for.
      {"other bytes of the same size that encode longer, compressed", withoutRuns, true, encodedCount,
       pixveil::kReadMismatch},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    WriteFile("in.bin", c.content);
    pixveil::InputFile file(os::OpenFile(Path("in.bin").c_str(), "rb"));
    ASSERT_TRUE(file);
    // The cipher is started for exactly the payload: 8 plus the encoded count when compressed, or
    // the raw size otherwise.
    const uint32_t payloadLength = c.compressed ? 8 + c.encodedCount : size;
    QuendleCipher *cipher = exports->cipherStart("password", "580764105573", -1, static_cast<int32_t>(payloadLength));
    ASSERT_NE(cipher, nullptr);
    pixveil::ProblemDetail detail;
    auto output = std::make_unique<pixveil::Sink>(Path("out.bin"), "in.bin", &detail);
    ASSERT_EQ(output->Open(), pixveil::kOk);
    const pixveil::ErrorCode code =
        pixveil::StreamPayload(*exports, {size, c.compressed, c.encodedCount}, file.get(), cipher, output.get());
    // The cipher is ended before the code is checked, so every case releases it.
    exports->cipherEnd(cipher);
    EXPECT_EQ(code, c.code);
    // A Sink destroyed without Commit must leave no output file behind.
    if (code != pixveil::kOk) {
      output.reset();
      EXPECT_FALSE(Exists(Path("out.bin")));
      continue;
    }
    ASSERT_EQ(output->Commit(), pixveil::kOk);
    std::string expected = c.compressed ? std::string(stream.get(), stream.size()) : counted;
    // The expected bytes come from enciphering the whole stream or text in one call with the same
    // password, second argument and flag as CipherStart.
    ASSERT_EQ(EncryptString(&expected[0], static_cast<int32_t>(expected.size()), "password", "580764105573", -1), -1);
    std::ifstream written(Path("out.bin"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(bytes == expected) << "the streamed payload differs from the whole-buffer one";
    written.close();
    std::filesystem::remove(Path("out.bin"));
  }
}

// Numbered chunks through the three stages: every stage sees them in order,
// one chunk at a time whichever thread runs it, and a stage that gives up
// stops the others without a hang, its code the pipeline's result. Each stage
// fails with a code of its own.
struct PipelineRun {
  pixveil::ErrorCode result;
  // Chunk numbers in the order the transform and consume stages saw them.
  std::vector<int> transformed, consumed;
  bool overlapped;  // two reads, or two writes, at once
};

// Each stage fails with its own code, so the pipeline's result shows which stage stopped the run.
constexpr pixveil::ErrorCode kProduceFails = pixveil::kReadMismatch;
constexpr pixveil::ErrorCode kTransformFails = pixveil::kDecryptionFailure;
constexpr pixveil::ErrorCode kConsumeFails = pixveil::kWriteFailed;

// With pauses, each stage waits up to 0.1 ms per chunk, differently for each
// chunk, so that the threads fall behind one another and the calling thread
// takes turns at reading and writing.
PipelineRun RunNumbered(int chunks, int failProduce, int failTransform, int failConsume, size_t slots = 3,
                        bool pauses = false) {
  // The result starts as kNothingDone until RunPipeline's code replaces it.
  PipelineRun run{pixveil::kNothingDone, {}, {}, false};
  // A fetch_add that returns nonzero means another produce or consume call is already inside its
  // stage.
  std::atomic<int> reading{0}, writing{0};
  std::atomic<bool> overlapped{false};
  // The pause length mixes the chunk number with the stage number, so successive chunks and stages
  // wait for different times below 100 microseconds.
  const auto pause = [pauses](int n, unsigned stage) {
    if (pauses) std::this_thread::sleep_for(std::chrono::microseconds((static_cast<unsigned>(n) * 2654435761u + stage) % 100));
  };
  int next = 0;
  pixveil::PipelineStages stages;
  stages.produce = [&](pixveil::Chunk &chunk, bool *more) {
    if (reading.fetch_add(1) != 0) overlapped = true;
    pause(next, 0);
    reading.fetch_sub(1);
    // A failing read returns before filling the chunk, after its counter has already been
    // released.
    if (next == failProduce) return kProduceFails;
    std::memcpy(chunk.bytes.get(), &next, sizeof next);
    chunk.size = sizeof next;
    *more = ++next < chunks;
    return pixveil::kOk;
  };
  stages.transform = [&](pixveil::Chunk &chunk) {
    int n;
    std::memcpy(&n, chunk.bytes.get(), sizeof n);
    pause(n, 1);
    if (n == failTransform) return kTransformFails;
    run.transformed.push_back(n);
    return pixveil::kOk;
  };
  stages.consume = [&](pixveil::Chunk &chunk) {
    if (writing.fetch_add(1) != 0) overlapped = true;
    int n;
    std::memcpy(&n, chunk.bytes.get(), sizeof n);
    pause(n, 2);
    writing.fetch_sub(1);
    if (n == failConsume) return kConsumeFails;
    run.consumed.push_back(n);
    return pixveil::kOk;
  };
  // slots is the number of chunks the stages may hold at once.
  run.result = pixveil::RunPipeline(slots, 16, stages);
  run.overlapped = overlapped;
  return run;
}

TEST(Pipeline, ChunksPassEveryStageInOrder) {
  const struct {
    int chunks;
    size_t slots;
    bool pauses;
  } cases[] = {
      {1, 3, false}, {2, 3, false}, {3, 3, false}, {500, 3, false},
      {1, 1, false}, {500, 1, false}, {300, 1, true}, {300, 2, true}, {300, 4, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.chunks << " chunks, " << c.slots << " slots" << (c.pauses ? ", pauses" : ""));
    PipelineRun run = RunNumbered(c.chunks, -1, -1, -1, c.slots, c.pauses);
    EXPECT_EQ(run.result, pixveil::kOk);
    std::vector<int> expected(static_cast<size_t>(c.chunks));
    for (int i = 0; i < c.chunks; ++i) expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(run.transformed, expected);
    EXPECT_EQ(run.consumed, expected);
    // No two reads and no two writes may run at the same time.
    EXPECT_FALSE(run.overlapped);
  }
}

TEST(Pipeline, AStageThatGivesUpStopsTheRun) {
  const struct {
    const char *title;
    int failProduce, failTransform, failConsume;
    pixveil::ErrorCode result;
  } cases[] = {
      {"first read fails", 0, -1, -1, kProduceFails},
      {"a later read fails", 200, -1, -1, kProduceFails},
      {"the cipher refuses", -1, 7, -1, kTransformFails},
      {"a write fails", -1, -1, 3, kConsumeFails},
      {"the last write fails", -1, -1, 399, kConsumeFails},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    PipelineRun run = RunNumbered(400, c.failProduce, c.failTransform, c.failConsume);
    EXPECT_EQ(run.result, c.result);
    // Nothing after the failure is written.
    const int stop = c.failProduce >= 0 ? c.failProduce : c.failTransform >= 0 ? c.failTransform : c.failConsume;
    // At most stop chunks are written, and those written are 0, 1, 2 and so on, in order.
    EXPECT_LE(run.consumed.size(), static_cast<size_t>(stop));
    for (size_t i = 0; i < run.consumed.size(); ++i) EXPECT_EQ(run.consumed[i], static_cast<int>(i));
  }
}

}  // namespace
