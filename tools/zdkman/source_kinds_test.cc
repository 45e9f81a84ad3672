/*
 * Checks the choice of reader by name and by format through a table, then the handling of ".gz"
 * and the check of the format's name. The table's rows leave gzip alone; it is tested separately
 * below.
 */
#include "tools/zdkman/source_kinds.h"

#include <gtest/gtest.h>

namespace zdkman {
namespace {

TEST(SourceKindsTest, ANameOrFromDecidesHowASourceIsRead) {
  struct Case {
    const char* name;
    const char* from;
    SourceKind::Reader reader;
    const char* format;
  } cases[] = {
      {"guide.md", "", SourceKind::kMarkdown, ""},
      {"GUIDE.MARKDOWN", "", SourceKind::kMarkdown, ""},
      {"/usr/share/man/man1/ls.1.gz", "", SourceKind::kManPage, ""},
      {"openssl.1ssl", "", SourceKind::kManPage, ""},
      {"README.rst", "", SourceKind::kPandoc, "rst"},
      {"notes.ORG", "", SourceKind::kPandoc, "org"},
      {"index.htm", "", SourceKind::kPandoc, "html"},
      {"book.dbk", "", SourceKind::kPandoc, "docbook"},
      {"paper.tex", "", SourceKind::kPandoc, "latex"},
      {"notes.txt", "", SourceKind::kKit, ""},
      {"book.xml", "", SourceKind::kKit, ""},
      {"notes.txt", "rst", SourceKind::kPandoc, "rst"},
      {"book.xml", "docbook", SourceKind::kPandoc, "docbook"},
      {"page.txt", "man", SourceKind::kManPage, ""},
      {"ls.1.gz", "kit", SourceKind::kKit, ""},
      {"notes.txt", "GFM", SourceKind::kMarkdown, ""},
  };
  // Rows with an empty from test the name alone, the others that from wins over it, as "ls.1.gz"
  // with "kit" does. Upper case appears in names and in from, since neither may depend on case.
  for (const Case& c : cases) {
    SourceKind k = SourceKindOf(c.name, c.from);
    EXPECT_EQ(k.reader, c.reader) << c.name << " " << c.from;
    // The format must be empty for the readers other than pandoc.
    EXPECT_EQ(k.pandocFormat, c.format) << c.name << " " << c.from;
  }
  // gzip'd documentation: the name without ".gz" decides; mandoc reads a
  // gzip'd page itself.
  SourceKind rst = SourceKindOf("/usr/share/doc/yq/README.rst.gz", "");
  EXPECT_EQ(rst.reader, SourceKind::kPandoc);
  EXPECT_EQ(rst.pandocFormat, "rst");
  EXPECT_TRUE(rst.gzip);
  // The ".gz" is set aside for Markdown just as for pandoc's formats.
  EXPECT_EQ(SourceKindOf("NEWS.md.gz", "").reader, SourceKind::kMarkdown);
  EXPECT_FALSE(SourceKindOf("ls.1.gz", "").gzip);
  EXPECT_EQ(FromProblem("rst"), "");
  // The blank is refused; the wording of the message is left open.
  EXPECT_NE(FromProblem("-f x"), "");
}

}  // namespace
}  // namespace zdkman
