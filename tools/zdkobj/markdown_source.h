// A Markdown source (CommonMark with GitHub's tables, autolinks,
// strikethrough and task lists, read by libcmark-gfm), in the spirit of the
// kit's own format:
//
//   # to ######        headings of levels 1 to 6; the anchor GitHub gives a
//                      heading is its link name ([text](#anchor))
//   paragraphs         reflowed to the width; a hard line break is kept
//   - item, 1. item    bullet (∙) and numbered lists with hanging indents;
//                      task lists show [ ] and [x]
//   > quote            indented behind a bar (│)
//   code, HTML         kept as written, four blanks in
//   | a | b |          tables drawn with box lines, columns as wide as their
//                      widest cell
//   ---                a line across
//   *emphasis*, `code` plain text
//   [text](#anchor), [text](file.md#anchor), [text](file.md)   links in the
//                      book (a file: its first heading)
//   ![alt](pic.png), [text](pic.jpg)   a picture link; the picture is made a
//                      PCX file (see includes.h)
//   [text](https://...) and links to other files: the text, then the address
//   <!-- keywords: a, b -->   keywords at this place
//   front matter "title:" and "about:"   the book's title and About lines;
//                      without it the title is the first level-1 heading
//
// Text becomes code page 437 (md_charmap.h); a character without a form is
// "?" with a warning, or an error with --strict.
#pragma once

#include <cstddef>

namespace zdkobj {

class BookContext;

// Reads the source and defines the anchors of its headings.
void CollectMarkdownTargets(BookContext& book, size_t source);
// The records of the source; every source's targets are known by then.
void EmitMarkdownRecords(BookContext& book, size_t source);

}  // namespace zdkobj
