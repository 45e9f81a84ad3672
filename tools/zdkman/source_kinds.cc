/*
 * Decides which reader takes a source. SourceKindOf sets a ".gz" aside and hands the rest to
 * KindOf, where a given format wins over the name, then Markdown extensions, manual page names and
 * the pandoc table are tried in turn. What matches none of them is in the kit's own format.
 */
#include "tools/zdkman/source_kinds.h"

#include "host/basic_text.h"
#include "tools/zdkman/man_names.h"

namespace zdkman {

namespace {

std::string Extension(std::string_view name) {
  size_t slash = name.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  // A dot in front does not begin an extension: ".md" has none.
  return dot == std::string_view::npos || dot == 0 ? std::string() : host::LCase(base.substr(dot + 1));
}

// from must be in lower case already. A name not listed here goes to pandoc unchecked.
SourceKind FromFormat(const std::string& from) {
  if (from == "man") return {SourceKind::kManPage, {}};
  if (from == "kit") return {SourceKind::kKit, {}};
  if (from == "markdown" || from == "md" || from == "gfm" || from == "commonmark") return {SourceKind::kMarkdown, {}};
  return {SourceKind::kPandoc, from};
}

SourceKind KindOf(std::string_view name, std::string_view from) {
  if (!from.empty()) return FromFormat(host::LCase(from));
  const std::string ext = Extension(name);
  if (ext == "md" || ext == "markdown") return {SourceKind::kMarkdown, {}};
  if (ManNameOfFile(name)) return {SourceKind::kManPage, {}};
  static const struct {
    const char* extension;
    const char* format;
  } kPandoc[] = {{"rst", "rst"},     {"org", "org"},     {"html", "html"},   {"htm", "html"},
                 {"xhtml", "html"},  {"dbk", "docbook"}, {"epub", "epub"},   {"tex", "latex"},
                 {"latex", "latex"}};
  for (const auto& p : kPandoc)
    if (ext == p.extension) return {SourceKind::kPandoc, p.format};
  return {SourceKind::kKit, {}};
}

}  // namespace

SourceKind SourceKindOf(std::string_view name, std::string_view from) {
  const bool gz = name.size() > 3 && host::LCase(name.substr(name.size() - 3)) == ".gz";
  // "README.rst.gz" is judged as "README.rst", while "ls.1.gz" is a page's name as it stands and
  // stays whole.
  SourceKind kind = KindOf(gz && !ManNameOfFile(name) ? name.substr(0, name.size() - 3) : name, from);
  // The reader chosen counts, not the name: "ls.1.gz" read as kit is marked for uncompressing.
  kind.gzip = gz && kind.reader != SourceKind::kManPage;
  return kind;
}

std::string FromProblem(std::string_view from) {
  if (from.empty()) return "--from needs a format (man, markdown, kit, rst, org, html, docbook, epub, latex, ...)";
  // Only the bytes are checked, not whether pandoc knows the format.
  for (char c : from)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '+' ||
          c == '-'))
      return "--from takes a format name such as man, rst, org, html or docbook, not \"" + std::string(from) + "\"";
  return {};
}

}  // namespace zdkman
