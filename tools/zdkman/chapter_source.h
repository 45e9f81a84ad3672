// A laid-out manual page (man_layout.h) written as a chapter in the kit's
// own source format:
//
//   = ls(1) ─ list directory contents {#man12}    the title; a target name
//   #KEYWORD ls(1)                                 when a link leads here
//   == NAME                                        sections, subsections
//   ls - list directory contents\                  every text line kept as
//   see [[man40|dircolors(1)]]\                    laid out; a reference
//                                                  to a page of the book a
//                                                  link to its chapter
//
// The kit's markup characters in the text are escaped, a line that the
// builder or the reader would take for something else (# ↑ =) gets a blank
// in front, and the text goes from code page 437 to UTF-8, as a source file
// is.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zdkman {

struct ChapterParts {
  std::string title;       // code page 437
  std::string targetName;  // "" when no link leads to the chapter
  std::vector<std::string> keywords;  // code page 437, each once
  const std::string* body = nullptr;  // LaidOutPage::body
};

// The target name of the chapter a marked reference ("dircolors(1)") leads
// to, "" when it stays text.
using ReferenceTarget = std::function<std::string(std::string_view reference)>;

std::string ChapterSource(const ChapterParts& parts, const ReferenceTarget& targetOf);

}  // namespace zdkman
