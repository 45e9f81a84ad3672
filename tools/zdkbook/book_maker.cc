/*
 * Drives the making of a book through one Maker object, whose steps hand their work on through
 * files in the work directory. Convert leaves the object file that Build feeds to zdk, Index works
 * on the files zdk wrote, and Install gives the result to WorkDirectory::Commit. A step that fails
 * prints its complaint and returns false; one cut short by a signal returns false silently. Run
 * then skips the remaining steps, cleans up and chooses the exit status.
 */
#include "tools/zdkbook/book_maker.h"

#include <vector>

#include "bookformat/book_ceilings.h"
#include "bookformat/book_names.h"
#include "host/basic_text.h"
#include "host/codepage437.h"
#include "host/environment.h"
#include "host/files.h"
#include "host/interrupts.h"
#include "host/run_error.h"
#include "tools/zdkbook/book_summary.h"
#include "tools/zdkbook/child_steps.h"
#include "tools/zdkbook/progress_line.h"
#include "tools/zdkman/book_sources.h"
#include "tools/zdkbook/work_directory.h"
#include "tools/zdkobj/command_line.h"
#include "tools/zdkobj/converter.h"
#include "tools/zdkobj/include_files.h"
#include "tools/zdkobj/object_output.h"
#include "tools/zdkobj/std_streams.h"

namespace zdkbook {

namespace {

constexpr const char* kObjectFile = "BOOK.OBJ";
constexpr const char* kCommandFile = "BOOK.CMD";
constexpr const char* kBuildLog = "zdk.log";
constexpr const char* kIndexLog = "zdkindex.log";
// The index builder's work name, from the book folder: in the temporary
// directory, not in the book.  The builder is given the book folder as
// "book/", the name WorkDirectory::NewBook() has.
constexpr const char* kIndexWork = "/W-../ZDKWORK";
constexpr size_t kLogLinesShown = 12;

void Say(const std::string& line) { zdkobj::WriteStandardOutput("zdkbook: " + line + "\n"); }
void Complain(const std::string& line) { zdkobj::WriteStandardError("zdkbook: " + line + "\n"); }

// Only exactly 1 takes the singular: 0 gives "0 modules", 1 gives "1 module".
std::string Plural(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A file that cannot be read gives the lines read up to the failure, perhaps none, and no message.
// To the callers a missing log therefore looks like an empty one.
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
        work_(dir_),
        stage_(work_.Path()),
        book_(work_.NewBook()),
        breakLevel_(a.breakLevel) {}

  // A failed Check or MakeStage returns at once, with no CleanUp. From then on CleanUp runs
  // whether or not the book was made.
  int Run() {
    if (!Check()) return 1;
    if (!MakeStage()) return 1;
    // The order is fixed, since each step reads what the one before it wrote, and && stops at the
    // first failure. Stopped() is not asked after Install: once the new book is in place, a late
    // signal no longer turns the run into a failure.
    const bool made = Convert() && !Stopped() && Build() && !Stopped() && Index() && !Stopped() && Install();
    CleanUp();
    if (!made) {
      // A pending signal decides the exit status even if a step also failed: SIGINT, number 2,
      // gives 130.
      if (const int sig = host::PendingInterrupt(); sig != 0) {
        Complain("stopped by signal " + std::to_string(sig) + "; " + dir_ + "/ is as it was before");
        return 128 + sig;
      }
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
    // programs_ must end in "/", as the name is simply appended. Both programs are looked for now,
    // so that a missing zdkindex is not found out only after the conversion and the build.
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
    // Refuses something that can be opened but is no directory. A directory that does not exist
    // yet passes.
    if (host::CanOpenForReading(dir_) && !host::DirectoryExists(dir_)) {
      Complain(dir_ + " is a file, not a directory");
      return false;
    }
    return true;
  }

  // Make may repair what a stopped run left and still fail afterwards, so its note is printed in
  // either case, before the problem.
  bool MakeStage() {
    std::string problem, note;
    const bool made = work_.Make(problem, note);
    if (!note.empty()) Say(note);
    if (!made) Complain(problem);
    return made;
  }

  // A Ctrl+C, SIGTERM or SIGHUP has asked the run to stop; the steps look
  // between them, and the programs they run hear it from RunLogged.
  static bool Stopped() { return host::PendingInterrupt() != 0; }

  // False without a message means a signal came while the program ran; Run reports that. Callers
  // ask this before they look at the exit status, so a program ended by the signal is not also
  // reported as failed.
  bool Ran(const StepResult& result) {
    if (!result.started) Complain("cannot run " + result.failure);
    return result.started && !Stopped();
  }

  bool Convert() {
    const zdkobj::Arguments& c = a_.conversion;
    zdkman::BookSources read;
    std::string why = zdkman::ReadBookSources(c, a_.from, stage_, &progress_, read);
    // The status line has to be cleared before anything else is printed, or the messages would
    // land on it.
    progress_.End();
    if (!why.empty()) {
      zdkobj::WriteStandardError(zdkobj::DiagnosticsText(read.warnings));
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
    // zdk runs with stage_ as its directory, so the included files are gathered there, beside the
    // object file.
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
      // The diagnostics are placed while the list holds only those of the conversion and the
      // includes. The warnings from reading the sources join afterwards, at the front, so they are
      // printed first.
      read.PlaceDiagnostics(result.diagnostics);
      result.diagnostics.insert(result.diagnostics.begin(), read.warnings.begin(), read.warnings.end());
      zdkobj::WriteStandardError(zdkobj::ReportDiagnostics(c, result));
      // Errors discard the object file, so Build never sees one made from faulty sources; warnings
      // alone let it be committed.
      if (zdkobj::HasErrors(result.diagnostics)) {
        output.Discard();
        Complain("the sources have errors; no book made");
        return false;
      }
      output.Commit();
    } catch (const host::RunError& e) {
      // End may have run already if the exception came after the conversion. A second call is
      // harmless, as nothing is shown any more.
      progress_.End();
      output.Discard();
      Complain("cannot write " + stage_ + kObjectFile + ": " + zdkobj::ErrorText(e));
      return false;
    }
    warnings_ += zdkobj::WarningCount(result.diagnostics, result.moreWarnings);
    long pictures = 0;
    for (const zdkobj::IncludeUse& use : result.includes) pictures += use.picture;
    sourcesSummary_ = zdkman::BookSourcesSummary(read);
    Say("converted " + Plural(static_cast<long>(c.files.size()), "source", "sources") + ": " +
        Plural(result.recordCount, "line", "lines") +
        (pictures ? ", " + Plural(pictures, "picture", "pictures") : std::string()) +
        zdkobj::WarningCountText(result.diagnostics, result.moreWarnings) + sourcesSummary_);
    return true;
  }

  // Writes the command file, runs zdk on it, then takes the warnings from its log. On a non-zero
  // exit status the end of the log is shown instead.
  bool Build() {
    // What the book's files cannot number is refused before zdk runs.
    if (std::string why = bookformat::ObjectFileProblem(stage_ + kObjectFile, breakLevel_); !why.empty()) {
      Complain(why);
      return false;
    }
    try {
      host::TextOutput cmd(stage_ + kCommandFile);
      cmd.WriteLine(kObjectFile);
      // zdk starts in stage_, so the path is cut to the part below it: "b.zdkbook-tmp/book/"
      // becomes "book/".
      cmd.WriteLine(book_.substr(stage_.size()));
      cmd.WriteLine("");
      cmd.WriteLine(std::to_string(breakLevel_));
      cmd.WriteLine(a_.id);
      cmd.Close();
    } catch (const host::RunError& e) {
      Complain("cannot write " + stage_ + kCommandFile + ": " + zdkobj::ErrorText(e));
      return false;
    }
    progress_.Begin("building the book with zdk", 0);
    const StepResult run = RunLogged(stage_, stage_ + kBuildLog, programs_ + "zdk", {kCommandFile});
    progress_.End();
    if (!Ran(run)) return false;
    std::vector<std::string> log = ReadLines(stage_ + kBuildLog);
    if (run.status != 0) return Failed("zdk", run.status, log);
    // The builder's warnings are its message lines ("zdk: Warning: ..."),
    // which name their subject themselves.
    long found = 0;
    for (size_t i = 0; i < log.size(); ++i) {
      // Searching backwards from position 0 can match only at the very start of the line, so a
      // line that has these words further on is not counted.
      if (log[i].rfind("zdk: Warning", 0) != 0) continue;
      zdkobj::WriteStandardError("zdk: warning: " + host::Trim(log[i].substr(14)) + "\n");
      ++found;
    }
    warnings_ += found;
    BookCounts counts = CountBook(book_, a_.id);
    Say("built the book: " + Plural(counts.modules, "module", "modules") + ", " +
        Plural(counts.keywords, "keyword", "keywords") +
        (found ? ", " + Plural(found, "warning", "warnings") : std::string()));
    return true;
  }

  // zdkindex runs inside the new book's folder, which is why ZDT.MFL is named without a path. Its
  // log goes to stage_ instead, so that it does not become one of the book's files.
  bool Index() {
    progress_.Begin("indexing the book with zdkindex", 0);
    const StepResult run = RunLogged(book_, stage_ + kIndexLog, programs_ + "zdkindex", {"ZDT.MFL", kIndexWork});
    progress_.End();
    if (!Ran(run)) return false;
    if (run.status != 0) return Failed("zdkindex", run.status, ReadLines(stage_ + kIndexLog));
    BookCounts counts = CountBook(book_, a_.id);
    Say("indexed " + Plural(counts.words, "word", "words"));
    return true;
  }

  bool Failed(const std::string& program, int status, const std::vector<std::string>& log) {
    Complain(program + " failed (exit status " + std::to_string(status) + "); the end of what it said:");
    // With 30 lines in the log this starts at index 18 and covers the last 12. Blank lines among
    // them are dropped, so fewer may appear.
    size_t from = log.size() > kLogLinesShown ? log.size() - kLogLinesShown : 0;
    for (size_t i = from; i < log.size(); ++i)
      if (!host::Trim(log[i]).empty()) zdkobj::WriteStandardError("  " + host::Cp437ToUtf8(log[i]) + "\n");
    return false;
  }

  // The new book in DIR's place in one step; the files the user keeps in
  // DIR follow it, the old book's own files go (work_directory.h).
  bool Install() {
    // The list is corrected while the book is still in the work directory, so a failure here
    // leaves DIR untouched.
    if (!FixPackingList()) return false;
    // Counted before Commit, which moves the new book away from book_; afterwards that path is
    // gone or holds the old book.
    const size_t files = host::ListMatchingFiles(book_ + "*").size();
    std::string problem, note;
    // The two-rename way can be asked for, to try it where the file system
    // could exchange.
    const bool exchange = host::GetEnvironment("ZDKBOOK_NO_EXCHANGE") != "1";
    if (!work_.Commit(exchange, problem, note)) {
      Complain(problem);
      return false;
    }
    // A note after a successful Commit tells of user files that could not be moved. The new book
    // is in place all the same, so the step succeeds.
    if (!note.empty()) Complain(note);
    Say("wrote " + Plural(static_cast<long>(files), "file", "files") + " into " + dir_ + "/");
    return true;
  }

  // The packing list names the directory the book was built in; it is to
  // name DIR, as if zdk had built it there.
  bool FixPackingList() {
    const std::string list = book_ + bookformat::kPackingList;
    std::vector<std::string> lines = ReadLines(list);
    // A list that is missing, empty or does not begin with a ">" line is left as it is, and that
    // is no failure.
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

  // Remove also refuses when Commit had to leave user files in the old book, so the directory
  // stays for the next run to deal with.
  void CleanUp() {
    if (work_.Made() && !work_.Remove())
      Complain("could not remove " + WithoutTrailingSlashes(stage_) + "; the next zdkbook run for this book will");
  }

  const BookArguments& a_;
  const std::string programs_;
  const std::string dir_;    // without a trailing "/"
  // Must stay declared after dir_ and before stage_ and book_: members are initialised in this
  // order, and those two take their paths from it.
  WorkDirectory work_;
  const std::string stage_;  // ends in "/"
  const std::string book_;   // ends in "/"
  // Convert adds the converter's warnings and Build those of zdk; Run prints the sum.
  long long warnings_ = 0;
  int breakLevel_;  // the builder's: --break, or 1 for manual pages
  std::string sourcesSummary_;  // "; 120 manual pages (3 aliases)" or ""
  ProgressLine progress_;
};

}  // namespace

// Interrupts are caught before Maker puts anything on disk, so that a signal is noted for
// Stopped() to find and the work directory can still be removed.
int MakeBook(const BookArguments& arguments, const std::string& programDirectory) {
  host::CatchInterrupts();
  return Maker(arguments, programDirectory).Run();
}

}  // namespace zdkbook
