#include "tools/zdkbook/book_maker.h"

#include <set>
#include <vector>

#include "bookformat/book_names.h"
#include "host/basic_text.h"
#include "host/codepage437.h"
#include "host/files.h"
#include "host/run_error.h"
#include "tools/zdkbook/book_summary.h"
#include "tools/zdkbook/child_steps.h"
#include "tools/zdkbook/progress_line.h"
#include "tools/zdkman/book_sources.h"
#include "tools/zdkobj/command_line.h"
#include "tools/zdkobj/converter.h"
#include "tools/zdkobj/include_files.h"
#include "tools/zdkobj/object_output.h"
#include "tools/zdkobj/std_streams.h"

namespace zdkbook {

namespace {

constexpr const char* kObjectFile = "BOOK.OBJ";
constexpr const char* kCommandFile = "BOOK.CMD";
constexpr const char* kBookFolder = "book";
constexpr const char* kBuildLog = "zdk.log";
constexpr const char* kIndexLog = "zdkindex.log";
// The index builder's work name, from the book folder: in the temporary
// directory, not in the book.
constexpr const char* kIndexWork = "/W-../ZDKWORK";
constexpr size_t kLogLinesShown = 12;

void Say(const std::string& line) { zdkobj::WriteStandardOutput("zdkbook: " + line + "\n"); }
void Complain(const std::string& line) { zdkobj::WriteStandardError("zdkbook: " + line + "\n"); }

std::string Plural(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string WithoutTrailingSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::vector<std::string> ReadLines(const std::string& file) {
  std::vector<std::string> lines;
  try {
    host::TextInput in(file);
    std::string line;
    while (in.ReadLine(line)) lines.push_back(line);
  } catch (const host::RunError&) {
  }
  return lines;
}

class Maker {
 public:
  Maker(const BookArguments& a, const std::string& programs)
      : a_(a),
        programs_(programs),
        dir_(WithoutTrailingSlashes(a.directory)),
        stage_(dir_ + ".zdkbook-tmp/"),
        book_(stage_ + kBookFolder + "/"),
        breakLevel_(a.breakLevel) {}

  int Run() {
    if (!Check()) return 1;
    if (!MakeStage()) return 1;
    const bool made = Convert() && Build() && Index() && Install();
    CleanUp();
    if (!made) {
      Complain(dir_ + "/ is as it was before");
      return 1;
    }
    BookCounts counts = CountBook(dir_ + "/", a_.id);
    Say(dir_ + "/ZDT.TOC is ready: " + Plural(counts.modules, "module", "modules") + ", " +
        Plural(counts.keywords, "keyword", "keywords") + ", " + Plural(counts.words, "word", "words") + ", " +
        Plural(warnings_, "warning", "warnings") + sourcesSummary_ + " (read it with: zdt " + dir_ + "/ZDT.TOC)");
    return 0;
  }

 private:
  bool Check() {
    for (const char* p : {"zdk", "zdkindex"})
      if (!host::IsExecutableFile(programs_ + p)) {
        Complain(std::string("cannot find ") + p + " beside zdkbook in " + programs_);
        return false;
      }
    if (dir_ == "/" || dir_ == "." || dir_ == ".." || host::RTrim(dir_).empty()) {
      // The temporary directory stands beside DIR, which these lack.
      Complain("give the book a directory of its own, not " + a_.directory);
      return false;
    }
    if (host::CanOpenForReading(dir_) && !host::DirectoryExists(dir_)) {
      Complain(dir_ + " is a file, not a directory");
      return false;
    }
    return true;
  }

  bool MakeStage() {
    if (host::DirectoryExists(stage_) || host::CanOpenForReading(WithoutTrailingSlashes(stage_))) {
      Complain(WithoutTrailingSlashes(stage_) + " is in the way: another zdkbook is making this book, or one was "
               "stopped; remove it and run again");
      return false;
    }
    const std::string parent = zdkobj::DirectoryOf(dir_);
    if (!parent.empty() && !host::DirectoryExists(parent) && !host::MakeDirectory(parent, 0777, true)) {
      Complain("cannot make " + parent);
      return false;
    }
    if (!host::MakeDirectory(WithoutTrailingSlashes(stage_)) || !host::MakeDirectory(WithoutTrailingSlashes(book_))) {
      Complain("cannot make the temporary directory " + WithoutTrailingSlashes(stage_));
      return false;
    }
    staged_ = true;
    return true;
  }

  bool Convert() {
    const zdkobj::Arguments& c = a_.conversion;
    zdkman::BookSources read;
    std::string why = zdkman::ReadBookSources(c, a_.from, stage_, &progress_, read);
    progress_.End();
    for (const std::string& w : read.warnings) zdkobj::WriteStandardError("zdkbook: warning: " + w + "\n");
    if (read.moreWarnings) zdkobj::WriteStandardError("zdkbook: ... and " + std::to_string(read.moreWarnings) + " more warnings\n");
    warnings_ += static_cast<long long>(read.warnings.size() + read.moreWarnings);
    if (!why.empty()) {
      Complain(why);
      return false;
    }
    // A manual page is a module of its own: the builder's own choice would
    // break a long page at its sections.
    if (read.hasManPages && breakLevel_ == 0) breakLevel_ = 1;
    const std::vector<zdkobj::BookSource>& sources = read.sources;
    progress_.Begin("converting the sources", 0);
    zdkobj::ConvertOptions options = zdkobj::OptionsFor(c);
    options.placement.mode = zdkobj::IncludePlacement::Mode::kGathered;
    options.placement.directory = stage_;
    zdkobj::ObjectOutput output(stage_ + kObjectFile);
    zdkobj::ConvertResult result;
    zdkobj::IncludeReport included;
    try {
      output.Open();
      result = zdkobj::ConvertBook(sources, options, &output);
      progress_.End();
      if (!zdkobj::HasErrors(result.diagnostics))
        included = zdkobj::IncludeFiles(result.includes, sources, options.placement);
      for (zdkobj::Diagnostic& d : included.diagnostics) result.diagnostics.push_back(std::move(d));
      read.PlaceDiagnostics(result.diagnostics);
      zdkobj::WriteStandardError(zdkobj::DiagnosticsText(result.diagnostics, result.moreWarnings));
      if (zdkobj::HasErrors(result.diagnostics)) {
        output.Discard();
        Complain("the sources have errors; no book made");
        return false;
      }
      output.Commit();
    } catch (const host::RunError& e) {
      progress_.End();
      output.Discard();
      Complain("cannot write " + stage_ + kObjectFile + ": " + zdkobj::ErrorText(e));
      return false;
    }
    warnings_ += zdkobj::WarningCount(result.diagnostics, result.moreWarnings);
    long pictures = 0;
    for (const zdkobj::IncludeUse& use : result.includes) pictures += use.picture;
    Say("converted " + Plural(static_cast<long>(c.files.size()), "source", "sources") + ": " +
        Plural(result.recordCount, "line", "lines") +
        (pictures ? ", " + Plural(pictures, "picture", "pictures") : std::string()) +
        zdkobj::WarningCountText(result.diagnostics, result.moreWarnings) + zdkman::BookSourcesSummary(read));
    sourcesSummary_ = zdkman::BookSourcesSummary(read);
    return true;
  }

  bool Build() {
    try {
      host::TextOutput cmd(stage_ + kCommandFile);
      cmd.WriteLine(kObjectFile);
      cmd.WriteLine(std::string(kBookFolder) + "/");
      cmd.WriteLine("");
      cmd.WriteLine(std::to_string(breakLevel_));
      cmd.WriteLine(a_.id);
      cmd.Close();
    } catch (const host::RunError& e) {
      Complain("cannot write " + stage_ + kCommandFile + ": " + zdkobj::ErrorText(e));
      return false;
    }
    progress_.Begin("building the book with zdk", 0);
    int status = RunLogged(stage_, kBuildLog, programs_ + "zdk", {kCommandFile});
    progress_.End();
    std::vector<std::string> log = ReadLines(stage_ + kBuildLog);
    if (status != 0) return Failed("zdk", status, log);
    // The builder's warnings name their subject on the line before.
    long found = 0;
    for (size_t i = 0; i < log.size(); ++i) {
      if (log[i].find("Warning") == std::string::npos) continue;
      std::string subject = i > 0 ? host::Trim(log[i - 1]) : std::string();
      zdkobj::WriteStandardError("zdk: warning: " + host::Trim(host::Cp437ToUtf8(log[i])) +
                                 (subject.empty() ? "" : " (" + host::Cp437ToUtf8(subject) + ")") + "\n");
      ++found;
    }
    warnings_ += found;
    BookCounts counts = CountBook(book_, a_.id);
    Say("built the book: " + Plural(counts.modules, "module", "modules") + ", " +
        Plural(counts.keywords, "keyword", "keywords") +
        (found ? ", " + Plural(found, "warning", "warnings") : std::string()));
    return true;
  }

  bool Index() {
    progress_.Begin("indexing the book with zdkindex", 0);
    int status = RunLogged(book_, std::string("../") + kIndexLog, programs_ + "zdkindex", {"ZDT.MFL", kIndexWork});
    progress_.End();
    if (status != 0) return Failed("zdkindex", status, ReadLines(stage_ + kIndexLog));
    BookCounts counts = CountBook(book_, a_.id);
    Say("indexed " + Plural(counts.words, "word", "words"));
    return true;
  }

  bool Failed(const std::string& program, int status, const std::vector<std::string>& log) {
    Complain(program + " failed (exit status " + std::to_string(status) + "); the end of what it said:");
    size_t from = log.size() > kLogLinesShown ? log.size() - kLogLinesShown : 0;
    for (size_t i = from; i < log.size(); ++i)
      if (!host::Trim(log[i]).empty()) zdkobj::WriteStandardError("  " + host::Cp437ToUtf8(log[i]) + "\n");
    return false;
  }

  // The new book's files into DIR; the old book's files the new one lacks
  // go (they are named in its packing list, which lists its data files).
  bool Install() {
    const std::string target = dir_ + "/";
    std::vector<std::string> old = ReadLines(target + bookformat::kPackingList);
    if (!FixPackingList()) return false;
    if (!host::DirectoryExists(dir_) && !host::MakeDirectory(dir_, 0777, true)) {
      Complain("cannot make " + dir_);
      return false;
    }
    std::set<std::string> fresh;
    try {
      for (const std::string& path : host::ListMatchingFiles(book_ + "*")) {
        std::string name = path.substr(book_.size());
        host::RenameFile(path, target + name);
        fresh.insert(host::UCase(name));
      }
      for (size_t i = 1; i < old.size(); ++i) {
        std::string name = host::Trim(old[i]);
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos) continue;
        if (fresh.count(host::UCase(name)) || !host::CanOpenForReading(target + name)) continue;
        host::RemoveFile(target + name);
      }
    } catch (const host::RunError& e) {
      Complain("cannot move the book into " + dir_ + ": " + zdkobj::ErrorText(e) + "; it may be incomplete");
      return false;
    }
    Say("wrote " + Plural(static_cast<long>(fresh.size()), "file", "files") + " into " + target);
    return true;
  }

  // The packing list names the directory the book was built in; it is to
  // name DIR, as if zdk had built it there.
  bool FixPackingList() {
    const std::string list = book_ + bookformat::kPackingList;
    std::vector<std::string> lines = ReadLines(list);
    if (lines.empty() || lines[0].empty() || lines[0][0] != '>') return true;
    lines[0] = ">" + dir_ + "/";
    try {
      host::TextOutput out(list);
      for (const std::string& l : lines) out.WriteLine(l);
      out.Close();
    } catch (const host::RunError& e) {
      Complain("cannot write " + list + ": " + zdkobj::ErrorText(e));
      return false;
    }
    return true;
  }

  void CleanUp() {
    if (!staged_) return;
    try {
      for (const std::string& path : host::ListMatchingFiles(book_ + "*")) host::RemoveFile(path);
      for (const std::string& path : host::ListMatchingFiles(stage_ + "*")) host::RemoveFile(path);
    } catch (const host::RunError&) {
    }
    if (!host::RemoveEmptyDirectory(WithoutTrailingSlashes(book_)) || !host::RemoveEmptyDirectory(WithoutTrailingSlashes(stage_)))
      Complain("could not remove " + WithoutTrailingSlashes(stage_) + "; remove it by hand");
  }

  const BookArguments& a_;
  const std::string programs_;
  const std::string dir_;    // without a trailing "/"
  const std::string stage_;  // ends in "/"
  const std::string book_;   // ends in "/"
  bool staged_ = false;
  long long warnings_ = 0;
  int breakLevel_;  // the builder's: --break, or 1 for manual pages
  std::string sourcesSummary_;  // "; 120 manual pages (3 aliases)" or ""
  ProgressLine progress_;
};

}  // namespace

int MakeBook(const BookArguments& arguments, const std::string& programDirectory) {
  return Maker(arguments, programDirectory).Run();
}

}  // namespace zdkbook
