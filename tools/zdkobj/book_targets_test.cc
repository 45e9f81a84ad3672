// Link targets counted across a whole book, past the 16-bit ids of old.
#include "tools/zdkobj/book_targets.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/zdkobj/converter_test_support.h"

namespace zdkobj::testing {
namespace {

// A Markdown source of n headings "# sNk" and, when linking, a link to each
// heading of the other source.
std::string Headings(const std::string& prefix, int n, const std::string& linkTo = "") {
  std::string text;
  for (int k = 1; k <= n; ++k) {
    text += "# " + prefix + std::to_string(k) + "\n";
    if (!linkTo.empty()) text += "[x](" + linkTo + "#" + linkTo.substr(0, 1) + std::to_string(k) + ")\n";
  }
  return text;
}

TEST(BookTargetsTest, IdsRunThroughAllSixteenBitsBeforeTheyGiveOut) {
  BookTargets targets({"a.md"});
  std::set<int16_t> ids;
  for (long long k = 1; k <= 65535; ++k) ids.insert(targets.NewId());
  EXPECT_EQ(ids.size(), 65535u);
  EXPECT_EQ(ids.count(0), 0u);
  EXPECT_EQ(targets.NewId(), 0);
  EXPECT_EQ(targets.NewId(), 0);
  EXPECT_EQ(targets.Requested(), 65537);
}

TEST(BookTargetsTest, LinksPast32767TargetsResolve) {
  // 40,000 headings in b.md, each linked from a.md.
  ConvertResult r = ConvertFiles({{"a.md", Headings("a", 2, "b.md")}, {"b.md", Headings("b", 40000)}});
  ASSERT_EQ(Messages(r), "");
  // The link to b40000 carries that heading's id, which is past 32,767.
  int16_t headingId = 0, linkId = 0;
  for (const bookformat::ObjectRecord& rec : r.records) {
    if (rec.level == 1 && rec.text.rfind("b40000", 0) == 0) headingId = rec.targetId;
    if (rec.linkIds[0] != 0) linkId = rec.linkIds[0];
  }
  EXPECT_NE(headingId, 0);
  EXPECT_EQ(static_cast<uint16_t>(headingId), 40002u);
  ConvertResult two = ConvertFiles({{"a.md", "# a1\n[x](b.md#b40000)\n"}, {"b.md", Headings("b", 40000)}});
  ASSERT_EQ(Messages(two), "");
  for (const bookformat::ObjectRecord& rec : two.records)
    if (rec.linkIds[0] != 0) linkId = rec.linkIds[0];
  EXPECT_EQ(static_cast<uint16_t>(linkId), 40001u);
}

TEST(BookTargetsTest, PastTheLastIdTheCeilingIsTheOneErrorAndLinksToTheLateHeadingsAreNone) {
  // a.md links to every heading of b.md; 65,537 targets in all, the last two
  // without an id.  The links to them are no errors of their own: the one
  // error names the cause, where the first target without an id stands.
  ConvertResult r = ConvertFiles({{"a.md", Headings("a", 2, "b.md")}, {"b.md", Headings("b", 65535)}});
  EXPECT_EQ(Messages(r),
            "b.md:65534:1 e a book holds at most 65,535 link targets (headings, named lines and pictures); this "
            "one is the 65,536th: make two books\n");
  EXPECT_TRUE(r.records.empty());
}

TEST(BookTargetsTest, TheKitFormatReportsTheCeilingOnce) {
  std::string text;
  for (int k = 1; k <= 65537; ++k) text += "= H" + std::to_string(k) + " {#h" + std::to_string(k) + "}\n";
  text += "[[h65537]]\n";
  ConvertResult r = ConvertFiles({{"book.txt", text}});
  EXPECT_EQ(Messages(r),
            "book.txt:65536:10 e a book holds at most 65,535 link targets (headings, named lines and pictures); "
            "this one is the 65,536th: make two books\n");
}

}  // namespace
}  // namespace zdkobj::testing
