/*
 * Builds the viewer's message texts, some around a file name or an error number. No text ends in a
 * newline, so the code that prints one has to add it.
 */
#include "viewer/viewer_messages.h"

#include "host/basic_text.h"

namespace viewer {

// The view is copied into a std::string because operator+ does not join a string with a
// string_view.
std::string FileNotFoundMessage(std::string_view name) {
  return "ZDTP Error (-1) file " + std::string(name) + " not found.";
}

std::string DiskFullMessage() { return "ZDTP Error (-2) disk full error"; }

std::string UnableToReadMessage(std::string_view name) {
  return "ZDTP Error (-3) unable to read file " + std::string(name) + ".";
}

std::string NotPcxMessage() { return "This is not a valid PCX image file."; }

std::string WrongFormatMessage() {
  return "PCX file is in wrong format - It must be a CGA, EGA, VGA, or MCGA image";
}

std::string NoGraphicModeMessage() {
  return "ZDTP Error (-5) required graphic mode not supported by your video hardware";
}

// The literal has no blank before the number, so any gap between them has to come from host::Str.
std::string RunTimeErrorMessage(int errorNumber) {
  return "ZDTP run-time error" + host::Str(errorNumber);
}

std::string CannotWritePngMessage(std::string_view name) {
  return "ZDTP Error: unable to write file " + std::string(name) + ".";
}

std::string UsageMessage() { return "Usage: zdtp [--png OUT.png] [PICTURE.PCX]"; }

}  // namespace viewer
