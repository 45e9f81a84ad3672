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

ChafaPixelMode PixelModeOf(ChafaTermInfo* info) {
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    return CHAFA_PIXEL_MODE_KITTY;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return CHAFA_PIXEL_MODE_ITERM2;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return CHAFA_PIXEL_MODE_SIXELS;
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
  host::PictureTerminalSize size = host::GetPictureTerminalSize();
  int cellWidth = kDefaultCellWidth, cellHeight = kDefaultCellHeight;
  if (size.widthPixels > 0 && size.heightPixels > 0) {
    cellWidth = std::max(1, size.widthPixels / size.columns);
    cellHeight = std::max(1, size.heightPixels / size.rows);
  }
  gchar** environment = g_get_environ();
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
  g_strfreev(environment);

  ChafaPixelMode pixelMode = PixelModeOf(info);
  // Character art keeps the last row free, so printing it never scrolls.
  int rows = pixelMode == CHAFA_PIXEL_MODE_SYMBOLS ? std::max(1, size.rows - 1) : size.rows;
  CellBox box = FitPictureToCells(size.columns, rows, cellWidth, cellHeight);

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, box.columns, box.rows);
  chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
  chafa_canvas_config_set_pixel_mode(config, pixelMode);
  chafa_canvas_config_set_canvas_mode(config, CanvasModeOf(info));
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, image.rgb.data(), image.width, image.height,
                               image.width * 3);
  GString* printed = chafa_canvas_print(canvas, info);

  host::PictureTerminalBegin();
  const int top = (size.rows - box.rows) / 2 + 1, left = (size.columns - box.columns) / 2 + 1;
  // Character art comes as lines ended by newlines; each starts at the
  // picture's left edge.
  std::string_view text(printed->str, printed->len);
  if (pixelMode == CHAFA_PIXEL_MODE_SYMBOLS) {
    int row = top;
    while (!text.empty()) {
      size_t end = text.find('\n');
      host::PictureTerminalMoveTo(row++, left);
      host::PictureTerminalWrite(text.substr(0, end));
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
  } else {
    host::PictureTerminalMoveTo(top, left);
    host::PictureTerminalWrite(text);
  }
  g_string_free(printed, TRUE);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);

  host::PictureTerminalWaitForKey();
  if (pixelMode == CHAFA_PIXEL_MODE_KITTY) host::PictureTerminalWrite("\x1b_Ga=d\x1b\\");
  chafa_term_info_unref(info);
  host::PictureTerminalEnd();
}

}  // namespace viewer
