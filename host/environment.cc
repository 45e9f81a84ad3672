/*
 * Answers questions about the running process straight from the system, keeping nothing between
 * calls. Failures come back as fallback values, not as errors.
 */
#include "host/environment.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace host {

std::string GetEnvironment(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  return v ? std::string(v) : std::string();
}

std::string ProgramDirectory() {
  std::vector<char> buf(4096);
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string path(buf.data(), static_cast<size_t>(n));
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string WorkingDirectory() {
  std::vector<char> buf(4096);
  if (!getcwd(buf.data(), buf.size())) return "./";
  std::string dir = buf.data();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

long long AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  long long kb;
  std::string unit;
  // Reads name, number and unit in turn until the wanted entry; its figure is in kB, so 2048 gives
  // 2097152 bytes.
  while (meminfo >> key >> kb >> unit)
    if (key == "MemAvailable:") return kb * 1024;
  // Used when that entry was not found: free pages times page size, or 64 MiB if either is
  // unknown.
  long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<long long>(pages) * size : 64LL << 20;
}

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace host
