#include "indexer/word_cutter.h"

#include <array>

#include "bookformat/markup.h"
#include "host/basic_text.h"

namespace indexer {

namespace {

enum class CharClass : unsigned char { kBreak, kWord, kDropped };

// The class of every byte, after bytes below 32 and above 127 have become
// blanks.
constexpr std::array<CharClass, 256> MakeClasses() {
  std::array<CharClass, 256> classes{};
  for (int c = 0; c < 256; ++c) classes[c] = CharClass::kBreak;
  for (int c = 33; c <= 122; ++c) classes[c] = CharClass::kWord;
  for (char c : std::string_view(",.;'`()[]\"")) classes[static_cast<unsigned char>(c)] = CharClass::kBreak;
  classes['{'] = CharClass::kBreak;
  classes['}'] = CharClass::kBreak;
  classes['|'] = CharClass::kDropped;
  classes['~'] = CharClass::kDropped;
  classes[127] = CharClass::kDropped;
  return classes;
}

constexpr std::array<CharClass, 256> kClasses = MakeClasses();

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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
std::string RemoveLinkTargets(std::string line) {
  line = host::Trim(line);
  if (line.find(bookformat::kLinkTextStart) == std::string::npos) return line;
  std::string out;
  out.reserve(line.size());
  size_t linkStart = std::string::npos;  // the first 0x11 of out
  for (char c : line) {
    if (c == bookformat::kLinkTextStart) {
      if (linkStart != std::string::npos) {
        out.resize(linkStart);
        linkStart = std::string::npos;
      } else {
        out += ' ';
      }
    } else {
      if (c == bookformat::kLinkStart && linkStart == std::string::npos) linkStart = out.size();
      out += c;
    }
  }
  return out;
}

void WordCutter::BeginModule() {
  pending_.clear();
  following_.clear();
  word_.clear();
}

void WordCutter::AddLine(std::string_view line) {
  pending_.swap(following_);
  following_ = RemoveLinkTargets(std::string(line));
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
  const size_t length = pending_.size();
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(pending_[i]);
    if (c < 32 || c > 127) c = ' ';
    CharClass kind = kClasses[c];
    if (kind == CharClass::kBreak) {
      EndWord();
    } else if (i + 1 == length) {
      word_ += Upper(static_cast<char>(c));
      EndWord();
    } else if (kind == CharClass::kWord) {
      word_ += Upper(static_cast<char>(c));
    }
  }
  EndWord();
}

void WordCutter::EndWord() {
  if (word_.empty()) return;
  // Numbers are not indexed.  A word holds no "." (it breaks words), so a
  // number here is a run of digits.
  bool number = true;
  for (char c : word_)
    if ((c < '0' || c > '9') && c != '.') {
      number = false;
      break;
    }
  if (!number && word_.size() >= 2) sink_.AddWord(word_);
  word_.clear();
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
