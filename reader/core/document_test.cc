/*
 * Checks the document's rules on lines, colours and links, first with small hand-made documents
 * whose columns can be counted, then with long runs of random edits. The helpers build a document
 * from plain strings and turn its link table into text, so that one string comparison covers the
 * number, order and position of the links. The random test compares no results; it relies on
 * Consistent after each edit.
 */
#include "reader/core/document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zdt {
namespace {

// The marks are separate strings because a hex escape takes in the hex digits after it: "\x11b"
// would not be the mark followed by b.
const std::string kS = "\x11", kE = "\x10";

std::string Trimmed(const std::string& line) {
  // For an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// A document of these lines, with a link at each start mark.
Document Of(const std::vector<std::string>& lines) {
  Document d;
  for (const std::string& line : lines) d.AppendLine(line);
  // Links are added from the stored lines, since AddLink wants the mark in place and a mark cut
  // off at the width must get no link. The target records the first position, such as T1.7, so a
  // test can still tell which link it is after the text has moved.
  for (int n = 1; n <= d.LineCount(); ++n)
    for (size_t c = 0; c < d.Line(n).size(); ++c)
      if (d.Line(n)[c] == kS[0])
        d.AddLink(Link{"T" + std::to_string(n) + "." + std::to_string(c + 1), n,
                       static_cast<int>(c) + 1, 0});
  return d;
}

// "line:column" of every link, in table order.
std::string Links(const Document& d) {
  std::string out;
  for (int k = 1; k <= d.LinkCount(); ++k)
    out += (k > 1 ? " " : "") + std::to_string(d.LinkAt(k).line) + ":" +
           std::to_string(d.LinkAt(k).column);
  return out;
}

TEST(Document, LinesAreOfTheLineWidthAndBlankOutsideTheDocument) {
  Document d;
  EXPECT_EQ(d.LineCount(), 0);
  EXPECT_EQ(d.AppendLine("short"), 1);
  d.AppendLine(std::string(100, 'x'), 15);
  EXPECT_EQ(d.Line(1), "short" + std::string(kLineWidth - 5, ' '));
  EXPECT_EQ(d.Line(2), std::string(kLineWidth, 'x'));
  EXPECT_EQ(d.Line(0), std::string(kLineWidth, ' '));
  EXPECT_EQ(d.Line(3), std::string(kLineWidth, ' '));
  EXPECT_EQ(d.Colour(2), 15);
  EXPECT_EQ(d.Colour(1), 7);
  EXPECT_EQ(d.Colour(99), 7);
  // A link needs its start mark; one past the width is never added.
  EXPECT_EQ(d.AddLink(Link{"X", 1, 1, 0}), 0);
  EXPECT_EQ(d.LinkCount(), 0);
  // A blank page keeps the colours with their numbers.
  d.Clear(true);
  d.AppendLine("");
  // The document has one line now; the 15 comes from the colour kept for number 2.
  EXPECT_EQ(d.Colour(2), 15);
  d.Clear();
  EXPECT_EQ(d.Colour(2), 7);
}

TEST(Document, LinksAreKeptInLineOrderWhateverOrderTheyComeIn) {
  Document d = Of({"a" + kS + "b" + kE + " " + kS + "c" + kE, kS + "d" + kE});
  ASSERT_EQ(Links(d), "1:2 1:6 2:1");
  Document e;
  e.AppendLine(kS + "x" + kE + kS + "y" + kE);
  e.AppendLine(kS + "z" + kE);
  // Added from last to first, each link goes in front of those already there, so each call returns
  // 1.
  EXPECT_EQ(e.AddLink(Link{"Z", 2, 1, 0}), 1);
  EXPECT_EQ(e.AddLink(Link{"Y", 1, 4, 0}), 1);
  EXPECT_EQ(e.AddLink(Link{"X", 1, 1, 0}), 1);
  EXPECT_EQ(Links(e), "1:1 1:4 2:1");
  EXPECT_TRUE(e.Consistent());
}

TEST(Document, FindsTheLinkAtAPositionAndTheNextAndPreviousOnes) {
  Document d = Of({"ab " + kS + "link" + kE + " " + kS + "x", "", kS + "z" + kE});
  // From the start mark to one column past the end mark; a link without
  // an end mark is only its start mark.
  EXPECT_EQ(d.LinkAtColumn(1, 3), 0);
  EXPECT_EQ(d.LinkAtColumn(1, 4), 1);
  EXPECT_EQ(d.LinkAtColumn(1, 10), 1);
  EXPECT_EQ(d.LinkAtColumn(1, 11), 2);
  EXPECT_EQ(d.LinkAtColumn(1, 12), 0);
  EXPECT_EQ(d.LinkStartingAt(1, 4), 1);
  EXPECT_EQ(d.LinkStartingAt(1, 5), 0);
  EXPECT_EQ(d.NextLinkAfter(1, 4), 2);
  EXPECT_EQ(d.NextLinkAfter(1, 11), 3);
  EXPECT_EQ(d.NextLinkAfter(3, 1), 0);
  EXPECT_EQ(d.PreviousLinkBefore(3, 1), 2);
  EXPECT_EQ(d.PreviousLinkBefore(1, 4), 0);
  EXPECT_EQ(d.PreviousLinkBefore(2, 1), 2);
}

TEST(Document, ReplacingTextMovesTheLinksAfterItAndDropsThoseInIt) {
  // Inserted at a start mark, the link moves along.
  Document d = Of({"ab" + kS + "x" + kE + " " + kS + "y" + kE});
  // The start marks stand at columns 3 and 7; two bytes inserted at 3 move both, to 5 and 9.
  d.ReplaceText(1, 3, 0, "12");
  EXPECT_EQ(Trimmed(d.Line(1)), "ab12" + kS + "x" + kE + " " + kS + "y" + kE);
  EXPECT_EQ(Links(d), "1:5 1:9");
  // The replaced start mark takes its link with it.
  d.ReplaceText(1, 5, 1, "Q");
  EXPECT_EQ(Links(d), "1:9");
  // The target shows that the link left is the one that began at column 7, not the replaced one
  // renumbered.
  EXPECT_EQ(d.LinkAt(1).target, "T1.7");
  d.DeleteSpan(1, 1, 4);
  EXPECT_EQ(Links(d), "1:5");
  // Pushed past the width, a link leaves.
  d.ReplaceText(1, 1, 0, std::string(86, '-'));
  // The start mark at column 5 would land at 5 + 86 = 91, one past the width.
  EXPECT_EQ(d.LinkCount(), 0);
  EXPECT_EQ(d.Line(1).size(), size_t{kLineWidth});
  EXPECT_TRUE(d.Consistent());
}

TEST(Document, InsertingDeletingSplittingAndJoiningLinesMoveTheLinks) {
  Document d = Of({"one " + kS + "a" + kE, "two " + kS + "b" + kE, kS + "c" + kE});
  d.InsertLine(2, "new");
  EXPECT_EQ(Links(d), "1:5 3:5 4:1");
  d.DeleteLine(3);
  EXPECT_EQ(Links(d), "1:5 3:1");
  EXPECT_EQ(d.LinkAt(2).target, "T3.1");
  d.SplitLine(1, 4);
  EXPECT_EQ(Trimmed(d.Line(1)), "one");
  EXPECT_EQ(Trimmed(d.Line(2)), " " + kS + "a" + kE);
  EXPECT_EQ(Links(d), "2:2 4:1");
  EXPECT_EQ(d.JoinLines(1, 4), 1);
  EXPECT_EQ(Trimmed(d.Line(1)), "one " + kS + "a" + kE);
  EXPECT_EQ(Links(d), "1:5 3:1");
  EXPECT_EQ(d.LineCount(), 3);
  // The only line is cleared, not removed.
  Document one = Of({kS + "x" + kE});
  one.DeleteLine(1);
  EXPECT_EQ(one.LineCount(), 1);
  EXPECT_EQ(one.LinkCount(), 0);
  EXPECT_TRUE(d.Consistent());
}

TEST(Document, RemovingALinksMarksKeepsItsTextAndTheOtherLinks) {
  Document d = Of({"see " + kS + "chapter" + kE + " and " + kS + "x" + kE});
  d.RemoveLinkMarks(1);
  EXPECT_EQ(Trimmed(d.Line(1)), "see chapter and " + kS + "x" + kE);
  // The second start mark stood at column 19; both removed marks were left of it, so it moves to
  // 17.
  EXPECT_EQ(Links(d), "1:17");
  EXPECT_EQ(d.LinkAtColumn(1, 17), 1);
}

TEST(Document, EveryEditKeepsTheRules) {
  // A fixed seed makes a failure repeatable with the same build. Another compiler may evaluate the
  // draws within one argument list in a different order and so run other edits.
  unsigned seed = 4242;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    // The higher bits are used because the low bits of such a generator repeat after few steps; n
    // must not be 0, as it is the divisor.
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  // Lone start and end marks are among the pieces so that unpaired marks arise too. Up to 29
  // pieces of at most 5 bytes make lines of up to 145 bytes, which also exercises the cut at the
  // width.
  const std::string pieces[] = {"word ", kS + "lnk" + kE, kS, kE, "  ", "x"};
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> lines(1 + next(6));
    for (std::string& line : lines)
      for (int i = next(30); i > 0; --i) line += pieces[next(6)];
    Document d = Of(lines);
    for (int step = 0; step < 30; ++step) {
      // Both ranges go one too far on purpose: n reaches LineCount + 1 and c reaches 91, so the
      // edits must also keep the rules for positions just outside the text.
      const int n = 1 + next(d.LineCount() + 1);
      const int c = 1 + next(kLineWidth + 1);
      switch (next(9)) {
        case 0:
          d.ReplaceText(n, c, next(10), pieces[next(6)]);
          break;
        case 1:
          d.DeleteSpan(n, c, c + next(20));
          break;
        case 2:
          d.InsertLine(n, pieces[next(6)]);
          break;
        case 3:
          d.DeleteLine(n);
          break;
        case 4:
          d.SplitLine(n, c);
          break;
        case 5:
          d.JoinLines(n, c);
          break;
        case 6:
          if (d.LinkCount() > 0) d.RemoveLinkMarks(1 + next(d.LinkCount()));
          break;
        case 7:
          d.SetLine(n, pieces[next(6)]);
          break;
        case 8:
          d.InsertLines(n, {pieces[next(6)], pieces[next(6)]});
          break;
      }
      // Checked after each single edit, so the round and step printed name the edit that broke a
      // rule.
      ASSERT_TRUE(d.Consistent()) << round << " " << step;
    }
  }
}

}  // namespace
}  // namespace zdt
