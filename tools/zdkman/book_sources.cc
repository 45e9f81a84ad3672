#include "tools/zdkman/book_sources.h"

#include "host/environment.h"
#include "host/system_info.h"
#include "tools/zdkman/man_book.h"
#include "tools/zdkman/pandoc_source.h"
#include "tools/zdkman/source_kinds.h"

namespace zdkman {

namespace {

constexpr const char* kManSourceName = "(manual pages)";

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string ReadBookSources(const zdkobj::Arguments& conversion, const std::string& from,
                            const std::string& workDirectory, Progress* progress, BookSources& out) {
  const std::vector<std::string>& files = conversion.files;
  std::vector<SourceKind> kinds;
  zdkobj::Arguments own = conversion;
  own.files.clear();
  std::vector<std::string> manFiles;
  for (const std::string& f : files) {
    kinds.push_back(SourceKindOf(f, from));
    if (kinds.back().reader == SourceKind::kManPage)
      manFiles.push_back(f);
    else if (kinds.back().reader != SourceKind::kPandoc)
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
    options.withTitle = kinds[0].reader == SourceKind::kManPage;
    man = MakeManBook(manFiles, options, progress);
    if (!man.problem.empty()) return man.problem;
    out.hasManPages = true;
    out.manChapters = man.chapters;
    out.manAliases = man.aliases;
    out.manSkipped = man.skipped;
    out.warnings = std::move(man.warnings);
    out.moreWarnings = man.moreWarnings;
  }

  const std::string here = host::WorkingDirectory();
  out.contents.clear();
  out.sources.clear();
  size_t nextOwn = 0;
  bool manPlaced = false;
  for (size_t i = 0; i < files.size(); ++i) {
    zdkobj::BookSource s;
    std::string bytes;
    switch (kinds[i].reader) {
      case SourceKind::kManPage:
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
        if (std::string why = ConvertThroughPandoc(files[i], kinds[i].pandocFormat, workDirectory, i, bytes, warnings);
            !why.empty())
          return why;
        if (!warnings.empty()) out.warnings.push_back(files[i] + ": pandoc: " + warnings);
        ++out.converted;
        s.name = files[i];
        s.path = !files[i].empty() && files[i][0] == '/' ? files[i] : here + files[i];
        s.format = zdkobj::SourceFormat::kMarkdown;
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
  // The views last: the strings have stopped moving.
  for (size_t i = 0; i < out.sources.size(); ++i) out.sources[i].bytes = out.contents[i];
  if (out.sources.empty()) return "no page and no source could be read";
  return {};
}

std::string BookSourcesSummary(const BookSources& s) {
  std::string text;
  if (s.hasManPages) {
    text += "; " + Count(s.manChapters, "manual page", "manual pages");
    std::string more;
    if (s.manAliases) more += Count(s.manAliases, "alias", "aliases");
    if (s.manSkipped) more += (more.empty() ? "" : ", ") + std::to_string(s.manSkipped) + " left out";
    if (!more.empty()) text += " (" + more + ")";
  }
  if (s.converted) text += "; " + Count(s.converted, "source", "sources") + " converted by pandoc";
  return text;
}

}  // namespace zdkman
