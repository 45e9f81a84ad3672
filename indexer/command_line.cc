/*
 * Turns the program's arguments into the file names of a run, in three stages. SplitArguments
 * joins the words into a tail and a literal tail, ParseCommandTail distributes both over three
 * slots, and DeriveNames fills in defaults and extensions. The stages share no state and open no
 * files; an unknown option is just recorded for the caller to act on.
 */
#include "indexer/command_line.h"

#include "host/basic_text.h"
#include "host/standard_options.h"

namespace indexer {

namespace {

constexpr const char* kWorkFileExtension = ".$W$";
constexpr const char* kDefaultWorkName = "{ZDK}WRK";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// 1-based position where the last path component of name begins.
size_t FileNameStart(const std::string& name) {
  // The result is a zero-based offset, ready for find and substr: 6 for "Books/guide", 0 without a
  // separator.
  size_t at = name.find_last_of("/\\");
  return at == std::string::npos ? 0 : at + 1;
}

bool FileNameHasDot(const std::string& name) {
  return name.find('.', FileNameStart(name)) != std::string::npos;
}

// The name up to the first "." of its last component.
std::string CutAtFirstDot(const std::string& name) {
  size_t dot = name.find('.', FileNameStart(name));
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

CommandSlots ParseCommandTail(const std::string& tail, const std::string& literalTail) {
  std::string text = host::LTrim(tail);
  std::string slot[4];
  int current = 1;
  long length = static_cast<long>(text.size());
  for (long i = 1; i <= length; ++i) {
    // i counts from 1, so the character before it is at i - 2.
    bool optionPlace = i == 1 || text[static_cast<size_t>(i - 2)] == ' ';
    std::string next = host::UCase(host::Mid(text, i, 3));
    if (optionPlace && next == "/I-") {
      current = 2;
      // With the loop's own ++i this passes the three characters of the option.
      i += 2;
    } else if (optionPlace && next == "/W-") {
      current = 3;
      i += 2;
    } else {
      slot[current] += text[static_cast<size_t>(i - 1)];
    }
  }
  if (!literalTail.empty()) slot[current] += (slot[current].empty() ? "" : " ") + literalTail;
  return {host::Trim(slot[1]), host::Trim(slot[2]), host::Trim(slot[3])};
}

CommandWords SplitArguments(int argc, char** argv) {
  CommandWords words;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (options && word == "--") {
      options = false;
      continue;
    }
    // The first such word is kept, and it still joins the tail below.
    if (options && host::LooksLikeOption(word) && words.unknownOption.empty()) words.unknownOption = word;
    std::string& to = options ? words.tail : words.literalTail;
    if (!to.empty()) to += ' ';
    to += word;
  }
  return words;
}

IndexerNames DeriveNames(const CommandSlots& slots, const std::string& temp) {
  IndexerNames names;
  names.moduleList = slots.moduleList;
  if (!FileNameHasDot(names.moduleList)) names.moduleList += ".MFL";

  names.indexName = slots.indexName;
  if (names.indexName.empty()) {
    // "Books/guide.MFL" is cut to "Books/guide" with start 6; capitals apply from there, giving
    // "Books/GUIDE.IDX".
    const std::string base = CutAtFirstDot(names.moduleList);
    const size_t start = FileNameStart(base);
    names.indexName = base.substr(0, start) + host::UCase(base.substr(start)) + ".IDX";
  }

  std::string work = slots.workName;
  if (work.empty()) {
    std::string tempDir = temp;
    if (!tempDir.empty() && !IsSeparator(tempDir.back())) tempDir += '/';
    work = tempDir + kDefaultWorkName;
  }
  // A name given with /W- is cut as well: "./W.D/WORK.DAT" becomes "./W.D/WORK".
  names.workName = CutAtFirstDot(work);
  names.workFile = names.workName + kWorkFileExtension;
  return names;
}

}  // namespace indexer
