// zdkobj: the authoring converter, book source text to object file and back.
#include <string>
#include <vector>

#include "bookformat/object_record.h"
#include "host/files.h"
#include "host/run_error.h"
#include "tools/zdkobj/converter.h"
#include "tools/zdkobj/dumper.h"
#include "tools/zdkobj/source_lines.h"
#include "tools/zdkobj/std_streams.h"
#include "tools/zdkobj/usage.h"

#include "kit_config.h"  // generated: the version

namespace {

constexpr size_t kMaxErrorsShown = 50;

struct Arguments {
  bool help = false;
  bool dump = false;
  bool keepLines = false;
  int width = zdkobj::kDefaultWidth;
  std::vector<std::string> files;
  std::string problem;
};

Arguments ParseArguments(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string widthText;
    if (arg == "--help" || arg == "-h") {
      a.help = true;
    } else if (arg == "--dump") {
      a.dump = true;
    } else if (arg == "--keep-lines") {
      a.keepLines = true;
    } else if (arg == "--width" || arg.rfind("--width=", 0) == 0) {
      if (arg == "--width") {
        if (++i >= argc) {
          a.problem = "--width needs a number";
          return a;
        }
        widthText = argv[i];
      } else {
        widthText = arg.substr(8);
      }
      size_t used = 0;
      int width = 0;
      try {
        width = std::stoi(widthText, &used);
      } catch (...) {
        used = 0;
      }
      if (used == 0 || used != widthText.size() || width < 1 || width > 98) {
        a.problem = "--width takes a number from 1 to 98, not \"" + widthText + "\"";
        return a;
      }
      a.width = width;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      a.problem = "unknown option " + arg;
      return a;
    } else {
      a.files.push_back(arg);
    }
  }
  return a;
}

std::string ErrorText(const host::RunError& e) {
  std::string what;
  switch (e.Number()) {
    case host::err::kFileNotFound: what = "file not found"; break;
    case host::err::kPathNotFound: what = "path not found"; break;
    case host::err::kPermissionDenied: what = "permission denied"; break;
    case host::err::kDiskFull: what = "disk full"; break;
    case host::err::kPathFileAccessError: what = "path/file access error"; break;
    case host::err::kBadFileName: what = "bad file name"; break;
    default: what = "error " + std::to_string(e.Number()); break;
  }
  return what;
}

int Fail(const std::string& message) {
  zdkobj::WriteStandardError("zdkobj: " + message + "\n");
  return 1;
}

int Dump(const Arguments& a) {
  const std::string& name = a.files[0];
  std::vector<bookformat::ObjectRecord> records;
  try {
    if (!host::CanOpenForReading(name)) return Fail("cannot read " + name + ": file not found");
    if (host::FileLength(name) % static_cast<long long>(bookformat::kObjectRecordLength) != 0)
      zdkobj::WriteStandardError("zdkobj: warning: " + name +
                                 " is not a whole number of 124-byte records\n");
    records = bookformat::ReadObjectFile(name);
  } catch (const host::RunError& e) {
    return Fail("cannot read " + name + ": " + ErrorText(e));
  }
  zdkobj::DumpResult dump = zdkobj::DumpObject(records, a.width);
  for (const std::string& w : dump.warnings)
    zdkobj::WriteStandardError("zdkobj: warning: " + name + ": " + w + "\n");
  try {
    zdkobj::WriteStandardOutput(dump.source);
  } catch (const host::RunError& e) {
    return Fail("cannot write the source: " + ErrorText(e));
  }
  return 0;
}

int Convert(const Arguments& a) {
  const std::string& source = a.files[0];
  const std::string& object = a.files[1];
  std::vector<std::string> lines;
  try {
    if (!host::CanOpenForReading(source)) return Fail("cannot read " + source + ": file not found");
    if (host::CanOpenForReading(object) && host::IsSameFile(source, object))
      return Fail("the object file " + object + " is the source file itself");
    lines = zdkobj::SplitSourceLines(host::ReadFileBytes(source));
  } catch (const host::RunError& e) {
    return Fail("cannot read " + source + ": " + ErrorText(e));
  }

  zdkobj::ConvertResult result = zdkobj::ConvertSource(lines, {a.width, a.keepLines});
  if (!result.diagnostics.empty()) {
    std::string text;
    for (size_t i = 0; i < result.diagnostics.size() && i < kMaxErrorsShown; ++i) {
      const zdkobj::Diagnostic& d = result.diagnostics[i];
      text += source + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) +
              ": error: " + d.message + "\n";
    }
    if (result.diagnostics.size() > kMaxErrorsShown)
      text += "... and " + std::to_string(result.diagnostics.size() - kMaxErrorsShown) +
              " more errors\n";
    text += "zdkobj: " + object + " not written\n";
    zdkobj::WriteStandardError(text);
    return 1;
  }
  try {
    bookformat::WriteObjectFile(object, result.records);
  } catch (const host::RunError& e) {
    return Fail("cannot write " + object + ": " + ErrorText(e));
  }
  zdkobj::WriteStandardOutput(object + ": " + std::to_string(result.records.size()) +
                              " records\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    zdkobj::WriteStandardOutput(std::string("zdkobj ") + kit::kVersion + "\n");
    return 0;
  }
  Arguments a = ParseArguments(argc, argv);
  if (!a.problem.empty()) return Fail(a.problem + " (zdkobj --help explains)");
  if (a.help) {
    zdkobj::WriteStandardOutput(zdkobj::kUsageText);
    return 0;
  }
  if (a.dump) {
    if (a.files.size() != 1) return Fail("--dump takes one object file (zdkobj --help explains)");
    return Dump(a);
  }
  if (a.files.size() != 2) return Fail("usage: zdkobj SOURCE OBJECT (zdkobj --help explains)");
  return Convert(a);
}
