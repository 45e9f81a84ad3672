// The reader's shared state: one object, created at start-up, the one owner
// of the reader's parts.  Each part is a type of its own, and a routine that
// needs only some of them takes those:
//   Document   the document shown (document.h), which keeps its own rules;
//              only LoadModule fills it, the notepad and the list commands
//              change it in place through its operations
//   View       the window, the cursor and the selection (view.h)
//   BookFiles  the names of the files (book_files.h): set at start-up and by
//              control lines, read elsewhere
//   BackStack  the places Esc returns to (back_stack.h)
//   Menus      the menu table
// with the toolkit's context (ui) and the text window the views supply.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/display_backend.h"
#include "host/printer_device.h"
#include "reader/core/back_stack.h"
#include "reader/core/book_files.h"
#include "reader/core/document.h"
#include "reader/core/undo_history.h"
#include "reader/core/view.h"
#include "reader/toolkit/ui_context.h"

namespace zdt {

constexpr int kMaxAboutLines = 5;
constexpr int kAboutLineWidth = 57;

// The menu bar: titles 1..6, each with entries 1..10 (entry 0 unused).
constexpr int kMenuCount = 6;
constexpr int kMenuEntries = 10;
constexpr int kMenuTitleWidth = 20;
constexpr int kMenuEntryWidth = 22;

struct MenuTitle {
  std::string text;  // kMenuTitleWidth bytes, blank padded
  int row = 1;
  int column = 1;
  int boxWidth = 0;  // inner width of the pull-down box
  int entryCount = 0;
};

struct MenuEntry {
  std::string text;  // kMenuEntryWidth bytes; all blanks: a separator
  char hotLetter = ' ';
  int code = 0;
  int enabled = 0;
  int helpTopic = 0;
};

struct Menus {
  std::vector<MenuTitle> titles;                // [1..kMenuCount]
  std::vector<std::vector<MenuEntry>> entries;  // [1..kMenuCount][0..kMenuEntries]
  int current = 1;                              // CurrentMenu: the last menu operated
  Menus();
};

struct ReaderState {
  // The screen toolkit's context is built on the display.  Its text window
  // is the views' (AttachViews, held in textWindow below), which calls back
  // into this state: it therefore stays in one place.
  explicit ReaderState(host::DisplayBackend& display);
  ReaderState(const ReaderState&) = delete;
  ReaderState& operator=(const ReaderState&) = delete;

  // The screen, the flags shared with the toolkit (MousePresent, MenuMode,
  // RedrawPending, InsertMode, ErrorFlag, CommandCode, LastKey) and the
  // dialog table.
  UiContext ui;

  Document document;

  View view;
  BookFiles files;

  // The document shown.
  std::string currentFile;
  std::string moduleTitle;
  // The files read after currentFile as part of the document (the
  // continuations of the contents or of the keyword index).
  std::vector<std::string> documentParts;
  // The book's title (the contents' title line), as read from bookTitleFrom.
  std::string bookTitle;
  std::string bookTitleFrom;

  // The bookmark file's lines as the bookmark list was read from it, so
  // that entries added to the file since (by this reader or another one) are
  // kept when the list is written back.  Empty unless the list was loaded.
  std::string bookmarksLoadedFrom;
  std::vector<std::string> bookmarksAsLoaded;

  BackStack backStack;

  // The notepad's edits that can be undone while it is shown (forgotten
  // when another document replaces it), and what its file holds: the
  // notepad's revision last written to it (quietly, when the keyboard is
  // idle, so that a crash loses little), and whether File > Save has the
  // notes as they are now.
  UndoHistory notepadUndo;
  bool undoIsNotepads = false;
  unsigned long notepadWrittenRevision = 0;
  bool notesSavedElsewhere = false;
  // The last attempt to leave the notepad was refused: its notes could not
  // be written (SaveListBeingLeft), so the reader stayed in it.
  bool leaveRefused = false;

  // AboutLines[1..kMaxAboutLines], each kAboutLineWidth bytes.
  std::vector<std::string> aboutLines;
  int aboutCount = 0;

  // Other settings.
  int printerType = 0;
  // The book's programs the user has let run in this run (real paths).
  std::set<std::string> programsAllowed;
  // The printer named by ZDT_PRINTER; each print job is one delivery to it.
  host::PrinterDevice printer{host::PrinterDevice::DestinationFromEnvironment()};
  std::string searchSettings = "  XX";
  Menus menus;

  // The text viewer (ui.textWindow), for the logic here that changes what
  // the window shows: a list about to be written back, a selection ended.
  // Supplied by the views; nothing is drawn without them.
  std::unique_ptr<TextWindow> textWindow;
};

// No document: LineCount 0, TopLine 1, BottomLine 1.
void ClearDocument(ReaderState& state);
// The text window the views supplied; before that, one that draws nothing.
TextWindow& WindowOf(ReaderState& state);
// The text window's lines drawn again as they stand.
void RepaintText(ReaderState& state);

}  // namespace zdt
