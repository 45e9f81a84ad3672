#include "tools/zdkobj/dumper.h"

#include <map>
#include <set>

#include "bookformat/markup.h"
#include "host/basic_text.h"
#include "host/codepage437.h"
#include "tools/zdkobj/markup_parser.h"
#include "tools/zdkobj/reflow.h"

namespace zdkobj {

namespace {

using bookformat::ObjectRecord;

enum class Kind { kDirective, kHeading, kText };

struct Entry {
  Kind kind;
  std::string text;  // trailing padding removed
};

// A piece of the source line: syntax is written as it is; a literal character
// gets a backslash where it would otherwise be read as markup.
struct Token {
  std::string s;
  bool literal;
};

std::string TrimPadding(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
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

std::string Escape(const std::vector<Token>& tokens, bool atLineStart) {
  std::string out;
  for (size_t k = 0; k < tokens.size(); ++k) {
    const Token& t = tokens[k];
    if (!t.literal) {
      out += t.s;
      continue;
    }
    char c = t.s[0];
    char next = k + 1 < tokens.size() ? tokens[k + 1].s[0] : '\0';
    bool last = k + 1 == tokens.size();
    bool escape = false;
    switch (c) {
      case '\\': escape = last || IsEscapable(next); break;
      case '[': escape = next == '['; break;
      case '{': escape = next == '{' || next == '#'; break;
      case ']': escape = next == ']'; break;
      case '}': escape = next == '}'; break;
      case '=': escape = atLineStart && k == 0; break;
      default: break;
    }
    if (escape) out += '\\';
    out += c;
  }
  return out;
}

class Dumper {
 public:
  Dumper(const std::vector<ObjectRecord>& records, int width) : records_(records), width_(width) {}

  DumpResult Run() {
    Classify();
    NameTargets();
    std::vector<bool> keep(records_.size(), false);
    DecideKeptLines(keep);
    for (size_t r = 0; r < records_.size(); ++r) {
      std::string line = Line(r);
      if (keep[r]) line += '\\';
      result_.source += host::Cp437ToUtf8(line);
      result_.source += '\n';
    }
    return std::move(result_);
  }

 private:
  void Warn(size_t r, const std::string& what) {
    result_.warnings.push_back("record " + std::to_string(r + 1) + ": " + what);
  }

  void Classify() {
    for (const ObjectRecord& rec : records_) {
      Entry e{Kind::kText, TrimPadding(rec.text)};
      if (!e.text.empty() && e.text[0] == '#')
        e.kind = Kind::kDirective;
      else if (rec.IsHeadingLevel())
        e.kind = Kind::kHeading;
      entries_.push_back(std::move(e));
    }
  }

  void NameTargets() {
    std::set<std::string> used;
    std::map<int16_t, size_t> first;
    for (size_t r = 0; r < records_.size(); ++r) {
      const Entry& e = entries_[r];
      int16_t id = records_[r].targetId;
      bool include = e.kind == Kind::kDirective && IsIncludeDirective(e.text);
      if (id == 0 || !(e.kind == Kind::kHeading || include)) continue;
      if (first.count(id)) {
        Warn(r, "target id " + std::to_string(id) + " repeats that of record " +
                    std::to_string(first[id] + 1) + "; only the first is a link target");
        continue;
      }
      first[id] = r;
      std::string text = include ? IncludeFileName(e.text) : PlainText(e.text);
      std::string base = Slug(text, include);
      std::string name = base;
      for (int k = 2; used.count(name); ++k) name = base + "-" + std::to_string(k);
      used.insert(name);
      names_[id] = name;
      defaults_[id] = text;
      recordNames_[r] = name;
    }
  }

  bool Candidate(size_t r) const {
    const Entry& e = entries_[r];
    return e.kind == Kind::kText && !e.text.empty() && e.text[0] != ' ' &&
           e.text[0] != bookformat::kControl;
  }

  // A paragraph line is written plain only where the reflow gives it back
  // unchanged: on its own, and without pulling up the next line's first word.
  void DecideKeptLines(std::vector<bool>& keep) {
    std::vector<CellLine> cells(records_.size());
    std::vector<bool> stable(records_.size(), false);
    for (size_t r = 0; r < records_.size(); ++r) {
      if (!Candidate(r)) continue;
      if (entries_[r].text[0] == bookformat::kHeadingMark)
        Warn(r, "a text line that begins with the heading mark 0x18 cannot be written back as source");
      cells[r] = CellsFromObjectText(entries_[r].text, static_cast<int>(r) + 1);
      std::vector<Diagnostic> ignored;
      auto lines = Reflow({cells[r]}, width_, ignored);
      stable[r] = ignored.empty() && lines.size() == 1 && CellBytes(lines[0]) == entries_[r].text;
    }
    for (size_t r = 0; r < records_.size(); ++r) {
      if (!Candidate(r)) continue;
      bool nextJoins = false;
      if (r + 1 < records_.size() && Candidate(r + 1) && stable[r + 1]) {
        auto words = ParagraphWords({cells[r + 1]});
        nextJoins = !words.empty() && FitsOnLine(cells[r], words[0], width_);
      }
      keep[r] = !stable[r] || nextJoins;
    }
  }

  std::string Line(size_t r) {
    const Entry& e = entries_[r];
    const ObjectRecord& rec = records_[r];
    auto named = recordNames_.find(r);
    switch (e.kind) {
      case Kind::kDirective: {
        for (char c : e.text)
          if (ForbiddenByte(static_cast<unsigned char>(c), false))
            Warn(r, "a byte of the directive cannot be written back as source");
        if (!IsIncludeDirective(e.text)) return e.text;
        if (named != recordNames_.end()) return e.text + " {#" + named->second + "}";
        size_t open = FindTrailingTarget(e.text, 0, e.text.size());
        if (open == std::string::npos) return e.text;
        return e.text.substr(0, open) + "\\" + e.text.substr(open);
      }
      case Kind::kHeading: {
        std::string line = std::string(static_cast<size_t>(rec.level), '=') + " " +
                           Escape(TextTokens(r), false);
        if (named != recordNames_.end()) line += " {#" + named->second + "}";
        return line;
      }
      case Kind::kText:
        break;
    }
    return Escape(TextTokens(r), true);
  }

  std::vector<Token> TextTokens(size_t r) {
    const std::string& t = entries_[r].text;
    const ObjectRecord& rec = records_[r];
    std::vector<Token> tokens;
    bool keywordOpen = false;
    int linkNumber = 0;
    auto plain = [&](char c) {
      if (c == bookformat::kKeywordStart) {
        if (keywordOpen) Warn(r, "a keyword inside a keyword");
        keywordOpen = true;
        tokens.push_back({"{{", false});
      } else if (c == bookformat::kKeywordEnd && keywordOpen) {
        keywordOpen = false;
        tokens.push_back({"}}", false});
      } else {
        if (c == '\0') Warn(r, "a zero byte in the text becomes a blank");
        if (ForbiddenByte(static_cast<unsigned char>(c), true))
          Warn(r, "a mark byte without its partner cannot be written back as source");
        tokens.push_back({std::string(1, c), true});
      }
    };
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] != bookformat::kLinkStart) {
        plain(t[i]);
        continue;
      }
      ++linkNumber;
      size_t end = t.find(bookformat::kLinkEnd, i + 1);
      if (end == std::string::npos) {
        plain(t[i]);
        continue;
      }
      std::string inner = t.substr(i + 1, end - i - 1);
      int16_t id = linkNumber <= kMaxLinksPerLine ? rec.linkIds[static_cast<size_t>(linkNumber - 1)] : 0;
      std::string name;
      auto found = names_.find(id);
      if (found != names_.end()) {
        name = found->second;
      } else {
        name = "unknown-" + std::to_string(id);
        Warn(r, "link " + std::to_string(linkNumber) + " leads to target id " + std::to_string(id) +
                    ", which no heading or #INCLUDE line has");
      }
      if (found != names_.end() && !inner.empty() && inner == defaults_[id]) {
        tokens.push_back({"[[" + name + "]]", false});
      } else {
        if (inner.empty()) Warn(r, "a link without text");
        tokens.push_back({"[[" + name + "|", false});
        for (char c : inner) {
          if (c == bookformat::kLinkStart) Warn(r, "a link inside a link");
          plain(c);
        }
        tokens.push_back({"]]", false});
      }
      i = end;
    }
    if (keywordOpen) Warn(r, "a keyword that is not closed");
    return tokens;
  }

  const std::vector<ObjectRecord>& records_;
  int width_;
  std::vector<Entry> entries_;
  std::map<int16_t, std::string> names_;
  std::map<int16_t, std::string> defaults_;
  std::map<size_t, std::string> recordNames_;
  DumpResult result_;
};

}  // namespace

DumpResult DumpObject(const std::vector<ObjectRecord>& records, int width) {
  return Dumper(records, width).Run();
}

}  // namespace zdkobj
