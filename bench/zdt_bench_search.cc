// The reader's book search, in-process on the headless display: each search
// is typed into the SEARCH dialog of a running reader and timed from the
// Enter that starts it until the reader, having shown the outcome, waits
// for the user again; wall time and the processor time of this process.
// The next keys are handed over only then, so the scan's Cancel check never
// finds one waiting.
//   zdt_bench_search BOOK_DIR NOINDEX_DIR [RUNS [WORD]]
//   zdt_bench_search --once BOOK_DIR [TEXT]
// BOOK_DIR holds the book and its index, NOINDEX_DIR the same book without
// it (the full scan); both are read only, the work files go to TEMP.  With
// WORD only that word is searched, through the index, and it must be found.
// Prints one line per case, tab-separated: case, text, median wall ms,
// median processor ms (RUNS searches each, default 5, after one that warms
// the page cache).
// --once is for timing the whole process from outside, as grep is timed: the
// reader starts on BOOK_DIR, searches once for TEXT (quick search, as a fresh
// reader has it; the full scan when the book has no index), leaves the
// outcome and exits; without TEXT it starts and exits, the start-up alone.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "host/headless_backend.h"
#include "reader/core/reader_state.h"
#include "reader/app/startup.h"
#include "reader/toolkit/screen.h"

namespace {

double WallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A headless display that hands the script over stage by stage: the next
// stage only when the reader waits for the user with nothing left to read.
// The time a stage's last key is taken and the time of the wait after it are
// kept for every stage.
class StagedBackend : public host::HeadlessBackend {
 public:
  using Stage = std::vector<int>;  // key codes

  explicit StagedBackend(std::deque<Stage> stages) : stages_(std::move(stages)) {
    OnKeyTaken([this](const host::DosKey&) {
      if (--keysLeft_ == 0) started_.push_back({WallMs(), CpuMs()});
    });
  }

  struct Moment {
    double wall, cpu;
  };
  const std::vector<Moment>& Started() const { return started_; }
  const std::vector<Moment>& Ended() const { return ended_; }

  bool WaitsForUser() override { return !ScriptDone() || !stages_.empty(); }

 protected:
  void ReadEvents(int timeoutMs, std::deque<host::InputEvent>& out) override {
    if (timeoutMs < 0 && ScriptDone() && !stages_.empty()) {
      if (!started_.empty()) ended_.push_back({WallMs(), CpuMs()});
      keysLeft_ = static_cast<int>(stages_.front().size());
      for (int code : stages_.front()) Code(code);
      stages_.pop_front();
    }
    HeadlessBackend::ReadEvents(timeoutMs, out);
  }

 private:
  std::deque<Stage> stages_;
  int keysLeft_ = -1;
  std::vector<Moment> started_, ended_;
};

struct Case {
  const char* label;
  const char* text;
  bool quick;
  bool noIndex;
  bool results;  // the results list shows (else a message box)
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One reader for all searches of a case: each search stage is the dialog
// filled in and Enter; the stage after it leaves the outcome.
void RunCase(const Case& c, const std::string& book, int runs) {
  namespace key = zdt::key;
  std::deque<StagedBackend::Stage> stages;
  bool quick = true;  // a fresh reader has quick search on
  for (int i = 0; i <= runs; ++i) {
    StagedBackend::Stage search = {key::kCtrlS};
    for (int n = 0; n < 60; ++n) search.push_back(key::kDel);
    for (const char* p = c.text; *p; ++p) search.push_back(static_cast<unsigned char>(*p));
    if (c.quick != quick && !c.noIndex) {
      // Tab to Quick Search (text, case, word, forget, quick), Space, then on
      // to the buttons: Enter on a check box ticks it.
      for (int code : {key::kTab, key::kTab, key::kTab, key::kTab, key::kSpace, key::kTab, key::kTab})
        search.push_back(code);
      quick = c.quick;
    }
    search.push_back(key::kEnter);
    stages.push_back(search);
    stages.push_back({c.results ? key::kEsc : key::kEnter});
  }
  stages.push_back({key::kAltF, 'x'});
  StagedBackend backend(std::move(stages));
  zdt::ReaderState state(backend);
  const int status = zdt::RunReader(state, book + "ZDT.TOC", book);
  if (status != 0) {
    (void)std::fprintf(stderr, "zdt_bench_search: the reader ended with status %d\n", status);
    std::exit(1);
  }
  // Stage s started and ended at moment s; the searches are the even
  // stages, and the first of them only warms the cache.
  std::vector<double> wall, cpu;
  const auto& started = backend.Started();
  const auto& ended = backend.Ended();
  for (size_t s = 2; s < ended.size() && s < started.size(); s += 2) {
    wall.push_back(ended[s].wall - started[s].wall);
    cpu.push_back(ended[s].cpu - started[s].cpu);
  }
  std::printf("%s\t%s\t%.2f\t%.2f\n", c.label, c.text, Median(wall), Median(cpu));
}

}  // namespace

// The reader of --once; its exit status.
int Once(const std::string& book, const char* text) {
  namespace key = zdt::key;
  std::deque<StagedBackend::Stage> stages;
  if (text != nullptr) {
    StagedBackend::Stage search = {key::kCtrlS};
    for (const char* p = text; *p; ++p) search.push_back(static_cast<unsigned char>(*p));
    search.push_back(key::kEnter);
    stages.push_back(search);
    // Esc leaves a results list, Enter a message box: both, the one that
    // does not apply does nothing on the contents.
    stages.push_back({key::kEsc});
  }
  stages.push_back({key::kAltF, 'x'});
  StagedBackend backend(std::move(stages));
  zdt::ReaderState state(backend);
  return zdt::RunReader(state, book + "ZDT.TOC", book);
}

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--once")
    return Once(std::filesystem::absolute(argv[2]).string() + "/", argc > 3 ? argv[3] : nullptr);
  if (argc < 3) {
    (void)std::fprintf(stderr, "usage: zdt_bench_search BOOK_DIR NOINDEX_DIR [RUNS [WORD]]\n");
    return 1;
  }
  const std::string book = std::filesystem::absolute(argv[1]).string() + "/";
  const std::string noIndex = std::filesystem::absolute(argv[2]).string() + "/";
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  const Case cases[] = {
      {"index, one word", "printer", true, false, true},
      {"index, two words", "printer search", true, false, true},
      {"index, no match", "zymurgy", true, false, false},
      {"index then scan", "printer search", false, false, true},
      {"full scan", "zymurgy", true, true, false},
  };
  if (argc > 4) {
    RunCase({"index, one word", argv[4], true, false, true}, book, runs);
    return 0;
  }
  for (const Case& c : cases) RunCase(c, c.noIndex ? noIndex : book, runs);
  return 0;
}
