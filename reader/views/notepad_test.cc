#include "reader/views/notepad.h"

#include <gtest/gtest.h>

#include <functional>

#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/core/clipboard.h"
#include "reader/core/document_cursor.h"
#include "reader/toolkit/screen.h"
#include "reader/views/attach_views.h"
#include "reader/views/text_viewer.h"
#include "tests/support/temp_directory.h"
#include "tests/support/work_files.h"

namespace zdt {
namespace {

using test_support::ReadFile;
using test_support::TempDirectory;
using test_support::WriteFile;

const std::string kStart(1, '\x11');
const std::string kEnd(1, '\x10');

std::string Padded(const std::string& text) { return host::PadRight(text, kLineWidth); }

// Words of the given lengths, one blank between them: "aaa bbbb c ...".
std::string Words(std::initializer_list<int> lengths) {
  std::string out;
  char letter = 'a';
  for (int n : lengths) {
    if (!out.empty()) out += ' ';
    out += host::RepeatChar(n, letter);
    letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1);
  }
  return out;
}

// The memory guard's bound on the notepad's lines, made small enough for a
// test to fill.
constexpr int kLimit = 1024;

class NotepadTest : public ::testing::Test {
 protected:
  NotepadTest() {
    state_.document.SetLineLimit(kLimit);
    AttachViews(state_);
    StartScreen(state_.ui);
    state_.files.tempDir = book_.Dir();
    RebuildWorkFileNames(state_.files);
    state_.currentFile = state_.files.notepadFile;
    state_.moduleTitle = "Notepad";
  }
  // Whether "Notepad full" is on the screen while action waits for a key.
  bool NotepadFullShownDuring(const std::function<void()>& action) {
    bool shown = false;
    backend_.OnKeyTaken([&](const host::DosKey&) {
      shown = state_.ui.screen.RowText(11).find("Notepad full") != std::string::npos;
    });
    action();
    return shown;
  }
  // The notepad holding these lines (links are added with AddLink).
  void SetText(const std::vector<std::string>& lines) {
    ClearDocument(state_);
    for (const std::string& line : lines) state_.document.AppendLine(line);
    state_.view.cursorLine = state_.view.cursorCol = 1;
    DrawTextFrame(state_);
    ScrollTextWindow(state_, 0);
  }
  int AddLink(int line, int column) {
    return state_.document.AddLink(Link{"ZDT00001.ZDX", line, column, 0});
  }
  void CursorTo(int line, int column) {
    state_.view.cursorLine = line;
    state_.view.cursorCol = column;
  }
  void Select(int line1, int col1, int line2, int col2) {
    state_.view.selectionActive = true;
    state_.view.selAnchorLine = line1;
    state_.view.selAnchorCol = col1;
    CursorTo(line2, col2);
  }
  void Type(const std::string& text) {
    for (char c : text) TypeKey(state_, static_cast<unsigned char>(c));
  }
  std::string Line(int n) const { return host::RTrim(state_.document.Line(n)); }
  std::string Row(int row) const { return state_.ui.screen.RowText(row); }
  std::string Clipboard() const { return ReadFile(state_.files.clipboardFile); }
  void WriteClipboard(const std::vector<std::string>& lines) {
    book_.WriteLines("{ZDT}EDT.TMP", lines);
  }

  TempDirectory book_;
  host::HeadlessBackend backend_;
  ReaderState state_{backend_};
};

TEST_F(NotepadTest, TypingInsertsShowsAtOnceAndDefersTheRepaint) {
  SetText({"hello world"});
  CursorTo(1, 7);
  Type("big ");
  EXPECT_EQ(Line(1), "hello big world");
  EXPECT_EQ(state_.view.cursorCol, 11);
  EXPECT_EQ(state_.ui.redrawPending, 1);
  // Each character is on the screen at once; the rest of the line waits for
  // the repaint.
  EXPECT_EQ(state_.ui.screen.Text(3, 2, 15), "hello big d    ");
  state_.ui.insertMode = 0;
  CursorTo(1, 1);
  Type("J");
  EXPECT_EQ(Line(1), "Jello big world");
}

TEST_F(NotepadTest, InsertingMovesTheLinksRightOfTheCursorAndTheNinetiethCharacterIsLost) {
  SetText({"ab " + kStart + "link" + kEnd});
  const int k = AddLink(1, 4);
  state_.document.ReplaceText(1, 90, 1, "Z");
  CursorTo(1, 2);
  Type("x");
  EXPECT_EQ(state_.document.Line(1).substr(0, 10), "axb " + kStart + "link" + kEnd);
  EXPECT_EQ(state_.document.Line(1).size(), 90u);
  EXPECT_EQ(state_.document.Line(1)[89], ' ');
  EXPECT_EQ(state_.document.LinkAt(k).column, 5);
  EXPECT_EQ(state_.document.LinkAtColumn(1, 7), k);
}

TEST_F(NotepadTest, TypingInTheLastColumnWrapsTheWordAtOnce) {
  // 72 characters of words, then "wordy" from column 74 to 78.
  const std::string full = Words({10, 10, 10, 10, 10, 10, 6}) + " wordy";
  ASSERT_EQ(full.size(), 78u);
  SetText({full.substr(0, 77)});
  CursorTo(1, 78);
  Type("y");
  // The word that reached the edge goes down with the cursor behind it,
  // before the next key is read (on a line of its own: the paragraph
  // ended with line 1).
  EXPECT_EQ(state_.document.LineCount(), 3);
  EXPECT_EQ(Line(1), full.substr(0, 72));
  EXPECT_EQ(Line(2), "wordy");
  EXPECT_EQ(state_.view.cursorLine, 2);
  EXPECT_EQ(state_.view.cursorCol, 6);
  IdleRepaint(state_);
  EXPECT_EQ(Line(2), "wordy");
  EXPECT_EQ(Row(4), "\xBA" + Padded("wordy").substr(0, 78) + "\xB2");
}

TEST_F(NotepadTest, ReadKeyRewrapsOnlyWhenNoKeyIsWaiting) {
  SetText({host::RepeatChar(70, 'a') + " bbbbbbb"});
  state_.ui.redrawPending = 1;
  backend_.Code(key::kDown);
  EXPECT_EQ(ReadKey(state_.ui, 0, 0), key::kDown);
  EXPECT_EQ(Line(2), "");
  EXPECT_EQ(state_.ui.redrawPending, 1);
  backend_.Pause(1).Code(key::kUp);
  EXPECT_EQ(ReadKey(state_.ui, 0, 0), key::kUp);
  EXPECT_EQ(Line(1), host::RepeatChar(70, 'a'));
  EXPECT_EQ(Line(2), "bbbbbbb");
  EXPECT_EQ(state_.ui.redrawPending, 0);
  EXPECT_EQ(Row(4), "\xBA" + Padded("bbbbbbb").substr(0, 78) + "\xB2");
}

TEST_F(NotepadTest, ReflowCarriesWordsThroughTheParagraphWithTheirLinks) {
  const std::string first = host::RepeatChar(69, 'a') + " " + kStart + "lnk" + kEnd + "ccc";
  ASSERT_EQ(first.size(), 78u);
  const std::string next = kStart + "next" + kEnd + " paragraph " + host::RepeatChar(70, 'z');
  SetText({first, "rest of it", "", next});
  const int k = AddLink(1, 71);
  const int later = AddLink(4, 1);
  CursorTo(2, 1);
  ReflowNotepad(state_);
  EXPECT_EQ(Line(1), host::RepeatChar(69, 'a'));
  EXPECT_EQ(Line(2), kStart + "lnk" + kEnd + "ccc rest of it");
  EXPECT_EQ(state_.document.LinkAt(k).line, 2);
  EXPECT_EQ(state_.document.LinkAt(k).column, 1);
  EXPECT_EQ(state_.document.LinkAtColumn(2, 3), k);
  // The cursor was on the line after the wrapped one.
  EXPECT_EQ(state_.view.cursorCol, 1 + 78 - 70);
  // The next paragraph is not touched, nor its link.
  EXPECT_EQ(Line(4), next);
  EXPECT_EQ(state_.document.LinkAt(later).line, 4);
  EXPECT_EQ(state_.document.LineCount(), 4);
}

TEST_F(NotepadTest, ReflowGivesTheWordsALineOfTheirOwnRatherThanCutTheNextLine) {
  const std::string next = host::RepeatChar(80, 'n');
  SetText({host::RepeatChar(50, 'a') + " " + host::RepeatChar(35, 'b'), next});
  CursorTo(1, 1);
  ReflowNotepad(state_);
  EXPECT_EQ(Line(1), host::RepeatChar(50, 'a'));
  EXPECT_EQ(Line(2), host::RepeatChar(35, 'b'));
  // A word longer than the line is broken at the line's end, never cut.
  EXPECT_EQ(Line(3), host::RepeatChar(77, 'n'));
  EXPECT_EQ(Line(4), "nnn");
  EXPECT_EQ(state_.document.LineCount(), 4);
}

TEST_F(NotepadTest, ReflowBreaksAWordLongerThanTheRoomAtTheLineEndAndLeavesOtherDocumentsAlone) {
  // A URL after a few words: inserting before it must not push it out of
  // sight past column 90.
  const std::string url = "http://example.org/" + host::RepeatChar(60, 'u');
  SetText({"see " + url, "after"});
  CursorTo(1, 1);
  ReflowNotepad(state_);
  // The URL moves down whole; longer than a line, it is broken at the
  // line's end, and the rest takes a line of its own.
  EXPECT_EQ(Line(1), "see");
  EXPECT_EQ(Line(2), url.substr(0, 77));
  EXPECT_EQ(Line(3), url.substr(77) + " after");
  CursorTo(1, 1);
  for (char c : std::string("more words "))
    TypeKey(state_, static_cast<unsigned char>(c));
  ReflowNotepad(state_);
  // Every character is still there, in order, and none past the window.
  auto withoutBlanks = [](std::string text) {
    std::erase(text, ' ');
    return text;
  };
  std::string joined;
  for (int n = 1; n <= state_.document.LineCount(); ++n) {
    EXPECT_LE(Line(n).size(), 77u) << n;
    joined += Line(n);
  }
  EXPECT_EQ(withoutBlanks(joined), withoutBlanks("more words see " + url + " after"));
  // A link is not broken: the break comes before its start mark.
  SetText({host::RepeatChar(70, 'a') + kStart + "linktext" + kEnd});
  AddLink(1, 71);
  CursorTo(1, 1);
  ReflowNotepad(state_);
  EXPECT_EQ(Line(1), host::RepeatChar(70, 'a'));
  EXPECT_EQ(Line(2), kStart + "linktext" + kEnd);
  EXPECT_EQ(state_.document.LinkAt(1).line, 2);
  state_.currentFile = book_.Path("ZDT00001.ZDX");
  SetText({host::RepeatChar(70, 'a') + " bbbbbbbbb"});
  ReflowNotepad(state_);
  EXPECT_EQ(state_.document.LineCount(), 1);
}

TEST_F(NotepadTest, BackspaceAtColumnOneJoinsTheLineToTheOneAbove) {
  SetText({"one", "two words", "three", "four" + std::string(73, ' ') + "Q", "five"});
  CursorTo(3, 1);
  TypeKey(state_, key::kBackspace);
  EXPECT_EQ(Line(2), "two wordsthree");
  EXPECT_EQ(state_.view.cursorLine, 2);
  EXPECT_EQ(state_.view.cursorCol, 10);
  EXPECT_EQ(state_.document.LineCount(), 4);
  // Joined past the last visible column, the paragraph is rewrapped and the
  // cursor stays where the lines met.
  SetText({"four" + std::string(70, ' ') + "QQQ", "five"});
  CursorTo(2, 1);
  TypeKey(state_, key::kBackspace);
  EXPECT_EQ(Line(1), "four");
  EXPECT_EQ(Line(2), "QQQfive");
  EXPECT_EQ(state_.view.cursorLine, 2);
  EXPECT_EQ(state_.view.cursorCol, 4);
  // A line above that cannot take the whole line takes the words that fit.
  SetText({host::RepeatChar(60, 'a'), "bbbbbbbbbb " + host::RepeatChar(30, 'c')});
  CursorTo(2, 1);
  TypeKey(state_, key::kBackspace);
  EXPECT_EQ(Line(1), host::RepeatChar(60, 'a') + "bbbbbbbbbb");
  EXPECT_EQ(Line(2), host::RepeatChar(30, 'c'));
  EXPECT_EQ(state_.view.cursorLine, 1);
  EXPECT_EQ(state_.view.cursorCol, 61);
  // Overwrite mode blanks the character instead of closing the gap.
  SetText({"one", "two"});
  state_.ui.insertMode = 0;
  CursorTo(2, 3);
  TypeKey(state_, key::kBackspace);
  EXPECT_EQ(Line(2), "t o");
  state_.ui.insertMode = 1;
  // At the very start nothing happens.
  CursorTo(1, 1);
  TypeKey(state_, key::kBackspace);
  EXPECT_EQ(Line(1), "one");
  EXPECT_EQ(state_.view.cursorCol, 1);
}

TEST_F(NotepadTest, TabTypesBlanksToTheNextMultipleOfEight) {
  SetText({"ab", "x"});
  CursorTo(1, 3);
  TypeKey(state_, key::kTab);
  EXPECT_EQ(state_.view.cursorCol, 9);
  TypeKey(state_, 'c');
  TypeKey(state_, key::kTab);
  EXPECT_EQ(state_.view.cursorCol, 17);
  TypeKey(state_, 'd');
  EXPECT_EQ(Line(1), "ab      c       d");
  // From a tab stop, a whole eight.
  CursorTo(2, 1);
  TypeKey(state_, key::kTab);
  EXPECT_EQ(state_.view.cursorCol, 9);
  EXPECT_EQ(Line(2), "        x");
}

TEST_F(NotepadTest, EnterSplitsBeforeALinkButNotInsideIt) {
  SetText({"see " + kStart + "there" + kEnd + " now", kStart + "after" + kEnd});
  const int k = AddLink(1, 5);
  const int later = AddLink(2, 1);
  CursorTo(1, 7);
  backend_.Code(key::kEnter);  // OK of the message
  TypeKey(state_, key::kEnter);
  EXPECT_EQ(Line(1), "see " + kStart + "there" + kEnd + " now");
  EXPECT_EQ(state_.document.LineCount(), 2);
  EXPECT_TRUE(backend_.ScriptDone());

  CursorTo(1, 5);
  TypeKey(state_, key::kEnter);
  EXPECT_EQ(state_.document.LineCount(), 3);
  EXPECT_EQ(Line(1), "see");
  EXPECT_EQ(Line(2), kStart + "there" + kEnd + " now");
  EXPECT_EQ(Line(3), kStart + "after" + kEnd);
  EXPECT_EQ(state_.document.LinkAt(k).line, 2);
  EXPECT_EQ(state_.document.LinkAt(k).column, 1);
  EXPECT_EQ(state_.document.LinkAt(later).line, 3);
  EXPECT_EQ(state_.view.cursorLine, 2);
  EXPECT_EQ(state_.view.cursorCol, 1);
}

TEST_F(NotepadTest, EnterInOverwriteModeOnlyAddsALineAtTheEnd) {
  SetText({"alpha", "beta"});
  state_.ui.insertMode = 0;
  CursorTo(1, 3);
  TypeKey(state_, key::kEnter);
  EXPECT_EQ(state_.document.LineCount(), 2);
  EXPECT_EQ(Line(1), "alpha");
  EXPECT_EQ(state_.view.cursorLine, 2);
  TypeKey(state_, key::kEnter);
  EXPECT_EQ(state_.document.LineCount(), 3);
  EXPECT_EQ(state_.view.cursorLine, 3);
}

TEST_F(NotepadTest, AFullEditorRefusesEnterAndPaste) {
  std::vector<std::string> lines(kLimit, "x");
  SetText(lines);
  CursorTo(5, 1);
  // The rest of a burst (a paste typed by the terminal) waits: it is
  // dropped, not typed into the lines there; the box takes the Enter that
  // comes later.
  backend_.Keys("rest of the paste").Code(key::kEnter).Keys("more").Pause(1).Code(key::kEnter);
  TypeKey(state_, key::kEnter);
  EXPECT_EQ(state_.document.LineCount(), kLimit);
  EXPECT_EQ(state_.view.cursorLine, 5);
  EXPECT_TRUE(backend_.ScriptDone());
  for (int n = 1; n <= kLimit; ++n) ASSERT_EQ(Line(n), "x") << n;
  WriteClipboard({"pasted"});
  backend_.Code(key::kEnter);
  EXPECT_TRUE(NotepadFullShownDuring([&] { PasteClipboard(state_); }));
  EXPECT_EQ(Line(5), "x");
}

TEST_F(NotepadTest, CopyWritesExactlyTheSelectedColumnsWithoutLinkMarks) {
  SetText({"123456789" + kStart + "abcdefgh" + kEnd + "XYZ"});
  AddLink(1, 10);
  WriteFile(state_.files.clipboardFile, ("old clipboard\r\n"));
  // Columns 10 to 20: the start mark, the link text, the end mark, "X".
  Select(1, 10, 1, 21);
  CopySelection(state_);
  EXPECT_EQ(Clipboard(), "abcdefghX\r\n");
  EXPECT_FALSE(state_.view.selectionActive);
  // Without marks the same span is 11 characters.
  SetText({"123456789ABCDEFGHIJKLMN"});
  Select(1, 10, 1, 21);
  CopySelection(state_);
  EXPECT_EQ(Clipboard(), "ABCDEFGHIJK\r\n");
}

TEST_F(NotepadTest, ACopyOfSeveralLinesKeepsTheirVisibleWidth) {
  SetText({"first", kStart + "second" + kEnd, "third"});
  Select(1, 4, 2, 2);
  CopySelection(state_);
  EXPECT_EQ(Clipboard(),
            Padded("first").substr(0, 78) + "\r\n" + Padded("second").substr(0, 76) + "\r\n");
  // Append to notepad from another document adds to the notepad file.
  state_.currentFile = book_.Path("ZDT00001.ZDX");
  WriteFile(state_.files.notepadFile, ("\x1bTNotepad\r\n"));
  Select(3, 1, 3, 6);
  AppendSelectionToNotepad(state_);
  EXPECT_EQ(ReadFile(state_.files.notepadFile), "\x1bTNotepad\r\nthird\r\n");
  EXPECT_FALSE(state_.view.selectionActive);
}

TEST_F(NotepadTest, AppendToNotepadInTheNotepadGoesIntoItsBuffer) {
  // Appended to the file, the lines would be lost when the notepad is
  // written back on leaving it.
  SetText({"first", "second"});
  Select(1, 1, 2, 3);
  AppendSelectionToNotepad(state_);
  EXPECT_EQ(state_.document.LineCount(), 4);
  EXPECT_EQ(Line(3), "first");
  EXPECT_EQ(Line(4), "second");
  EXPECT_FALSE(state_.view.selectionActive);
  EXPECT_FALSE(test_support::FileExists(state_.files.notepadFile));
  // A buffer that cannot take them says so and keeps them out.
  SetText(std::vector<std::string>(kLimit - 1, "x"));
  Select(1, 1, 2, 1);
  backend_.Code(key::kEnter);
  EXPECT_TRUE(NotepadFullShownDuring([&] { AppendSelectionToNotepad(state_); }));
  EXPECT_EQ(state_.document.LineCount(), kLimit - 1);
}

TEST_F(NotepadTest, AFileThatCannotBeWrittenKeepsTheSelection) {
  SetText({"some text"});
  state_.files.clipboardFile = book_.Path("no-such-dir/{ZDT}EDT.TMP");
  Select(1, 1, 1, 5);
  EXPECT_EQ(AppendSelection(state_, state_.files.clipboardFile), 99);
  std::vector<std::string> messages;
  backend_.OnKeyTaken(
      [&](const host::DosKey&) { messages.push_back(state_.ui.screen.RowText(11)); });
  backend_.Code(key::kEnter).Code(key::kEnter);
  CopySelection(state_);
  EXPECT_TRUE(state_.view.selectionActive);
  // Cut deletes nothing then.
  CutSelection(state_);
  EXPECT_EQ(Line(1), "some text");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("Error writing clipboard"), std::string::npos) << messages[0];
  // Without a selection nothing is written.
  state_.view.selectionActive = false;
  EXPECT_EQ(AppendSelection(state_, book_.Path("empty.txt")), 0);
  EXPECT_FALSE(book_.Exists("empty.txt"));
}

TEST_F(NotepadTest, CutMovesTheSelectionToTheClipboard) {
  SetText({"keep this cut that"});
  Select(1, 11, 1, 15);
  CutSelection(state_);
  EXPECT_EQ(Clipboard(), "cut \r\n");
  EXPECT_EQ(Line(1), "keep this that");
  EXPECT_FALSE(state_.view.selectionActive);
}

TEST_F(NotepadTest, PastingSeveralLinesInsertsThemBeforeTheCursorLine) {
  SetText({"top", "cursor here", kStart + "bottom" + kEnd});
  const int k = AddLink(3, 1);
  WriteClipboard({"one", "two", "three"});
  CursorTo(2, 4);
  PasteClipboard(state_);
  EXPECT_EQ(state_.document.LineCount(), 6);
  const std::string expected[] = {"top",   "one",         "two",
                                  "three", "cursor here", kStart + "bottom" + kEnd};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Line(i), expected[i - 1]) << i;
  EXPECT_EQ(state_.view.cursorLine, 2);
  EXPECT_EQ(state_.view.cursorCol, 4);
  EXPECT_EQ(state_.document.LinkAt(k).line, 6);
  EXPECT_EQ(Row(4), "\xBA" + Padded("one").substr(0, 78) + "\xB2");
}

TEST_F(NotepadTest, PastingOneLineInsertsItAtTheCursor) {
  SetText({"ab " + kStart + "x" + kEnd});
  const int k = AddLink(1, 4);
  WriteClipboard({"123"});
  CursorTo(1, 3);
  PasteClipboard(state_);
  EXPECT_EQ(Line(1), "ab123 " + kStart + "x" + kEnd);
  EXPECT_EQ(state_.document.LinkAt(k).column, 7);
  EXPECT_EQ(state_.document.LineCount(), 1);

  // Too long for the line: the line is split at the cursor first.
  const std::string t = host::RepeatChar(48, 't');
  SetText({host::RepeatChar(40, 'a') + " end"});
  WriteClipboard({t});
  CursorTo(1, 42);
  PasteClipboard(state_);
  // The paragraph is rewrapped: the word longer than the room left moves
  // down whole.
  EXPECT_EQ(Line(1), host::RepeatChar(40, 'a'));
  EXPECT_EQ(Line(2), t + " end");
  // A text that would not fit after the cursor even then is not cut: it
  // gets a line of its own before the cursor line.
  const std::string longer = host::RepeatChar(60, 't');
  SetText({host::RepeatChar(40, 'a') + " end"});
  WriteClipboard({longer});
  CursorTo(1, 42);
  PasteClipboard(state_);
  EXPECT_EQ(Line(1), longer);
  EXPECT_EQ(Line(2), host::RepeatChar(40, 'a') + " end");
  // And when the cursor stands far right of the text, the clipboard gets a
  // line of its own before the cursor line.
  SetText({host::RepeatChar(80, 'a')});
  WriteClipboard({"0123456789abcdefghij"});
  CursorTo(1, 15);
  PasteClipboard(state_);
  EXPECT_EQ(Line(1), "0123456789abcdefghij");
  EXPECT_EQ(Line(2), host::RepeatChar(77, 'a'));
  EXPECT_EQ(Line(3), "aaa");
  // A short line, the cursor far right of its text: the pasted text would
  // run past column 90, so it too gets a line of its own.
  SetText({"short"});
  WriteClipboard({longer});
  CursorTo(1, 50);
  PasteClipboard(state_);
  EXPECT_EQ(Line(1), longer);
  EXPECT_EQ(Line(2), "short");
}

TEST_F(NotepadTest, PastingMoreLinesThanTheBufferHasRoomForSaysNotepadFull) {
  std::vector<std::string> lines(kLimit - 3, "x");
  lines[4] = "cursor line";
  SetText(lines);
  WriteClipboard({"one", "two", "three", "four"});
  CursorTo(5, 1);
  backend_.Code(key::kEnter);
  EXPECT_TRUE(NotepadFullShownDuring([&] { PasteClipboard(state_); }));
  // Nothing of it is pasted, rather than the lines that fit.
  EXPECT_EQ(state_.document.LineCount(), kLimit - 3);
  EXPECT_EQ(Line(5), "cursor line");
  // Three lines fit exactly.
  WriteClipboard({"one", "two", "three"});
  PasteClipboard(state_);
  EXPECT_EQ(state_.document.LineCount(), kLimit);
  EXPECT_EQ(Line(7), "three");
  EXPECT_EQ(Line(8), "cursor line");
}

TEST_F(NotepadTest, PastingWithoutAClipboardChangesNothing) {
  SetText({"text"});
  PasteClipboard(state_);
  EXPECT_EQ(Line(1), "text");
  EXPECT_EQ(state_.document.LineCount(), 1);
}

}  // namespace
}  // namespace zdt
