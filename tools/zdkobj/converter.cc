/*
 * Turns the sources of a book into object records in passes over a shared BookContext. Every
 * target is collected before a record is emitted, so a link may lead to a name defined further on
 * or in a later source. PassLines loads a source's lines into its SourceWork for one pass and
 * drops them after it. Records go to the caller's RecordSink or into the result, and the
 * diagnostics, gathered source by source, are sorted and merged at the end.
 */
#include "tools/zdkobj/converter.h"

#include <algorithm>
#include <new>

#include "host/basic_text.h"
#include "tools/zdkobj/book_context.h"
#include "tools/zdkobj/kit_source.h"
#include "tools/zdkobj/markdown_source.h"
#include "tools/zdkobj/source_lines.h"

namespace zdkobj {

namespace {

// Stands in when the caller gives no sink. It holds only a reference, so the vector must outlive
// it.
class VectorSink : public RecordSink {
 public:
  explicit VectorSink(std::vector<bookformat::ObjectRecord>& records) : records_(records) {}
  void Put(const bookformat::ObjectRecord& record) override { records_.push_back(record); }

 private:
  std::vector<bookformat::ObjectRecord>& records_;
};

}  // namespace

SourceFormat SourceFormatOf(std::string_view name) {
  // Lower case first, so "README.MD" is Markdown too; a name without an extension falls to the
  // kit's format.
  const std::string lower = host::LCase(name);
  return host::EndsWith(lower, ".md") || host::EndsWith(lower, ".markdown") ? SourceFormat::kMarkdown
                                                                            : SourceFormat::kKit;
}

namespace {

// A source's bytes and lines are there while a pass reads it: read and
// split when the pass begins and let go when it ends, so that a book holds
// one source at a time, not all.  Lines given whole (no bytes to split)
// stay.
class PassLines {
 public:
  PassLines(SourceWork& work, bool split) : work_(split ? &work : nullptr) {
    if (!work_) return;
    const BookSource& s = *work_->source;
    if (s.read) {
      work_->held = s.read();
      const size_t hash = std::hash<std::string_view>()(work_->held);
      // A later pass relies on what an earlier one found, so other bytes than the first time would
      // make links and targets disagree. The first read only records length and hash.
      if (work_->readOnce && (work_->held.size() != work_->length || hash != work_->hash))
        throw SourceReadError{s.name + " changed while the book was made"};
      work_->readOnce = true;
      work_->length = work_->held.size();
      work_->hash = hash;
      work_->bytes = work_->held;
    } else {
      work_->bytes = s.bytes;
      work_->length = s.bytes.size();
    }
    // The lines are views into bytes, and those into held or the caller's buffer, so held must
    // stay untouched until the destructor.
    work_->lines = SplitSourceLines(work_->bytes);
  }
  ~PassLines() {
    if (!work_) return;
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity. The lines go before the bytes they point into.
    std::vector<std::string_view>().swap(work_->lines);
    work_->bytes = {};
    std::string().swap(work_->held);
  }
  PassLines(const PassLines&) = delete;
  PassLines& operator=(const PassLines&) = delete;

 private:
  SourceWork* work_;
};

// The passes over every source: targets first, then the heading texts that
// need every target, then the records.
void Convert(BookContext& book, ConvertResult& result, bool splitLines) {
  const size_t sources = book.work.size();
  auto markdown = [&book](size_t i) { return book.work[i].source->format == SourceFormat::kMarkdown; };
  for (size_t i = 0; i < sources; ++i) {
    PassLines lines(book.work[i], splitLines);
    if (markdown(i))
      CollectMarkdownTargets(book, i);
    else
      CollectKitTargets(book, i);
  }
  // Markdown sources are skipped before PassLines is made, which saves them a third read.
  for (size_t i = 0; i < sources; ++i)
    if (!markdown(i)) {
      PassLines lines(book.work[i], splitLines);
      ResolveKitHeadingTexts(book, i);
    }
  for (size_t i = 0; i < sources; ++i) {
    PassLines lines(book.work[i], splitLines);
    if (markdown(i))
      EmitMarkdownRecords(book, i);
    else
      EmitKitRecords(book, i);
  }

  for (SourceWork& w : book.work) {
    // The passes report one after the other, so their messages are mixed by line here; stable, so
    // that two at one place keep the order in which they were found.
    std::stable_sort(w.diagnostics.begin(), w.diagnostics.end(), [](const Diagnostic& a, const Diagnostic& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    result.moreWarnings += w.moreWarnings;
    for (size_t k = 0; k < w.warningKinds.size(); ++k) result.warningKinds[k] += w.warningKinds[k];
    for (Diagnostic& d : w.diagnostics) {
      d.file = w.source->name;
      result.diagnostics.push_back(std::move(d));
    }
  }
  result.includes = book.includes.TakeUses();
  // Taken from the book because result.records stays empty when the caller has a sink.
  result.recordCount = book.RecordCount();
  // This clears only the result's own records. What a caller's sink has received stays there, so
  // such a caller must look at the diagnostics.
  if (HasErrors(result.diagnostics)) result.records.clear();
}

}  // namespace

ConvertResult ConvertBook(const std::vector<BookSource>& sources, const ConvertOptions& options, RecordSink* sink) {
  ConvertResult result;
  VectorSink collect(result.records);
  BookContext book(sources, options, sink ? *sink : collect);
  try {
    Convert(book, result, true);
  } catch (const SourceReadError& e) {
    // A fresh result, so that no records or messages of the broken-off conversion get out. Line
    // and column 0 stand for no place in a source.
    ConvertResult failed;
    failed.diagnostics.push_back({0, 0, e.message});
    failed.diagnostics.back().file = "zdkobj";
    return failed;
  } catch (const std::bad_alloc&) {
    // Whatever was made is let go; one message says why.
    size_t largest = 0;
    std::string name;
    for (const SourceWork& w : book.work)
      if (w.length >= largest) {
        largest = w.length;
        name = w.source->name;
      }
    ConvertResult failed;
    failed.diagnostics.push_back({0, 0,
                                  "not enough memory to convert the sources (the largest, " + name + ", has " +
                                      std::to_string(largest) + " bytes)"});
    failed.diagnostics.back().file = "zdkobj";
    return failed;
  }
  return result;
}

ConvertResult ConvertSource(const std::vector<std::string>& utf8Lines, const ConvertOptions& options) {
  ConvertResult result;
  VectorSink collect(result.records);
  std::vector<BookSource> sources(1);
  BookContext book(sources, options, collect);
  // The lines are views into utf8Lines. Passing false below keeps PassLines from splitting over
  // them or clearing them between the passes.
  book.work[0].lines.assign(utf8Lines.begin(), utf8Lines.end());
  Convert(book, result, false);
  return result;
}

}  // namespace zdkobj
