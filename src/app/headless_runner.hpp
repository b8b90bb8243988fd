#pragma once
#include <functional>
#include <istream>
#include <optional>
#include <ostream>

#include "app/options.hpp"
#include "engine/engine.hpp"

namespace tenstack::app {

// Starts the game headless in the boot scene and steps fixed frames until the run's end.
// Returns the process exit status.
int RunHeadless(const Options& options);
// The same with its own streams: the terminal game reads `in`, results go to `out`, messages to `err`.
int RunHeadless(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

// Steps the engine until the run is over; returns the exit status.
using FrameLoop = std::function<int(engine::Engine& engine)>;
// A run of the game, headless or in a window: loads the levels, seeds the random source, opens the store,
// applies --set, starts the boot scene and hands the engine to the loop. At the end writes --dump-state,
// and prints the state when asked.
int RunGame(const Options& options, const FrameLoop& loop, bool printState);
// Whether --frames or --seconds (or else the default length, if any) has been reached.
bool RunIsOver(const Options& options, const engine::Engine& engine, std::optional<double> defaultSeconds);

}  // namespace tenstack::app
