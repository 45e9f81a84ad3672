/*
 * Checks the three ways a page name is found, each with inputs that match and near misses that
 * must not. The first two tests run through tables and print the failing input; the last gives
 * whole page beginnings to SoRequestOf.
 */
#include "tools/zdkman/man_names.h"

#include <gtest/gtest.h>

namespace zdkman {
namespace {

TEST(ManNamesTest, TakesNameAndSectionFromAPageFile) {
  struct Case {
    const char* file;
    std::optional<ManName> name;
  } cases[] = {
      {"/usr/share/man/man1/ls.1.gz", ManName{"ls", "1"}},
      {"ls.1", ManName{"ls", "1"}},
      {"openssl-cmds.1ssl.gz", ManName{"openssl-cmds", "1ssl"}},
      {"File::Spec.3perl.gz", ManName{"File::Spec", "3perl"}},
      {"perl5.36-x86_64-linux-gnu.1.gz", ManName{"perl5.36-x86_64-linux-gnu", "1"}},
      {"[.1.gz", ManName{"[", "1"}},
      {"GET.1p.gz", ManName{"GET", "1p"}},
      {"notes.txt", std::nullopt},
      {"report.2024", std::nullopt},  // a year is no section
      {"archive.tar.gz", std::nullopt},
      {".1", std::nullopt},
      {"intro.0", std::nullopt},
  };
  // "[" passes as a name here, since a file's name is not held to the bytes that a reference's
  // name is.
  for (const Case& c : cases) EXPECT_EQ(ManNameOfFile(c.file), c.name) << c.file;
}

TEST(ManNamesTest, FindsAReferenceAtTheEndOfAWord) {
  struct Case {
    const char* text;
    size_t length;
    ManName name;
  } cases[] = {
      {"dircolors(1)", 12, {"dircolors", "1"}},
      {"(see ls(1)", 5, {"ls", "1"}},
      {"openssl(1ssl)", 13, {"openssl", "1ssl"}},
      {"File::Spec(3pm)", 15, {"File::Spec", "3pm"}},
      {"-ls(1)", 5, {"ls", "1"}},
      {"ls(1", 0, {}},
      {"f(x)", 0, {}},
      {"printf(0)", 0, {}},
      {"(1)", 0, {}},
      {"--(1)", 0, {}},
      {"max(2024)", 0, {}},
  };
  for (const Case& c : cases) {
    ManName n;
    EXPECT_EQ(ReferenceAtEnd(c.text, &n), c.length) << c.text;
    // Without a reference n stays empty, so there is no name to compare.
    if (c.length) {
      EXPECT_EQ(n, c.name) << c.text;
    }
  }
  EXPECT_EQ(ParseReference("ls(1)"), (ManName{"ls", "1"}));
  // The comma after the parenthesis means the text does not end in a reference.
  EXPECT_EQ(ParseReference("ls(1),"), std::nullopt);
}

TEST(ManNamesTest, SeesAPageThatIsOnlyASoRequest) {
  EXPECT_EQ(SoRequestOf(".so man1/systemd.1\n"), "man1/systemd.1");
  // Both comment forms, the empty line and the extra blanks around the file name are passed over.
  EXPECT_EQ(SoRequestOf(".\\\" comment\n'\\\" t\n\n.so  man3/printf.3  \n"), "man3/printf.3");
  // A .TH before the .so makes this a page with content.
  EXPECT_EQ(SoRequestOf(".TH LS 1\n.so man1/x.1\n"), "");
  EXPECT_EQ(SoRequestOf(".sox\n"), "");
  EXPECT_EQ(SoRequestOf(""), "");
}

}  // namespace
}  // namespace zdkman
