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

int RunLogged(const std::string& directory, const std::string& log, const std::string& program,
              const std::vector<std::string>& arguments) {
  std::vector<std::string> args = {"-c", kRunScript, "zdkbook", directory, log, program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return host::RunAndWait("/bin/sh", args);
}

}  // namespace zdkbook
