#include "tools/zdkobj/markdown_document.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cstring>

#include "tools/zdkobj/md_charmap.h"
#include "tools/zdkobj/parse_arena.h"

namespace zdkobj {

namespace {

// The tree lives in the parse arena until ReleaseTree.  Where memory runs
// out the arena throws std::bad_alloc, which the conversion turns into a
// message (the library's code keeps unwind tables, so the exception passes
// through it).
// validate: the text may hold bytes that are not UTF-8, which the parser
// is to make U+FFFD; text known to be UTF-8 is not looked through again.
cmark_node* Parse(std::string_view text, bool validate) {
  cmark_gfm_core_extensions_ensure_registered();
  TreeMade();
  try {
    const int options = CMARK_OPT_DEFAULT | CMARK_OPT_FOOTNOTES | (validate ? CMARK_OPT_VALIDATE_UTF8 : 0);
    cmark_parser* parser = cmark_parser_new_with_mem(options, ParseMemory());
    for (const char* name : {"table", "autolink", "strikethrough", "tasklist"})
      if (cmark_syntax_extension* e = cmark_find_syntax_extension(name)) cmark_parser_attach_syntax_extension(parser, e);
    cmark_parser_feed(parser, text.data(), text.size());
    cmark_node* root = cmark_parser_finish(parser);
    cmark_parser_free(parser);
    if (!root) TreeReleased();
    return root;
  } catch (...) {
    TreeReleased();
    throw;
  }
}

void AppendPlain(cmark_node* node, std::string& out) {
  // The text of the nodes below node in document order, walked without
  // recursion: inlines may nest as deep as the source likes.
  cmark_node* c = cmark_node_first_child(node);
  while (c != nullptr) {
    bool descend = false;
    switch (cmark_node_get_type(c)) {
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
        out += cmark_node_get_literal(c);
        break;
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_LINEBREAK:
        out += ' ';
        break;
      case CMARK_NODE_HTML_INLINE:
        break;
      default:
        descend = true;
        break;
    }
    cmark_node* child = descend ? cmark_node_first_child(c) : nullptr;
    if (child != nullptr) {
      c = child;
      continue;
    }
    while (c != node && cmark_node_next(c) == nullptr) c = cmark_node_parent(c);
    if (c == node) break;
    c = cmark_node_next(c);
  }
}

}  // namespace

MarkdownDocument::MarkdownDocument(const std::string_view& bytes, const std::vector<std::string_view>& lines)
    : lines_(lines), bytes_(bytes), front_(ReadFrontMatter(lines)) {
  ascii_.reserve(lines.size());
  for (std::string_view l : lines)
    ascii_.push_back(std::all_of(l.begin(), l.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; }));
  // Every byte but the line ends is in a line.
  for (size_t n = 0; n < lines.size() && utf8_; ++n) utf8_ = !LineIsMalformed(static_cast<int>(n) + 1);
  Reparse();
}

MarkdownDocument::~MarkdownDocument() { ReleaseTree(); }

void MarkdownDocument::Reparse() {
  ReleaseTree();
  if (front_.lines == 0) {
    root_ = Parse(bytes_, !utf8_);  // the parser keeps a copy of its own
  } else {
    // The block's lines become empty, so the parser's line numbers stay.
    std::string text(static_cast<size_t>(front_.lines), '\n');
    for (size_t i = static_cast<size_t>(front_.lines); i < lines_.size(); ++i) {
      text.append(lines_[i]);
      text += '\n';
    }
    root_ = Parse(text, !utf8_);
  }
  // The notes stand at the end, in the parser's numbering.
  for (cmark_node* n = cmark_node_first_child(root_); n; n = cmark_node_next(n))
    if (cmark_node_get_type(n) == CMARK_NODE_FOOTNOTE_DEFINITION) notes.push_back(n);
}

void MarkdownDocument::ReleaseTree() {
  // The arena takes the whole tree back at once.
  if (root_) TreeReleased();
  root_ = nullptr;
  notes.clear();
}

uint64_t MarkdownDocument::Key(cmark_node* block) {
  const uint64_t type = static_cast<uint64_t>(cmark_node_get_type(block)) & 0xFFFF;
  const uint64_t line = static_cast<uint32_t>(cmark_node_get_start_line(block));
  const uint64_t column = static_cast<uint64_t>(cmark_node_get_start_column(block)) & 0xFFFF;
  return (line << 32) | (column << 16) | type;
}

int MarkdownDocument::CharacterColumn(int line, int byteColumn) const {
  if (line < 1 || static_cast<size_t>(line) > lines_.size()) return byteColumn;
  if (byteColumn < 1) return 1;
  std::string_view l = lines_[static_cast<size_t>(line) - 1];
  const size_t end = std::min(static_cast<size_t>(byteColumn) - 1, l.size());
  if (ascii_[static_cast<size_t>(line) - 1]) return static_cast<int>(end) + 1;
  if (line != lastLine_ || end < lastByte_) {
    lastLine_ = line;
    lastByte_ = 0;
    lastColumn_ = 1;
  }
  for (size_t i = lastByte_; i < end; ++i)
    if ((static_cast<unsigned char>(l[i]) & 0xC0) != 0x80) ++lastColumn_;
  lastByte_ = end;
  return lastColumn_;
}

bool MarkdownDocument::LineIsMalformed(int line) const {
  if (line < 1 || static_cast<size_t>(line) > lines_.size() || ascii_[static_cast<size_t>(line) - 1]) return false;
  std::string_view l = lines_[static_cast<size_t>(line) - 1];
  size_t i = 0;
  char32_t cp;
  while (i < l.size())
    if (!NextCodePoint(l, i, cp)) return true;
  return false;
}

std::vector<std::pair<int, int>> MarkdownDocument::MalformedPlaces() const {
  std::vector<std::pair<int, int>> places;
  if (utf8_) return places;
  for (size_t n = 0; n < lines_.size(); ++n) {
    if (ascii_[n]) continue;
    std::string_view l = lines_[n];
    size_t i = 0;
    int column = 1;
    char32_t cp;
    while (i < l.size()) {
      if (!NextCodePoint(l, i, cp)) {
        places.emplace_back(static_cast<int>(n) + 1, column);
        break;
      }
      ++column;
    }
  }
  return places;
}

void MarkdownDocument::Position(cmark_node* node, int& line, int& column) const {
  for (cmark_node* n = node; n; n = cmark_node_parent(n)) {
    int l = cmark_node_get_start_line(n), c = cmark_node_get_start_column(n);
    if (l > 0 && c > 0 && static_cast<size_t>(l) <= lines_.size() &&
        static_cast<size_t>(c) <= lines_[static_cast<size_t>(l) - 1].size() + 1) {
      line = l;
      column = CharacterColumn(l, c);
      return;
    }
  }
  line = 1;
  column = 1;
}

std::string MarkdownDocument::PlainText(cmark_node* node) {
  std::string out;
  AppendPlain(node, out);
  return out;
}

std::string_view MarkdownDocument::TypeName(cmark_node* node) {
  const char* name = cmark_node_get_type_string(node);
  return name ? std::string_view(name) : std::string_view();
}

}  // namespace zdkobj
