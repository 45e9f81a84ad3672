// Printing: File > Print of the current module, the selection, every module
// of the book, or the module or selection with every module it refers to,
// on the five printer types of common/printer.h.
//
// Pages: a module prints at most 58 lines on a page and starts on a new
// page; a selection prints 60 lines on a page.  The line counter belongs to
// the caller of the print routines: 1 on an empty page, 0 once a page with
// lines has ended, whose page end goes out before the next line or at the
// end of the job.  So an empty page is never ended, the job has as many
// page ends as pages, and the Generic type's form feeds stand only between
// pages (its last page needs none).
//
// Results of the print routines: 0 done, 27 cancelled (Enter, or the left
// button on the Cancel box's button), anything else a printer error.  The
// job is handed to the device (PrinterDevice::EndJob) once at its end,
// whatever its result; a job that the device could not deliver is a
// printer error.  While the device waits for a slow printer (a command that
// reads slowly or is still at work when the job ends) the Cancel button is
// polled all the same; a cancel there ends the job and the command.
//
// WorkFile holds the referenced modules of a job: one upper-case target
// name per line, in the order of first occurrence in the document, pictures
// and programs included; a list of modules prints every name in it but
// those of pictures and programs.  A work file that cannot be written is
// reported as such, not as a printer error.
#pragma once

#include <string>

#include "host/printer_device.h"
#include "reader/core/reader_state.h"

namespace zdt {

constexpr int kPrintDone = 0;
constexpr int kPrintCancelled = 27;
constexpr int kPrinterFailed = 1;

// The PRINT dialog and the job it starts (key::kShiftF7), on the given device.
void PrintDialog(ReaderState& state, host::PrinterDevice& printer);

int PrintModuleFile(ReaderState& state, host::PrinterDevice& printer, int printerType,
                    std::string& name, int& counter);
int PrintModuleList(ReaderState& state, host::PrinterDevice& printer, int printerType,
                    const std::string& list, int& counter);
int PrintSelection(ReaderState& state, host::PrinterDevice& printer, int printerType, int& counter);
// Writes the targets of the links on the document's lines (the selection's
// lines when selectionOnly is 1) to file.  Failures are trapped: ErrorFlag
// is 99 afterwards when the file could not be written.
void WriteReferencedList(ReaderState& state, const std::string& file, int selectionOnly);
// 1 when Enter was pressed or the left button is down on row within
// col ... col + width - 1; never waits.
int CancelRequested(ReaderState& state, int row, int col, int width);

}  // namespace zdt
