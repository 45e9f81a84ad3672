#include "tools/zdkobj/reflow.h"

#include <string>

#include "bookformat/markup.h"

namespace zdkobj {

std::vector<Word> SplitWords(const CellLine& line) {
  std::vector<Word> words;
  Word word;
  int blanks = 1;  // a word at the start of a line joins with one blank
  for (const Cell& c : line) {
    if (c.byte == ' ' && !c.inUnit) {
      if (!word.cells.empty()) {
        words.push_back(std::move(word));
        word = Word{};
        blanks = 0;
      }
      ++blanks;
    } else {
      if (word.cells.empty()) word.gap = words.empty() ? 1 : blanks;
      word.cells.push_back(c);
    }
  }
  if (!word.cells.empty()) words.push_back(std::move(word));
  return words;
}

bool CannotBeginTextLine(char byte) {
  return byte == '#' || byte == bookformat::kControl || byte == bookformat::kHeadingMark;
}

std::vector<Word> ParagraphWords(const std::vector<CellLine>& lines) {
  std::vector<Word> words;
  for (const CellLine& line : lines) {
    for (Word& w : SplitWords(line)) {
      if (words.empty() || !CannotBeginTextLine(w.cells[0].byte)) {
        words.push_back(std::move(w));
        continue;
      }
      CellLine& joined = words.back().cells;
      Cell blank = w.cells[0];
      blank.byte = ' ';
      blank.inUnit = false;
      blank.linkId = 0;
      joined.insert(joined.end(), static_cast<size_t>(w.gap), blank);
      joined.insert(joined.end(), w.cells.begin(), w.cells.end());
    }
  }
  return words;
}

int ShownWidth(const CellLine& cells) {
  int n = 0;
  for (const Cell& c : cells)
    if (c.byte != bookformat::kKeywordStart && c.byte != bookformat::kKeywordEnd) ++n;
  return n;
}

int LinkCount(const CellLine& cells) {
  int n = 0;
  for (const Cell& c : cells)
    if (c.byte == bookformat::kLinkStart) ++n;
  return n;
}

bool FitsOnLine(const CellLine& line, const Word& word, int width) {
  return ShownWidth(line) + word.gap + ShownWidth(word.cells) <= width &&
         static_cast<int>(line.size() + static_cast<size_t>(word.gap) + word.cells.size()) <= kMaxLineBytes &&
         LinkCount(line) + LinkCount(word.cells) <= kMaxLinksPerLine;
}

namespace {

const Cell* NthLinkStart(const CellLine& cells, int n) {
  for (const Cell& c : cells)
    if (c.byte == bookformat::kLinkStart && --n == 0) return &c;
  return nullptr;
}

}  // namespace

std::vector<CellLine> Reflow(const std::vector<CellLine>& lines, int width,
                             std::vector<Diagnostic>& diagnostics) {
  std::vector<CellLine> out;
  CellLine current;
  for (Word& w : ParagraphWords(lines)) {
    CellLine& word = w.cells;
    if (static_cast<int>(word.size()) > kMaxLineBytes) {
      diagnostics.push_back({word[0].line, word[0].column,
                             "a word of " + std::to_string(word.size()) +
                                 " bytes cannot be reflowed into an object line of 98"});
      continue;
    }
    if (LinkCount(word) > kMaxLinksPerLine) {
      const Cell* ninth = NthLinkStart(word, kMaxLinksPerLine + 1);
      diagnostics.push_back({ninth->line, ninth->column,
                             "more than 8 links in one line (write a blank between them)"});
      continue;
    }
    if (current.empty()) {
      current = std::move(word);
    } else if (FitsOnLine(current, w, width)) {
      Cell blank = word[0];
      blank.byte = ' ';
      blank.inUnit = false;
      blank.linkId = 0;
      current.insert(current.end(), static_cast<size_t>(w.gap), blank);
      current.insert(current.end(), word.begin(), word.end());
    } else {
      out.push_back(std::move(current));
      current = std::move(word);
    }
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

}  // namespace zdkobj
