// The reader's book search in-process: the book opened as the reader opens
// it, then one search run again and again through the same routines as
// Ctrl+S, OK (without the dialog): the index search when the book has an
// index, else the full-text scan, with its Cancel check after every line.
// On a terminal the reader's own terminal display is used, so that the
// check costs what it costs in the reader; elsewhere the headless one.
// With GREP, each run is followed by one run of `GREP -l -F -i -e TEXT` over
// the book's listed module files, so both are timed in the same moments of
// a busy machine.
//   zdt_search_bench BOOK_DIR TEXT RUNS OUT [GREP]
// BOOK_DIR holds ZDT.TOC (read only; the work files go to TEMP).  Writes to
// OUT one line: the fastest run and the median in milliseconds, the modules
// found, which display was used, and with GREP the fastest grep and the
// median of the runs' ratios.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/file_utils.h"
#include "host/basic_text.h"
#include "host/child_process.h"
#include "host/files.h"
#include "host/headless_backend.h"
#include "host/terminal_backend.h"
#include "reader/app/startup.h"
#include "reader/core/reader_state.h"
#include "reader/core/work_files.h"
#include "reader/search/book_search.h"
#include "reader/toolkit/screen.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: zdt_search_bench BOOK_DIR TEXT RUNS OUT\n");
    return 1;
  }
  const std::string book = std::filesystem::absolute(argv[1]).string() + "/";
  const std::string text = argv[2];
  const int runs = std::max(1, std::atoi(argv[3]));
  const std::string out = argv[4];

  std::unique_ptr<host::DisplayBackend> display;
  std::string kind = "headless display";
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    std::string error;
    display = host::OpenTerminalBackend(error);
    if (display) kind = "terminal";
  }
  if (!display) display = std::make_unique<host::HeadlessBackend>();
  zdt::ReaderState state(*display);
  if (!zdt::StartReader(state, book + "ZDT.TOC", book)) {
    display->Close();
    std::fprintf(stderr, "zdt_search_bench: no ZDT.TOC in %s\n", book.c_str());
    return 1;
  }
  // Forget past results and quick search on, as a fresh reader has them.
  const std::string settings = "  XX" + text;
  const bool indexed = common::FileReadable(state.indexFile);
  // grep's arguments: the listed files, relative to the book directory.
  std::vector<std::string> grepArguments = {"-l", "-F", "-i", "-e", text};
  if (argc > 5) {
    host::TextInput list(state.moduleList);
    std::string line;
    while (list.ReadLine(line))
      if (!host::Trim(line).empty()) grepArguments.push_back(book + host::Trim(line));
  }
  std::vector<double> times, grepTimes, ratios;
  int found = 0;
  for (int i = 0; i < runs; ++i) {
    common::DeleteFile(state.resultsFile);
    std::string results;
    const auto start = std::chrono::steady_clock::now();
    found = indexed ? zdt::IndexSearch(state, settings, state.moduleList, "all modules", results)
                    : zdt::ScanSearch(state, settings, state.moduleList, "all modules", results);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (argc > 5) {
      const auto grepStart = std::chrono::steady_clock::now();
      host::RunAndWait(argv[5], grepArguments);
      grepTimes.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - grepStart)
              .count());
      ratios.push_back(times.back() / grepTimes.back());
    }
  }
  zdt::DeleteWorkFiles(state);
  zdt::EndScreen(state.ui);
  std::sort(times.begin(), times.end());
  std::FILE* f = std::fopen(out.c_str(), "w");
  if (f == nullptr) return 1;
  std::fprintf(f, "%.2f ms fastest, %.2f ms median, %d found, %s, %s", times.front(),
               times[times.size() / 2], found, indexed ? "index search" : "full scan",
               kind.c_str());
  if (!grepTimes.empty()) {
    std::sort(grepTimes.begin(), grepTimes.end());
    std::sort(ratios.begin(), ratios.end());
    std::fprintf(f, ", grep %.2f ms fastest, %.2f x median ratio", grepTimes.front(),
                 ratios[ratios.size() / 2]);
  }
  std::fprintf(f, "\n");
  std::fclose(f);
  return 0;
}
