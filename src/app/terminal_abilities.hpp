#pragma once
// What a terminal on an output takes: colour escapes, and the cursor escapes a progress bar redraws its
// line with. Files and pipes take neither; `TERM=dumb` takes neither; `NO_COLOR` (set and not empty)
// turns colours off and leaves the cursor alone (https://no-color.org/).
#include <optional>
#include <string_view>

namespace tenstack::app {

struct TerminalAbilities {
  bool colours = false;
  bool cursorEscapes = false;
};

// From whether the output is a terminal and the values of NO_COLOR and TERM (nullopt: not set).
TerminalAbilities ReadTerminalAbilities(bool isTerminal, std::optional<std::string_view> noColor,
                                        std::optional<std::string_view> term);
// The same for an open file descriptor and this process's environment.
TerminalAbilities TerminalAbilitiesOf(int fd);

}  // namespace tenstack::app
