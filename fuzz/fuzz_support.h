// What the fuzz harnesses share besides their work directory: the check
// that ends a run on a broken promise (so the fuzzer keeps the input), and
// writing a file the code under test reads.  The harnesses link no test
// library.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz_support {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

inline void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace fuzz_support
