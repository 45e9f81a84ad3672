// Whole books built from small object files, checked byte for byte.
#include <filesystem>

#include "bookformat/book_names.h"
#include "builder/builder_test_support.h"

namespace builder::testing {
namespace {

using bookformat::ObjectRecord;

const std::string kTocHeader = host::Space(29) + "Table of contents";

TEST_F(BookTest, WorkedExampleGivesEveryFileByteForByte) {
  // The link stands before its target, so it has to resolve to a heading further on. Level 1 opens
  // module 1, while "Intro" at level 2 stays inside it behind a 0x18 byte.
  ASSERT_EQ(Build({Rec("#TITLE My Book"), Rec("Chapter 1", 1, 10), Rec("Some text with \x11see intro\x10", 0, 0, {20}),
                   Rec("Intro", 2, 20), Rec("\xF3keyword\xF2 here"), Rec("#KEYWORD Extra")}),
            kExitDone);
  EXPECT_EQ(File("ZDT00000.ZDX"), Crlf({"\x1bTMy Book"}));
  // Line numbers leave out the \x1bT title line: "Some text" is 1, "Intro" is 2 and the keyword
  // line is 3.
  EXPECT_EQ(File("ZDT00001.ZDX"), Crlf({"\x1bTChapter 1", "Some text with " + Link("ZDT00001.ZDX,2", "see intro"),
                                         "\x18Intro", "keyword here"}));
  EXPECT_EQ(File("ZDT.TOC"), Crlf({"\x1bTMy Book", kTocHeader, "", TocEntry("ZDT00001.ZDX,1", 1, "Chapter 1"),
                                    TocEntry("ZDT00001.ZDX,2", 2, "Intro")}));
  EXPECT_EQ(File("ZDT.KYW"), Crlf({"\x1bTKeyword Index", KeywordEntry("ZDT00001.ZDX,2", "Extra"),
                                    KeywordEntry("ZDT00001.ZDX,3", "keyword")}));
  // Module 0, for what comes before the first heading, is named in PACKING.LST but left out of
  // this list.
  EXPECT_EQ(File("ZDT.MFL"), ListLine("ZDT.TOC") + ListLine("ZDT00001.ZDX") + ListLine("ZDT.KYW"));
  EXPECT_EQ(File("PACKING.LST"), Crlf({">" + dest_, "ZDT.TOC", "ZDT00000.ZDX", "ZDT00001.ZDX", "ZDT.KYW"}));
  EXPECT_EQ(File("ZDT.CFG"), Crlf({"ZDT.TOC"}));
  EXPECT_EQ(File("ZDT.BAT"), Crlf({"ZDT ZDT.TOC"}));
  // The work lists are gone.
  EXPECT_FALSE(std::filesystem::exists(dir_.Dir() + "{ZDK}.{X}"));
  EXPECT_FALSE(std::filesystem::exists(dir_.Dir() + "{ZDK}.{K}"));
}

TEST_F(BookTest, EmptyObjectFileGivesAnEmptySingleModule) {
  host::TextOutput(dir_.Dir() + "EMPTY.OBJ").Close();
  ASSERT_EQ(BuildObject(dir_.Dir() + "EMPTY.OBJ"), kExitDone);
  EXPECT_EQ(File("ZDT.TOC"), "");
  EXPECT_EQ(File("ZDT.MFL"), ListLine("ZDT.TOC"));
  EXPECT_EQ(File("PACKING.LST"), Crlf({">" + dest_, "ZDT.TOC"}));
  // The whole directory is compared, so a module or keyword index made for an empty book would
  // show as an extra name.
  EXPECT_EQ(BookFiles(), (std::vector<std::string>{"PACKING.LST", "ZDT.BAT", "ZDT.CFG", "ZDT.MFL", "ZDT.TOC"}));
}

TEST_F(BookTest, BookWithoutHeadingsIsOneModuleNamedLikeTheContents) {
  // The name manual.txt gives its stem, in capitals, to the contents and the batch file, while
  // ZDT.CFG keeps its name. The small-letter #title leaves no line in the output.
  ASSERT_EQ(Build({Rec("#ABOUT  about"), Rec("#TITLE Plain"), Rec("line one   "), Rec("\xF3word\xF2 two"),
                   Rec("#title later")},
                  "1", "manual.txt"),
            kExitDone);
  // The literal is split after \x1b because A is a hex digit and would be read as part of the
  // escape.
  EXPECT_EQ(File("MANUAL.TOC"), Crlf({"\x1b" "A  about", "\x1bTPlain", "line one", "word two"}));
  EXPECT_EQ(File("MANUAL.MFL"), ListLine("MANUAL.TOC"));
  EXPECT_EQ(File("PACKING.LST"), Crlf({">" + dest_, "MANUAL.TOC"}));
  EXPECT_EQ(File("ZDT.CFG"), Crlf({"MANUAL.TOC"}));
  EXPECT_EQ(File("MANUAL.BAT"), Crlf({"ZDT MANUAL.TOC"}));
  EXPECT_FALSE(Exists("MANUAL.KYW"));
  EXPECT_FALSE(Exists("ZDT00000.ZDX"));
}

TEST_F(BookTest, HigherHeadingThanTheBreakLevelStartsAModuleWithoutTitle) {
  // The break level is 2. "Part" at level 1 is higher and still opens a module, but as a 0x18
  // line; "Sec" at exactly level 2 becomes a \x1bT title, and "Sub" at level 3 stays inside.
  ASSERT_EQ(Build({Rec("#keyword early"), Rec("Part", 1, 1), Rec("a"), Rec("Sec", 2, 2), Rec("b"),
                   Rec("#KEYWORD late"), Rec("Sub", 3, 3), Rec("c"), Rec("#KEYWORD after sub")},
                  "2"),
            kExitDone);
  EXPECT_EQ(File("ZDT00000.ZDX"), "");
  EXPECT_EQ(File("ZDT00001.ZDX"), Crlf({"\x18Part", "a"}));
  EXPECT_EQ(File("ZDT00002.ZDX"), Crlf({"\x1bTSec", "b", "\x18Sub", "c"}));
  EXPECT_EQ(File("ZDT.TOC"), Crlf({"\x1bTPart", kTocHeader, "", TocEntry("ZDT00001.ZDX,1", 1, "Part"),
                                    TocEntry("ZDT00002.ZDX,1", 2, "Sec"), TocEntry("ZDT00002.ZDX,2", 3, "Sub")}));
  // "early": no line yet (0); "late": no 0x18 line in its module yet, but
  // the one of module 1 left LastHeadingLine at 0; "after sub": line 2.
  EXPECT_EQ(File("ZDT.KYW"),
            Crlf({"\x1bTKeyword Index", KeywordEntry("ZDT00002.ZDX,2", "after sub"),
                  KeywordEntry("ZDT00000.ZDX,0", "early"), KeywordEntry("ZDT00002.ZDX,0", "late")}));
  EXPECT_EQ(File("ZDT.MFL"), ListLine("ZDT.TOC") + ListLine("ZDT00001.ZDX") + ListLine("ZDT00002.ZDX") +
                                 ListLine("ZDT.KYW"));
}

TEST_F(BookTest, TitleComesFromTheFirstTextLineWhenNoTitleLeadsTheBook) {
  ASSERT_EQ(Build({Rec("   Opening words"), Rec("#TITLE Too late"), Rec("Head", 1, 1)}), kExitDone);
  // Trimmed on the right only, in the contents; the module copies the
  // capitals #TITLE line in place.
  EXPECT_EQ(File("ZDT.TOC").substr(0, 20), "\x1bT   Opening words\r\n");
  EXPECT_EQ(File("ZDT00000.ZDX"), Crlf({"   Opening words", "\x1bTToo late"}));
}

TEST_F(BookTest, HiddenHeadingIsATargetButNoModuleOrContentsEntry) {
  // Level 9 marks the hidden heading, and "0" leaves the choice of the break level to the builder.
  ASSERT_EQ(Build({Rec("Top", 1, 1), Rec("text"), Rec("Hidden", 9, 9), Rec("go \x11there\x10", 0, 0, {9})}, "0"),
            kExitDone);
  EXPECT_EQ(File("ZDT00001.ZDX"), Crlf({"\x1bTTop", "text", "Hidden", "go " + Link("ZDT00001.ZDX,2", "there")}));
  EXPECT_EQ(File("ZDT.TOC"), Crlf({"\x1bTTop", kTocHeader, "", TocEntry("ZDT00001.ZDX,1", 1, "Top")}));
}

TEST_F(BookTest, LinksResolveToTheFirstTargetOfTheirIdOrToTheUnknownFile) {
  std::string ten;
  for (int i = 1; i <= 10; ++i) ten += "\x11L" + std::to_string(i) + "\x10";
  ASSERT_EQ(Build({Rec("First", 1, 5), Rec("Again", 1, 5), Rec("#INCLUDE  pic.pcx  the picture", 0, 7),
                   Rec("x \x11zero\x10 \x11gone\x10 \x11pic\x10 \x11" "five\x10", 0, 0, {0, 99, 7, 5}),
                   Rec(ten, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8})}),
            kExitDone);
  const std::string u = "Unknown.Fil,1";
  EXPECT_EQ(File("ZDT00002.ZDX"),
            Crlf({"\x1bTAgain",
                  "x " + Link(u, "zero") + " " + Link(u, "gone") + " " + Link("pic.pcx,1", "pic") + " " +
                      Link("ZDT00001.ZDX,1", "five"),
                  Link(u, "L1") + Link(u, "L2") + Link(u, "L3") + Link(u, "L4") + Link("ZDT00001.ZDX,1", "L5") +
                      Link(u, "L6") + Link("pic.pcx,1", "L7") + Link(u, "L8") + Link(u, "L9") + Link(u, "L10")}));
  // The included file is missing: warned about, still named.
  EXPECT_EQ(File("PACKING.LST"), Crlf({">" + dest_, "ZDT.TOC", "ZDT00000.ZDX", "ZDT00001.ZDX", "ZDT00002.ZDX",
                                        "PIC.PCX", "ZDT.KYW"}));
  EXPECT_FALSE(Exists("PIC.PCX"));
  EXPECT_NE(console_.messages.find("Warning: #INCLUDE file not found: pic.pcx\n"), std::string::npos);
  EXPECT_NE(console_.text.find("#INCLUDE pic.pcx  the picture\n"), std::string::npos);
}

TEST_F(BookTest, OnATerminalTheWarningsAreRepeatedAfterTheFinalClearWithASummary) {
  console_ = RecordingConsole(true);
  ASSERT_EQ(Build({Rec("H", 1, 1), Rec("#INCLUDE pic.pcx", 0, 7)}), kExitDone);
  // The reader's files are not beside the test program either.
  const std::string tail = console_.transcript.substr(console_.transcript.rfind("<CLS>") + 5);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = tail.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(tail.substr(at, end - at));
  ASSERT_EQ(lines.size(), 6u) << tail;
  EXPECT_EQ(lines[0], "Warning: #INCLUDE file not found: pic.pcx");
  EXPECT_EQ(lines[1].rfind("Warning: "), 0u);
  EXPECT_TRUE(lines[1].ends_with("zdt: reader file not found; the book will lack the reader")) << lines[1];
  // Every file of the book but the missing picture.
  EXPECT_EQ(BookFiles().size(), 8u);
  EXPECT_EQ(lines[5], "zdk: 8 files written to " + dest_ + ", 5 warnings");
  EXPECT_EQ(console_.screen[0].substr(0, lines[0].size()), lines[0]);

  // On a pipe every warning is a message line of its own already, and the
  // output ends with the last of them.
  console_ = RecordingConsole(false);
  ASSERT_EQ(Build({Rec("H", 1, 1), Rec("#INCLUDE pic.pcx", 0, 7)}), kExitDone);
  EXPECT_TRUE(console_.text.ends_with("zdtp: reader file not found; the book will lack the picture viewer\n"))
      << console_.text;
  EXPECT_EQ(console_.text.find("^   Warning"), std::string::npos) << console_.text;
}

TEST_F(BookTest, NinthAndTenthLinkTakeTheTargetWithIdZero) {
  std::string ten;
  for (int i = 1; i <= 10; ++i) ten += "\x11" + std::to_string(i) + "\x10";
  // No target has id 9, so the eight links with a slot stay unknown, and links nine and ten fall
  // to the heading whose id is 0.
  ASSERT_EQ(Build({Rec("Zero", 1, 0), Rec(ten, 0, 0, {9, 9, 9, 9, 9, 9, 9, 9})}), kExitDone);
  std::string u = "Unknown.Fil,1", z = "ZDT00001.ZDX,1", line;
  for (int i = 1; i <= 8; ++i) line += Link(u, std::to_string(i));
  line += Link(z, "9") + Link(z, "10");
  EXPECT_EQ(File("ZDT00001.ZDX"), Crlf({"\x1bTZero", line}));
}

TEST_F(BookTest, InlineKeywordsAndTheirMarks) {
  // Marks vanish but the blanks around them stay: two leading blanks and the one inside the first
  // keyword give three, while blanks at the end of the line are trimmed.
  ASSERT_EQ(Build({Rec("H", 1, 1), Rec("  \xF3 lead\xF2 and \xF3two\xF2  "), Rec("open \xF3rest of line"),
                   Rec("only \xF2 end"), Rec("\x11go\x10 \xF2 end", 0, 0, {1})}),
            kExitDone);
  // A lone 0xF2 stays in a line without other marks; in a line with a link
  // it is dropped like every keyword mark.
  EXPECT_EQ(File("ZDT00001.ZDX"), Crlf({"\x1bTH", "   lead and two", "open rest of line", "only \xF2 end",
                                         Link("ZDT00001.ZDX,1", "go") + "  end"}));
  // The unterminated keyword loses its last character; the blank-led one
  // sorts first and is written without the blank.
  EXPECT_EQ(File("ZDT.KYW"), Crlf({"\x1bTKeyword Index", KeywordEntry("ZDT00001.ZDX,1", "lead"),
                                    KeywordEntry("ZDT00001.ZDX,2", "rest of lin"), KeywordEntry("ZDT00001.ZDX,1", "two")}));
}

TEST_F(BookTest, ContentsContinueAfterEvery513Entries) {
  // 513 entries just fill the first contents file and 514 is one too many, so both sides of the
  // limit are built.
  for (int headings : {513, 514}) {
    std::vector<ObjectRecord> recs{Rec("#TITLE Big")};
    for (int i = 1; i <= headings; ++i) recs.push_back(Rec("H" + std::to_string(i), 1, i));
    ASSERT_EQ(Build(recs), kExitDone);
    std::string first = File("ZDT.TOC"), cont = File("{ZDT}1.TOC");
    std::string contHeader = Crlf({"\x1bTBig", host::Space(24) + "Table of contents (continued)", ""});
    // Three lines come before the entries: the title, the centred heading and a blank line.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 3 + 513);
    EXPECT_NE(first.find(TocEntry("ZDT00513.ZDX,1", 1, "H513") + "\r\n"), std::string::npos);
    // The continuation file is made as soon as the first is full, so with exactly 513 entries it
    // holds its header alone.
    if (headings == 513)
      EXPECT_EQ(cont, contHeader);
    else
      EXPECT_EQ(cont, contHeader + Crlf({TocEntry("ZDT00514.ZDX,1", 1, "H514")}));
    EXPECT_FALSE(Exists("{ZDT}2.TOC"));
    // Neither list names the continuation file of the contents, unlike that of the keyword index.
    EXPECT_EQ(File("PACKING.LST").find("{ZDT}"), std::string::npos);
    EXPECT_EQ(File("ZDT.MFL").find("{ZDT}"), std::string::npos);
  }
}

TEST_F(BookTest, KeywordIndexContinuesAfterEvery1023Entries) {
  // 1023 fills the first index file exactly; 1024 puts one entry in the next.
  for (int keywords : {1023, 1024}) {
    std::vector<ObjectRecord> recs{Rec("H", 1, 1)};
    for (int i = 1; i <= keywords; ++i) {
      char kw[32];
      // Four digits with leading zeros make alphabetical order the same as numeric order, so k1024
      // sorts last and is the entry carried over.
      std::snprintf(kw, sizeof kw, "#KEYWORD k%04d", i);
      recs.push_back(Rec(kw));
    }
    // The prefix AB names the modules and the continuation file; the main files keep ZDT.
    ASSERT_EQ(Build(recs, "1", "", "AB"), kExitDone);
    std::string first = File("ZDT.KYW"), cont = File("AB1.KYW");
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1 + 1023);
    if (keywords == 1023)
      EXPECT_EQ(cont, Crlf({"\x1bTKeyword Index (continued)"}));
    else
      EXPECT_EQ(cont, Crlf({"\x1bTKeyword Index (continued)", KeywordEntry("AB00001.ZDX,0", "k1024")}));
    // The continued index is listed here even when it holds no entry.
    EXPECT_EQ(File("ZDT.MFL"), ListLine("ZDT.TOC") + ListLine("AB00001.ZDX") + ListLine("ZDT.KYW") +
                                   ListLine("AB1.KYW"));
    EXPECT_EQ(File("PACKING.LST"), Crlf({">" + dest_, "ZDT.TOC", "AB00000.ZDX", "AB00001.ZDX", "ZDT.KYW", "AB1.KYW"}));
  }
}

TEST_F(BookTest, EqualKeywordsKeepTheOrderTheShellSortLeaves) {
  // Five entries that compare equal in capitals, met in this order; the sort
  // of gaps 2 and 1 moves some of them past each other.
  ASSERT_EQ(Build({Rec("H", 1, 1), Rec("#KEYWORD zebra"), Rec("#KEYWORD apple"), Rec("a"), Rec("#KEYWORD Apple"),
                   Rec("b"), Rec("#KEYWORD APPLE"), Rec("#KEYWORD aPPle")}),
            kExitDone);
  // n = 5: gap 2 then 1.  By hand: [zebra apple Apple APPLE aPPle]
  // gap 2: i=1 zebra>Apple swap -> [Apple apple zebra APPLE aPPle];
  //        i=2 apple<=APPLE stop; i=3 zebra>aPPle swap, then Apple<=aPPle stop
  //        -> [Apple apple aPPle APPLE zebra];
  // gap 1: nothing is greater than its successor.
  std::string kyw = File("ZDT.KYW");
  std::vector<std::string> order;
  // Each entry's keyword follows a 0x16 byte. Five characters are enough because the five test
  // words are five letters long, and ++at steps past the mark just found.
  for (size_t at = 0; (at = kyw.find('\x16', at)) != std::string::npos; ++at)
    order.push_back(host::RTrim(kyw.substr(at + 1, 5)));
  EXPECT_EQ(order, (std::vector<std::string>{"Apple", "apple", "aPPle", "APPLE", "zebra"}));
}

// One book shape for the automatic choice: level1Gap is the number of lines from one "Part" to the
// next, level2Gap the spacing of "Sec" headings inside a part, and expected the level chosen, 0
// when none fits.
struct BreakCase {
  const char* name;
  int level1Gap, level2Gap;
  int expected;
};

class AutomaticBreakLevel : public BookTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(AutomaticBreakLevel, ChoosesTheSmallestLevelWithGapsBelow1023) {
  const BreakCase& c = GetParam();
  std::vector<ObjectRecord> recs;
  int id = 0;
  // Two level-1 sections, each split by level-2 headings.
  for (int part = 0; part < 2; ++part) {
    recs.push_back(Rec("Part", 1, ++id));
    // Counting starts at 1 because the "Part" heading is the first line, so a part has level1Gap
    // lines in all.
    for (int line = 1; line < c.level1Gap; ++line) {
      if (line % c.level2Gap == 0)
        recs.push_back(Rec("Sec", 2, ++id));
      else
        recs.push_back(Rec("text"));
    }
  }
  ASSERT_EQ(Build(recs, "0"), kExitDone);
  std::string toc = File("ZDT.TOC");
  if (c.expected == 0) {
    // One module 00000; the contents point into it by position.
    EXPECT_FALSE(Exists("ZDT00001.ZDX"));
    EXPECT_NE(toc.find(TocEntry("ZDT00000.ZDX," + std::to_string(c.level1Gap + 1), 1, "Part")), std::string::npos);
    // Seven bytes are the 0x18, the four letters and the line end: with no break level the heading
    // is marked, not made a title.
    EXPECT_EQ(File("ZDT00000.ZDX").substr(0, 7), "\x18Part\r\n");
  } else {
    // Each part gives one module, plus one for each "Sec" when level 2 breaks. For 1200 and 400
    // that is 1199 / 400 = 2 in whole numbers, so 2 * (1 + 2) = 6 modules.
    int modules = c.expected == 1 ? 2 : 2 * (1 + (c.level1Gap - 1) / c.level2Gap);
    EXPECT_TRUE(Exists(bookformat::ModuleFileName("ZDT", modules)));
    EXPECT_FALSE(Exists(bookformat::ModuleFileName("ZDT", modules + 1)));
  }
}

// A gap of 1000 fits at level 1. With 1200 level 1 is too long, but level 2 cuts it to 400. In the
// last case the first "Sec" comes after 1100 lines, so level 2 does not help either.
INSTANTIATE_TEST_SUITE_P(Gaps, AutomaticBreakLevel,
                         ::testing::Values(BreakCase{"level1", 1000, 300, 1}, BreakCase{"level2", 1200, 400, 2},
                                           BreakCase{"none", 1200, 1100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BookTest, LinesPastTheOld16BitCountKeepTheirNumbers) {
  // Headings 1100 lines apart: no level qualifies, the book is one module,
  // and the targets' lines are their positions, past 32,767.
  std::vector<ObjectRecord> recs{Rec("#TITLE Long")};
  for (int i = 1; i <= 40000; ++i) recs.push_back(i % 1100 == 0 ? Rec("H" + std::to_string(i), 2, i / 1100) : Rec("t"));
  recs.push_back(Rec("#KEYWORD late"));
  recs.push_back(Rec("back to \x11the last\x10", 0, 0, {36}));
  ASSERT_EQ(Build(recs, "0"), kExitDone);
  EXPECT_FALSE(Exists("ZDT00001.ZDX"));
  const std::string toc = File("ZDT.TOC");
  EXPECT_NE(toc.find(TocEntry("ZDT00000.ZDX,39600", 2, "H39600")), std::string::npos);
    // The keyword points at the line before the heading, as in any module
  // without a title line.
  EXPECT_NE(File("ZDT.KYW").find(KeywordEntry("ZDT00000.ZDX,39599", "late")), std::string::npos);
  EXPECT_TRUE(File("ZDT00000.ZDX").ends_with("back to " + Link("ZDT00000.ZDX,39600", "the last") + "\r\n"));
}

TEST_F(BookTest, ABookItsIndexCannotNumberIsRefusedBeforeAnyFileIsWritten) {
  // Parts of 20 chapters.  At level 2: the contents, 32,998 modules and the
  // keyword index, 33,000 lines of the module file list, each a module
  // number of the word index.
  std::vector<ObjectRecord> recs{Rec("#TITLE Too many")};
  for (int i = 0; i < 32998; ++i) recs.push_back(Rec("H" + std::to_string(i), i % 20 == 0 ? 1 : 2, i % 30000 + 1));
  host::TextOutput(dest_ + "ZDT.TOC").Close();
  ASSERT_EQ(Build(recs, "2"), kExitRefused);
  EXPECT_TRUE(console_.text.ends_with("Error: a book holds at most 32,767 modules; this one would have 33,000: "
                                      "raise the break level or make two books\n"))
      << console_.text;
  EXPECT_EQ(BookFiles(), std::vector<std::string>{"ZDT.TOC"});
  EXPECT_EQ(File("ZDT.TOC"), "");
  // Broken at the parts it is a book of 1,650 modules.
  ASSERT_EQ(Build(recs, "1"), kExitDone);
  EXPECT_EQ(File("ZDT.MFL").size(), (1 + 1650 + 1) * 74u);
}

TEST_F(BookTest, IncludedFileIsCopiedUnderItsNameInCapitals) {
  std::string source = dir_.Dir() + "pics/";
  std::filesystem::create_directory(source);
  std::string bytes;
  // The cast wraps at 256, and as 7 is odd the bytes run through all 256 values. Zeros, CR and LF
  // are among them, so a copy made as text would show.
  for (int i = 0; i < 1300; ++i) bytes += static_cast<char>(i * 7);
  {
    host::TextOutput out(source + "Pic.pcx");
    out.Write(bytes);
    out.Close();
  }
  // The directive is in small letters and carries a path; it must work as in capitals, and the
  // path must not reach the book.
  ASSERT_EQ(Build({Rec("H", 1, 1, {}), Rec("#include " + source + "Pic.pcx", 0, 3), Rec("\x11see\x10", 0, 0, {3})}),
            kExitDone);
  EXPECT_EQ(File("PIC.PCX"), bytes);
  // The link keeps the case of the #include line although the copied file is named in capitals.
  EXPECT_EQ(File("ZDT00001.ZDX"), Crlf({"\x1bTH", Link("Pic.pcx,1", "see")}));
  EXPECT_EQ(File("PACKING.LST"), Crlf({">" + dest_, "ZDT.TOC", "ZDT00000.ZDX", "ZDT00001.ZDX", "PIC.PCX", "ZDT.KYW"}));
}

TEST_F(BookTest, BreakOptionOverridesTheCommandFile) {
  std::vector<ObjectRecord> recs{Rec("A", 1, 1), Rec("B", 2, 2)};
  // With the command file's level 1, "B" would stay in module 1, so a second module shows that the
  // option won.
  ASSERT_EQ(Build(recs, "1", "", "", {"/b=2"}), kExitDone);
  EXPECT_TRUE(Exists("ZDT00002.ZDX"));
  // Prefix X keeps this build's modules apart from those of the first. The option now lowers the
  // level from 2 to 1, and "B" becomes a 0x18 line in the module of "A".
  ASSERT_EQ(Build(recs, "2", "", "X", {"/B=1"}), kExitDone);
  EXPECT_EQ(File("X00001.ZDX"), Crlf({"\x1bTA", "\x18" "B"}));
}

TEST_F(BookTest, WildcardsInANameDeleteOnlyThatName) {
  // Files are deleted by their exact name before they are written: a "*" in
  // the main output must not take other books' files with it.
  for (const char* other : {"BOOK.TOC", "BIG.KYW"}) {
    host::TextOutput keep(dest_ + other);
    keep.WriteLine("keep");
    keep.Close();
  }
  // As a pattern, B*.TOC would match BOOK.TOC, and the index name made from it, B*.KYW, would
  // match BIG.KYW.
  ASSERT_EQ(Build({Rec("H", 1, 1), Rec("#KEYWORD k")}, "1", "B*.TOC"), kExitDone);
  EXPECT_EQ(File("BOOK.TOC"), Crlf({"keep"}));
  EXPECT_EQ(File("BIG.KYW"), Crlf({"keep"}));
  // The star is kept as an ordinary character in the names of the new files.
  EXPECT_TRUE(Exists("B*.TOC"));
  EXPECT_TRUE(Exists("B*.KYW"));
}

TEST_F(BookTest, UnwritableBatchFileIsAFatalErrorBelowTheBox) {
  // A directory with the batch file's name stands in the way, so no file can be written there.
  std::filesystem::create_directory(dest_ + "ZDT.BAT");
  console_ = RecordingConsole(true);
  ASSERT_EQ(Build({Rec("H", 1, 1), Rec("text")}), kExitRefused);
  // A book without its batch file is no book: nothing takes a place in the
  // destination.  The message stands on a new line under the phase box,
  // which stays as it was.
  EXPECT_EQ(BookFiles(), std::vector<std::string>{"ZDT.BAT"});
  // Rows and columns count from 0. The bytes at column 9 of rows 11 and 15 belong to the box; row
  // 16 stays blank and the message takes row 17.
  EXPECT_EQ(console_.screen[11].substr(9, 1), "\xC9");
  EXPECT_EQ(console_.screen[15].substr(9, 1), "\xC8");
  EXPECT_EQ(console_.screen[16], host::Space(80));
  // Padding and then cutting to 80 gives exactly one screen row, whether the destination path is
  // short or long.
  EXPECT_EQ(console_.screen[17], host::Left(host::PadRight("Error: Unable to write " + dest_ + "ZDT.BAT", 80), 80));
  EXPECT_TRUE(console_.text.ends_with("Error: Unable to write " + dest_ + "ZDT.BAT\n"));
}

TEST_F(BookTest, ArbitraryBytesNeverCrashTheBuilder) {
  // Random records: any level and id, text of any bytes, marks included,
  // and file lengths that end inside a record.
  uint32_t seed = 12345;
  // A fixed seed makes each run build the same files, so a failing round can be repeated. Bits 8
  // to 23 are used because the lowest bits of such a generator repeat after few steps.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  const char interesting[] = {'#', '\x11', '\x10', '\xF3', '\xF2', ' ', 'a', '\x1b'};
  for (int round = 0; round < 40; ++round) {
    std::string bytes;
    // Lengths up to 3999 give at most 32 whole records of 124 bytes, most often with a partial one
    // behind them.
    size_t length = next() % 4000;
    // About two bytes in three come from the marks, so that links, keywords and directives turn up
    // far more often than in evenly random bytes.
    for (size_t i = 0; i < length; ++i)
      bytes += next() % 3 ? interesting[next() % sizeof interesting] : static_cast<char>(next());
    {
      host::TextOutput out(dir_.Dir() + "RANDOM.OBJ");
      out.Write(bytes);
      out.Close();
    }
    // A fresh console for each round keeps earlier output out of the failure message.
    console_ = RecordingConsole();
    // Break levels 0 to 8 are drawn, the automatic choice among them.
    int status = BuildObject(dir_.Dir() + "RANDOM.OBJ", std::to_string(next() % 9));
    // Not crashing is not enough: each round must end as a finished book.
    EXPECT_EQ(status, kExitDone) << "round " << round << ": " << console_.text;
  }
}

}  // namespace
}  // namespace builder::testing
