// A harness that does on every input one thing the undefined-behaviour
// sanitizer must stop: a double too large for long long cast to it.
// run_fuzzers.sh runs it first and refuses to fuzz when it comes through,
// since the harnesses would then pass over every report of that kind.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t size) {
  volatile double huge = 2.4e20 * static_cast<double>(size + 1);
  volatile long long cast = static_cast<long long>(huge);
  (void)cast;
  return 0;
}
