// zdkpcx: writes the picture of the sample book as a PCX file.
#include <string>

#include "host/files.h"
#include "host/run_error.h"
#include "host/standard_options.h"
#include "tools/zdkobj/std_streams.h"
#include "tools/zdkpcx/guide_picture.h"

// Standard options are answered first, then exactly one argument that is not an option is
// required, and only after that is the file opened. The result is 1 when writing fails, 0 when it
// succeeds, or whatever the option and usage helpers give.
int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "Usage: zdkpcx PICTURE.PCX\n"
      "Draws the sample guide's picture and writes it as a 256-colour PCX file.\n";
  if (auto status = host::AnswerStandardOption(argc, argv, "zdkpcx", kUsage)) return *status;
  if (argc != 2) return host::UsageError("zdkpcx", "one file name expected", kUsage);
  if (host::LooksLikeOption(argv[1])) return host::UsageError("zdkpcx", std::string("unknown option ") + argv[1], kUsage);
  try {
    host::TextOutput out(argv[1]);
    out.Write(zdkpcx::EncodePcx256(zdkpcx::DrawGuidePicture()));
    // Closed inside the try, so a RunError raised here is reported too.
    out.Close();
  } catch (const host::RunError& e) {
    zdkobj::WriteStandardError(std::string("zdkpcx: cannot write ") + argv[1] + " (error " +
                               std::to_string(e.Number()) + ")\n");
    return 1;
  }
  return 0;
}
