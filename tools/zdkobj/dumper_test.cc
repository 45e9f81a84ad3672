/*
 * Holds the dump to the converter and the reflow, mostly by going round in a circle.
 * ExpectRoundTrip converts a source to records, dumps them, converts the dump again and compares
 * the encoded bytes, then dumps once more to see that the source has settled. Tests with fixed
 * text pin the names, the kept-line marks and the warnings. The last test feeds random lines to
 * Reflow and takes its results as the truth for MeasureText, ReflowKeeps and FirstWordJoins.
 */
#include "tools/zdkobj/dumper.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/zdkobj/converter.h"
#include "tools/zdkobj/reflow.h"

namespace zdkobj {
namespace {

using bookformat::ObjectRecord;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Compares records by what EncodeObjectRecord writes for them, joined in order, so a field it
// encodes need not be listed here.
std::string Bytes(const std::vector<ObjectRecord>& records) {
  std::string s;
  for (const ObjectRecord& r : records) s += bookformat::EncodeObjectRecord(r);
  return s;
}

// source -> object -> source -> object
void ExpectRoundTrip(const std::vector<std::string>& source, int width, bool keepLines = false) {
  // Only this conversion uses the width under test. The dump and the second conversion run with
  // the defaults, so line breaks made at 20 columns must survive being read at another width.
  ConvertResult first = ConvertSource(source, {width, keepLines});
  // Wide lines are warned about (the reader shows 78 columns) and still written.
  ASSERT_FALSE(HasErrors(first.diagnostics))
      << first.diagnostics[0].line << ":" << first.diagnostics[0].column << " " << first.diagnostics[0].message;
  DumpResult dump = DumpObject(first.records);
  // gtest evaluates the streamed message only on failure, so warnings[0] is not touched when the
  // list is empty.
  EXPECT_TRUE(dump.warnings.empty()) << dump.warnings[0];
  ConvertResult second = ConvertSource(SplitLines(dump.source), {});
  ASSERT_FALSE(HasErrors(second.diagnostics))
      << second.diagnostics[0].line << ": " << second.diagnostics[0].message << "\n" << dump.source;
  EXPECT_EQ(Bytes(first.records), Bytes(second.records)) << dump.source;
  // And the source written again is the same source.
  EXPECT_EQ(DumpObject(second.records).source, dump.source);
}

// Gathers what the dump has to escape or rebuild: ids, links with and without text, a leading
// equals sign, backslashes before brackets, raw control bytes and runs of blanks. The two adjacent
// literals near the end form one element.
const std::vector<std::string> kBook = {
    "#TITLE The Guide",
    "#ABOUT  by us",
    "= Getting started {#start}",
    "Read the [[keys|list of keys]] first, then follow [[start]] or {{open}} a module; the",
    "paragraph runs on over several lines so that it is reflowed at every width we try here.",
    "  $ zdk GUIDE.CMD      (kept as written)",
    "\\= a line that starts with an equals sign, C:\\BOOKS\\ and \\\\ and \\[[ and \\{{ and a {#",
    "",
    "== Keys {#keys}",
    "=== F1 \\{#help}",
    "#INCLUDE KIT.PCX the picture {#kit}",
    "#INCLUDE OTHER.PCX \\{#no}",
    "See [[kit]], [[kit|the {{picture}}]] and [[keys]]]",
    "\x1b" "R5",
    "tight     spaces\\",
    "========= Hidden {#hidden}",
    "a [[hidden]] b [[hidden]] c [[hidden]] d [[hidden]] e [[hidden]] f [[hidden]] g [[hidden]] "
    "h [[hidden]] i [[hidden]] j",
    "ending in a backslash \\\\",
    "words like #5, \x1b" "X and ↑ that must not begin a line, at every width",
};

TEST(DumpObjectTest, SourceObjectSourceObjectGivesTheSameObject) {
  // At width 8 even a single word such as "paragraph", nine letters, is wider than the line.
  for (int width : {76, 98, 40, 20, 8}) {
    SCOPED_TRACE(width);
    ExpectRoundTrip(kBook, width);
  }
  // Lines kept one by one come back through kept-line marks.
  std::vector<std::string> fewLinks = kBook;
  // Entry 16 is the paragraph with nine links. The index counts from the top of kBook, so a line
  // added above it there means a change here.
  fewLinks.erase(fewLinks.begin() + 16);
  ExpectRoundTrip(fewLinks, 76, true);
}

TEST(DumpObjectTest, WritesReadableSource) {
  // The ids s and k do not come back. The dump makes its own from "Getting Started!" and Kit.Pcx,
  // and the links follow the new names.
  ConvertResult r = ConvertSource(
      {"= Getting Started! {#s}", "See [[s]] and [[s|here]].", "#INCLUDE Kit.Pcx {#k}", "[[k]]"}, {});
  DumpResult dump = DumpObject(r.records);
  EXPECT_EQ(dump.source,
            "= Getting Started! {#getting-started}\n"
            "See [[getting-started]] and [[getting-started|here]].\n"
            "#INCLUDE Kit.Pcx {#kit.pcx}\n"
            "[[kit.pcx]]\n");
}

TEST(DumpObjectTest, KeepsLinesTheReflowWouldJoin) {
  // Made with width 20; at the default width "aaa" would join "one two".
  ConvertResult r = ConvertSource({"one two three four five six"}, {20, false});
  // "one two three four" takes 18 columns and " five" would make it 23, past 20, so the records
  // break there. Only the first line needs the backslash, as nothing follows the last one.
  DumpResult dump = DumpObject(r.records);
  EXPECT_EQ(dump.source, "one two three four\\\nfive six\n");
}

TEST(DumpObjectTest, WarnsAboutWhatCannotComeBack) {
  ObjectRecord heading;
  heading.text = "Title";
  heading.level = 1;
  heading.targetId = 7;
  ObjectRecord again = heading;
  ObjectRecord link;
  link.text = "\x11" "x" "\x10" " \x11" "y" "\x10";
  link.linkIds[0] = 7;
  link.linkIds[1] = 9;
  DumpResult dump = DumpObject({heading, again, link});
  ASSERT_EQ(dump.warnings.size(), 2u);
  // Warnings count from 1: record 2 is the copy of the heading at index 1, and link 2 is
  // linkIds[1].
  EXPECT_NE(dump.warnings[0].find("record 2: target id 7 repeats"), std::string::npos);
  EXPECT_NE(dump.warnings[1].find("record 3: link 2 leads to target id 9"), std::string::npos);
  // Each heading takes one source line, so the paragraph is at index 2. A link to an id that no
  // record has is still written, under a name made from the number.
  EXPECT_EQ(SplitLines(dump.source)[2], "[[title|x]] [[unknown-9|y]]");
}

}  // namespace
}  // namespace zdkobj

namespace zdkobj {
namespace {

// The dump decides from measures whether a line comes back from the reflow
// as it stands; the reflow itself is the judge.
TEST(MeasureTextTest, AgreesWithTheReflowOnRandomLines) {
  // Blanks come singly and in pairs because double blanks are one of the things the reflow does
  // not give back.
  const std::string alphabet[] = {"a", "bb", " ", "  ", "#", "\x18", "\x1b", "\x11", "\x10", "\xF3", "\xF2", "x"};
  unsigned seed = 12345;
  // A small generator with a fixed seed, so a failing round comes again on the next run. Unsigned
  // arithmetic wraps by definition, and the high bits are taken because the low ones repeat after
  // short periods.
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  // The leading "w" keeps the text from being empty or starting with a blank. Trailing blanks go
  // because MeasureText expects none.
  auto randomText = [&] {
    std::string t = "w";
    const unsigned pieces = next(30);
    for (unsigned k = 0; k < pieces; ++k) t += alphabet[next(std::size(alphabet))];
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string a = randomText(), b = randomText();
    const int width = 1 + static_cast<int>(next(40));
    std::vector<Diagnostic> diags;
    auto alone = Reflow({CellsFromObjectText(a, 1)}, width, diags);
    // A line counts as kept when the reflow reports nothing and gives exactly one line with the
    // same bytes.
    const bool keeps = diags.empty() && alone.size() == 1 && CellBytes(alone[0]) == a;
    const TextMeasure ma = MeasureText(a), mb = MeasureText(b);
    ASSERT_EQ(ReflowKeeps(ma, width), keeps) << "width " << width << ": " << a;
    // Joining is compared only for two lines that each survive alone. Otherwise the first line
    // could change for reasons that have nothing to do with the word after it.
    if (!keeps || !ReflowKeeps(mb, width)) continue;
    diags.clear();
    auto both = Reflow({CellsFromObjectText(a, 1), CellsFromObjectText(b, 2)}, width, diags);
    ASSERT_FALSE(both.empty());
    // Since a alone comes back unchanged, a different first line here means that something of b
    // was pulled up into it.
    ASSERT_EQ(FirstWordJoins(ma, mb, width), CellBytes(both[0]) != a) << "width " << width << ": " << a << " / " << b;
  }
}

}  // namespace
}  // namespace zdkobj
