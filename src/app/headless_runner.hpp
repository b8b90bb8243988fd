#pragma once
#include "app/options.hpp"

namespace tenstack::app {

// Starts the game headless in the boot scene and steps fixed frames until the run's end.
// Returns the process exit status.
int RunHeadless(const Options& options);

}  // namespace tenstack::app
