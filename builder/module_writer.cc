#include "builder/module_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "bookformat/book_names.h"
#include "bookformat/markup.h"
#include "bookformat/work_record.h"
#include "builder/cross_reference.h"
#include "builder/progress.h"
#include "builder/record_blocks.h"
#include "common/file_utils.h"
#include "host/basic_text.h"

namespace builder {

using host::InStr;
using host::Mid;
using host::StartsInCapitals;

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }


// The length of text without its trailing blanks.  An object line is padded
// with blanks to its full width: they are passed eight at a time.
size_t LengthWithoutTrailingBlanks(std::string_view text) {
  static constexpr char kEight[] = "        ";
  size_t n = text.size();
  while (n >= 8 && std::memcmp(text.data() + n - 8, kEight, 8) == 0) n -= 8;
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

void OpenModule(BuilderState& state) {
  state.packingList->WriteLine(state.moduleName);
  state.module = std::make_unique<BookFile>(state.output, state.settings.destDir + state.moduleName);
  // Modules of a book are of much the same size.
  state.module->Reserve(state.moduleBytesHint);
}

void ListModule(BuilderState& state) {
  state.moduleList->WriteLine(host::PadRight(state.moduleName, bookformat::kModuleListWidth));
}

void CloseModule(BuilderState& state) {
  state.moduleBytesHint = std::max(state.moduleBytesHint, state.module->Size());
  state.module->Close();
  state.module.reset();
}

// The in-line keywords of a line, each pointing at the line.
void CollectInlineKeywords(BuilderState& state, const std::string& text) {
  bookformat::ForEachInlineKeyword(text, [&state](std::string_view keyword) {
    AppendKeyword(state, keyword, state.moduleLineCount);
  });
}

}  // namespace

void AppendKeyword(BuilderState& state, std::string_view text, long long line) {
  // The work record layout, written into one reused buffer: a book has
  // thousands of keywords.
  std::string& bytes = state.keywordBuffer;
  bytes.assign(bookformat::kHeldRecordLength, '\0');
  bookformat::PutInt16(bytes, 0, bookformat::kKeywordKind);
  text = text.substr(0, bookformat::kWorkTextLength);
  std::memset(bytes.data() + 2, ' ', bookformat::kWorkTextLength);
  std::memcpy(bytes.data() + 2, text.data(), text.size());
  std::string_view module = std::string_view(state.moduleName).substr(0, bookformat::kWorkFileLength);
  std::memset(bytes.data() + 108, ' ', bookformat::kWorkFileLength);
  std::memcpy(bytes.data() + 108, module.data(), module.size());
  bookformat::PutInt16(bytes, 120, static_cast<int16_t>(line));
  bookformat::PutInt32(bytes, bookformat::kHeldLineOffset, static_cast<int32_t>(line));
  state.keywordList.Write(++state.keywordCount, bytes);
}

namespace {

// A line beginning with "#": a control line for #ABOUT and #TITLE, a keyword
// entry for #KEYWORD, nothing for any other.  None of them is counted.
void WriteDirective(BuilderState& state, const std::string& text) {
  BookFile& out = *state.module;
  if (StartsWith(text, "#ABOUT")) {
    out.WriteLine(bookformat::ControlLine(bookformat::kAboutLetter, host::RTrim(Mid(text, 7))));
  } else if (StartsWith(text, "#TITLE")) {
    out.WriteLine(bookformat::ControlLine(bookformat::kTitleLetter, host::Trim(Mid(text, 7))));
  } else if (StartsInCapitals(text, "#KEYWORD")) {
    // LTrim(Mid(text, 9)), without the copies.
    std::string_view keyword = std::string_view(text).substr(std::min<size_t>(8, text.size()));
    keyword.remove_prefix(std::min(keyword.find_first_not_of(' '), keyword.size()));
    AppendKeyword(state, keyword, std::min(state.lastHeadingLine, state.moduleLineCount));
  }
}

// The title mark of a heading at the break level, or the heading mark of
// any other heading.
void AppendLineMark(BuilderState& state, int16_t level, int16_t breakLevel, std::string& line) {
  if (level < 1 || level > 8) return;
  if (level == breakLevel) {
    line += bookformat::kControl;
    line += bookformat::kTitleLetter;
  } else {
    line += bookformat::kHeadingMark;
    state.lastHeadingLine = state.moduleLineCount;
  }
}

// The text with each link mark replaced by its resolved target and the
// keyword marks dropped.
void AppendBody(BuilderState& state, const bookformat::ObjectRecord& record, bool hasKeyword,
                std::string& line) {
  const std::string& text = record.text;
  if (!hasKeyword && text.find(bookformat::kLinkStart) == std::string::npos) {
    line += text;
    return;
  }
  int k = 0;
  size_t run = 0;
  if (!hasKeyword && text.find(bookformat::kKeywordEnd) == std::string::npos) {
    // Only links to replace and no mark to drop: jump from one 0x11 to the
    // next.  (A 0xF2 in a line with links is dropped like any keyword mark.)
    for (size_t at; (at = text.find(bookformat::kLinkStart, run)) != std::string::npos; run = at + 1) {
      line.append(text, run, at - run);
      line += ResolveLink(state, record, ++k);
    }
  } else {
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c != bookformat::kLinkStart && c != bookformat::kKeywordStart && c != bookformat::kKeywordEnd) continue;
      line.append(text, run, i - run);
      run = i + 1;
      if (c == bookformat::kLinkStart) line += ResolveLink(state, record, ++k);
    }
  }
  line.append(text, run, std::string::npos);
}

}  // namespace

namespace {

// WriteModuleRecord for a record whose text holds no mark and is no
// directive (most lines of a book), from the record's bytes as they stand.
void WritePlainRecord(BuilderState& state, std::string_view text, int16_t level, int16_t breakLevel) {
  if (state.lastHeadingLine > state.moduleLineCount) state.lastHeadingLine = 1;
  std::string& line = state.lineBuffer;
  line.clear();
  AppendLineMark(state, level, breakLevel, line);
  state.module->Write(line);
  state.module->Write(text.substr(0, LengthWithoutTrailingBlanks(text)));
  state.module->Write("\r\n");
  ++state.moduleLineCount;
}

bool IsPlainText(std::string_view text) {
  return !text.empty() && text[0] != '#' && text.find(bookformat::kKeywordStart) == std::string_view::npos &&
         text.find(bookformat::kLinkStart) == std::string_view::npos;
}

}  // namespace

void WriteModuleRecord(BuilderState& state, const bookformat::ObjectRecord& record, int16_t breakLevel) {
  if (state.lastHeadingLine > state.moduleLineCount) state.lastHeadingLine = 1;
  const std::string& text = record.text;
  if (!text.empty() && text[0] == '#') {
    WriteDirective(state, text);
    return;
  }
  const bool hasKeyword = text.find(bookformat::kKeywordStart) != std::string::npos;
  if (hasKeyword) CollectInlineKeywords(state, text);
  if (!hasKeyword && text.find(bookformat::kLinkStart) == std::string::npos) {
    // Most lines hold no mark to replace: mark, text without its trailing
    // blanks and line end go straight into the module.
    std::string& line = state.lineBuffer;
    line.clear();
    AppendLineMark(state, record.level, breakLevel, line);
    line.append(text, 0, LengthWithoutTrailingBlanks(text));
    line += "\r\n";
    state.module->Write(line);
    ++state.moduleLineCount;
    return;
  }

  // The line is built whole, mark, body and line end, and written at once.
  std::string& line = state.lineBuffer;
  line.clear();
  AppendLineMark(state, record.level, breakLevel, line);
  AppendBody(state, record, hasKeyword, line);
  // Trailing blanks of the body go; the marks in front are no blanks.
  line.resize(LengthWithoutTrailingBlanks(line));
  line += "\r\n";
  state.module->Write(line);
  ++state.moduleLineCount;
}

namespace {

// A heading at the break level or above: the module so far is done, the next
// one begins.
void StartNextModule(BuilderState& state) {
  if (state.moduleLineCount > 0) ListModule(state);
  CloseModule(state);
  ++state.moduleNumber;
  state.moduleName = bookformat::ModuleFileName(state.settings.uniqueId, state.moduleNumber);
  OpenModule(state);
  state.moduleLineCount = 0;
}

}  // namespace

void GenerateModules(BuilderState& state, int16_t breakLevel) {
  ShowPhase(state, "Generating distribution files");
  state.moduleNumber = 0;
  state.moduleName = state.noHeadings ? common::StripPath(state.names.tocFile) : state.names.firstModuleFile;
  state.moduleLineCount = 0;
  OpenModule(state);
  const long long n = state.objectCount;
  RecordReader objects(*state.objectList, bookformat::kObjectRecordLength);
  bookformat::ObjectRecord rec;
  for (long long r = 1; r <= n; ++r) {
    ShowProgress(state, r, n);
    const std::string_view bytes = objects.Record(r);
    const std::string_view text = bytes.substr(0, bookformat::kObjectTextLength);
    if (IsPlainText(text) && bytes.size() == bookformat::kObjectRecordLength) {
      const int16_t level = Le16(bytes, 98);
      if (level > 0 && level <= breakLevel) StartNextModule(state);
      WritePlainRecord(state, text, level, breakLevel);
      continue;
    }
    DecodeObjectInto(bytes, rec);
    if (rec.level > 0 && rec.level <= breakLevel && !(!rec.text.empty() && rec.text[0] == '#')) {
      StartNextModule(state);
    }
    WriteModuleRecord(state, rec, breakLevel);
  }
  ListModule(state);
  CloseModule(state);
}

}  // namespace builder
