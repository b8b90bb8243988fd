#pragma once
#include <istream>
#include <ostream>

#include "app/options.hpp"

namespace tenstack::app {

// Starts the game headless in the boot scene and steps fixed frames until the run's end.
// Returns the process exit status.
int RunHeadless(const Options& options);
// The same with its own streams: the terminal game reads `in`, results go to `out`, messages to `err`.
int RunHeadless(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace tenstack::app
