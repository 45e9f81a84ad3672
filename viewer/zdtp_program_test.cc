// The zdtp program as scripts and the reader run it: command line, prompt,
// messages on standard error, exit status and the PNG it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_directory.h"
#include "viewer/testing/pcx_writer.h"
#include "viewer/testing/png_reader.h"

namespace viewer {
namespace {

namespace fs = std::filesystem;

// Inside single quotes the shell takes everything literally except the quote itself, which has to
// close the string, appear escaped and open it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs the real binary through the shell, with its three standard streams tied to files in a
// temporary directory. Tests put pictures there, call Run, then check the status, out_, err_ and
// any PNG left behind.
class ZdtpProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("ZDK_BIN_DIR");
    zdtp_ = fs::path(bin ? bin : "bin") / "zdtp";
    // Skipping in SetUp keeps the test body from running, so a build without the program reports
    // skips, not failures.
    if (!fs::exists(zdtp_)) GTEST_SKIP() << "zdtp is not built";
  }

  // Runs zdtp in the test directory; returns its exit status, fills out_
  // and err_.
  int Run(const std::vector<std::string>& args, const std::string& input = "",
          const std::string& adapter = "") {
    // Standard input is always a file, never a terminal; the default empty input is an immediate
    // end of file.
    dir_.Write("stdin.txt", input);
    // The cd happens in the child shell, so relative names resolve in the test directory while the
    // test process stays where it is.
    std::string command = "cd " + Quote(dir_.Dir()) + " && ";
    // Without an adapter the variable is removed, so a value set in the developer's own
    // environment cannot change the result.
    command += adapter.empty() ? "env -u ZDTP_ADAPTER " : "ZDTP_ADAPTER=" + Quote(adapter) + " ";
    command += Quote(zdtp_.string());
    for (const std::string& a : args) command += " " + Quote(a);
    command += " <stdin.txt >stdout.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    out_ = dir_.Read("stdout.txt");
    err_ = dir_.Read("stderr.txt");
    // -1 means the shell itself did not exit normally. If a signal kills zdtp beneath the shell,
    // the status is usually 128 plus the signal number; neither value equals the 0, 1 or 2 the
    // tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  test_support::TempDirectory dir_{test_support::TempDirectory::kStay};
  fs::path zdtp_;
  std::string out_, err_;
};

// Compared with the whole of standard output, so nothing else may be printed there, not even when
// the picture is then missing.
constexpr const char* kPrompt =
    "ZDTP.EXE - display a PCX file\n"
    "Enter the name of a 2 or 4 color CGA, 16 color EGA or VGA, or\n"
    "a 256 color MCGA PCX graphics file\n"
    "Enter file name: \n";

TEST_F(ZdtpProgram, WritesTheEmulatedScreenAsAPngAtTheModesResolution) {
  // The PNG has the size of the mode, not of the picture: 200 x 100 in 16 colours still gives 640
  // x 350. The adapter matters as well: a 480-row picture drops to 350 rows on "ega", and a
  // 256-colour one also ends up on a 640 x 350 screen there.
  struct Case {
    int planes, bits;
    long width, height;
    const char* adapter;
    int pngWidth, pngHeight;
  } cases[] = {{4, 1, 640, 480, "", 640, 480},   {4, 1, 640, 480, "ega", 640, 350},
               {4, 1, 200, 100, "vga", 640, 350}, {1, 1, 640, 200, "cga", 640, 200},
               {1, 2, 320, 200, "", 320, 200},   {1, 8, 320, 200, "", 320, 200},
               {1, 8, 100, 50, "ega", 640, 350}};
  for (const Case& c : cases) {
    testing::PcxPicture p = testing::PatternPicture(c.planes, c.bits, c.width, c.height);
    // Stored in upper case but asked for in lower case below, so the lookup has to ignore case.
    dir_.Write("PICTURE.PCX", testing::EncodePcx(p));
    ASSERT_EQ(Run({"--png", "out.png", "picture.pcx"}, "", c.adapter), 0) << out_;
    EXPECT_EQ(out_, "");
    ScreenImage image = testing::DecodePng(dir_.Read("out.png"));
    EXPECT_EQ(image.width, c.pngWidth) << c.planes << c.bits << c.adapter;
    EXPECT_EQ(image.height, c.pngHeight);
  }
  // The 256-colour picture's first pixels: colour numbers 0, 0, 0, 1.
  testing::PcxPicture p = testing::PatternPicture(1, 8, 320, 200);
  dir_.Write("PICTURE.PCX", testing::EncodePcx(p));
  ASSERT_EQ(Run({"--png", "out.png", "PICTURE.PCX"}), 0);
  ScreenImage image = testing::DecodePng(dir_.Read("out.png"));
  const std::vector<uint8_t> firstFour(image.rgb.begin(), image.rgb.begin() + 12);
  // Palette entry 1 is 1, 254, 4. Dividing by 4 gives the 6-bit levels 0, 63, 1, and scaling back
  // to 8 bits gives 0, 255, 4. Entry 0 is 0, 255, 0 and comes through unchanged.
  const uint8_t c1r = (1 / 4 * 255 + 31) / 63, c1g = ((254 / 4) * 255 + 31) / 63, c1b = ((4 / 4) * 255 + 31) / 63;
  EXPECT_EQ(firstFour, (std::vector<uint8_t>{0, 255, 0, 0, 255, 0, 0, 255, 0, c1r, c1g, c1b}));
}

TEST_F(ZdtpProgram, AsksForTheNameWithoutAnArgument) {
  dir_.Write("PIC.PCX", testing::EncodePcx(testing::PatternPicture(1, 2, 32, 8)));
  // The typed name has neither the extension nor the case of the file; both are made up for in
  // finding PIC.PCX.
  EXPECT_EQ(Run({"--png", "out.png"}, "pic\n"), 0);
  EXPECT_EQ(out_, kPrompt);
  EXPECT_TRUE(dir_.Exists("out.png"));

  EXPECT_EQ(Run({}, "NOPE\n"), 1);
  EXPECT_EQ(out_, kPrompt);
  // The message repeats the name as typed, with a lower-case .pcx added.
  EXPECT_EQ(err_, "zdtp: ZDTP Error (-1) file NOPE.pcx not found.\n");
  // At most 80 characters are taken.
  EXPECT_EQ(Run({}, std::string(100, 'A') + "\n"), 1);
  EXPECT_EQ(err_, "zdtp: ZDTP Error (-1) file " + std::string(80, 'A') + ".pcx not found.\n");
  // The end of input reads as an empty name.
  EXPECT_EQ(Run({}, ""), 1);
  EXPECT_EQ(err_, "zdtp: ZDTP Error (-1) file .pcx not found.\n");
}

TEST_F(ZdtpProgram, MessagesGoToStandardErrorWithStatusOne) {
  dir_.Write("BAD.PCX", std::string(200, 'x'));
  std::string wrong = testing::EncodePcx(testing::PatternPicture(1, 8, 8, 8));
  // Byte 65 is the plane count. Three planes of 8 bits match none of the five kinds, though the
  // file is otherwise well formed.
  wrong[65] = 3;
  dir_.Write("WRONG.PCX", wrong);
  // These three bytes are the start of a proper header, so the file fails for its length (-3) and
  // not as a non-PCX file.
  dir_.Write("SHORT.PCX", "\x0a\x05\x01");
  struct Case {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {{"BAD.PCX"}, "This is not a valid PCX image file.\n"},
      {{"WRONG.PCX"}, "PCX file is in wrong format - It must be a CGA, EGA, VGA, or MCGA image\n"},
      {{"short.pcx"}, "ZDTP Error (-3) unable to read file short.pcx.\n"},
      {{"missing"}, "ZDTP Error (-1) file missing.pcx not found.\n"},
      {{"--png", "no/such/dir/out.png", "WRONG.PCX"},
       "PCX file is in wrong format - It must be a CGA, EGA, VGA, or MCGA image\n"},
      // After "--" an argument that looks like an option is a picture's name.
      {{"--", "-h"}, "ZDTP Error (-1) file -h.pcx not found.\n"},
  };
  // The case with both a wrong picture and an impossible output path expects the picture's
  // message: the picture is judged before the PNG is written.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 1) << c.args[0];
    EXPECT_EQ(err_, "zdtp: " + c.output);
    EXPECT_EQ(out_, "");
  }
  // With a good picture the same output path now brings up the write error, which carries no
  // number in brackets.
  dir_.Write("GOOD.PCX", testing::EncodePcx(testing::PatternPicture(1, 8, 8, 8)));
  EXPECT_EQ(Run({"--png", "no/such/dir/out.png", "GOOD.PCX"}), 1);
  EXPECT_EQ(err_, "zdtp: ZDTP Error: unable to write file no/such/dir/out.png.\n");
}

TEST_F(ZdtpProgram, AWrongCommandLineIsAUsageErrorWithStatusTwo) {
  const std::string usage = "Usage: zdtp [--png OUT.png] [PICTURE.PCX]\n";
  EXPECT_EQ(Run({"--png"}), 2);
  EXPECT_EQ(err_, "zdtp: --png needs the name of the PNG file\n" + usage);
  EXPECT_EQ(Run({"-h"}), 2);
  EXPECT_EQ(err_, "zdtp: unknown option -h\n" + usage);
  // Options are still recognised after the picture's name. PIC.PCX does not exist here, yet the
  // status is 2 and not 1, so the command line is checked before the file is looked for.
  EXPECT_EQ(Run({"PIC.PCX", "--bogus"}), 2);
  EXPECT_EQ(out_, "");
}

TEST_F(ZdtpProgram, ShowsAPictureWithoutWaitingWhenNotOnATerminal) {
  dir_.Write("GOOD.PCX", testing::EncodePcx(testing::PatternPicture(4, 1, 64, 64)));
  // Standard input is a file, so no key is awaited, and standard output must stay empty. The
  // second name has no file behind it; status 0 shows that it does no harm.
  EXPECT_EQ(Run({"GOOD.PCX", "IGNORED.PCX"}), 0);
  EXPECT_EQ(out_, "");
}

}  // namespace
}  // namespace viewer
