#include <iostream>

#include "app/engine_demo.hpp"
#include "app/headless_runner.hpp"
#include "app/options.hpp"
#include "core/content_location.hpp"
#include "core/level_loader.hpp"
#ifdef TENSTACK_HAS_WINDOW
#include "app/window_runner.hpp"
#endif

int main(int argc, char** argv) {
  using namespace tenstack;
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (parsed.exitCode) return *parsed.exitCode;
  const app::Options& options = parsed.options;
  const bool checksOwnFolder = options.checkLevels && !options.checkLevels->empty();
  if (!options.demo && !checksOwnFolder && !ShippedContent().directory) {
    std::cerr << ShippedContent().Explain();
    return 1;
  }
  if (options.checkLevels) {
    std::filesystem::path dir = options.checkLevels->empty() ? DefaultLevelDirectory() : std::filesystem::path(*options.checkLevels);
    return RunCheckLevels(dir, std::cout);
  }
  if (options.demo) return app::RunEngineDemo(std::cout);
  if (options.headless) return app::RunHeadless(options);
#ifdef TENSTACK_HAS_WINDOW
  return app::RunWindow(options);
#else
  return app::RunWithoutWindow(options, "this build has none");
#endif
}
