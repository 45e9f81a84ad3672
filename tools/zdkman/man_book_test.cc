#include "tools/zdkman/man_book.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include "tests/support/temp_directory.h"
#include "tools/zdkman/helper_programs.h"
#include "tools/zdkobj/converter.h"

namespace zdkman {
namespace {

// A man(7) page, an mdoc(7) page, a gzip'd page, an alias by .so, one by a
// symbolic link, and an empty file.  Chapters are numbered in the order of
// the files, the empty one among them.
constexpr const char* kFrob =
    ".TH FROB 1 \"May 2024\" \"frob 1.0\" \"User Commands\"\n"
    ".SH NAME\n"
    "frob, frobnicate \\- turn the knobs\n"
    ".SH SYNOPSIS\n"
    ".B frob\n"
    "[\\fB\\-a\\fR] \\fIFILE\\fR...\n"
    ".SH DESCRIPTION\n"
    ".B frob\n"
    "turns knobs; see\n"
    ".BR twiddle (1)\n"
    "and\n"
    ".BR nothere (1).\n"
    ".TP\n"
    ".B \\-a\n"
    "all knobs\n"
    ".SH \"SEE ALSO\"\n"
    ".BR twiddle (1),\n"
    ".BR frob (1)\n";

constexpr const char* kTwiddle =
    ".Dd May 1, 2024\n"
    ".Dt TWIDDLE 1\n"
    ".Os\n"
    ".Sh NAME\n"
    ".Nm twiddle\n"
    ".Nd fiddle with things\n"
    ".Sh SYNOPSIS\n"
    ".Nm\n"
    ".Op Fl v\n"
    ".Ar thing\n"
    ".Sh DESCRIPTION\n"
    "The\n"
    ".Nm\n"
    "utility twiddles [things] {and} more.\n"
    ".Sh SEE ALSO\n"
    ".Xr frob 1 ,\n"
    ".Xr frobnicate 1\n";

constexpr const char* kZap =
    ".TH ZAP 1\n"
    ".SH NAME\n"
    "zap \\- remove it\n"
    ".SH DESCRIPTION\n"
    "#1 of all tools.\n";

class ManBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindMandoc().empty()) GTEST_SKIP() << "mandoc is not installed";
    dir_.Write("man1/frob.1", kFrob);
    dir_.Write("man1/twiddle.1", kTwiddle);
    dir_.Write("man1/fr.1", ".\\\" the short name\n.so man1/frob.1\n");
    dir_.Write("man1/empty.1", "");
    ASSERT_EQ(symlink("twiddle.1", dir_.Path("man1/tw.1").c_str()), 0);
    gzFile gz = gzopen(dir_.Path("man1/zap.1.gz").c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    gzputs(gz, kZap);
    gzclose(gz);
    dir_.Write("work/.keep", "");
  }

  ManBook Make(const std::vector<std::string>& names = {"empty.1", "fr.1", "frob.1", "twiddle.1", "tw.1", "zap.1.gz"}) {
    ManBookOptions options;
    options.workDirectory = dir_.Path("work/");
    options.jobs = 3;
    options.withTitle = true;
    std::vector<std::string> files;
    files.reserve(names.size());
    for (const std::string& f : names) files.push_back(dir_.Path("man1/" + f));
    return MakeManBook(files, options, nullptr);
  }

  test_support::TempDirectory dir_;
};

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(ManBookTest, EveryPageIsAChapterAndEveryNameAKeyword) {
  ManBook b = Make();
  EXPECT_EQ(b.problem, "");
  EXPECT_EQ(b.chapters, 3u);
  EXPECT_EQ(b.aliases, 2u);
  EXPECT_EQ(b.skipped, 1u);
  ASSERT_EQ(b.warnings.size(), 1u);
  EXPECT_EQ(b.warnings[0], std::make_pair(dir_.Path("man1/empty.1"), std::string("mandoc finds no text in it; left out")));
  const std::string& t = b.text;
  EXPECT_EQ(t.substr(0, 20), "#TITLE Manual pages\n");
  EXPECT_TRUE(Holds(t, "= frob(1) \xE2\x94\x80 turn the knobs {#man1}\n#KEYWORD frob(1)\n#KEYWORD fr(1)\n"
                       "#KEYWORD frobnicate(1)\n== NAME\n")) << t;
  EXPECT_TRUE(Holds(t, "= twiddle(1) \xE2\x94\x80 fiddle with things {#man2}\n#KEYWORD twiddle(1)\n#KEYWORD tw(1)\n"));
  EXPECT_TRUE(Holds(t, "= zap(1) \xE2\x94\x80 remove it\n#KEYWORD zap(1)\n")) << t;
  // The text keeps its lines; a line that would read as a directive gets a
  // blank in front, markup of the kit's format is escaped.
  EXPECT_TRUE(Holds(t, "\n #1 of all tools.\\\n")) << t;
  EXPECT_TRUE(Holds(t, "utility twiddles \\[things\\] \\{and\\} more.\\\n")) << t;
  EXPECT_TRUE(Holds(t, "\n== SYNOPSIS\nfrob \\[-a\\] FILE...\\\n")) << t;
}

TEST_F(ManBookTest, AReferenceToAPageOfTheBookIsALink) {
  const std::string t = Make().text;
  EXPECT_TRUE(Holds(t, "turns knobs; see [[man2|twiddle(1)]] and nothere(1).\\\n")) << t;
  // A page's reference to itself stays text; a name of a NAME line leads to
  // its page.
  EXPECT_TRUE(Holds(t, "== SEE ALSO\n[[man2|twiddle(1)]], frob(1)\\\n")) << t;
  EXPECT_TRUE(Holds(t, "== SEE ALSO\n[[man1|frob(1)]], [[man1|frobnicate(1)]]\\\n")) << t;
}

TEST_F(ManBookTest, TheKitReadsTheBookWithoutAComplaint) {
  ManBook b = Make();
  std::vector<zdkobj::BookSource> sources(1);
  sources[0].name = "(manual pages)";
  sources[0].bytes = b.text;
  zdkobj::ConvertResult r = zdkobj::ConvertBook(sources, zdkobj::ConvertOptions());
  for (const zdkobj::Diagnostic& d : r.diagnostics) ADD_FAILURE() << d.line << ": " << d.message;
  int headings = 0, links = 0;
  for (const auto& record : r.records) {
    headings += record.level == 1;
    for (int16_t id : record.linkIds) links += id != 0;
  }
  EXPECT_EQ(headings, 3);
  EXPECT_EQ(links, 4);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("work/man"))) << "mandoc's files stayed";
}

TEST_F(ManBookTest, PlainPagesShareARunOfMandocAndKeepTheirOwnText) {
  // Without a gzip'd page mandoc formats several pages in one run; its
  // output is split back into the pages, an empty and a binary one among
  // them.
  dir_.Write("man1/noise.1", std::string("\x01\x02\xFF\xFE\0binary", 11));
  ManBook b = Make({"frob.1", "empty.1", "noise.1", "twiddle.1"});
  EXPECT_EQ(b.chapters, 3u) << b.text;
  EXPECT_TRUE(Holds(b.text, "turns knobs; see [[man3|twiddle(1)]] and nothere(1).\\\n")) << b.text;
  EXPECT_TRUE(Holds(b.text, "== SEE ALSO\n[[man0|frob(1)]], [[man0|frobnicate(1)]]\\\n")) << b.text;
}

TEST(PageStartTest, UncompressesTheBeginningOfAGzipFile) {
  test_support::TempDirectory dir;
  gzFile gz = gzopen(dir.Path("a.gz").c_str(), "wb");
  ASSERT_NE(gz, nullptr);
  gzputs(gz, ".so man1/a.1\n");
  gzclose(gz);
  std::ifstream in(dir.Path("a.gz"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(PageStart(bytes), ".so man1/a.1\n");
  EXPECT_EQ(PageStart("plain"), "plain");
  EXPECT_EQ(PageStart(std::string("\x1F\x8B", 2) + "broken"), "");
}

}  // namespace
}  // namespace zdkman
