#include "indexer/word_cutter.h"

#include <array>

#include "bookformat/markup.h"

namespace indexer {

namespace {

enum class CharClass : unsigned char { kBreak, kWord, kDropped };

// What each byte is to the cutter: its class, once bytes below 32 and above
// 127 have become blanks, and the byte it stands for in a word (a-z in
// capitals; a blank for every break).
struct ByteRole {
  CharClass kind;
  char inWord;
};

constexpr std::array<ByteRole, 256> MakeRoles() {
  std::array<ByteRole, 256> roles{};
  for (int c = 0; c < 256; ++c) roles[c] = {CharClass::kBreak, ' '};
  for (int c = 33; c <= 127; ++c)
    roles[c] = {CharClass::kWord, static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)};
  for (char c : std::string_view(",.;'`()[]{}\"")) roles[static_cast<unsigned char>(c)] = {CharClass::kBreak, ' '};
  roles['|'].kind = CharClass::kDropped;
  roles['~'].kind = CharClass::kDropped;
  roles[127].kind = CharClass::kDropped;
  return roles;
}

constexpr std::array<ByteRole, 256> kRoles = MakeRoles();

class Collector : public WordSink {
 public:
  void AddWord(std::string_view word) override { words.emplace_back(word); }
  std::vector<std::string> words;
};

}  // namespace

// Each round takes the first 0x16 of the line: with a 0x11 before it, the
// 0x11 through the 0x16 go; without one, the 0x16 becomes a blank.  Text
// before the first 0x16 is never touched again, so one pass from the left
// gives the same line; it keeps a line of a million links linear.
void RemoveLinkTargets(std::string_view line, std::string& out) {
  size_t begin = 0, end = line.size();
  while (begin < end && line[begin] == ' ') ++begin;
  while (end > begin && line[end - 1] == ' ') --end;
  out.assign(line.substr(begin, end - begin));
  if (out.find(bookformat::kLinkTextStart) == std::string::npos) return;
  size_t kept = 0;
  size_t linkStart = std::string::npos;  // the first 0x11 of what is kept
  for (size_t i = 0; i < out.size(); ++i) {
    char c = out[i];
    if (c == bookformat::kLinkTextStart) {
      if (linkStart != std::string::npos) {
        kept = linkStart;
        linkStart = std::string::npos;
      } else {
        out[kept++] = ' ';
      }
    } else {
      if (c == bookformat::kLinkStart && linkStart == std::string::npos) linkStart = kept;
      out[kept++] = c;
    }
  }
  out.resize(kept);
}

std::string RemoveLinkTargets(std::string_view line) {
  std::string out;
  RemoveLinkTargets(line, out);
  return out;
}

void WordCutter::BeginModule() {
  pending_.clear();
  following_.clear();
}

void WordCutter::AddLine(std::string_view line) {
  pending_.swap(following_);
  RemoveLinkTargets(line, following_);
  CutPendingLine();
}

void WordCutter::EndModule() {
  pending_.swap(following_);
  following_.clear();
  CutPendingLine();
}

void WordCutter::CutPendingLine() {
  // A word broken at the end of the line takes the first word of the next
  // line and the blank behind it; the next line keeps that blank onward.
  if (pending_.size() > 1 && pending_.back() == '-') {
    size_t blank = following_.find(' ');
    if (blank != std::string::npos) {
      pending_.pop_back();
      pending_.append(following_, 0, blank + 1);
      following_.erase(0, blank);
    }
  }
  // The line is first put in the form words take (capitals; blanks for
  // breaks), then cut: most words are then plain stretches of it.  The
  // pending line is not needed afterwards.
  char* line = pending_.data();
  const size_t length = pending_.size();
  bool dropped = false;  // the line holds a dropped character
  for (size_t i = 0; i < length; ++i) {
    const ByteRole& role = kRoles[static_cast<unsigned char>(line[i])];
    line[i] = role.inWord;
    dropped |= role.kind == CharClass::kDropped;
  }
  size_t i = 0;
  while (i < length) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < length && line[i] != ' ') ++i;
    size_t end = i;
    if (dropped) {
      // A dropped character is left out, except as the last of the line.
      end = start;
      for (size_t j = start; j < i; ++j)
        if (kRoles[static_cast<unsigned char>(line[j])].kind == CharClass::kWord || j + 1 == length)
          line[end++] = line[j];
    }
    EndWord(line + start, end - start);
  }
}

void WordCutter::EndWord(const char* word, size_t length) {
  if (length < 2) return;
  // Numbers are not indexed.  A word holds no "." (it breaks words), so a
  // number here is a run of digits.
  for (size_t i = 0; i < length; ++i)
    if (word[i] < '0' || word[i] > '9') {
      sink_.AddWord(std::string_view(word, length));
      return;
    }
}

std::vector<std::string> WordsOfModule(const std::vector<std::string>& lines) {
  Collector collector;
  WordCutter cutter(collector);
  cutter.BeginModule();
  for (const std::string& line : lines) cutter.AddLine(line);
  cutter.EndModule();
  return collector.words;
}

}  // namespace indexer
