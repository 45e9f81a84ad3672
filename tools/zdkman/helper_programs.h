// The programs that read other documentation formats for the kit: mandoc
// (manual pages to HTML) and pandoc (reStructuredText, Org, HTML, DocBook,
// EPUB, LaTeX ... to GitHub Markdown).  Every start of them is here.  The
// host runs a program without a shell and without redirection, so each runs
// behind a fixed /bin/sh script that redirects its streams; every name
// reaches the script as an argument of its own, never as script text.
#pragma once

#include <string>
#include <vector>

namespace zdkman {

// The program's path on PATH, "" when it is not installed.
std::string FindMandoc();
std::string FindPandoc();

// Formats pages[i] with mandoc into directory/I.h (the HTML) and
// directory/I.e (what mandoc said, then a line with its exit status), jobs
// pages at a time; a byte is appended to directory/done after each page, so
// that another thread can follow the run.  The exit status of the run: 0, or
// 123 when a page's mandoc failed (its .e tells), anything else when the run
// itself failed (stopped by a signal, xargs missing).
int FormatManPages(const std::string& mandoc, const std::vector<std::string>& pages, const std::string& directory,
                   unsigned jobs);

// Converts source from format to GitHub Markdown in output through the Lua
// filter (which is handed headings as the metadata zdk-headings); what
// pandoc said goes to log.  Its exit status (127: it could not run).
int ConvertWithPandoc(const std::string& pandoc, const std::string& format, const std::string& source,
                      const std::string& output, const std::string& log, const std::string& filter,
                      const std::string& headings);

}  // namespace zdkman
