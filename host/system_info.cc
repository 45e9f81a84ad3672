/*
 * Asks the system afresh on each call and keeps nothing between calls. Where the system gives no
 * usable answer, a fallback stands in: one processor, a fixed list of directories, or 80 columns.
 */
#include "host/system_info.h"

#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>

#include "host/environment.h"
#include "host/files.h"

namespace host {

unsigned UsableProcessors() {
  unsigned processors = std::thread::hardware_concurrency();
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    processors = static_cast<unsigned>(CPU_COUNT(&set));
  // cgroup v2: the process's group is on the line "0::PATH"; its cpu.max
  // holds "QUOTA PERIOD" in microseconds, or "max PERIOD".
  std::ifstream groups("/proc/self/cgroup");
  std::string group;
  for (std::string line; std::getline(groups, line);)
    if (line.rfind("0::", 0) == 0) group = line.substr(3);
  // The root group "/" already ends in a slash, while "/a" becomes "/a/"; with no "0::" line the
  // path is "/" too.
  if (group.empty() || group.back() != '/') group += '/';
  std::ifstream in("/sys/fs/cgroup" + group + "cpu.max");
  long long quota = 0, period = 0;
  // Reading "max" into a number fails, so no limit is applied. A quota is rounded up: 150000 of
  // 100000 gives 249999 / 100000 = 2 processors.
  if (in >> quota >> period && quota > 0 && period > 0)
    processors = std::min(processors, static_cast<unsigned>(std::max(1LL, (quota + period - 1) / period)));
  // hardware_concurrency may return 0 when the count is unknown.
  return std::max(processors, 1u);
}

std::string FindOnPath(std::string_view name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string_view::npos) return IsExecutableFile(name) ? std::string(name) : std::string();
  std::string path = GetEnvironment("PATH");
  if (path.empty()) path = "/usr/local/bin:/usr/bin:/bin";
  size_t from = 0;
  // The <= lets an empty last entry count: "/bin:" tries "/bin", then ".".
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
