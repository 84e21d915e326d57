/*
 * Checks RTFGetHeader, which returns the head of an RTF document as a new ByteString and writes
 * its byte length through a pointer. The tests compare it with a generated case table and try
 * several default-language control words. They check that documents with missing pieces give null
 * and length 0, and that 100000 unclosed groups are read in one pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quendle.h"
#include "support/bytestring_support.h"
#include "support/exact_text.h"

namespace {

#include "rtf_header_cases.inc"

using testing_support::ExactText;
using testing_support::Take;

TEST(RTFGetHeader, AgreesWithTheScanningModelOnGeneratedDocuments) {
  struct Case {
    const char *document, *header;
  };
  const Case cases[] = {QUENDLE_RTF_HEADER_CASES};
  for (const Case &c : cases) {
    int32_t length = -1;
    std::string header = Take(RTFGetHeader(ExactText(c.document).get(), &length));
    // A null expected header in the table means there is none, so the returned text must then be
    // empty.
    EXPECT_EQ(header, c.header ? c.header : "") << c.document;
    // The reported length must equal the bytes actually returned, which makes it 0 whenever no
    // header is found.
    EXPECT_EQ(length, static_cast<int32_t>(header.size())) << c.document;
  }
}

TEST(RTFGetHeader, RecognisesTheDefaultLanguageInBothSpellings) {
  for (const char *word : {"\\deflang1033", "\\DEFLANG1033", "\\defang1033", "\\deflangfe2052"}) {
    const std::string document = std::string("{\\rtf1\\ansi") + word + "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\pard Text}";
    int32_t length = 0;
    EXPECT_EQ(Take(RTFGetHeader(document.c_str(), &length)), document.substr(0, document.find("Text"))) << word;
  }
}

TEST(RTFGetHeader, MissingPiecesGiveNullAndLengthZero) {
  int32_t length = 99;
  // Without a length pointer there is nowhere to report zero, but the call must still return null
  // here.
  EXPECT_EQ(RTFGetHeader("{\\rtf1\\ansi x", nullptr), nullptr);
  for (const char *document : {static_cast<const char *>(nullptr), "", "Hello", "{\\rtf1", "{\\rtf1\\ansi}", " {\\rtf"}) {
    length = 99;
    EXPECT_EQ(RTFGetHeader(document, &length), nullptr) << (document ? document : "(null)");
    EXPECT_EQ(length, 0) << (document ? document : "(null)");
  }
}

TEST(RTFGetHeader, UnclosedGroupsAreReadInOnePass) {
  // Each "{\colortbl" without a "}" would send a naive scanner to the end of
  // the text again.
  std::string document = "{\\rtf1";
  for (int i = 0; i < 100000; ++i) document += "{\\colortbl\\fcharset";
  document += "body";
  int32_t length = 0;
  // "{\rtf1" is 6 bytes and each of the 100000 repeats is 19, so the header is 1,900,006 bytes:
  // everything but the trailing "body".
  EXPECT_EQ(Take(RTFGetHeader(ExactText(document).get(), &length)).size(), document.size() - 4);
  EXPECT_EQ(length, static_cast<int32_t>(document.size() - 4));
}

}  // namespace
