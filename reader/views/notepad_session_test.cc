// Notepad sessions through the dispatcher: a small book, the notepad opened
// from it, typed in, left and opened again; the clipboard commands in book
// modules and in the notepad.
#include <gtest/gtest.h>

#include <cstdio>

#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/app/main_loop.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/screen.h"
#include "reader/views/list_views.h"
#include "reader/views/notepad.h"
#include "reader/views/text_viewer.h"
#include "tests/support/book_text.h"
#include "tests/support/reader_session.h"
#include "tests/support/work_files.h"

namespace zdt {
namespace {

using test_support::Crlf;
using test_support::Link;
using test_support::ReadFile;
using test_support::ScopedEnv;
using test_support::TempDirectory;
using test_support::WriteFile;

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
  void OpenNotepad() { ShowListView(state_, state_.files.notepadFile, "Notepad"); }
  std::string Line(int n) const { return host::RTrim(state_.document.Line(n)); }
};

TEST_F(NotepadSession, TypedTextIsSavedWhenTheNotepadIsLeftAndComesBack) {
  WriteFile(state_.files.notepadFile, Crlf({"\x1bTNotepad", "old note", ""}));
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
  EXPECT_EQ(state_.document.LineCount(), 3);
  Do(key::kAltC);
  EXPECT_EQ(state_.currentFile, book_.Path("ZDT.TOC"));
  const std::string pad = host::Space(kLineWidth);
  EXPECT_EQ(ReadFile(state_.files.notepadFile),
            "\x1bTNotepad\r\n" + host::PadRight("old note", 90) + "\r\n" +
                host::PadRight("new", 90) + "\r\n" + pad + "\r\n");
  OpenNotepad();
  EXPECT_EQ(Line(2), "new");
  EXPECT_EQ(state_.moduleTitle, "Notepad");
}

TEST_F(NotepadSession, TheNotepadIsSavedEvenWhenTheNextModuleIsMissing) {
  WriteFile(state_.files.notepadFile, Crlf({"\x1bTNotepad", ""}));
  OpenNotepad();
  Type("kept");
  std::string missing = "ZDT00009.ZDX";
  backend_.Code(key::kEnter);  // OK of "Module (...) not found"
  LoadModule(state_, missing);
  EXPECT_TRUE(InNotepad(state_));
  EXPECT_EQ(ReadFile(state_.files.notepadFile).substr(0, 16), "\x1bTNotepad\r\nkept ");
}

TEST_F(NotepadSession, ABurstOfKeysLosesNoCharacterAndSplitsNoWord) {
  // Keys typed ahead, or pasted by the terminal, arrive faster than the
  // reader repaints: the idle moment comes only after the last of them.
  std::string text;
  for (int i = 0; text.size() < 230; ++i)
    text += (i ? " " : "") + host::RepeatChar(1 + (i * 7) % 12, static_cast<char>('a' + i % 26));
  OpenNotepad();
  backend_.Keys(text).Code(key::kAltF).Keys("x").Code(key::kRight).Code(key::kEnter);
  MainLoop(state_);
  ASSERT_TRUE(InNotepad(state_));
  std::vector<std::string> burst;
  std::string joined;
  for (int i = 1; i <= state_.document.LineCount(); ++i) {
    burst.push_back(Line(i));
    // Nothing stands in the last visible column or beyond it.
    EXPECT_LE(Line(i).size(), 77u) << i << ": " << Line(i);
    if (!Line(i).empty()) joined += (joined.empty() ? "" : " ") + Line(i);
  }
  EXPECT_EQ(joined, text);
  const int line = state_.view.cursorLine, column = state_.view.cursorCol;
  // The same keys one at a time, the keyboard idle after each.
  ShowListView(state_, state_.files.mainFile, "Contents");
  std::remove(state_.files.notepadFile.c_str());
  OpenNotepad();
  for (char c : text) {
    Do(static_cast<unsigned char>(c));
    IdleRepaint(state_);
  }
  std::vector<std::string> slow;
  for (int i = 1; i <= state_.document.LineCount(); ++i) slow.push_back(Line(i));
  EXPECT_EQ(burst, slow);
  EXPECT_EQ(line, state_.view.cursorLine);
  EXPECT_EQ(column, state_.view.cursorCol);
}

TEST_F(NotepadSession, ABurstTypedIntoAFullLinePushesNoCharacterPastItsEnd) {
  const std::string first = host::RepeatChar(35, 'a') + " " + host::RepeatChar(40, 'b');
  WriteFile(state_.files.notepadFile, Crlf({"\x1bTNotepad", first, "last line"}));
  OpenNotepad();
  CursorTo(1, 1);
  const std::string typed = "several new words typed ahead ";
  backend_.Keys(typed).Code(key::kAltF).Keys("x").Code(key::kRight).Code(key::kEnter);
  MainLoop(state_);
  std::string joined;
  for (int i = 1; i <= state_.document.LineCount(); ++i)
    if (!Line(i).empty()) joined += (joined.empty() ? "" : " ") + Line(i);
  EXPECT_EQ(joined, typed + first + " last line");
  for (int i = 1; i <= state_.document.LineCount(); ++i) EXPECT_LE(Line(i).size(), 77u) << i;
}

TEST_F(NotepadSession, TextPushedPastTheLastLineTakesNothingOfTheDocumentBefore) {
  // The lines below the notepad's end still hold the module shown before.
  WriteFile(state_.files.notepadFile, Crlf({"\x1bTNotepad", "first line", "second line"}));
  std::vector<std::string> module = {"\x1bTLong module"};
  for (int i = 1; i <= 30; ++i) module.push_back("module line " + std::to_string(i));
  book_.WriteLines("ZDT00009.ZDX", module);
  OpenNotepad();
  std::string name = "ZDT00009.ZDX";
  LoadModule(state_, name);
  OpenNotepad();
  ASSERT_EQ(Line(2), "second line");
  CursorTo(2, 1);
  Type(host::RepeatChar(30, 'x') + " " + host::RepeatChar(40, 'y') + " ");
  Idle();
  for (int i = 1; i <= state_.document.LineCount(); ++i)
    EXPECT_EQ(Line(i).find("module"), std::string::npos) << i << ": " << Line(i);
  EXPECT_EQ(Line(3), "second line");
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
  ASSERT_TRUE(state_.view.selectionActive);
  // Outside the notepad Cut only beeps, and Paste and typing do nothing.
  Do(key::kCtrlT);
  EXPECT_EQ(backend_.Beeps(), 1);
  EXPECT_TRUE(state_.view.selectionActive);
  Do(key::kShiftIns);
  Do('z');
  EXPECT_EQ(Line(2),
            "See \x11"
            "chapter\x10 here.");
  Do(key::kCtrlC);
  EXPECT_FALSE(state_.view.selectionActive);
  EXPECT_EQ(ReadFile(state_.files.clipboardFile), "chapter\r\n");
  // Append to notepad from the book.
  CursorTo(1, 1);
  for (int i = 0; i < 8; ++i) Do(key::kShiftRight);
  Do(code::kAppendToNotepad);
  EXPECT_EQ(ReadFile(state_.files.notepadFile), "Contents\r\n");
  EXPECT_FALSE(state_.view.selectionActive);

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
  EXPECT_EQ(ReadFile(state_.files.clipboardFile), "Contents \r\n");
  EXPECT_EQ(Line(1), "chapter");
  EXPECT_FALSE(state_.view.selectionActive);
  EXPECT_EQ(backend_.Beeps(), 1);
}

TEST_F(NotepadSession, DelAndCtrlYEditTheNotepad) {
  WriteFile(state_.files.notepadFile, Crlf({"\x1bTNotepad", "first", "second", "third"}));
  OpenNotepad();
  CursorTo(1, 1);
  Do(key::kDel);
  EXPECT_EQ(Line(1), "irst");
  CursorTo(2, 3);
  Do(key::kCtrlY);
  EXPECT_EQ(Line(2), "third");
  EXPECT_EQ(state_.document.LineCount(), 2);
  // Outside the notepad Del and Ctrl+Y change nothing.
  Do(key::kAltC);
  const std::string before = state_.document.Line(1);
  Do(key::kDel);
  Do(key::kCtrlY);
  EXPECT_EQ(state_.document.Line(1), before);
}

}  // namespace
}  // namespace zdt
