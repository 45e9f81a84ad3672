// Notepad sessions through the dispatcher: a small book, the notepad opened
// from it, typed in, left and opened again; the clipboard commands in book
// modules and in the notepad.
#include <gtest/gtest.h>

#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/screen.h"
#include "reader/views/list_views.h"
#include "reader/views/notepad.h"
#include "reader/views/text_viewer.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"

namespace zdt {
namespace {

using test_support::Link;
using test_support::ScopedEnv;
using test_support::TempDirectory;

class NotepadSession : public test_support::ReaderSession {
 protected:
  NotepadSession() {
    book_.WriteLines("ZDT.TOC", {"\x1bTTest Book", "Contents line one",
                                 "See " + Link("ZDT00001.ZDX,1", "chapter") + " here."});
    book_.WriteLines("ZDT00001.ZDX", {"\x1bTChapter", "Chapter text"});
    book_.WriteLines("ZDT.MFL",
                     {host::PadRight("ZDT.TOC", 72), host::PadRight("ZDT00001.ZDX", 72)});
    EXPECT_TRUE(StartReader(state_, "", book_.Dir()));
  }
  void Type(const std::string& text) {
    for (char c : text) Do(static_cast<unsigned char>(c));
  }
  // The idle moment of the main loop: what ReadKey runs before it waits.
  void Idle() {
    backend_.Pause(1).Code(key::kF10);
    ASSERT_EQ(ReadKey(state_.ui, 0, 0), key::kF10);
  }
  // View > NotePad.
  void OpenNotepad() { ShowListView(state_, state_.notepadFile, "Notepad"); }
  std::string Line(int n) const { return host::RTrim(state_.docLines[n]); }
};

TEST_F(NotepadSession, TypedTextIsSavedWhenTheNotepadIsLeftAndComesBack) {
  book_.WriteLines("{ZDT}NOT.TMP", {"\x1bTNotepad", "old note", ""});
  OpenNotepad();
  ASSERT_TRUE(InNotepad(state_));
  CursorTo(2, 1);
  Type("new");
  Do(key::kEnter);
  Type("x");
  Do(key::kBackspace);
  EXPECT_EQ(Line(1), "old note");
  EXPECT_EQ(Line(2), "new");
  EXPECT_EQ(Line(3), "");
  EXPECT_EQ(state_.lineCount, 3);
  Do(key::kAltC);
  EXPECT_EQ(state_.currentFile, book_.Path("ZDT.TOC"));
  const std::string pad = host::Space(kLineWidth);
  EXPECT_EQ(book_.Read("{ZDT}NOT.TMP"), "\x1bTNotepad\r\n" + host::PadRight("old note", 90) +
                                            "\r\n" + host::PadRight("new", 90) + "\r\n" + pad +
                                            "\r\n");
  OpenNotepad();
  EXPECT_EQ(Line(2), "new");
  EXPECT_EQ(state_.moduleTitle, "Notepad");
}

TEST_F(NotepadSession, TheNotepadIsSavedEvenWhenTheNextModuleIsMissing) {
  book_.WriteLines("{ZDT}NOT.TMP", {"\x1bTNotepad", ""});
  OpenNotepad();
  Type("kept");
  std::string missing = "ZDT00009.ZDX";
  backend_.Code(key::kEnter);  // OK of "Module (...) not found"
  LoadModule(state_, missing);
  EXPECT_TRUE(InNotepad(state_));
  EXPECT_EQ(book_.Read("{ZDT}NOT.TMP").substr(0, 16), "\x1bTNotepad\r\nkept ");
}

TEST_F(NotepadSession, TypingRewrapsOnlyWhenTheKeyboardIsIdle) {
  book_.WriteLines("{ZDT}NOT.TMP", {"\x1bTNotepad", host::RepeatChar(70, 'a') + " bbbbbb"});
  OpenNotepad();
  CursorTo(1, 78);
  Type("c");
  EXPECT_EQ(state_.cursorLine, 2);
  EXPECT_EQ(Line(2), "");
  Idle();
  EXPECT_EQ(Line(1), host::RepeatChar(70, 'a'));
  EXPECT_EQ(Line(2), "bbbbbbc");
  EXPECT_EQ(state_.cursorLine, 2);
  EXPECT_EQ(state_.cursorCol, 8);
  EXPECT_EQ(Row(4), "\xBA" + host::PadRight("bbbbbbc", 78) + "\xB2");
  EXPECT_EQ(state_.ui.redrawPending, 0);
}

TEST_F(NotepadSession, InsShowsTheModeInTheCursorShape) {
  OpenNotepad();
  UpdateCursor(state_);
  EXPECT_EQ(state_.ui.screen.Cursor().startLine, 5);
  Do(key::kIns);
  EXPECT_EQ(state_.ui.insertMode, 0);
  UpdateCursor(state_);
  EXPECT_EQ(state_.ui.screen.Cursor().startLine, 0);
  EXPECT_EQ(state_.ui.screen.Cursor().endLine, 7);
  Type("AB");
  EXPECT_EQ(Line(1), "AB");
  Do(key::kIns);
  EXPECT_EQ(state_.ui.insertMode, 1);
}

TEST_F(NotepadSession, CopyInABookAndPasteInTheNotepad) {
  // "See ", the link, " here.": columns 5 ... 14 are the marks and "chapter".
  CursorTo(2, 5);
  Do(key::kShiftRight);
  for (int i = 0; i < 8; ++i) Do(key::kShiftRight);
  ASSERT_TRUE(state_.selectionActive);
  // Outside the notepad Cut only beeps, and Paste and typing do nothing.
  Do(key::kCtrlT);
  EXPECT_EQ(backend_.Beeps(), 1);
  EXPECT_TRUE(state_.selectionActive);
  Do(key::kShiftIns);
  Do('z');
  EXPECT_EQ(Line(2),
            "See \x11"
            "chapter\x10 here.");
  Do(key::kCtrlC);
  EXPECT_FALSE(state_.selectionActive);
  EXPECT_EQ(book_.Read("{ZDT}EDT.TMP"), "chapter\r\n");
  // Append to notepad from the book.
  CursorTo(1, 1);
  for (int i = 0; i < 8; ++i) Do(key::kShiftRight);
  Do(code::kAppendToNotepad);
  EXPECT_EQ(book_.Read("{ZDT}NOT.TMP"), "Contents\r\n");
  EXPECT_FALSE(state_.selectionActive);

  OpenNotepad();
  EXPECT_EQ(Line(1), "Contents");
  CursorTo(1, 9);
  Do(key::kSpace);
  Do(key::kShiftIns);
  EXPECT_EQ(Line(1), "Contents chapter");
  // Cut in the notepad moves the selection to the clipboard.
  CursorTo(1, 1);
  for (int i = 0; i < 9; ++i) Do(key::kShiftRight);
  Do(key::kCtrlT);
  EXPECT_EQ(book_.Read("{ZDT}EDT.TMP"), "Contents \r\n");
  EXPECT_EQ(Line(1), "chapter");
  EXPECT_FALSE(state_.selectionActive);
  EXPECT_EQ(backend_.Beeps(), 1);
}

TEST_F(NotepadSession, DelAndCtrlYEditTheNotepad) {
  book_.WriteLines("{ZDT}NOT.TMP", {"\x1bTNotepad", "first", "second", "third"});
  OpenNotepad();
  CursorTo(1, 1);
  Do(key::kDel);
  EXPECT_EQ(Line(1), "irst");
  CursorTo(2, 3);
  Do(key::kCtrlY);
  EXPECT_EQ(Line(2), "third");
  EXPECT_EQ(state_.lineCount, 2);
  // Outside the notepad Del and Ctrl+Y change nothing.
  Do(key::kAltC);
  const std::string before = state_.docLines[1];
  Do(key::kDel);
  Do(key::kCtrlY);
  EXPECT_EQ(state_.docLines[1], before);
}

}  // namespace
}  // namespace zdt
