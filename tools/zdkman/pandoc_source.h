// A source in a format pandoc reads, converted by pandoc into GitHub
// Markdown, which the kit's Markdown reading then takes as it takes a .md
// file: headings, lists, tables, links (a link to other.rst#anchor reaches
// the heading of the converted other.rst as other.md#anchor would).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/zdkman/pandoc_links.h"

namespace zdkman {

// The Markdown of file (read as format) in markdown, and pandoc's warnings,
// on one line, in warnings; "" or why not, naming the source by name.  The
// work files, named after number, go into workDirectory (ending in "/") and
// are removed again.
// headings gets each heading's text and identifiers, in order (see
// pandoc_links.h).  Pictures inside the file (an EPUB's) give way to their
// text.
std::string ConvertThroughPandoc(const std::string& file, const std::string& name, const std::string& format,
                                 const std::string& workDirectory, size_t number, std::string& markdown,
                                 std::string& warnings, std::vector<PandocHeading>& headings);

}  // namespace zdkman
