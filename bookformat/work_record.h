// The builder's work record: the target list ({ZDK}.{X}, record length 122)
// and the keyword list ({ZDK}.{K}, record length 124, the last 2 bytes
// unused).  Integers little-endian.
//
//   offset  width  field
//        0      2  kind: 1-9 heading level, 199 #INCLUDE line, 99 keyword
//        2    100  text: object text + 2 blanks, or the keyword, blank padded
//      102      2  target id (0 for keywords)
//      104      4  sequence: a heading's position among non-directive lines
//      108     12  target file name, blank padded (cut to 12)
//      120      2  target line
//
// The builder holds both lists in memory and never writes them out.  A held
// record is the work record followed by the target line once more, in 32
// bits (offset 122): a module may hold more lines than the 16-bit field
// counts, and the held line is the one the builder reads.  The 16-bit field
// keeps the line's low 16 bits, which is the line itself up to 32,767.
//
// The 12-byte file field fitted DOS names; a copied #INCLUDE file may have a
// longer name on the host, and a cut name is a broken link.  The record keeps
// the whole object text, so WorkRecordTargetFile takes an #INCLUDE record's
// name from there, whole; the layout stays as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bookformat {

constexpr size_t kWorkRecordLength = 122;
constexpr size_t kKeywordRecordLength = 124;
constexpr size_t kWorkTextLength = 100;
constexpr size_t kWorkFileLength = 12;
constexpr size_t kHeldRecordLength = 126;
constexpr size_t kHeldLineOffset = 122;
constexpr int16_t kIncludeKind = 199;
constexpr int16_t kKeywordKind = 99;

struct WorkRecord {
  int16_t kind = 0;
  std::string text;  // 100 bytes once encoded
  int16_t targetId = 0;
  int32_t sequence = 0;
  std::string file;  // 12 bytes once encoded
  int32_t line = 0;
};

// A held record (126 bytes or more) gives its 32-bit line.
WorkRecord DecodeWorkRecord(std::string_view bytes);
// 122 bytes; pad to 124 with two zero bytes for the keyword list.
std::string EncodeWorkRecord(const WorkRecord& record);
// The 124 bytes of a keyword-list record (the last two zero).
std::string EncodeKeywordRecord(const WorkRecord& record);
// The 126 bytes of a held record; the line in both fields.
std::string EncodeHeldRecord(const WorkRecord& record);
// The target line of a held record.
int32_t HeldLine(std::string_view held);

// The file an #INCLUDE line names, from its object text: the text from
// column 9, leading blanks skipped, up to the first blank.  "" when none.
std::string IncludeName(std::string_view objectText);
// Its file-name part (StripPath), the target file of links to the line, in
// the case written.
std::string IncludeFileName(std::string_view objectText);
// The target file of a work record without its padding: for an #INCLUDE
// record the whole name from its text, otherwise the file field.
std::string WorkRecordTargetFile(const WorkRecord& record);

}  // namespace bookformat
