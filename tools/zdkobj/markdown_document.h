// A Markdown source parsed by libcmark-gfm, with what the conversion learns
// of it before its records are written.  Inside the converter only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/zdkobj/front_matter.h"

struct cmark_node;

namespace zdkobj {

class MarkdownDocument {
 public:
  // lines: the source's lines (for positions); bytes: the whole source.
  // Both are read where they stand whenever the document is parsed, and
  // must hold the same source then.
  MarkdownDocument(const std::string_view& bytes, const std::vector<std::string_view>& lines);
  ~MarkdownDocument();
  MarkdownDocument(const MarkdownDocument&) = delete;
  MarkdownDocument& operator=(const MarkdownDocument&) = delete;

  // The tree is there after the document is made, for the targets to be
  // collected, and after Reparse, for the records to be written; between
  // the two it is freed, so that a book of many sources holds one tree at a
  // time.  What was learnt of the blocks is kept by their Key.
  cmark_node* Root() const { return root_; }
  void ReleaseTree();
  void Reparse();
  // A block node's name across parses: its type and where it starts.
  static uint64_t Key(cmark_node* block);
  const FrontMatter& Front() const { return front_; }

  // Where a node starts: line from 1 and column in characters from 1; a node
  // the parser gave no place takes its parent's.
  void Position(cmark_node* node, int& line, int& column) const;
  // The column in characters of a byte column of a line.
  int CharacterColumn(int line, int byteColumn) const;

  // Whether a source line holds bytes that are not UTF-8 (the parser
  // made each a U+FFFD); the first such place of each line is in malformed.
  bool LineIsMalformed(int line) const;
  std::vector<std::pair<int, int>> MalformedPlaces() const;

  // The text of a node's inlines as a reader sees it, UTF-8.
  static std::string PlainText(cmark_node* node);
  // "table", "tasklist", ... for the extensions' nodes.
  static std::string_view TypeName(cmark_node* node);

  std::unordered_map<uint64_t, int16_t> headingIds;  // by Key
  // A block whose first line is the target of an HTML id written in or
  // before it: that line becomes a hidden heading with this id.
  std::unordered_map<uint64_t, int16_t> blockTargets;  // by Key
  // The footnotes in the parser's numbering (note n at n - 1; nodes of the
  // tree there is), each with the target id of its first line.
  std::vector<cmark_node*> notes;
  std::vector<int16_t> noteIds;
  std::string firstTitleHeading;  // the first level-1 heading, code page 437

 private:
  const std::vector<std::string_view>& lines_;
  // Columns are asked for node after node along a line: a line of only
  // ASCII needs no counting, and another one is counted on from the column
  // asked for last, so that a line of 16,000 links is not counted from its
  // start 16,000 times.
  std::vector<bool> ascii_;
  bool utf8_ = true;  // no line holds a byte that is not UTF-8
  mutable int lastLine_ = 0;
  mutable size_t lastByte_ = 0;
  mutable int lastColumn_ = 1;
  const std::string_view& bytes_;
  FrontMatter front_;
  cmark_node* root_ = nullptr;
};

}  // namespace zdkobj
