/*
 * Finds text in the shown document, going line by line from the cursor to the end. FindDialog
 * packs the check boxes and the text into one settings string and hands it to FindNext, which cuts
 * the text into terms and tries them on pairs of neighbouring lines through MatchInLine. That
 * blanks punctuation in place, and MatchBlanked then joins the pair and turns the place of a hit
 * into a column. Letter case is evened out on both sides before matching, and the cursor in
 * ReaderState moves only on a hit.
 */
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

namespace {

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
  // When the limit stops the loop, the check after it fails too, so the words still in rest are
  // dropped rather than joined into a last term.
  while ((p = InStr(rest, " ")) > 0 && static_cast<int>(terms.size()) < kMaxFindTerms) {
    terms.push_back(frame + Left(rest, p - 1) + frame);
    rest = Mid(rest, p + 1);
  }
  if (static_cast<int>(terms.size()) < kMaxFindTerms) terms.push_back(frame + Trim(rest) + frame);
  return terms;
}

// InStr (head, term), looking for the term's first non-blank character: a
// framed term begins with a blank, and a blank is in every word gap, so
// looking for the blank first would try the whole term at each of them.
long FirstOccurrence(std::string_view head, std::string_view term) {
  // k is the number of blanks before the term's first other character, 1 for " TEST ". Searching
  // from k on keeps i - k from falling below 0.
  const size_t k = term.find_first_not_of(' ');
  if (k == std::string_view::npos) return InStr(head, term);
  const char first = term[k];
  for (size_t i = head.find(first, k); i != std::string_view::npos; i = head.find(first, i + 1)) {
    const size_t start = i - k;
    // Every later start lies further right, so once the term runs past the end of head no other
    // place can hold it.
    if (start + term.size() > head.size()) return 0;
    if (head.compare(start, term.size(), term) == 0) return static_cast<long>(start) + 1;
  }
  return 0;
}

void DrawFindDialog(UiContext& ui) {
  HidePointer(ui);
  DrawBox(ui, 5, 11, 56, 12, "FIND", 1);
  DrawBox(ui, 6, 13, 52, 3, "Look for", 0);
  WriteAt(ui, 10, 13, "[ ] Match upper/lowercase", kBarFore, kBoxBack);
  WriteAt(ui, 11, 13, "[ ] Whole word", kBarFore, kBoxBack);
  WriteAt(ui, 12, 13, "[ ] Quick find", kBarFore, kBoxBack);
  WriteAt(ui, 14, 11, BoxSeparator(54), kBarFore, kBoxBack);
  WriteAt(ui, 15, 14, kThreeButtonRow, kBarFore, kBoxBack);
  ShowPointer(ui);
}

}  // namespace

// n counts from 1, so it must not be 0: with "  XX", option 3 is the 'X' at index 2.
char Option(const std::string& settings, int n) {
  return static_cast<int>(settings.size()) >= n ? settings[n - 1] : ' ';
}

char FirstOf(const std::string& value) { return value.empty() ? ' ' : value[0]; }

unsigned char SearchCapital(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 0x87:  // ç
      return 0x80;
    case 0x81:  // ü
      return 0x9A;
    case 0x82:  // é
      return 0x90;
    case 0x84:  // ä
      return 0x8E;
    case 0x86:  // å
      return 0x8F;
    case 0x91:  // æ
      return 0x92;
    case 0xA4:  // ñ
      return 0xA5;
    case 0x94:  // ö
      return 0x99;
    default:
      return c;
  }
}

// One byte gives one byte, so a column found in the capitals is also the column in the text as
// shown.
std::string SearchCapitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(SearchCapital(static_cast<unsigned char>(c)));
  return out;
}

// Each mark is replaced by one blank, not removed, so columns stay as they were.
void BlankForTerm(std::string& text, std::string_view term) {
  const bool periods = term.find('.') == std::string_view::npos;
  const bool commas = term.find(',') == std::string_view::npos;
  for (char& c : text) {
    if (c == '"' || c == '\'' || (periods && c == '.') || (commas && c == ',')) c = ' ';
  }
}

int MatchBlanked(std::string_view line, std::string_view following, std::string_view term,
                 std::string& searched) {
  // The term's first non-blank character can only lie in one of the two
  // texts; most lines of a scan hold it in neither.
  if (const size_t k = term.find_first_not_of(' ');
      k != std::string_view::npos && line.find(term[k]) == std::string_view::npos &&
      following.find(term[k]) == std::string_view::npos)
    return 0;
  // w is 1 for a framed term, whose column is that of the character after its leading blank.
  const long w = !term.empty() && term[0] == ' ' ? 1 : 0;
  const long termLength = static_cast<long>(term.size());
  const long lineLength = static_cast<long>(line.size());
  // The blank put in front lets a framed term match a word at column 1.
  searched.assign(1, ' ');
  long limit;
  // A closing hyphen is dropped and no blank put in, so "EXAM-" and "PLE" join to "EXAMPLE". A
  // line that is only "-" is kept as text.
  if (lineLength > 1 && line.back() == '-') {
    searched.append(line.substr(0, line.size() - 1));
    limit = termLength + lineLength - w;
  } else {
    searched.append(line);
    searched += ' ';
    // Cutting the text here keeps a match from beginning beyond one character past the line. For
    // "ABC", "DEF" and the term "DEF" the limit is 3 + 3 - 0 + 1 = 7, which leaves " ABC DE" and
    // no match.
    limit = termLength + lineLength - w + 1;
  }
  searched.append(following);
  searched += ' ';
  const std::string_view head =
      std::string_view(searched).substr(0, limit > 0 ? static_cast<size_t>(limit) : 0);
  const long at = FirstOccurrence(head, term);
  if (at == 0) return 0;
  // The blank in front shifts the text by one, which the - 1 takes back. "EXAMPLE" in " AN EXAMPLE
  // FOLLOWS " is at 5, so column 4; " TEST " in " A TEST " is at 3, and w = 1 keeps it at 3.
  return static_cast<int>(at + w - 1);
}

int MatchBlanked(std::string_view line, std::string_view following, std::string_view term) {
  std::string searched;
  return MatchBlanked(line, following, term, searched);
}

int MatchInLine(std::string& line, std::string& following, const std::string& term) {
  BlankForTerm(line, term);
  BlankForTerm(following, term);
  return MatchBlanked(line, following, term);
}

int FindNext(ReaderState& state, const std::string& settings) {
  int result = 0;
  if (settings.size() > 4) {
    const bool matchCase = Option(settings, 1) == 'X';
    auto cased = [matchCase](const std::string& text) { return matchCase ? text : SearchCapitals(text); };
    const std::string query = Trim(cased(Mid(settings, 5)));
    const std::string frame = Option(settings, 2) == 'X' ? " " : "";
    const std::vector<std::string> terms = CutTerms(query, Option(settings, 4) != ' ', frame);

    // Begins one character after the cursor, so that find-again does not stop at the match it
    // already stands on.
    std::string current =
        cased(RTrim(Mid(state.document.Line(state.view.cursorLine), state.view.cursorCol + 1)));
    std::string hint = "Searching For " + terms[0];
    for (size_t k = 1; k < terms.size(); ++k) hint += " OR " + terms[k];
    ShowHint(state.ui, hint);

    const int lineCount = state.document.LineCount();
    // c is the line after the one searched. It runs to one past the last line so that the last
    // line gets its turn too, with nothing following it.
    for (int c = state.view.cursorLine + 1; c <= lineCount + 1; ++c) {
      std::string following = c <= lineCount ? cased(state.document.Line(c)) : std::string();
      int best = 0;
      int length = 0;
      for (const std::string& term : terms) {
        const int p = MatchInLine(current, following, term);
        // The leftmost match wins whatever the order of the words; at the same column the earlier
        // term keeps its length.
        if (p > 0 && (best == 0 || p < best)) {
          best = p;
          length = static_cast<int>(Trim(term).size());
        }
      }
      if (best > 0) {
        // On the cursor's own line the column was counted from the character after the cursor, so
        // it is added: from column 1, a match at 9 gives column 10.
        if (c == state.view.cursorLine + 1)
          state.view.cursorCol += best;
        else
          state.view.cursorCol = best;
        state.view.cursorLine = c - 1;
        // Shown until the next key, as far as its line goes.
        state.view.matchLine = c - 1;
        state.view.matchLength = length;
        KeepCursorInView(state.document, state.view);
        result = 1;
        break;
      }
      // Trailing blanks go, so that a closing hyphen is the last character and a phrase meets the
      // next line with a single blank between.
      current = RTrim(following);
    }
  }
  ShowHint(state.ui, "");
  return result;
}

std::string FindDialog(ReaderState& state, const std::string& settings) {
  UiContext& ui = state.ui;
  // The lambda ends the life of centred before the search and the message box.
  const int button = [&] {
    CentredBoxes centred(ui);
    DrawFindDialog(ui);
    ui.dialog[1] = {'B', 7, 14, 50, 1, Mid(settings, 5)};
    ui.dialog[2] = {'X', 10, 14, 0, 0, std::string(1, Option(settings, 1))};
    ui.dialog[3] = {'X', 11, 14, 0, 0, std::string(1, Option(settings, 2))};
    ui.dialog[4] = {'X', 12, 14, 0, 0, std::string(1, Option(settings, 4))};
    ui.dialog[5] = {'O', 15, 14, 10, 3, "1"};
    return RunDialog(ui, 5);
  }();

  // The four blanks give the option places below something to write to, and are what stays when
  // the button is not OK.
  std::string result = "    " + Trim(ui.dialog[1].value);
  if (button == 1) {
    result[0] = FirstOf(ui.dialog[2].value);
    result[1] = FirstOf(ui.dialog[3].value);
    // The dialog has no check box for this option, so it is carried over from the old settings.
    result[2] = Option(settings, 3);
    result[3] = FirstOf(ui.dialog[4].value);
    if (FindNext(state, result) == 0) {
      RepaintAfterBox(state);
      MessageBoxHelp(ui, " No match found ", 6);
    }
  }
  KeepCursorInView(state.document, state.view);
  RepaintAfterBox(state);
  return result;
}

}  // namespace zdt
