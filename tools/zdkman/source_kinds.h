// How a book source is read, by its name or by --from FORMAT (which holds
// for every source of the run):
//
//   .md .markdown              Markdown (the kit reads it)
//   NAME.1 ... NAME.9suffix,   a manual page (mandoc)
//     plain or .gz
//   .rst .org .html .htm .dbk  through pandoc: reStructuredText, Org, HTML,
//   .epub .tex .latex          DocBook, EPUB, LaTeX
//   anything else              the kit's own format (.txt among them: a
//                              text file is read as another format only
//                              with --from)
//
// Any of them but a manual page may be gzip'd (README.rst.gz, as Debian
// keeps its documentation): the name without ".gz" decides.
//
// --from takes man, markdown (md, gfm, commonmark), kit, or a format pandoc
// reads (rst, org, html, docbook, epub, latex, textile, mediawiki, ...).
#pragma once

#include <string>
#include <string_view>

namespace zdkman {

struct SourceKind {
  enum Reader { kKit, kMarkdown, kManPage, kPandoc } reader = kKit;
  std::string pandocFormat;  // for kPandoc
  bool gzip = false;         // a .gz to uncompress first (not a manual page)
};

// The kind for name; from is --from's value ("" when not given).
SourceKind SourceKindOf(std::string_view name, std::string_view from);

// "" when from can be given to --from, else why not.
std::string FromProblem(std::string_view from);

}  // namespace zdkman
