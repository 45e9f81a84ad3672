// One manual page, as mandoc writes it in HTML (-T html -O fragment), laid
// out as the lines of a book chapter: its sections (NAME, SYNOPSIS, ...)
// and subsections become headings; paragraphs are filled to the width;
// tagged lists, indented blocks and bullet lists are indented as a terminal
// shows them; tables get columns as wide as their cells (a cell's text wraps
// inside its column when the table would be too wide); literal blocks keep
// their lines, a line too wide wrapping with an indent.  Bold and italic
// are plain text.  The text is code page 437: a character without a form
// becomes "?" and is counted.
//
// Every reference name(section) in the text is marked, 0x11 before it and
// 0x10 after it, for the book to make a link of it when it holds the page;
// a line holds at most 8 of them (the links an object line can carry).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zdkman {

// What a body line is: its first byte.
constexpr char kTextLine = 'T';
constexpr char kBlankLine = 'B';
constexpr char kSectionLine = '2';     // a section heading
constexpr char kSubsectionLine = '3';  // a subsection heading

struct LaidOutPage {
  // Lines, each its kind byte, the code page 437 text and "\n".  Text lines
  // hold their indent as blanks and are at most the width wide.
  std::string body;
  // The text of the NAME section ("ls - list directory contents"), marks
  // left out.
  std::string nameText;
  size_t unmapped = 0;  // characters that became "?"
  bool hasText = false;
};

LaidOutPage LayOutManHtml(std::string_view html, int width);

// Initialise the HTML parser once, before pages are laid out on several
// threads.
void InitHtmlParser();

}  // namespace zdkman
