#include "tools/zdkman/helper_programs.h"

#include "host/child_process.h"
#include "host/files.h"
#include "host/system_info.h"

namespace zdkman {

namespace {

// $1 the output directory, $2 the jobs, $3 the list, $4 the pages to a run
// of mandoc, $5 mandoc's directory.  The list holds NUL-separated items,
// each a page's number, ":" and its path, so that no split of xargs parts a
// number from its path.  A page to a run: each shell runs mandoc for each of
// its 64 items; else each shell gets a run's items and turns them into the
// paths for one mandoc.
constexpr const char* kFormatScript =
    "d=$1 jobs=$2 list=$3 per=$4 PATH=\"$5:$PATH\"\n"
    "export PATH\n"
    "if [ \"$per\" = 1 ]; then\n"
    "  exec xargs -0 -n 64 -P \"$jobs\" /bin/sh -c '\n"
    "  d=$1; shift\n"
    "  for a; do\n"
    "    n=${a%%:*}\n"
    "    echo 1 >\"$d/$n.e\"\n"
    "    mandoc -T html -O fragment -- \"${a#*:}\" >\"$d/$n.h\" 2>>\"$d/$n.e\"\n"
    "    echo \"$?\" >>\"$d/$n.e\"\n"
    "    printf x >>\"$d/done\"\n"
    "  done' zdkman \"$d\" <\"$list\"\n"
    "fi\n"
    "exec xargs -0 -n \"$per\" -P \"$jobs\" /bin/sh -c '\n"
    "d=$1; shift; first=${1%%:*}\n"
    "echo \"$#\" >\"$d/$first.e\"\n"
    "for a; do set -- \"$@\" \"${a#*:}\"; shift; done\n"
    "mandoc -T html -O fragment -- \"$@\" >\"$d/$first.h\" 2>>\"$d/$first.e\"\n"
    "echo \"$?\" >>\"$d/$first.e\"\n"
    "for a; do printf x; done >>\"$d/done\"' zdkman \"$d\" <\"$list\"\n";

// $1 pandoc, $2 the format, $3 the source, $4 the output, $5 the log, $6
// the Lua filter, $7 the file it writes, $8 more metadata for it.
constexpr const char* kPandocScript =
    "exec \"$1\" -f \"$2\" -t gfm --wrap=none --lua-filter=\"$6\" -M \"zdk-headings=$7\" -M \"$8\" "
    "-o \"$4\" -- \"$3\" </dev/null >\"$5\" 2>&1\n";

// Runs /bin/sh with arguments, reading no terminal, in a process group of
// its own: the terminal's Ctrl+C (or a SIGTERM, SIGHUP) reaches zdkbook,
// which passes it on once, as to zdk, and stops after it.  The exit status,
// 127 when no shell could start.
int RunScript(const std::vector<std::string>& arguments) {
  host::ChildOptions options;
  options.input = host::ChildOptions::Input::kNull;
  options.ownGroup = true;
  host::ChildProcess shell;
  if (!shell.Start("/bin/sh", arguments, options)) return 127;
  shell.WaitPassingInterrupt();
  return shell.Status();
}

}  // namespace

std::string FindMandoc() { return host::FindOnPath("mandoc"); }
std::string FindPandoc() { return host::FindOnPath("pandoc"); }

int FormatManPages(const std::string& mandoc, const std::vector<std::string>& pages, const std::string& directory,
                   unsigned jobs, unsigned perRun) {
  const std::string list = directory + "/pages";
  {
    host::TextOutput out(list);
    for (size_t i = 0; i < pages.size(); ++i) {
      out.Write(std::to_string(i) + ":" + pages[i]);
      out.Write(std::string_view("\0", 1));
    }
    out.Close();
  }
  // mandoc is the one FindMandoc found: its directory goes first on PATH.
  const std::string dir = mandoc.substr(0, mandoc.find_last_of('/'));
  int status = RunScript({"-c", kFormatScript, "zdkman", directory, std::to_string(jobs), list,
                          std::to_string(perRun), dir});
  host::RemoveHostFile(list);
  return status;
}

int ConvertWithPandoc(const std::string& pandoc, const std::string& format, const std::string& source,
                      const std::string& output, const std::string& log, const std::string& filter,
                      const std::string& headings, bool innerPictures) {
  return RunScript({"-c", kPandocScript, "zdkman", pandoc, format, source, output, log, filter, headings,
                    innerPictures ? "zdk-inner-pictures=1" : "zdk-none=1"});
}

}  // namespace zdkman
