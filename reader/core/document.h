// The document the reader shows: its lines, their colours and its links.
//
// Rules every operation keeps (and the only place that keeps them):
//   - lines are numbered from 1; every line holds exactly kLineWidth bytes,
//     blank padded: text that would run past the width is cut, and a line
//     asked for past the last one reads as blanks;
//   - a line's colour stays with its line number: inserting or deleting
//     lines moves the text, not the colours;
//   - the links are numbered from 1, in line order (then column order);
//     each points at the start mark 0x11 of its line, and when text moves,
//     within a line or to another line, the links in it move with it;
//   - a link whose start mark is deleted or pushed past the width leaves the
//     table (the links after it are numbered one lower).
// The document grows as needed.  It has no fixed capacity; what bounds it is
// the memory guard the loader applies (kMaxDocumentLines) before it reads.
#pragma once

#include <string>
#include <vector>

namespace zdt {

constexpr int kLineWidth = 90;
// More lines than any book module holds (a 64 MB file of 64-byte lines),
// about 130 MB of document.  The loader refuses a longer file, and the
// editors say they are full there, rather than run out of memory.
constexpr int kMaxDocumentLines = 1024 * 1024;

struct Link {
  std::string target;  // the whole resolved name (never cut: a cut name is a broken link)
  int line = 0;
  int column = 0;      // of the start mark 0x11 in the stored line
  int targetLine = 0;  // 0 = the top of the target
};

class Document {
 public:
  Document();

  int LineCount() const { return static_cast<int>(lines_.size()) - 1; }
  int LinkCount() const { return static_cast<int>(links_.size()) - 1; }
  // Line n (blanks for any n outside 1 ... LineCount).
  const std::string& Line(int n) const;
  // Its foreground colour (the text colour for a line never given one).
  int Colour(int n) const;
  // Link k, 1 ... LinkCount.
  const Link& LinkAt(int k) const { return links_[static_cast<size_t>(k)]; }
  // Room for so many more lines under the memory guard.
  bool CanGrow(int lines = 1) const { return LineCount() + lines <= lineLimit_; }
  // The memory guard's bound on lines (kMaxDocumentLines; less for tests of
  // a full document).
  void SetLineLimit(int lines) { lineLimit_ = lines; }

  // No lines and no links; the colours are set back as well, unless they
  // are to stay with their line numbers for a blank page.
  void Clear(bool keepColours = false);
  // A line after the last, with its colour (or the colour its number has).
  int AppendLine(const std::string& text, int colour);
  int AppendLine(const std::string& text);
  // A link whose start mark stands at its line and column, taking its place
  // in line order; returns its number (0: no start mark there, nothing
  // added).
  int AddLink(Link link);

  // Line n's text (links on it leave the table).
  void SetLine(int n, const std::string& text);
  // length bytes of line n from column on replaced by text (length 0:
  // inserted).  The links in the replaced bytes leave the table; those
  // after them move by the difference; a link pushed past the width leaves.
  void ReplaceText(int n, int column, int length, const std::string& text);
  // Columns c1 ... c2 of line n removed; what follows moves left.
  void DeleteSpan(int n, int c1, int c2);
  // A new line number n (1 ... LineCount + 1) holding text; the lines from n
  // on and their links move down.
  void InsertLine(int n, const std::string& text);
  // The same for several lines at once (a paste of many lines), each cut
  // to the width.
  void InsertLines(int n, const std::vector<std::string>& texts);
  // Line n removed: its links leave, later lines and links move up.  The
  // only line of a document is cleared instead.
  void DeleteLine(int n);
  // Line n breaks before column: a new line n + 1 holds columns column ...
  // of it, with the links in them; line n keeps what stood before.
  void SplitLine(int n, int column);
  // Line n + 1 appended to line n from column on (what stood in line n from
  // there is dropped, with its links), its links moving along; line n + 1 is
  // removed.  Returns the number of links that moved up.
  int JoinLines(int n, int column);
  // Link k loses its two marks (its text stays) and leaves the table.
  void RemoveLinkMarks(int k);

  // The link whose start mark stands at (line, column), or 0.
  int LinkStartingAt(int line, int column) const;
  // The link whose marks enclose (line, column), from its start mark to one
  // column past its end mark, or 0.
  int LinkAtColumn(int line, int column) const;
  // The first link after (line, column) (on the line right of it, or
  // later), the last one before it; 0 when there is none.
  int NextLinkAfter(int line, int column) const;
  int PreviousLinkBefore(int line, int column) const;

  // Every rule above holds (for the tests).
  bool Consistent() const;

  // Counts the changes: every operation that may change the lines or the
  // links adds one, so that a caller can tell whether anything changed
  // since it looked (the notepad's undo steps and its quiet saves).
  unsigned long Revision() const { return revision_; }
  // Takes the lines, colours and links of other (an earlier state kept for
  // undo); the line limit stays, and the revision counts on.
  void ReplaceWith(Document other);

 private:
  // The first link on line n or after it.
  size_t FirstLinkFrom(int n) const;
  void EraseLink(size_t k);

  std::vector<std::string> lines_;  // [0] unused
  std::vector<int> colours_;        // [0] unused; may be longer than lines_
  std::vector<Link> links_;         // [0] unused
  int lineLimit_ = kMaxDocumentLines;
  unsigned long revision_ = 0;
};

}  // namespace zdt
