// The viewer's messages, each shown on a line of its own in text mode.
#pragma once

#include <string>
#include <string_view>

namespace viewer {

std::string FileNotFoundMessage(std::string_view name);    // -1
std::string DiskFullMessage();                             // -2
std::string UnableToReadMessage(std::string_view name);    // -3
std::string NotPcxMessage();
std::string WrongFormatMessage();
std::string NoGraphicModeMessage();                        // -5
// A failure outside the viewer's own error table (the 256-colour palette
// could not be read), reported with its run-time error number.
std::string RunTimeErrorMessage(int errorNumber);
std::string CannotWritePngMessage(std::string_view name);
std::string UsageMessage();

}  // namespace viewer
