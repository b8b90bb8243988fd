#pragma once
#include <functional>
#include <iostream>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "app/frame_host.hpp"
#include "app/input_script.hpp"
#include "app/options.hpp"
#include "engine/engine.hpp"

namespace tenstack::app {

// Starts the game headless in the boot scene and steps fixed frames until the run's end.
// Returns the process exit status.
int RunHeadless(const Options& options);
// The same with its own streams: the terminal game reads `in`, results go to `out`, messages to `err`.
int RunHeadless(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);
// A run that the script (when --script is given) or the bot drives, its frames shown by `host`: the same
// game, touches and invariant checks as headless, and the script's screenshots. With --frames or
// --seconds the run lasts exactly that long: the script or the bot is cut short there, or the game goes
// on without input after it. Results go to `out`, messages to `err`.
int RunDriven(const Options& options, const ParsedScript& script, FrameHost& host, std::ostream& out = std::cout,
              std::ostream& err = std::cerr);
// Without a window: says why in one line, then plays the terminal game when the run is plain play, or
// runs headless. Asking for a screenshot makes the exit status 1, since none can be taken.
int RunWithoutWindow(const Options& options, const std::string& why);

// The --script file, or an empty script without one; none, with the message written to `err`, when it
// cannot be read or has a bad line.
std::optional<ParsedScript> ReadScript(const Options& options, std::ostream& err);
// Whether the script takes screenshots.
bool TakesScreenshots(const ParsedScript& script);

class GameSession;
// Steps the session's engine until the run is over; returns the exit status.
using FrameLoop = std::function<int(GameSession& session)>;
// A run of the game, headless or in a window: loads the levels, seeds the random source, opens the store,
// applies --set, starts the boot scene and hands the engine to the loop. At the end writes --dump-state,
// and prints the state when asked.
int RunGame(const Options& options, const FrameLoop& loop, bool printState);
// Whether --frames or --seconds (or else the default length, if any) has been reached.
bool RunIsOver(const Options& options, const engine::Engine& engine, std::optional<double> defaultSeconds);

}  // namespace tenstack::app
