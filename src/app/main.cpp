#include <unistd.h>

#include <iostream>

#include "app/engine_demo.hpp"
#include "app/headless_runner.hpp"
#include "app/levelgen/generate_levels_command.hpp"
#include "app/options.hpp"
#include "app/terminal_abilities.hpp"
#include "core/content_location.hpp"
#include "core/level_loader.hpp"
#include "engine/log.hpp"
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
}  // namespace

int main(int argc, char** argv) {
  using namespace tenstack;
  // The log's lines on standard error are the program's messages, named like the rest.
  engine::Log::SetEchoPrefix("tenstack: ");
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (parsed.exitCode) return *parsed.exitCode;
  const app::Options& options = parsed.options;
  const bool checksOwnFolder = options.mode == app::RunMode::CheckLevels && !options.checkLevels.empty();
  if (options.mode != app::RunMode::Demo && !checksOwnFolder && !ShippedContent().directory) {
    std::cerr << ShippedContent().Explain();
    return 1;
  }
  switch (options.mode) {
    case app::RunMode::CheckLevels:
      return RunCheckLevels(options.checkLevels.empty() ? DefaultLevelDirectory() : std::filesystem::path(options.checkLevels),
                            std::cout, std::cerr);
    case app::RunMode::GenerateLevels:
      return app::levelgen::RunGenerateLevels(options, std::cout, std::cerr, app::TerminalAbilitiesOf(STDERR_FILENO).cursorEscapes);
    case app::RunMode::Demo: return app::RunEngineDemo(std::cout);
    case app::RunMode::LevelReport:
    case app::RunMode::Soak:
    case app::RunMode::TerminalGame:
    case app::RunMode::Timed: return app::RunHeadless(options);
    case app::RunMode::Autoplay:
    case app::RunMode::Script:
    case app::RunMode::Window: return RunShown(options);
  }
  return 1;
}
