// The run mode the command line chooses, and whether the game is shown in a window.
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tenstack::app {
namespace {

// Feeds command lines to ParseOptions and checks only the options that come back; no game is
// started. Each ModeCase row passes through Parse and one parameterised test, which compares the
// run mode and the headless flag. A separate test uses the same helper for the choice of player.
struct ModeCase {
  const char* name;
  std::vector<std::string> args;
  RunMode mode;
  bool headless;
};

// The arguments after the program name, parsed; messages go to err.
ParseResult Parse(std::vector<std::string> args, std::ostream& err) {
  // Goes in before the pointers are collected: inserting moves the strings, which would leave
  // earlier pointers dangling.
  args.insert(args.begin(), "tenstack");
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must stay unchanged until ParseOptions
  // returns.
  for (std::string& arg : args) argv.push_back(arg.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), err);
}

class RunModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RunModeTest, IsDecidedOnceFromTheCommandLine) {
  const ModeCase& c = GetParam();
  std::ostringstream err;
  const ParseResult parsed = Parse(c.args, err);
  // A refused command line ends the case here, with the parser's message, before its options are
  // compared.
  ASSERT_FALSE(parsed.exitCode) << err.str();
  EXPECT_EQ(parsed.options.mode, c.mode) << RunModeName(parsed.options.mode);
  EXPECT_EQ(parsed.options.headless, c.headless);
}

// The flags are tested in combination: --text alone gives TerminalGame, but with --autoplay 2 the
// mode is Autoplay and --text only makes it headless. Each name becomes the test's suffix, so it
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RunModeTest,
    ::testing::Values(ModeCase{"NothingIsPlayInTheWindow", {"--seed", "4"}, RunMode::Window, false},
                      ModeCase{"AWindowRecording", {"--frames", "10", "--screenshot", "a.png"}, RunMode::Window, false},
                      ModeCase{"HeadlessAloneIsTimed", {"--headless", "--seconds", "2"}, RunMode::Timed, true},
                      ModeCase{"TextAloneIsTheTerminalGame", {"--text"}, RunMode::TerminalGame, true},
                      ModeCase{"TheBotInTheWindow", {"--autoplay", "2"}, RunMode::Autoplay, false},
                      ModeCase{"TheBotWithTheBoardAsText", {"--autoplay", "2", "--text"}, RunMode::Autoplay, true},
                      ModeCase{"AScriptHeadless", {"--script", "s.txt", "--headless"}, RunMode::Script, true},
                      ModeCase{"TheSoakIsHeadless", {"--soak", "3", "--seed", "7"}, RunMode::Soak, true},
                      ModeCase{"ACasualSoak", {"--soak", "3", "--player", "casual"}, RunMode::Soak, true},
                      ModeCase{"RandomThrowsAutoplayed", {"--autoplay", "1", "--player", "random"}, RunMode::Autoplay, false},
                      ModeCase{"TheDemo", {"--demo"}, RunMode::Demo, false},
                      ModeCase{"CheckingLevels", {"--check-levels", "dir"}, RunMode::CheckLevels, false},
                      ModeCase{"GeneratingLevels", {"--generate-levels", "5", "--out", "dir", "--jobs", "2", "--first", "12", "--force", "--seed", "3"}, RunMode::GenerateLevels, false},
                      ModeCase{"AReportOnFourThreads", {"--level-report", "dir", "--out", "r.html", "--jobs", "4"}, RunMode::LevelReport, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerOptionTest, NamesWhoPlaysTheBotByDefault) {
  std::ostringstream err;
  auto parse = [&err](std::vector<std::string> args) { return Parse(std::move(args), err); };
  EXPECT_EQ(parse({"--soak", "2"}).options.player, PlayerKind::Bot);
  EXPECT_EQ(parse({"--soak", "2", "--player", "casual"}).options.player, PlayerKind::Casual);
  EXPECT_EQ(parse({"--autoplay", "2", "--player", "random"}).options.player, PlayerKind::Random);
  // Player names are case-sensitive: "casual" is accepted above, while "Casual" ends parsing with
  // exit code 1.
  EXPECT_EQ(parse({"--autoplay", "2", "--player", "Casual"}).exitCode, 1);
}

}  // namespace
}  // namespace tenstack::app
