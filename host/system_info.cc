#include "host/system_info.h"

#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <thread>

#include "host/environment.h"
#include "host/files.h"

namespace host {

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  unsigned n = std::thread::hardware_concurrency();
  return n ? n : 1;
}

std::string FindOnPath(std::string_view name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string_view::npos) return IsExecutableFile(name) ? std::string(name) : std::string();
  std::string path = GetEnvironment("PATH");
  if (path.empty()) path = "/usr/local/bin:/usr/bin:/bin";
  size_t from = 0;
  while (from <= path.size()) {
    size_t end = path.find(':', from);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(from, end - from);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + std::string(name);
    if (IsExecutableFile(candidate)) return candidate;
    from = end + 1;
  }
  return {};
}

int StdoutColumns() {
  if (!isatty(STDOUT_FILENO)) return 0;
  winsize w{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) != 0 || w.ws_col == 0) return 80;
  return w.ws_col;
}

}  // namespace host
