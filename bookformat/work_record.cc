#include "bookformat/work_record.h"

#include "bookformat/object_record.h"
#include "host/basic_text.h"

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
  r.line = GetInt16(b, 120);
  return r;
}

std::string EncodeWorkRecord(const WorkRecord& r) {
  std::string b(kWorkRecordLength, '\0');
  PutInt16(b, 0, r.kind);
  b.replace(2, kWorkTextLength, host::PadRight(r.text, kWorkTextLength));
  PutInt16(b, 102, r.targetId);
  PutInt32(b, 104, r.sequence);
  b.replace(108, kWorkFileLength, host::PadRight(r.file, kWorkFileLength));
  PutInt16(b, 120, r.line);
  return b;
}

}  // namespace bookformat
