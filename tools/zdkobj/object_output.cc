#include "tools/zdkobj/object_output.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/run_error.h"

namespace zdkobj {

std::string OutputRefusal(const std::string& name) {
  // A device, a FIFO or a link replaced by a regular file would be lost (a
  // rename puts the file in its place), and writing into one is not what an
  // output file means.
  const std::string kind = host::NonRegularKind(name);
  return kind.empty() ? "" : name + " is " + kind + ", not a regular file";
}

ObjectOutput::ObjectOutput(std::string name) : name_(std::move(name)) {}

ObjectOutput::~ObjectOutput() { Discard(); }

void ObjectOutput::Open() {
  // The permission bits of a file created as usual: the umask decides.
  out_ = std::make_unique<host::TextOutput>(name_, host::TextOutput::Mode::kReplace, 0666);
}

void ObjectOutput::Put(const bookformat::ObjectRecord& record) {
  // EncodeObjectRecord's layout, written into a buffer on the stack for
  // every record: a conversion writes tens of thousands.
  using bookformat::kObjectTextLength;
  char encoded[bookformat::kObjectRecordLength];
  const size_t n = std::min(record.text.size(), kObjectTextLength);
  std::memcpy(encoded, record.text.data(), n);  // NOLINT(bugprone-not-null-terminated-result): a fixed-width field, blank-padded
  std::memset(encoded + n, ' ', kObjectTextLength - n);
  auto put16 = [&encoded](size_t at, int16_t value) {
    const auto v = static_cast<uint16_t>(value);
    encoded[at] = static_cast<char>(v & 0xFF);
    encoded[at + 1] = static_cast<char>(v >> 8);
  };
  put16(98, record.level);
  put16(100, record.targetId);
  for (size_t i = 0; i < bookformat::kLinkSlots; ++i) put16(102 + 2 * i, record.linkIds[i]);
  for (size_t i = 0; i < record.reserved.size(); ++i) encoded[118 + i] = static_cast<char>(record.reserved[i]);
  out_->Write(std::string_view(encoded, sizeof encoded));
}

void ObjectOutput::Commit() {
  out_->Close();  // renames the new file into place
  out_.reset();
}

// The new file goes with the writer.
void ObjectOutput::Discard() { out_.reset(); }

}  // namespace zdkobj
