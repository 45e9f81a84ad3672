/*
 * Rewrites the part after "#" in Markdown links from a heading's identifier to the anchor of that
 * heading. A first pass over all files builds the identifier tables, keyed by normalized path; a
 * second pass edits each file's text. The passes cannot be merged, as a link may lead to a file
 * further on in the list.
 */
#include "tools/zdkman/pandoc_links.h"

#include <map>

#include "tools/zdkobj/github_anchor.h"
#include "tools/zdkobj/includes.h"

namespace zdkman {

namespace {

// "https:", "mailto:": a scheme before any "/" or "#" names no file.
bool HasScheme(std::string_view url) {
  size_t colon = url.find(':');
  // With no "/" or "#" at all the search gives npos, which is greater than any colon's place, so
  // "mailto:x" has a scheme.
  return colon != std::string_view::npos && url.find_first_of("/#") > colon;
}

}  // namespace

void RewriteHeadingLinks(std::vector<ConvertedFile>& files) {
  // Per file: identifier -> anchor, where they differ.
  std::map<std::string, std::map<std::string, std::string>> anchorsOf;
  for (const ConvertedFile& f : files) {
    zdkobj::AnchorSet anchors;
    std::map<std::string, std::string>& byId = anchorsOf[zdkobj::NormalPath(f.path)];
    for (const PandocHeading& h : f.headings) {
      // Headings without identifiers are added too, so the set sees all of the file's headings, in
      // order.
      std::string anchor = anchors.Add(h.text);
      for (const std::string& id : h.ids)
        if (id != anchor && !anchor.empty()) byId.emplace(id, anchor);
    }
  }
  for (ConvertedFile& f : files) {
    std::string& md = *f.markdown;
    const std::string self = zdkobj::NormalPath(f.path);
    const std::string dir = zdkobj::DirectoryOf(self);
    std::string out;
    out.reserve(md.size());
    size_t done = 0;
    for (size_t at = md.find("]("); at != std::string::npos; at = md.find("](", at + 2)) {
      size_t begin = at + 2, end = begin;
      const bool angled = begin < md.size() && md[begin] == '<';
      if (angled) {
        end = md.find('>', ++begin);
        // With no closing ">" the search ends here; rewrites made so far are still kept below.
        if (end == std::string::npos) break;
      } else {
        // Parentheses inside the address are counted, so "ls(1).html#x" does not end at its first
        // ")".
        int depth = 0;
        while (end < md.size() && md[end] != ' ' && md[end] != '\n' && (md[end] != ')' || depth > 0)) {
          depth += md[end] == '(' ? 1 : md[end] == ')' ? -1 : 0;
          ++end;
        }
      }
      std::string_view url = std::string_view(md).substr(begin, end - begin);
      size_t hash = url.find('#');
      if (hash == std::string_view::npos || HasScheme(url)) continue;
      std::string_view path = url.substr(0, hash);
      const std::string file = path.empty() ? self : zdkobj::NormalPath(dir + zdkobj::PercentDecoded(path));
      auto known = anchorsOf.find(file);
      if (known == anchorsOf.end()) continue;
      auto anchor = known->second.find(zdkobj::PercentDecoded(url.substr(hash + 1)));
      if (anchor == known->second.end()) continue;
      // Copies the untouched text up to and including the "#"; the old identifier, up to end, is
      // left out.
      out.append(md, done, begin + hash + 1 - done);
      out += anchor->second;
      done = end;
      // The loop adds 2, so the search goes on exactly at end.
      at = end - 2;
    }
    if (done == 0) continue;
    out.append(md, done, std::string::npos);
    md = std::move(out);
  }
}

}  // namespace zdkman
