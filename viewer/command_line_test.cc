/*
 * Checks how a file name is completed and how arguments are sorted into options and a picture.
 * Both tests call the functions directly with literal words, so no console or file is involved.
 */
#include "viewer/command_line.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

TEST(CommandLine, ANameWithoutAPeriodGetsPcx) {
  EXPECT_EQ(WithPcxExtension("PIC"), "PIC.pcx");
  EXPECT_EQ(WithPcxExtension("PIC.PCX"), "PIC.PCX");
  EXPECT_EQ(WithPcxExtension("..\\PIC"), "..\\PIC") << "the period of the directory counts";
  EXPECT_EQ(WithPcxExtension(""), ".pcx");
}

TEST(CommandLine, OnlyThePictureArgumentAfterTheOptionsIsUsed) {
  CommandLine line = ParseCommandLine({"A.PCX", "B.PCX"});
  EXPECT_TRUE(line.valid);
  EXPECT_FALSE(line.pngFile);
  EXPECT_EQ(line.picture, "A.PCX");
  line = ParseCommandLine({"--png", "out.png", "A.PCX"});
  EXPECT_EQ(line.pngFile, "out.png");
  EXPECT_EQ(line.picture, "A.PCX");
  // A missing picture does not make the line invalid; a missing PNG name does.
  line = ParseCommandLine({"--png", "out.png"});
  EXPECT_TRUE(line.valid);
  EXPECT_FALSE(line.picture) << "asks for the name";
  EXPECT_FALSE(ParseCommandLine({"--png"}).valid);
  // An option is never a picture's name, unless "--" comes first.
  line = ParseCommandLine({"-h"});
  EXPECT_FALSE(line.valid);
  EXPECT_EQ(line.problem, "unknown option -h");
  // After "--" both words count as pictures; the first is kept and "--png" is ignored, so pngFile
  // stays unset.
  line = ParseCommandLine({"--", "-h", "--png"});
  EXPECT_TRUE(line.valid);
  EXPECT_EQ(line.picture, "-h");
  EXPECT_FALSE(line.pngFile);
  EXPECT_FALSE(ParseCommandLine({}).picture);
}

}  // namespace
}  // namespace viewer
