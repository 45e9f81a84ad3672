// The directory a fuzz harness keeps its files in: made once per process
// under /tmp with mkdtemp, so that runs side by side never share files.
// The harnesses link no test library; this is their TempDirectory.
#pragma once

#include <stdlib.h>

#include <string>
#include <vector>

namespace fuzz_support {

// A fresh directory named after prefix, ending in "/"; "./" when none can
// be made.
inline std::string MakeWorkDirectory(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const char* made = mkdtemp(buf.data());
  return made ? std::string(made) + "/" : std::string("./");
}

}  // namespace fuzz_support
