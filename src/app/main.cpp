/*
 * Parses the options, sends the run to the runner of its mode and turns the outcome into the exit
 * status. Both ways out of main pass through WithStandardOutputWritten, so output that could not
 * be written turns even a successful run into exit status 1.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/engine_demo.hpp"
#include "app/headless_runner.hpp"
#include "app/levelgen/generate_levels_command.hpp"
#include "app/options.hpp"
#include "core/content_location.hpp"
#include "core/level_loader.hpp"
#ifdef TENSTACK_HAS_WINDOW
#include "app/window_runner.hpp"
#endif

namespace {
int RunShown(const tenstack::app::Options& options) {
  if (options.headless) return tenstack::app::RunHeadless(options);
#ifdef TENSTACK_HAS_WINDOW
  return tenstack::app::RunWindow(options);
#else
  return tenstack::app::RunWithoutWindow(options, "this build has none");
#endif
}

int Run(const tenstack::app::Options& options) {
  using namespace tenstack;
  // Checking a folder named by the user needs no shipped content; without a name the default level
  // folder is checked, so the content must be found.
  const bool checksOwnFolder = options.mode == app::RunMode::CheckLevels && !options.checkLevels.empty();
  if (options.mode != app::RunMode::Demo && !checksOwnFolder && !ShippedContent().directory) {
    std::cerr << ShippedContent().Explain();
    return 1;
  }
  switch (options.mode) {
    case app::RunMode::CheckLevels:
      return RunCheckLevels(options.checkLevels.empty() ? DefaultLevelDirectory() : std::filesystem::path(options.checkLevels),
                            std::cout);
    case app::RunMode::GenerateLevels:
      return app::levelgen::RunGenerateLevels(options, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
    case app::RunMode::Demo: return app::RunEngineDemo(std::cout);
    case app::RunMode::LevelReport:
    case app::RunMode::Soak:
    case app::RunMode::TerminalGame:
    case app::RunMode::Timed: return app::RunHeadless(options);
    case app::RunMode::Autoplay:
    case app::RunMode::Script:
    case app::RunMode::Window: return RunShown(options);
  }
  // Every listed mode returns above; this is reached only by a value outside them.
  return 1;
}

// Standard output is an output file like any other: what was printed must have reached it (a full disk
// behind a redirection, a closed pipe), or the run says so in one line and exits 1.
int WithStandardOutputWritten(int status) {
  // Cleared so that an error left over from the run is not reported as a write failure.
  errno = 0;
  // The stream goes first, as its flush may still pass text to stdout's buffer, which fflush then
  // empties.
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  // ferror also remembers a write that failed earlier in the run; errno may then be 0, and the
  // message falls back to "a write failed".
  if (flushed && !std::ferror(stdout) && std::cout.good()) return status;
  std::cerr << "tenstack: cannot write the standard output (" << (error != 0 ? std::strerror(error) : "a write failed")
            << ")\n";
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  tenstack::app::ParseResult parsed = tenstack::app::ParseOptions(argc, argv);
  // Tests whether a code is set, not its value: an exit code of 0 also ends the program here.
  if (parsed.exitCode) return WithStandardOutputWritten(*parsed.exitCode);
  return WithStandardOutputWritten(Run(parsed.options));
}
