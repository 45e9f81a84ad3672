/*
 * Decides how a decoded picture fills a VGA screen. ChooseColours sorts it into drawing or
 * photograph, ScreenFor turns that into a size and pixel shape, and LayOnScreen scales the picture
 * and places it on a black canvas of exactly that size. The pixel shape matters only for the
 * height, which is divided by it so that proportions survive on screen. Pictures must be at least
 * one pixel each way, as the scaling divides by both dimensions.
 */
#include "tools/zdkpic/picture_layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace zdkpic {

namespace {

// Share of horizontally neighbouring pixels of exactly the same colour above
// which a picture counts as a drawing.
constexpr double kFlatShare = 0.5;

// Packs pixel i, an index in pixels and not bytes, into one number, so that colours compare and
// hash as integers.
uint32_t ColourAt(const RgbImage& p, size_t i) {
  return static_cast<uint32_t>(p.rgb[i * 3]) << 16 | static_cast<uint32_t>(p.rgb[i * 3 + 1]) << 8 | p.rgb[i * 3 + 2];
}

}  // namespace

Colours ChooseColours(const RgbImage& p) {
  // Every fourth row is enough to tell the two apart.
  long long pairs = 0, same = 0;
  std::unordered_set<uint32_t> colours;
  for (int y = 0; y < p.height; y += 4) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(p.width);
    for (int x = 0; x + 1 < p.width; ++x) {
      uint32_t a = ColourAt(p, row + static_cast<size_t>(x)), b = ColourAt(p, row + static_cast<size_t>(x) + 1);
      ++pairs;
      same += a == b;
      // Stops growing at 17 entries, enough to know there are more than 16, so a photograph does
      // not fill the set with thousands.
      if (colours.size() <= 16) colours.insert(a);
    }
  }
  // A picture one pixel wide has no pairs; leaving here also keeps the division below from
  // dividing by zero.
  if (colours.size() <= 16 || pairs == 0) return Colours::k16;
  return static_cast<double>(same) / static_cast<double>(pairs) >= kFlatShare ? Colours::k16 : Colours::k256;
}

Screen ScreenFor(Colours colours) {
  // 320 x 200 on a 4:3 screen: (320 / 200) * (3 / 4) = 1.2.
  if (colours == Colours::k256) return {320, 200, 1.2};
  return {640, 480, 1.0};
}

namespace {

// Each target pixel the mean of the source pixels it covers (shrinking), or
// the source pixel it falls on (growing).
void Scale(const RgbImage& p, int w, int h, RgbImage& out) {
  out.width = w;
  out.height = h;
  out.rgb.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0);
  for (int ty = 0; ty < h; ++ty) {
    int y0 = static_cast<int>(static_cast<long long>(ty) * p.height / h);
    int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(ty + 1) * p.height / h));
    for (int tx = 0; tx < w; ++tx) {
      // Shrinking 400 columns to 320, target column 3 starts at 3 * 400 / 320 = 3 and ends before
      // 4 * 400 / 320 = 5, so it averages columns 3 and 4.
      int x0 = static_cast<int>(static_cast<long long>(tx) * p.width / w);
      // When growing, start and end can coincide; the max keeps one source column. From 200 to
      // 600, column 4 has both at 1 and takes column 1.
      int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(tx + 1) * p.width / w));
      unsigned long sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const uint8_t* s = p.rgb.data() + (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x0)) * 3;
        for (int x = x0; x < x1; ++x, s += 3) {
          sum[0] += s[0];
          sum[1] += s[1];
          sum[2] += s[2];
        }
      }
      const unsigned long n = static_cast<unsigned long>(y1 - y0) * static_cast<unsigned long>(x1 - x0);
      uint8_t* t = out.rgb.data() + (static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)) * 3;
      // Adding half of n rounds to the nearest value instead of down.
      for (int c = 0; c < 3; ++c) t[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
}

}  // namespace

RgbImage LayOnScreen(const RgbImage& p, const Screen& screen) {
  // In square units the screen is width x (height x pixelAspect).
  const double squareHeight = screen.height * screen.pixelAspect;
  // The smaller of the two ratios, so that neither side overflows the screen.
  double scale = std::min(screen.width / static_cast<double>(p.width), squareHeight / p.height);
  // A 200 x 100 picture fits 640 x 480 at 3.2 and is drawn at 3, as 600 x 300. On 320 x 200 it
  // fits at 1.6 and stays at 1, as 200 x 83.
  if (scale > 1) scale = std::floor(scale);
  // The lower limit keeps very thin pictures visible: 10000 x 1 scales by 0.064, and its height
  // would round to 0.
  int w = std::clamp(static_cast<int>(std::lround(p.width * scale)), 1, screen.width);
  int h = std::clamp(static_cast<int>(std::lround(p.height * scale / screen.pixelAspect)), 1, screen.height);
  RgbImage scaled;
  Scale(p, w, h, scaled);
  RgbImage out;
  out.width = screen.width;
  out.height = screen.height;
  out.rgb.assign(static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height) * 3, 0);
  // An odd remainder leaves the extra black line at the right or bottom.
  const int left = (screen.width - w) / 2, top = (screen.height - h) / 2;
  for (int y = 0; y < h; ++y)
    std::copy_n(scaled.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 3, static_cast<size_t>(w) * 3,
                out.rgb.data() + (static_cast<size_t>(top + y) * static_cast<size_t>(screen.width) + static_cast<size_t>(left)) * 3);
  return out;
}

}  // namespace zdkpic
