/*
 * Turns the command tail into three texts and those into the file names of a run. ParseCommandTail
 * sorts characters into slots, and DeriveNames fills in what was left out, looking for dots only
 * after the last separator.
 */
#include "indexer/command_line.h"

#include "host/basic_text.h"

namespace indexer {

namespace {

constexpr const char* kWorkFileExtension = ".$W$";
constexpr const char* kDefaultWorkName = "{ZDK}WRK";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// 1-based position where the last path component of name begins.
size_t FileNameStart(const std::string& name) {
  // The offset counts from 0: in ./BOOK the slash is at 1 and the name starts at 2. Without a
  // separator it is 0.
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

CommandSlots ParseCommandTail(const std::string& tail) {
  std::string text = host::LTrim(host::UCase(tail));
  std::string slot[4];
  int current = 1;
  long length = static_cast<long>(text.size());
  for (long i = 1; i <= length; ++i) {
    // i counts from 1, so i - 2 indexes the character before it.
    bool optionPlace = i == 1 || text[static_cast<size_t>(i - 2)] == ' ';
    std::string next = host::Mid(text, i, 3);
    if (optionPlace && next == "/I-") {
      current = 2;
      // With the loop's own step this passes all three characters of the option.
      i += 2;
    } else if (optionPlace && next == "/W-") {
      current = 3;
      i += 2;
    } else {
      slot[current] += text[static_cast<size_t>(i - 1)];
    }
  }
  return {host::Trim(slot[1]), host::Trim(slot[2]), host::Trim(slot[3])};
}

IndexerNames DeriveNames(const CommandSlots& slots, const std::string& temp) {
  IndexerNames names;
  names.moduleList = slots.moduleList;
  if (!FileNameHasDot(names.moduleList)) names.moduleList += ".MFL";

  names.indexName = slots.indexName;
  // The list name has its extension by now: BOOK.MFL is cut to BOOK and gives BOOK.IDX.
  if (names.indexName.empty()) names.indexName = CutAtFirstDot(names.moduleList) + ".IDX";

  std::string work = slots.workName;
  if (work.empty()) {
    std::string tempDir = temp;
    if (!tempDir.empty() && !IsSeparator(tempDir.back())) tempDir += '/';
    work = tempDir + kDefaultWorkName;
  }
  names.workName = CutAtFirstDot(work);
  names.workFile = names.workName + kWorkFileExtension;
  return names;
}

}  // namespace indexer
