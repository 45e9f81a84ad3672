// The builder against a literal transcription of its algorithm: the scan and
// the cross references, the modules, the contents and the keyword index
// written step by step, the plain way, with the work lists as lists of records
// searched from the first for every link, and the text-line count, target
// lines and record counts in 32 bits.  Random books within the old ceilings
// and books of 45,000 lines, built by the real builder, must match it file
// for file, byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>

#include "bookformat/book_ceilings.h"
#include "builder/builder_test_support.h"

namespace builder::testing {
namespace {

using bookformat::ObjectRecord;
using Files = std::map<std::string, std::string>;

// The text helpers of the description, 1-based, written out here so that
// the transcription shares nothing with the builder.
std::string Mid(const std::string& s, size_t from) { return from - 1 < s.size() ? s.substr(from - 1) : ""; }
std::string LTrimmed(const std::string& s) {
  size_t i = s.find_first_not_of(' ');
  // A text of blanks alone gives npos, and substr(npos) would throw, so it is answered with an
  // empty string.
  return i == std::string::npos ? "" : s.substr(i);
}
std::string RTrimmed(const std::string& s) {
  size_t i = s.find_last_not_of(' ');
  return i == std::string::npos ? "" : s.substr(0, i + 1);
}
std::string Trimmed(const std::string& s) { return RTrimmed(LTrimmed(s)); }
// Changes the bytes a to z alone; bytes above 127 stay as they are, so comparisons made with it
// ignore case for plain ASCII letters.
std::string Caps(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}
bool Begins(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
std::string Padded(std::string s, size_t n) {
  // resize cuts as well as pads, so the result is n bytes long whatever came in.
  s.resize(n, ' ');
  return s;
}
std::string Five(long long n) {
  std::string d = std::to_string(n);
  // Shorter numbers get leading zeros, 37 becoming "00037"; a number of six digits is kept whole,
  // as the count of zeros may not go below 0.
  return std::string(d.size() < 5 ? 5 - d.size() : 0, '0') + d;
}
std::string FilePart(const std::string& name) {
  size_t at = name.find_last_of("\\/:");
  return at == std::string::npos ? name : name.substr(at + 1);
}
// Trims first and drops the marks afterwards, so a blank that stood next to a mark survives: "\xF3
// lead\xF2" becomes " lead".
std::string Clean(const std::string& text) {
  std::string out;
  for (char c : Trimmed(text))
    if (c != '\x11' && c != '\x10' && c != '\xF3' && c != '\xF2') out += c;
  return out;
}

struct Work {  // a record of the target or keyword list
  // 1 to 9 is a heading's level, 99 a keyword, 199 an #INCLUDE; tests for 1 to 8 thus pass over
  // the last two.
  int kind;
  std::string text;  // 100 bytes
  int16_t targetId;
  // A heading's place among the counted lines of the whole book, from 1; it stays 0 for includes
  // and keywords.
  long long sequence;
  std::string file;  // 12 bytes
  long long line;
};

class LiteralBuilder {
 public:
  LiteralBuilder(std::vector<ObjectRecord> records, int breakLevel, std::string destDir)
      : records_(std::move(records)), breakLevel_(breakLevel), dest_(std::move(destDir)) {
    // Padding to the full line width lets the later steps read text[0] without a test for an empty
    // line; longer texts are cut.
    for (ObjectRecord& r : records_) r.text = Padded(r.text, 98);
  }

  // The order matters: the scan finds the targets, the break level decides their files and lines,
  // and both must be settled before the contents and the modules print links. Writing the modules
  // gathers the keywords, so the index comes last.
  Files Build() {
    packing_ += ">" + dest_ + "\r\n";
    Scan();
    if (breakLevel_ < 1 || breakLevel_ > 8) ChooseBreakLevel();
    AssignTargets();
    if (!noHeadings_) {
      Line(mfl_, Padded("ZDT.TOC", 72));
      Line(packing_, "ZDT.TOC");
      Contents();
    }
    Modules();
    for (const Work& w : targets_)
      if (Begins(Caps(w.text), "#INCLUDE")) {
        // "#INCLUDE" takes 8 characters, so the name is looked for from the 9th; "#INCLUDE
        // pic3.pcx a picture" puts PIC3.PCX into the packing list.
        std::string name = Trimmed(Mid(w.text, 9));
        name = name.substr(0, name.find(' '));
        Line(packing_, FilePart(Caps(name)));
      }
    if (!noHeadings_) {
      SortKeywords();
      KeywordIndex();
    }
    // Both lists grow until the keyword index is done, so they are stored at the very end.
    files_["ZDT.MFL"] = mfl_;
    files_["PACKING.LST"] = packing_;
    files_["ZDT.CFG"] = "ZDT.TOC\r\n";
    files_["ZDT.BAT"] = "ZDT ZDT.TOC\r\n";
    return files_;
  }

 private:
  static void Line(std::string& file, const std::string& line) { file += line + "\r\n"; }

  // Collects title, about lines and link targets in one pass. The sequence number steps for lines
  // that do not begin with "#", the same lines that WriteRecord counts, so that line numbers
  // derived from it fit the modules.
  void Scan() {
    long long seq = 0;
    for (const ObjectRecord& r : records_) {
      const std::string& text = r.text;
      const std::string caps = Caps(text);
      // A #TITLE with nothing visible leaves the title open for a later one; once a title is set,
      // further #TITLE lines fall through to the "#" test and are skipped.
      if (title_.empty() && Begins(caps, "#TITLE")) {
        std::string value = Mid(text, 7);
        bool visible = false;
        // Read as unsigned, bytes above 127 count as visible; as signed characters they would be
        // negative and fail the test.
        for (unsigned char c : value) visible |= c > 32;
        if (visible) title_ = Trimmed(value);
        continue;
      }
      if (Begins(caps, "#ABOUT")) {
        // The contents take the first three about lines, 72 characters of each; a fourth is
        // dropped here.
        if (about_.size() < 3) about_.push_back(Mid(text, 7).substr(0, 72));
        continue;
      }
      if (Begins(caps, "#INCLUDE")) {
        std::string word = LTrimmed(Mid(text, 9));
        word = word.substr(0, word.find(' '));
        targets_.push_back({199, text + "  ", r.targetId, 0, Padded(FilePart(word), 12), 1});
        continue;
      }
      if (text[0] == '#') continue;
      // Without a title so far, the first counted line becomes the title. Even a blank line
      // settles it, being 98 blanks and not empty.
      if (title_.empty()) title_ = text;
      ++seq;
      if (r.level >= 1 && r.level <= 9) {
        // A level 9 heading counts here too, so a book holding no other heading still gets a
        // contents file, though without entries.
        noHeadings_ = false;
        targets_.push_back({r.level, text + "  ", r.targetId, seq, Padded("", 12), 0});
      }
    }
  }

  // For each level l, measures the longest stretch between headings of level l or above, and takes
  // the lowest-numbered level whose stretch stays under 1023 lines, or 0 if none does.
  void ChooseBreakLevel() {
    std::array<long long, 9> maxGap{}, last{};
    for (const Work& w : targets_) {
      if (w.kind < 1 || w.kind > 8) continue;
      // A heading of level 3 would also break modules at levels 4 to 8, so it ends the running
      // stretch of all of these. As last starts at 0, the lines before the first heading count as
      // a stretch.
      for (int l = w.kind; l <= 8; ++l) {
        if (w.sequence - last[l] > maxGap[l]) maxGap[l] = w.sequence - last[l];
        last[l] = w.sequence;
      }
    }
    breakLevel_ = 0;
    // Running downwards lets the smallest qualifying level overwrite the others. A level that no
    // heading reaches has a gap of 0 and qualifies.
    for (int l = 8; l >= 1; --l)
      if (maxGap[l] < 1023) breakLevel_ = l;
  }

  // Gives each heading its module file and line. The numbering must step exactly where Modules()
  // opens a module, or links would name the wrong file.
  void AssignTargets() {
    long long modCount = 0, base = 0;
    std::string current = "ZDT00000.ZDX";
    for (Work& w : targets_) {
      // Includes got their file name in Scan() and keep it.
      if (w.text[0] == '#') continue;
      if (breakLevel_ < w.kind) {
        w.file = Padded(current, 12);
        w.line = w.sequence - base;
      } else {
        ++modCount;
        current = "ZDT" + Five(modCount) + ".ZDX";
        base = w.sequence;
        w.file = Padded(current, 12);
        w.line = 1;
      }
    }
  }

  // Finds the target of the k-th link of a line, k from 1. When several targets share an id, the
  // first one in the book wins.
  std::string ResolveLink(const ObjectRecord& r, int k) {
    // A record holds eight link ids; from the ninth link on the id sought is 0, which still
    // matches if some target has the id 0.
    const int16_t wanted = k <= 8 ? r.linkIds[static_cast<size_t>(k - 1)] : int16_t{0};
    for (const Work& w : targets_)
      if (w.targetId == wanted) return "\x11" + RTrimmed(w.file) + "," + std::to_string(w.line) + "\x16";
    return "\x11Unknown.Fil,1\x16";
  }

  void Contents() {
    // References into a std::map stay valid when entries are added, so the pointer can be kept
    // while further files are created.
    std::string* out = &files_["ZDT.TOC"];
    Line(*out, "\x1bT" + RTrimmed(title_));
    // The literal is split because "\x1bA" would be read as one hexadecimal escape, A being a hex
    // digit.
    for (const std::string& a : about_) Line(*out, "\x1b" "A" + RTrimmed(a));
    Line(*out, std::string(29, ' ') + "Table of contents");
    Line(*out, "");
    int entries = 0, fileNo = 0;
    for (const Work& w : targets_) {
      if (w.kind < 1 || w.kind > 8) continue;
      // Level 1 is indented by 1 blank, level 3 by 5, level 8 by 15; entries beyond 74 characters
      // are cut.
      std::string entry = Padded(std::string(static_cast<size_t>(2 * w.kind - 1), ' ') + Clean(w.text), 74);
      Line(*out, "\x11" + RTrimmed(w.file) + "," + std::to_string(w.line) + "\x16" + entry + "\x10");
      // Tested after the entry is written, so a file holds 513 entries, and the next file is
      // opened at once even if no entry follows.
      if (++entries > 512) {
        ++fileNo;
        out = &files_["{ZDT}" + std::to_string(fileNo) + ".TOC"];
        // The title is not trimmed here: one taken from a text line keeps its padding, unlike in
        // the first contents file.
        Line(*out, "\x1bT" + title_);
        Line(*out, std::string(24, ' ') + "Table of contents (continued)");
        Line(*out, "");
        entries = 0;
      }
    }
  }

  // Records a keyword under the module being written at this moment; the text is cut or padded to
  // 100.
  void Keyword(const std::string& text, long long line) {
    keywords_.push_back({99, Padded(text, 100), 0, 0, Padded(moduleName_, 12), line});
  }

  void WriteRecord(const ObjectRecord& r) {
    if (lastHeading_ > lineCount_) lastHeading_ = 1;
    const std::string& text = r.text;
    std::string& out = files_[moduleName_];
    // Capitals are required here, while Scan() takes any case: "#about" reaches the contents but
    // writes nothing into the module.
    if (Begins(text, "#ABOUT")) return Line(out, "\x1b" "A" + RTrimmed(Mid(text, 7)));
    if (Begins(text, "#TITLE")) return Line(out, "\x1bT" + Trimmed(Mid(text, 7)));
    if (Begins(Caps(text), "#KEYWORD")) return Keyword(LTrimmed(Mid(text, 9)), std::min(lastHeading_, lineCount_));
    if (text[0] == '#') return;
    if (text.find('\xF3') != std::string::npos) {
      std::string t = Trimmed(text);
      while (t.find('\xF3') != std::string::npos) {
        t = t.substr(t.find('\xF3') + 1);
        size_t close = t.find('\xF2');
        // An unclosed keyword runs to the end of the trimmed line less its last character, and the
        // search goes on inside it: "\xF3" "alpha \xF3" "beta" yields "alpha \xF3" "bet" and then
        // "bet".
        Keyword(close != std::string::npos ? t.substr(0, close) : t.substr(0, t.empty() ? 0 : t.size() - 1), lineCount_);
        if (close != std::string::npos) t = t.substr(close + 1);
      }
    }
    std::string line;
    // A heading above the break level also opens a module but gets 0x18, and it is this branch
    // that moves lastHeading_. Levels outside 1 to 8 get no mark.
    if (r.level >= 1 && r.level <= 8 && r.level == breakLevel_) {
      line = "\x1bT";
    } else if (r.level >= 1 && r.level <= 8) {
      line = "\x18";
      lastHeading_ = lineCount_;
    }
    // A line whose sole mark is 0xF2 does not come in here and keeps that byte; beside a link or a
    // 0xF3 it is dropped. The 0x10 that ends a link text stays in either case.
    if (text.find('\x11') != std::string::npos || text.find('\xF3') != std::string::npos) {
      int k = 0;
      for (char c : text) {
        if (c == '\x11')
          line += ResolveLink(r, ++k);
        else if (c != '\xF3' && c != '\xF2')
          line += c;
      }
    } else {
      line += text;
    }
    // Trimming the finished line leaves the mark of a blank heading standing, as the mark itself
    // is no blank.
    Line(out, RTrimmed(line));
    ++lineCount_;
  }

  void Modules() {
    long long number = 0;
    // Without headings there is no contents file, and the book's one module takes its name.
    moduleName_ = noHeadings_ ? "ZDT.TOC" : "ZDT00000.ZDX";
    lineCount_ = 0;
    Line(packing_, moduleName_);
    // Creates the entry at once, so that a module into which nothing is written still exists as an
    // empty file.
    files_[moduleName_];
    for (const ObjectRecord& r : records_) {
      if (r.level > 0 && r.level <= breakLevel_ && r.text[0] != '#') {
        // Leaves out a first module without counted lines, which may still hold title and about
        // lines. Later modules start with a counted heading and are listed.
        if (lineCount_ > 0) Line(mfl_, Padded(moduleName_, 72));
        ++number;
        moduleName_ = "ZDT" + Five(number) + ".ZDX";
        files_[moduleName_];
        Line(packing_, moduleName_);
        lineCount_ = 0;
      }
      WriteRecord(r);
    }
    Line(mfl_, Padded(moduleName_, 72));
  }

  // A Shell sort with gaps halved from n. It is not stable: the order of equal keywords follows
  // from these gaps and swaps, so another sort could give a different index.
  void SortKeywords() {
    const long long n = static_cast<long long>(keywords_.size());
    auto at = [this](long long i) -> Work& { return keywords_[static_cast<size_t>(i - 1)]; };
    long long gap = n;
    while (gap != 0) {
      // Halving before the pass makes the last pass run with gap 0, where each record meets
      // itself; for n = 5 the gaps are 2, 1 and 0.
      gap /= 2;
      for (long long i = 1; i <= n - gap; ++i) {
        long long j = i;
        do {
          Work a = at(j + gap), b = at(j);
          // Stopping on equality is what ends the gap 0 pass, since j would not move there.
          if (Caps(b.text) <= Caps(a.text)) break;
          at(j + gap) = b;
          at(j) = a;
          j -= gap;
        } while (j > 0);
      }
    }
  }

  void KeywordIndex() {
    std::string* out = &files_["ZDT.KYW"];
    Line(*out, "\x1bTKeyword Index");
    Line(mfl_, Padded("ZDT.KYW", 72));
    Line(packing_, "ZDT.KYW");
    int entries = 0, fileNo = 0;
    for (const Work& w : keywords_) {
      std::string t = Clean(w.text);
      // Pads but does not cut, unlike a contents entry: a keyword of 90 characters stays whole.
      if (t.size() < 76) t = Padded(t, 76);
      Line(*out, "\x11" + RTrimmed(w.file) + "," + std::to_string(w.line) + "\x16" + t + "\x10");
      // A file takes 1023 entries; its successor is opened straight after and, unlike a contents
      // continuation, entered in both lists.
      if (++entries > 1022) {
        ++fileNo;
        std::string name = "ZDT" + std::to_string(fileNo) + ".KYW";
        out = &files_[name];
        Line(*out, "\x1bTKeyword Index (continued)");
        entries = 0;
        Line(mfl_, Padded(name, 72));
        Line(packing_, name);
      }
    }
  }

  std::vector<ObjectRecord> records_;
  int breakLevel_;
  std::string dest_;
  Files files_;
  std::string mfl_, packing_;
  std::string title_;
  std::vector<std::string> about_;
  bool noHeadings_ = true;
  std::vector<Work> targets_, keywords_;
  std::string moduleName_;
  // lineCount_ is the number, from 0, that the next counted line of the current module will have.
  long long lineCount_ = 0, lastHeading_ = 0;
};

// Random books with every kind of line the builder tells apart.
class BookMaker {
 public:
  explicit BookMaker(uint32_t seed) : rng_(seed) {}

  // Takes the remainder straight from the engine, whose sequence the standard fixes for a given
  // seed; n must be above 0.
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  bool Chance(int percent) { return Pick(100) < percent; }

  std::string Words(int n) {
    // The mixed case makes the keyword sort depend on comparing in capitals. Words() draws with
    // Pick(9), which must match the number of words here.
    static const char* const kWords[] = {"alpha", "Beta", "gamma", "DELTA", "eps", "zeta", "Eta", "theta", "iota"};
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string(kWords[Pick(9)]);
    return s;
  }

  // A target id: mostly small, some past 32,767 (negative as 16 bits), 0
  // now and then.
  int16_t Id() {
    if (Chance(5)) return 0;
    if (Chance(20)) return static_cast<int16_t>(static_cast<uint16_t>(32768 + Pick(32767)));
    return static_cast<int16_t>(1 + Pick(idRange_));
  }

  ObjectRecord Text() {
    ObjectRecord r;
    // Cases 0 to 6 are the special lines; the other 13 of 20 draws give plain words.
    switch (Pick(20)) {
      case 0: r.text = ""; break;
      case 1: r.text = "   " + Words(2) + "   "; break;
      case 2: r.text = "\x1bR25"; break;
      case 3: r.text = Words(1) + " \xF3" + Words(2) + "\xF2 and \xF3" + Words(1) + "\xF2"; break;
      case 4: r.text = "open \xF3" + Words(2); break;
      case 5: r.text = "only \xF2 mark \x10"; break;
      case 6: r.text = "\xF3 lead\xF2 \xF3" + Words(1) + " \xF3" + Words(1); break;
      default: r.text = Words(1 + Pick(12)); break;
    }
    if (Chance(25)) {
      // Up to ten links, two more than a record has ids for, to reach the lookup past the eighth.
      int links = 1 + (Chance(10) ? Pick(10) : Pick(3));
      std::string t = Words(1);
      for (int k = 0; k < links; ++k) {
        t += " \x11" + Words(1 + Pick(2)) + "\x10";
        if (k < 8) r.linkIds[static_cast<size_t>(k)] = Chance(85) ? Id() : static_cast<int16_t>(Pick(3));
      }
      // The cut at the line width can split a link and lose its closing mark.
      r.text = t.substr(0, 98);
    }
    if (Chance(2)) r.level = static_cast<int16_t>(Chance(50) ? 10 : -1);  // ordinary lines too
    return r;
  }

  ObjectRecord Heading(int level) {
    ObjectRecord r;
    r.text = (Chance(10) ? "  " : "") + Words(1 + Pick(4)) + (Chance(10) ? " \x11x\x10 \xF3k\xF2" : "");
    r.level = static_cast<int16_t>(level);
    r.targetId = Id();
    return r;
  }

  ObjectRecord Directive() {
    static const char* const kDirectives[] = {"#TITLE Late title", "#title lower", "#ABOUT  an about line",
                                              "#about lower about", "#REM a remark", "# note",
                                              "#KEYWORD ", "#keyword ", "#INCLUDE "};
    ObjectRecord r;
    // The numbers 6, 7 and 8 tested below are positions in the table above, so the two must change
    // together.
    int which = Pick(9);
    r.text = kDirectives[which];
    if (which == 6 || which == 7) r.text += Words(1 + Pick(3));
    if (which == 8) {
      r.text += std::string("pic") + std::to_string(Pick(5)) + (Chance(50) ? ".pcx" : ".PCX") + " a picture";
      r.targetId = Id();
    }
    return r;
  }

  // A book of about lines records: headings of the level pattern give
  // chapters and sections.
  std::vector<ObjectRecord> Book(long long lines, int chapterEvery, bool title) {
    std::vector<ObjectRecord> book;
    // Ids are drawn from a range that grows with the book, 77 for 300 lines, so that links often
    // find a target and some ids occur twice. It must be set before the first heading is drawn.
    idRange_ = static_cast<int>(std::min<long long>(30000, lines / 4 + 2));
    if (title) book.push_back(Directive0("#TITLE A random book"));
    // Stops at the first miss and gives at most four, one more than the contents keep.
    for (int i = 0; i < 4 && Chance(50); ++i) book.push_back(Directive0("#ABOUT about " + Words(2)));
    for (long long n = 0; n < lines; ++n) {
      int roll = Pick(1000);
      if (chapterEvery > 0 && n % chapterEvery == 0)
        book.push_back(Heading(1));
      else if (roll < 40)
        book.push_back(Heading(2 + Pick(8)));  // 2-9
      else if (roll < 80)
        book.push_back(Directive());
      else
        book.push_back(Text());
    }
    return book;
  }

 private:
  static ObjectRecord Directive0(const std::string& text) {
    ObjectRecord r;
    r.text = text;
    return r;
  }
  std::mt19937 rng_;
  int idRange_ = 100;
};

class LiteralBookTest : public BookTest {
 protected:
  // Builds the book with the builder and with the transcription and
  // compares every file; the census the builder refuses books by counts the
  // module file list as the builder writes it.
  void Compare(const std::vector<ObjectRecord>& book, int breakLevel, const std::string& what) {
    // A test calls this repeatedly, and files left by an earlier book would show up in the list of
    // names.
    std::filesystem::remove_all(dest_);
    std::filesystem::create_directory(dest_);
    console_ = RecordingConsole();
    ASSERT_EQ(Build(book, std::to_string(breakLevel)), kExitDone) << what << "\n" << console_.text;
    Files expected = LiteralBuilder(book, breakLevel, dest_).Build();
    std::vector<std::string> names;
    for (const std::string& name : BookFiles())
      if (name != "ZDT.HLP" && name != "ZDTPOP.HLP" && name != "zdt" && name != "zdtp") names.push_back(name);
    std::vector<std::string> expectedNames;
    for (const auto& [name, bytes] : expected) expectedNames.push_back(name);
    // Names are compared in order, the expected ones sorted by the map; a missing or extra file
    // thus shows before any contents are read.
    ASSERT_EQ(names, expectedNames) << what;
    for (const auto& [name, bytes] : expected) ASSERT_EQ(File(name), bytes) << what << ": " << name;

    bookformat::BookCensus census;
    for (const ObjectRecord& r : book) census.Add(bookformat::EncodeObjectRecord(r));
    const std::string mfl = File("ZDT.MFL");
    EXPECT_EQ(census.Shape(breakLevel).ModuleListLines(), static_cast<long long>(std::count(mfl.begin(), mfl.end(), '\n')))
        << what;
  }
};

TEST_F(LiteralBookTest, SmallRandomBooksAtEveryBreakLevel) {
  for (uint32_t seed = 1; seed <= 120; ++seed) {
    BookMaker maker(seed);
    // The remainder runs through 0 to 8, so the automatic choice and each fixed level take turns.
    const int breakLevel = static_cast<int>(seed % 9);
    const long long lines = 1 + maker.Pick(seed % 10 == 0 ? 3000 : 300);
    const int chapters = maker.Chance(30) ? 0 : 5 + maker.Pick(60);
    Compare(maker.Book(lines, chapters, maker.Chance(70)), breakLevel,
            "seed " + std::to_string(seed) + ", break level " + std::to_string(breakLevel));
  }
}

TEST_F(LiteralBookTest, BooksWithoutHeadingsOrWithOnlyHiddenOnes) {
  BookMaker maker(7);
  std::vector<ObjectRecord> plain;
  plain.reserve(200);
  for (int i = 0; i < 200; ++i) plain.push_back(maker.Text());
  Compare(plain, 1, "no headings");
  plain[100] = maker.Heading(9);
  Compare(plain, 0, "one hidden heading");
}

TEST_F(LiteralBookTest, A45000LineBookOfChaptersMatchesByteForByte) {
  // Chapters every 40 lines: the automatic choice breaks at level 1, about
  // 1,100 modules, the contents and keyword index run on in continuation
  // files, and the text lines go past the old 16-bit count.
  BookMaker maker(45000);
  std::vector<ObjectRecord> book = maker.Book(45000, 40, true);
  Compare(book, 0, "45,000 lines, automatic break level");
  EXPECT_TRUE(Exists("ZDT01100.ZDX"));
  // A second continuation takes 2 x 513 = 1026 entries, which the 1,125 chapters alone exceed.
  EXPECT_TRUE(Exists("{ZDT}2.TOC"));
  EXPECT_TRUE(Exists("ZDT1.KYW"));
  // At level 2 the chapters still open modules, but with the heading mark instead of the title
  // mark.
  Compare(book, 2, "45,000 lines, break level 2");
}

TEST_F(LiteralBookTest, A45000LineBookInOneModuleMatchesByteForByte) {
  // No chapters and a stretch of 1,100 lines without a heading: no level
  // qualifies, the book is one module, and the targets' lines and the
  // keywords' lines go past 32,767.
  BookMaker maker(45001);
  std::vector<ObjectRecord> book = maker.Book(45000, 0, true);
  std::vector<ObjectRecord> gap;
  gap.reserve(1100);
  for (int i = 0; i < 1100; ++i) gap.push_back(maker.Text());
  for (ObjectRecord& r : gap) r.level = 0;
  book.insert(book.begin() + 20000, gap.begin(), gap.end());
  Compare(book, 0, "45,000 lines, one module");
  EXPECT_FALSE(Exists("ZDT00001.ZDX"));
  // Contents entries and keywords past line 40,000 of the module.
  auto pastForty = [](const std::string& file) {
    // The pattern is 15 bytes long and ends in the first digit, at offset 14. A digit at 18 and
    // 0x16 at 19 make it a five-digit line number, 40000 to 49999.
    for (size_t at = 0; (at = file.find("\x11ZDT00000.ZDX,4", at)) != std::string::npos; ++at)
      if (file.size() > at + 20 && file[at + 19] == '\x16' && std::isdigit(static_cast<unsigned char>(file[at + 18])))
        return true;
    return false;
  };
  EXPECT_TRUE(pastForty(File("{ZDT}2.TOC")));
  // The index is sorted by text, so a late line may stand in either file; both are searched.
  EXPECT_TRUE(pastForty(File("ZDT.KYW") + File("ZDT1.KYW")));
}

}  // namespace
}  // namespace builder::testing
