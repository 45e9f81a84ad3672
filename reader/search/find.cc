#include "reader/search/find.h"

#include <vector>

#include "host/basic_text.h"
#include "reader/core/document_cursor.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/screen.h"
#include "reader/views/text_viewer.h"

namespace zdt {

using host::InStr;
using host::Left;
using host::Mid;
using host::RTrim;
using host::Trim;
using host::UCase;

namespace {

// Option character n (1 ... 4) of the settings; a short value reads as off.
char Option(const std::string& settings, int n) {
  return static_cast<int>(settings.size()) >= n ? settings[n - 1] : ' ';
}

char FirstOf(const std::string& value) { return value.empty() ? ' ' : value[0]; }

void Blank(std::string& text, bool periods, bool commas) {
  for (char& c : text) {
    if (c == '"' || c == '\'' || (periods && c == '.') || (commas && c == ',')) c = ' ';
  }
}

// The terms of one search: the query as one term, or with quick on its
// blank-separated words (two blanks in a row give an empty word), each
// framed.
std::vector<std::string> CutTerms(const std::string& query, bool quick, const std::string& frame) {
  std::vector<std::string> terms;
  if (!quick) {
    terms.push_back(frame + query + frame);
    return terms;
  }
  std::string rest = query;
  long p;
  while ((p = InStr(rest, " ")) > 0 && static_cast<int>(terms.size()) < kMaxFindTerms) {
    terms.push_back(frame + Left(rest, p - 1) + frame);
    rest = Mid(rest, p + 1);
  }
  if (static_cast<int>(terms.size()) < kMaxFindTerms) terms.push_back(frame + Trim(rest) + frame);
  return terms;
}

void DrawFindDialog(UiContext& ui) {
  HidePointer(ui);
  DrawBox(ui, 5, 11, 56, 12, "FIND", 1);
  DrawBox(ui, 6, 13, 52, 3, "Look for", 0);
  WriteAt(ui, 10, 13, "[ ] Match upper/lowercase", kBarFore, kBoxBack);
  WriteAt(ui, 11, 13, "[ ] Whole word", kBarFore, kBoxBack);
  WriteAt(ui, 12, 13, "[ ] Quick find", kBarFore, kBoxBack);
  WriteAt(ui, 14, 11,
          std::string(1, kBoxTeeLeft) + host::RepeatChar(54, kBoxHorizontal) + kBoxTeeRight,
          kBarFore, kBoxBack);
  WriteAt(ui, 15, 14, kThreeButtonRow, kBarFore, kBoxBack);
  ShowPointer(ui);
}

}  // namespace

int MatchInLine(std::string& line, std::string& following, const std::string& term) {
  const bool periods = InStr(term, ".") == 0;
  const bool commas = InStr(term, ",") == 0;
  Blank(line, periods, commas);
  Blank(following, periods, commas);
  const long w = !term.empty() && term[0] == ' ' ? 1 : 0;
  const long termLength = static_cast<long>(term.size());
  const long lineLength = static_cast<long>(line.size());
  std::string searched;
  long limit;
  if (lineLength > 1 && line.back() == '-') {
    searched = " " + Left(line, lineLength - 1) + following + " ";
    limit = termLength + lineLength - w;
  } else {
    searched = " " + line + " " + following + " ";
    limit = termLength + lineLength - w + 1;
  }
  const long at = InStr(Left(searched, limit), term);
  if (at == 0) return 0;
  return static_cast<int>(at + w - 1);
}

int FindNext(ReaderState& state, const std::string& settings) {
  int result = 0;
  if (settings.size() > 4) {
    const bool matchCase = Option(settings, 1) == 'X';
    auto cased = [matchCase](std::string text) { return matchCase ? text : UCase(text); };
    const std::string query = Trim(cased(Mid(settings, 5)));
    const std::string frame = Option(settings, 2) == 'X' ? " " : "";
    const std::vector<std::string> terms = CutTerms(query, Option(settings, 4) != ' ', frame);

    std::string current = cased(RTrim(Mid(state.docLines[state.cursorLine], state.cursorCol + 1)));
    std::string hint = "Searching For " + terms[0];
    for (size_t k = 1; k < terms.size(); ++k) hint += " OR " + terms[k];
    ShowHint(state.ui, hint);

    for (int c = state.cursorLine + 1; c <= state.lineCount + 1; ++c) {
      std::string following = c <= state.lineCount ? cased(state.docLines[c]) : std::string();
      int best = 0;
      for (const std::string& term : terms) {
        const int p = MatchInLine(current, following, term);
        if (p > 0 && (best == 0 || p < best)) best = p;
      }
      if (best > 0) {
        if (c == state.cursorLine + 1)
          state.cursorCol += best;
        else
          state.cursorCol = best;
        state.cursorLine = c - 1;
        KeepCursorInView(state);
        result = 1;
        break;
      }
      current = RTrim(following);
    }
  }
  ShowHint(state.ui, "");
  return result;
}

std::string FindDialog(ReaderState& state, const std::string& settings) {
  UiContext& ui = state.ui;
  DrawFindDialog(ui);
  ui.dialog[1] = {'B', 7, 14, 50, 1, Mid(settings, 5)};
  ui.dialog[2] = {'X', 10, 14, 0, 0, std::string(1, Option(settings, 1))};
  ui.dialog[3] = {'X', 11, 14, 0, 0, std::string(1, Option(settings, 2))};
  ui.dialog[4] = {'X', 12, 14, 0, 0, std::string(1, Option(settings, 4))};
  ui.dialog[5] = {'O', 15, 14, 10, 3, "1"};
  const int button = RunDialog(ui, 5);

  std::string result = "    " + Trim(ui.dialog[1].value);
  if (button == 1) {
    result[0] = FirstOf(ui.dialog[2].value);
    result[1] = FirstOf(ui.dialog[3].value);
    result[2] = Option(settings, 3);
    result[3] = FirstOf(ui.dialog[4].value);
    if (FindNext(state, result) == 0) {
      RepaintAfterBox(state);
      MessageBoxHelp(ui, " No match found ", 6);
    }
  }
  KeepCursorInView(state);
  RepaintAfterBox(state);
  return result;
}

}  // namespace zdt
