// The object file as the converter writes it: records go to a new file of a
// unique name beside it, which replaces the object file only when the whole
// conversion succeeded and every byte is on the disk; a failed one leaves
// the old object file as it was.  Only a regular file is replaced (the
// caller refuses anything else, OutputRefusal).
#pragma once

#include <memory>
#include <string>

#include "host/files.h"
#include "tools/zdkobj/converter.h"

namespace zdkobj {

// Why name cannot be written as an output file ("OBJECT is a device, not a
// regular file"), or "" when it can: nothing or a regular file stands there.
std::string OutputRefusal(const std::string& name);

class ObjectOutput : public RecordSink {
 public:
  explicit ObjectOutput(std::string name);
  ~ObjectOutput() override;  // discards what was not committed

  void Open();  // throws RunError
  void Put(const bookformat::ObjectRecord& record) override;
  void Commit();   // throws RunError
  void Discard();  // never throws

 private:
  std::string name_;
  std::unique_ptr<host::TextOutput> out_;
};

}  // namespace zdkobj
