// How a picture is laid on the viewer's screen.
//
// Drawings and screenshots go to the 640 x 480 mode in 16 colours, whose
// pixels are square; photographs to the 320 x 200 mode in 256 colours, whose
// pixels are 1.2 times as high as wide on the 4:3 screen.  The picture is
// scaled to fit the screen with its shape kept (made larger only by a whole
// factor, which keeps its edges sharp) and centred on black.
#pragma once

#include "tools/zdkpic/picture_decoder.h"

namespace zdkpic {

enum class Colours { kChoose, k16, k256 };

// Flat areas and few colours make a drawing; a photograph has neither.
Colours ChooseColours(const RgbImage& picture);

struct Screen {
  int width, height;  // in pixels
  double pixelAspect;  // a pixel's height over its width on the screen
};
Screen ScreenFor(Colours colours);  // k16 or k256

// The picture scaled into the screen and centred on black.
RgbImage LayOnScreen(const RgbImage& picture, const Screen& screen);

}  // namespace zdkpic
