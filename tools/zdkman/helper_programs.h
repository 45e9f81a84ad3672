// The programs that read other documentation formats for the kit: mandoc
// (manual pages to HTML) and pandoc (reStructuredText, Org, HTML, DocBook,
// EPUB, LaTeX ... to GitHub Markdown).  Every start of them is here.  Each
// runs behind a fixed /bin/sh script (xargs runs mandoc side by side, and
// the scripts redirect the streams); every name reaches the script as an
// argument of its own, never as script text.  A signal zdkbook notes while
// one runs is passed on to it.
#pragma once

#include <string>
#include <vector>

namespace zdkman {

// The program's path on PATH, "" when it is not installed.
std::string FindMandoc();
std::string FindPandoc();

// Formats the pages with mandoc, perRun pages to a run of it (each run of
// mandoc costs a millisecond before its first page; but mandoc reads only
// the first file of a run uncompressed, so gzip'd pages take a run each),
// jobs runs side by side.
// The run of the pages from number N on writes directory/N.h, their HTML one
// page after the other, and directory/N.e: a line with the number of its
// pages, what mandoc said, a line with its exit status.  A byte is appended
// to directory/done for each page formatted, so that another thread can
// follow the run.  The exit status of the whole: 0, or 123 when a run of
// mandoc failed (its .e tells), anything else when the whole failed
// (stopped by a signal, xargs missing).
int FormatManPages(const std::string& mandoc, const std::vector<std::string>& pages, const std::string& directory,
                   unsigned jobs, unsigned perRun);

// Converts source from format to GitHub Markdown in output through the Lua
// filter (which is handed headings as the metadata zdk-headings, and
// zdk-inner-pictures when innerPictures); what pandoc said goes to log.  Its
// exit status (127: it could not run).
int ConvertWithPandoc(const std::string& pandoc, const std::string& format, const std::string& source,
                      const std::string& output, const std::string& log, const std::string& filter,
                      const std::string& headings, bool innerPictures);

}  // namespace zdkman
