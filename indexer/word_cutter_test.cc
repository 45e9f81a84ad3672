/*
 * Word cutting is tested in two ways: against a table of lines with their expected words, and
 * against LiteralCutter, a slow character-by-character form, on random lines. LiteralCutter holds
 * each line back until the next one is known, as WordCutter does, so joins over line ends can be
 * compared too. Its host string functions count positions from 1, and a search result of 0 means
 * not found.
 */
#include "indexer/word_cutter.h"

#include <gtest/gtest.h>

#include <random>

#include "host/basic_text.h"

namespace indexer {
namespace {

struct WordsCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<std::string> words;
};

TEST(WordsOfModule, CutsTextAsTheIndexNeedsIt) {
  // Some literals are split after a hex escape, as in "\x11" "A,1", because the escape would
  // otherwise take the following A as one more hex digit.
  const WordsCase cases[] = {
      {"hyphen inside a word", {"well-known"}, {"WELL-KNOWN"}},
      {"apostrophe breaks, one letter dropped", {"isn't"}, {"ISN"}},
      {"hyphen joins the next line's first word", {"exten-", "sion of the text"}, {"EXTENSION", "OF", "THE", "TEXT"}},
      {"no join with a one-word next line", {"exten-", "sion"}, {"EXTEN-", "SION"}},
      {"last line keeps its hyphen", {"an example-"}, {"AN", "EXAMPLE-"}},
      {"a lone hyphen joins nothing", {"-", "next word"}, {"NEXT", "WORD"}},
      {"trailing blanks trimmed before joining", {"  exten-   ", "sion x"}, {"EXTENSION"}},
      {"a joined line is not joined again", {"a-", "b-", "c dd"}, {"A-", "BC", "DD"}},
      {"link target removed, text kept", {"\x11INTRO,1\x16Getting started\x10"}, {"GETTING", "STARTED"}},
      {"two links on a line", {"see \x11" "A,1\x16one\x10 and \x11" "B,22\x16two\x10"}, {"SEE", "ONE", "AND", "TWO"}},
      {"0x16 without a link start is a blank", {"ab\x16" "cd"}, {"AB", "CD"}},
      {"link text joined after a hyphen", {"see-", "\x11" "A,1\x16" "also\x10 this"}, {"SEEALSO", "THIS"}},
      {"numbers and single letters dropped", {"1995 3.14 A A1 V2.0"}, {"A1", "V2"}},
      {"colon kept, bracket breaks", {"Section: (see)"}, {"SECTION:", "SEE"}},
      {"breaks", {"a,b.c;d'e`f(g)h{i}j[k]l\"m ab,cd.ef;gh'ij`kl(mn)op{qr}st[uv]wx\"yz"},
       {"AB", "CD", "EF", "GH", "IJ", "KL", "MN", "OP", "QR", "ST", "UV", "WX", "YZ"}},
      {"word signs", {"!#$%&*+-/:<=>?@\\^_ c++ e-mail"}, {"!#$%&*+-/:<=>?@\\^_", "C++", "E-MAIL"}},
      {"bar, tilde and DEL dropped inside", {"x|y a~b c\x7f" "d"}, {"XY", "AB", "CD"}},
      {"bar kept as the last character", {"xy|"}, {"XY|"}},
      {"DEL kept as the last character", {"ab\x7f"}, {"AB\x7f"}},
      {"a bar alone after one letter", {"a|"}, {"A|"}},
      {"bytes above 127 break words", {"caf\x82s na\xefve \xc4\xc4" "box\xb3"}, {"CAF", "NA", "VE", "BOX"}},
      {"control bytes break words", {"one\ttwo\x01three"}, {"ONE", "TWO", "THREE"}},
      {"only a-z change case", {"MiXeD stra\xdf" "e"}, {"MIXED", "STRA"}},
      {"the ESC of a control line is a blank", {"\x1bTGetting started"}, {"TGETTING", "STARTED"}},
      {"heading mark is a blank", {"\x18Heading"}, {"HEADING"}},
      {"long words whole", {"abcdefghijklmnopqrstuvwxyz"}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}},
      {"empty module", {}, {}},
      {"empty lines", {"", "", "ok"}, {"OK"}},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WordsOfModule(c.lines), c.words);
  }
}

TEST(RemoveLinkTargets, KeepsTheVisibleText) {
  EXPECT_EQ(RemoveLinkTargets("  a \x11ZDT00001.ZDX,12\x16text\x10 b  "), "a text\x10 b");
  // A 0x16 with no 0x11 before it becomes a blank, while a 0x11 with no 0x16 after it stays in the
  // line.
  EXPECT_EQ(RemoveLinkTargets("x\x16y\x11z"), "x y\x11z");
  EXPECT_EQ(RemoveLinkTargets("\x11" "a\x16\x11" "b\x16" "c"), "c");
}

// The cutting as the DOS program did it, position for position, to check the
// one-pass forms of the cutter against.
class LiteralCutter {
 public:
  // Every round removes the first 0x16, either with its target or by putting a blank in its place,
  // so the loop ends when none is left.
  static std::string RemoveTargets(std::string line) {
    line = host::Trim(line);
    long q;
    while ((q = host::InStr(line, "\x16")) > 0) {
      // This is the first 0x11 of the line, not the one nearest to the 0x16: of x, 0x11, a, 0x11,
      // b, 0x16, c only xc remains.
      long o = host::InStr(line, "\x11");
      if (o > 0 && o < q)
        line = host::Left(line, o - 1) + host::Mid(line, q + 1);
      else
        line = host::Left(line, q - 1) + " " + host::Mid(line, q + 1);
    }
    return line;
  }

  std::vector<std::string> Module(const std::vector<std::string>& lines) {
    // All state is reset, so nothing of an earlier module can join the first line of this one.
    pending_ = following_ = word_ = "";
    words_.clear();
    for (const std::string& line : lines) {
      pending_ = following_;
      following_ = RemoveTargets(line);
      Cut();
    }
    // The last line read is still uncut here. With an empty line after it there is no blank to
    // find, so a hyphen at its end stays.
    pending_ = following_;
    following_ = "";
    Cut();
    return words_;
  }

 private:
  void Cut() {
    long length = static_cast<long>(pending_.size());
    // Without a blank in the next line nothing is joined, so "exten-" before "sion" stays as it
    // is.
    if (length > 1 && host::Right(pending_, 1) == "-" && host::InStr(following_, " ") > 0) {
      long d = host::InStr(following_, " ");
      // The blank at d is taken along and also left at the front of the next line. For "see-" and
      // "also this" d is 5, which gives "seealso " and " this". The blank ends the joined word, so
      // its last letter is never the last character of the line.
      pending_ = host::Left(pending_, length - 1) + host::Left(following_, d);
      following_ = host::Mid(following_, d);
    }
    const std::string breaks = std::string(" ,.;'`(){}[]\"") + '\x10' + '\x11' + '\x16';
    const std::string dropped = "|~\x7f";
    // The length is taken again because a join has changed the line.
    length = static_cast<long>(pending_.size());
    for (long i = 1; i <= length; ++i) {
      std::string c = host::Mid(pending_, i, 1);
      unsigned char code = static_cast<unsigned char>(c[0]);
      // Code 127 is let through here, since it is one of the dropped characters and not a blank.
      if (code < 32 || code > 127) c = " ";
      if (host::InStr(breaks, c) > 0) {
        // The order of the three tests matters: the end of the line is tested before the dropped
        // characters, so "xy|" gives XY| while "x|y" gives XY.
        EndWord();
      } else if (i == length) {
        word_ += c;
        EndWord();
      } else if (host::InStr(dropped, c) == 0) {
        word_ += c;
      }
    }
    EndWord();
  }
  // An empty word leaves number true and is not stored, so several breaks in a row do no harm. The
  // word is cleared whether it was kept or not.
  void EndWord() {
    word_ = host::UCase(word_);
    bool number = true;
    for (char c : word_) number = number && ((c >= '0' && c <= '9') || c == '.');
    if (!number && word_.size() >= 2 && !host::Trim(word_).empty()) words_.push_back(word_);
    word_ = "";
  }

  std::string pending_, following_, word_;
  std::vector<std::string> words_;
};

// Lines drawn from the bytes that matter: every class, links, hyphens at the
// ends of lines, blanks at the ends, bytes above 127 and control bytes.
TEST(WordsOfModule, CutsRandomTextAsTheLiteralAlgorithmDoes) {
  // The hyphen is listed twice to make it twice as likely, which brings more joins. The zero byte
  // is added as a character because it would end the string literal.
  const std::string alphabet = std::string("aZ09.-- |~\x7f{}!:,'\x11\x16\x10\x1b\x18\t\x82\xc4\xff") + '\0';
  // The fixed seed draws the same lines in every run, so a failing round can be repeated.
  std::mt19937 random(4242);
  for (int round = 0; round < 3000; ++round) {
    // A round has 0 to 4 lines of 0 to 13 characters, so empty modules and empty lines come up as
    // well.
    std::vector<std::string> lines(random() % 5);
    for (std::string& line : lines) {
      size_t length = random() % 14;
      for (size_t i = 0; i < length; ++i) line += alphabet[random() % alphabet.size()];
    }
    LiteralCutter literal;
    std::string shown;
    // The brackets show where each line begins and ends, including empty lines and blanks at the
    // ends.
    for (const std::string& line : lines) shown += "[" + line + "]";
    SCOPED_TRACE(shown);
    // Link removal is compared first, so a difference there is reported by itself and not as a
    // wrong word.
    for (const std::string& line : lines) ASSERT_EQ(RemoveLinkTargets(line), LiteralCutter::RemoveTargets(line));
    ASSERT_EQ(WordsOfModule(lines), literal.Module(lines));
  }
}

}  // namespace
}  // namespace indexer
