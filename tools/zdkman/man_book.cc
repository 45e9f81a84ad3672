#include "tools/zdkman/man_book.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "host/files.h"
#include "host/interrupts.h"
#include "host/run_error.h"
#include "tools/zdkman/chapter_source.h"
#include "tools/zdkman/gzip_text.h"
#include "tools/zdkman/helper_programs.h"
#include "tools/zdkman/man_layout.h"
#include "tools/zdkman/man_names.h"
#include "tools/zdkman/parallel.h"
#include "tools/zdkobj/md_charmap.h"

namespace zdkman {

namespace {

constexpr size_t kStartBytes = 4096;
constexpr char kMarkStart = 0x11;
constexpr char kMarkEnd = 0x10;
constexpr const char* kTitleDash = "\xC4";  // ─, the nearest code page 437 has to a dash between words
constexpr unsigned kPagesPerRun = 32;

struct Page {
  std::string file;  // as given
  std::string real;  // resolved, "" when it names nothing
  ManName name;
  std::string soTarget;  // the file its .so names, resolved ("" for none)
  bool so = false;
  long chapter = -1;  // the chapter it is an alias of, or its own
};

struct Chapter {
  size_t page = 0;  // the page whose name titles it
  std::string formatted;  // the file mandoc formats
  std::vector<ManName> names;  // its pages' names, its own first
  LaidOutPage laidOut;
  bool laidOutDone = false;
  bool skipped = false;
  std::string why;
  std::string title;  // code page 437
  std::vector<ManName> nameLineNames;
  std::atomic<bool> referenced{false};
  std::string text;  // the kit source of the chapter
};

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirectoryPart(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A file that is no manual page by its name (given with --from man): its
// name without the extensions, no section.
ManName NameOf(const std::string& file) {
  if (auto n = ManNameOfFile(file)) return *n;
  std::string base = BaseName(file);
  if (base.size() > 3 && base.compare(base.size() - 3, 3, ".gz") == 0) base.resize(base.size() - 3);
  size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return {base, ""};
}

std::string ReferenceOrName(const ManName& n) { return n.section.empty() ? n.name : ReferenceText(n); }

// A file's name in code page 437, "?" for what it lacks.
std::string Cp437Of(const std::string& utf8) { return zdkobj::MapToCp437(utf8, nullptr); }

class Stepper {
 public:
  explicit Stepper(Progress* p) : p_(p) {}
  void Begin(const char* step, size_t total) {
    if (p_) p_->Begin(step, total);
  }
  void Advance(size_t done) {
    if (p_) p_->Advance(done);
  }

 private:
  Progress* p_;
};

class BookMaker {
 public:
  BookMaker(const std::vector<std::string>& files, const ManBookOptions& options, Progress* progress)
      : options_(options), step_(progress) {
    pages_.resize(files.size());
    for (size_t i = 0; i < files.size(); ++i) pages_[i].file = files[i];
  }

  ManBook Make() {
    const std::string mandoc = FindMandoc();
    if (mandoc.empty()) {
      book_.problem = "manual pages are read with mandoc, which is not installed (Debian package: mandoc)";
      return std::move(book_);
    }
    // A signal noted (Ctrl+C) stops the work between its steps.
    auto stopped = [this] {
      if (host::PendingInterrupt() == 0) return false;
      book_.problem = "stopped by signal " + std::to_string(host::PendingInterrupt());
      return true;
    };
    Survey();
    if (stopped()) return std::move(book_);
    Group();
    if (!Format(mandoc) || stopped()) return std::move(book_);
    LayOut();
    if (stopped()) return std::move(book_);
    Names();
    Link();
    Assemble();
    return std::move(book_);
  }

 private:
  void Warn(const std::string& file, const std::string& message) {
    std::lock_guard<std::mutex> guard(warningsLock_);
    book_.warnings.emplace_back(file, message);
  }

  // Every page resolved and looked into: is it an alias by .so?
  void Survey() {
    step_.Begin("reading the pages", pages_.size());
    std::atomic<size_t> done{0};
    auto watch = Watch(done);
    ParallelFor(pages_.size(), options_.jobs, done, [this](size_t i) {
      Page& p = pages_[i];
      p.name = NameOf(p.file);
      p.real = host::RealPath(p.file);
      if (p.real.empty()) return;
      try {
        std::string so = SoRequestOf(PageStart(host::ReadFileBytes(p.real)));
        if (so.empty()) return;
        p.so = true;
        // A .so names its file from the manual's top directory (man1/x.1),
        // or beside the page.
        const std::string dir = DirectoryPart(p.file.find('/') == std::string::npos ? "./" + p.file : p.file);
        const std::string top = DirectoryPart(dir.substr(0, dir.size() - 1));
        for (const std::string& candidate : {top + so, top + so + ".gz", dir + BaseName(so), dir + BaseName(so) + ".gz"}) {
          std::string real = host::RealPath(candidate);
          if (!real.empty() && real != p.real) {
            p.soTarget = real;
            break;
          }
        }
      } catch (const host::RunError&) {
        p.real.clear();
      }
    });
    watch->Stop();
  }

  // Pages that are one file (symbolic links) or that a .so sends to a page
  // of the set become names of one chapter.  The chapter takes the name of
  // the page that is the file itself, else of the first page given.
  void Group() {
    std::unordered_map<std::string, size_t> byFile;  // resolved path -> chapter
    for (size_t i = 0; i < pages_.size(); ++i) {
      Page& p = pages_[i];
      if (p.real.empty()) {
        ++book_.skipped;
        Warn(p.file, "cannot read it; left out");
        continue;
      }
      if (p.so) continue;
      auto [at, fresh] = byFile.try_emplace(p.real, chapters_.size());
      if (fresh) {
        chapters_.push_back(std::make_unique<Chapter>());
        chapters_.back()->page = i;
        chapters_.back()->formatted = p.real;
      } else if (BaseName(p.real) == BaseName(p.file) && BaseName(pages_[chapters_[at->second]->page].file) != BaseName(p.real)) {
        chapters_[at->second]->page = i;
      }
      p.chapter = static_cast<long>(at->second);
    }
    for (size_t i = 0; i < pages_.size(); ++i) {
      Page& p = pages_[i];
      if (!p.so || p.real.empty()) continue;
      if (auto it = byFile.find(p.soTarget); !p.soTarget.empty() && it != byFile.end()) {
        p.chapter = static_cast<long>(it->second);
        continue;
      }
      // Its page is not in the set: mandoc formats the file it names (it
      // would look for it from the working directory).
      auto [at, fresh] = byFile.try_emplace(p.real + "\n.so", chapters_.size());
      chapters_.push_back(std::make_unique<Chapter>());
      chapters_.back()->page = i;
      chapters_.back()->formatted = p.soTarget.empty() ? p.real : p.soTarget;
      p.chapter = static_cast<long>(at->second);
    }
    // The chapters in the order of the pages that name them.
    std::vector<size_t> order(chapters_.size());
    for (size_t c = 0; c < order.size(); ++c) order[c] = c;
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return chapters_[a]->page < chapters_[b]->page; });
    std::vector<long> placeOf(chapters_.size());
    std::vector<std::unique_ptr<Chapter>> sorted;
    for (size_t k = 0; k < order.size(); ++k) {
      placeOf[order[k]] = static_cast<long>(k);
      sorted.push_back(std::move(chapters_[order[k]]));
    }
    chapters_ = std::move(sorted);
    for (Page& p : pages_)
      if (p.chapter >= 0) p.chapter = placeOf[static_cast<size_t>(p.chapter)];
    for (auto& c : chapters_) c->names.push_back(pages_[c->page].name);
    for (size_t i = 0; i < pages_.size(); ++i) {
      const Page& p = pages_[i];
      if (p.chapter < 0) continue;
      Chapter& c = *chapters_[static_cast<size_t>(p.chapter)];
      if (i == c.page) continue;
      ++book_.aliases;
      bool known = false;
      for (const ManName& n : c.names) known |= n == p.name;
      if (!known) c.names.push_back(p.name);
    }
  }

  bool Format(const std::string& mandoc) {
    const std::string dir = options_.workDirectory + "man";
    if (!host::DirectoryExists(dir) && !host::MakeDirectory(dir)) {
      book_.problem = "cannot make the directory " + dir + " for mandoc's output";
      return false;
    }
    formatDir_ = dir + "/";
    std::vector<std::string> files;
    for (const auto& c : chapters_) files.push_back(c->formatted);
    step_.Begin("formatting the pages with mandoc", files.size());
    // mandoc takes a gzip'd page only as the first of a run.
    bool gzipped = false;
    for (const std::string& f : files) gzipped |= f.size() > 3 && f.compare(f.size() - 3, 3, ".gz") == 0;
    if (!RunMandoc(mandoc, files, gzipped ? 1 : kPagesPerRun)) return false;
    mandoc_ = mandoc;
    return true;
  }

  // mandoc over files into formatDir_, its progress followed when follow;
  // false (the problem told) when the run as a whole failed.
  bool RunMandoc(const std::string& mandoc, const std::vector<std::string>& files, unsigned perRun,
                 bool follow = true) {
    Ticker watch([&] {
      if (!follow) return;
      try {
        long long n = host::FileLength(formatDir_ + "done");  // a byte a page
        if (n > 0) step_.Advance(static_cast<size_t>(n));
      } catch (const host::RunError&) {  // not made yet
      }
    });
    int status = -1;
    try {
      status = FormatManPages(mandoc, files, formatDir_.substr(0, formatDir_.size() - 1), options_.jobs, perRun);
    } catch (const host::RunError&) {
    }
    watch.Stop();
    host::RemoveHostFile(formatDir_ + "done");
    if (status == 0 || status == 123) return true;
    for (size_t i = 0; i < files.size(); ++i) {
      host::RemoveHostFile(formatDir_ + std::to_string(i) + ".h");
      host::RemoveHostFile(formatDir_ + std::to_string(i) + ".e");
    }
    host::RemoveEmptyDirectory(formatDir_.substr(0, formatDir_.size() - 1));
    book_.problem = status >= 128 && status < 160 ? "mandoc was stopped (signal " + std::to_string(status - 128) + ")"
                                                  : "mandoc could not format the pages (exit status " +
                                                        std::to_string(status) + ")";
    return false;
  }

  // The runs of mandoc: the number of the first page of each and its pages.
  struct Run {
    size_t first = 0, count = 0;
  };

  std::vector<Run> Runs(size_t pages) const {
    std::vector<Run> runs;
    for (size_t first = 0; first < pages;) {
      std::string said;
      try {
        said = host::ReadFileBytes(formatDir_ + std::to_string(first) + ".e");
      } catch (const host::RunError&) {
      }
      size_t count = static_cast<size_t>(std::atol(said.c_str()));
      if (count == 0 || count > pages - first) break;
      runs.push_back({first, count});
      first += count;
    }
    return runs;
  }

  // Each page of a run's HTML: mandoc begins every page with its head table
  // (text it escapes, so no page's text can hold it).
  static std::vector<std::string_view> SplitPages(std::string_view html) {
    static constexpr std::string_view kHead = "<table class=\"head\">";
    std::vector<std::string_view> pages;
    size_t at = html.find(kHead);
    while (at != std::string_view::npos) {
      size_t next = html.find(kHead, at + kHead.size());
      pages.push_back(html.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
      at = next;
    }
    return pages;
  }

  // The pages of each run laid out, the runs shared out over the workers.
  // A run whose HTML does not split into its pages (mandoc gave up on one)
  // is formatted again a page at a time.
  void LayOut() {
    InitHtmlParser();
    step_.Begin("laying out the pages", chapters_.size());
    std::atomic<size_t> done{0};
    auto watch = Watch(done);
    std::vector<size_t> again;
    LayOutRuns(Runs(chapters_.size()), nullptr, done, again);
    if (!again.empty()) {
      std::vector<std::string> files;
      files.reserve(again.size());
      for (size_t i : again) files.push_back(chapters_[i]->formatted);
      std::vector<size_t> lost;
      if (RunMandoc(mandoc_, files, 1, false)) LayOutRuns(Runs(files.size()), &again, done, lost);
      book_.problem.clear();
    }
    watch->Stop();
    // A page no run of mandoc gave back is one it cannot read.
    for (auto& c : chapters_)
      if (!c->laidOutDone) {
        c->skipped = true;
        c->why = "mandoc cannot read it";
      }
    try {
      for (const std::string& f : host::ListMatchingFiles(formatDir_ + "*")) host::RemoveHostFile(f);
    } catch (const host::RunError&) {
    }
    host::RemoveEmptyDirectory(formatDir_.substr(0, formatDir_.size() - 1));
    for (auto& c : chapters_) {
      const std::string& file = pages_[c->page].file;
      if (c->skipped) {
        ++book_.skipped;
        Warn(file, c->why + "; left out");
        continue;
      }
      if (c->laidOut.unmapped > 0)
        Warn(file, std::to_string(c->laidOut.unmapped) +
                       (c->laidOut.unmapped == 1 ? " character has no code page 437 form and shows as ?"
                                                  : " characters have no code page 437 form and show as ?"));
    }
  }

  // Lays out the pages of runs; chapterOf maps a page of the runs to its
  // chapter (nullptr: the same number).  The chapters of runs that do not
  // split into their pages go into failed.
  void LayOutRuns(const std::vector<Run>& runs, const std::vector<size_t>* chapterOf, std::atomic<size_t>& done,
                  std::vector<size_t>& failed) {
    std::mutex failedLock;
    std::atomic<size_t> runsDone{0};
    ParallelFor(runs.size(), options_.jobs, runsDone, [&](size_t r) {
      const Run& run = runs[r];
      const std::string html = formatDir_ + std::to_string(run.first) + ".h";
      const std::string said = formatDir_ + std::to_string(run.first) + ".e";
      std::string bytes;
      try {
        bytes = host::ReadFileBytes(html);
      } catch (const host::RunError&) {
      }
      host::RemoveHostFile(html);
      host::RemoveHostFile(said);
      std::vector<std::string_view> pages = SplitPages(bytes);
      auto chapter = [&](size_t k) { return chapterOf ? (*chapterOf)[run.first + k] : run.first + k; };
      if (pages.size() != run.count) {
        std::lock_guard<std::mutex> guard(failedLock);
        for (size_t k = 0; k < run.count; ++k) failed.push_back(chapter(k));
        return;
      }
      for (size_t k = 0; k < run.count; ++k) {
        Chapter& c = *chapters_[chapter(k)];
        c.laidOut = LayOutManHtml(pages[k], options_.width);
        c.laidOutDone = true;
        if (!c.laidOut.hasText) {
          c.skipped = true;
          c.why = "mandoc finds no text in it";
        }
        ++done;
      }
    });
  }

  // The chapters' titles and the names their NAME lines give.
  void Names() {
    for (size_t i = 0; i < chapters_.size(); ++i) {
      Chapter& c = *chapters_[i];
      if (c.skipped) continue;
      const ManName& own = c.names[0];
      std::string names, description;
      const std::string& line = c.laidOut.nameText;
      size_t dash = line.find(" - ");
      size_t length = 3;
      if (size_t d2 = line.find(" -- "); d2 != std::string::npos && (dash == std::string::npos || d2 < dash)) {
        dash = d2;
        length = 4;
      }
      if (dash != std::string::npos) {
        names = line.substr(0, dash);
        description = line.substr(dash + length);
      }
      c.title = Cp437Of(ReferenceOrName(own));
      while (!description.empty() && description.back() == ' ') description.pop_back();
      if (!description.empty()) c.title += std::string(" ") + kTitleDash + " " + description;
      if (c.title.size() > static_cast<size_t>(options_.width)) {
        size_t cut = c.title.rfind(' ', static_cast<size_t>(options_.width) - 3);
        c.title = c.title.substr(0, cut == std::string::npos || cut < 10 ? static_cast<size_t>(options_.width) - 3 : cut) + "...";
      }
      size_t at = 0;
      while (at < names.size()) {
        size_t end = names.find(',', at);
        if (end == std::string::npos) end = names.size();
        std::string n = names.substr(at, end - at);
        while (!n.empty() && n.front() == ' ') n.erase(0, 1);
        while (!n.empty() && n.back() == ' ') n.pop_back();
        if (!n.empty() && n.find(' ') == std::string::npos && !own.section.empty())
          c.nameLineNames.push_back({n, own.section});
        at = end + 1;
      }
      for (size_t k = 0; k < c.names.size(); ++k) AddName(c.names[k], i, true);
    }
    for (size_t i = 0; i < chapters_.size(); ++i)
      for (const ManName& n : chapters_[i]->nameLineNames) AddName(n, i, false);
  }

  void AddName(const ManName& n, size_t chapter, bool strong) {
    std::vector<Entry>& entries = byName_[n.name];
    for (const Entry& e : entries)
      if (e.section == n.section) return;
    entries.push_back({n.section, chapter, strong});
  }

  // The chapter a reference leads to: the page of that name and section,
  // else of that name in a section of the same number (openssl(1) for
  // openssl.1ssl); -1 for none.
  long Find(const ManName& ref) const {
    auto it = byName_.find(ref.name);
    if (it == byName_.end()) return -1;
    for (const Entry& e : it->second)
      if (e.section == ref.section) return static_cast<long>(e.chapter);
    for (const Entry& e : it->second)
      if (!e.section.empty() && e.section[0] == ref.section[0]) return static_cast<long>(e.chapter);
    return -1;
  }

  // Which chapters a link reaches: they need a target name.
  void Link() {
    step_.Begin("linking the pages", chapters_.size());
    std::atomic<size_t> done{0};
    auto watch = Watch(done);
    ParallelFor(chapters_.size(), options_.jobs, done, [this](size_t i) {
      const Chapter& c = *chapters_[i];
      if (c.skipped) return;
      ForEachReference(c.laidOut.body, [&](std::string_view visible) {
        if (auto ref = ParseReference(visible)) {
          long to = Find(*ref);
          if (to >= 0 && static_cast<size_t>(to) != i) chapters_[static_cast<size_t>(to)]->referenced = true;
        }
      });
    });
    watch->Stop();
  }

  template <typename F>
  static void ForEachReference(const std::string& body, F f) {
    for (size_t at = body.find(kMarkStart); at != std::string::npos; at = body.find(kMarkStart, at + 1)) {
      size_t end = body.find(kMarkEnd, at);
      if (end == std::string::npos) return;
      f(std::string_view(body).substr(at + 1, end - at - 1));
    }
  }

  static std::string TargetName(size_t chapter) { return "man" + std::to_string(chapter); }

  std::string ChapterText(size_t i) const {
    const Chapter& c = *chapters_[i];
    ChapterParts parts;
    parts.title = c.title;
    if (c.referenced) parts.targetName = TargetName(i);
    auto keyword = [&](const ManName& n) {
      std::string k = Cp437Of(ReferenceOrName(n));
      if (std::find(parts.keywords.begin(), parts.keywords.end(), k) == parts.keywords.end())
        parts.keywords.push_back(k);
    };
    for (const ManName& n : c.names) keyword(n);
    // A name of the NAME line, when the name leads to this chapter.
    for (const ManName& n : c.nameLineNames) {
      auto it = byName_.find(n.name);
      bool ownName = false;
      if (it != byName_.end())
        for (const Entry& e : it->second) ownName |= e.section == n.section && e.chapter == i;
      if (ownName) keyword(n);
    }
    parts.body = &c.laidOut.body;
    return ChapterSource(parts, [&](std::string_view visible) {
      long to = -1;
      if (auto ref = ParseReference(visible)) to = Find(*ref);
      return to >= 0 && static_cast<size_t>(to) != i ? TargetName(static_cast<size_t>(to)) : std::string();
    });
  }

  void Assemble() {
    step_.Begin("writing the chapters", chapters_.size());
    std::atomic<size_t> done{0};
    auto watch = Watch(done);
    ParallelFor(chapters_.size(), options_.jobs, done, [this](size_t i) {
      if (!chapters_[i]->skipped) chapters_[i]->text = ChapterText(i);
    });
    watch->Stop();
    size_t size = 0;
    for (const auto& c : chapters_) size += c->text.size();
    book_.text.reserve(size + 32);
    if (options_.withTitle) book_.text += "#TITLE Manual pages\n";
    long line = options_.withTitle ? 2 : 1;
    for (auto& c : chapters_) {
      if (c->skipped) continue;
      book_.chapterStarts.emplace_back(line, pages_[c->page].file);
      line += static_cast<long>(std::count(c->text.begin(), c->text.end(), '\n'));
      book_.text += c->text;
      std::string().swap(c->text);
      std::string().swap(c->laidOut.body);
      ++book_.chapters;
    }
  }

  std::unique_ptr<Ticker> Watch(std::atomic<size_t>& done) {
    return std::make_unique<Ticker>([this, &done] { step_.Advance(done); });
  }

  struct Entry {
    std::string section;
    size_t chapter;
    bool strong;
  };

  const ManBookOptions& options_;
  Stepper step_;
  std::vector<Page> pages_;
  std::vector<std::unique_ptr<Chapter>> chapters_;
  std::unordered_map<std::string, std::vector<Entry>> byName_;
  std::string formatDir_;
  std::string mandoc_;
  std::mutex warningsLock_;
  ManBook book_;
};

}  // namespace

std::string PageStart(const std::string& bytes) {
  if (!IsGzip(bytes)) return bytes.substr(0, kStartBytes);
  std::string start;
  if (!Gunzip(bytes, start, kStartBytes)) return {};
  return start;
}

ManBook MakeManBook(const std::vector<std::string>& files, const ManBookOptions& options, Progress* progress) {
  return BookMaker(files, options, progress).Make();
}

}  // namespace zdkman
