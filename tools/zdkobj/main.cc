// zdkobj: the authoring converter, book sources to object file and back.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bookformat/object_record.h"
#include "host/console.h"
#include "host/files.h"
#include "host/run_error.h"
#include "host/standard_options.h"
#include "tools/zdkobj/command_line.h"
#include "tools/zdkobj/converter.h"
#include "tools/zdkobj/dumper.h"
#include "tools/zdkobj/include_files.h"
#include "tools/zdkobj/object_output.h"
#include "tools/zdkobj/std_streams.h"
#include "tools/zdkobj/usage.h"

#include "kit_config.h"  // generated: the version

namespace {

constexpr const char* kUsageLine = "Usage: zdkobj [OPTIONS] SOURCE... OBJECT, or zdkobj --dump OBJECT [OUT|-]";

// Returns the exit status 1, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
  zdkobj::WriteStandardError("zdkobj: " + message + "\n");
  return 1;
}

int WrongCommand(const std::string& problem) {
  return host::UsageError("zdkobj", problem + " (zdkobj --help explains)", kUsageLine);
}

// Where a dump goes: a file, replaced whole when the dump is complete, or
// standard output; every write is checked.
class DumpOutput {
 public:
  // Opens the file at once, so a target that cannot be written throws before any record is dumped.
  // For "-" file_ stays null, which is what Write and Close test.
  explicit DumpOutput(const std::string& name) : name_(name) {
    if (!ToStandardOutput())
      file_ = std::make_unique<host::TextOutput>(name_, host::TextOutput::Mode::kReplace, 0666);
  }
  bool ToStandardOutput() const { return name_ == "-"; }
  const std::string& Name() const { return name_; }
  // Throws RunError (61 for a full disk) when the bytes cannot be written.
  void Write(std::string_view bytes) {
    if (file_) {
      file_->Write(bytes);
      return;
    }
    // The dump is data: its bytes go out as they are, unquoted.
    zdkobj::WriteStandardOutputBytes(bytes);
    // The console write reports failure through a flag, so it is turned into an exception here;
    // the dump then stops at the first failed block, as it does for a file.
    if (host::ConsoleOutputFailed()) throw host::RunError(host::err::kDiskFull, "standard output");
  }
  void Close() {
    if (file_) file_->Close();
  }

 private:
  std::string name_;
  std::unique_ptr<host::TextOutput> file_;
};

// Object records read from the file a block of them at a time, never the
// whole file at once.
class FileRecords : public zdkobj::RecordSource {
 public:
  // At 124 bytes a record, one read brings in 63,488 bytes.
  static constexpr size_t kBlock = 512;

  // The file is opened with a whole block as its record length, while count_ is in object records.
  // count_ is worked out from file_, so file_ must stay declared before it.
  explicit FileRecords(const std::string& name)
      : file_(name, bookformat::kObjectRecordLength * kBlock, host::RecordFile::Mode::kRead),
        count_(static_cast<size_t>(bookformat::ObjectRecordCount(file_.ByteLength()))) {}
  size_t Count() override { return count_; }
  // The reference is to record_, which the next Get overwrites; a caller that needs two records at
  // once must copy the first.
  const bookformat::ObjectRecord& Get(size_t r) override {
    bookformat::DecodeObjectRecord(Bytes(r), record_);
    return record_;
  }
  // Reads the id straight from offset 100 of the raw record, without decoding the rest, and leaves
  // record_ untouched. It shares the buffer with Get, so it may load another block.
  int16_t TargetIdOf(size_t r) override { return bookformat::GetInt16(Bytes(r), 100); }

 private:
  // Record 1000 lies in block 1, which the file knows as its record 2, at byte 488 * 124 = 60,512.
  // The view points into buffer_ and holds only until another block is read; going back to an
  // earlier block reads it again.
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
  // No real block has this number, so the first access always reads.
  size_t block_ = SIZE_MAX;
  std::string buffer_;
  bookformat::ObjectRecord record_;
};

int Dump(const zdkobj::Arguments& a) {
  const std::string& name = a.files[0];
  const std::string target = a.files.size() > 1 ? a.files[1] : "-";
  if (target != "-") {
    if (std::string why = zdkobj::OutputRefusal(target); !why.empty()) return Fail(why + "; nothing written");
    // Opening the target for replacement while its records are still being read would put the
    // input at risk. An object that cannot be opened passes here and gets its own message below.
    if (host::CanOpenForReading(name) && host::IsSameFile(name, target))
      return Fail("the output " + target + " is the object file " + name + " itself");
  }
  const std::string shownTarget = target == "-" ? "standard output" : target;
  std::vector<std::string> warnings;
  // Declared outside the try so that the handler can tell how far the dump came: while it is null,
  // the message speaks of dumping the object, not of writing the target.
  std::unique_ptr<DumpOutput> output;
  try {
    if (!host::CanOpenForReading(name)) return Fail("cannot read " + name + ": file not found");
    // Only a warning: a file of 250 bytes, two records and two bytes over, is still dumped.
    if (host::FileLength(name) % static_cast<long long>(bookformat::kObjectRecordLength) != 0)
      zdkobj::WriteStandardError("zdkobj: warning: " + name + " is not a whole number of 124-byte records\n");
    // The object is opened before the output, so one that fails to open leaves the target
    // untouched.
    FileRecords records(name);
    try {
      output = std::make_unique<DumpOutput>(target);
    } catch (const host::RunError& e) {
      return Fail("cannot write " + shownTarget + ": " + zdkobj::ErrorText(e));
    }
    // The source leaves in blocks: one write a line would cost more than
    // the conversion.
    std::string block;
    auto out = [&block, &output](std::string_view s) {
      block += s;
      if (block.size() >= 1 << 16) {
        output->Write(block);
        block.clear();
      }
    };
    zdkobj::DumpRecords(records, a.width, out, warnings);
    // Writes what is left below the 65,536 bytes that trigger a write in out. Close has to follow
    // it, and the warnings wait until both have succeeded.
    output->Write(block);
    output->Close();
    for (const std::string& w : warnings) zdkobj::WriteStandardError("zdkobj: warning: " + name + ": " + w + "\n");
  } catch (const host::RunError& e) {
    // Standard output that failed is reported as the program ends, once.
    if (output && output->ToStandardOutput() && host::ConsoleOutputFailed()) return 1;
    // A file begun goes with its writer; the old one stays as it was.
    if (output) return Fail("cannot write " + shownTarget + ": " + zdkobj::ErrorText(e));
    return Fail("cannot dump " + name + ": " + zdkobj::ErrorText(e));
  }
  return 0;
}

// Works in a fixed order: the names are checked and the sources read before the output is opened,
// and the object is committed only when conversion and includes have both passed without errors.
int Convert(const zdkobj::Arguments& a) {
  const std::string& object = a.files.back();
  std::vector<std::string> contents;
  std::vector<zdkobj::BookSource> sources;
  // Catches a forgotten object name: "zdkobj a.md b.md" would otherwise write the object over the
  // source b.md.
  if (zdkobj::SourceFormatOf(object) == zdkobj::SourceFormat::kMarkdown)
    return Fail("the last name is the object file to write, and " + object +
                " is a Markdown source (zdkobj --help explains)");
  if (object == "-")
    return Fail("the object file cannot be standard output: zdk reads it by record number (name a file)");
  if (std::string why = zdkobj::OutputRefusal(object); !why.empty()) return Fail(why + "; nothing written");
  if (std::string why = zdkobj::ReadSources(a, contents, sources); !why.empty()) return Fail(why);
  try {
    // Compares the files themselves, so a source given under another spelling of the object's name
    // is found too. This must come before output.Open().
    for (const zdkobj::BookSource& s : sources)
      if (host::CanOpenForReading(object) && host::IsSameFile(s.name, object))
        return Fail("the object file " + object + " is the source file " + s.name + " itself");
  } catch (const host::RunError& e) {
    return Fail("cannot read " + object + ": " + zdkobj::ErrorText(e));
  }

  zdkobj::ConvertOptions options = zdkobj::OptionsFor(a);
  // Included files are placed with respect to the object's directory, not the current one.
  options.placement.directory = zdkobj::DirectoryOf(object);
  zdkobj::ObjectOutput output(object);
  zdkobj::ConvertResult result;
  zdkobj::IncludeReport included;
  try {
    output.Open();
    result = zdkobj::ConvertBook(sources, options, &output);
    // The included files are handled only when the book converted without errors, so a failed
    // conversion does not start on them.
    if (!zdkobj::HasErrors(result.diagnostics)) included = zdkobj::IncludeFiles(result.includes, sources, options.placement);
  } catch (const host::RunError& e) {
    output.Discard();
    return Fail("cannot write " + object + ": " + zdkobj::ErrorText(e));
  }
  // Joined before failed is worked out, so an error in an included file also keeps the object from
  // being written.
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
    // By now the included files have been dealt with, so a failure here discards the object alone.
    // The lines in included.done are printed only after the commit succeeds.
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

// "--version" counts only as the sole argument; with others beside it, it goes to ParseArguments.
// A problem in the arguments wins over --help.
int Run(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    zdkobj::WriteStandardOutput(std::string("zdkobj ") + kit::kVersion + "\n");
    return 0;
  }
  zdkobj::Arguments a = zdkobj::ParseArguments(argc, argv);
  if (!a.problem.empty()) return WrongCommand(a.problem);
  if (a.help) {
    zdkobj::WriteStandardOutput(zdkobj::kUsageText);
    return 0;
  }
  if (a.dump) {
    if (a.files.empty() || a.files.size() > 2)
      return WrongCommand("--dump takes one object file, and where to write its source");
    return Dump(a);
  }
  if (a.files.size() < 2) return WrongCommand("sources and the object file expected");
  return Convert(a);
}

}  // namespace

// The status from Run passes through FinishOutput, which is where failed standard output gets its
// one report. Running out of memory, in the Markdown parser too, ends here as a message and status
// 1.
int main(int argc, char** argv) {
  try {
    return host::FinishOutput("zdkobj", Run(argc, argv));
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory");
  }
}
