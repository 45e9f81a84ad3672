// Included files found beside their sources, pictures converted, other files
// copied, and what is missing warned about at the line that names it.
#include "tools/zdkobj/include_files.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "host/file_tree.h"
#include "tests/support/temp_directory.h"

namespace zdkobj {
namespace {

using test_support::TempDirectory;

// A plain 8 x 4 picture with every sample 200, made in memory so that the tests need no picture
// file.
std::string SmallPng() {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 8;
  image.height = 4;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> px(8 * 4 * 3, 200);
  // Goes in as the room available, 65536 bytes, and comes back as the bytes used, to which the
  // string is then cut.
  png_alloc_size_t size = 1 << 16;
  std::string bytes(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, px.data(), 0, nullptr));
  bytes.resize(size);
  return bytes;
}

// Both steps' results, since a test checks the records of the first and the diagnostics of the
// second.
struct Outcome {
  ConvertResult result;
  IncludeReport report;
};

// Runs conversion and then inclusion as one book. The same sources go to both calls, because each
// IncludeUse refers to its source by index. The path field is left unset, so the name serves for
// finding files.
Outcome ConvertAndInclude(const std::vector<std::pair<std::string, std::string>>& files, const IncludePlacement& placement) {
  std::vector<BookSource> sources;
  for (const auto& [name, text] : files) {
    BookSource s;
    s.name = name;
    s.bytes = text;
    s.format = SourceFormatOf(name);
    sources.push_back(s);
  }
  ConvertOptions options;
  options.placement = placement;
  Outcome run;
  run.result = ConvertBook(sources, options);
  run.report = IncludeFiles(run.result.includes, sources, placement);
  return run;
}

// One line for each diagnostic, with "w" or "e" for its severity, so that a single comparison
// checks order, position and text together.
std::string Messages(const std::vector<Diagnostic>& ds) {
  std::string s;
  for (const Diagnostic& d : ds)
    s += d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + (d.warning ? " w " : " e ") +
         d.message + "\n";
  return s;
}

TEST(IncludeFilesTest, GatheredFilesAreFoundBesideTheirSourcesConvertedAndCopied) {
  TempDirectory dir;
  dir.Write("doc/pics/shot.png", SmallPng());
  dir.Write("doc/notes.txt", "notes\n");
  // Written only so that out/ exists before anything is put there.
  dir.Write("out/.keep", "");
  const std::string md = "# A\n\n![shot](pics/shot.png)\n";
  // The second name stands after "#INCLUDE" (8 characters) and three blanks, hence column 12
  // below. The words after it are not part of the name.
  const std::string kit = "= B\n#INCLUDE notes.txt\n#INCLUDE   gone.txt  a missing one\n";
  IncludePlacement gathered{IncludePlacement::Mode::kGathered, "out/", 0, {}};
  Outcome run = ConvertAndInclude({{"doc/a.md", md}, {"doc/b.txt", kit}}, gathered);
  ASSERT_FALSE(HasErrors(run.result.diagnostics));
  EXPECT_EQ(Messages(run.report.diagnostics),
            "doc/b.txt:3:12 w the file gone.txt is not there (looked in doc/ and in the working directory); the book "
            "will lack it\n");
  const std::string pcx = dir.Read("out/SHOT.PCX");
  // A PCX header takes 128 bytes, so a longer file holds picture data as well.
  ASSERT_GT(pcx.size(), 128u);
  EXPECT_EQ(pcx[0], 10);  // a PCX file; the picture tests show it in the viewer
  EXPECT_EQ(dir.Read("out/NOTES.TXT"), "notes\n");
  // The picture and the notes; the missing file gives a warning but no line here.
  ASSERT_EQ(run.report.done.size(), 2u);
  // The placement asks for 0 colours, so the 16 are the converter's choice. The size in brackets
  // is that of the source picture.
  EXPECT_EQ(run.report.done[0], "out/SHOT.PCX: 640 x 480 in 16 colours, from doc/pics/shot.png (8 x 4)");
}

TEST(IncludeFilesTest, AsWrittenTheKitsLinesStayAndThePicturesGoBesideTheObjectFile) {
  TempDirectory dir;
  dir.Write("kit.pcx", "PCX");  // in the working directory, where the builder looks
  dir.Write("doc/shot.png", SmallPng());
  dir.Write("doc/bad.png", "not a picture");
  // The working directory is not a source's: the user allows it.
  IncludePlacement here{IncludePlacement::Mode::kAsWritten, "obj/", 256, {"."}};
  dir.Write("obj/.keep", "");
  Outcome run = ConvertAndInclude({{"doc/a.txt", "= A\n#INCLUDE kit.pcx\n#INCLUDE shot.png\n#INCLUDE bad.png\n"}}, here);
  // The unreadable picture is no error yet, as the converter opens no file; it shows up in the
  // report below.
  ASSERT_FALSE(HasErrors(run.result.diagnostics));
  // Record 0 is the heading. The PCX file needs no conversion, so its line stays as written, while
  // the PNG is renamed to the file made from it.
  EXPECT_EQ(run.result.records[1].text, "#INCLUDE kit.pcx");
  EXPECT_EQ(run.result.records[2].text, "#INCLUDE obj/SHOT.PCX");
  EXPECT_EQ(Messages(run.report.diagnostics),
            "doc/a.txt:4:10 e cannot convert the picture doc/bad.png: neither a PNG nor a JPEG file\n");
  EXPECT_EQ(dir.Read("obj/SHOT.PCX").substr(0, 1), std::string(1, '\x0A'));
  EXPECT_EQ(run.report.done[0], "obj/SHOT.PCX: 320 x 200 in 256 colours, from doc/shot.png (8 x 4)");
  // In this mode a file that is not converted has no target, so no copy is made.
  EXPECT_FALSE(dir.Exists("obj/KIT.PCX"));
}

TEST(IncludeFilesTest, FilesThatLeadOutOfTheSourcesDirectoriesAreRefusedUnlessAllowed) {
  TempDirectory dir;
  dir.Write("secret.txt", "the user's own\n");
  dir.Write("home/.bashrc", "alias\n");
  dir.Write("home/pic.png", SmallPng());
  dir.Write("doc/inside.txt", "fine\n");
  dir.Write("out/.keep", "");
  // The name lies inside doc/ but the file does not, so a check of the written path alone would
  // let it through.
  ASSERT_EQ(symlink((dir.Dir() + "home/.bashrc").c_str(), dir.Path("doc/notes.txt").c_str()), 0);
  // A link's relative target counts from the link's own directory, so this leads from doc/ to
  // home/.
  ASSERT_EQ(symlink("../home", dir.Path("doc/pics").c_str()), 0);
  // Three ways out of doc/, by "..", by an absolute path and by a link, and one file that stays
  // inside.
  const std::string kit = "= B\n#INCLUDE ../secret.txt\n#INCLUDE " + dir.Dir() +
                          "home/.bashrc\n#INCLUDE notes.txt\n#INCLUDE inside.txt\n";
  // The first picture takes 21 characters and a blank follows, so the second begins at column 23.
  const std::string md = "# A\n\n![p](../home/pic.png) ![q](pics/pic.png)\n";
  IncludePlacement gathered{IncludePlacement::Mode::kGathered, "out/", 0, {}};
  Outcome run = ConvertAndInclude({{"doc/b.txt", kit}, {"doc/a.md", md}}, gathered);
  ASSERT_FALSE(HasErrors(run.result.diagnostics));
  // The messages show resolved paths, and the temporary directory may itself be reached through a
  // link.
  const std::string real = host::RealDirectory(dir.Dir());
  const std::string why =
      ", outside the directories of the sources (--allow DIR lets the book take files from DIR)\n";
  EXPECT_EQ(Messages(run.report.diagnostics),
            "doc/b.txt:2:10 e the file ../secret.txt is refused: it leads to " + real +
                "secret.txt" + why + "doc/b.txt:3:10 e the file " + dir.Dir() +
                "home/.bashrc is refused: it leads to " + real + "home/.bashrc" + why +
                "doc/b.txt:4:10 e the file notes.txt is refused: it leads to " + real +
                "home/.bashrc" + why +
                "doc/a.md:3:1 e the picture ../home/pic.png is refused: it leads to " + real +
                "home/pic.png" + why +
                "doc/a.md:3:23 e the picture pics/pic.png is refused: it leads to " + real +
                "home/pic.png" + why);
  EXPECT_EQ(dir.Read("out/INSIDE.TXT"), "fine\n");
  // The names these files would have had in out/; a refused file must leave nothing there.
  for (const char* name : {"out/SECRET.TXT", "out/.BASHRC", "out/NOTES.TXT", "out/PIC.PCX"})
    EXPECT_FALSE(dir.Exists(name)) << name;

  // With the user's leave, the same files come in.
  gathered.allowed = {dir.Dir() + "home", dir.Dir()};
  // Both pictures are one file reached by two paths, home/pic.png and doc/pics/pic.png. They count
  // as two and get the names PIC.PCX and PIC2.PCX, so they do not clash.
  run = ConvertAndInclude({{"doc/b.txt", kit}, {"doc/a.md", md}}, gathered);
  EXPECT_EQ(Messages(run.report.diagnostics), "");
  EXPECT_EQ(dir.Read("out/NOTES.TXT"), "alias\n");
}

TEST(SourceTrees, AreTheSourcesOwnDirectoriesAndTheAllowedOnes) {
  TempDirectory dir;
  dir.Write("a/x.md", "");
  dir.Write("b/c/y.md", "");
  const std::string real = host::RealDirectory(dir.Dir());
  // z.md is never created: only its directory counts, here the working directory. Sources come
  // first in their order, then the allowed directories.
  EXPECT_EQ(SourceTrees({"a/x.md", dir.Dir() + "b/c/y.md", "z.md"}, {"b"}),
            (std::vector<std::string>{real + "a/", real + "b/c/", real, real + "b/"}));
}

}  // namespace
}  // namespace zdkobj
