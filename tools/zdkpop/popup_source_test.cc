/*
 * Tests the help source parser and encoder on small samples, then checks real help text against
 * the list of topics the reader needs. That check, ExpectEveryReaderTopic, is run on the kit's
 * parsed source and again on the built file. The two environment variables naming the source and
 * output directories must be set, or those tests fail.
 */
#include "tools/zdkpop/popup_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/files.h"

namespace zdkpop {
namespace {

// Every topic the reader asks for: its message boxes, dialogs and menu entries.
std::vector<int> ReaderTopics() {
  std::vector<int> t = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 15, 16, 103, 104, 105, 1031, 201, 202, 561, 562};
  // Adds whole blocks of consecutive numbers, each with its own last one: 511 to 516, 521 to 526,
  // 531 to 538, 541 to 544 and 551 to 557. A new topic at the end of a block needs its limit
  // raised here.
  for (int first : {511, 521, 531, 541, 551}) {
    int last = first == 511 ? 516 : first == 521 ? 526 : first == 531 ? 538 : first == 541 ? 544 : 557;
    for (int n = first; n <= last; ++n) t.push_back(n);
  }
  return t;
}

std::vector<std::string> ReadLines(const std::string& name) {
  std::vector<std::string> lines;
  host::TextInput in(name);
  std::string line;
  while (in.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST(PopupSourceTest, TopicsBecomeEscHLinesInCodePage437) {
  // Covers the special cases together: a comment before the first topic, a label after the number,
  // a character outside ASCII, an inner empty line, a doubled @ and empty lines at the end.
  PopupSource p = ParsePopupSource({"comment before the first topic", "@12 Printing cancelled",
                                    "The job was stopped ½ way.", "", "@@ is an at sign", "", "",
                                    "@3", "No index."});
  ASSERT_TRUE(p.diagnostics.empty()) << p.diagnostics[0].message;
  std::vector<std::string> file = EncodePopupFile(p.topics);
  EXPECT_EQ(file, (std::vector<std::string>{"\x1BH12", "The job was stopped \xAB way.", "",
                                            "@ is an at sign", "\x1BH3", "No index."}));
  auto topics = ReadPopupTopics(file);
  // Two text lines and the empty one between them; the two empty lines at the end are gone.
  EXPECT_EQ(topics[12].size(), 3u);
  EXPECT_EQ(topics[3], std::vector<std::string>{"No index."});
}

TEST(PopupSourceTest, TopicsThatWouldNotFitTheWindowAreErrors) {
  std::vector<std::string> tooLong = {"@5"};
  for (int i = 0; i < 36; ++i) tooLong.push_back("line");
  struct Case {
    std::vector<std::string> source;
    int line, column;
    std::string message;
  } cases[] = {
      {{"@1", std::string(41, 'x')}, 2, 41, "41 characters wide"},
      {tooLong, 37, 1, "has 36 lines"},
      {{"@1", "a", "@1", "b"}, 3, 2, "already defined"},
      {{"@7", "", "@8", "x"}, 1, 1, "topic 7 has no text"},
      {{"@1", "5 €"}, 2, 3, "no code page 437 byte"},
      {{"@1", "a → b"}, 2, 3, "end-of-file mark"},
      {{"@x"}, 1, 2, "topic number"},
  };
  for (const Case& c : cases) {
    // Only the first diagnostic is compared, so a case may raise further ones; its message need
    // only contain the expected words.
    PopupSource p = ParsePopupSource(c.source);
    ASSERT_FALSE(p.diagnostics.empty()) << c.message;
    EXPECT_EQ(p.diagnostics[0].line, c.line) << c.message;
    EXPECT_EQ(p.diagnostics[0].column, c.column) << c.message;
    EXPECT_NE(p.diagnostics[0].message.find(c.message), std::string::npos) << p.diagnostics[0].message;
  }
}

// Returns void because ASSERT_NE leaves the function it stands in. The first missing topic
// therefore ends the check, while a topic that is empty or too large is reported and the loop goes
// on.
void ExpectEveryReaderTopic(const std::map<int, std::vector<std::string>>& topics) {
  for (int n : ReaderTopics()) {
    // Adds the topic number to each failure below, which otherwise would not say which topic it
    // concerns.
    SCOPED_TRACE(n);
    auto t = topics.find(n);
    ASSERT_NE(t, topics.end()) << "topic " << n << " is missing";
    EXPECT_FALSE(t->second.empty());
    EXPECT_LE(t->second.size(), static_cast<size_t>(kTopicLines));
    for (const std::string& line : t->second) EXPECT_LE(line.size(), static_cast<size_t>(kTopicWidth)) << line;
  }
}

TEST(PopupSourceTest, TheKitsSourceHasEveryTopicTheReaderUses) {
  const char* root = std::getenv("ZDK_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  PopupSource p = ParsePopupSource(ReadLines(std::string(root) + "/help/zdtpop.txt"));
  ASSERT_TRUE(p.diagnostics.empty()) << p.diagnostics[0].line << ": " << p.diagnostics[0].message;
  std::map<int, std::vector<std::string>> topics;
  // No number can overwrite another here: a repeated one would have raised a diagnostic and
  // stopped the test above.
  for (const PopupTopic& t : p.topics) topics[t.number] = t.lines;
  ExpectEveryReaderTopic(topics);
}

TEST(PopupSourceTest, TheBuiltFileHasEveryTopicInCrLfLines) {
  const char* bin = std::getenv("ZDK_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  std::string name = std::string(bin) + "/ZDTPOP.HLP";
  // The help file is a build product, so its absence skips the test instead of failing it.
  if (!host::CanOpenForReading(name)) GTEST_SKIP() << name << " is not built";
  std::string bytes = host::ReadFileBytes(name);
  // Looks at the raw bytes, so that a line feed without a carriage return before it is found; i >
  // 0 guards a file starting with one.
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line not ended by CR LF";
    }
  // Uses the reader's view of the file, in which only the first occurrence of a topic counts.
  ExpectEveryReaderTopic(ReadPopupTopics(ReadLines(name)));
}

}  // namespace
}  // namespace zdkpop
