// Where the links of a Markdown source lead, and the numbered list that
// ends each of its sections.
//
// A link reaches a heading or an HTML id of the book, a picture (made a PCX
// file the book includes), or an address outside the book.  An outside
// address becomes a numbered reference: the text keeps its flow and shows
// "[12]", and the address is written in the list at the end of the section,
// where a footnote's text goes too.  A link to an anchor that is not there
// shows its text alone, with a warning (an error with --strict) naming the
// nearest anchor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "bookformat/object_record.h"

namespace zdkobj {

class BookContext;

struct LinkPlan {
  enum Kind {
    kTarget,     // a place of the book: id, shows
    kText,       // the text alone (no address, or an anchor not found)
    kReference,  // an address outside the book: the text and "[number]"
  } kind = kText;
  int16_t id = 0;
  std::string shows;    // a target's own text, code page 437
  std::string address;  // kReference: UTF-8
};

class LinkPlanner {
 public:
  LinkPlanner(BookContext& book, size_t source);

  LinkPlan Plan(const std::string& url, bool image, int line, int column);
  // The #INCLUDE records of pictures met since the last call, for the
  // writer to put before the block that shows them.
  std::vector<bookformat::ObjectRecord> TakeIncludes();

  // One entry of the list at a section's end: an address or a footnote.
  struct Entry {
    int number = 0;
    std::string address;  // UTF-8; "" for a footnote
    int note = -1;        // the footnote's index (from 0), or -1
    int16_t id = 0;       // the target id of a footnote's first line
  };
  // The number an address has in the current list (added when new).
  int Reference(const std::string& address);
  // The footnote's number and target id, as cmark numbered it (from 1);
  // false when the book has no such note.
  bool Note(int cmarkNumber, int& number, int16_t& id);
  // The entries of the current list, which then begins anew; the numbers go
  // on counting until RestartNumbers.
  std::vector<Entry> TakeList();
  void RestartNumbers() { next_ = 1; }
  bool ListEmpty() const { return entries_.empty(); }

 private:
  LinkPlan Picture(const std::string& path, LinkPlan p, int line, int column);
  void BrokenLink(int line, int column, const std::string& message);

  BookContext& book_;
  size_t source_;
  std::vector<bookformat::ObjectRecord> includes_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> numbers_;  // address -> number in entries_
  std::vector<int> noteNumbers_;                   // by note: its number, 0 before it is listed
  int next_ = 1;
};

}  // namespace zdkobj
