// The numbers the book's files really bound, and what a book's object file
// gives for them before anything is built.
//
// Lines, targets and records are counted in 32 bits everywhere; what is
// left are the fields the formats keep narrower:
//
//   modules       the word index numbers a module by its line of the module
//                 file list in 16 bits: at most 32,767 lines in that list
//                 (the contents and keyword files are lines of it too); the
//                 five-digit module file names lie beyond that
//   link targets  an object record keeps a target id in 16 bits: 65,535
//                 ids besides 0, which is no target
//   text lines    a heading's position is kept in 32 bits
//
// A tool that would pass one of them refuses before it writes anything, with
// a message that names the ceiling and the way round it.  The builder, the
// index builder and zdkbook take the message from here, so that the three
// say the same thing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bookformat {

constexpr long long kMaxModules = 32767;
constexpr long long kMaxTargetIds = 65535;
constexpr long long kMaxTextLines = 2147483647;

// "a book holds at most 32,767 modules; this one would have 33,000: raise
// the break level or make two books"
std::string TooManyModulesText(long long modules);
std::string TooManyTargetsText();
std::string TooManyTextLinesText(long long lines);
// 33000 as "33,000".
std::string GroupedNumber(long long n);

// The builder's automatic break level: the smallest level 1-8 whose headings
// are never 1023 or more text lines apart, measured from the start of the
// book; 0 when there is none.  Fed the headings in book order.
class BreakLevelGaps {
 public:
  // A heading of level 1-8 at its position among the text lines; other
  // levels do not count.
  void Add(int level, long long sequence);
  int16_t Choose() const;

 private:
  std::array<long long, 9> maxGap_{}, last_{};
};

// The keyword entries one object line gives the keyword index: one for an
// #KEYWORD line (any letter case), one per in-line keyword of a text line.
long long KeywordEntriesOf(std::string_view text);

// What decides the length of a book's module file list.
struct BookShape {
  long long textLines = 0;
  bool headings = false;          // a heading of level 1-9: the book has contents
  long long moduleStarts = 0;     // headings that start a module
  long long firstStart = 0;       // the text line of the first of them; 0: none
  long long keywords = 0;
  // The contents, every module with a counted line and the last, the
  // keyword files.
  long long ModuleListLines() const;
  // "" when the book fits its files, else what to tell the author.
  std::string Problem() const;
};

// The shape of a book read record by record, as the builder's scan reads
// it, for a given break level (1-8; anything else: the automatic choice).
class BookCensus {
 public:
  // One object record (a short one reads as zero-padded).
  void Add(std::string_view record);
  BookShape Shape(int breakLevel) const;

 private:
  long long sequence_ = 0, keywords_ = 0;
  bool headings_ = false;
  std::array<long long, 9> count_{}, first_{};  // by level 1-8
  BreakLevelGaps gaps_;
};

// The census of an object file; "" when the book it holds fits the book's
// files at that break level (or the file cannot be read: the builder says
// why), else the refusal.
std::string ObjectFileProblem(const std::string& objectFile, int breakLevel);

}  // namespace bookformat
