// Colour and cursor escapes only for a terminal that takes them.
#include "app/terminal_abilities.hpp"

#include <gtest/gtest.h>

namespace tenstack::app {
namespace {

// An empty optional stands for a variable that is not set, which differs from one set to an empty
// text.
struct AbilityCase {
  const char* name;
  bool isTerminal;
  std::optional<std::string_view> noColor;
  std::optional<std::string_view> term;
  bool colours;
  bool cursorEscapes;
};

class TerminalAbilitiesTest : public ::testing::TestWithParam<AbilityCase> {};

// The environment comes in as arguments, so the cases neither depend on the variables of the
// machine running them nor change them.
TEST_P(TerminalAbilitiesTest, FollowTheOutputAndTheEnvironment) {
  const AbilityCase& c = GetParam();
  const TerminalAbilities abilities = ReadTerminalAbilities(c.isTerminal, c.noColor, c.term);
  EXPECT_EQ(abilities.colours, c.colours);
  EXPECT_EQ(abilities.cursorEscapes, c.cursorEscapes);
}

// NO_COLOR takes away the colours alone, while a dumb terminal or a pipe loses the cursor escapes
// too. The pipe row keeps TERM at xterm to show that a capable terminal name does not help when
// the output is no terminal.
INSTANTIATE_TEST_SUITE_P(
    Table, TerminalAbilitiesTest,
    ::testing::Values(AbilityCase{"ATerminal", true, std::nullopt, "xterm-256color", true, true},
                      AbilityCase{"ATerminalWithoutTerm", true, std::nullopt, std::nullopt, true, true},
                      AbilityCase{"NoColorSet", true, "1", "xterm", false, true},
                      AbilityCase{"NoColorEmptyCountsAsUnset", true, "", "xterm", true, true},
                      AbilityCase{"ADumbTerminal", true, std::nullopt, "dumb", false, false},
                      AbilityCase{"APipe", false, std::nullopt, "xterm", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenstack::app
