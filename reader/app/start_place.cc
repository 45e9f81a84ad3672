#include "reader/app/start_place.h"

#include "bookformat/markup.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "host/run_error.h"
#include "reader/core/document_cursor.h"
#include "reader/core/module_loader.h"
#include "reader/core/work_files.h"
#include "reader/search/book_search.h"
#include "reader/search/find.h"
#include "reader/toolkit/hint_line.h"
#include "reader/views/navigation.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

using bookformat::kLinkEnd;
using bookformat::kLinkStart;
using bookformat::kLinkTextStart;

std::string Joined(const std::vector<std::string>& words, size_t from) {
  std::string text;
  for (size_t i = from; i < words.size(); ++i) text += (i > from ? " " : "") + words[i];
  return text;
}

// A topic names a place when the text shown for it begins with the topic,
// letter case aside.
bool Names(std::string_view shown, const std::string& topic) {
  return SearchCapitals(host::Trim(shown)).rfind(SearchCapitals(topic), 0) == 0;
}

// Start-up opens documents only: a link to a program or a picture is not
// followed before the user has seen the book.
bool IsDocument(const std::string& target) { return !IsPictureOrProgram(target); }

bool FindKeywordInFile(const std::string& file, const std::string& topic, std::string& name,
                       int& line);

// The first entry of the keyword index whose keyword the topic names: its
// target file name and line, or false.
bool FindKeywordIn(const ReaderState& state, const std::string& file, const std::string& topic,
                   std::string& name, int& line) {
  if (!CanReadFile(state.files, file)) return false;
  // An index that fails as it is read (a disk error) names no keyword;
  // showing it says so.
  try {
    return FindKeywordInFile(file, topic, name, line);
  } catch (const host::RunError&) {
    return false;
  }
}

bool FindKeywordInFile(const std::string& file, const std::string& topic, std::string& name,
                       int& line) {
  host::TextInput in(file);
  std::string text;
  while (in.ReadLine(text)) {
    const size_t start = text.find(kLinkStart);
    const size_t mark = text.find(kLinkTextStart, start == std::string::npos ? 0 : start);
    if (start == std::string::npos || mark == std::string::npos) continue;
    const size_t end = text.find(kLinkEnd, mark);
    const std::string target = host::Trim(text.substr(start + 1, mark - start - 1));
    if (!Names(std::string_view(text).substr(mark + 1,
                                             end == std::string::npos ? end : end - mark - 1),
               topic) ||
        !IsDocument(target))
      continue;
    const size_t comma = target.rfind(',');
    name = host::Trim(target.substr(0, comma));
    line = comma == std::string::npos ? 0 : NumberOf(target.substr(comma + 1));
    return true;
  }
  return false;
}

// The keyword index and the files that continue it, in order.
bool FindKeyword(const ReaderState& state, const std::string& topic, std::string& name, int& line) {
  if (FindKeywordIn(state, state.files.keywordFile, topic, name, line)) return true;
  for (const std::string& file : KeywordContinuationFiles(state))
    if (FindKeywordIn(state, file, topic, name, line)) return true;
  return false;
}

// Opens a link's target from the contents, as following the link does.
void OpenTarget(ReaderState& state, const std::string& name, int line) {
  OpenDocumentAt(state, host::UCase(ResolveLinkTarget(state.files, name, "")), line);
}

// The first entry of the contents shown whose heading the topic names:
// the link's number, or 0.
int FindHeading(const ReaderState& state, const std::string& topic) {
  const Document& document = state.document;
  for (int k = 1; k <= document.LinkCount(); ++k) {
    const Link& link = document.LinkAt(k);
    if (!IsDocument(link.target)) continue;
    const std::string& text = document.Line(link.line);
    const size_t from = static_cast<size_t>(link.column);  // after the start mark
    const size_t end = text.find(kLinkEnd, from);
    if (Names(std::string_view(text).substr(from, end == std::string::npos ? end : end - from),
              topic))
      return k;
  }
  return 0;
}

void OpenTopic(ReaderState& state, const std::string& topic) {
  std::string name;
  int line = 0;
  if (FindKeyword(state, topic, name, line)) {
    OpenTarget(state, name, line);
    return;
  }
  if (const int k = FindHeading(state, topic)) {
    state.view.cursorLine = state.document.LinkAt(k).line;
    state.view.cursorCol = state.document.LinkAt(k).column;
    FollowLinkAtCursor(state);
    return;
  }
  PutHint(state.ui, "Hint: no keyword or heading of this book begins with \"" + topic + "\"");
}

void StartSearch(ReaderState& state, const std::string& text) {
  const std::string settings = host::Left(state.searchSettings + "    ", 4) + text;
  state.searchSettings = settings;
  int found = 0;
  const bool searched = SearchBook(state, settings, kScopeAll, found);
  // As after Ctrl+S: the window shows what the search left.
  ScrollTextWindow(state, 0);
  if (!searched) return;  // the results could not be written; the message said so
  if (found > 0)
    PutHint(state.ui, "HINT: Press Escape to go back");
  else
    PutHint(state.ui,
            found < 0 ? std::string("Search cancelled") : "No match found for \"" + text + "\"");
}

}  // namespace

StartPlace StartPlaceOf(const std::vector<std::string>& words) {
  if (words.empty()) return {};
  if (words[0] == kSearchOption) return {StartPlace::Kind::kSearch, Joined(words, 1)};
  const std::string topic = host::Trim(Joined(words, 0));
  if (topic.empty()) return {};
  return {StartPlace::Kind::kTopic, topic};
}

void OpenStartPlace(ReaderState& state, const StartPlace& place) {
  switch (place.kind) {
    case StartPlace::Kind::kTopic:
      OpenTopic(state, place.text);
      break;
    case StartPlace::Kind::kSearch:
      StartSearch(state, host::Trim(place.text));
      break;
    case StartPlace::Kind::kContents:
      break;
  }
}

}  // namespace zdt
