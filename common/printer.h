// Printer output for the five printer types: 1 Generic, 2 Epson, 3 IBM PPDS,
// 4 HP LaserJet, 5 PostScript; any other type prints lines as plain text and
// sends nothing at the start and end of a page.  Each routine returns 1 when
// the printer failed (and sends the rest of its output as far as the device
// takes it), 0 otherwise; it never shows anything and never throws.
//
// Line text goes through the device's line width (continued on a new line
// when wider); printer commands and PostScript program text never break,
// since a break inside a PostScript string would cut an escape and spoil the
// page.  The caller ends the job on the device (PrinterDevice::EndJob).
//
// The Generic type sends UTF-8 text, lines ended by LF, a form feed at each
// page end (the reader sends none after the last page).  Code page 437
// comes out as on the screen on the others: PrinterStart selects it on the
// Epson (the graphics character table, ESC t 1) and the HP LaserJet (the PC-8
// symbol set, ESC ( 10U), and the PostScript prologue (printer_postscript.h)
// re-encodes Courier for it and draws the box characters.  Control bytes of
// a line (0-31, 127) print as blanks on every type, as they do on
// PostScript, so a book's text cannot send printer commands.
#pragma once

#include <string>

#include "host/printer_device.h"

namespace common {

constexpr int kGenericPrinter = 1;
constexpr int kEpsonPrinter = 2;
constexpr int kIbmPpdsPrinter = 3;
constexpr int kLaserJetPrinter = 4;
constexpr int kPostScriptPrinter = 5;

int PrinterStart(host::PrinterDevice& printer, int printerType);
int PrinterLine(host::PrinterDevice& printer, const std::string& line, int printerType, bool bold);
int PrinterEndPage(host::PrinterDevice& printer, int printerType);

// The line as the body of a PostScript string: blanks for control bytes and
// 253-255, octal escapes for ( ) \ /, every other byte as it is (the
// prologue's fonts print it).
std::string PostScriptEscape(const std::string& line);

}  // namespace common
