/*
 * Decides whether an output gets colour and cursor escapes, keeping the decision apart from the
 * reading of the environment so that it can be called with made-up values.
 */
#include "app/terminal_abilities.hpp"

#include <unistd.h>

#include <cstdlib>

namespace tenstack::app {

namespace {
std::optional<std::string_view> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string_view>(value) : std::nullopt;
}
}  // namespace

TerminalAbilities ReadTerminalAbilities(bool isTerminal, std::optional<std::string_view> noColor,
                                        std::optional<std::string_view> term) {
  // An unset TERM does not equal "dumb", so it alone turns nothing off.
  if (!isTerminal || term == "dumb") return {};
  return {.colours = !noColor || noColor->empty(), .cursorEscapes = true};
}

TerminalAbilities TerminalAbilitiesOf(int fd) {
  return ReadTerminalAbilities(isatty(fd) == 1, Variable("NO_COLOR"), Variable("TERM"));
}

}  // namespace tenstack::app
