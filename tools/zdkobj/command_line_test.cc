/*
 * Drives the command line code from outside: word lists go through ParseArguments, and the
 * Arguments or hand-made diagnostics that result go on to OptionsFor, DiagnosticsText and
 * ReportDiagnostics. A refused command line shows only in the problem string, so tests of accepted
 * words compare it with "" first. Many expectations quote the wording of messages, which ties a
 * change of that wording to these tests. One test writes a warnings file into the temporary
 * directory, reads it back and removes it.
 */
#include "tools/zdkobj/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zdkobj {
namespace {

// words is taken by value because argv needs pointers to writable characters. They are valid only
// until the return, which is enough: Arguments holds strings of its own.
Arguments Parse(std::vector<std::string> words) {
  std::vector<char*> argv;
  static std::string program = "zdkobj";
  argv.push_back(program.data());
  for (std::string& w : words) argv.push_back(w.data());
  return ParseArguments(static_cast<int>(argv.size()), argv.data());
}

TEST(ParseArgumentsTest, TakesTheOptionsAndTheFilesInOrder) {
  Arguments a = Parse({"a.md", "--width", "60", "--keywords=headings", "b.txt", "--pictures", "256",
                       "--strict", "--allow", "/", "--allow=.", "BOOK.OBJ"});
  EXPECT_EQ(a.problem, "");
  EXPECT_EQ(a.width, 60);
  EXPECT_EQ(a.headingKeywords, HeadingKeywords::kLevels1And2);
  EXPECT_EQ(a.pictures, 256);
  EXPECT_TRUE(a.strict);
  EXPECT_EQ(a.allowed, (std::vector<std::string>{"/", "."}));
  // The directories have to reach the placement as well, since the conversion sees ConvertOptions
  // and not Arguments.
  EXPECT_EQ(OptionsFor(a).placement.allowed, a.allowed);
  EXPECT_EQ(a.files, (std::vector<std::string>{"a.md", "b.txt", "BOOK.OBJ"}));
}

TEST(ParseArgumentsTest, DashIsAFileAndDoubleDashEndsTheOptions) {
  Arguments a = Parse({"--dump", "BOOK.OBJ", "-"});
  EXPECT_EQ(a.problem, "");
  EXPECT_EQ(a.files, (std::vector<std::string>{"BOOK.OBJ", "-"}));
  a = Parse({"--strict", "--", "--width", "-a.txt", "OUT.OBJ"});
  EXPECT_EQ(a.problem, "");
  EXPECT_TRUE(a.strict);
  // After "--" the word "--width" is a file name, so the width keeps its default and "-a.txt" is
  // no unknown option.
  EXPECT_EQ(a.width, kDefaultWidth);
  EXPECT_EQ(a.files, (std::vector<std::string>{"--width", "-a.txt", "OUT.OBJ"}));
}

TEST(ParseArgumentsTest, RefusesWhatTheReaderCouldNotShowOrTheOptionsDoNotTake) {
  struct Case {
    std::vector<std::string> words;
    std::string problem;
  } cases[] = {
      {{"--width", "79", "a", "b"},
       "--width takes a number from 1 to 78 (the reader shows 78 columns), not \"79\""},
      {{"--width=0", "a", "b"},
       "--width takes a number from 1 to 78 (the reader shows 78 columns), not \"0\""},
      {{"--width"}, "--width needs a value"},
      {{"--pictures", "8", "a", "b"}, "--pictures takes 16, 256 or auto, not \"8\""},
      {{"--keywords", "all"}, "--keywords takes headings or none, not \"all\""},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--allow"}, "--allow needs a value"},
      {{"--allow", "/no/such/directory", "a", "b"},
       "--allow takes a directory, and /no/such/directory is none"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.words).problem, c.problem);
}

TEST(DiagnosticsTextTest, NamesFileLineAndColumnAndCountsWhatItDoesNotShow) {
  std::vector<Diagnostic> ds;
  for (int i = 1; i <= 52; ++i) {
    ds.push_back({i, 2, "bad", false});
    ds.back().file = "a.md";
  }
  ds.push_back({9, 1, "odd", true});
  ds.back().file = "b.txt";
  // 52 errors are 2 more than the 50 shown. The one kept warning still appears, as warnings have a
  // limit of their own, and with the 4 that were only counted it makes the 5 of WarningCountText.
  std::string text = DiagnosticsText(ds, 4);
  EXPECT_EQ(text.substr(0, 20), "a.md:1:2: error: bad");
  EXPECT_NE(text.find("b.txt:9:1: warning: odd\n"), std::string::npos);
  EXPECT_NE(text.find("... and 2 more errors\n... and 4 more warnings\n"), std::string::npos);
  EXPECT_EQ(WarningCountText(ds, 4), ", 5 warnings");
}

TEST(ReportDiagnosticsTest, SummarisesTheWarningsByKindAndWritesEveryOneWhereAsked) {
  ConvertResult r;
  for (int i = 1; i <= 60; ++i) {
    const bool character = i <= 55;
    r.diagnostics.push_back({i, 1, character ? "no form" : "no anchor", true,
                             character ? WarningKind::kCharacter : WarningKind::kBrokenLink});
    r.diagnostics.back().file = "a.md";
    // A conversion counts the kinds itself; a result built by hand must do so too, as the summary
    // by kind reports these counts.
    ++r.warningKinds[static_cast<size_t>(r.diagnostics.back().kind)];
  }
  Arguments a;
  std::string text = ReportDiagnostics(a, r);
  // The 50 warnings shown are all of the first kind, so the 5 broken links (60 - 55) appear in the
  // summary alone.
  EXPECT_NE(text.find("a.md:50:1: warning: no form\n... and 10 more warnings\n"
                      "60 warnings: 55 characters without a code page 437 form (shown as ?), 5 links to an anchor "
                      "or a source not in the book\n(--warnings FILE writes every one to FILE, -v here)\n"),
            std::string::npos)
      << text;
  a.verbose = true;
  // With -v nothing is left out: the summary follows warning 60 directly, with no "... and" line
  // between.
  EXPECT_NE(ReportDiagnostics(a, r).find("a.md:60:1: warning: no anchor\n60 warnings:"), std::string::npos);
  const std::string file = ::testing::TempDir() + "zdkobj-warnings.txt";
  a.verbose = false;
  a.warningsFile = file;
  ReportDiagnostics(a, r);
  // Binary mode keeps the line ends as they were written, so the count below is one of LF bytes.
  std::FILE* f = std::fopen(file.c_str(), "rb");
  ASSERT_TRUE(f);
  std::string written(8192, '\0');
  written.resize(std::fread(written.data(), 1, written.size(), f));
  (void)std::fclose(f);
  (void)std::remove(file.c_str());
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 60);
  // 30 bytes is the exact length of the last line with its line end; a summary after it in the
  // file would fail here.
  EXPECT_EQ(written.substr(written.size() - 30), "a.md:60:1: warning: no anchor\n");
  a.warningsFile = "/nonexistent-dir/w.txt";
  EXPECT_NE(ReportDiagnostics(a, r).find("cannot write the warnings to /nonexistent-dir/w.txt"), std::string::npos);
}

TEST(ParseArgumentsTest, TakesTheWarningOptionsAndTheBreakLevel) {
  Arguments a = Parse({"--warnings", "w.txt", "-v", "--break", "2", "a.md", "A.OBJ"});
  EXPECT_EQ(a.problem, "");
  EXPECT_EQ(a.warningsFile, "w.txt");
  EXPECT_TRUE(a.verbose);
  EXPECT_EQ(a.moduleLevel, 2);
  ConvertOptions o = OptionsFor(a);
  // Without keepAllWarnings the conversion would keep only the first kMaxKeptWarnings of a source,
  // and neither -v nor the file could show the rest.
  EXPECT_TRUE(o.keepAllWarnings);
  EXPECT_EQ(o.moduleLevel, 2);
  EXPECT_EQ(Parse({"--break", "9", "a", "b"}).problem,
            "--break takes the heading level at which the book's modules break, 1 to 8 (0: not known)");
}

}  // namespace
}  // namespace zdkobj
