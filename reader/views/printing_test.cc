// Printing on a device that is a file: the bytes of each job checked
// exactly, the PRINT dialog, cancelling, and a printer that fails.
#include "reader/views/printing.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/printer.h"
#include "host/basic_text.h"
#include "host/headless_backend.h"
#include "reader/core/module_loader.h"
#include "reader/toolkit/dialogs.h"
#include "reader/toolkit/screen.h"
#include "tests/support/book_text.h"
#include "tests/support/ghostscript.h"
#include "tests/support/reader_session.h"
#include "tests/support/work_files.h"

namespace zdt {
namespace {

using test_support::Link;

const std::string kCrLf = "\r\n";
const std::string kGenericPage = "\x0C";
const std::string kEpsonStart = "\x1b" "F\x1bt\x01";
const std::string kEpsonPage =
    "\x0C\x1b"
    "F";

std::string Generic(const std::string& text) { return text + "\n"; }
std::string Epson(const std::string& text, bool bold) {
  return std::string("\x1b") + (bold ? "E" : "F") + text + kCrLf;
}

class Printing : public test_support::ReaderSession {
 protected:
  Printing() {
    book_.WriteLines("ZDT.TOC", {"\x1bTTest Book", "contents"});
    std::vector<std::string> longModule = {"\x1bTLong"};
    for (int i = 1; i <= 129; ++i) longModule.push_back("Line " + std::to_string(i));
    book_.WriteLines("ZDT00001.ZDX", longModule);
    book_.WriteLines(
        "ZDT00002.ZDX",
        {"\x1bTChapter B",
         "\x1b"
         "Cxx",
         "\x18Heading   ",
         "Go " + Link("ZDT00003.ZDX,1", "three") + " and " + Link("zdt00004.zdx,2", "four") + "   ",
         "Then " + Link("ZDT00003.ZDX,5", "three again"), "Last " + Link("PIC.PCX,1", "picture")});
    book_.WriteLines("ZDT00003.ZDX", {"\x1bTThree", "three text"});
    book_.WriteLines("ZDT00004.ZDX", {"Four text"});
    book_.WriteLines("PIC.PCX", {"PCX"});
    book_.WriteLines("ZDT.MFL",
                     {host::PadRight("ZDT00003.ZDX", 72), "MISSING.ZDX|x", "ZDT00004.ZDX|ignored"});
  }

  void Start() {
    ASSERT_TRUE(StartReader(state_, "", book_.Dir()));
    state_.printerType = 1;
  }
  void Load(const std::string& name) {
    std::string n = name;
    LoadModule(state_, n);
    state_.view.cursorLine = 1;
    state_.view.cursorCol = 1;
  }
  void Select(int line1, int col1, int line2, int col2) {
    state_.view.selectionActive = true;
    state_.view.selAnchorLine = line1;
    state_.view.selAnchorCol = col1;
    state_.view.cursorLine = line2;
    state_.view.cursorCol = col2;
  }
  // The screen rows at the moment the n-th key of the script is taken.
  void Watch(int n, int row1, int row2) {
    backend_.OnKeyTaken([this, n, row1, row2](const host::DosKey&) {
      if (++taken_ == n)
        for (int r = row1; r <= row2; ++r) seen_.push_back(state_.ui.screen.RowText(r));
    });
  }
  std::string Printed() { return book_.Read("PRN.OUT"); }
  std::string Hint() const { return host::RTrim(state_.ui.screen.RowText(25)); }

  host::PrinterDevice printer_{book_.Path("PRN.OUT")};
  int taken_ = 0;
  std::vector<std::string> seen_;
};

TEST_F(Printing, CurrentModuleOf130LinesGivesPagesOf58And58And14WithFormFeedsBetween) {
  Start();
  Load("ZDT00001.ZDX");
  // OK on the dialog; the message box's key arrives only after the job,
  // since the job's polls do not wait.
  backend_.Code(key::kEnter).Pause(1).Code(key::kEnter);
  Watch(2, 11, 11);
  PrintDialog(state_, printer_);
  std::string expected;
  std::vector<std::string> lines = {"Long"};
  for (int i = 1; i <= 129; ++i) lines.push_back("Line " + std::to_string(i));
  for (int i = 0; i < 130; ++i) {
    if (i == 58 || i == 116) expected += kGenericPage;
    expected += Generic(lines[i]);
  }
  EXPECT_EQ(Printed(), expected);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_NE(seen_[0].find("Printing complete"), std::string::npos);
  EXPECT_TRUE(backend_.ScriptDone());
}

// The PostScript job as Ghostscript reads it: the module's accented letters
// and its frame as on the screen, on the job's one page.
TEST_F(Printing, APostScriptModuleWithAccentsAndAFrameReadsBackAsOnTheScreen) {
  Start();
  book_.WriteLines("CAFE.ZDX", {"\x1bTCaf\x82 \x81" "ber alles",
                                "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
                                "\xBA " + Link("ZDT00003.ZDX,1", "Ma\xA4" "ana") + " \xBA",
                                "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC  (\xA8\xE0\xE1?)"});
  Load("CAFE.ZDX");
  state_.printerType = 5;
  backend_.Code(key::kEnter).Pause(1).Code(key::kEnter);
  PrintDialog(state_, printer_);
  test_support::PostScriptPages text = test_support::PostScriptText(Printed());
  ASSERT_TRUE(text.rendered) << text.log;
  ASSERT_EQ(text.pages.size(), 1u);
  EXPECT_EQ(text.pages[0],
            "Café über alles\n"
            "╔════════╗\n"
            "║ Mañana ║\n"
            "╚════════╝  (¿αß?)\n");
}

// The pages of a PostScript job are those of every other printer: 58, 58
// and 14 lines of a module of 130, and no empty page after them.
TEST_F(Printing, APostScriptJobOf130LinesRendersPagesOf58And58And14) {
  Start();
  Load("ZDT00001.ZDX");
  state_.printerType = 5;
  backend_.Code(key::kEnter).Pause(1).Code(key::kEnter);
  PrintDialog(state_, printer_);
  test_support::PostScriptPages text = test_support::PostScriptText(Printed());
  ASSERT_TRUE(text.rendered) << text.log;
  std::vector<std::string> pages(3);
  for (int i = 0; i < 130; ++i)
    pages[static_cast<size_t>(i / 58)] += (i == 0 ? "Long" : "Line " + std::to_string(i)) + "\n";
  EXPECT_EQ(text.pages, pages);
}

TEST_F(Printing, ModuleLinesAreTitlesHeadingsAndTextWithoutMarkupOnEpson) {
  Start();
  Load("ZDT00002.ZDX");
  int counter = 1;
  std::string name = "zdt00002.zdx";
  printer_.WriteRaw("");
  EXPECT_EQ(PrintModuleFile(state_, printer_, 2, name, counter), 0);
  EXPECT_EQ(name, book_.Dir() + "ZDT00002.ZDX");
  // The page is ended; its end goes out with the next line or the job's end.
  EXPECT_EQ(counter, 0);
  EXPECT_TRUE(printer_.EndJob());
  EXPECT_EQ(Printed(), Epson("Chapter B", true) + Epson("Heading", true) +
                           Epson("Go three and four", false) + Epson("Then three again", false) +
                           Epson("Last picture", false));
  // The hint line is cleared at the end.
  EXPECT_EQ(Hint(), "");
  // A missing module prints nothing and is no failure.
  std::string missing = "NOPE.ZDX";
  EXPECT_EQ(PrintModuleFile(state_, printer_, 2, missing, counter), 0);
  EXPECT_FALSE(printer_.JobOpen());
}

TEST_F(Printing, TheListPrintsEveryModuleBeforeItsBarAndSkipsMissingOnes) {
  Start();
  int counter = 1;
  EXPECT_EQ(PrintModuleList(state_, printer_, 1, state_.files.moduleList, counter), 0);
  EXPECT_TRUE(printer_.EndJob());
  EXPECT_EQ(Printed(), Generic("Three") + Generic("three text") + kGenericPage + Generic("Four text"));
  // A missing list: nothing.
  counter = 1;
  EXPECT_EQ(PrintModuleList(state_, printer_, 1, book_.Path("NONE.LST"), counter), 0);
  EXPECT_TRUE(printer_.EndJob());
  EXPECT_EQ(Printed(), Generic("Three") + Generic("three text") + kGenericPage + Generic("Four text"));
}

TEST_F(Printing, ReferencedListHoldsEachTargetOnceAtItsFirstLink) {
  Start();
  Load("ZDT00002.ZDX");
  WriteReferencedList(state_, state_.files.workFile, 0);
  EXPECT_EQ(state_.ui.errorFlag, 0);
  EXPECT_EQ(test_support::ReadFile(state_.files.workFile),
            "ZDT00003.ZDX\r\nZDT00004.ZDX\r\nPIC.PCX\r\n");
  // Lines 3 and 4 selected: "three" was referenced above the selection.
  Select(3, 1, 4, 5);
  WriteReferencedList(state_, state_.files.workFile, 1);
  EXPECT_EQ(test_support::ReadFile(state_.files.workFile), "PIC.PCX\r\n");
  // A work file that cannot be written is trapped.
  WriteReferencedList(state_, book_.Path("NO/SUCH/DIR"), 0);
  EXPECT_EQ(state_.ui.errorFlag, 99);
}

TEST_F(Printing, SelectionOfColumns5To9OfOneLinePrintsThoseFiveCharacters) {
  Start();
  Load("ZDT00003.ZDX");
  Select(1, 5, 1, 10);  // the cursor one past the last selected column
  int counter = 1;
  EXPECT_EQ(PrintSelection(state_, printer_, 1, counter), 0);
  EXPECT_EQ(counter, 0);
  EXPECT_TRUE(printer_.EndJob());
  EXPECT_EQ(Printed(), Generic("e tex"));
}

TEST_F(Printing, SelectionPagesHold60Lines) {
  Start();
  std::vector<std::string> lines = {"\x1bTMany"};
  for (int i = 1; i <= 125; ++i) lines.push_back("L" + std::to_string(i) + "   ");
  book_.WriteLines("MANY.ZDX", lines);
  Load("MANY.ZDX");
  Select(1, 1, 125, 3);
  int counter = 1;
  EXPECT_EQ(PrintSelection(state_, printer_, 1, counter), 0);
  EXPECT_TRUE(printer_.EndJob());
  std::string expected;
  for (int i = 1; i <= 125; ++i) {
    // The last line is cut at the selection's end column, blanks kept.
    std::string text = i == 125 ? host::Left(state_.document.Line(i), state_.view.textWidth)
                                : "L" + std::to_string(i);
    expected += Generic(text);
    if (i == 60 || i == 120) expected += kGenericPage;
  }
  EXPECT_EQ(Printed(), expected);
}

TEST_F(Printing, SelectedModulesPrintTitlePartialListingSelectionAndTheModulesItRefersTo) {
  Start();
  Load("ZDT00002.ZDX");
  state_.printerType = 2;
  Select(3, 1, 4, 1);  // lines 3 and 4, the first 78 columns of each
  // Down moves the first group from "Selected text" to "Selected modules".
  backend_.Code(key::kDown).Code(key::kEnter).Pause(1).Code(key::kEnter);
  PrintDialog(state_, printer_);
  auto cut = [this](int i) { return host::Left(state_.document.Line(i), state_.view.textWidth); };
  // Document lines 3 and 4 (control lines are not counted); "three" was
  // referenced on line 2 already, so only the picture is listed after them,
  // and a picture is not printed.
  std::string selected = Epson("Then three again", false) + Epson(StripMarkup(cut(4)), false);
  EXPECT_EQ(Printed(), kEpsonStart + Epson("Chapter B", true) + Epson("(partial listing)", false) +
                           selected + kEpsonPage);
  EXPECT_EQ(state_.printerType, 2);
  EXPECT_TRUE(backend_.ScriptDone());
}

TEST_F(Printing, DialogOffersThreeChoicesWithoutASelectionAndFiveWithOne) {
  Start();
  Load("ZDT00002.ZDX");
  state_.printerType = 0;  // not a printer type: Generic
  Watch(1, 7, 18);
  backend_.Code(key::kEsc);
  PrintDialog(state_, printer_);
  ASSERT_EQ(seen_.size(), 12u);
  EXPECT_NE(seen_[0].find(" PRINT "), std::string::npos);
  EXPECT_EQ(seen_[0].substr(11, 1) + seen_[0].substr(66, 3), "\xDA\xBF  ");
  EXPECT_EQ(seen_[1].substr(13, 1) + seen_[1].substr(41, 1), "\xDA\xDA");
  EXPECT_EQ(seen_[2].substr(15, 15), "( ) All modules");
  EXPECT_EQ(seen_[2].substr(43, 11), "(\x04) Generic");
  EXPECT_EQ(seen_[4].substr(15, 18), "(\x04) Current module");
  EXPECT_EQ(seen_[4].substr(43, 12), "( ) IBM PPDS");
  EXPECT_EQ(seen_[2].substr(43, 3), "(\x04)");
  EXPECT_EQ(seen_[6].substr(15, 20), "( ) Selected modules");
  EXPECT_EQ(seen_[6].substr(43, 20), "( ) Postscript laser");
  EXPECT_EQ(seen_[8].substr(11, 56), "\xC3" + host::RepeatChar(54, '\xC4') + "\xB4");
  EXPECT_EQ(seen_[9].substr(14, 50), std::string(kThreeButtonRow));
  EXPECT_EQ(state_.printerType, 1);
  EXPECT_EQ(Printed(), "");
  EXPECT_TRUE(backend_.ScriptDone());

  // With a selection: five choices, "Selected text" chosen.
  Select(1, 1, 2, 1);
  seen_.clear();
  taken_ = 0;
  Watch(1, 12, 12);
  backend_.Code(key::kEsc);
  PrintDialog(state_, printer_);
  EXPECT_EQ(seen_[0].substr(15, 17), "(\x04) Selected text");
  EXPECT_EQ(state_.ui.dialog[1].count, 5);
}

TEST_F(Printing, ThePrinterChosenStaysAfterCancel) {
  Start();
  Load("ZDT00003.ZDX");
  // Tab to the printer group, Down three times to HP LaserJet, Esc.
  backend_.Code(key::kTab).Code(key::kDown).Code(key::kDown).Code(key::kDown).Code(key::kEsc);
  PrintDialog(state_, printer_);
  EXPECT_EQ(state_.printerType, 4);
  EXPECT_EQ(Printed(), "");
  // The next dialog starts on it.
  Watch(1, 12, 12);
  backend_.Code(key::kEsc);
  PrintDialog(state_, printer_);
  EXPECT_EQ(seen_[0].substr(43, 15), "(\x04) HP Laserjet");
}

TEST_F(Printing, EnterWhilePrintingCancelsAfterTheCurrentLine) {
  Start();
  Load("ZDT00001.ZDX");
  // The job polls once per line: five other keys are taken and dropped,
  // the Enter at the sixth line cancels.
  backend_.Code(key::kEnter).Keys("abcde").Code(key::kEnter).Pause(1).Code(key::kEnter);
  Watch(8, 11, 11);
  PrintDialog(state_, printer_);
  std::string expected = Generic("Long");
  for (int i = 1; i <= 5; ++i) expected += Generic("Line " + std::to_string(i));
  EXPECT_EQ(Printed(), expected);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_NE(seen_[0].find("Printing cancelled"), std::string::npos);
  EXPECT_EQ(Hint(), "Printing cancelled");
  EXPECT_TRUE(backend_.ScriptDone());
}

TEST_F(Printing, AClickOnTheCancelButtonCancelsAndOneBesideItDoesNot) {
  Start();
  Load("ZDT00003.ZDX");
  backend_.Press(14, 30);  // left of the button: printing goes on
  int counter = 1;
  std::string name = "ZDT00003.ZDX";
  EXPECT_EQ(PrintModuleFile(state_, printer_, 1, name, counter), 0);
  backend_.Release(14, 30);
  EXPECT_EQ(state_.ui.screen.Text(14, 36, 11), std::string(" \xAE Cancel \xAF"));
  backend_.Press(14, 45);
  counter = 1;
  EXPECT_EQ(PrintModuleFile(state_, printer_, 1, name, counter), kPrintCancelled);
  backend_.Release(14, 45);
  printer_.EndJob();
  // The release is read at the first line, the press on the button at the
  // second; a cancelled module gets no page end.
  EXPECT_EQ(Printed(), Generic("Three") + Generic("three text") + Generic("Three") + Generic("three text"));
  // A selection is cancelled the same way, and still ends its page.
  Select(1, 1, 2, 5);
  backend_.Click(14, 36);
  counter = 1;
  EXPECT_EQ(PrintSelection(state_, printer_, 1, counter), kPrintCancelled);
  EXPECT_EQ(Hint(), "Printing cancelled");
}

TEST_F(Printing, APrinterCommandThatFailsGivesThePrinterMessage) {
  Start();
  Load("ZDT00003.ZDX");
  for (int type = 1; type <= 5; ++type) {
    host::PrinterDevice failing(type % 2 == 1 ? "|false" : "|cat >/dev/null; false");
    state_.printerType = type;
    taken_ = 0;
    seen_.clear();
    Watch(2, 11, 11);
    backend_.Code(key::kEnter).Pause(1).Code(key::kEnter);
    PrintDialog(state_, failing);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_NE(seen_[0].find("ERROR: printer not responding"), std::string::npos) << type;
    EXPECT_EQ(Hint(), "Please check your printer...") << type;
  }
  // A printer that cannot be opened fails at the start of the job.
  host::PrinterDevice missing(book_.Path("NO/SUCH/PRN"));
  state_.printerType = 2;
  EXPECT_EQ(common::PrinterStart(missing, 2), 1);
  missing.EndJob();
  taken_ = 0;
  seen_.clear();
  Watch(2, 11, 11);
  backend_.Code(key::kEnter).Pause(1).Code(key::kEnter);
  PrintDialog(state_, missing);
  EXPECT_NE(seen_[0].find("ERROR: printer not responding"), std::string::npos);
}

TEST_F(Printing, ReferencedModulesPrintTheModuleThenEveryModuleItRefersToOnce) {
  Start();
  Load("ZDT00002.ZDX");
  backend_.Code(key::kUp).Code(key::kEnter).Pause(1).Code(key::kEnter);
  PrintDialog(state_, printer_);
  // PIC.PCX is listed but not printed.
  EXPECT_EQ(Printed(), Generic("Chapter B") + Generic("Heading") + Generic("Go three and four") +
                           Generic("Then three again") + Generic("Last picture") + kGenericPage +
                           Generic("Three") + Generic("three text") + kGenericPage +
                           Generic("Four text"));
}

TEST_F(Printing, AListPrintsNoPictureOrProgramButModulesInADirectoryWithADot) {
  Start();
  book_.Write("KIT.PCX", std::string("\x0A\x05\x01\x08\x1A garbage", 13));
  book_.WriteLines("SETUP.EXE", {"MZ program"});
  book_.WriteLines("TOOL.COM", {"program"});
  book_.WriteLines("OLD.COM/PAGE.ZDX", {"Page text"});
  book_.WriteLines("LIST.TMP", {"kit.pcx", "SETUP.EXE", "TOOL.COM|x", "OLD.COM/PAGE.ZDX"});
  int counter = 1;
  EXPECT_EQ(PrintModuleList(state_, printer_, 1, book_.Path("LIST.TMP"), counter), 0);
  EXPECT_TRUE(printer_.EndJob());
  EXPECT_EQ(Printed(), Generic("Page text"));
}

TEST_F(Printing, AWorkFileThatCannotBeWrittenIsNoPrinterError) {
  Start();
  Load("ZDT00002.ZDX");
  state_.files.workFile = book_.Path("NO/SUCH/DIR/{ZDT}WRK.TMP");
  // Referenced modules: the current module prints, then the list fails.
  Watch(3, 11, 11);
  backend_.Code(key::kUp).Code(key::kEnter).Pause(1).Code(key::kEnter);
  PrintDialog(state_, printer_);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_NE(seen_[0].find("Error writing list of referenced modules"), std::string::npos);
  EXPECT_EQ(Hint(), "");
  EXPECT_EQ(Printed(), Generic("Chapter B") + Generic("Heading") + Generic("Go three and four") +
                           Generic("Then three again") + Generic("Last picture"));
  // Selected modules: the list comes first, nothing is printed.
  Select(3, 1, 4, 1);
  taken_ = 0;
  seen_.clear();
  Watch(3, 11, 11);
  backend_.Code(key::kDown).Code(key::kEnter).Pause(1).Code(key::kEnter);
  PrintDialog(state_, printer_);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_NE(seen_[0].find("Error writing list of referenced modules"), std::string::npos);
  EXPECT_TRUE(backend_.ScriptDone());
}

// A printer command that is still at work when the job ends: the Cancel
// box stays up and answers, and a cancel ends the command.
TEST_F(Printing, ACancelWhileTheCommandWorksEndsTheJobAsCancelled) {
  Start();
  Load("ZDT00003.ZDX");
  host::PrinterDevice slow("|cat > '" + book_.Path("SLOW.OUT") + "'; sleep 30");
  // OK; the two lines take a key each (dropped); the Enter arrives while
  // the command works; then the message.
  std::vector<std::string> box;
  backend_.Code(key::kEnter).Keys("ab").Code(key::kEnter).Pause(1).Code(key::kEnter);
  backend_.OnKeyTaken([&](const host::DosKey&) {
    if (++taken_ == 4) box.push_back(state_.ui.screen.Text(14, 36, 11));
    if (taken_ == 5) seen_.push_back(state_.ui.screen.RowText(11));
  });
  PrintDialog(state_, slow);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0], std::string(" \xAE Cancel \xAF"));
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_NE(seen_[0].find("Printing cancelled"), std::string::npos);
  EXPECT_EQ(Hint(), "Printing cancelled");
  EXPECT_TRUE(slow.Cancelled());
  EXPECT_FALSE(slow.JobOpen());
  // The command had its input before it was ended.
  EXPECT_EQ(book_.Read("SLOW.OUT"), Generic("Three") + Generic("three text"));
  EXPECT_TRUE(backend_.ScriptDone());
}

}  // namespace
}  // namespace zdt
