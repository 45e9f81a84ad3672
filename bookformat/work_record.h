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
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bookformat {

constexpr size_t kWorkRecordLength = 122;
constexpr size_t kKeywordRecordLength = 124;
constexpr size_t kWorkTextLength = 100;
constexpr size_t kWorkFileLength = 12;
constexpr int16_t kIncludeKind = 199;
constexpr int16_t kKeywordKind = 99;

struct WorkRecord {
  int16_t kind = 0;
  std::string text;  // 100 bytes once encoded
  int16_t targetId = 0;
  int32_t sequence = 0;
  std::string file;  // 12 bytes once encoded
  int16_t line = 0;
};

WorkRecord DecodeWorkRecord(std::string_view bytes);
// 122 bytes; pad to 124 with two zero bytes for the keyword list.
std::string EncodeWorkRecord(const WorkRecord& record);

}  // namespace bookformat
