/*
 * Translates the help source into topics, writes topics out as the lines of the help file, and
 * reads such lines back. ParsePopupSource gathers problems as diagnostics and carries on, so its
 * topics are fit for EncodePopupFile only when there are none. ReadPopupTopics works on the
 * encoded form, where topics start with the ESC mark instead of @.
 */
#include "tools/zdkpop/popup_source.h"

#include <set>

#include "host/basic_text.h"
#include "tools/zdkobj/markup_parser.h"

namespace zdkpop {

namespace {

// Two characters: H is no hex digit, so the escape ends before it.
constexpr char kTopicMark[] = "\x1BH";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

PopupSource ParsePopupSource(const std::vector<std::string>& utf8Lines) {
  PopupSource out;
  auto& diags = out.diagnostics;
  std::set<int> seen;
  // Runs parallel to out.topics, one source line number per topic, for the checks that must wait
  // until a topic is complete.
  std::vector<int> startLine;
  for (size_t n = 0; n < utf8Lines.size(); ++n) {
    int number = static_cast<int>(n) + 1;
    const std::string& line = utf8Lines[n];
    if (!line.empty() && line[0] == '@' && !(line.size() > 1 && line[1] == '@')) {
      size_t end = 1;
      while (end < line.size() && IsDigit(line[end])) ++end;
      // end is one past the last digit, so "@12 Label" gives end = 3 and two digits. At most five
      // digits keeps std::stoi within int.
      if (end == 1 || end - 1 > 5) {
        diags.push_back({number, 2, "a topic line is @ followed by the topic number"});
        continue;
      }
      int topic = std::stoi(line.substr(1, end - 1));
      // A repeated number is reported but still starts a topic of its own, so its text is checked
      // and does not run on into the topic before it.
      if (!seen.insert(topic).second)
        diags.push_back({number, 2, "topic " + std::to_string(topic) + " is already defined"});
      out.topics.push_back({topic, {}});
      startLine.push_back(number);
      continue;
    }
    if (out.topics.empty()) continue;  // a comment before the first topic
    std::string_view text = line;
    // A single @ at the start was handled above, so here it is the first of "@@" and one is
    // dropped.
    if (text.size() > 1 && text[0] == '@') text.remove_prefix(1);
    zdkobj::DecodedLine decoded;
    // A line that cannot be decoded is left out of the topic.
    if (!zdkobj::DecodeSourceLine(text, number, decoded, diags)) continue;
    for (size_t i = 0; i < decoded.bytes.size(); ++i)
      if (auto why = zdkobj::ForbiddenByte(static_cast<unsigned char>(decoded.bytes[i]), false))
        diags.push_back({number, decoded.columns[i], *why});
    // Trailing blanks go before the width is measured, so they never make a line too long.
    // Trimming at the end leaves decoded.columns in step with the bytes, and entry 40 is the first
    // character too many.
    std::string bytes = host::RTrim(decoded.bytes);
    if (static_cast<int>(bytes.size()) > kTopicWidth)
      diags.push_back({number, decoded.columns[kTopicWidth],
                       "the line is " + std::to_string(bytes.size()) +
                           " characters wide; the help window shows 40"});
    out.topics.back().lines.push_back(bytes);
  }
  for (size_t t = 0; t < out.topics.size(); ++t) {
    auto& lines = out.topics[t].lines;
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty())
      diags.push_back({startLine[t], 1, "topic " + std::to_string(out.topics[t].number) + " has no text"});
    if (static_cast<int>(lines.size()) > kTopicLines)
      diags.push_back({startLine[t] + kTopicLines + 1, 1,
                       "topic " + std::to_string(out.topics[t].number) + " has " +
                           std::to_string(lines.size()) + " lines; the help window shows 35"});
  }
  return out;
}

std::vector<std::string> EncodePopupFile(const std::vector<PopupTopic>& topics) {
  std::vector<std::string> lines;
  for (const PopupTopic& t : topics) {
    lines.push_back(kTopicMark + std::to_string(t.number));
    lines.insert(lines.end(), t.lines.begin(), t.lines.end());
  }
  return lines;
}

std::map<int, std::vector<std::string>> ReadPopupTopics(const std::vector<std::string>& fileLines) {
  std::map<int, std::vector<std::string>> topics;
  // Null before the first topic and inside a repeated one, whose lines are then skipped. Otherwise
  // it points into the map, where later insertions do not move entries.
  std::vector<std::string>* current = nullptr;
  for (const std::string& line : fileLines) {
    if (line.compare(0, 2, kTopicMark) == 0) {
      int number = static_cast<int>(host::Val(line.substr(2)));
      current = topics.count(number) ? nullptr : &topics[number];
      continue;
    }
    if (current) current->push_back(line);
  }
  return topics;
}

}  // namespace zdkpop
