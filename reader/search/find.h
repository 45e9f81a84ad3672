// Find in the document shown: the FIND dialog, find-again and the line
// matcher that the book search's full-text scan shares.
//
// SearchSettings (ReaderState::searchSettings) holds four option characters,
// each "X" or a blank, then the search text:
//   1 match case   2 whole word   3 forget past results   4 quick
// The start value "  XX" has forget and quick on and no text.  Both search
// dialogs take the value and give back the new one.
//
// A search term is the whole text, or with quick on each blank-separated
// word (24 at most); with whole word on each term is framed by one blank on
// either side, and the matcher turns quotes, apostrophes and (unless the
// term holds one) periods and commas into blanks, so a framed term matches
// a word between blanks, punctuation or line ends.
#pragma once

#include <string>
#include <string_view>

#include "reader/core/reader_state.h"

namespace zdt {

constexpr int kMaxFindTerms = 24;

// The text in capitals for a search that ignores letter case: a-z, and the
// small letters of code page 437 that have a capital there (ç ü é ä å æ ñ
// ö), so "zürich" and "ZÜRICH" are one.  Every other byte stays.
std::string SearchCapitals(std::string_view text);
unsigned char SearchCapital(unsigned char c);

// Option character n (1 ... 4) of the settings; a short value reads as off.
char Option(const std::string& settings, int n);
// The option character a check box's value gives: its first, or a blank.
char FirstOf(const std::string& value);

// Ctrl+F: draws the dialog, runs it and, after OK, searches.  Returns the
// new settings (after CANCEL or HELP: the edited text, every option off).
std::string FindDialog(ReaderState& state, const std::string& settings);

// Searches forward from the cursor, never wrapping; on a match moves the
// cursor onto it, marks it to be shown reversed until the next key
// (View::matchLine, matchLength) and returns 1, else leaves the cursor and
// returns 0.
int FindNext(ReaderState& state, const std::string& settings);

// The column of line at which term begins (for a framed term its first
// non-blank character), 0 when it does not begin in line or one character
// past it.  The match may run on into following, and a word broken by a
// hyphen at the end of line is matched whole.  Both texts have their quotes,
// apostrophes and (depending on term) periods and commas replaced by blanks
// in place.
int MatchInLine(std::string& line, std::string& following, const std::string& term);

// MatchInLine's two halves, for a caller that prepares each line once for a
// term used on many lines (the full-text scan): the blanking of quotes,
// apostrophes, periods and commas that term asks for, and the match in texts
// already blanked so.  MatchInLine (l, f, t) is BlankForTerm (l, t),
// BlankForTerm (f, t), MatchBlanked (l, f, t).  scratch holds the text
// searched; a caller that keeps it from line to line allocates nothing.
void BlankForTerm(std::string& text, std::string_view term);
int MatchBlanked(std::string_view line, std::string_view following, std::string_view term,
                 std::string& scratch);
int MatchBlanked(std::string_view line, std::string_view following, std::string_view term);

}  // namespace zdt
