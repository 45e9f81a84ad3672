// Settings: command line, answers, command file, checks and derived names.
#include "builder/settings.h"

#include "builder/builder_test_support.h"
#include "tests/support/scoped_env.h"

namespace builder::testing {
namespace {

// The level is read whatever the case of the option and wherever it stands among the words.
// hasBreakOption is a field of its own because a level of 0 also comes from "/B=" and from a
// number out of range.
TEST(ParseCommandLine, FirstWordNamesTheCommandFileAndBOptionSetsTheLevel) {
  CommandLine cl = ParseCommandLine({"book.cmd", "/b=2"});
  EXPECT_EQ(cl.commandFile, "book.cmd");
  EXPECT_TRUE(cl.hasBreakOption);
  EXPECT_EQ(cl.breakOption, 2);
  EXPECT_EQ(ParseCommandLine({"/B=2.5"}).breakOption, 2);  // halves to even
  EXPECT_EQ(ParseCommandLine({"/B="}).breakOption, 0);
  // Beyond 16 bits the option falls back to 0, while BreakLevelFromText turns the same digits into
  // a negative value.
  EXPECT_EQ(ParseCommandLine({"/B=99999"}).breakOption, 0);
  EXPECT_FALSE(ParseCommandLine({"a.cmd"}).hasBreakOption);
  EXPECT_EQ(ParseCommandLine({}).commandFile, "");
}

TEST(ParseCommandLine, AWordInTheFormOfAnOptionIsUnknownUntilDoubleDash) {
  EXPECT_EQ(ParseCommandLine({"-x", "book.cmd"}).unknownOption, "-x");
  // Options are still looked for after the command file has been named, and the first unknown one
  // is kept.
  EXPECT_EQ(ParseCommandLine({"book.cmd", "--help", "-y"}).unknownOption, "--help");
  // A dash alone is a name, not an option.
  EXPECT_EQ(ParseCommandLine({"-"}).commandFile, "-");
  // The level before the double dash counts. After it "/B=2" is only text: it joins the name with
  // a blank and leaves the level at 3.
  CommandLine cl = ParseCommandLine({"/b=3", "--", "-x.cmd", "/B=2"});
  EXPECT_EQ(cl.unknownOption, "");
  EXPECT_EQ(cl.commandFile, "-x.cmd /B=2");
  EXPECT_EQ(cl.breakOption, 3);
}

TEST(Answers, TextAnswersAreRefusedWhenTheyHoldAComma) {
  // Blanks after an unquoted answer go too, not only those before it.
  EXPECT_EQ(ParseTextAnswer("   book.obj  "), "book.obj");
  EXPECT_EQ(ParseTextAnswer(""), "");
  EXPECT_EQ(ParseTextAnswer("a,b"), std::nullopt);
  EXPECT_EQ(ParseTextAnswer("\"a,b\""), "a,b");
  // Text after the closing quote spoils the whole answer.
  EXPECT_EQ(ParseTextAnswer("\"a\" x"), std::nullopt);
}

// The answer must be a number from end to end, so "2x" is refused here although BreakLevelFromText
// would accept "2 levels". Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A
// negative number passes, since the 1 to 8 limit is not this function's concern.
TEST(Answers, NumberAnswersMustBeOneNumberOfThe16BitRange) {
  struct Case {
    const char* in;
    std::optional<int16_t> out;
  } cases[] = {{"2", 2},     {"  3 ", 3},   {"", 0},           {"2.5", 2},         {"3.5", 4},
               {"-1", -1},   {"1e0", 1},    {"x", std::nullopt}, {"2x", std::nullopt}, {"1,2", std::nullopt},
               {"32767", 32767}, {"32768", std::nullopt}, {"-32769", std::nullopt}, {".", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseNumberAnswer(c.in), c.out) << c.in;
}

TEST(BreakLevelFromText, TakesTheLeadingNumber) {
  EXPECT_EQ(BreakLevelFromText("2 levels"), 2);
  EXPECT_EQ(BreakLevelFromText("none"), 0);
  EXPECT_EQ(BreakLevelFromText(" 1.5"), 2);
  EXPECT_LT(BreakLevelFromText("99999"), 0);  // out of range, refused by the check
}

// Dots in directories do not cut: "/c/my.dir/" with "x.y.toc" keeps "my.dir" and shortens only the
// last part to "X". A directory inside the main output name also stays, so "BOOK/X.TOC" gives
// "out/BOOK/X". Only the last component is put in capitals.
TEST(MainBaseOf, CutsOnlyTheLastComponentAtItsFirstDot) {
  struct Case {
    const char* dir;
    const char* main;
    const char* base;
  } cases[] = {
      {"./out/", "ZDT.TOC", "./out/ZDT"},     {"../books/", "manual.txt", "../books/MANUAL"},
      {"/c/my.dir/", "x.y.toc", "/c/my.dir/X"}, {"out/", "BOOK/X.TOC", "out/BOOK/X"},
      {"out/", "noext", "out/NOEXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(MainBaseOf(c.dir, c.main), c.base) << c.dir << c.main;
}

class SettingsTest : public BookTest {};

TEST_F(SettingsTest, CommandFileValuesAreEchoedWithTheirLabels) {
  ASSERT_EQ(Build({Rec("H", 1, 1)}, "2", "", ""), kExitDone);
  std::string expected = "Input (object) file:" + dir_.Dir() + "BOOK.OBJ\nDestination directory:" + dest_ +
                         "\nMain output (table of contents) file:\nBreak modules at heading (1-8): 2 \n"
                         "Unique file identifier (Max 3 characters):\n";
  // Searching for the whole block in one piece proves the order of the five lines, and that
  // nothing is printed between them and the first phase. The empty values leave their labels bare.
  EXPECT_NE(console_.text.find("\n\n" + expected + " Constructing hypertext cross reference\n"), std::string::npos)
      << console_.text;
  // With a start position of 0, rfind can match only at the very beginning of the text.
  EXPECT_EQ(console_.text.rfind("ZDK - Hypertext Book Builder\nAvailable memory: ", 0), 0u);
}

TEST_F(SettingsTest, RefusalsPrintTheirErrorBeepAndEndWithStatusOne) {
  // The object file has to exist, so that every row but the first gets past that check and fails
  // on its level or identifier.
  bookformat::WriteObjectFile(dir_.Dir() + "BOOK.OBJ", {Rec("H", 1, 1)});
  struct Case {
    std::string object, level, id, message;
  } cases[] = {
      {dir_.Dir() + "MISSING.OBJ", "1", "", "Error: " + dir_.Dir() + "MISSING.OBJ not found!\n"},
      {dir_.Dir() + "BOOK.OBJ", "9", "", "Error: invalid break value\n"},
      {dir_.Dir() + "BOOK.OBJ", "-1", "", "Error: invalid break value\n"},
      {dir_.Dir() + "BOOK.OBJ", "1", "ABCD", "Error: Invalid unique file identifier\n"},
      {dir_.Dir() + "BOOK.OBJ", "1", "A B", "Error: Invalid unique file identifier\n"},
      {dir_.Dir() + "BOOK.OBJ", "1", "a/b", "Error: Invalid unique file identifier\n"},
      {dir_.Dir() + "BOOK.OBJ", "1", "a\\b", "Error: Invalid unique file identifier\n"},
  };
  for (const Case& c : cases) {
    // A new console for each row keeps the beep count and the text from adding up.
    console_ = RecordingConsole();
    EXPECT_EQ(BuildObject(c.object, c.level, "", c.id), kExitRefused);
    EXPECT_TRUE(console_.text.ends_with(c.message)) << console_.text;
    EXPECT_EQ(console_.beeps, 1);
    // The refusal comes before the configuration is written.
    EXPECT_FALSE(Exists("ZDT.CFG"));
  }
}

TEST_F(SettingsTest, RefusalsAreMessageLinesAndOnATerminalLinesOfTheScreen) {
  for (bool terminal : {false, true}) {
    console_ = RecordingConsole(terminal);
    EXPECT_EQ(RunBuilder({dir_.Dir() + "nothere.cmd"}, console_), kExitRefused);
    const std::string line = "Error: Command file (" + dir_.Dir() + "nothere.cmd) not found!\n";
    EXPECT_EQ(console_.messages, line);
    EXPECT_TRUE(console_.text.ends_with(line)) << terminal;
  }
}

// In the first row TEMP is not set and the message names the TMPDIR directory; in the second both
// are set and TEMP wins.
TEST_F(SettingsTest, WorkFilesGoToTempThenTmpdirNeverTheCurrentDirectory) {
  // Directories that are not there, so that the failure names them.
  const std::string none = dir_.Dir() + "none", none1 = none + "1";
  struct Case {
    const char *temp, *tmpdir;
    std::string shown;
  } cases[] = {{nullptr, none.c_str(), none + "/"}, {none1.c_str(), none.c_str(), none1 + "/"}};
  for (const Case& c : cases) {
    test_support::ScopedEnv temp1("Temp", nullptr), temp2("TEMP", c.temp), tmpdir("TMPDIR", c.tmpdir);
    console_ = RecordingConsole();
    EXPECT_EQ(Build({Rec("H", 1, 1)}), kExitRefused);
    EXPECT_EQ(console_.messages, "Error: Unable to write " + c.shown + "{ZDK}.{X}\n") << console_.text;
  }
}

TEST_F(SettingsTest, MissingAndShortCommandFiles) {
  EXPECT_EQ(RunBuilder({dir_.Dir() + "nothere.cmd"}, console_), kExitRefused);
  EXPECT_TRUE(console_.text.ends_with("Error: Command file (" + dir_.Dir() + "nothere.cmd) not found!\n"));
  host::TextOutput cmd(dir_.Dir() + "SHORT.CMD");
  cmd.WriteLine("a.obj");
  cmd.WriteLine("out");
  cmd.Close();
  console_ = RecordingConsole();
  EXPECT_EQ(RunBuilder({dir_.Dir() + "SHORT.CMD"}, console_), kExitCritical);
  // Only two labels appear because each line is echoed as it is read. The missing a.obj is not
  // reported: the file ends before the checks are reached.
  EXPECT_TRUE(console_.text.ends_with("Input (object) file:a.obj\nDestination directory:out\n"
                                      "ZDKMAKE: Critical Error Handler\nError:  9062 - 0 \n"
                                      "the command file ended before its fifth line\n"))
      << console_.text;
  // A critical error beeps twice, an orderly refusal once.
  EXPECT_EQ(console_.beeps, 2);
}

TEST_F(SettingsTest, DestinationThatIsNoDirectoryIsRefusedBeforeAnythingIsWritten) {
  bookformat::WriteObjectFile(dir_.Dir() + "BOOK.OBJ", {Rec("H", 1, 1)});
  dir_.Write("plain", "a file");
  const std::vector<std::string> before{"BOOK.OBJ", "book", "plain"};
  ASSERT_EQ(dir_.Files(), before);
  // The first pair spells out its type, from which the type of the whole list is deduced.
  // "nowhere" with and without its slash must give the same message.
  for (const auto& [dest, message] : {std::pair<std::string, std::string>{"nowhere", "does not exist"},
                                      {"nowhere/", "does not exist"},
                                      {"plain", "is not a directory"}}) {
    console_ = RecordingConsole();
    dest_ = dir_.Dir() + dest;
    EXPECT_EQ(BuildObject(dir_.Dir() + "BOOK.OBJ"), kExitRefused);
    std::string slashed = dir_.Dir() + dest + (dest.back() == '/' ? "" : "/");
    EXPECT_TRUE(console_.text.ends_with("\nError: Destination directory (" + slashed + ") " + message + "\n"))
        << console_.text;
    EXPECT_EQ(console_.beeps, 1);
    // No configuration, no work file: only the command file is new.
    std::vector<std::string> after = before;
    // BOOK.CMD sorts ahead of BOOK.OBJ, so putting it first keeps the expected list in order.
    after.insert(after.begin(), "BOOK.CMD");
    EXPECT_EQ(dir_.Files(), after);
  }
}

TEST_F(SettingsTest, PromptsRefuseBadAnswersAndAskAgain) {
  bookformat::WriteObjectFile(dir_.Dir() + "BOOK.OBJ", {Rec("H", 1, 1), Rec("B", 2, 2)});
  // Seven answers serve four questions: "a,b" is refused for its comma, "two" as no number and
  // "40000" as above 32767. Each refusal repeats only its own question.
  console_ = RecordingConsole(false, {"  " + dir_.Dir() + "BOOK.OBJ", "a,b", dest_, "Out.Toc", "two", "40000", "2"});
  ASSERT_EQ(RunBuilder({}, console_), kExitDone);
  EXPECT_NE(console_.text.find("\n\nInput (object) file ? \nDestination directory:? \nRedo from start\n"
                               "Destination directory:? \nMain output file:? \nBreak modules at heading (1-8):? \n"
                               "Redo from start\nBreak modules at heading (1-8):? \nRedo from start\n"
                               "Break modules at heading (1-8):? \n Constructing"),
            std::string::npos)
      << console_.text;
  // The answer "Out.Toc" becomes a file name in capitals.
  EXPECT_TRUE(Exists("OUT.TOC"));
  EXPECT_TRUE(Exists("ZDT00002.ZDX"));
}

TEST_F(SettingsTest, PromptModeStopsOnAMissingObjectFile) {
  // One answer is enough, because the object file is checked before the next question. A second
  // question would run out of input and end with the critical status instead.
  console_ = RecordingConsole(false, {""});
  EXPECT_EQ(RunBuilder({}, console_), kExitRefused);
  EXPECT_TRUE(console_.text.ends_with("Input (object) file ? \nError: No object file \n"));
  console_ = RecordingConsole(false, {"  gone.obj "});
  EXPECT_EQ(RunBuilder({}, console_), kExitRefused);
  EXPECT_TRUE(console_.text.ends_with("\nError: File not found: gone.obj\n"));
}

TEST_F(SettingsTest, InputEndingBeforeTheLastAnswerIsInputPastEnd) {
  // Never a wait, and never a book built from answers nobody gave.
  bookformat::WriteObjectFile(dir_.Dir() + "BOOK.OBJ", {Rec("H", 1, 1)});
  const std::string obj = dir_.Dir() + "BOOK.OBJ";
  // The lists hold none to three of the four answers. In the last one the empty text is a real
  // answer, for the main output, and it is the break level that is missing; end of input is not
  // taken as an empty answer, which would read as 0.
  for (const std::deque<std::string>& answers : {std::deque<std::string>{}, {obj}, {obj, dest_}, {obj, dest_, ""}}) {
    console_ = RecordingConsole(false, answers);
    EXPECT_EQ(RunBuilder({}, console_), kExitCritical) << answers.size();
    EXPECT_TRUE(console_.text.ends_with("ZDKMAKE: Critical Error Handler\nError:  9062 - 0 \n"
                                        "no answer: end of input\n"))
        << console_.text;
  }
  EXPECT_EQ(BookFiles(), std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(dir_.Dir() + "ZDT.CFG"));
}

}  // namespace
}  // namespace builder::testing
