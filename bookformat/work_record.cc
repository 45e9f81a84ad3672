/*
 * Lays a WorkRecord out as bytes, reads it back, and finds the file a record points to. The
 * keyword and held forms both start from EncodeWorkRecord and are then lengthened, so their first
 * 122 bytes are the same.
 */
#include "bookformat/work_record.h"

#include "bookformat/object_record.h"
#include "host/basic_text.h"
#include "host/path_text.h"

namespace bookformat {

WorkRecord DecodeWorkRecord(std::string_view bytes) {
  std::string b(bytes.substr(0, kWorkRecordLength));
  b.resize(kWorkRecordLength, '\0');
  WorkRecord r;
  r.kind = GetInt16(b, 0);
  r.text = b.substr(2, kWorkTextLength);
  r.targetId = GetInt16(b, 102);
  r.sequence = GetInt32(b, 104);
  r.file = b.substr(108, kWorkFileLength);
  // Looks at the length of the input, because b is already cut to 122 bytes. A 124-byte keyword
  // record is shorter than 126 and takes the 16-bit field.
  r.line = bytes.size() >= kHeldRecordLength ? HeldLine(bytes) : GetInt16(b, 120);
  return r;
}

std::string EncodeWorkRecord(const WorkRecord& r) {
  std::string b(kWorkRecordLength, '\0');
  PutInt16(b, 0, r.kind);
  b.replace(2, kWorkTextLength, host::PadRight(r.text, kWorkTextLength));
  PutInt16(b, 102, r.targetId);
  PutInt32(b, 104, r.sequence);
  b.replace(108, kWorkFileLength, host::PadRight(r.file, kWorkFileLength));
  PutInt16(b, 120, static_cast<int16_t>(r.line));
  return b;
}

std::string EncodeHeldRecord(const WorkRecord& r) {
  std::string b = EncodeWorkRecord(r);
  b.resize(kHeldRecordLength, '\0');
  PutInt32(b, kHeldLineOffset, r.line);
  return b;
}

std::string EncodeKeywordRecord(const WorkRecord& r) {
  std::string b = EncodeWorkRecord(r);
  b.resize(kKeywordRecordLength, '\0');
  return b;
}

int32_t HeldLine(std::string_view held) { return GetInt32(held, kHeldLineOffset); }

std::string IncludeName(std::string_view objectText) {
  // Column 9, counted from 1, is the first after the eight characters of "#INCLUDE".
  std::string value = host::LTrim(host::Mid(objectText, 9));
  // Without a blank, find returns npos and the whole rest is the name.
  return value.substr(0, value.find(' '));
}

std::string IncludeFileName(std::string_view objectText) { return host::StripPath(IncludeName(objectText)); }

std::string WorkRecordTargetFile(const WorkRecord& r) {
  if (r.kind == kIncludeKind) {
    std::string whole = IncludeFileName(r.text);
    // An #INCLUDE record that names nothing falls back to the file field.
    if (!whole.empty()) return whole;
  }
  return host::RTrim(r.file);
}

}  // namespace bookformat
