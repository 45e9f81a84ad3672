#include "bookformat/book_ceilings.h"

#include <gtest/gtest.h>

#include "bookformat/object_record.h"
#include "tests/support/temp_directory.h"

namespace bookformat {
namespace {

ObjectRecord Line(std::string text, int level = 0) {
  ObjectRecord r;
  r.text = std::move(text);
  r.level = static_cast<int16_t>(level);
  return r;
}

TEST(BookCeilings, NumbersAreWrittenWithThousandsSeparators) {
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(33000), "33,000");
  EXPECT_EQ(GroupedNumber(2147483647), "2,147,483,647");
  EXPECT_EQ(TooManyModulesText(33000),
            "a book holds at most 32,767 modules; this one would have 33,000: raise the break level or make two books");
}

TEST(BookCeilings, KeywordEntriesAreCountedAsTheModulesWriteThem) {
  struct Case {
    const char* text;
    long long entries;
  } cases[] = {
      {"#KEYWORD word", 1}, {"#keyword word", 1}, {"#KEYWORDS", 1}, {"#KEY word", 0}, {"#TITLE \xF3x\xF2", 0},
      {"plain", 0},         {"\xF3one\xF2 and \xF3two\xF2", 2},     {"open \xF3rest", 1},
      // Without a closing mark the rest is the keyword, and the search for
      // the next 0xF3 goes on inside it.
      {"\xF3" "a \xF3" "b", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(KeywordEntriesOf(c.text), c.entries) << c.text;
}

TEST(BookCeilings, TheShapeCountsTheModuleFileListAsTheBuilderWritesIt) {
  BookCensus census;
  for (const ObjectRecord& r : {Line("#TITLE t"), Line("before"), Line("A", 1), Line("x \xF3k\xF2"), Line("B", 2),
                                Line("#KEYWORD k"), Line("C", 1), Line("hidden", 9)})
    census.Add(EncodeObjectRecord(r));
  // Break level 1: contents, module 0 (it holds "before"), two chapters,
  // the keyword index.
  EXPECT_EQ(census.Shape(1).ModuleListLines(), 5);
  EXPECT_EQ(census.Shape(2).ModuleListLines(), 6);
  EXPECT_EQ(census.Shape(1).keywords, 2);
  EXPECT_EQ(census.Shape(1).textLines, 6);
  // The level-1 headings are 3 lines apart: the automatic choice is 1.
  EXPECT_EQ(census.Shape(0).ModuleListLines(), 5);
  EXPECT_EQ(census.Shape(0).Problem(), "");

  BookCensus plain;
  plain.Add(EncodeObjectRecord(Line("text")));
  EXPECT_EQ(plain.Shape(1).ModuleListLines(), 1);  // one module, named like the contents
}

TEST(BookCeilings, AnObjectFileIsJudgedBeforeItIsBuilt) {
  test_support::TempDirectory dir;
  std::vector<ObjectRecord> records;
  for (int i = 0; i < 33000; ++i) records.push_back(Line("C", 1));
  WriteObjectFile(dir.Dir() + "BIG.OBJ", records);
  EXPECT_EQ(ObjectFileProblem(dir.Dir() + "BIG.OBJ", 1), TooManyModulesText(33002));
  records.resize(32765);
  WriteObjectFile(dir.Dir() + "BIG.OBJ", records);
  EXPECT_EQ(ObjectFileProblem(dir.Dir() + "BIG.OBJ", 1), "");
  records.push_back(Line("one more", 2));
  WriteObjectFile(dir.Dir() + "BIG.OBJ", records);
  EXPECT_EQ(ObjectFileProblem(dir.Dir() + "BIG.OBJ", 1), "");
  EXPECT_EQ(ObjectFileProblem(dir.Dir() + "BIG.OBJ", 2), TooManyModulesText(32768));
  // A file that cannot be read is for the builder to report.
  EXPECT_EQ(ObjectFileProblem(dir.Dir() + "MISSING.OBJ", 1), "");
}

}  // namespace
}  // namespace bookformat
