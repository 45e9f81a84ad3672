// The pop-up help file ZDTPOP.HLP from a readable source.
//
// Source (UTF-8): a line "@N" (N a topic number; text after the number is a
// label for the reader of the source) starts topic N; the lines up to the
// next "@" line are its text, empty lines at its end dropped.  Lines before
// the first topic are comments.  A text line "@@..." stands for "@...".
//
// Output (code page 437, CR LF): ESC "H" N, then the topic's lines.  The
// reader shows a topic's first 35 lines in a window 40 characters wide, so a
// longer topic or line is an error here rather than cut off on screen.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/zdkobj/cells.h"

namespace zdkpop {

constexpr int kTopicLines = 35;
constexpr int kTopicWidth = 40;

struct PopupTopic {
  int number = 0;
  std::vector<std::string> lines;  // code page 437
};

struct PopupSource {
  std::vector<PopupTopic> topics;
  std::vector<zdkobj::Diagnostic> diagnostics;
};

PopupSource ParsePopupSource(const std::vector<std::string>& utf8Lines);
// The lines of the file, without their CR LF.
std::vector<std::string> EncodePopupFile(const std::vector<PopupTopic>& topics);
// The topics of a pop-up help file as the reader finds them: ESC "H" and a
// number start a topic; its first occurrence wins.
std::map<int, std::vector<std::string>> ReadPopupTopics(const std::vector<std::string>& fileLines);

}  // namespace zdkpop
