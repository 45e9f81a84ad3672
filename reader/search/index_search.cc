// The search through the word index.  The hit list is built term by term:
// the first term's modules enter it, and each further term moves an entry on
// by one when its module has matched every earlier term, so an entry whose
// count equals the number of terms holds all of them.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bookformat/index_record.h"
#include "bookformat/markup.h"
#include "common/file_utils.h"
#include "host/basic_text.h"
#include "reader/core/module_loader.h"
#include "reader/core/work_files.h"
#include "reader/search/book_search.h"
#include "reader/search/find.h"
#include "reader/toolkit/screen.h"

namespace zdt {

using host::Mid;
using host::RTrim;
using host::Trim;
using host::UCase;

namespace {

constexpr int kHitNameWidth = 40;

struct Hit {
  int module = 0;
  std::string name;
  int terms = 0;
  bool included = false;
  bool named = false;  // the module file list has the module's line
};

// The query cut at each blank; a blank right after the one that ended a term
// begins the next term, so two blanks give a term that starts with a blank.
std::vector<std::string> CutIndexTerms(const std::string& query) {
  std::vector<std::string> terms;
  std::string term;
  for (char c : query) {
    if (c == ' ' && !term.empty()) {
      terms.push_back(term);
      term.clear();
    } else {
      term += c;
    }
  }
  if (!term.empty()) terms.push_back(term);
  return terms;
}

bool HasByteAbove127(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > 127) return true;
  return false;
}

// The words looked up for the terms: each term itself (with a blank after it
// for a whole word), except a term that holds a byte above 127, which the
// index builder treats as a word break: for it the words it was cut into,
// each as the beginning of an index word.  cut tells whether any term was
// cut so.
std::vector<std::string> LookupWords(const std::vector<std::string>& terms, bool wholeWord,
                                     bool& cut) {
  std::vector<std::string> words;
  cut = false;
  for (const std::string& term : terms) {
    if (!HasByteAbove127(term)) {
      words.push_back(wholeWord ? term + ' ' : term);
      continue;
    }
    cut = true;
    for (const std::string& word : IndexWordsOf(term))
      words.push_back(word.substr(0, bookformat::kIndexWordLength));
  }
  return words;
}

// First W characters of the record's word against the term: <0, 0, >0.
int CompareWord(const std::string& record, const std::string& term) {
  const size_t w = term.size();
  if (w > bookformat::kIndexWordLength) {
    // The whole word is shorter than the term; they never agree.
    int c = record.compare(0, bookformat::kIndexWordLength, term, 0, bookformat::kIndexWordLength);
    return c != 0 ? c : -1;
  }
  return record.compare(0, w, term);
}

// Fills the hit list from the index, one word after the other.
void GatherHits(UiContext& ui, host::RecordFile& index, const std::vector<std::string>& terms,
                std::vector<Hit>& hits) {
  // Entries of each module in list order, so that "the first entry of module
  // m with k - 1 terms" is found without walking the whole list.
  std::unordered_map<int, std::vector<size_t>> byModule;
  std::string record;
  for (size_t k = 1; k <= terms.size(); ++k) {
    const std::string& term = terms[k - 1];
    ShowHint(ui, "Searching for " + term);
    long long first = 0, last = 0;
    if (!FindIndexRange(index, term, first, last)) continue;
    for (long long r = first; r <= last; ++r) {
      index.Read(r, record);
      const bookformat::IndexRecord rec = bookformat::DecodeIndexRecord(record);
      for (int slot = 1; slot <= bookformat::kModulesPerGroup; ++slot) {
        const int m = bookformat::ModuleAt(rec.group, rec.moduleBits, slot);
        if (m <= 0) continue;
        if (k == 1) {
          byModule[m].push_back(hits.size());
          hits.push_back(Hit{m, host::Space(kHitNameWidth), 1});
        } else {
          auto it = byModule.find(m);
          if (it == byModule.end()) continue;
          for (size_t i : it->second) {
            if (hits[i].terms == static_cast<int>(k) - 1) {
              hits[i].terms = static_cast<int>(k);
              break;
            }
          }
        }
      }
    }
  }
}

// Ascending module order, equal modules in list order, then one entry per
// module: the first, which has matched the most terms.
void MergeHits(std::vector<Hit>& hits) {
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& a, const Hit& b) { return a.module < b.module; });
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const Hit& a, const Hit& b) { return a.module == b.module; }),
             hits.end());
}

// Names from the module file list: line n names module n, padded to the 40
// characters of the list's field.  A longer name is kept whole: cut, it
// would name no file.
void NameHits(const std::string& moduleList, std::vector<Hit>& hits) {
  if (!common::FileReadable(moduleList)) return;
  host::TextInput in(moduleList);
  std::string line;
  int number = 0;
  for (Hit& hit : hits) {
    hit.included = false;
    bool reached = number == hit.module;
    while (!reached && in.ReadLine(line)) reached = ++number == hit.module;
    if (!reached) break;
    const std::string name = RTrim(line);
    hit.name = name.size() > static_cast<size_t>(kHitNameWidth)
                   ? name
                   : host::PadRight(name, kHitNameWidth);
    hit.named = true;
  }
  in.Close();
}

void IncludeHits(const std::string& list, bool allModules, int termCount, std::vector<Hit>& hits) {
  if (allModules) {
    for (Hit& hit : hits) hit.included = hit.named && hit.terms == termCount;
    return;
  }
  std::unordered_set<std::string> listed;
  if (common::FileReadable(list)) {
    host::TextInput in(list);
    std::string line;
    while (in.ReadLine(line)) listed.insert(common::StripPath(line));
    in.Close();
  }
  for (Hit& hit : hits) {
    if (hit.named && hit.terms == termCount && listed.count(RTrim(common::StripPath(hit.name))) > 0)
      hit.included = true;
  }
}

std::string IndexDescription(const std::string& query) {
  std::string text;
  std::string rest = SearchCapitals(query);
  for (;;) {
    const long p = host::InStr(rest, " ");
    if (!text.empty()) text += " and ";
    text += "\"" + (p > 0 ? host::Left(rest, p - 1) : rest) + "\"";
    if (p == 0) break;
    rest = Mid(rest, p + 1);
  }
  return text;
}

// One module that the index named, or that the list holds: the name for
// its link, and its file.
struct Candidate {
  std::string name, file;
};

// The candidates that hold every term with a byte above 127 as the scan
// finds it (in capitals, framed for whole words), appended in the index
// search's form; the number found, -1 when the user cancelled.
int ConfirmCandidates(ReaderState& state, const std::vector<Candidate>& candidates,
                      const std::vector<std::string>& terms, bool wholeWord,
                      std::string& results) {
  ShowCancelBox(state.ui, "     Searching     ");
  std::vector<ScanTerm> scanned;
  for (const std::string& term : terms)
    if (HasByteAbove127(term))
      scanned.emplace_back(false,
                           wholeWord ? " " + SearchCapitals(term) + " " : SearchCapitals(term));
  int n = 0;
  bool cancelled = false;
  BookFileReader files(state.files, kWholeFileBytes);
  for (const Candidate& c : candidates) {
    std::string title;
    if (!ScanModule(state, files, c.file, scanned, title, cancelled)) {
      if (cancelled) return -1;
      continue;
    }
    AddResultLine(results, std::string(1, bookformat::kLinkStart) + c.name + ",1" +
                      bookformat::kLinkTextStart + " " + ReadModuleTitle(state, c.name) + " " +
                      bookformat::kLinkEnd);
    ++n;
  }
  return n;
}

// Every module of the list, when the index can name none for the terms
// (they have no word it holds: "é" alone).
std::vector<Candidate> ListedCandidates(const ReaderState& state, const std::string& list) {
  std::vector<Candidate> candidates;
  if (!common::FileReadable(list)) return candidates;
  host::TextInput in(list);
  std::string line, file;
  while (in.ReadLine(line)) {
    if (!ScannedFile(state, line, file)) continue;
    const std::string name = RTrim(host::LTrim(line));
    candidates.push_back({name.size() > static_cast<size_t>(kHitNameWidth)
                              ? name
                              : host::PadRight(name, kHitNameWidth),
                          file});
  }
  in.Close();
  return candidates;
}

}  // namespace

std::vector<std::string> IndexWordsOf(std::string_view text) {
  // The rules of the index builder for one line without a following one:
  // bytes below 32 and above 127 are blanks; blank , . ; ' ` ( ) { } [ ] "
  // end a word; | ~ and DEL are dropped unless last; a word is kept in
  // capitals (a-z) when it has two characters and is not a number.
  static constexpr std::string_view kBreaks = ",.;'`(){}[]\"";
  std::vector<std::string> words;
  std::string word;
  auto endWord = [&] {
    const bool number = word.find_first_not_of("0123456789.") == std::string::npos;
    if (!number && word.size() >= 2) words.push_back(word);
    word.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c > 127) c = ' ';
    const bool dropped = c == '|' || c == '~' || c == 127;
    const bool inWord = c >= 33 && c <= 122 && kBreaks.find(static_cast<char>(c)) == kBreaks.npos;
    if (!inWord && !dropped) {
      endWord();
    } else if (i + 1 == text.size()) {
      word += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      endWord();
    } else if (!dropped) {
      word += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
  }
  endWord();
  return words;
}

bool FindIndexRange(host::RecordFile& index, const std::string& term, long long& first,
                    long long& last) {
  const std::string t = UCase(term);
  const long long n = bookformat::IndexRecordCount(index.ByteLength());
  std::string record;
  long long low = 1, high = n, found = 0;
  while (low <= high) {
    const long long middle = (low + high) / 2;
    index.Read(middle, record);
    const int c = CompareWord(record, t);
    if (c == 0) {
      found = middle;
      break;
    }
    if (c > 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  if (found == 0) return false;
  first = found;
  while (first > 1) {
    index.Read(first - 1, record);
    if (CompareWord(record, t) != 0) break;
    --first;
  }
  last = found;
  while (last < n) {
    index.Read(last + 1, record);
    if (CompareWord(record, t) != 0) break;
    ++last;
  }
  return true;
}

int IndexSearch(ReaderState& state, const std::string& settings, const std::string& list,
                const std::string& scopeName, std::string& results) {
  UiContext& ui = state.ui;
  std::vector<Hit> hits;
  const std::string query = Mid(settings, 5);
  const bool matchCase = Option(settings, 1) == 'X';
  const bool wholeWord = Option(settings, 2) == 'X';
  const bool quick = Option(settings, 4) != ' ';

  ShowMessage(ui, "     Searching     ");
  ShowHint(ui, "Please wait...");
  const std::vector<std::string> terms = CutIndexTerms(query);
  const int termCount = static_cast<int>(terms.size());
  // A term with a byte above 127 is looked up by the words the index
  // builder cut it into; the modules found hold those words, and a scan of
  // them tells which hold the term.
  bool cut = false;
  const std::vector<std::string> words = LookupWords(terms, wholeWord, cut);
  {
    host::RecordFile index(state.files.indexFile, bookformat::kIndexRecordLength,
                           host::RecordFile::Mode::kRead);
    GatherHits(ui, index, words, hits);
    index.Close();
  }

  ShowHint(ui, "Merging");
  MergeHits(hits);
  NameHits(state.files.moduleList, hits);
  IncludeHits(list, list == state.files.moduleList, static_cast<int>(words.size()), hits);

  if (matchCase || (!quick && termCount >= 2)) {
    // The index cannot tell letter case or word order: its modules are only
    // the candidates of the scan.
    if (words.empty()) return ScanSearch(state, settings, list, scopeName, results);
    {
      host::TextOutput work(state.files.workFile, host::TextOutput::Mode::kCreate, 0600,
                            host::Access::kOwnFile);
      std::unordered_set<std::string> written;
      for (const Hit& hit : hits) {
        if (!hit.included) continue;
        const std::string name = UCase(Trim(hit.name));
        if (written.insert(name).second) work.WriteLine(name);
      }
      work.Close();
    }
    return ScanSearch(state, settings, state.files.workFile, scopeName, results);
  }

  AddResultLine(results, std::string(1, bookformat::kControl) + "TSearch Results");
  AddResultLine(results, "Search " + scopeName + " for " + IndexDescription(query));
  if (cut) {
    std::vector<Candidate> candidates;
    if (words.empty()) {
      candidates = ListedCandidates(state, list);
    } else {
      std::string file;
      for (const Hit& hit : hits)
        if (hit.included && ScannedFile(state, hit.name, file))
          candidates.push_back({hit.name, file});
    }
    return ConfirmCandidates(state, candidates, terms, wholeWord, results);
  }
  int n = 0;
  for (const Hit& hit : hits) {
    if (!hit.included) continue;
    // A listed file that is there but outside the book is not the book's.
    const std::string file = QualifyFileName(state.files, hit.name);
    if (common::FileReadable(file) && !CanReadFile(state.files, file)) continue;
    AddResultLine(results, std::string(1, bookformat::kLinkStart) + hit.name + ",1" +
                               bookformat::kLinkTextStart + " " + ReadModuleTitle(state, hit.name) +
                               " " + bookformat::kLinkEnd);
    ++n;
  }
  return n;
}

}  // namespace zdt
