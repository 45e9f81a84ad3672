/*
 * Pins the file-name patterns and the markup bytes as literal strings, so a changed constant or
 * number format shows up as a mismatch. The name tests call the functions directly, and the last
 * test checks the inline helpers and byte constants of markup.h.
 */
#include "bookformat/book_names.h"

#include <gtest/gtest.h>

#include "bookformat/markup.h"

namespace bookformat {
namespace {

TEST(BookNames, ModuleAndContinuationNames) {
  EXPECT_EQ(ModuleFileName("ZDT", 3), "ZDT00003.ZDX");
  EXPECT_EQ(ModuleFileName("A", 0), "A00000.ZDX");
  // 32767 is the largest 16-bit signed number and already fills the five digits, so no zero is
  // added.
  EXPECT_EQ(ModuleFileName("ZDT", 32767), "ZDT32767.ZDX");
  EXPECT_EQ(TocContinuationName(1), "{ZDT}1.TOC");
  EXPECT_EQ(KeywordContinuationName("ZDT", 12), "ZDT12.KYW");
}

TEST(BookNames, OnlyTheLastComponentLosesItsExtension) {
  struct Case {
    const char* name;
    const char* stem;
  } cases[] = {
      {"ZDT.TOC", "ZDT"},           {"./out/ZDT.TOC", "./out/ZDT"}, {"../books/guide.v2.toc", "../books/guide"},
      {"~/.cache/BOOK", "~/.cache/BOOK"}, {"C:\\BOOK.D\\MAIN.TOC", "C:\\BOOK.D\\MAIN"}, {"../books/", "../books/"},
      {"NAME", "NAME"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutExtension(c.name), c.stem) << c.name;
}

TEST(BookNames, ModuleListLinesAreCutAtABarFromTheSecondPosition) {
  struct Case {
    const char* line;
    const char* name;
  } cases[] = {
      {"ZDT00001.ZDX                                ", "ZDT00001.ZDX"},
      {"  ZDT.TOC|Contents", "ZDT.TOC"},
      {"|odd", "|odd"},
      {"A|B|C", "A"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ModuleListFileName(c.line), c.name) << c.line;
}

TEST(Markup, LinkPrefixAndControlLineBytes) {
  EXPECT_EQ(LinkPrefix("ZDT00001.ZDX", 2), "\x11ZDT00001.ZDX,2\x16");
  // The first operand has to be a std::string: a char plus a const char* would move the pointer
  // instead of joining text.
  EXPECT_EQ(std::string(1, kLinkStart) + kUnknownTarget + kLinkTextStart, "\x11Unknown.Fil,1\x16");
  EXPECT_EQ(ControlLine(kTitleLetter, "Keyword Index"), "\x1BTKeyword Index");
  EXPECT_EQ(std::string({kLinkEnd, kKeywordStart, kKeywordEnd, kHeadingMark}), "\x10\xF3\xF2\x18");
}

}  // namespace
}  // namespace bookformat
