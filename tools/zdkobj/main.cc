// zdkobj: the authoring converter, book sources to object file and back.
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "bookformat/object_record.h"
#include "host/files.h"
#include "host/run_error.h"
#include "tools/zdkobj/command_line.h"
#include "tools/zdkobj/converter.h"
#include "tools/zdkobj/dumper.h"
#include "tools/zdkobj/include_files.h"
#include "tools/zdkobj/object_output.h"
#include "tools/zdkobj/std_streams.h"
#include "tools/zdkobj/usage.h"

#include "kit_config.h"  // generated: the version

namespace {

int Fail(const std::string& message) {
  zdkobj::WriteStandardError("zdkobj: " + message + "\n");
  return 1;
}

// Object records read from the file a block of them at a time, never the
// whole file at once.
class FileRecords : public zdkobj::RecordSource {
 public:
  static constexpr size_t kBlock = 512;

  explicit FileRecords(const std::string& name)
      : file_(name, bookformat::kObjectRecordLength * kBlock, host::RecordFile::Mode::kRead),
        count_(static_cast<size_t>(bookformat::ObjectRecordCount(file_.ByteLength()))) {}
  size_t Count() override { return count_; }
  const bookformat::ObjectRecord& Get(size_t r) override {
    bookformat::DecodeObjectRecord(Bytes(r), record_);
    return record_;
  }
  int16_t TargetIdOf(size_t r) override { return bookformat::GetInt16(Bytes(r), 100); }

 private:
  std::string_view Bytes(size_t r) {
    const size_t block = r / kBlock;
    if (block != block_) {
      // A block past the end reads as zero bytes, as a short last record does.
      file_.Read(static_cast<long long>(block) + 1, buffer_);
      block_ = block;
    }
    const size_t at = (r % kBlock) * bookformat::kObjectRecordLength;
    return std::string_view(buffer_).substr(at, bookformat::kObjectRecordLength);
  }


 private:
  host::RecordFile file_;
  size_t count_;
  size_t block_ = SIZE_MAX;
  std::string buffer_;
  bookformat::ObjectRecord record_;
};

int Dump(const zdkobj::Arguments& a) {
  const std::string& name = a.files[0];
  std::vector<std::string> warnings;
  try {
    if (!host::CanOpenForReading(name)) return Fail("cannot read " + name + ": file not found");
    if (host::FileLength(name) % static_cast<long long>(bookformat::kObjectRecordLength) != 0)
      zdkobj::WriteStandardError("zdkobj: warning: " + name + " is not a whole number of 124-byte records\n");
    FileRecords records(name);
    // The source leaves in blocks: one write a line would cost more than
    // the conversion.
    std::string block;
    auto out = [&block](std::string_view s) {
      block += s;
      if (block.size() >= 1 << 16) {
        zdkobj::WriteStandardOutput(block);
        block.clear();
      }
    };
    zdkobj::DumpRecords(records, a.width, out, warnings);
    for (const std::string& w : warnings) zdkobj::WriteStandardError("zdkobj: warning: " + name + ": " + w + "\n");
    zdkobj::WriteStandardOutput(block);
  } catch (const host::RunError& e) {
    return Fail("cannot dump " + name + ": " + zdkobj::ErrorText(e));
  }
  return 0;
}

int Convert(const zdkobj::Arguments& a) {
  const std::string& object = a.files.back();
  std::vector<std::string> contents;
  std::vector<zdkobj::BookSource> sources;
  if (zdkobj::SourceFormatOf(object) == zdkobj::SourceFormat::kMarkdown)
    return Fail("the last name is the object file to write, and " + object +
                " is a Markdown source (zdkobj --help explains)");
  if (std::string why = zdkobj::ReadSources(a, contents, sources); !why.empty()) return Fail(why);
  try {
    for (const zdkobj::BookSource& s : sources)
      if (host::CanOpenForReading(object) && host::IsSameFile(s.name, object))
        return Fail("the object file " + object + " is the source file " + s.name + " itself");
  } catch (const host::RunError& e) {
    return Fail("cannot read " + object + ": " + zdkobj::ErrorText(e));
  }

  zdkobj::ConvertOptions options = zdkobj::OptionsFor(a);
  options.placement.directory = zdkobj::DirectoryOf(object);
  zdkobj::ObjectOutput output(object);
  zdkobj::ConvertResult result;
  zdkobj::IncludeReport included;
  try {
    output.Open();
    result = zdkobj::ConvertBook(sources, options, &output);
    if (!zdkobj::HasErrors(result.diagnostics)) included = zdkobj::IncludeFiles(result.includes, sources, options.placement);
  } catch (const host::RunError& e) {
    output.Discard();
    return Fail("cannot write " + object + ": " + zdkobj::ErrorText(e));
  }
  for (zdkobj::Diagnostic& d : included.diagnostics) result.diagnostics.push_back(std::move(d));
  const bool failed = zdkobj::HasErrors(result.diagnostics);
  std::string text = zdkobj::ReportDiagnostics(a, result);
  if (failed) {
    output.Discard();
    zdkobj::WriteStandardError(text + "zdkobj: " + object + " not written\n");
    return 1;
  }
  zdkobj::WriteStandardError(text);
  try {
    output.Commit();
  } catch (const host::RunError& e) {
    output.Discard();
    return Fail("cannot write " + object + ": " + zdkobj::ErrorText(e));
  }
  std::string done;
  for (const std::string& line : included.done) done += line + "\n";
  zdkobj::WriteStandardOutput(done + object + ": " + std::to_string(result.recordCount) + " records" +
                              zdkobj::WarningCountText(result.diagnostics, result.moreWarnings) + "\n");
  return 0;
}

}  // namespace

static int Main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    zdkobj::WriteStandardOutput(std::string("zdkobj ") + kit::kVersion + "\n");
    return 0;
  }
  zdkobj::Arguments a = zdkobj::ParseArguments(argc, argv);
  if (!a.problem.empty()) return Fail(a.problem + " (zdkobj --help explains)");
  if (a.help) {
    zdkobj::WriteStandardOutput(zdkobj::kUsageText);
    return 0;
  }
  if (a.dump) {
    if (a.files.size() != 1) return Fail("--dump takes one object file (zdkobj --help explains)");
    return Dump(a);
  }
  if (a.files.size() < 2) return Fail("usage: zdkobj SOURCE... OBJECT (zdkobj --help explains)");
  return Convert(a);
}

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory");
  }
}
