/*
 * Gathers a book's sources of differing formats into one list, in the order the user named them.
 * Files are first sorted by reader: plain kit and Markdown files are read in one batch, the manual
 * pages laid out together. A second pass puts each result at its file's place, unpacking and
 * running pandoc as it goes. Texts and sources grow side by side, and views into the texts are set
 * only after the last is added. Messages about the joined manual pages can later be led back to
 * single pages.
 */
#include "tools/zdkman/book_sources.h"

#include <algorithm>

#include "host/environment.h"
#include "host/files.h"
#include "host/run_error.h"
#include "host/system_info.h"
#include "tools/zdkman/gzip_text.h"
#include "tools/zdkman/man_book.h"
#include "tools/zdkman/pandoc_links.h"
#include "tools/zdkman/pandoc_source.h"
#include "tools/zdkman/source_kinds.h"

namespace zdkman {

namespace {

// PlaceDiagnostics knows the messages about the pages by this name, so the source is entered under
// the same one.
constexpr const char* kManSourceName = "(manual pages)";
// A gzip'd source larger than this uncompressed is cut here (a bomb would
// fill the memory).
constexpr size_t kMaxUncompressed = size_t{1} << 30;

// here must end in "/", as nothing is put between the two: "/doc/" and "a.md" give "/doc/a.md".
std::string Absolute(const std::string& here, const std::string& name) {
  return !name.empty() && name[0] == '/' ? name : here + name;
}

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Returns the reason at the first failure, and out may then be partly filled. warnings and
// converted are added to, not reset, so right totals need a fresh out.
std::string ReadBookSources(const zdkobj::Arguments& conversion, const std::string& from,
                            const std::string& workDirectory, Progress* progress, BookSources& out) {
  const std::vector<std::string>& files = conversion.files;
  std::vector<SourceKind> kinds;
  zdkobj::Arguments own = conversion;
  own.files.clear();
  std::vector<std::string> manFiles;
  // A file for pandoc, or a gzip'd kit or Markdown file, goes into neither list and waits for the
  // second pass.
  for (const std::string& f : files) {
    kinds.push_back(SourceKindOf(f, from));
    if (kinds.back().reader == SourceKind::kManPage)
      manFiles.push_back(f);
    else if (kinds.back().reader != SourceKind::kPandoc && !kinds.back().gzip)
      own.files.push_back(f);
  }
  std::vector<std::string> ownContents;
  std::vector<zdkobj::BookSource> ownSources;
  if (!own.files.empty())
    if (std::string why = zdkobj::ReadSources(own, ownContents, ownSources, own.files.size()); !why.empty())
      return why;

  ManBook man;
  if (!manFiles.empty()) {
    ManBookOptions options;
    options.width = conversion.width;
    options.workDirectory = workDirectory;
    options.jobs = host::UsableProcessors();
    // Set only when a page is the first source, so that the pages' text opens the book.
    options.withTitle = kinds[0].reader == SourceKind::kManPage;
    man = MakeManBook(manFiles, options, progress);
    if (!man.problem.empty()) return man.problem;
    out.hasManPages = true;
    out.manChapters = man.chapters;
    out.manAliases = man.aliases;
    out.manSkipped = man.skipped;
    for (auto& [file, message] : man.warnings) {
      out.warnings.push_back({0, 0, std::move(message), true});
      out.warnings.back().file = file;
    }
    out.manChapterStarts = std::move(man.chapterStarts);
  }

  const std::string here = host::WorkingDirectory();
  out.contents.clear();
  out.sources.clear();
  // Counts plain files only: for a.md, ls.1, b.md the entries 0 and 1 belong to files 0 and 2.
  size_t nextOwn = 0;
  bool manPlaced = false;
  std::vector<ConvertedFile> converted;
  std::vector<size_t> convertedAt;  // in out.contents
  for (size_t i = 0; i < files.size(); ++i) {
    zdkobj::BookSource s;
    std::string bytes;
    // A gzip'd source is its uncompressed self, named without ".gz" for the
    // links of the other sources.
    std::string file = files[i];
    if (kinds[i].gzip && kinds[i].reader != SourceKind::kManPage) {
      std::string plain;
      try {
        if (!host::CanOpenForReading(files[i])) return "cannot read " + files[i] + ": file not found";
        if (!Gunzip(host::ReadFileBytes(files[i]), plain, kMaxUncompressed))
          return "cannot read " + files[i] + ": it is no whole gzip file";
      } catch (const host::RunError& e) {
        return "cannot read " + files[i] + ": " + zdkobj::ErrorText(e);
      }
      s.name = files[i];
      // 3 is the length of ".gz": "README.rst.gz" gets a path ending in "README.rst".
      s.path = Absolute(here, files[i].substr(0, files[i].size() - 3));
      if (kinds[i].reader != SourceKind::kPandoc) {
        s.format = kinds[i].reader == SourceKind::kMarkdown ? zdkobj::SourceFormat::kMarkdown
                                                            : zdkobj::SourceFormat::kKit;
        out.contents.push_back(std::move(plain));
        out.sources.push_back(std::move(s));
        continue;
      }
      // The index keeps apart two sources of one name from different directories.
      file = workDirectory + "source" + std::to_string(i) + "." + kinds[i].pandocFormat;
      try {
        host::TextOutput o(file);
        o.Write(plain);
        o.Close();
      } catch (const host::RunError& e) {
        return "cannot write " + file + ": " + zdkobj::ErrorText(e);
      }
    }
    switch (kinds[i].reader) {
      case SourceKind::kManPage:
        // This goes on to the next file, past the push_back calls below: the first page's place
        // stands for all, and man.text is moved out only once.
        if (manPlaced) continue;
        manPlaced = true;
        if (man.chapters == 0) continue;
        s.name = kManSourceName;
        s.path = workDirectory + kManSourceName;
        s.format = zdkobj::SourceFormat::kKit;
        bytes = std::move(man.text);
        break;
      case SourceKind::kPandoc: {
        std::string warnings;
        if (progress) progress->Begin("converting " + files[i] + " with pandoc", 0);
        std::vector<PandocHeading> headings;
        std::string why = ConvertThroughPandoc(file, files[i], kinds[i].pandocFormat, workDirectory, i, bytes,
                                               warnings, headings);
        // Removed before the result is looked at, so a failed conversion does not leave the
        // unpacked copy behind; the test spares the user's own file.
        if (file != files[i]) host::RemoveHostFile(file);
        if (!why.empty()) return why;
        if (!warnings.empty()) {
          out.warnings.push_back({0, 0, "pandoc: " + warnings, true});
          out.warnings.back().file = files[i];
        }
        ++out.converted;
        if (file == files[i]) {
          s.name = files[i];
          s.path = Absolute(here, files[i]);
        }
        s.format = zdkobj::SourceFormat::kMarkdown;
        // The text's pointer stays null for now, since a later push_back may move the strings;
        // convertedAt keeps the index this text is about to get.
        converted.push_back({s.path, std::move(headings), nullptr});
        convertedAt.push_back(out.contents.size());
        break;
      }
      default:
        s = ownSources[nextOwn];
        bytes = std::move(ownContents[nextOwn]);
        ++nextOwn;
        s.format = kinds[i].reader == SourceKind::kMarkdown ? zdkobj::SourceFormat::kMarkdown
                                                            : zdkobj::SourceFormat::kKit;
        break;
    }
    out.contents.push_back(std::move(bytes));
    out.sources.push_back(std::move(s));
  }
  for (size_t k = 0; k < converted.size(); ++k) converted[k].markdown = &out.contents[convertedAt[k]];
  RewriteHeadingLinks(converted);
  // The views last: the strings have stopped moving.
  for (size_t i = 0; i < out.sources.size(); ++i) out.sources[i].bytes = out.contents[i];
  // Reached only when files is empty or holds manual pages alone and none gave a chapter.
  if (out.sources.empty()) return "no page and no source could be read";
  return {};
}

void BookSources::PlaceDiagnostics(std::vector<zdkobj::Diagnostic>& diagnostics) const {
  for (zdkobj::Diagnostic& d : diagnostics) {
    if (d.file != kManSourceName || manChapterStarts.empty()) continue;
    auto after = std::upper_bound(manChapterStarts.begin(), manChapterStarts.end(), static_cast<long>(d.line),
                                  [](long line, const auto& start) { return line < start.first; });
    if (after == manChapterStarts.begin()) continue;
    const auto& [first, page] = *(after - 1);
    d.file = page;
    d.message += " (in the text converted from the page)";
    d.line = static_cast<int>(d.line - first + 1);
  }
}

std::string BookSourcesSummary(const BookSources& s) {
  std::string text;
  if (s.hasManPages) {
    text += "; " + Count(s.manChapters, "manual page", "manual pages");
    // The brackets appear only when a count in them is not zero: one page with two aliases gives
    // "; 1 manual page (2 aliases)".
    std::string more;
    if (s.manAliases) more += Count(s.manAliases, "alias", "aliases");
    if (s.manSkipped) more += (more.empty() ? "" : ", ") + std::to_string(s.manSkipped) + " left out";
    if (!more.empty()) text += " (" + more + ")";
  }
  if (s.converted) text += "; " + Count(s.converted, "source", "sources") + " converted by pandoc";
  return text;
}

}  // namespace zdkman
