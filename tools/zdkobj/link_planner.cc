/*
 * Turns each link of one Markdown source into a plan: a jump to a target id, bare text, or an
 * address to be numbered. Plan tries its cases in a fixed order: an anchor in this source, an
 * address with a scheme, another source of the book, a picture, and last an address of some other
 * kind. It gives out no numbers itself; those come from Reference and Note, which share one
 * counter and one list until TakeList empties the list. Picture queues #INCLUDE records, which
 * wait for TakeIncludes.
 */
#include "tools/zdkobj/link_planner.h"

#include "tools/zdkobj/book_context.h"
#include "tools/zdkobj/converter.h"
#include "tools/zdkobj/github_anchor.h"
#include "tools/zdkobj/includes.h"
#include "tools/zdkobj/md_charmap.h"
#include "tools/zdkobj/cells.h"
#include "tools/zdkobj/markdown_document.h"

namespace zdkobj {

namespace {

// "mailto:a" passes, being letters up to the colon; "notes/a:b" fails at the slash and is taken
// for a path. Digits, "+", "-" and "." count only after the first character, and a leading "//"
// passes without a colon.
bool HasScheme(std::string_view url) {
  if (url.substr(0, 2) == "//") return true;
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = url[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return colon > 1;  // "C:" is a drive, not a scheme
}

// Rewords only the "unknown link name" problems of the target lookup; others pass through as they
// are. The 16 skips the text up to and including the opening quote, so that "#" lands inside the
// quotes: "setup" becomes "#setup", its closing quote coming from the problem itself.
std::string AnchorProblem(const std::string& problem, const std::string& anchor, const std::string& file) {
  if (problem.rfind("unknown link name", 0) != 0) return problem;
  std::string hint;
  if (size_t mean = problem.find("; did you mean \""); mean != std::string::npos)
    hint = "; did you mean \"#" + problem.substr(mean + 16);
  return "no heading in " + file + " has the anchor \"#" + anchor + "\"" + hint;
}

}  // namespace

LinkPlanner::LinkPlanner(BookContext& book, size_t source) : book_(book), source_(source) {}

void LinkPlanner::BrokenLink(int line, int column, const std::string& message) {
  if (book_.options.strict)
    book_.Error(source_, line, column, message);
  else
    book_.Warn(source_, line, column, message + " (the book shows the link's text alone)", WarningKind::kBrokenLink);
}

LinkPlan LinkPlanner::Plan(const std::string& url, bool image, int line, int column) {
  LinkPlan p;
  if (url.empty()) return p;
  const std::string& name = book_.work[source_].source->name;
  if (url[0] == '#') {
    std::string anchor = PercentDecoded(std::string_view(url).substr(1));
    LinkResolution r = book_.targets.ResolveIn(source_, anchor, "");
    if (!r.target) {
      BrokenLink(line, column, AnchorProblem(r.problem, anchor, name));
      return p;
    }
    p.kind = LinkPlan::kTarget;
    p.id = r.target->id;
    p.shows = r.target->text;
    return p;
  }
  p.kind = LinkPlan::kReference;
  p.address = url;
  if (HasScheme(url)) return p;
  // The split comes before the decoding, so "a%23b.md#top" gives the path "a#b.md" and the
  // fragment "top".
  std::string path = url, fragment;
  if (size_t hash = url.find('#'); hash != std::string::npos) {
    path = url.substr(0, hash);
    fragment = url.substr(hash + 1);
  }
  path = PercentDecoded(path);
  fragment = PercentDecoded(fragment);
  if (auto other = book_.targets.FindSource(source_, path)) {
    LinkResolution r = book_.targets.ResolveIn(*other, fragment, path);
    if (!r.target) {
      BrokenLink(line, column, AnchorProblem(r.problem, fragment, path));
      // A fresh plan, because p is already marked as a reference and would show the address.
      return LinkPlan{};
    }
    p.kind = LinkPlan::kTarget;
    p.id = r.target->id;
    p.shows = r.target->text;
    p.address.clear();
    return p;
  }
  // Plain links to a picture come here as well as images. With a fragment, as in "map.png#x", the
  // link stays an address. Picture gets p as its answer for a picture that cannot be placed.
  if (IsPictureName(path) && fragment.empty()) return Picture(path, p, line, column);
  if (image) {
    book_.Warn(source_, line, column,
               "the picture " + url + " is not a PNG, JPEG or PCX file, so the book shows its address",
               WarningKind::kPicture);
    return p;
  }
  if (SourceFormatOf(path) == SourceFormat::kMarkdown)
    book_.Warn(source_, line, column,
               "the link leads to " + path + ", which is not one of the book's sources, so the book shows its address",
               WarningKind::kBrokenLink);
  return p;
}

LinkPlan LinkPlanner::Picture(const std::string& path, LinkPlan p, int line, int column) {
  const BookSource& src = *book_.work[source_].source;
  IncludeRegistry::Placed placed =
      book_.includes.Place(source_, src.path.empty() ? src.name : src.path, src.name, path, true, line, column);
  if (!placed.problem.empty()) {
    book_.Error(source_, line, column, placed.problem);
    return p;
  }
  int16_t id = placed.targetId;
  // Only the first placing makes an id and a record; later links to the same picture reuse
  // placed.targetId.
  if (placed.first) {
    id = book_.targets.NewId();
    if (id == 0) {
      book_.Error(source_, line, column, "more than 32767 link targets");
      return p;
    }
    book_.includes.SetTargetId(id);
    bookformat::ObjectRecord include;
    include.text = "#INCLUDE " + MapToCp437(placed.includeName, nullptr);
    include.targetId = id;
    // Measured after the mapping to code page 437, with the nine bytes of "#INCLUDE " counted in.
    if (include.text.size() > static_cast<size_t>(kMaxLineBytes)) {
      book_.Error(source_, line, column,
                  "the #INCLUDE line for " + placed.includeName + " would be " + std::to_string(include.text.size()) +
                      " bytes long; an object line holds 98");
      return p;
    }
    includes_.push_back(include);
  }
  p.kind = LinkPlan::kTarget;
  p.id = id;
  p.shows = MapToCp437(path, nullptr);
  p.address.clear();
  return p;
}

std::vector<bookformat::ObjectRecord> LinkPlanner::TakeIncludes() {
  std::vector<bookformat::ObjectRecord> out;
  out.swap(includes_);
  return out;
}

// The counter moves only for a new address: with next_ at 5, a new address gets 5 and a repeat of
// it gets 5 again.
int LinkPlanner::Reference(const std::string& address) {
  auto [at, added] = numbers_.try_emplace(address, next_);
  if (added) {
    Entry e;
    e.number = next_++;
    e.address = address;
    entries_.push_back(std::move(e));
  }
  return at->second;
}

bool LinkPlanner::Note(int cmarkNumber, int& number, int16_t& id) {
  const MarkdownDocument& doc = *book_.work[source_].markdown;
  if (cmarkNumber < 1 || static_cast<size_t>(cmarkNumber) > doc.notes.size()) return false;
  const size_t index = static_cast<size_t>(cmarkNumber) - 1;
  if (noteNumbers_.size() < doc.notes.size()) noteNumbers_.resize(doc.notes.size(), 0);
  // noteIds runs parallel to notes and must be filled before the first call.
  id = doc.noteIds[index];
  if (noteNumbers_[index] == 0) {
    Entry e;
    e.number = next_++;
    e.note = static_cast<int>(index);
    e.id = id;
    noteNumbers_[index] = e.number;
    entries_.push_back(std::move(e));
  }
  number = noteNumbers_[index];
  return true;
}

// Forgets the numbers of addresses but not those of footnotes: an address met again later is
// listed again under a new number, while a footnote keeps its first number and is not listed
// twice.
std::vector<LinkPlanner::Entry> LinkPlanner::TakeList() {
  std::vector<Entry> out;
  out.swap(entries_);
  numbers_.clear();
  return out;
}

}  // namespace zdkobj
