// File-name patterns of a compiled book.
#pragma once

#include <string>

namespace bookformat {

inline constexpr const char* kDefaultMainFile = "ZDT.TOC";
inline constexpr const char* kDefaultUniqueId = "ZDT";
inline constexpr const char* kPackingList = "PACKING.LST";
inline constexpr const char* kReaderConfig = "ZDT.CFG";
inline constexpr const char* kHelpBookFile = "ZDT.HLP";
inline constexpr const char* kPopupHelpFile = "ZDTPOP.HLP";
// The programs the builder copies into a book and the reader starts.
inline constexpr const char* kReaderProgram = "zdt";
inline constexpr const char* kViewerProgram = "zdtp";

constexpr int kTocEntriesPerFile = 513;
constexpr int kKeywordsPerFile = 1023;
constexpr int kModuleListWidth = 72;

// UniqueId + module number in five digits + ".ZDX": ZDT00003.ZDX.
std::string ModuleFileName(const std::string& uniqueId, long module);
// The name cut before the first "." of its last component ("\" and "/" both
// separate), so "./out/ZDT.TOC" gives "./out/ZDT" and "../books/" stays.
std::string WithoutExtension(const std::string& name);
// A line of the module file list as the index builder reads it: the text
// before the first "|" when "|" stands at the second position or later, else
// the whole line; leading and trailing blanks removed.
std::string ModuleListFileName(const std::string& line);
// "{ZDT}" + n + ".TOC"
std::string TocContinuationName(long n);
// UniqueId + n + ".KYW"
std::string KeywordContinuationName(const std::string& uniqueId, long n);

}  // namespace bookformat
