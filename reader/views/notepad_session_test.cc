// Notepad sessions through the dispatcher: a small book, the notepad opened
// from it, typed in, left and opened again; the clipboard commands in book
// modules and in the notepad.
#include <csignal>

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
  (void)std::remove(state_.files.notepadFile.c_str());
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

TEST_F(NotepadSession, UndoRestoresADeletedParagraphAndRedoDeletesItAgain) {
  WriteFile(state_.files.notepadFile,
            Crlf({"\x1bTNotepad", "first paragraph", "", "the second one,", "two lines", "",
                  "third"}));
  OpenNotepad();
  std::vector<std::string> before;
  for (int i = 1; i <= state_.document.LineCount(); ++i) before.push_back(Line(i));
  // The second paragraph selected and deleted.
  CursorTo(4, 1);
  Do(key::kShiftDown);
  Do(key::kShiftDown);
  Do(key::kDel);
  ASSERT_NE(Line(4), "the second one,");
  std::vector<std::string> deleted;
  for (int i = 1; i <= state_.document.LineCount(); ++i) deleted.push_back(Line(i));
  // Then a word typed (one step), and a line deleted.
  CursorTo(1, 1);
  Type("My ");
  Do(key::kCtrlY);
  ASSERT_EQ(Line(1), "");
  Do(key::kCtrlU);
  EXPECT_EQ(Line(1), "My first paragraph");
  Do(key::kCtrlU);
  EXPECT_EQ(Line(1), "first paragraph");
  Do(key::kCtrlU);
  std::vector<std::string> undone;
  for (int i = 1; i <= state_.document.LineCount(); ++i) undone.push_back(Line(i));
  EXPECT_EQ(undone, before);
  // The cursor where it stood when Del was pressed.
  EXPECT_EQ(state_.view.cursorLine, 6);
  // Nothing further back: a beep, nothing changes.
  Do(key::kCtrlU);
  EXPECT_EQ(backend_.Beeps(), 1);
  // Redo, in order; an edit then forgets what could be redone.
  Do(key::kCtrlR);
  std::vector<std::string> redone;
  for (int i = 1; i <= state_.document.LineCount(); ++i) redone.push_back(Line(i));
  EXPECT_EQ(redone, deleted);
  Do(key::kCtrlR);
  EXPECT_EQ(Line(1), "My first paragraph");
  Type("x");
  Do(key::kCtrlR);
  EXPECT_EQ(backend_.Beeps(), 2);
  EXPECT_TRUE(state_.document.Consistent());
  // Left and opened again, the notepad has no steps to undo.
  Do(key::kAltC);
  OpenNotepad();
  Do(key::kCtrlU);
  EXPECT_EQ(backend_.Beeps(), 3);
  EXPECT_EQ(Line(1), "My xfirst paragraph");
}

TEST_F(NotepadSession, TabCtrlArrowsAndCtrlHomeAndEndInTheNotepad) {
  WriteFile(state_.files.notepadFile,
            Crlf({"\x1bTNotepad", "one two", "", "three   four", "last"}));
  OpenNotepad();
  CursorTo(1, 1);
  Do(key::kCtrlRight);
  EXPECT_EQ(state_.view.cursorCol, 5);
  Do(key::kCtrlRight);  // past the line's end and the blank line
  EXPECT_EQ(state_.view.cursorLine, 3);
  EXPECT_EQ(state_.view.cursorCol, 1);
  Do(key::kCtrlRight);
  EXPECT_EQ(state_.view.cursorCol, 9);
  Do(key::kCtrlLeft);
  EXPECT_EQ(state_.view.cursorCol, 1);
  Do(key::kCtrlLeft);
  EXPECT_EQ(state_.view.cursorLine, 1);
  EXPECT_EQ(state_.view.cursorCol, 5);
  Do(key::kCtrlEnd);
  EXPECT_EQ(state_.view.cursorLine, 4);
  Do(key::kCtrlHome);
  EXPECT_EQ(state_.view.cursorLine, 1);
  EXPECT_TRUE(InNotepad(state_));
  // Tab types blanks to the next multiple of 8, where words stay apart.
  Do(key::kTab);
  Type("x");
  EXPECT_EQ(Line(1), "        xone two");
}

TEST_F(NotepadSession, ATerminalPasteGoesInWholeOrNotAtAll) {
  std::string notes = "\x1bTNotepad\r\n";
  for (int i = 1; i <= 20; ++i) notes += "note " + std::to_string(i) + "\r\n";
  WriteFile(state_.files.notepadFile, notes);
  std::string paste = "\x1b[200~";
  for (int i = 1; i <= 3000; ++i) paste += "pasted line " + std::to_string(i) + "\r";
  paste += "end q\x1b[201~";
  // The paste, then (answer) an Enter for the message it gives.
  auto pasteNow = [&](bool answer) {
    backend_.Bytes(paste);
    if (answer) backend_.Code(key::kEnter);
    Do(ReadKey(state_.ui, 0, 0));
  };
  OpenNotepad();
  // A notepad that cannot take it takes none of it, and none of it is typed.
  state_.document.SetLineLimit(1000);
  CursorTo(5, 3);
  pasteNow(true);
  EXPECT_TRUE(backend_.ScriptDone());
  ASSERT_EQ(state_.document.LineCount(), 20);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(Line(i), "note " + std::to_string(i));
  // With room it goes in at the cursor, one step to undo.
  state_.document.SetLineLimit(kMaxDocumentLines);
  pasteNow(false);
  ASSERT_EQ(state_.document.LineCount(), 3020);
  EXPECT_EQ(Line(5), "nopasted line 1");
  EXPECT_EQ(Line(3004), "pasted line 3000");
  EXPECT_EQ(Line(3005), "end qte 5");
  EXPECT_EQ(Line(3020), "note 20");
  EXPECT_EQ(state_.view.cursorLine, 3005);
  EXPECT_EQ(state_.view.cursorCol, 6);
  Do(key::kCtrlU);
  ASSERT_EQ(state_.document.LineCount(), 20);
  EXPECT_EQ(Line(5), "note 5");
  // Outside the notepad a paste is no command: its q does not end the run.
  Do(key::kAltC);
  const std::string shown = state_.currentFile;
  pasteNow(false);
  EXPECT_EQ(state_.ui.commandCode == code::kExit, false);
  EXPECT_EQ(state_.currentFile, shown);
}

TEST_F(NotepadSession, ExitWithNotesAsksWhetherToSaveThem) {
  OpenNotepad();
  Type("a note worth keeping");
  Do(key::kAltC);
  // q: Cancel (Esc) goes on.
  std::string asked;
  backend_.OnKeyTaken([&](const host::DosKey&) {
    if (asked.empty() && Row(10).find("The notepad holds notes. Save them?") != std::string::npos)
      asked = Row(12);
  });
  backend_.Keys("q").Code(key::kEsc).Code(key::kPgDn).Keys("q").Code(key::kEnter);
  // Save... opens the SAVE dialog over the notepad.
  const std::string saved = book_.Dir() + "NOTES.TXT";
  backend_.Keys(saved).Code(key::kEnter);
  MainLoop(state_);
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_NE(asked.find("\xAESave...\xAF"), std::string::npos);
  EXPECT_NE(asked.find("<Discard>"), std::string::npos);
  EXPECT_NE(asked.find("<Cancel >"), std::string::npos);
  EXPECT_TRUE(InNotepad(state_));
  EXPECT_NE(ReadFile(saved).find("a note worth keeping"), std::string::npos);
  // Saved, they are asked about no more; Discard ends the run at once.
  backend_.Keys("q");
  Do(key::kAltC);
  MainLoop(state_);
  EXPECT_TRUE(backend_.ScriptDone());
  OpenNotepad();
  Type("more ");
  Do(key::kAltC);
  backend_.Keys("q").Code(key::kRight).Code(key::kEnter);
  MainLoop(state_);
  EXPECT_TRUE(backend_.ScriptDone());
}

TEST_F(NotepadSession, NotesAndHistoryComeBackAfterAHangUp) {
  Follow(2, 5);
  ASSERT_EQ(state_.moduleTitle, "Chapter");
  OpenNotepad();
  Type("typed before the hang-up");
  // The hang-up (or SIGTERM, SIGINT) ends the reader by its termination
  // action; the notes were never left.
  state_.ui.onTerminate(SIGHUP);
  host::HeadlessBackend next;
  ReaderState again{next};
  ASSERT_TRUE(StartReader(again, "", book_.Dir()));
  EXPECT_NE(again.files.notepadFile, state_.files.notepadFile);
  EXPECT_NE(ReadFile(again.files.notepadFile).find("typed before the hang-up"),
            std::string::npos);
  EXPECT_NE(ReadFile(again.files.historyFile).find("Chapter"), std::string::npos);
  EXPECT_EQ(host::RTrim(again.ui.screen.RowText(25)),
            "Hint: the notes and history of a run that did not end are back (View > NotePad)");
  ShowListView(again, again.files.notepadFile, "Notepad");
  EXPECT_EQ(host::RTrim(again.document.Line(1)), "typed before the hang-up");
}

}  // namespace

// A blank typed into the last visible column, with the paragraph going on
// in the next line: the words typed after it stay apart from that line's.
TEST_F(NotepadSession, ABlankTypedAtTheEdgePartsTheNextWordsFromTheNextLine) {
  OpenNotepad();
  Type("The quick brown fox jumps over the lazy dog; cafe notes typed in one fast burst with many words to wrap across lines.");
  Idle();
  ASSERT_EQ(Line(2), "burst with many words to wrap across lines.");
  Do(key::kCtrlHome);
  Do(key::kEnd);
  Type(" and more after it");
  Idle();
  EXPECT_EQ(Line(1), "The quick brown fox jumps over the lazy dog; cafe notes typed in one fast and");
  EXPECT_EQ(Line(2), "more after it burst with many words to wrap across lines.");
}

}  // namespace zdt
