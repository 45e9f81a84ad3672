/*
 * Checks ParseBookArguments from words to result: accepted command lines by the fields they fill,
 * refused ones by the text left in problem. The Parse helper builds the argc and argv that main
 * would get, so no process is started and the file names need not exist.
 */
#include "tools/zdkbook/book_arguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace zdkbook {
namespace {

BookArguments Parse(std::vector<std::string> words) {
  // The program name is static and words is this call's own copy, so every argv pointer is valid
  // until Parse returns. The tests read the result after that: it must own its strings, not point
  // into argv.
  static std::string program = "zdkbook";
  std::vector<char*> argv{program.data()};
  for (std::string& w : words) argv.push_back(w.data());
  return ParseBookArguments(static_cast<int>(argv.size()), argv.data());
}

TEST(ParseBookArgumentsTest, TakesSourcesDirectoryAndTheOptionsOfBothSteps) {
  BookArguments b = Parse({"a.md", "-o", "out/book", "--break", "2", "--id=DOC", "b.txt", "--width", "70",
                           "--pictures", "16", "--keywords", "headings"});
  EXPECT_EQ(b.problem, "");
  EXPECT_EQ(b.directory, "out/book");
  EXPECT_EQ(b.breakLevel, 2);
  EXPECT_EQ(b.id, "DOC");
  EXPECT_EQ(b.conversion.files, (std::vector<std::string>{"a.md", "b.txt"}));
  EXPECT_EQ(b.conversion.width, 70);
  EXPECT_EQ(b.conversion.pictures, 16);
  EXPECT_EQ(b.conversion.headingKeywords, zdkobj::HeadingKeywords::kLevels1And2);
}

// From the fourth row on, each case starts with a valid "a.md -o b" and adds one bad option, so
// the message can come from that option alone. Messages are compared whole, so rewording one in
// the parser means changing it here.
TEST(ParseBookArgumentsTest, RefusesWhatWouldNotMakeABook) {
  struct Case {
    std::vector<std::string> words;
    std::string problem;
  } cases[] = {
      {{"a.md"}, "no book directory (-o DIR)"},
      {{"-o", "book"}, "no source files"},
      {{"a.md", "-o"}, "-o needs the book's directory"},
      {{"a.md", "-o", "b", "--break", "9"}, "--break takes a heading level from 1 to 8, or 0 for the builder's choice"},
      // The identifier starts every module's file name: no path can hide in it.
      {{"a.md", "-o", "b", "--id", "../x"}, "--id takes 1 to 3 letters, digits, _ or -"},
      {{"a.md", "-o", "b", "--id", "ABCD"}, "--id takes 1 to 3 letters, digits, _ or -"},
      {{"a.md", "-o", "b", "--width", "95"}, "--width takes a number from 1 to 78 (the reader shows 78 columns), not \"95\""},
      {{"a.md", "-o", "b", "--dump"}, "unknown option --dump"},
      {{"a.md", "-o", "b", "--from"}, "--from needs a format (man, markdown, kit, rst, org, html, docbook, epub, latex, ...)"},
      {{"a.md", "-o", "b", "--from", "r;m"}, "--from takes a format name such as man, rst, org, html or docbook, not \"r;m\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.words).problem, c.problem);
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_EQ(Parse({"a.txt", "-o", "b", "--from=rst"}).from, "rst");
}

}  // namespace
}  // namespace zdkbook
