// The run mode the command line chooses, and whether the game is shown in a window.
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tenstack::app {
namespace {

struct ModeCase {
  const char* name;
  std::vector<std::string> args;
  RunMode mode;
  bool headless;
};

class RunModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RunModeTest, IsDecidedOnceFromTheCommandLine) {
  const ModeCase& c = GetParam();
  std::vector<std::string> args = c.args;
  args.insert(args.begin(), "tenstack");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  std::ostringstream err;
  const ParseResult parsed = ParseOptions(static_cast<int>(argv.size()), argv.data(), err);
  ASSERT_FALSE(parsed.exitCode) << err.str();
  EXPECT_EQ(parsed.options.mode, c.mode) << RunModeName(parsed.options.mode);
  EXPECT_EQ(parsed.options.headless, c.headless);
}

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
                      ModeCase{"TheDemo", {"--demo"}, RunMode::Demo, false},
                      ModeCase{"CheckingLevels", {"--check-levels", "dir"}, RunMode::CheckLevels, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenstack::app
