#include "indexer/word_cutter.h"

#include <gtest/gtest.h>

namespace indexer {
namespace {

struct WordsCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<std::string> words;
};

TEST(WordsOfModule, CutsTextAsTheIndexNeedsIt) {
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
  EXPECT_EQ(RemoveLinkTargets("x\x16y\x11z"), "x y\x11z");
  EXPECT_EQ(RemoveLinkTargets("\x11" "a\x16\x11" "b\x16" "c"), "c");
}

}  // namespace
}  // namespace indexer
