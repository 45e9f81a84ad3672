#include "viewer/present/chafa_terminal.h"

#include <chafa.h>

#include <algorithm>
#include <cmath>

#include "host/picture_terminal.h"

namespace viewer {

namespace {

// A cell of a terminal that does not report its pixels: twice as high as wide.
constexpr int kDefaultCellWidth = 8;
constexpr int kDefaultCellHeight = 16;

// Pixels a kitty or iTerm image is sent with at most (the terminal scales it
// to its box), and the most a sixel image may cover.
constexpr int kScaledImageWidth = 640, kScaledImageHeight = 480;
constexpr int kSixelWidth = 1280, kSixelHeight = 960;

TerminalAbilities AbilitiesOf(ChafaTermInfo* info) {
  TerminalAbilities abilities;
  abilities.kitty = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
  abilities.iterm = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE);
  abilities.sixel = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS);
  abilities.insideMultiplexer = host::InsideTerminalMultiplexer();
  return abilities;
}

ChafaPixelMode PixelModeOf(PictureOutput output) {
  switch (output) {
    case PictureOutput::kKitty:
      return CHAFA_PIXEL_MODE_KITTY;
    case PictureOutput::kIterm:
      return CHAFA_PIXEL_MODE_ITERM2;
    case PictureOutput::kSixel:
      return CHAFA_PIXEL_MODE_SIXELS;
    case PictureOutput::kCharacterArt:
      break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

ChafaCanvasMode CanvasModeOf(ChafaTermInfo* info) {
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
    return CHAFA_CANVAS_MODE_TRUECOLOR;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256))
    return CHAFA_CANVAS_MODE_INDEXED_240;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_16))
    return CHAFA_CANVAS_MODE_INDEXED_16;
  return CHAFA_CANVAS_MODE_FGBG_BGFG;
}

}  // namespace

PictureOutput ChooseOutput(const TerminalAbilities& abilities) {
  if (abilities.insideMultiplexer) return PictureOutput::kCharacterArt;
  if (abilities.kitty) return PictureOutput::kKitty;
  if (abilities.iterm) return PictureOutput::kIterm;
  if (abilities.sixel) return PictureOutput::kSixel;
  return PictureOutput::kCharacterArt;
}

PictureLayout PlanPicture(PictureOutput output, int columns, int rows, int cellWidth,
                          int cellHeight) {
  cellWidth = std::max(cellWidth, 1);
  cellHeight = std::max(cellHeight, 1);
  const bool scaledByTerminal = output == PictureOutput::kKitty || output == PictureOutput::kIterm;
  if (!scaledByTerminal) rows = std::max(1, rows - 1);
  if (output == PictureOutput::kSixel) {
    columns = std::min(columns, std::max(1, kSixelWidth / cellWidth));
    rows = std::min(rows, std::max(1, kSixelHeight / cellHeight));
  }
  PictureLayout layout{FitPictureToCells(columns, rows, cellWidth, cellHeight), cellWidth,
                       cellHeight};
  if (scaledByTerminal) {
    const double scale =
        std::min({1.0, double(kScaledImageWidth) / (layout.box.columns * cellWidth),
                  double(kScaledImageHeight) / (layout.box.rows * cellHeight)});
    layout.cellWidth = std::max(1, static_cast<int>(cellWidth * scale));
    layout.cellHeight = std::max(1, static_cast<int>(cellHeight * scale));
  }
  return layout;
}

CellBox FitPictureToCells(int columns, int rows, int cellWidth, int cellHeight) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  // Width in cells of a 4:3 picture as high as the terminal.
  double wide = 4.0 / 3.0 * rows * cellHeight / cellWidth;
  if (wide <= columns) return {std::max(1, static_cast<int>(std::lround(wide))), rows};
  double high = 3.0 / 4.0 * columns * cellWidth / cellHeight;
  return {columns, std::clamp(static_cast<int>(std::lround(high)), 1, rows)};
}

void ShowPictureInTerminal(const ScreenImage& image) {
  // First, so that a signal from now on (and in libchafa's threads) leaves
  // the terminal as it was.
  host::PictureTerminal terminal;
  host::PictureTerminalSize size = host::GetPictureTerminalSize();
  int cellWidth = kDefaultCellWidth, cellHeight = kDefaultCellHeight;
  if (size.widthPixels > 0 && size.heightPixels > 0) {
    cellWidth = std::max(1, size.widthPixels / size.columns);
    cellHeight = std::max(1, size.heightPixels / size.rows);
  }
  gchar** environment = g_get_environ();
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
  g_strfreev(environment);

  const PictureOutput output = ChooseOutput(AbilitiesOf(info));
  const PictureLayout layout = PlanPicture(output, size.columns, size.rows, cellWidth, cellHeight);
  const CellBox box = layout.box;

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, box.columns, box.rows);
  chafa_canvas_config_set_cell_geometry(config, layout.cellWidth, layout.cellHeight);
  chafa_canvas_config_set_pixel_mode(config, PixelModeOf(output));
  chafa_canvas_config_set_canvas_mode(config, CanvasModeOf(info));
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, image.rgb.data(), image.width,
                               image.height, image.width * 3);
  GString* printed = chafa_canvas_print(canvas, info);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  chafa_term_info_unref(info);

  const int top = (size.rows - box.rows) / 2 + 1, left = (size.columns - box.columns) / 2 + 1;
  std::string_view text(printed->str, printed->len);
  bool shown = true;  // false once a key or a signal stopped the drawing
  if (output == PictureOutput::kCharacterArt) {
    // Character art comes as lines ended by newlines; each starts at the
    // picture's left edge.
    int row = top;
    while (shown && !text.empty()) {
      size_t end = text.find('\n');
      shown = terminal.MoveTo(row++, left) && terminal.Write(text.substr(0, end));
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
  } else {
    shown = terminal.MoveTo(top, left) && terminal.Write(text);
  }
  g_string_free(printed, TRUE);

  // A key pressed while the picture was drawn is read here.
  terminal.WaitForKey();
  if (output == PictureOutput::kKitty) terminal.WriteClosing("\x1b_Ga=d\x1b\\");
}

}  // namespace viewer
