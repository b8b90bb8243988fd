/*
 * Feeds script text to ParseScript and compares what comes back: either a list of commands, each
 * carrying the line it came from, or one error with a line number and a message. Most checks are
 * tables whose rows run as separate tests: accepted lines, refused lines, the exact wording of
 * messages that quote a bad line, and size limits. The remaining tests cover line numbering, the
 * longest time, file names and unreadable files. Usage texts such as "wait SECONDS" and the limits
 * are compared as written, so a change of wording or bound in the parser has to be made here too.
 */
#include "app/input_script.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace tenstack::app {
namespace {

ParsedScript Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseScript(in);
}

// One accepted line with the value expected in each field of its command. Fields the command
// doesn't use are listed as zero, false, Input or an empty path, so a row also checks that parsing
// "throw 3" sets the lane and leaves the time and position alone.
struct GoodLine {
  const char* text;
  ScriptCommandKind kind;
  double seconds;
  float x, y;
  bool hasPosition;
  int lane;
  ScriptEvent event;
  const char* path;
};

class GoodLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLineTest, ReadsTheCommandAndItsArguments) {
  const GoodLine& c = GetParam();
  ParsedScript script = Parse(c.text);
  // The message after << is evaluated only when the check fails, which is when an error exists to
  // dereference. The size check that follows likewise guards commands[0].
  ASSERT_FALSE(script.error) << script.error->message;
  ASSERT_EQ(script.commands.size(), 1u);
  const ScriptCommand& command = script.commands[0];
  EXPECT_EQ(command.kind, c.kind);
  EXPECT_EQ(command.line, 1);
  EXPECT_DOUBLE_EQ(command.seconds, c.seconds);
  EXPECT_FLOAT_EQ(command.x, c.x);
  EXPECT_FLOAT_EQ(command.y, c.y);
  EXPECT_EQ(command.hasPosition, c.hasPosition);
  EXPECT_EQ(command.lane, c.lane);
  EXPECT_EQ(command.event, c.event);
  EXPECT_EQ(command.path, c.path);
}

// Rows to keep when the parser changes: "up" and "up 10 20" differ in hasPosition, which tells a
// missing position from one at 0 0; "until input" has no time and takes kDefaultUntilSeconds;
// "move -20.5 1e3" needs signs and exponents; the last row mixes leading spaces, a tab as
// separator and a comment after the command.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, GoodLineTest,
    ::testing::Values(GoodLine{"wait 1.5", ScriptCommandKind::Wait, 1.5, 0, 0, false, 0, ScriptEvent::Input, ""},
                      GoodLine{"wait 0", ScriptCommandKind::Wait, 0, 0, 0, false, 0, ScriptEvent::Input, ""},
                      GoodLine{"down 540 300", ScriptCommandKind::Down, 0, 540, 300, true, 0, ScriptEvent::Input, ""},
                      GoodLine{"move -20.5 1e3", ScriptCommandKind::Move, 0, -20.5f, 1000, true, 0, ScriptEvent::Input, ""},
                      GoodLine{"up", ScriptCommandKind::Up, 0, 0, 0, false, 0, ScriptEvent::Input, ""},
                      GoodLine{"up 10 20", ScriptCommandKind::Up, 0, 10, 20, true, 0, ScriptEvent::Input, ""},
                      GoodLine{"throw 3", ScriptCommandKind::Throw, 0, 0, 0, false, 3, ScriptEvent::Input, ""},
                      GoodLine{"until input", ScriptCommandKind::Until, kDefaultUntilSeconds, 0, 0, false, 0,
                               ScriptEvent::Input, ""},
                      GoodLine{"until finish 5", ScriptCommandKind::Until, 5, 0, 0, false, 0, ScriptEvent::Finish, ""},
                      GoodLine{"until win 60", ScriptCommandKind::Until, 60, 0, 0, false, 0, ScriptEvent::Win, ""},
                      GoodLine{"until fail 0.5", ScriptCommandKind::Until, 0.5, 0, 0, false, 0, ScriptEvent::Fail, ""},
                      GoodLine{"dump out/state.json", ScriptCommandKind::Dump, 0, 0, 0, false, 0, ScriptEvent::Input,
                               "out/state.json"},
                      GoodLine{"screenshot shots/win.png", ScriptCommandKind::Screenshot, 0, 0, 0, false, 0,
                               ScriptEvent::Input, "shots/win.png"},
                      GoodLine{"next", ScriptCommandKind::Next, 0, 0, 0, false, 0, ScriptEvent::Input, ""},
                      GoodLine{"restart", ScriptCommandKind::Restart, 0, 0, 0, false, 0, ScriptEvent::Input, ""},
                      GoodLine{"undo", ScriptCommandKind::Undo, 0, 0, 0, false, 0, ScriptEvent::Input, ""},
                      GoodLine{"continue", ScriptCommandKind::Continue, 0, 0, 0, false, 0, ScriptEvent::Input, ""},
                      GoodLine{"  throw\t0   # the left lane", ScriptCommandKind::Throw, 0, 0, 0, false, 0,
                               ScriptEvent::Input, ""}));

TEST(InputScriptTest, SkipsBlankAndCommentLinesAndNumbersTheRest) {
  // Counting lines: 1 comment, 2 empty, 3 "until input" ended by \r\n, 4 spaces only, 5 "throw 2",
  // 6 indented comment, 7 "wait 1". Skipped lines still advance the number, and the \r must not
  // stick to the word "input", or the event would not be recognised.
  ParsedScript script = Parse("# a scripted turn\n\nuntil input\r\n   \nthrow 2\n  # done\nwait 1\n");
  ASSERT_FALSE(script.error);
  ASSERT_EQ(script.commands.size(), 3u);
  EXPECT_EQ(script.commands[0].line, 3);
  EXPECT_EQ(script.commands[1].line, 5);
  EXPECT_EQ(script.commands[2].line, 7);
}

// A refused line and a piece of text its message must contain; the rest of the message is left
// open here.
struct BadLine {
  const char* text;
  const char* mentions;
};

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, IsAnErrorOnItsLine) {
  const BadLine& c = GetParam();
  ParsedScript script = Parse(std::string("wait 1\n# fine so far\n") + c.text + "\nthrow 0\n");
  ASSERT_TRUE(script.error) << c.text;
  EXPECT_EQ(script.error->line, 3);
  EXPECT_NE(script.error->message.find(c.mentions), std::string::npos) << script.error->message;
  // rfind with position 0 can match only at the very start, so this checks that the description
  // begins with the file name and line.
  EXPECT_EQ(Describe(*script.error, "turn.txt").rfind("turn.txt:3: ", 0), 0u);
}

// Besides missing and extra arguments, the rows fix some less obvious rules: command names are
// case-sensitive ("Throw"), a lane is a plain decimal integer (no "1.5" or "0x2"), "nan" is no
// time, and "until win 0" is refused although "wait 0" is accepted. Commands without arguments
// refuse any that follow.
INSTANTIATE_TEST_SUITE_P(Table, BadLineTest,
                         ::testing::Values(BadLine{"jump 3", "unknown command \"jump\""},
                                           BadLine{"Throw 1", "unknown command"},
                                           BadLine{"wait", "wait SECONDS"},
                                           BadLine{"wait -1", "wait SECONDS"},
                                           BadLine{"wait soon", "wait SECONDS"},
                                           BadLine{"wait 1 2", "wait SECONDS"},
                                           BadLine{"wait nan", "wait SECONDS"},
                                           BadLine{"down 5", "down X Y"},
                                           BadLine{"move 1 2 3", "move X Y"},
                                           BadLine{"move x 2", "move X Y"},
                                           BadLine{"up 4", "up [X Y]"},
                                           BadLine{"throw", "throw LANE"},
                                           BadLine{"throw -1", "throw LANE"},
                                           BadLine{"throw 1.5", "throw LANE"},
                                           BadLine{"throw 0x2", "throw LANE"},
                                           BadLine{"until", "until input|finish|win|fail"},
                                           BadLine{"until lose", "until input|finish|win|fail"},
                                           BadLine{"until win 0", "until input|finish|win|fail"},
                                           BadLine{"until win later", "until input|finish|win|fail"},
                                           // Longer than a day: the frame count would leave its range.
                                           BadLine{"wait 86401", "wait SECONDS"},
                                           BadLine{"wait 1e300", "wait SECONDS"},
                                           BadLine{"until input 1e18", "until input|finish|win|fail"},
                                           // Finite as a double, not as a float.
                                           BadLine{"down 1e39 300", "down X Y"},
                                           BadLine{"move 0 -1e39", "move X Y"},
                                           BadLine{"dump", "dump FILE"},
                                           BadLine{"dump a b", "dump FILE"},
                                           BadLine{"screenshot", "screenshot FILE"},
                                           BadLine{"next level", "next"},
                                           BadLine{"restart now", "restart"}, BadLine{"undo 2", "undo"},
                                           BadLine{"continue 5", "continue"}));

TEST(InputScriptTest, TheLongestWaitIsADay) {
  // 24 * 60 * 60 = 86400 is itself allowed, while the table above refuses 86401, so the bound is
  // inclusive for both wait and until.
  ParsedScript script = Parse("wait 86400\nuntil win 86400\n");
  ASSERT_FALSE(script.error) << script.error->message;
  EXPECT_DOUBLE_EQ(script.commands[0].seconds, kMostScriptSeconds);
  EXPECT_DOUBLE_EQ(script.commands[1].seconds, kMostScriptSeconds);
}

// A script can hold any bytes; the message that quotes a bad line stays one printable line.
struct QuotedLine {
  // A std::string and not a char pointer, because a row may hold a NUL byte in the middle.
  std::string text;
  std::string message;
  // GoogleTest finds this by argument-dependent lookup and uses it to print a row. It writes the
  // expected message, in which control bytes are already escaped, and not the raw text.
  friend void PrintTo(const QuotedLine& c, std::ostream* os) { *os << c.message; }
};

class QuotedLineTest : public ::testing::TestWithParam<QuotedLine> {};

TEST_P(QuotedLineTest, ShowsControlBytesAndCutsLongLines) {
  ParsedScript script = Parse(GetParam().text + "\n");
  ASSERT_TRUE(script.error);
  EXPECT_EQ(script.error->message, GetParam().message);
}

// A quote holds at most 60 bytes before the dots. "wait " is 5 bytes, so 55 of the nines fit. With
// 53 ones the quote is at 58 and the first two-byte character fills it to 60; with 54 it is at 59,
// the character would reach 61, and the cut falls before it. An unknown command quotes just its
// first word, a wrong argument the whole line. The length 9 in the first row keeps the text past
// its NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, QuotedLineTest,
    ::testing::Values(QuotedLine{std::string("dow\0n 1 2", 9), "unknown command \"dow\\x00n\""},
                      QuotedLine{"\x1b[2Jthrow 1", "unknown command \"\\x1b[2Jthrow\""},
                      QuotedLine{"throw 1 \x7f", "expected \"throw LANE\", got \"throw 1 \\x7f\""},
                      QuotedLine{"wait " + std::string(70, '9') + "x",
                                 "expected \"wait SECONDS\", got \"wait " + std::string(55, '9') + "...\""},
                      // Cut before a character of several bytes, not inside it.
                      QuotedLine{"wait " + std::string(53, '1') + "\xc3\xa9\xc3\xa9",
                                 "expected \"wait SECONDS\", got \"wait " + std::string(53, '1') + "\xc3\xa9...\""},
                      QuotedLine{"wait " + std::string(54, '1') + "\xc3\xa9\xc3\xa9",
                                 "expected \"wait SECONDS\", got \"wait " + std::string(54, '1') + "...\""}));

TEST(InputScriptTest, AFileNameWithAControlByteIsRefused) {
  // A NUL would cut the name short where the file is opened: "dump a" and "dump a\0b" must not be one file.
  for (const std::string& line : {std::string("dump a\0b", 8), std::string("dump a\x01b")}) {
    ParsedScript script = Parse(line + "\n");
    // Prints the length, not the line, which holds a control byte; the two lengths differ, so the
    // failing case is still known.
    ASSERT_TRUE(script.error) << line.size();
    EXPECT_EQ(script.error->line, 1);
    EXPECT_NE(script.error->message.find("dump FILE"), std::string::npos) << script.error->message;
  }
}

TEST(InputScriptTest, AFileThatCannotBeReadIsReportedWithoutALine) {
  for (const char* path : {"/nonexistent/folder/script.txt", "/"}) {
    ParsedScript script = ParseScriptFile(path);
    ASSERT_TRUE(script.error) << path;
    EXPECT_EQ(script.error->line, 0) << path;
    EXPECT_EQ(Describe(*script.error, "script.txt"), "script.txt: cannot read the script") << path;
  }
}

// A script is read no further than its bounds: an endless input or line is refused, not read whole.
struct SizeCase {
  const char* name;
  std::string text;
  int errorLine;  // 0: accepted
  const char* message;
  std::size_t commands;
};

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

class ScriptSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ScriptSizeTest, IsBounded) {
  const SizeCase& c = GetParam();
  const ParsedScript script = Parse(c.text);
  if (c.errorLine == 0) {
    ASSERT_FALSE(script.error) << script.error->message;
    EXPECT_EQ(script.commands.size(), c.commands);
    return;
  }
  ASSERT_TRUE(script.error);
  EXPECT_EQ(script.error->line, c.errorLine);
  EXPECT_EQ(script.error->message, c.message);
}

// The '#' and kMostScriptLineBytes - 1 letters make a line of exactly the limit, not counting its
// line end.
const std::string kLongestComment = "#" + std::string(kMostScriptLineBytes - 1, 'x');

// The rows sit on both sides of each limit. A \r before the line end doesn't count towards the
// length, and a last line without a line end is still measured. The newline after the last
// permitted line must not count as opening one more, and empty lines count towards the number of
// lines, so the error falls on kMostScriptLines + 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptSizeTest,
    ::testing::Values(
        SizeCase{"TheLongestLine", "wait 1\n" + kLongestComment + "\nwait 2", 0, "", 2},
        SizeCase{"TheLongestLineWithACarriageReturn", kLongestComment + "\r\nwait 2\n", 0, "", 1},
        SizeCase{"AByteTooLong", "wait 1\n" + kLongestComment + "x\nwait 2\n", 2, "the line is longer than 4096 bytes", 0},
        SizeCase{"ALastLineTooLongWithoutItsEnd", "wait 1\n" + kLongestComment + "xx", 2,
                 "the line is longer than 4096 bytes", 0},
        SizeCase{"TheMostLines", Repeated("wait 0\n", kMostScriptLines), 0, "", std::size_t(kMostScriptLines)},
        SizeCase{"ALineTooMany", Repeated("\n", kMostScriptLines) + "wait 0\n", kMostScriptLines + 1,
                 "a script has at most 100000 lines", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenstack::app
