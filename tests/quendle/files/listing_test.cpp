#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "platform/files.h"
#include "quendle.h"
#include "support/array_support.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ArrayResult;

const std::string kSep(1, platform::PathSeparator());
// A name of the longest length a component may have: 255 bytes.
const std::string kLongName = std::string(251, 'L') + ".txt";

struct Listing {
  bool isArray;
  int32_t lowerBound;
  std::vector<std::string> names;  // sorted: the system's order is its own
};

Listing List(const char *path, const char *patterns, int16_t base, int32_t ignoreCase) {
  QVariant result;
  result.vt = 0x1234;  // a slot the caller has not cleared
  EXPECT_EQ(ListFiles(&result, path, patterns, base, ignoreCase), &result);
  ArrayResult array = testing_support::TakeArrayResult(&result);
  Listing listing{array.isArray, array.lowerBound, array.Texts()};
  for (const auto &element : array.elements) EXPECT_TRUE(element.has_value()) << "every element is filled";
  std::sort(listing.names.begin(), listing.names.end());
  return listing;
}

class ListFilesTest : public testing_support::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    for (const char *name : {"a.txt", "B.TXT", "c.doc", "noext", "several.dots.tar.gz", ".hidden", "..two",
                             "Mixed.txt", "mixed.txt"})
      WriteFile("tree/" + std::string(name), name);
    WriteFile("tree/" + kLongName, "long");
    MakeDir("tree/sub.dir");
    WriteFile("tree/sub.dir/inner.txt", "not listed");
    MakeDir("tree/empty");
    // Names that differ only in case are two files where the file system
    // tells them apart (Linux), one where it does not (Windows).
    size_t mixed = 0;
    for (const auto &entry : fs::directory_iterator(Path("tree")))
      if (entry.path().filename().string() == "Mixed.txt" || entry.path().filename().string() == "mixed.txt") ++mixed;
    bothCases_ = mixed == 2;
  }

  std::vector<std::string> Names(std::vector<std::string> names) const {
    if (!bothCases_) names.erase(std::find(names.begin(), names.end(), "mixed.txt"));
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Tree() const { return Path("tree"); }
  bool bothCases_ = false;
};

TEST_F(ListFilesTest, ListsTheFilesOfADirectory) {
  const std::vector<std::string> all = Names({"a.txt", "B.TXT", "c.doc", "noext", "several.dots.tar.gz", ".hidden",
                                              "..two", "Mixed.txt", "mixed.txt", kLongName});
  const std::vector<std::string> text = Names({"a.txt", "B.TXT", "Mixed.txt", "mixed.txt", kLongName});
  struct Case {
    std::string path;
    const char *patterns;
    int16_t base;
    int32_t ignoreCase;
    int32_t lowerBound;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {Tree(), nullptr, 0, 0, 0, all},
      {Tree() + kSep, "", 1, 0, 1, all},
      {Tree(), " , ,", -5, 0, 0, all},                      // a list without patterns filters nothing
      {Tree(), nullptr, 7, 0, 1, all},                      // the base is clamped to 0 or 1
      {Tree() + kSep + "*.txt", nullptr, 0, 0, 0, text},    // the system's search: any case
      {Tree() + kSep + "*.TXT", nullptr, 1, 0, 1, text},
      {Tree(), "*.txt, *.doc", 1, 1, 1, Names({"a.txt", "B.TXT", "c.doc", "Mixed.txt", "mixed.txt", kLongName})},
      {Tree(), "*.txt", 0, 0, 0, Names({"a.txt", "Mixed.txt", "mixed.txt", kLongName})},  // exact case
      {Tree(), "*.TXT", 0, 0, 0, {"B.TXT"}},
      {Tree(), "m*.txt", 0, 1, 0, Names({"Mixed.txt", "mixed.txt"})},
      {Tree(), ".*", 0, 0, 0, {"..two", ".hidden"}},
      {Tree(), "*.*.*", 0, 0, 0, {"..two", "several.dots.tar.gz"}},
      {Tree(), "noext,,c.doc", 0, 0, 0, {"c.doc", "noext"}},
      {Tree(), "?????", 0, 0, 0, {"..two", "B.TXT", "a.txt", "c.doc", "noext"}},
      {Tree() + kSep + "sub.dir", nullptr, 0, 0, 0, {}},  // a dotted last name is searched for itself
      {Tree() + kSep + "c.doc", nullptr, 1, 0, 1, {"c.doc"}},
      {Tree() + kSep + "c.doc", "*.txt", 1, 0, 1, {}},    // and still has to match the name patterns
      {Tree(), "*.zip", 0, 0, 0, {}},
      {Tree() + kSep + "*.zip", nullptr, 0, 0, 0, {}},
      {Path("tree/empty"), nullptr, 0, 0, 0, {}},
      {Path("missing"), nullptr, 0, 0, 0, {}},
      {"", nullptr, 0, 0, 0, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path + " | " + (c.patterns ? c.patterns : "(null)"));
    Listing listing = List(c.path.c_str(), c.patterns, c.base, c.ignoreCase);
    EXPECT_EQ(listing.isArray, !c.names.empty());
    if (listing.isArray) {
      EXPECT_EQ(listing.lowerBound, c.lowerBound);
    }
    EXPECT_EQ(listing.names, c.names);
  }
  EXPECT_FALSE(List(nullptr, "*.txt", 0, 0).isArray);
}

// The names of the files a search reports, in the order it reports them.
std::vector<std::string> SearchOrder(const std::string &pattern, const char *namePattern) {
  std::vector<std::string> names;
  platform::FoundEntry entry;
  platform::FileSearch *search = platform::FindFirstEntry(pattern.c_str(), &entry);
  if (!search) return names;
  do {
    if (!(entry.attributes & platform::kAttributeDirectory) &&
        (!namePattern || WildcardMatch(entry.name, namePattern, 0)))
      names.push_back(entry.name);
  } while (platform::FindNextEntry(search, &entry));
  platform::EndSearch(search);
  return names;
}

// Unsorted, the names must come in the order of the system's directory search.
std::vector<std::string> ListedInOrder(const std::string &path, const char *patterns) {
  QVariant result;
  ListFiles(&result, path.c_str(), patterns, 0, 0);
  return testing_support::TakeArrayResult(&result).Texts();
}

TEST_F(ListFilesTest, NamesComeInTheOrderOfTheDirectorySearch) {
  for (int i = 0; i < 40; ++i)
    WriteFile("tree/order" + std::to_string(i * 7919 % 1000) + (i % 3 ? ".txt" : ".dat"), "x");
  // Long names alike in their first 16 letters but for case.
  for (const char *name : {"abcdefghijklmnop", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPq.txt", "abcdefghijklmnopQ.dat",
                           "Abcdefghijklmnop.txt", "abcdefghijklmnoP.txt.x"})
    WriteFile("tree/" + std::string(name), "x");
  const std::string every = Tree() + kSep + "*.*";
  EXPECT_EQ(ListedInOrder(Tree(), nullptr), SearchOrder(every, nullptr));
  EXPECT_EQ(ListedInOrder(Tree(), "*.txt"), SearchOrder(every, "*.txt"));
  EXPECT_EQ(ListedInOrder(Tree() + kSep + "o*.dat", nullptr), SearchOrder(Tree() + kSep + "o*.dat", nullptr));
  EXPECT_GE(ListedInOrder(Tree(), "*.txt").size(), 26u);  // the fixture's own and the 26 made here
}

TEST_F(ListFilesTest, LinksCountAsWhatTheyPointAt) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links are a Linux fixture";
#else
  MakeDir("links");
  WriteFile("links/plain.txt", "x");
  fs::create_directory_symlink(Path("tree/sub.dir"), Path("links/to_dir.txt"));
  fs::create_symlink(Path("links/plain.txt"), Path("links/to_file.txt"));
  fs::create_symlink(Path("links/missing"), Path("links/dangling.txt"));
  // A link to a directory is a directory; a dangling link is still an entry.
  EXPECT_EQ(List(Path("links").c_str(), nullptr, 0, 0).names,
            (std::vector<std::string>{"dangling.txt", "plain.txt", "to_file.txt"}));
  EXPECT_EQ(List((Path("links") + "/*.txt").c_str(), "*file*", 0, 0).names, std::vector<std::string>{"to_file.txt"});
#endif
}

TEST_F(ListFilesTest, RelativePathsStartAtTheCurrentDirectory) {
  const fs::path saved = fs::current_path();
  fs::current_path(Path("tree"));
  Listing here = List(".", "*.doc", 0, 0);
  Listing inner = List("sub.dir\\*.txt", nullptr, 0, 0);
  Listing up = List("..\\tree\\c.*", nullptr, 0, 0);
  fs::current_path(saved);
  EXPECT_EQ(here.names, std::vector<std::string>{"c.doc"});
  EXPECT_EQ(inner.names, std::vector<std::string>{"inner.txt"});
  EXPECT_EQ(up.names, std::vector<std::string>{"c.doc"});
}

// A pattern list longer than 1024 characters is read up to there only.
TEST_F(ListFilesTest, PatternListIsReadUpTo1024Characters) {
  const std::string fits = std::string(1019, ' ') + "c.doc";
  const std::string cut = std::string(1020, ' ') + "c.doc";  // leaves "c.do"
  EXPECT_EQ(List(Tree().c_str(), fits.c_str(), 0, 0).names, std::vector<std::string>{"c.doc"});
  EXPECT_FALSE(List(Tree().c_str(), cut.c_str(), 0, 0).isArray);
}

}  // namespace
