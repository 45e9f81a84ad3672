/*
 * Carries the printer type and destination from one run to the next through a small text file that
 * Save writes and Load reads back, both using the same two prefixes. Load changes the state line
 * by line, so what it has taken stays even if a later read fails. A RunError in either is
 * swallowed, so neither tells its caller of a failure.
 */
#include "reader/core/printer_settings.h"

#include "host/environment.h"
#include "host/files.h"
#include "host/run_error.h"
#include "reader/core/work_files.h"

namespace zdt {

namespace {

constexpr std::string_view kType = "type=";
constexpr std::string_view kDestination = "destination=";

// compare stops at the line's end, so a line shorter than the prefix is simply unequal.
bool StartsWith(const std::string& line, std::string_view prefix) {
  return line.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string PrinterSettingsFile(const BookFiles& files) { return files.tempDir + "{ZDT}PRN.TMP"; }

void LoadPrinterSettings(ReaderState& state) {
  const std::string file = PrinterSettingsFile(state.files);
  if (!host::CanOpenForReading(file)) return;
  try {
    host::TextInput in(file, AccessFor(state.files, file));
    std::string line;
    while (in.ReadLine(line, 4096)) {
      if (StartsWith(line, kType)) {
        const std::string digits = line.substr(kType.size());
        // Exactly one digit counts: "type=12" and "type=9" both leave printerType as it was.
        if (digits.size() == 1 && digits[0] >= '1' && digits[0] <= '5') state.printerType = digits[0] - '0';
      } else if (StartsWith(line, kDestination) && line.size() > kDestination.size() &&
                 host::GetEnvironment("ZDT_PRINTER").empty()) {
        // A later destination line replaces an earlier one.
        state.printer.SetDestination(line.substr(kDestination.size()));
      }
    }
  } catch (const host::RunError&) {
    // Unreadable or not the user's own: the defaults stay.
  }
}

void SavePrinterSettings(ReaderState& state) {
  const std::string file = PrinterSettingsFile(state.files);
  const std::string& destination = state.printer.Destination();
  // A destination of several lines could not be read back as one.
  if (destination.find_first_of("\r\n") != std::string::npos) return;
  try {
    host::TextOutput out(file, host::TextOutput::Mode::kReplace, 0600, AccessFor(state.files, file));
    // A type never chosen is written as "type=0", which loading passes over, so it is still 0 in
    // the next run.
    out.WriteLine(std::string(kType) + std::to_string(state.printerType));
    out.WriteLine(std::string(kDestination) + destination);
    out.Close();
  } catch (const host::RunError&) {
    // The work directory cannot take it: the next run has the defaults.
  }
}

}  // namespace zdt
