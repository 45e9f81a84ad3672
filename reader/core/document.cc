/*
 * Holds the text as lines of one fixed width, beside a table of links that point at start marks in
 * those lines. An edit changes both together: text moves, and the links on it are moved or dropped
 * to match. Slot 0 of each table is a filler, so lines and links are numbered from 1 and 0 can
 * mean no link. The table stays sorted by line and column, which the binary searches rely on.
 * Edits also raise revision_, even when their arguments are then rejected.
 */
#include "reader/core/document.h"

#include <algorithm>

#include "bookformat/markup.h"
#include "reader/toolkit/screen.h"

namespace zdt {

namespace {

// Line() returns a reference, so the blank line given for a number out of range must outlive the
// call.
const std::string& BlankLine() {
  static const std::string blank(kLineWidth, ' ');
  return blank;
}

// text blank padded or cut to the line width.
std::string Fitted(std::string text) {
  text.resize(kLineWidth, ' ');
  return text;
}

bool Before(const Link& a, const Link& b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

}  // namespace

Document::Document() : lines_(1), colours_(1, kTextFore), links_(1) {}

// The reference points into lines_, so an edit of the document can change or invalidate it; copy
// the text to keep it.
const std::string& Document::Line(int n) const {
  if (n < 1 || n > LineCount()) return BlankLine();
  return lines_[static_cast<size_t>(n)];
}

// The colour table may be shorter than the text, because the AppendLine without a colour does not
// extend it; such lines have the default colour.
int Document::Colour(int n) const {
  if (n < 1 || n >= static_cast<int>(colours_.size())) return kTextFore;
  return colours_[static_cast<size_t>(n)];
}

// With keepColours the colours stay attached to their line numbers and apply to the lines appended
// next without a colour.
void Document::Clear(bool keepColours) {
  ++revision_;
  lines_.resize(1);
  links_.resize(1);
  if (!keepColours) colours_.resize(1);
}

int Document::AppendLine(const std::string& text, int colour) {
  const int n = AppendLine(text);
  colours_.resize(std::max(colours_.size(), static_cast<size_t>(n) + 1), kTextFore);
  colours_[static_cast<size_t>(n)] = colour;
  return n;
}

int Document::AppendLine(const std::string& text) {
  ++revision_;
  lines_.push_back(Fitted(text));
  return LineCount();
}

// The line must be in the document before its link, since a position without a start mark is
// refused with 0. The number returned holds only until links before it are added or removed.
int Document::AddLink(Link link) {
  ++revision_;
  if (link.line < 1 || link.line > LineCount() || link.column < 1 || link.column > kLineWidth ||
      Line(link.line)[static_cast<size_t>(link.column - 1)] != bookformat::kLinkStart)
    return 0;
  auto at = std::upper_bound(links_.begin() + 1, links_.end(), link, Before);
  at = links_.insert(at, std::move(link));
  return static_cast<int>(at - links_.begin());
}

// Gives links_.size() when no link stands on line n or later, so callers test the index before
// using it.
size_t Document::FirstLinkFrom(int n) const {
  auto at = std::lower_bound(links_.begin() + 1, links_.end(), n,
                             [](const Link& link, int line) { return link.line < line; });
  return static_cast<size_t>(at - links_.begin());
}

void Document::EraseLink(size_t k) { links_.erase(links_.begin() + static_cast<long>(k)); }

// The replaced range covers the whole line, so all its links are dropped; marks in the new text
// get no records here.
void Document::SetLine(int n, const std::string& text) { ReplaceText(n, 1, kLineWidth, text); }

// Replacing 3 bytes at column 5 by 2 drops a link at column 6 and moves one at 10 to 9. Length 0
// is a pure insertion: nothing is dropped for being replaced, and a link at the column itself
// moves right.
void Document::ReplaceText(int n, int column, int length, const std::string& text) {
  ++revision_;
  if (n < 1 || n > LineCount() || column < 1 || column > kLineWidth + 1) return;
  const size_t from = static_cast<size_t>(column - 1);
  const size_t count = std::min(static_cast<size_t>(std::max(length, 0)), kLineWidth - from);
  std::string& line = lines_[static_cast<size_t>(n)];
  line = Fitted(line.substr(0, from) + text + line.substr(from + count));
  const int end = column + static_cast<int>(count);  // the first column after the replaced bytes
  const int delta = static_cast<int>(text.size()) - static_cast<int>(count);
  for (size_t k = FirstLinkFrom(n); k < links_.size() && links_[k].line == n;) {
    Link& link = links_[k];
    // Decided before the column is shifted: when columns 5 to 7 are deleted, a link at 8 moves to
    // 5 and would otherwise look like a replaced one.
    const bool replaced = link.column >= column && link.column < end;
    if (link.column >= end) link.column += delta;
    if (replaced || link.column > kLineWidth) {
      EraseLink(k);
      continue;
    }
    ++k;
  }
}

void Document::DeleteSpan(int n, int c1, int c2) {
  if (c2 < c1) return;
  ReplaceText(n, c1, c2 - c1 + 1, "");
}

// The old line n and those below move down by one; n may be LineCount() + 1, which appends.
void Document::InsertLine(int n, const std::string& text) {
  ++revision_;
  if (n < 1 || n > LineCount() + 1) return;
  for (size_t k = FirstLinkFrom(n); k < links_.size(); ++k) ++links_[k].line;
  lines_.insert(lines_.begin() + n, Fitted(text));
}

void Document::InsertLines(int n, const std::vector<std::string>& texts) {
  ++revision_;
  if (n < 1 || n > LineCount() + 1 || texts.empty()) return;
  const int count = static_cast<int>(texts.size());
  // Moving the links by the full count at once leaves their order unchanged, so no sorting is
  // needed.
  for (size_t k = FirstLinkFrom(n); k < links_.size(); ++k) links_[k].line += count;
  std::vector<std::string> fitted;
  fitted.reserve(texts.size());
  for (const std::string& text : texts) fitted.push_back(Fitted(text));
  lines_.insert(lines_.begin() + n, std::make_move_iterator(fitted.begin()),
                std::make_move_iterator(fitted.end()));
}

void Document::DeleteLine(int n) {
  ++revision_;
  if (n < 1 || n > LineCount()) return;
  // A document with one line keeps it as a blank one, and SetLine drops its links.
  if (LineCount() == 1) {
    SetLine(n, "");
    return;
  }
  size_t k = FirstLinkFrom(n);
  while (k < links_.size() && links_[k].line == n) EraseLink(k);
  // After the erasures k already stands at the first link below line n, so the loop has no start
  // value.
  for (; k < links_.size(); ++k) --links_[k].line;
  lines_.erase(lines_.begin() + n);
}

void Document::SplitLine(int n, int column) {
  ++revision_;
  if (n < 1 || n > LineCount()) return;
  column = std::clamp(column, 1, kLineWidth + 1);
  std::string& line = lines_[static_cast<size_t>(n)];
  // The tail is copied first, because the next statement overwrites the line it comes from.
  const std::string tail = line.substr(static_cast<size_t>(column - 1));
  line = Fitted(line.substr(0, static_cast<size_t>(column - 1)));
  for (size_t k = FirstLinkFrom(n); k < links_.size(); ++k) {
    Link& link = links_[k];
    if (link.line > n) {
      ++link.line;
    } else if (link.column >= column) {
      link.line = n + 1;
      // Split at column 10, a link at column 12 lands in column 3 of the new line.
      link.column -= column - 1;
    }
  }
  lines_.insert(lines_.begin() + n + 1, Fitted(tail));
}

// Line n is kept up to column - 1 and the next line is put there; what stood from column on is
// lost with its links. Joined at column 20, a link at column 3 of the next line moves to 22. The
// result counts the links brought over, without those pushed past the line width.
int Document::JoinLines(int n, int column) {
  ++revision_;
  if (n < 1 || n >= LineCount()) return 0;
  column = std::clamp(column, 1, kLineWidth + 1);
  std::string& line = lines_[static_cast<size_t>(n)];
  line =
      Fitted(line.substr(0, static_cast<size_t>(column - 1)) + lines_[static_cast<size_t>(n) + 1]);
  int moved = 0;
  for (size_t k = FirstLinkFrom(n); k < links_.size();) {
    Link& link = links_[k];
    if (link.line == n && link.column >= column) {
      EraseLink(k);
      continue;
    }
    if (link.line == n + 1) {
      link.line = n;
      link.column += column - 1;
      if (link.column > kLineWidth) {
        EraseLink(k);
        continue;
      }
      ++moved;
    } else if (link.line > n + 1) {
      --link.line;
    }
    ++k;
  }
  lines_.erase(lines_.begin() + n + 1);
  return moved;
}

void Document::RemoveLinkMarks(int k) {
  ++revision_;
  if (k < 1 || k > LinkCount()) return;
  const int n = links_[static_cast<size_t>(k)].line;
  const int s = links_[static_cast<size_t>(k)].column;
  std::string& line = lines_[static_cast<size_t>(n)];
  const size_t endAt = line.find(bookformat::kLinkEnd, static_cast<size_t>(s));
  // e is the end mark's column counted from 1, or 0 when the line has none after the start mark.
  const int e = endAt == std::string::npos ? 0 : static_cast<int>(endAt) + 1;
  std::string text = line.substr(0, static_cast<size_t>(s - 1));
  if (e > 0) {
    text += line.substr(static_cast<size_t>(s), static_cast<size_t>(e - s - 1));
    text += line.substr(static_cast<size_t>(e));
  } else {
    text += line.substr(static_cast<size_t>(s));
  }
  line = Fitted(text);
  for (size_t j = FirstLinkFrom(n); j < links_.size() && links_[j].line == n; ++j) {
    const int c = links_[j].column;
    // Each removed mark shifts what follows by one: with marks at 3 and 8, a link at 12 moves to
    // 10.
    links_[j].column -= (c > s ? 1 : 0) + (e > 0 && c > e ? 1 : 0);
  }
  EraseLink(static_cast<size_t>(k));
}

// Needs both a start mark in the text and a record at that exact column.
int Document::LinkStartingAt(int line, int column) const {
  if (line < 1 || line > LineCount() || column < 1 || column > kLineWidth) return 0;
  if (Line(line)[static_cast<size_t>(column - 1)] != bookformat::kLinkStart) return 0;
  for (size_t k = FirstLinkFrom(line); k < links_.size() && links_[k].line == line; ++k)
    if (links_[k].column == column) return static_cast<int>(k);
  return 0;
}

int Document::LinkAtColumn(int line, int column) const {
  if (line < 1 || line > LineCount()) return 0;
  const std::string& text = Line(line);
  for (size_t k = FirstLinkFrom(line); k < links_.size() && links_[k].line == line; ++k) {
    const int c = links_[k].column;
    if (text[static_cast<size_t>(c - 1)] != bookformat::kLinkStart) continue;
    // The end mark, looked for from the start mark on; without one only the
    // start mark belongs to the link.
    const size_t end = text.find(bookformat::kLinkEnd, static_cast<size_t>(c - 1));
    // end counts from 0, so adding 2 takes in the column just after the end mark: marks at columns
    // 8 and 12 make 8 to 13 belong to the link.
    const int last = end == std::string::npos ? c : static_cast<int>(end) + 2;
    if (c <= column && column <= last) return static_cast<int>(k);
  }
  return 0;
}

// When the line has no further link, k already stands at the first one of a later line, thanks to
// the table's order.
int Document::NextLinkAfter(int line, int column) const {
  size_t k = FirstLinkFrom(line);
  while (k < links_.size() && links_[k].line == line && links_[k].column <= column) ++k;
  return k < links_.size() ? static_cast<int>(k) : 0;
}

int Document::PreviousLinkBefore(int line, int column) const {
  size_t k = FirstLinkFrom(line);
  while (k < links_.size() && links_[k].line == line && links_[k].column < column) ++k;
  // With no link before the position k is 1, and the result is 0.
  return static_cast<int>(k) - 1;
}

void Document::ReplaceWith(Document other) {
  lines_ = std::move(other.lines_);
  colours_ = std::move(other.colours_);
  links_ = std::move(other.links_);
  // Higher than both earlier numbers, so the new content cannot be mistaken for a known state of
  // either document.
  revision_ = std::max(revision_, other.revision_) + 1;
}

bool Document::Consistent() const {
  for (size_t n = 1; n < lines_.size(); ++n)
    if (lines_[n].size() != static_cast<size_t>(kLineWidth)) return false;
  for (size_t k = 1; k < links_.size(); ++k) {
    const Link& link = links_[k];
    if (link.line < 1 || link.line > LineCount() || link.column < 1 || link.column > kLineWidth)
      return false;
    if (Line(link.line)[static_cast<size_t>(link.column - 1)] != bookformat::kLinkStart)
      return false;
    // The order must be strict: two links at the same position fail here too.
    if (k > 1 && !Before(links_[k - 1], link)) return false;
  }
  return true;
}

}  // namespace zdt
