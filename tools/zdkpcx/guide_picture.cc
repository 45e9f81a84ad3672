/*
 * Draws a fixed 320 by 200 picture of five boxes joined by arrows, with no input from outside. The
 * pixels are palette numbers, one byte each, so the palette is set as well as the pixels. Painting
 * goes from back to front, background, title, then each shadow, box and arrow, and what is painted
 * later covers what is there. All of it ends in Canvas::Set, which drops points outside the image.
 */
#include "tools/zdkpcx/guide_picture.h"

#include <map>
#include <string>

namespace zdkpcx {

namespace {

constexpr int kWidth = 320, kHeight = 200;

// Colour numbers of the picture.
enum Colour : uint8_t { kBoxFill = 1, kBoxEdge = 2, kInk = 3, kArrow = 4, kTitle = 5, kShadow = 6 };
constexpr uint8_t kSkyFirst = 16;  // 16 ... 115: the background, dark to light
constexpr int kSkySteps = 100;

// 5 x 7 letters, one row per byte, bit 4 the leftmost column.
const std::map<char, std::array<uint8_t, 7>>& Font() {
  static const std::map<char, std::array<uint8_t, 7>> font = {
      {' ', {0, 0, 0, 0, 0, 0, 0}},
      {'A', {14, 17, 17, 31, 17, 17, 17}},  {'B', {30, 17, 17, 30, 17, 17, 30}},
      {'C', {14, 17, 16, 16, 16, 17, 14}},  {'D', {30, 17, 17, 17, 17, 17, 30}},
      {'E', {31, 16, 16, 30, 16, 16, 31}},  {'F', {31, 16, 16, 30, 16, 16, 16}},
      {'G', {14, 17, 16, 23, 17, 17, 15}},  {'H', {17, 17, 17, 31, 17, 17, 17}},
      {'I', {14, 4, 4, 4, 4, 4, 14}},       {'J', {7, 2, 2, 2, 2, 18, 12}},
      {'K', {17, 18, 20, 24, 20, 18, 17}},  {'L', {16, 16, 16, 16, 16, 16, 31}},
      {'M', {17, 27, 21, 21, 17, 17, 17}},  {'N', {17, 17, 25, 21, 19, 17, 17}},
      {'O', {14, 17, 17, 17, 17, 17, 14}},  {'P', {30, 17, 17, 30, 16, 16, 16}},
      {'Q', {14, 17, 17, 17, 21, 18, 13}},  {'R', {30, 17, 17, 30, 20, 18, 17}},
      {'S', {15, 16, 16, 14, 1, 1, 30}},    {'T', {31, 4, 4, 4, 4, 4, 4}},
      {'U', {17, 17, 17, 17, 17, 17, 14}},  {'V', {17, 17, 17, 17, 17, 10, 4}},
      {'W', {17, 17, 17, 21, 21, 21, 10}},  {'X', {17, 17, 10, 4, 10, 17, 17}},
      {'Y', {17, 17, 10, 4, 4, 4, 4}},      {'Z', {31, 1, 2, 4, 8, 16, 31}},
      {'0', {14, 17, 19, 21, 25, 17, 14}},  {'1', {4, 12, 4, 4, 4, 4, 14}},
      {'2', {14, 17, 1, 2, 4, 8, 31}},      {'3', {30, 1, 1, 14, 1, 1, 30}},
      {'4', {2, 6, 10, 18, 31, 2, 2}},      {'5', {31, 16, 30, 1, 1, 17, 14}},
      {'6', {6, 8, 16, 30, 17, 17, 14}},    {'7', {31, 1, 2, 4, 8, 8, 8}},
      {'8', {14, 17, 17, 14, 17, 17, 14}},  {'9', {14, 17, 17, 15, 1, 2, 12}},
      {'+', {0, 4, 4, 31, 4, 4, 0}},        {'-', {0, 0, 0, 31, 0, 0, 0}},
      {'.', {0, 0, 0, 0, 0, 12, 12}},       {'/', {1, 1, 2, 4, 8, 16, 16}},
      {'(', {2, 4, 8, 8, 8, 4, 2}},         {')', {8, 4, 2, 2, 2, 4, 8}},
  };
  return font;
}

class Canvas {
 public:
  // The canvas keeps a reference, so the image must outlive it. Its size and pixels must be set
  // before anything is drawn, as Set checks against the size alone.
  explicit Canvas(Image& image) : image_(image) {}

  void Set(int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    image_.pixels[static_cast<size_t>(y) * image_.width + x] = colour;
  }
  // Both corners belong to the area: equal y values paint one row, and an end before its start
  // paints nothing.
  void Fill(int x0, int y0, int x1, int y1, uint8_t colour) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Set(x, y, colour);
  }
  void Frame(int x0, int y0, int x1, int y1, uint8_t colour) {
    Fill(x0, y0, x1, y0, colour);
    Fill(x0, y1, x1, y1, colour);
    Fill(x0, y0, x0, y1, colour);
    Fill(x1, y0, x1, y1, colour);
  }
  // A letter is 5 wide with a gap of 1 behind it, and the last gap is not counted: 18 characters
  // give 18 * 6 - 1 = 107.
  static int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * 6 - 1; }
  void Text(int x, int y, const std::string& text, uint8_t colour) {
    for (char c : text) {
      // A character without a glyph, such as a small letter, paints nothing but still takes its 6
      // columns.
      auto glyph = Font().find(c);
      if (glyph != Font().end())
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if (glyph->second[static_cast<size_t>(row)] & (16 >> col)) Set(x + col, y + row, colour);
      x += 6;
    }
  }
  // The text is centred in the image, not in a box. It sits in the middle of the boxes because
  // they are centred in the image too; a box moved sideways would leave its text behind.
  void CentredText(int y, const std::string& text, uint8_t colour) {
    Text((image_.width - TextWidth(text)) / 2, y, text, colour);
  }

 private:
  Image& image_;
};

void SetColour(Image& image, uint8_t index, int r, int g, int b) {
  image.palette[index * 3u] = static_cast<uint8_t>(r);
  image.palette[index * 3u + 1] = static_cast<uint8_t>(g);
  image.palette[index * 3u + 2] = static_cast<uint8_t>(b);
}

}  // namespace

Image DrawGuidePicture() {
  Image image;
  image.width = kWidth;
  image.height = kHeight;
  image.pixels.assign(static_cast<size_t>(kWidth) * kHeight, kSkyFirst);
  SetColour(image, kBoxFill, 224, 224, 208);
  SetColour(image, kBoxEdge, 255, 255, 255);
  SetColour(image, kInk, 16, 16, 48);
  SetColour(image, kArrow, 255, 208, 64);
  SetColour(image, kTitle, 255, 255, 255);
  SetColour(image, kShadow, 0, 0, 24);
  // The last step, 99, gives 41, 123 and 195, so no part passes 255, where the cast to a byte
  // would wrap it.
  for (int i = 0; i < kSkySteps; ++i)
    SetColour(image, static_cast<uint8_t>(kSkyFirst + i), 8 + i / 3, 24 + i, 96 + i);

  Canvas canvas(image);
  // Dividing by the height less one makes the last row reach the last colour: row 0 gets 16, row
  // 100 gets 65 and row 199 gets 115.
  for (int y = 0; y < kHeight; ++y)
    canvas.Fill(0, y, kWidth - 1, y, static_cast<uint8_t>(kSkyFirst + y * (kSkySteps - 1) / (kHeight - 1)));
  canvas.CentredText(5, "HOW A BOOK IS MADE", kTitle);

  struct Step {
    const char* box;
    const char* program;  // on the arrow below the box
  } steps[] = {
      {"BOOK SOURCE (TEXT)", "ZDKOBJ"},
      {"OBJECT FILE", "ZDK"},
      {"BOOK DIRECTORY", "ZDKINDEX"},
      {"BOOK + WORD INDEX", "ZDT"},
      {"THE READER", nullptr},
  };
  // Five boxes of 20 and four gaps of 16 take 164 rows. From row 20 they end at 183, and the last
  // shadow at 186, within the 200 rows.
  const int boxLeft = 92, boxRight = 228, boxHeight = 20, gap = 16;
  int top = 20;
  for (const Step& s : steps) {
    int bottom = top + boxHeight - 1;
    // The shadow goes first, so that the box covers all but a strip of 3 at the right and below.
    canvas.Fill(boxLeft + 3, top + 3, boxRight + 3, bottom + 3, kShadow);
    canvas.Fill(boxLeft, top, boxRight, bottom, kBoxFill);
    canvas.Frame(boxLeft, top, boxRight, bottom, kBoxEdge);
    canvas.CentredText(top + 7, s.box, kInk);
    // The last step has no program and so no arrow, as no box follows it.
    if (s.program) {
      int mid = (boxLeft + boxRight) / 2;
      // The arrow starts just below the shadow, which ends at bottom + 3; y1 is the last row
      // before the next box.
      int y0 = bottom + 4, y1 = bottom + gap;
      canvas.Fill(mid - 1, y0, mid + 1, y1 - 4, kArrow);
      // The head narrows from 11 columns to 3 over five rows and stops one row short of y1, which
      // keeps it off the next box.
      for (int k = 0; k < 5; ++k) canvas.Fill(mid - 5 + k, y1 - 5 + k, mid + 5 - k, y1 - 5 + k, kArrow);
      canvas.Text(mid + 10, y0 + 2, s.program, kArrow);
    }
    top = bottom + 1 + gap;
  }
  return image;
}

}  // namespace zdkpcx
