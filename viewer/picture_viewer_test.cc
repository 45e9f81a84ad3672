/*
 * Runs the viewer's main sequence on generated, damaged and random picture files held in memory
 * and compares what reaches the screen with independently computed colours. Each picture goes from
 * encoded bytes through ViewPcxInput to the adapter, then through the PNG encoder and a PNG
 * decoder, so a pixel comparison covers the whole way out. Expected colours come from the same
 * palette helpers the viewer's modules export, chosen here by mode and adapter. Failures are
 * checked by message text and by the return to text mode, with a source that throws standing in
 * for bad disks. The last tests ask only that the viewer finishes on arbitrary bytes.
 */
#include "viewer/picture_viewer.h"

#include <gtest/gtest.h>

#include <random>

#include "host/run_error.h"

#include "viewer/colour_loading.h"
#include "viewer/present/png_writer.h"
#include "viewer/screen_image.h"
#include "viewer/testing/pcx_writer.h"
#include "viewer/testing/png_reader.h"
#include "viewer/video_modes.h"
#include "viewer/viewer_messages.h"

namespace viewer {
namespace {

using testing::EncodePcx;
using testing::PatternPicture;
using testing::PcxPicture;
using Rgb = std::array<uint8_t, 3>;

// The image is filled only when there is no message; after a failure it stays default-constructed,
// so tests assert on the message before they read pixels.
struct Outcome {
  std::optional<std::string> message;
  int mode = 0;
  ScreenImage image;  // read back from the PNG the viewer would write
};

// The state and its adapter are new on each call, so no screen content or palette carries over
// between pictures. The fixed file name is what the expected messages must contain.
Outcome View(const std::string& file, AdapterKind kind = AdapterKind::kVga) {
  ViewerState state(kind);
  state.fileName = "PIC.PCX";
  PcxInput input(MemorySource(file));
  Outcome outcome;
  outcome.message = ViewPcxInput(state, input);
  // Read after the run, so this is the mode in use after any fall-back, or text mode after a
  // failure, not the mode the header asked for.
  outcome.mode = state.adapter.GetMode();
  if (!outcome.message) outcome.image = testing::DecodePng(EncodePng(RenderScreen(state.adapter)));
  return outcome;
}

Outcome View(const PcxPicture& picture, AdapterKind kind = AdapterKind::kVga) {
  return View(EncodePcx(picture), kind);
}

// The image is stored row by row, three bytes a pixel, with no bounds check here. In an image 320
// wide, pixel (3, 1) starts at (1 * 320 + 3) * 3 = 969. Callers must keep x and y inside the
// image.
Rgb PixelAt(const ScreenImage& image, long x, long y) {
  size_t at = (static_cast<size_t>(y) * image.width + x) * 3;
  return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

Rgb Eight(Rgb6 c) { return {EightBitLevel(c.red), EightBitLevel(c.green), EightBitLevel(c.blue)}; }

// Takes the header's bytes as they are, with no rounding to what an adapter can show. v must be 0
// to 15, since the palette has 48 bytes.
Rgb HeaderColour(const PcxPicture& p, int v) {
  return {p.palette16[3 * v], p.palette16[3 * v + 1], p.palette16[3 * v + 2]};
}

// The colour a pixel value of the picture must show, by the loading rule of
// the mode the picture asks for (10h after a fall-back from 12h), on the
// adapter's registers.
Rgb ExpectedColour(const PcxPicture& p, int value, int chosenMode, AdapterKind kind) {
  // A 256-colour picture needs its palette here: the optional is dereferenced unchecked. The
  // colour registers hold six bits a channel, so a stored 255 becomes 255 / 4 = 63 before it is
  // widened again.
  if (chosenMode == kModeMcga) {
    const auto& pal = *p.palette256;
    return Eight({static_cast<uint8_t>(pal[3 * value] / 4), static_cast<uint8_t>(pal[3 * value + 1] / 4),
                  static_cast<uint8_t>(pal[3 * value + 2] / 4)});
  }
  // On a CGA the header's colours play no part; the value goes through the mode's default palette
  // registers. This test must come before the header rules below, which would otherwise apply to
  // it.
  if (kind == AdapterKind::kCga) return Eight(ColourOfPaletteValue(DefaultPaletteRegisters(chosenMode)[value]));
  // A 640 x 480 picture on an EGA is shown in 10h by the 10h rule (below).
  if (chosenMode == kModeVga && kind != AdapterKind::kEga) {
    Rgb c = HeaderColour(p, value);
    return Eight({static_cast<uint8_t>(c[0] / 4), static_cast<uint8_t>(c[1] / 4), static_cast<uint8_t>(c[2] / 4)});
  }
  // What remains can show only the colours a palette value can select, so the header colour is
  // first turned into such a value and then back into the colour that value gives.
  Rgb c = HeaderColour(p, value);
  return Eight(ColourOfPaletteValue(PaletteValueOfColour(c[0], c[1], c[2])));
}

// Compares only the part that picture and screen share, pixel for pixel from the top left corner.
// It therefore suits pictures that start at row 0 and are not squeezed.
void ExpectPictureShown(const PcxPicture& p, const Outcome& o, int chosenMode, AdapterKind kind) {
  ASSERT_FALSE(o.message) << *o.message;
  ScreenSize size = ScreenSizeOfMode(o.mode);
  // A wrong size has to end the check here, because the loops below index the image by the mode's
  // size.
  ASSERT_EQ(o.image.width, size.width);
  ASSERT_EQ(o.image.height, size.height);
  int mismatches = 0;
  for (long y = 0; y < std::min<long>(p.height, size.height); ++y) {
    for (long x = 0; x < std::min<long>(p.width, size.width); ++x) {
      int v = p.pixels[static_cast<size_t>(y * p.width + x)];
      // The counter is raised only when the colours differ, and just the first five differences
      // are printed. The rest are still counted, so the final check reports the full number.
      if (PixelAt(o.image, x, y) != ExpectedColour(p, v, chosenMode, kind) && mismatches++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " value " << v;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// chosenMode is what the picture asks for and modeInUse what the adapter ends up in; they differ
// when the adapter lacks the mode and the viewer falls back.
struct KindCase {
  const char* name;
  int planes, bits;
  long width, height;
  AdapterKind adapter;
  int chosenMode, modeInUse;
};

class FiveKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FiveKinds, ShowsEveryPixelInItsColourInTheModeInUse) {
  const KindCase& c = GetParam();
  PcxPicture p = PatternPicture(c.planes, c.bits, c.width, c.height);
  Outcome o = View(p, c.adapter);
  EXPECT_EQ(o.mode, c.modeInUse);
  // After a fall-back only the mode is checked here, since rows or pixel values need not map one
  // to one any more. A failed run is still noticed, as text mode matches none of the listed modes.
  if (c.modeInUse == c.chosenMode) ExpectPictureShown(p, o, c.chosenMode, c.adapter);
}

// The name of each case becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique in the list.
INSTANTIATE_TEST_SUITE_P(
    Viewer, FiveKinds,
    ::testing::Values(KindCase{"Vga640x480", 4, 1, 640, 480, AdapterKind::kVga, kModeVga, kModeVga},
                      KindCase{"Vga640x350", 4, 1, 640, 350, AdapterKind::kVga, kModeEga, kModeEga},
                      KindCase{"Vga640x200InMode10", 4, 1, 640, 200, AdapterKind::kVga, kModeEga, kModeEga},
                      KindCase{"Vga2Colours", 1, 1, 640, 200, AdapterKind::kVga, kModeCga2, kModeCga2},
                      KindCase{"Vga4Colours", 1, 2, 320, 200, AdapterKind::kVga, kModeCga4, kModeCga4},
                      KindCase{"Vga256Colours", 1, 8, 320, 200, AdapterKind::kVga, kModeMcga, kModeMcga},
                      KindCase{"Ega640x350", 4, 1, 640, 350, AdapterKind::kEga, kModeEga, kModeEga},
                      KindCase{"Ega640x480FallsBackTo10", 4, 1, 640, 480, AdapterKind::kEga, kModeVga, kModeEga},
                      KindCase{"Ega256ColoursFallBackTo10", 1, 8, 320, 200, AdapterKind::kEga, kModeMcga, kModeEga},
                      KindCase{"Ega2Colours", 1, 1, 640, 200, AdapterKind::kEga, kModeCga2, kModeCga2},
                      KindCase{"Cga2Colours", 1, 1, 640, 200, AdapterKind::kCga, kModeCga2, kModeCga2},
                      KindCase{"Cga4Colours", 1, 2, 320, 200, AdapterKind::kCga, kModeCga4, kModeCga4},
                      KindCase{"Cga16ColoursFallBackTo04", 4, 1, 640, 350, AdapterKind::kCga, kModeEga, kModeCga4},
                      KindCase{"Cga256ColoursFallBackTo04", 1, 8, 320, 200, AdapterKind::kCga, kModeMcga, kModeCga4}),
    [](const auto& info) { return std::string(info.param.name); });

// How many runs of the encoded body end beyond the line they start in.
int RunsCrossingLineEnds(const std::string& file, long lineBytes) {
  int crossing = 0;
  long at = 0;
  // Starts behind the 128-byte header and stops one byte early, so that a count byte always has
  // its value byte inside the file.
  for (size_t i = 128; i + 1 < file.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(file[i]);
    long n = 1;
    // A byte with both top bits set is a count in its low six bits, and the value byte after it is
    // skipped. Lower bytes stand for themselves.
    if (b >= 0xC0) n = b & 0x3F, ++i;
    // Compares the lines of the run's first and last byte. With 37 bytes a line, a run of 63 from
    // position 0 ends at 62, and 0 / 37 = 0 differs from 62 / 37 = 1.
    if (at / lineBytes != (at + n - 1) / lineBytes) ++crossing;
    at += n;
  }
  return crossing;
}

TEST(Viewer, RunsThatCrossLineEndsContinueOnTheNextLine) {
  for (auto [planes, bits, width] : {std::tuple{1, 8, 37}, {4, 1, 100}, {1, 2, 50}, {1, 1, 90}}) {
    PcxPicture p = PatternPicture(planes, bits, width, 40);
    // Long runs of one colour, so that runs of 63 straddle the line ends.
    for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = static_cast<uint8_t>((i / 500) % 2 ? 1 : 0);
    p.runsAcrossLines = true;
    std::string file = EncodePcx(p);
    // Guards the test itself: without runs that really cross lines, the picture would pass and
    // prove nothing. A line here means the bytes of all planes together.
    ASSERT_GE(RunsCrossingLineEnds(file, testing::BytesPerLineFor(p) * planes), 3);
    Outcome o = View(file);
    SCOPED_TRACE(planes * 10 + bits);
    ExpectPictureShown(p, o, ChooseMode(ParsePcxHeader(file))->mode, AdapterKind::kVga);
  }
}

TEST(Viewer, OddWidthsClearThePixelsBeyondTheWidthInTheLastByte) {
  for (auto [planes, bits, width] : {std::tuple{4, 1, 13}, {1, 1, 13}, {1, 2, 7}, {4, 1, 629}}) {
    PcxPicture p = PatternPicture(planes, bits, width, 10);
    // Every stored bit set, also those beyond the width: those must not show.
    std::string lines(testing::ScanLines(p).size(), '\xFF');
    // Keeps the header of the encoded picture but replaces its body, because the picture's own
    // pixels have no way to set bits beyond the width.
    std::string file = EncodePcx(p).substr(0, 128) + testing::EncodeRuns(lines);
    Outcome o = View(file);
    ASSERT_FALSE(o.message);
    const int chosen = ChooseMode(ParsePcxHeader(file))->mode;
    const int top = (1 << (planes * bits)) - 1;
    const long perByte = 8 / bits;
    // Rounds the width up to whole bytes. Width 13 at 8 pixels a byte gives (13 + 7) / 8 * 8 = 16,
    // so pixels 13 to 15 must be clear; width 7 at 4 a byte gives 8, leaving only pixel 7.
    const long lastByteEnd = (width + perByte - 1) / perByte * perByte;
    SCOPED_TRACE(width);
    // The last pixel inside the width must survive, so that clearing one bit too many is caught as
    // well.
    EXPECT_EQ(PixelAt(o.image, width - 1, 5), ExpectedColour(p, top, chosen, AdapterKind::kVga));
    for (long x = width; x < lastByteEnd; ++x)
      EXPECT_EQ(PixelAt(o.image, x, 5), ExpectedColour(p, 0, chosen, AdapterKind::kVga)) << x;
  }
}

TEST(Viewer, FourHundredEightyRowsAreSqueezedIntoThreeHundredFiftyOnAnEga) {
  PcxPicture p = PatternPicture(4, 1, 640, 480);
  for (long y = 0; y < 480; ++y)
    for (long x = 0; x < 640; ++x) p.pixels[static_cast<size_t>(y * 640 + x)] = static_cast<uint8_t>(y % 16);
  Outcome o = View(p, AdapterKind::kEga);
  ASSERT_FALSE(o.message);
  ASSERT_EQ(o.mode, kModeEga);
  ASSERT_EQ(o.image.height, 350);
  // Screen row s shows the last image row r with trunc(r * 350 / 480) = s.
  for (long s : {0L, 1L, 100L, 348L, 349L}) {
    // Starts at or above the wanted row and steps down. For s = 1 it gives 959 / 350 = 2, and 2 *
    // 350 / 480 = 1 already fits; row 3 would land on screen row 2.
    long r = (s * 480 + 479) / 350;
    while (r * 350 / 480 > s) --r;
    EXPECT_EQ(PixelAt(o.image, 10, s), ExpectedColour(p, static_cast<int>(r % 16), kModeVga, AdapterKind::kEga))
        << s;
  }
  // In the header's colours, not the fixed ones palette values 0 ... 15 select.
  const Rgb colour9 = HeaderColour(p, 9);
  // Image row 9 is the last to land on screen row 6, as 10 * 350 / 480 = 7, so no later row
  // overwrites it.
  EXPECT_EQ(PixelAt(o.image, 10, 9 * 350 / 480), colour9);  // row 6 shows image row 9
}

TEST(Viewer, RowsFromYminKeepTheirNumberWhenTheyFit) {
  PcxPicture p = PatternPicture(1, 2, 320, 20);
  // Twenty rows fit the screen's height, so no squeezing takes place even though the picture runs
  // off the bottom.
  p.ymin = 190;  // rows 190 ... 209: the last ten lie beyond the screen
  p.pixels.assign(p.pixels.size(), 3);
  Outcome o = View(p);
  ASSERT_FALSE(o.message);
  Rgb lit = ExpectedColour(p, 3, kModeCga4, AdapterKind::kVga);
  // Row 189 must stay unlit, which catches a picture drawn one row too high.
  EXPECT_NE(PixelAt(o.image, 0, 189), lit);
  EXPECT_EQ(PixelAt(o.image, 0, 190), lit);
  EXPECT_EQ(PixelAt(o.image, 0, 199), lit);
}

TEST(Viewer, VersionFourKeepsTheAdaptersDefaultColours) {
  for (auto [planes, bits, mode] : {std::tuple{1, 8, kModeMcga}, {4, 1, kModeEga}, {1, 2, kModeCga4}}) {
    PcxPicture p = PatternPicture(planes, bits, 64, 16);
    p.version = 4;
    Outcome o = View(p);
    ASSERT_FALSE(o.message);
    for (int v : {1, 2, 3}) {
      // In the 256-colour mode a pixel value selects a colour register directly; in the others it
      // goes through a palette register first.
      Rgb6 shown = mode == kModeMcga ? DefaultColourRegisters(mode)[v]
                                     : ColourOfPaletteValue(DefaultPaletteRegisters(mode)[v]);
      // Finds the first pixel of value v. The pattern must hold it in its top row, because the
      // result is used as x with y = 0.
      long x = 0;
      while (p.pixels[static_cast<size_t>(x)] != v) ++x;
      EXPECT_EQ(PixelAt(o.image, x, 0), Eight(shown)) << mode << " " << v;
    }
  }
  EXPECT_EQ(DefaultColourRegisters(kModeMcga)[40], (Rgb6{63, 0, 0})) << "the standard 256-colour table";
}

TEST(Viewer, TwoHundredFiftySixColoursWithoutTheMarkerAreAllBlack) {
  PcxPicture p = PatternPicture(1, 8, 320, 200);
  p.palette256.reset();
  Outcome o = View(p);
  ASSERT_FALSE(o.message);
  for (size_t i = 0; i < o.image.rgb.size(); ++i) ASSERT_EQ(o.image.rgb[i], 0) << i;
  // The marker must sit exactly 769 bytes before the end.
  PcxPicture marked = PatternPicture(1, 8, 320, 200);
  std::string file = EncodePcx(marked);
  // One more byte moves the marker to 770 bytes before the end, so the palette must be taken as
  // absent although it is still in the file.
  file += '\0';
  o = View(file);
  ASSERT_FALSE(o.message);
  EXPECT_EQ(PixelAt(o.image, 3, 0), (Rgb{0, 0, 0}));
}

TEST(Viewer, TheMendedPaletteRuleShowsTheHeaderColours) {
  PcxPicture p = PatternPicture(1, 2, 320, 200);
  // Each channel has a different level, so swapped channels would show. All three are multiples of
  // 85, the steps of a two-bit channel, and so come back unrounded.
  p.palette16[3] = 255, p.palette16[4] = 170, p.palette16[5] = 85;  // colour 1
  Outcome o = View(p);
  ASSERT_FALSE(o.message);
  long x = 0;
  while (p.pixels[static_cast<size_t>(x)] != 1) ++x;
  EXPECT_EQ(PixelAt(o.image, x, 0), (Rgb{255, 170, 85}));
}

struct FailureCase {
  const char* name;
  std::string file;
  AdapterKind adapter;
  std::string message;
};

// Works on its own copy, so calls can be nested and the good file stays usable for the next case.
// The offset must lie inside the file.
std::string WithByte(std::string file, size_t at, int value) {
  file[at] = static_cast<char>(value);
  return file;
}

TEST(Viewer, EveryFailureEndsWithItsMessageInTextMode) {
  const std::string good = EncodePcx(PatternPicture(1, 8, 32, 8));
  std::string zeroBytesPerLine = WithByte(WithByte(good, 66, 0), 67, 0);
  // Bytes per line becomes 0x7FFF = 32767, and four planes of that are 131068 bytes, far over the
  // 32768 a line may hold. One bit per pixel is set next so that planes and bits are a valid pair
  // and only the length is refused.
  std::string hugeLine = WithByte(WithByte(WithByte(good, 66, 0xFF), 67, 0x7F), 65, 4);
  hugeLine[3] = 1;
  std::string emptyHeight = WithByte(WithByte(good, 10, 0), 6, 5);  // ymax 0 < ymin 5
  const FailureCase cases[] = {
      {"not PCX", WithByte(good, 0, 11), AdapterKind::kVga, NotPcxMessage()},
      {"not encoded", WithByte(good, 2, 0), AdapterKind::kVga, NotPcxMessage()},
      {"planes 3", WithByte(good, 65, 3), AdapterKind::kVga, WrongFormatMessage()},
      {"bits 4", WithByte(good, 3, 4), AdapterKind::kVga, WrongFormatMessage()},
      {"bytes per line 0", zeroBytesPerLine, AdapterKind::kVga, WrongFormatMessage()},
      {"line too long", hugeLine, AdapterKind::kVga, WrongFormatMessage()},
      {"no rows", emptyHeight, AdapterKind::kVga, WrongFormatMessage()},
      {"short header", good.substr(0, 100), AdapterKind::kVga, UnableToReadMessage("PIC.PCX")},
      {"empty file", "", AdapterKind::kVga, UnableToReadMessage("PIC.PCX")},
      {"no graphics", good, AdapterKind::kTextOnly, NoGraphicModeMessage()},
  };
  for (const FailureCase& c : cases) {
    Outcome o = View(c.file, c.adapter);
    // Must stop the test, since the next line dereferences the message.
    ASSERT_TRUE(o.message) << c.name;
    EXPECT_EQ(*o.message, c.message) << c.name;
    EXPECT_EQ(o.mode, kModeText) << c.name;
  }
  // The cases above compare against the message functions themselves, so the exact wording is
  // pinned only here.
  EXPECT_EQ(NotPcxMessage(), "This is not a valid PCX image file.");
  EXPECT_EQ(WrongFormatMessage(), "PCX file is in wrong format - It must be a CGA, EGA, VGA, or MCGA image");
  EXPECT_EQ(NoGraphicModeMessage(), "ZDTP Error (-5) required graphic mode not supported by your video hardware");
  EXPECT_EQ(UnableToReadMessage("A.PCX"), "ZDTP Error (-3) unable to read file A.PCX.");
  EXPECT_EQ(FileNotFoundMessage("A.PCX"), "ZDTP Error (-1) file A.PCX not found.");
  EXPECT_EQ(DiskFullMessage(), "ZDTP Error (-2) disk full error");
}

// A file whose reads or close fail at a chosen point.
class FailingSource : public BlockSource {
 public:
  // Blocks count from 0, so a failBlock of -1 never matches and no read fails.
  FailingSource(std::string bytes, long long failBlock, bool failClose)
      : bytes_(std::move(bytes)), failBlock_(failBlock), failClose_(failClose) {}
  long long Length() override { return static_cast<long long>(bytes_.size()); }
  std::string ReadBlock(long long n) override {
    if (n == failBlock_) throw host::RunError(host::err::kDeviceIoError);
    // The start is held to the file's size because substr throws beyond it. For 5000 bytes, block
    // 1 has 904 bytes and block 2 is empty.
    return bytes_.substr(std::min(bytes_.size(), static_cast<size_t>(n) * kInputBlockBytes), kInputBlockBytes);
  }
  void Close() override {
    if (failClose_) throw host::RunError(host::err::kDiskFull);
  }

 private:
  std::string bytes_;
  long long failBlock_;
  bool failClose_;
};

TEST(Viewer, ReadAndCloseErrorsEndWithTheirMessages) {
  PcxPicture p = PatternPicture(1, 8, 320, 200);
  p.pixels.assign(p.pixels.size(), 0);
  // Alternating values leave almost nothing to run-length encode, and values up to 190 need no
  // count byte. The file thus stays many blocks long, which keeps header, early image data and
  // palette in different blocks.
  for (size_t i = 0; i < p.pixels.size(); i += 2) p.pixels[i] = static_cast<uint8_t>(i % 191);
  const std::string file = EncodePcx(p);
  const long long lastBlock = static_cast<long long>((file.size() - 1) / kInputBlockBytes);
  ASSERT_GE(lastBlock, 3);
  struct Case {
    long long failBlock;
    bool failClose;
    std::optional<std::string> message;
  } cases[] = {
      {0, false, UnableToReadMessage("PIC.PCX")},  // the header
      {lastBlock, false, RunTimeErrorMessage(57)}, // the 256-colour palette
      {1, false, UnableToReadMessage("PIC.PCX")},  // the image data
      {-1, true, DiskFullMessage()},
      {-1, false, std::nullopt},
  };
  // The adapter and input are built anew for each case, as a failed run leaves its input part-way
  // through. The last case has no fault and shows that the source itself does not cause the
  // messages.
  for (const Case& c : cases) {
    ViewerState state(AdapterKind::kVga);
    state.fileName = "PIC.PCX";
    PcxInput input(std::make_unique<FailingSource>(file, c.failBlock, c.failClose));
    EXPECT_EQ(ViewPcxInput(state, input), c.message) << c.failBlock;
  }
  EXPECT_EQ(RunTimeErrorMessage(57), "ZDTP run-time error 57");
}

TEST(Viewer, AMissingFileIsNotFound) {
  ViewerState state(AdapterKind::kVga);
  state.fileName = "/nonexistent/dir/NOPE.PCX";
  EXPECT_EQ(ViewPcxFile(state), FileNotFoundMessage("/nonexistent/dir/NOPE.PCX"));
  state.fileName = ".";  // a directory cannot be opened as a picture either
  EXPECT_EQ(ViewPcxFile(state), FileNotFoundMessage("."));
}

TEST(Viewer, AFileThatEndsEarlyShowsWhatItHeldAndNothingStale) {
  PcxPicture p = PatternPicture(1, 8, 320, 200);
  p.palette256.reset();
  p.version = 4;  // default colours, so colour 0 is black and others are not
  p.pixels.assign(p.pixels.size(), 15);
  std::string file = EncodePcx(p);
  // Cut inside row 10.
  size_t perRow = (file.size() - 128) / 200;
  // With runs that end at line ends, a row is five runs of 63 and one of 5, or 12 bytes. The cut
  // then keeps 6 bytes of row 10, which is 189 pixels: pixel 0 is drawn and pixel 319 is not.
  Outcome o = View(file.substr(0, 128 + perRow * 10 + perRow / 2));
  ASSERT_FALSE(o.message);
  Rgb white = Eight(DefaultColourRegisters(kModeMcga)[15]);
  EXPECT_EQ(PixelAt(o.image, 0, 9), white);
  EXPECT_EQ(PixelAt(o.image, 0, 10), white);
  EXPECT_EQ(PixelAt(o.image, 319, 10), (Rgb{0, 0, 0})) << "the rest of the cut line is empty";
  EXPECT_EQ(PixelAt(o.image, 0, 11), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(o.image, 0, 199), (Rgb{0, 0, 0}));
}

// Either outcome is accepted. A picture is also rendered, so that reading the screen back is
// exercised for whatever mode a damaged header led to.
void Survive(const std::string& file, AdapterKind kind) {
  ViewerState state(kind);
  PcxInput input(MemorySource(file));
  if (!ViewPcxInput(state, input)) {
    ScreenImage image = RenderScreen(state.adapter);
    EXPECT_GT(image.width, 0);
  }
}

// Random headers and bodies, and every kind cut at many lengths: the viewer
// ends with a picture or a message, never a crash (run under the sanitizers
// by ./test --sanitize).
TEST(ViewerRobustness, RandomAndTruncatedFilesNeverCrash) {
  // The fixed seed makes each run use the same files, so a crash can be repeated.
  std::mt19937 random(8);
  std::vector<std::string> seeds;
  for (auto [planes, bits, w, h] : {std::tuple{4, 1, 640L, 480L}, {4, 1, 101L, 37L}, {1, 1, 77L, 9L},
                                    {1, 2, 33L, 21L}, {1, 8, 320L, 200L}, {1, 8, 5L, 3L}}) {
    PcxPicture p = PatternPicture(planes, bits, w, h);
    // Pictures of odd width also get runs across line ends, so both ways of encoding are among the
    // seeds.
    p.runsAcrossLines = (w & 1) != 0;
    seeds.push_back(EncodePcx(p));
  }
  for (const std::string& seed : seeds) {
    // The step gives at most 100 cuts a seed, beginning with the empty file and including cuts
    // inside the header of small files.
    for (size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 100) {
      for (AdapterKind kind : {AdapterKind::kVga, AdapterKind::kEga, AdapterKind::kCga})
        Survive(seed.substr(0, cut), kind);
    }
  }
  for (int round = 0; round < 1500; ++round) {
    std::string file = seeds[random() % seeds.size()];
    // The length is 128 to 3127, so a whole header is always there and the later writes to it stay
    // in range. Shorter seeds are padded with zero bytes.
    file.resize(128 + random() % 3000);
    int flips = 1 + static_cast<int>(random() % 20);
    for (int i = 0; i < flips; ++i) file[random() % file.size()] = static_cast<char>(random());
    // Keep the header plausible often enough to reach the decoder.
    if (round % 2) {
      // Set after the random changes, which might have hit these two bytes; otherwise the header
      // check would turn the file away before any decoding.
      file[0] = 10;
      file[2] = 1;
    }
    static constexpr AdapterKind kKinds[] = {AdapterKind::kVga, AdapterKind::kEga, AdapterKind::kCga};
    Survive(file, kKinds[round % 3]);
  }
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  Survive(noise, AdapterKind::kVga);
}

}  // namespace
}  // namespace viewer
