// The reader's key-burst figure, in-process on the headless display: N PgDn
// keys queued at once (they arrive faster than any repaint), then Exit.
// Prints the time per key and how often the screen was shown: the display
// is written only when the reader waits for input, so a burst costs one
// display update, however many keys it holds.
//   zdt_bench_burst BOOK_DIR [N]   (BOOK_DIR holds ZDT.TOC; it is read only,
//   the work files go to TEMP)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/headless_backend.h"
#include "reader/app/startup.h"
#include "reader/core/reader_state.h"
#include "reader/toolkit/screen.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    (void)std::fprintf(stderr, "usage: zdt_bench_burst BOOK_DIR [N]\n");
    return 1;
  }
  const std::string book = std::filesystem::absolute(argv[1]).string() + "/";
  const int n = argc > 2 ? std::atoi(argv[2]) : 1000;
  host::HeadlessBackend backend;
  for (int i = 0; i < n; ++i) backend.Code(zdt::key::kPgDn);
  backend.Code(zdt::key::kAltF).Keys("x");
  zdt::ReaderState state(backend);
  const auto start = std::chrono::steady_clock::now();
  const int status = zdt::RunReader(state, book + "ZDT.TOC", book);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%d PgDn: %.1f ms in all, %.4f ms per key, %d display updates, %d waits, ended in %s\n", n,
      ms, ms / n, backend.Presents(), backend.BlockingWaits() + backend.TimedWaits(),
      state.currentFile.c_str());
  return status;
}
