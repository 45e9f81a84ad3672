// The object file as the converter writes it: records go to a temporary file
// beside it, which replaces the object file only when the whole conversion
// succeeded; a failed one leaves the old object file as it was.
#pragma once

#include <memory>
#include <string>

#include "host/files.h"
#include "tools/zdkobj/converter.h"

namespace zdkobj {

class ObjectOutput : public RecordSink {
 public:
  explicit ObjectOutput(std::string name);
  ~ObjectOutput() override;  // discards what was not committed

  void Open();  // throws RunError
  void Put(const bookformat::ObjectRecord& record) override;
  void Commit();   // throws RunError
  void Discard();  // never throws

 private:
  std::string name_, temporary_;
  std::unique_ptr<host::TextOutput> out_;
};

}  // namespace zdkobj
