// zdtp: shows one PCX picture on an emulated display adapter, in the terminal
// until a key is pressed, or writes the emulated screen as a PNG file.
// Exit status 0 after a picture, 1 after a message.
#include <string>
#include <string_view>
#include <vector>

#include "host/console.h"
#include "host/standard_options.h"
#include "host/environment.h"
#include "host/picture_terminal.h"
#include "host/run_error.h"
#include "viewer/command_line.h"
#include "viewer/picture_viewer.h"
#include "viewer/present/chafa_terminal.h"
#include "viewer/present/png_writer.h"
#include "viewer/screen_image.h"
#include "viewer/video_modes.h"
#include "viewer/viewer_messages.h"


namespace {

constexpr const char* kUsage =
    "Usage: zdtp [PICTURE]\n"
    "       zdtp --png OUT.png [PICTURE]\n"
    "Shows a PCX picture as a DOS PC's display adapter did (CGA, EGA, VGA or MCGA\n"
    "modes), scaled to the terminal, until a key is pressed.  The reader zdt starts\n"
    "it for links to pictures.\n"
    "\n"
    "  PICTURE        the PCX file (\".pcx\" is added to a name without a period);\n"
    "                 without it zdtp asks for the name\n"
    "  --png OUT.png  write the emulated screen to OUT.png instead, and wait for\n"
    "                 nothing\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "  --             ends the options: PICTURE may begin with \"-\"\n"
    "\n"
    "Environment:\n"
    "  ZDTP_ADAPTER  the adapter emulated: vga (default), ega or cga\n"
    "  TERM          decides between sixel, kitty or iTerm images and character art\n"
    "\n"
    "\n"
    "Messages go to standard error (\"zdtp: ...\" unless that is the terminal).\n"
    "Exit status: 0 after a picture, 1 after a message, 2 for a wrong command\n"
    "line.  See zdtp(1).\n";

// The viewer's messages go to standard error, named by the program unless
// that is the terminal the picture was shown on.
int ShowMessage(const std::string& message) {
  host::ConsoleFlush();
  host::ConsoleWriteMessage(host::ErrorIsDrawnScreen() ? "" : "zdtp", message);
  return 1;
}

int Run(const std::vector<std::string>& args) {
  viewer::CommandLine line = viewer::ParseCommandLine(args);
  if (!line.valid) return host::UsageError("zdtp", line.problem, viewer::UsageMessage());
  host::TurnFlowControlOff();  // Ctrl+S is a key here, never a stop of the output
  viewer::ViewerState state(viewer::AdapterKindFromName(host::GetEnvironment("ZDTP_ADAPTER")));
  // A script asking for a PNG keeps its terminal as it was.
  if (!line.pngFile) host::ConsoleClearScreen();
  std::string name = line.picture ? *line.picture : viewer::PromptForFileName();
  state.fileName = viewer::WithPcxExtension(name);

  if (std::optional<std::string> message = viewer::ViewPcxFile(state)) return ShowMessage(*message);

  viewer::ScreenImage image = viewer::RenderScreen(state.adapter);
  if (line.pngFile) {
    try {
      viewer::WritePngFile(*line.pngFile, image);
    } catch (const host::RunError&) {
      state.adapter.SetMode(viewer::kModeText);
      return ShowMessage(viewer::CannotWritePngMessage(*line.pngFile));
    }
  } else if (host::StdoutIsTerminal()) {
    viewer::ShowPictureInTerminal(image);
  }
  state.adapter.SetMode(viewer::kModeText);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = host::AnswerStandardOption(argc, argv, "zdtp", kUsage)) return *status;
  std::vector<std::string> args(argv + 1, argv + argc);
  int status;
  try {
    status = Run(args);
  } catch (const host::RunError& e) {
    status = ShowMessage(viewer::RunTimeErrorMessage(e.Number()));
  }
  return host::FinishOutput("zdtp", status);
}
