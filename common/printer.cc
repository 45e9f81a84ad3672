#include "common/printer.h"

#include <array>
#include <string_view>

#include "common/printer_postscript.h"
#include "host/codepage437.h"

namespace common {

namespace {

constexpr char kEsc = 0x1B;

// The page setup after the code page 437 prologue; each line followed by a
// line end.
constexpr std::array<std::string_view, 7> kPostScriptPageSetup = {
    "/Courier findfont 10 scalefont setfont     % select courier 10 point",
    "/vpos 750 def                                 % define top of page as vpos",
    "",
    "/newline",
    "{/vpos vpos 10 sub def                        % decrease vpos",
    " 20 vpos moveto } def                         % go to that line",
    "20 vpos moveto                                % vpos starts as 770",
};

// Program text: never broken at the line width.
int RawLine(host::PrinterDevice& printer, std::string_view text) {
  bool ok = printer.WriteRaw(text);
  ok = printer.WriteLineEnd() && ok;
  return ok ? 0 : 1;
}

int TextLine(host::PrinterDevice& printer, std::string_view text) {
  bool ok = printer.WriteText(text);
  ok = printer.WriteLineEnd() && ok;
  return ok ? 0 : 1;
}

int Raw(host::PrinterDevice& printer, std::string_view bytes) {
  return printer.WriteRaw(bytes) ? 0 : 1;
}

// A control byte of the book's text would be a command to a printer that
// takes escape sequences (ESC SP on an Epson sets the spacing, 0x18 cancels
// the line, ESC %-12345X starts PJL on whatever printer stands behind a
// plain text spooler); it prints as a blank, as on PostScript.
std::string BlankControls(const std::string& line) {
  std::string out = line;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

}  // namespace

std::string PostScriptEscape(const std::string& line) {
  std::string out;
  out.reserve(line.size() + 16);
  for (unsigned char c : line) {
    if (c <= 32 || c >= 253) {
      out += ' ';
    } else if (c == '(' || c == ')' || c == '\\' || c == '/') {
      out += '\\';
      out += static_cast<char>('0' + (c >> 6));
      out += static_cast<char>('0' + ((c >> 3) & 7));
      out += static_cast<char>('0' + (c & 7));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int PrinterStart(host::PrinterDevice& printer, int printerType) {
  switch (printerType) {
    case kEpsonPrinter:
      // ESC t 1: the graphics character table, code page 437.
      return Raw(printer, std::string{kEsc, 'F', kEsc, 't', '\x01'});
    case kIbmPpdsPrinter:
      return Raw(printer, "\x12");
    case kLaserJetPrinter:
      // ESC ( 10U: the PC-8 symbol set, code page 437.
      return Raw(printer, std::string{kEsc, 'E', kEsc} + "(10U");
    case kPostScriptPrinter: {
      // A printer that refuses the first line gets none of the others.
      const std::vector<std::string>& prologue = PostScriptPrologue();
      if (RawLine(printer, prologue[0]) != 0) return 1;
      int result = 0;
      for (size_t i = 1; i < prologue.size(); ++i) result |= RawLine(printer, prologue[i]);
      for (std::string_view line : kPostScriptPageSetup) result |= RawLine(printer, line);
      return result;
    }
    default:
      return 0;
  }
}

int PrinterLine(host::PrinterDevice& printer, const std::string& line, int printerType, bool bold) {
  switch (printerType) {
    case kEpsonPrinter:
    case kIbmPpdsPrinter: {
      int result = Raw(printer, std::string{kEsc, bold ? 'E' : 'F'});
      return TextLine(printer, BlankControls(line)) | result;
    }
    case kLaserJetPrinter: {
      int result = Raw(printer, std::string(1, kEsc) + (bold ? "(s3B" : "(s0B"));
      return TextLine(printer, BlankControls(line)) | result;
    }
    case kPostScriptPrinter: {
      int result = RawLine(printer, bold ? "/Courier-Bold findfont 10 scalefont setfont"
                                         : "/Courier findfont 10 scalefont setfont");
      result |= RawLine(printer, "(     " + PostScriptEscape(line) + ") show");
      result |= RawLine(printer, "newline");
      return result;
    }
    case kGenericPrinter: {
      // A spooler's text filter (lp) reads UTF-8 lines ended by LF.  The
      // lines are narrower than the width in characters, and a break by
      // bytes could cut a character in two: they go out whole.
      bool ok = printer.WriteRaw(host::Cp437ToUtf8(BlankControls(line)));
      ok = printer.WriteRaw("\n") && ok;
      return ok ? 0 : 1;
    }
    default:
      return TextLine(printer, BlankControls(line));
  }
}

int PrinterEndPage(host::PrinterDevice& printer, int printerType) {
  switch (printerType) {
    case kGenericPrinter:
      return Raw(printer, "\x0C");
    case kEpsonPrinter:
      return Raw(printer, std::string{'\x0C', kEsc, 'F'});
    case kIbmPpdsPrinter:
    case kLaserJetPrinter:
      return Raw(printer, "\x0C");
    case kPostScriptPrinter: {
      int result = RawLine(printer, "showpage");
      result |= RawLine(printer, "/vpos 750 def");
      result |= RawLine(printer, "20 vpos moveto");
      return result;
    }
    default:
      return 0;
  }
}

}  // namespace common
