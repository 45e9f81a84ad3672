#include "tools/zdkobj/object_output.h"

#include <algorithm>

#include "host/run_error.h"

namespace zdkobj {

ObjectOutput::ObjectOutput(std::string name) : name_(std::move(name)), temporary_(name_ + ".new~") {}

ObjectOutput::~ObjectOutput() { Discard(); }

void ObjectOutput::Open() { out_ = std::make_unique<host::TextOutput>(temporary_); }

void ObjectOutput::Put(const bookformat::ObjectRecord& record) {
  // EncodeObjectRecord's layout, written into one buffer for every record:
  // a conversion writes tens of thousands.
  using bookformat::kObjectTextLength;
  encoded_.assign(bookformat::kObjectRecordLength, '\0');
  const size_t n = std::min(record.text.size(), kObjectTextLength);
  encoded_.replace(0, n, record.text, 0, n);
  std::fill(encoded_.begin() + static_cast<long>(n), encoded_.begin() + static_cast<long>(kObjectTextLength), ' ');
  bookformat::PutInt16(encoded_, 98, record.level);
  bookformat::PutInt16(encoded_, 100, record.targetId);
  for (size_t i = 0; i < bookformat::kLinkSlots; ++i) bookformat::PutInt16(encoded_, 102 + 2 * i, record.linkIds[i]);
  for (size_t i = 0; i < record.reserved.size(); ++i) encoded_[118 + i] = static_cast<char>(record.reserved[i]);
  out_->Write(encoded_);
}

void ObjectOutput::Commit() {
  out_->Close();
  out_.reset();
  host::RenameFile(temporary_, name_);
}

void ObjectOutput::Discard() {
  if (!out_) return;
  out_.reset();
  try {
    host::RemoveFile(temporary_);
  } catch (const host::RunError&) {
    // Nothing more can be done about a temporary file that will not go.
  }
}

}  // namespace zdkobj
