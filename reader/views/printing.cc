#include "reader/views/printing.h"

#include <unordered_set>

#include "common/file_utils.h"
#include "common/printer.h"
#include "host/basic_text.h"
#include "host/files.h"
#include "reader/core/document_cursor.h"
#include "reader/core/module_loader.h"
#include "reader/core/printer_settings.h"
#include "reader/core/work_files.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/error_traps.h"
#include "reader/toolkit/hint_line.h"
#include "reader/toolkit/popup_help.h"
#include "reader/toolkit/screen.h"
#include "reader/views/text_viewer.h"

namespace zdt {

namespace {

using host::InStr;
using host::Left;
using host::Mid;
using host::RTrim;

// The counter starts at 1 and names the line about to be printed. Modules test it before a line
// and the selection after one, so the two limits give 58 and 60 lines to a page.
constexpr int kPrinterWidth = 132;
constexpr int kModuleLinesPerPage = 58;
constexpr int kSelectionLinesPerPage = 60;
constexpr std::string_view kCancelBoxText = "    Printing    ";
// The Cancel button of the cancel box.
constexpr int kCancelRow = 14, kCancelColumn = 36, kCancelWidth = 10;

// The values are the positions of the rows in the "Print" box of the dialog, since the radio
// control returns the row number as text. Reordering the rows means renumbering these.
constexpr int kChoiceAll = 1, kChoiceReferenced = 2, kChoiceCurrent = 3, kChoiceSelection = 4,
              kChoiceSelectedModules = 5;

// A job whose list of referenced modules could not be written: the printer
// is not to blame.
constexpr int kWorkFileFailed = kErrorFlagFailed;

// While the device waits for a slow printer, the Cancel button stays alive.
class CancelWhileWaiting {
 public:
  // The hook captures the state by reference, so this object must not outlive it. The destructor
  // removes the hook, which keeps a later wait of the same printer from polling a button that is
  // no longer shown.
  CancelWhileWaiting(ReaderState& state, host::PrinterDevice& printer) : printer_(printer) {
    printer_.SetWaitHook(
        [&state] { return CancelRequested(state, kCancelRow, kCancelColumn, kCancelWidth) != 0; });
  }
  ~CancelWhileWaiting() { printer_.SetWaitHook(nullptr); }
  CancelWhileWaiting(const CancelWhileWaiting&) = delete;
  CancelWhileWaiting& operator=(const CancelWhileWaiting&) = delete;

 private:
  host::PrinterDevice& printer_;
};

// Draws only the fixed parts. The rows and columns must agree with the controls PrintDialog sets
// up: the choices start at row 9, columns 16 and 44, and the buttons stand at row 16, column 15.
// The pointer stays hidden until PrintDialog shows it again.
void DrawPrintDialog(UiContext& ui) {
  HidePointer(ui);
  DrawBox(ui, 7, 12, 56, 11, "PRINT", 1);
  DrawBox(ui, 8, 14, 26, 7, "Print", 0);
  constexpr std::string_view kChoices[] = {"( ) All modules", "( ) Referenced modules",
                                           "( ) Current module", "( ) Selected text",
                                           "( ) Selected modules"};
  for (int i = 0; i < 5; ++i) WriteInBox(ui, 9 + i, 16, kChoices[i]);
  DrawBox(ui, 8, 42, 24, 7, "Printer", 0);
  constexpr std::string_view kPrinters[] = {"( ) Generic", "( ) Epson dot matrix", "( ) IBM PPDS",
                                            "( ) HP Laserjet", "( ) Postscript laser"};
  for (int i = 0; i < 5; ++i) WriteInBox(ui, 9 + i, 44, kPrinters[i]);
  WriteInBox(ui, 15, 12, BoxSeparator(54));
  WriteInBox(ui, 16, 15, kThreeButtonRow);
}

int Choice(const DialogControl& control) { return static_cast<int>(host::Val(control.value)); }

// Page ends.  The line counter is 1 on an empty page and 0 when a page has
// been ended but its end is not sent yet: it goes out before the next line,
// or as the job ends (FinishJob), so that no job ends with an empty sheet
// and the plain text of the Generic type has form feeds only between pages.
int PrintLine(host::PrinterDevice& printer, int printerType, const std::string& text, bool bold,
              int& counter) {
  int r = 0;
  if (counter == 0) {
    r = common::PrinterEndPage(printer, printerType);
    counter = 1;
  }
  r |= common::PrinterLine(printer, text, printerType, bold);
  ++counter;
  return r;
}

// The page ends once it holds a line; an empty page is not ended again.
void EndPage(int& counter) {
  if (counter > 1) counter = 0;
}

// The last page's end, where the type needs one.
int FinishJob(host::PrinterDevice& printer, int printerType, int counter) {
  if (printerType == common::kGenericPrinter || counter == 1) return 0;
  return common::PrinterEndPage(printer, printerType);
}

// The lines of one module, while r is 0.  A module that cannot be read
// prints nothing, as a missing one does, rather than ending the reader.
void PrintLines(ReaderState& state, host::PrinterDevice& printer, int printerType,
                const std::string& name, int& counter, int& r) {
  try {
    host::TextInput in(name);
    std::string line;
    while (r == 0 && in.ReadLine(line)) {
      if (counter > kModuleLinesPerPage) EndPage(counter);
      {
        bool print = true;
        bool bold = false;
        std::string text;
        if (line.size() >= 2 && line[0] == '\x1b' && line[1] == 'T') {
          text = StripMarkup(RTrim(Mid(line, 3)));
          bold = true;
        } else if (!line.empty() && line[0] == '\x18') {
          text = StripMarkup(RTrim(Mid(line, 2)));
          bold = true;
        } else if (!line.empty() && line[0] == '\x1b') {
          print = false;
        } else {
          text = StripMarkup(RTrim(line));
        }
        if (print) r = PrintLine(printer, printerType, text, bold, counter);
      }
      if (CancelRequested(state, kCancelRow, kCancelColumn, kCancelWidth) != 0) r = kPrintCancelled;
    }
    in.Close();
  } catch (const host::RunError&) {
    // Unreadable: what was printed stays printed, the job goes on.
  }
}

int RunJob(ReaderState& state, host::PrinterDevice& printer, int choice) {
  const int type = state.printerType;
  if (common::PrinterStart(printer, type) != 0) return kPrinterFailed;
  int counter = 1;
  int result = 0;
  std::string current = state.currentFile;
  switch (choice) {
    case kChoiceAll:
      result = PrintModuleList(state, printer, type, state.files.moduleList, counter);
      break;
    case kChoiceReferenced:
      result = PrintModuleFile(state, printer, type, current, counter);
      if (result == 0) {
        WriteReferencedList(state, state.files.workFile, 0);
        if (state.ui.errorFlag != 0) result = kWorkFileFailed;
      }
      if (result == 0)
        result = PrintModuleList(state, printer, type, state.files.workFile, counter);
      break;
    case kChoiceCurrent:
      result = PrintModuleFile(state, printer, type, current, counter);
      break;
    case kChoiceSelection:
      result = PrintSelection(state, printer, type, counter);
      break;
    case kChoiceSelectedModules:
      WriteReferencedList(state, state.files.workFile, 1);
      if (state.ui.errorFlag != 0) result = kWorkFileFailed;
      if (result == 0) result = PrintLine(printer, type, state.moduleTitle, true, counter);
      if (result == 0) result = PrintLine(printer, type, "(partial listing)", false, counter);
      counter = 2;
      if (result == 0) result = PrintSelection(state, printer, type, counter);
      if (result == 0)
        result = PrintModuleList(state, printer, type, state.files.workFile, counter);
      break;
    default:
      break;
  }
  if (result == 0) result = FinishJob(printer, type, counter);
  return result;
}

}  // namespace

void PrintDialog(ReaderState& state, host::PrinterDevice& printer) {
  UiContext& ui = state.ui;
  int button;
  do {
    CentredBoxes centred(ui);
    DrawPrintDialog(ui);
    if (state.printerType < 1 || state.printerType > 5) state.printerType = 1;
    ui.dialog[1] = {
        'R', 9, 16, 22, state.view.selectionActive ? 5 : 3, state.view.selectionActive ? "4" : "3"};
    ui.dialog[2] = {'R', 9, 44, 20, 5, std::to_string(state.printerType)};
    ui.dialog[3] = {'O', 16, 15, 10, 3, "1"};
    ShowPointer(ui);
    button = RunDialog(ui, 3);
    if (button == 3) {
      ShowPopupHelp(ui, 104);
      RepaintAfterBox(state);
    }
  } while (button == 3);

  int type = Choice(ui.dialog[2]);
  if (type >= 1 && type <= 5) state.printerType = type;
  SavePrinterSettings(state);
  if (button != 1) {
    RepaintAfterBox(state);
    return;
  }

  ShowHint(ui, "Please wait");
  int result;
  {
    CancelWhileWaiting cancel(state, printer);
    result = RunJob(state, printer, Choice(ui.dialog[1]));
    // The job is delivered whatever became of it (a cancelled one ends the
    // command); bytes that could not be delivered make a finished job a
    // failed one.  A cancel while the device waited stops a job as Enter
    // between lines does.
    if (result == kPrintCancelled) printer.CancelJob();
    bool delivered = printer.EndJob();
    if (printer.Cancelled())
      result = kPrintCancelled;
    else if (!delivered && result == 0)
      result = kPrinterFailed;
  }

  if (result == kPrintCancelled) {
    ShowHint(ui, "Printing cancelled");
    MessageBoxHelp(ui, "Printing cancelled", 12);
  } else if (result == kWorkFileFailed) {
    ShowHint(ui, "");
    MessageBoxHelp(ui, "Error writing list of referenced modules", 9);
  } else if (result != 0) {
    ShowHint(ui, "Please check your printer...");
    MessageBoxHelp(ui, "ERROR: printer not responding", 7);
  } else {
    MessageBoxHelp(ui, "Printing complete", 8);
  }
  RepaintAfterBox(state);
}

int PrintModuleFile(ReaderState& state, host::PrinterDevice& printer, int printerType,
                    std::string& name, int& counter) {
  name = QualifyFileName(state.files, name);
  printer.SetWidth(kPrinterWidth);
  if (!CanReadFile(state.files, name)) return 0;  // missing, or outside the book
  ShowCancelBox(state.ui, kCancelBoxText);
  int r = 0;
  PrintLines(state, printer, printerType, name, counter, r);
  if (r == 0) EndPage(counter);
  ShowHint(state.ui, "");
  return r;
}

int PrintModuleList(ReaderState& state, host::PrinterDevice& printer, int printerType,
                    const std::string& list, int& counter) {
  int result = 0;
  std::string listName = list;
  if (common::FileExists(listName) != 0) {
    try {
      host::TextInput in(listName);
      std::string line;
      while (result == 0 && in.ReadLine(line)) {
        long bar = InStr(line, "|");
        std::string name = bar > 0 ? Left(line, bar - 1) : line;
        name = QualifyFileName(state.files, name);
        if (IsPictureOrProgram(name)) continue;  // printed, they would be pages of garbage
        ShowHint(state.ui, "Printing " + name);
        result = PrintModuleFile(state, printer, printerType, name, counter);
      }
      in.Close();
    } catch (const host::RunError&) {
      // A list that cannot be read ends the list; what was printed stands.
    }
  }
  return result;
}

int PrintSelection(ReaderState& state, host::PrinterDevice& printer, int printerType,
                   int& counter) {
  printer.SetWidth(kPrinterWidth);
  ShowCancelBox(state.ui, kCancelBoxText);
  int line1, col1, line2, col2;
  GetSelectionRange(state.view, line1, col1, line2, col2);
  line1 = std::max(line1, 1);
  bool failed = false;
  bool cancelled = false;
  for (int i = line1; i <= line2 && !failed && !cancelled; ++i) {
    const std::string& line = state.document.Line(i);
    std::string text;
    if (line1 == line2)
      text = Mid(line, col1, std::max(0, col2 - col1 + 1));
    else if (i == line1)
      text = RTrim(Mid(line, col1));
    else if (i == line2)
      text = Left(line, col2);
    else
      text = RTrim(line);
    failed = PrintLine(printer, printerType, StripMarkup(text), false, counter) != 0;
    if (counter > kSelectionLinesPerPage) EndPage(counter);
    if (CancelRequested(state, kCancelRow, kCancelColumn, kCancelWidth) != 0) {
      cancelled = true;
      ShowHint(state.ui, "Printing cancelled");
    }
  }
  EndPage(counter);
  if (failed) return kPrinterFailed;
  return cancelled ? kPrintCancelled : kPrintDone;
}

void WriteReferencedList(ReaderState& state, const std::string& file, int selectionOnly) {
  int first = 1, last = state.document.LineCount();
  if (selectionOnly == 1) {
    int col1, col2;
    GetSelectionRange(state.view, first, col1, last, col2);
  }
  FlagErrorTrap(state.ui, [&] {
    host::TextOutput out(file);
    // A name is listed at its first link in the document, so a name seen
    // before the range is not listed again from inside it.
    std::unordered_set<std::string> seen;
    for (int k = 1; k <= state.document.LinkCount(); ++k) {
      const Link& link = state.document.LinkAt(k);
      std::string name = host::UCase(host::Trim(link.target));
      if (seen.insert(name).second && link.line >= first && link.line <= last) out.WriteLine(name);
    }
    out.Close();
  });
}

int CancelRequested(ReaderState& state, int row, int col, int width) {
  UiContext& ui = state.ui;
  // The button is the cancel box's, centred with it.
  CentredBoxes centred(ui);
  CursorOn(ui, row, col + 2, ui.insertMode);
  int key = InKey(ui);
  if (key == key::kEnter) return 1;
  if (ui.mousePresent) {
    host::MouseDriver& mouse = ui.Mouse();
    int buttons = common::MouseButtons(mouse, 0);
    int pointerRow = PointerRow(ui);
    int pointerCol = PointerColumn(ui);
    // A click whose release arrived with its press is a press all the same.
    bool down = buttons == 1 || key == key::kLeftClick;
    if (down && pointerRow == row && pointerCol >= col && pointerCol < col + width) return 1;
  }
  return 0;
}

}  // namespace zdt
