#include "tools/zdkobj/dumper.h"

#include <array>
#include <map>
#include <set>

#include "bookformat/markup.h"
#include "host/byte_words.h"
#include "host/codepage437.h"
#include "tools/zdkobj/markup_parser.h"
#include "tools/zdkobj/reflow.h"

namespace zdkobj {

namespace {

using bookformat::ObjectRecord;

enum class Kind { kDirective, kHeading, kText };

std::string_view TrimPadding(std::string_view text) {
  size_t end = text.size();
  // A record's text is padded with blanks (or zero bytes), eight of which
  // are told at once: each byte is 0x20 or 0x00 when no other bit is set.
  while (end >= 8 && (host::EightBytes(text.data() + end - 8) & ~(host::kEachByte * 0x20)) == 0) end -= 8;
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

Kind KindOf(const ObjectRecord& rec, std::string_view text) {
  if (!text.empty() && text[0] == '#') return Kind::kDirective;
  if (rec.IsHeadingLevel()) return Kind::kHeading;
  return Kind::kText;
}

std::string Slug(const std::string& text, bool keepDots) {
  std::string s;
  for (char c : text) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (c >= 'A' && c <= 'Z') {
      s += static_cast<char>(c - 'A' + 'a');
    } else if (alnum || (keepDots && (c == '.' || c == '_'))) {
      s += c;
    } else if (!s.empty() && s.back() != '-') {
      s += '-';
    }
    if (s.size() >= 32) break;
  }
  while (!s.empty() && s.back() == '-') s.pop_back();
  return s.empty() ? "target" : s;
}

// A piece of the source line: syntax is written as it is; literal bytes
// (a run of the record's text) get a backslash where they would otherwise be
// read as markup.  Syntax is kept in one buffer, so that a line costs no
// allocation per byte.
struct Token {
  uint32_t begin, length;  // in the syntax buffer, or in the text for literals
  bool literal;
};

// Bytes of the text that are neither link nor keyword marks nor refused.
constexpr auto kQuiet = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<size_t>(c)] = c != 0x11 && c != 0x10 && c != 0xF3 && c != 0xF2 && c != 0x16 && c != 0x00 &&
                                c != 0x0A && c != 0x0D && c != 0x1A;
  return t;
}();

// Bytes that may need a backslash before them.
constexpr auto kMayNeedEscape = [] {
  std::array<bool, 256> t{};
  for (char c : {'\\', '[', '{', ']', '}', '='}) t[static_cast<unsigned char>(c)] = true;
  return t;
}();
inline bool MayNeedEscape(char c) { return kMayNeedEscape[static_cast<unsigned char>(c)]; }

// The end of the run of quiet bytes that begins at i.  Every byte that is
// not quiet is below 0x20 or one of the keyword marks 0xF2 and 0xF3, so a
// word without those is quiet as a whole.
size_t QuietRunEnd(std::string_view t, size_t i) {
  for (; i + 8 <= t.size(); i += 8) {
    const uint64_t w = host::EightBytes(t.data() + i);
    if (host::HasByteBelow(w, 0x20) || host::HasByte(w & ~host::kEachByte, 0xF2)) break;
  }
  while (i < t.size() && kQuiet[static_cast<unsigned char>(t[i])]) ++i;
  return i;
}

class Dumper {
 public:
  Dumper(int width, std::vector<std::string>& warnings) : width_(width), warnings_(warnings) {}

  void NameTargets(RecordSource& records) {
    std::set<std::string> used;
    std::map<int16_t, size_t> first;
    const size_t n = records.Count();
    for (size_t r = 0; r < n; ++r) {
      if (records.TargetIdOf(r) == 0) continue;
      const ObjectRecord& rec = records.Get(r);
      int16_t id = rec.targetId;
      std::string_view text = TrimPadding(rec.text);
      Kind kind = KindOf(rec, text);
      bool include = kind == Kind::kDirective && IsIncludeDirective(text);
      if (!(kind == Kind::kHeading || include)) continue;
      if (first.count(id)) {
        Warn(r, "target id " + std::to_string(id) + " repeats that of record " + std::to_string(first[id] + 1) +
                    "; only the first is a link target");
        continue;
      }
      first[id] = r;
      std::string shown = include ? IncludeFileName(text) : PlainText(text);
      std::string base = Slug(shown, include);
      std::string name = base;
      for (int k = 2; used.count(name); ++k) name = base + "-" + std::to_string(k);
      used.insert(name);
      names_[id] = name;
      defaults_[id] = shown;
      recordNames_[r] = name;
    }
  }

  void Write(RecordSource& records, const std::function<void(std::string_view)>& out) {
    const size_t n = records.Count();
    // The keep mark of a line depends on the line after it: each record is
    // measured once, one record ahead of the one written.
    Current next, cur;
    if (n > 0) Take(records, 0, next);
    std::string utf8;
    for (size_t r = 0; r < n; ++r) {
      std::swap(cur, next);
      bool nextJoins = false;
      if (r + 1 < n) {
        Take(records, r + 1, next);
        nextJoins = next.candidate && ReflowKeeps(next.measure, width_) &&
                    FirstWordJoins(cur.measure, next.measure, width_);
      }
      if (cur.candidate && cur.text[0] == bookformat::kHeadingMark)
        Warn(r, "a text line that begins with the heading mark 0x18 cannot be written back as source");
      bool keep = cur.candidate && (!ReflowKeeps(cur.measure, width_) || nextJoins);
      line_.clear();
      Line(r, cur);
      if (keep) line_ += '\\';
      utf8.clear();
      AppendUtf8Line(line_, utf8);
      utf8 += '\n';
      out(utf8);
    }
  }

 private:
  struct Current {
    ObjectRecord record;
    std::string text;  // trailing padding removed
    Kind kind = Kind::kText;
    bool candidate = false;  // a paragraph line the reflow could change
    TextMeasure measure;
  };

  void Take(RecordSource& records, size_t r, Current& c) {
    c.record = records.Get(r);
    c.text.assign(TrimPadding(c.record.text));
    c.kind = KindOf(c.record, c.text);
    c.candidate = c.kind == Kind::kText && !c.text.empty() && c.text[0] != ' ' && c.text[0] != bookformat::kControl;
    if (c.candidate) c.measure = MeasureText(c.text);
  }

  static void AppendUtf8Line(std::string_view bytes, std::string& out) {
    size_t i = 0;
    while (i < bytes.size()) {
      // Printable ASCII is its own UTF-8: whole runs of it at once.
      const size_t j = host::PrintableAsciiRunEnd(bytes, i);
      out.append(bytes, i, j - i);
      if (j == bytes.size()) break;
      host::AppendUtf8(out, host::Cp437ToUnicode(static_cast<unsigned char>(bytes[j])));
      i = j + 1;
    }
  }

  void Warn(size_t r, const std::string& what) {
    warnings_.push_back("record " + std::to_string(r + 1) + ": " + what);
  }

  void Line(size_t r, const Current& c) {
    const std::string& text = c.text;
    auto named = recordNames_.find(r);
    switch (c.kind) {
      case Kind::kDirective: {
        for (char ch : text)
          if (ForbiddenByte(static_cast<unsigned char>(ch), false))
            Warn(r, "a byte of the directive cannot be written back as source");
        if (!IsIncludeDirective(text)) {
          line_ += text;
          return;
        }
        if (named != recordNames_.end()) {
          line_ += text + " {#" + named->second + "}";
          return;
        }
        size_t open = FindTrailingTarget(text, 0, text.size());
        if (open == std::string::npos) {
          line_ += text;
          return;
        }
        line_ += text.substr(0, open) + "\\" + text.substr(open);
        return;
      }
      case Kind::kHeading:
        line_.append(static_cast<size_t>(c.record.level), '=');
        line_ += ' ';
        TextTokens(r, c);
        Escape(false);
        if (named != recordNames_.end()) line_ += " {#" + named->second + "}";
        return;
      case Kind::kText:
        TextTokens(r, c);
        Escape(true);
        return;
    }
  }

  void Syntax(const std::string& s) {
    tokens_.push_back({static_cast<uint32_t>(syntax_.size()), static_cast<uint32_t>(s.size()), false});
    syntax_ += s;
  }
  // The byte at i of the text, literally; joins the run before it.
  void Literal(size_t i) {
    if (!tokens_.empty() && tokens_.back().literal && tokens_.back().begin + tokens_.back().length == i)
      ++tokens_.back().length;
    else
      tokens_.push_back({static_cast<uint32_t>(i), 1, true});
  }

  void TextTokens(size_t r, const Current& c) {
    const std::string& t = c.text;
    text_ = &t;
    tokens_.clear();
    syntax_.clear();
    bool keywordOpen = false;
    int linkNumber = 0;
    auto plain = [&](size_t i) {
      const char ch = t[i];
      if (ch == bookformat::kKeywordStart) {
        if (keywordOpen) Warn(r, "a keyword inside a keyword");
        keywordOpen = true;
        Syntax("{{");
      } else if (ch == bookformat::kKeywordEnd && keywordOpen) {
        keywordOpen = false;
        Syntax("}}");
      } else {
        if (IsForbiddenByte(static_cast<unsigned char>(ch), true)) {
          if (ch == '\0') Warn(r, "a zero byte in the text becomes a blank");
          if (ForbiddenByte(static_cast<unsigned char>(ch), true))
            Warn(r, "a mark byte without its partner cannot be written back as source");
        }
        Literal(i);
      }
    };
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] != bookformat::kLinkStart) {
        if (kQuiet[static_cast<unsigned char>(t[i])]) {
          // A run of bytes that are neither marks nor refused: one literal.
          size_t j = QuietRunEnd(t, i + 1);
          Literal(i);
          tokens_.back().length += static_cast<uint32_t>(j - i - 1);
          i = j - 1;
          continue;
        }
        plain(i);
        continue;
      }
      ++linkNumber;
      size_t end = t.find(bookformat::kLinkEnd, i + 1);
      if (end == std::string::npos) {
        plain(i);
        continue;
      }
      std::string_view inner = std::string_view(t).substr(i + 1, end - i - 1);
      int16_t id = linkNumber <= kMaxLinksPerLine ? c.record.linkIds[static_cast<size_t>(linkNumber - 1)] : int16_t{0};
      auto found = names_.find(id);
      std::string name;
      if (found != names_.end()) {
        name = found->second;
      } else {
        name = "unknown-" + std::to_string(id);
        Warn(r, "link " + std::to_string(linkNumber) + " leads to target id " + std::to_string(id) +
                    ", which no heading or #INCLUDE line has");
      }
      if (found != names_.end() && !inner.empty() && inner == defaults_[id]) {
        Syntax("[[" + name + "]]");
      } else {
        if (inner.empty()) Warn(r, "a link without text");
        Syntax("[[" + name + "|");
        for (size_t k = i + 1; k < end; ++k) {
          if (kQuiet[static_cast<unsigned char>(t[k])]) {
            Literal(k);
            continue;
          }
          if (t[k] == bookformat::kLinkStart) Warn(r, "a link inside a link");
          plain(k);
        }
        Syntax("]]");
      }
      i = end;
    }
    if (keywordOpen) Warn(r, "a keyword that is not closed");
  }

  char FirstByte(size_t k) const {
    const Token& t = tokens_[k];
    return t.literal ? (*text_)[t.begin] : syntax_[t.begin];
  }

  void Escape(bool atLineStart) {
    const std::string& text = *text_;
    for (size_t k = 0; k < tokens_.size(); ++k) {
      const Token& t = tokens_[k];
      if (!t.literal) {
        line_.append(syntax_, t.begin, t.length);
        continue;
      }
      const size_t runEnd = t.begin + t.length;
      const char after = k + 1 < tokens_.size() ? FirstByte(k + 1) : '\0';
      for (size_t i = t.begin; i < runEnd; ++i) {
        if (!MayNeedEscape(text[i])) {
          size_t j = i + 1;
          while (j < runEnd && !MayNeedEscape(text[j])) ++j;
          line_.append(text, i, j - i);
          i = j - 1;
          continue;
        }
        const char c = text[i];
        const bool lastOfRun = i + 1 == runEnd;
        const char next = lastOfRun ? after : text[i + 1];
        const bool last = lastOfRun && k + 1 == tokens_.size();
        bool escape = false;
        switch (c) {
          case '\\': escape = last || IsEscapable(next); break;
          case '[': escape = next == '['; break;
          case '{': escape = next == '{' || next == '#'; break;
          case ']': escape = next == ']'; break;
          case '}': escape = next == '}'; break;
          case '=': escape = atLineStart && k == 0 && i == t.begin; break;
          default: break;
        }
        if (escape) line_ += '\\';
        line_ += c;
      }
    }
  }

  int width_;
  std::vector<std::string>& warnings_;
  std::map<int16_t, std::string> names_;
  std::map<int16_t, std::string> defaults_;
  std::map<size_t, std::string> recordNames_;
  std::vector<Token> tokens_;
  const std::string* text_ = nullptr;
  std::string syntax_;
  std::string line_;
};

class VectorRecords : public RecordSource {
 public:
  explicit VectorRecords(const std::vector<ObjectRecord>& records) : records_(records) {}
  size_t Count() override { return records_.size(); }
  const ObjectRecord& Get(size_t r) override { return records_[r]; }

 private:
  const std::vector<ObjectRecord>& records_;
};

}  // namespace

namespace {

enum class ByteClass : uint8_t { kOther, kBlank, kLinkStart, kLinkEnd, kKeywordStart, kKeywordEnd };
constexpr auto kClassOf = [] {
  std::array<ByteClass, 256> t{};
  t[' '] = ByteClass::kBlank;
  t[0x11] = ByteClass::kLinkStart;
  t[0x10] = ByteClass::kLinkEnd;
  t[0xF3] = ByteClass::kKeywordStart;
  t[0xF2] = ByteClass::kKeywordEnd;
  return t;
}();

// Text without link or keyword marks, which is nearly all of it: no unit
// holds a blank, so words are simply what lies between blanks.
TextMeasure MeasurePlainText(std::string_view text) {
  TextMeasure m;
  const size_t n = text.size();
  m.bytes = m.shown = static_cast<int>(n);
  size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  if (i == n) return m;
  // The first word, and the words bound to it.
  size_t end = i;
  while (end < n && text[end] != ' ') ++end;
  for (;;) {
    size_t next = end;
    while (next < n && text[next] == ' ') ++next;
    if (next == n || !CannotBeginTextLine(text[next])) break;
    end = next;
    while (end < n && text[end] != ' ') ++end;
  }
  m.firstShown = m.firstBytes = static_cast<int>(end - i);
  m.words = 1;
  for (size_t k = end; k + 1 < n; ++k)
    if (text[k] == ' ' && text[k + 1] != ' ' && !CannotBeginTextLine(text[k + 1])) ++m.words;
  return m;
}

}  // namespace

TextMeasure MeasureText(std::string_view text) {
  auto holds = [&text](char c) { return std::memchr(text.data(), c, text.size()) != nullptr; };
  if (!holds(bookformat::kLinkStart) && !holds(bookformat::kKeywordStart) && !holds(bookformat::kKeywordEnd))
    return MeasurePlainText(text);
  // Units and words as CellsFromObjectText and the reflow see them: a link
  // or keyword runs from its start mark to its end mark (or the end of the
  // text), and only a blank outside them ends a word.
  TextMeasure m;
  const size_t n = text.size();
  m.bytes = static_cast<int>(n);
  bool first = true;
  int gap = 0;
  size_t i = 0;
  while (i < n) {
    if (text[i] == ' ') {
      ++gap;
      ++i;
      continue;
    }
    int shown = 0, links = 0;
    bool inLink = false, inKeyword = false;
    const size_t start = i;
    for (; i < n; ++i) {
      const ByteClass c = kClassOf[static_cast<unsigned char>(text[i])];
      if (c == ByteClass::kOther) {
        ++shown;
        continue;
      }
      if (c == ByteClass::kBlank) {
        if (!inLink && !inKeyword) break;
        ++shown;
      } else if (c == ByteClass::kLinkStart) {
        inLink = true;
        ++shown;
        ++links;
      } else if (c == ByteClass::kLinkEnd) {
        inLink = false;
        ++shown;
      } else if (c == ByteClass::kKeywordStart) {
        inKeyword = true;
      } else {
        inKeyword = false;
      }
    }
    m.shown += gap + shown;
    m.links += links;
    // A word that may not begin a line stays with the word before it.
    if (m.words > 0 && CannotBeginTextLine(text[start])) {
      if (first) {
        m.firstShown += gap + shown;
        m.firstBytes += gap + static_cast<int>(i - start);
        m.firstLinks += links;
      }
      m.wordLinks += links;
    } else {
      if (m.words > 0) first = false;
      ++m.words;
      m.wordLinks = links;
      if (first) {
        m.firstShown = shown;
        m.firstBytes = static_cast<int>(i - start);
        m.firstLinks = links;
      }
    }
    if (m.wordLinks > m.maxWordLinks) m.maxWordLinks = m.wordLinks;
    gap = 0;
  }
  // Blanks at the start are shown too (a kept line's, not a candidate's).
  return m;
}

bool ReflowKeeps(const TextMeasure& m, int width) {
  if (m.maxWordLinks > kMaxLinksPerLine || m.bytes > kMaxLineBytes) return false;
  return m.words <= 1 || (m.shown <= width && m.links <= kMaxLinksPerLine);
}

bool FirstWordJoins(const TextMeasure& line, const TextMeasure& next, int width) {
  if (next.words == 0) return false;
  return line.shown + 1 + next.firstShown <= width && line.bytes + 1 + next.firstBytes <= kMaxLineBytes &&
         line.links + next.firstLinks <= kMaxLinksPerLine;
}

void DumpRecords(RecordSource& records, int width, const std::function<void(std::string_view)>& out,
                 std::vector<std::string>& warnings) {
  Dumper d(width, warnings);
  d.NameTargets(records);
  d.Write(records, out);
}

DumpResult DumpObject(const std::vector<ObjectRecord>& records, int width) {
  DumpResult result;
  VectorRecords source(records);
  DumpRecords(source, width, [&result](std::string_view s) { result.source += s; }, result.warnings);
  return result;
}

}  // namespace zdkobj
