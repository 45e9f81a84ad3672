#include "tools/zdkbook/child_steps.h"

#include "host/child_process.h"

namespace zdkbook {

namespace {

// $1 the directory, $2 the log, then the program and its arguments.
constexpr const char* kRunScript =
    "cd -- \"$1\" || exit 126\n"
    "log=$2\n"
    "shift 2\n"
    "exec \"$@\" </dev/null >\"$log\" 2>&1\n";

}  // namespace

bool MakeDirectory(const std::string& path, bool parents) {
  std::vector<std::string> args;
  if (parents) args.push_back("-p");
  args.push_back("--");
  args.push_back(path);
  return host::RunAndWait("/bin/mkdir", args) == 0;
}

bool RemoveDirectory(const std::string& path) { return host::RunAndWait("/bin/rmdir", {"--", path}) == 0; }

int RunLogged(const std::string& directory, const std::string& log, const std::string& program,
              const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {"-c", kRunScript, "zdkbook", directory, log, program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return host::RunAndWait("/bin/sh", args);
}

}  // namespace zdkbook
