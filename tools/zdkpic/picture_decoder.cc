/*
 * Decodes PNG and JPEG bytes into packed RGB, choosing the library by the first bytes of the data.
 * Both paths read the header, refuse sizes through TooLarge, and only then allocate the pixels, so
 * a small file claiming huge dimensions costs no memory. libpng reports errors by return value,
 * while libjpeg reports them through a callback that jumps back into DecodeJpeg. On failure the
 * output may already hold a size or some rows, so callers must go by the returned bool.
 */
#include "tools/zdkpic/picture_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace zdkpic {

namespace {

// The length is tested first because png_sig_cmp reads eight bytes.
bool IsPng(std::string_view b) { return b.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(b.data()), 0, 8) == 0; }
bool IsJpeg(std::string_view b) {
  return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
         static_cast<unsigned char>(b[2]) == 0xFF;
}

// Returns true, with the reason in problem, for empty pictures as well as large ones. The product
// is taken in long long, since two 32-bit PNG dimensions can overflow an int.
bool TooLarge(long long width, long long height, std::string& problem) {
  if (width <= 0 || height <= 0) {
    problem = "the picture has no pixels";
    return true;
  }
  if (width * height > kMaxPixels) {
    problem = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels, more than a book picture can be made from";
    return true;
  }
  return false;
}

bool DecodePng(std::string_view bytes, RgbImage& out, std::string& problem) {
  // The simplified interface: no jumps, the background laid under the alpha.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    problem = std::string("not a readable PNG file (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  if (TooLarge(image.width, image.height, problem)) {
    png_image_free(&image);
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which works out the buffer from the format: 3 bytes a pixel
  // here. Asking for a format without alpha is what makes libpng blend with the background colour.
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  png_color white{255, 255, 255};
  // A row stride of 0 means rows without gaps. This call also releases the reader's state, so the
  // success path has no png_image_free.
  if (!png_image_finish_read(&image, &white, out.rgb.data(), 0, nullptr)) {
    problem = std::string("the PNG file is damaged (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  return true;
}

// The manager must stay the first member: libjpeg only keeps a pointer to it, and JpegFail casts
// that pointer back to the whole struct.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return. The text is formatted before the jump, while
// the library's state is still there to describe the error.
void JpegFail(j_common_ptr info) {
  JpegError* e = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, e->message);
  std::longjmp(e->jump, 1);
}

// Drops warnings and trace output, which libjpeg would otherwise print to standard error; decoding
// goes on after a warning.
void JpegQuiet(j_common_ptr, int) {}

// Pre: out.rgb is empty.  No object with a destructor lives between the
// setjmp and the jumps of the library.
bool DecodeJpeg(std::string_view bytes, RgbImage& out, std::string& problem) {
  jpeg_decompress_struct info;
  JpegError error;
  // Cleared before the setjmp, because an error inside jpeg_create_decompress would lead to the
  // destroy call with the struct not yet set up.
  std::memset(&info, 0, sizeof info);
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  error.manager.emit_message = JpegQuiet;
  error.message[0] = '\0';
  std::vector<uint8_t> cmyk;
  // Returns 0 when first called and 1 when JpegFail jumps here, so this block is the one exit for
  // library errors.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    problem = std::string("the JPEG file cannot be read (") + error.message + ")";
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // libjpeg turns YCCK into CMYK but neither into RGB, so those files are read as CMYK and
  // converted below. The choice must fall between reading the header and starting the
  // decompression.
  const bool isCmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = isCmyk ? JCS_CMYK : JCS_RGB;
  if (TooLarge(info.image_width, info.image_height, problem)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  const size_t width = info.output_width, height = info.output_height;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgb.resize(width * height * 3);
  cmyk.resize(isCmyk ? width * 4 : 0);
  while (info.output_scanline < info.output_height) {
    uint8_t* row = out.rgb.data() + static_cast<size_t>(info.output_scanline) * width * 3;
    JSAMPROW target = isCmyk ? cmyk.data() : row;
    jpeg_read_scanlines(&info, &target, 1);
    if (isCmyk) {
      // Adobe's files store the inks inverted, as the library hands them out.
      for (size_t x = 0; x < width; ++x) {
        const unsigned k = cmyk[x * 4 + 3];
        // With inverted inks 255 means no ink, so colour and black simply multiply: 200 with k =
        // 128 gives 25600 / 255 = 100.
        for (size_t c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<uint8_t>(cmyk[x * 4 + c] * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodePicture(std::string_view bytes, RgbImage& out, std::string& problem) {
  // Drops pixels left from an earlier call, which also meets DecodeJpeg's precondition.
  out = RgbImage{};
  if (IsPng(bytes)) return DecodePng(bytes, out, problem);
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, out, problem);
  problem = "neither a PNG nor a JPEG file";
  return false;
}

}  // namespace zdkpic
