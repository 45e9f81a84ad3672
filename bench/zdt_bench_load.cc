// The reader's load of one large module, in-process on the headless display:
// a module of N lines (default 100,000) with a heading every 50 lines and a
// link on every fourth, loaded RUNS times (default 9) by LoadModule as
// following a link does (history entry included).  Printed, tab-separated:
//   lines, links, file bytes, median load ms, median ms of the floor (the
//   same file's lines read with the reader's own line reader and nothing
//   else), peak resident memory before and after the loads (kB).
//   zdt_bench_load [N] [RUNS]   (the files go to a fresh directory in TEMP,
//   else /tmp, removed afterwards)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/headless_backend.h"
#include "reader/core/module_loader.h"
#include "reader/core/reader_state.h"

namespace {

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename F>
double Milliseconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 9);
  const char* temp = std::getenv("TEMP");
  std::string base = temp != nullptr && *temp != '\0' ? temp : "/tmp";
  std::string dir = base + "/zdt-bench-load-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  dir += "/";
  {
    std::ofstream toc(dir + "ZDT.TOC", std::ios::binary);
    toc << "\x1bTBench\r\n\x11"
           "BIG.ZDX,1\x16"
           "Big\x10\r\n";
    std::ofstream out(dir + "BIG.ZDX", std::ios::binary);
    out << "\x1bTA large module\r\n";
    for (int i = 1; i <= lines; ++i) {
      if (i % 50 == 1)
        out << "\x18Section " << i / 50 + 1 << "\r\n";
      else if (i % 4 == 0)
        out << "See \x11"
               "BIG.ZDX,"
            << (i * 7) % lines + 1 << "\x16section " << i
            << "\x10 for the rest of this\twith a tab.\r\n";
      else
        out << "Line " << i << " of the module, a sentence as long as most lines of a book.\r\n";
    }
  }
  const long long bytes = static_cast<long long>(std::filesystem::file_size(dir + "BIG.ZDX"));

  host::HeadlessBackend backend;
  zdt::ReaderState state(backend);
  state.files.bookDir = dir;
  state.files.tempDir = dir;
  state.files.mainFile = dir + "ZDT.TOC";
  zdt::RebuildWorkFileNames(state.files);
  const long before = PeakKilobytes();

  std::vector<double> loads, floors;
  for (int r = 0; r < runs; ++r) {
    floors.push_back(Milliseconds([&] {
      host::TextInput in(dir + "BIG.ZDX");
      std::string line;
      long n = 0;
      while (in.ReadLine(line)) n += static_cast<long>(line.size());
      in.Close();
      if (n < 0) std::puts("");
    }));
    state.currentFile.clear();  // read again, as a new document
    std::string name = "BIG.ZDX";
    loads.push_back(Milliseconds([&] { zdt::LoadModule(state, name); }));
  }
  const long after = PeakKilobytes();
  if (state.document.LineCount() != lines) {
    (void)std::fprintf(stderr, "loaded %d lines of %d\n", state.document.LineCount(), lines);
    return 1;
  }
  std::printf("%d\t%d\t%lld\t%.2f\t%.2f\t%ld\t%ld\n", lines, state.document.LinkCount(), bytes,
              Median(loads), Median(floors), before, after);
  std::filesystem::remove_all(dir);
  return 0;
}
