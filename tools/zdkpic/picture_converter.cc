/*
 * Carries a picture file from its bytes to a PCX string, each stage feeding the next: decoding,
 * choice of colours, layout, reduction to a palette, encoding. The colour choice is settled before
 * layout because it fixes the screen size as well as the palette size. A failure in decoding or
 * quantising ends the run early with problem set and pcx still empty.
 */
#include "tools/zdkpic/picture_converter.h"

#include <libimagequant.h>

#include <memory>
#include <vector>

#include "tools/zdkpcx/pcx_encoder.h"

namespace zdkpic {

namespace {

struct Quantised {
  std::vector<uint8_t> pixels;  // colour numbers
  std::array<uint8_t, 768> palette{};
  std::string problem;
};

// Widens RGB to RGBA for libimagequant, lets it pick at most the given number of colours, and then
// maps every pixel to a colour number with dithering. A failed step sets problem, which the caller
// must test before using the pixels.
Quantised Quantise(const RgbImage& screen, int colours) {
  Quantised q;
  const size_t n = static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height);
  std::vector<uint8_t> rgba(n * 4);
  for (size_t i = 0; i < n; ++i) {
    rgba[i * 4] = screen.rgb[i * 3];
    rgba[i * 4 + 1] = screen.rgb[i * 3 + 1];
    rgba[i * 4 + 2] = screen.rgb[i * 3 + 2];
    rgba[i * 4 + 3] = 255;
  }
  std::unique_ptr<liq_attr, void (*)(liq_attr*)> attr(liq_attr_create(), liq_attr_destroy);
  if (!attr || liq_set_max_colors(attr.get(), colours) != LIQ_OK) {
    q.problem = "the colour quantiser cannot be set up";
    return q;
  }
  // The image refers to the rgba buffer instead of owning a copy, so rgba must outlive it; being
  // declared earlier, it is destroyed later.
  std::unique_ptr<liq_image, void (*)(liq_image*)> image(
      liq_image_create_rgba(attr.get(), rgba.data(), screen.width, screen.height, 0), liq_image_destroy);
  liq_result* raw = nullptr;
  if (!image || liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK) {
    q.problem = "the picture's colours cannot be reduced";
    return q;
  }
  // Takes ownership only after success; on the failure path above there is no result to free.
  std::unique_ptr<liq_result, void (*)(liq_result*)> result(raw, liq_result_destroy);
  liq_set_dithering_level(result.get(), 1.0f);
  q.pixels.resize(n);
  if (liq_write_remapped_image(result.get(), image.get(), q.pixels.data(), q.pixels.size()) != LIQ_OK) {
    q.problem = "the picture cannot be dithered";
    return q;
  }
  // Read after remapping, because the library may still refine the palette during that step. The
  // pointer belongs to result, so the entries are copied before it is destroyed. Unused entries
  // stay black.
  const liq_palette* palette = liq_get_palette(result.get());
  for (unsigned i = 0; i < palette->count && i < 256; ++i) {
    q.palette[i * 3] = palette->entries[i].r;
    q.palette[i * 3 + 1] = palette->entries[i].g;
    q.palette[i * 3 + 2] = palette->entries[i].b;
  }
  return q;
}

}  // namespace

ConvertedPicture ConvertPicture(std::string_view fileBytes, Colours colours) {
  ConvertedPicture out;
  RgbImage picture;
  if (!DecodePicture(fileBytes, picture, out.problem)) return out;
  out.sourceWidth = picture.width;
  out.sourceHeight = picture.height;
  // Has to be resolved here, since ScreenFor gives anything but k256 the 640 x 480 screen.
  if (colours == Colours::kChoose) colours = ChooseColours(picture);
  const Screen screen = ScreenFor(colours);
  RgbImage laid = LayOnScreen(picture, screen);
  picture = RgbImage{};  // the source is no longer needed
  out.colours = colours == Colours::k16 ? 16 : 256;
  Quantised q = Quantise(laid, out.colours);
  if (!q.problem.empty()) {
    out.problem = q.problem;
    return out;
  }
  zdkpcx::Image image;
  image.width = laid.width;
  image.height = laid.height;
  image.pixels = std::move(q.pixels);
  image.palette = q.palette;
  out.width = image.width;
  out.height = image.height;
  out.pcx = out.colours == 16 ? zdkpcx::EncodePcx16(image) : zdkpcx::EncodePcx256(image);
  return out;
}

}  // namespace zdkpic
