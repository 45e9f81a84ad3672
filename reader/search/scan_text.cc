#include "reader/search/scan_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bookformat/markup.h"
#include "host/byte_words.h"
#include "host/files.h"
#include "host/run_error.h"
#include "reader/search/find.h"

namespace zdt {

namespace {

using bookformat::kLinkEnd;
using bookformat::kLinkStart;
using bookformat::kLinkTextStart;

// Appends text without its link end marks (and, when dropStarts, without its
// start marks), run by run.
void AppendWithout(std::string_view text, bool dropStarts, std::string& out) {
  while (!text.empty()) {
    size_t cut = text.find(kLinkEnd);
    if (dropStarts) cut = std::min(cut, text.find(kLinkStart));
    if (cut == std::string_view::npos) {
      out.append(text);
      return;
    }
    out.append(text.substr(0, cut));
    text.remove_prefix(cut + 1);
  }
}

}  // namespace

void StripMarkupInto(std::string_view line, std::string& out) {
  // As StripMarkup: each start mark goes with everything up to the first
  // 0x16 when that follows it; once none follows, every start mark goes
  // alone; the end marks go everywhere.
  out.clear();
  size_t i = 0;
  for (;;) {
    const size_t s = line.find(kLinkStart, i);
    if (s == std::string_view::npos) {
      AppendWithout(line.substr(i), false, out);
      return;
    }
    const size_t m = line.find(kLinkTextStart, i);
    if (m != std::string_view::npos && m > s) {
      AppendWithout(line.substr(i, s - i), false, out);
      i = m + 1;
      continue;
    }
    AppendWithout(line.substr(i), true, out);
    return;
  }
}

namespace {

// How common a character is in a book's text, the letters by their
// frequency in English: the higher, the rarer.  Those of the builder's
// module names (ZDT00001.ZDX) count as common: every link holds them.
int Rarity(char c) {
  static constexpr std::string_view kLetters = "ZXDTEAOINSHRLCUMWFGYPBVKJQ";
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const size_t at = kLetters.find(c);
  return at == std::string_view::npos ? 13 : static_cast<int>(at);  // digits, signs: between
}

// The longest run of text without blanks (the first of the longest).
std::string_view LongestRun(std::string_view text) {
  std::string_view longest;
  size_t i = 0;
  while (i < text.size()) {
    const size_t begin = text.find_first_not_of(' ', i);
    if (begin == std::string_view::npos) break;
    size_t end = text.find(' ', begin);
    if (end == std::string_view::npos) end = text.size();
    if (end - begin > longest.size()) longest = text.substr(begin, end - begin);
    i = end;
  }
  return longest;
}

}  // namespace

ScanText::ScanText(bool matchCase, std::string_view term) : matchCase_(matchCase) {
  for (int c = 0; c < 256; ++c) {
    std::string one(
        1, static_cast<char>(matchCase ? c : SearchCapital(static_cast<unsigned char>(c))));
    BlankForTerm(one, term);
    to_[c] = static_cast<unsigned char>(one[0]);
    markup_[c] = c == kLinkStart || c == kLinkTextStart || c == kLinkEnd;
  }
  run_ = LongestRun(term);
  for (size_t i = 1; i < run_.size(); ++i)
    if (Rarity(run_[i]) > Rarity(run_[keyAt_])) keyAt_ = i;
  for (int c = 0; c < 256; ++c)
    if (!run_.empty() && to_[c] == static_cast<unsigned char>(run_[keyAt_]))
      keyBytes_ += static_cast<char>(c);
  // A character that many bytes give is no quick key.
  anyLine_ = run_.empty() || keyBytes_.size() > 4;
}

bool ScanText::HoldsRunAtKey(std::string_view text) const {
  for (const char key : keyBytes_) {
    for (size_t at = text.find(key, keyAt_); at != std::string_view::npos;
         at = text.find(key, at + 1)) {
      const size_t begin = at - keyAt_;
      if (begin + run_.size() > text.size()) break;
      size_t i = 0;
      while (i < run_.size() &&
             to_[static_cast<unsigned char>(text[begin + i])] == static_cast<unsigned char>(run_[i]))
        ++i;
      if (i == run_.size()) return true;
    }
  }
  return false;
}

bool ScanText::HoldsRun(std::string_view line) {
  if (anyLine_) return true;
  // The text is the line's bytes translated one by one, after StripMarkup;
  // trimming takes only blanks, which the run has none of.  What StripMarkup
  // takes out begins and ends with a link byte, so where none stands in the
  // run's place around a key byte, what it leaves there is the line's own
  // bytes, which tell whether the run stands there; elsewhere the line is
  // stripped first.
  bool strip = false;
  for (const char key : keyBytes_) {
    // What StripMarkup leaves is never longer: a key byte nearer the start
    // than the key is to the run's is not the run's.
    for (size_t at = line.find(key, keyAt_); at != std::string_view::npos;
         at = line.find(key, at + 1)) {
      const size_t begin = at - keyAt_, end = std::min(line.size(), begin + run_.size());
      size_t i = 0;
      while (begin + i < end &&
             to_[static_cast<unsigned char>(line[begin + i])] == static_cast<unsigned char>(run_[i]))
        ++i;
      if (i == run_.size()) return true;
      for (size_t k = begin; k < end && !strip; ++k)
        strip = markup_[static_cast<unsigned char>(line[k])];
    }
  }
  if (!strip) return false;
  StripMarkupInto(line, stripped_);
  return HoldsRunAtKey(stripped_);
}

bool ScanText::MayEndInHyphen(std::string_view line) const {
  // The last byte that does not become a blank ends the text, unless it is
  // a link byte: what StripMarkup takes out ends in one, so the bytes after
  // the last of them all stay.
  for (size_t i = line.size(); i > 0; --i) {
    const unsigned char c = static_cast<unsigned char>(line[i - 1]);
    if (markup_[c]) return line.find('-') != std::string_view::npos;
    if (to_[c] != ' ') return c == '-';
  }
  return false;
}

using host::BytesBetween;

bool ScanText::Translate(std::string_view text, bool stopAtMarkup, std::string& out) const {
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  out.resize(end - begin);
  // Plain pointers: through the string, every byte stored could be the
  // string's own length as far as the compiler knows.
  const unsigned char* from = reinterpret_cast<const unsigned char*>(text.data()) + begin;
  const unsigned char* const stop = reinterpret_cast<const unsigned char*>(text.data()) + end;
  char* to = out.data();
  // Eight bytes at a time where they are plain: no byte above 127, none
  // below a blank (the link marks lie there), none from the double quote to
  // the period (the punctuation that may be blanked); only a-z change then.
  // Other bytes go through the table, which may stop at a link byte.
  while (from < stop) {
    if (stop - from >= 8) {
      std::uint64_t w = host::EightBytes(from);
      if ((w & host::kHighBits) == 0 && BytesBetween(w, 0x21, 0x2F) == 0 &&
          BytesBetween(w, 0, 0x20) == 0) {
        if (!matchCase_) w -= BytesBetween(w, 'a' - 1, 'z' + 1) >> 2;  // 0x80 >> 2 is 'a' - 'A'
        std::memcpy(to, &w, 8);
        from += 8;
        to += 8;
        continue;
      }
    }
    for (const unsigned char* const next = std::min(from + 8, stop); from < next; ++from) {
      if (stopAtMarkup && markup_[*from]) return true;
      *to++ = static_cast<char>(to_[*from]);
    }
  }
  return false;
}

void ScanText::Prepare(std::string_view line, std::string& out) {
  if (!Translate(line, true, out)) return;
  // What StripMarkup leaves may still hold a 0x16 that no start mark owns.
  StripMarkupInto(line, stripped_);
  Translate(stripped_, false, out);
}

namespace {

// The lines of a module file's bytes, handed to take until it returns false.
void TakeLines(std::string_view data, const std::function<bool(std::string_view)>& take) {
  data = data.substr(0, data.find('\x1A'));
  size_t pos = 0;
  while (pos < data.size()) {
    // The line ends at the first CR or LF: the next LF, unless a CR comes
    // before it (two searches for one byte are quicker than one for either).
    size_t end = data.find('\n', pos);
    const size_t cr = data.substr(0, end).find('\r', pos);
    if (cr != std::string_view::npos) end = cr;
    if (end == std::string_view::npos) {
      take(data.substr(pos));
      break;
    }
    const std::string_view line = data.substr(pos, end - pos);
    pos = end + (data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n' ? 2 : 1);
    if (!take(line)) break;
  }
}

// A file too large to read whole, line by line.
void TakeLinesByName(const std::string& name, const std::function<void()>& opened,
                     const std::function<bool(std::string_view)>& take) {
  host::TextInput in(name);
  opened();
  std::string line;
  while (in.ReadLine(line) && take(line)) {
  }
  in.Close();
}

}  // namespace

bool ReadModuleLines(const std::string& name, const std::function<void()>& opened,
                     const std::function<bool(std::string_view)>& take) {
  try {
    if (host::FileLength(name) > kWholeFileBytes) {
      TakeLinesByName(name, opened, take);
      return true;
    }
    const std::string bytes = host::ReadFileBytes(name);
    opened();
    TakeLines(bytes, take);
    return true;
  } catch (const host::RunError&) {
    return false;
  }
}

bool ReadModuleLines(BookFileReader& files, const std::string& name,
                     const std::function<void(bool linesStay)>& opened,
                     const std::function<bool(std::string_view)>& take) {
  std::string& bytes = files.Buffer();
  switch (files.Read(name, bytes)) {
    case BookFileReader::Outcome::kRead:
      opened(true);
      TakeLines(bytes, take);
      return true;
    case BookFileReader::Outcome::kTooLarge:
      try {
        TakeLinesByName(name, [&] { opened(false); }, take);
        return true;
      } catch (const host::RunError&) {
        return false;
      }
    case BookFileReader::Outcome::kRefused:
      break;
  }
  return false;
}

}  // namespace zdt
