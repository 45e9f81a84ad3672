/*
 * Takes a picture from its file name to the adapter's screen, or stops with a message. ViewPcxFile
 * opens the file and hands the input to ViewPcxInput, which checks the header, picks a mode from
 * it, reads the 256-colour palette if there can be one, sets the mode, loads the colours, and then
 * decodes and draws line by line. Each failing step leaves through TextModeMessage, so a returned
 * message and text mode go together. The palette is read by offset, and the image data
 * sequentially after a Seek, so neither disturbs the other.
 */
#include "viewer/picture_viewer.h"

#include <vector>

#include "host/files.h"
#include "host/run_error.h"
#include "viewer/colour_loading.h"
#include "viewer/line_drawing.h"
#include "viewer/pcx_header.h"
#include "viewer/scan_line_decoder.h"
#include "viewer/video_modes.h"
#include "viewer/viewer_messages.h"

namespace viewer {

namespace {

// A run's count has six bits, so no run is longer than this.
constexpr long kLongestRun = 63;

std::string TextModeMessage(ViewerState& state, std::string message) {
  state.adapter.SetMode(kModeText);
  return message;
}

// Sets the mode, or 10h, or 04h; the mode in use afterwards, or nothing.
std::optional<int> SetGraphicsMode(DisplayAdapter& adapter, int chosen) {
  // Reading the mode back is how a refusal shows. When 10h itself was chosen it is simply tried
  // twice before 04h.
  for (int mode : {chosen, kModeEga, kModeCga4}) {
    adapter.SetMode(mode);
    if (adapter.GetMode() == mode) return mode;
  }
  return std::nullopt;
}

// The 12h rule points the palette registers at colour registers; an
// adapter that fell back to 10h has none behind them, and the picture would
// show fixed colours.  It gets the 10h rule, which puts the header colours
// into the palette registers themselves.
int ColourRuleMode(int chosen, int inUse) {
  if (chosen == kModeVga && inUse == kModeEga) return kModeEga;
  return chosen;
}

bool SizeIsUsable(const PcxHeader& header) {
  if (header.Width() < 1 || header.Height() < 1 || header.bytesPerLine < 1) return false;
  // With the 63 spare bytes a line may hold 32705 bytes: 4 planes of 8176 pass (32704), 4 planes
  // of 8177 do not.
  return header.planes * header.bytesPerLine + kLongestRun <= kLineBufferBytes;
}

void DecodeAndDraw(ViewerState& state, PcxInput& input, const PcxHeader& header, long maxRows,
                   int mode) {
  const LineShape shape{header.Width(), header.bitsPerPixel, header.planes, header.bytesPerLine};
  const size_t lineBytes = static_cast<size_t>(header.planes * header.bytesPerLine);
  std::vector<uint8_t> line(lineBytes + kLineReadSlack, 0);
  ScanLineDecoder decoder(input, lineBytes);
  const long screenHeight = ScreenSizeOfMode(mode).height;
  // Rows are counted in the picture's own coordinates, so the cap starts at ymin, not at 0.
  const long lastRow = std::min(header.ymax, header.ymin + maxRows - 1);
  input.Seek(kHeaderBytes);
  for (long r = header.ymin; r <= lastRow; ++r) {
    const bool whole = decoder.DecodeLine(line.data());
    const long screenRow =
        mode == kModeMcga ? r : ScreenRowOf(r, header.ymin, lastRow, screenHeight);
    // Rows off the screen are still decoded, since the next line starts wherever the run-length
    // data has got to.
    if (screenRow >= 0 && screenRow < screenHeight) {
      if (mode == kModeMcga)
        DrawLinearLine(state.adapter, line.data(), shape, screenRow);
      else if (IsPlanarMode(mode))
        DrawPlanarLine(state.adapter, line.data(), shape, screenRow);
      else
        DrawCgaLine(state.adapter, line.data(), shape, screenRow);
    }
    // A file that ends early shows what it held; the rows after it stay as
    // the mode set left them.
    if (!whole) break;
  }
}

}  // namespace

std::optional<std::string> ViewPcxFile(ViewerState& state) {
  if (!host::CanOpenForReading(state.fileName))
    return TextModeMessage(state, FileNotFoundMessage(state.fileName));
  std::unique_ptr<BlockSource> source;
  try {
    source = OpenFileSource(state.fileName);
  } catch (const host::RunError&) {
    return TextModeMessage(state, FileNotFoundMessage(state.fileName));
  }
  PcxInput input(std::move(source));
  return ViewPcxInput(state, input);
}

std::optional<std::string> ViewPcxInput(ViewerState& state, PcxInput& input) {
  PcxHeader header;
  try {
    if (input.Length() < kHeaderBytes)
      return TextModeMessage(state, UnableToReadMessage(state.fileName));
    header = ParsePcxHeader(input.ReadAt(0, kHeaderBytes));
  } catch (const host::RunError&) {
    return TextModeMessage(state, UnableToReadMessage(state.fileName));
  }
  if (header.manufacturer != kPcxManufacturer || header.encoding != kRunLengthEncoding)
    return TextModeMessage(state, NotPcxMessage());
  std::optional<ModeChoice> choice = ChooseMode(header);
  if (!choice || !SizeIsUsable(header)) return TextModeMessage(state, WrongFormatMessage());

  std::optional<std::array<uint8_t, 768>> palette256;
  // The palette sits at the end of the file but is needed for loading the colours, so it is
  // fetched ahead of the image data.
  if (header.bitsPerPixel == 8 && header.version == kPaletteVersion) {
    try {
      palette256 = FindPalette256(input);
    } catch (const host::RunError& e) {
      return TextModeMessage(state, RunTimeErrorMessage(e.Number()));
    }
  }

  std::optional<int> mode = SetGraphicsMode(state.adapter, choice->mode);
  if (!mode) return TextModeMessage(state, NoGraphicModeMessage());
  // For other versions the adapter keeps the colours that the mode set left.
  if (header.version == kPaletteVersion)
    LoadColours(ColourRuleMode(choice->mode, *mode), header, palette256, state.adapter);

  try {
    DecodeAndDraw(state, input, header, choice->maxRows, *mode);
  } catch (const host::RunError&) {
    return TextModeMessage(state, UnableToReadMessage(state.fileName));
  }
  // A failed close gives up the finished picture too, as the message returns the adapter to text
  // mode.
  try {
    input.Close();
  } catch (const host::RunError&) {
    return TextModeMessage(state, DiskFullMessage());
  }
  return std::nullopt;
}

}  // namespace viewer
