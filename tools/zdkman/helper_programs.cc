#include "tools/zdkman/helper_programs.h"

#include "host/child_process.h"
#include "host/files.h"
#include "host/system_info.h"

namespace zdkman {

namespace {

// $1 the output directory, $2 the jobs, $3 the list: NUL-separated pairs of
// a page's number and its path.  xargs gives each shell 64 pairs and runs
// the shells side by side.
constexpr const char* kFormatScript =
    "d=$1 jobs=$2 list=$3\n"
    "exec xargs -0 -n 128 -P \"$jobs\" /bin/sh -c '\n"
    "d=$1; shift\n"
    "while [ $# -ge 2 ]; do\n"
    "  mandoc -T html -O fragment -- \"$2\" >\"$d/$1.h\" 2>\"$d/$1.e\"\n"
    "  echo \"$?\" >>\"$d/$1.e\"\n"
    "  printf x >>\"$d/done\"\n"
    "  shift 2\n"
    "done' zdkman \"$d\" <\"$list\"\n";

// $1 pandoc, $2 the format, $3 the source, $4 the output, $5 the log, $6
// the Lua filter, $7 the file it writes.
constexpr const char* kPandocScript =
    "exec \"$1\" -f \"$2\" -t gfm --wrap=none --lua-filter=\"$6\" -M \"zdk-headings=$7\" -o \"$4\" -- \"$3\" "
    "</dev/null >\"$5\" 2>&1\n";

}  // namespace

std::string FindMandoc() { return host::FindOnPath("mandoc"); }
std::string FindPandoc() { return host::FindOnPath("pandoc"); }

int FormatManPages(const std::string& mandoc, const std::vector<std::string>& pages, const std::string& directory,
                   unsigned jobs) {
  const std::string list = directory + "/pages";
  {
    host::TextOutput out(list);
    for (size_t i = 0; i < pages.size(); ++i) {
      out.Write(std::to_string(i));
      out.Write(std::string_view("\0", 1));
      out.Write(pages[i]);
      out.Write(std::string_view("\0", 1));
    }
    out.Close();
  }
  // mandoc is found where FindMandoc found it: its directory goes first on
  // the script's PATH.
  std::string dir = mandoc.substr(0, mandoc.find_last_of('/'));
  std::string script = "PATH=\"$4:$PATH\"\n" + std::string(kFormatScript);
  int status = host::RunAndWait("/bin/sh", {"-c", script, "zdkman", directory, std::to_string(jobs), list, dir});
  host::RemoveHostFile(list);
  return status;
}

int ConvertWithPandoc(const std::string& pandoc, const std::string& format, const std::string& source,
                      const std::string& output, const std::string& log, const std::string& filter,
                      const std::string& headings) {
  return host::RunAndWait("/bin/sh",
                          {"-c", kPandocScript, "zdkman", pandoc, format, source, output, log, filter, headings});
}

}  // namespace zdkman
