#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <iostream>
#include <limits>

namespace tenstack::app {

namespace {
// CLI11's PositiveNumber and NonNegativeNumber print the largest double in full when they refuse a
// value; ranges of the option's own type say what is meant.
constexpr double kMostSeconds = 24 * 60 * 60;

bool ParseScreen(const std::string& text, int& width, int& height) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    std::size_t used = 0;
    width = std::stoi(text.substr(0, x), &used);
    if (used != x) return false;
    height = std::stoi(text.substr(x + 1), &used);
    if (used != text.size() - x - 1) return false;
  } catch (const std::exception&) {
    return false;
  }
  return width > 0 && height > 0 && width <= 16384 && height <= 16384;
}
}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult result;
  Options& o = result.options;
  CLI::App cli{"Tenstack: throw stacks of disks, gather groups of ten."};
  cli.set_version_flag("--version", "tenstack " TENSTACK_VERSION);
  std::string checkDir;
  auto* check = cli.add_option("--check-levels", checkDir, "Check the level files of DIR (default: the shipped levels)")
                    ->expected(0, 1);
  cli.add_flag("--headless", o.headless, "Run without a window, with fixed 1/60 s frames");
  cli.add_flag("--fullscreen", o.fullscreen, "Play in full screen on the primary monitor");
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window to FILE when the run ends (with --frames, --seconds or --script)");
  cli.add_flag("--stats", o.stats, "Print frame times and draw calls of the window at exit");
  cli.add_flag("--demo", o.demo, "Run the engine demo and print what happened");
  unsigned long long seed = 0;
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the random source");
  cli.add_option("--save", o.save, "Save file; :memory: keeps nothing");
  cli.add_option("--levels", o.levels, "Folder of level files");
  std::string screen;
  cli.add_option("--screen", screen, "Screen size WxH: the window's size, or the headless run's virtual screen");
  std::vector<std::string> sets;
  cli.add_option("--set", sets, "KEY=VALUE written into the store before the game starts (repeatable)")
      ->allow_extra_args(false);
  int frames = 0;
  auto* framesOption = cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::Range(1, std::numeric_limits<int>::max()));
  double seconds = 0;
  auto* secondsOption = cli.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(CLI::Range(0.0, kMostSeconds));
  cli.add_option("--dump-state", o.dumpState, "Write the game state as JSON to FILE at exit");
  cli.add_option("--events", o.events, "Append the analytics events as JSON lines to FILE");
  cli.add_option("--script", o.script, "Play the input script FILE (wait, down, move, up, throw, until, dump, screenshot, next, restart)");
  int autoplay = 0;
  auto* autoplayOption =
      cli.add_option("--autoplay", autoplay, "The bot plays until N levels have finished; one JSON line per level")
          ->check(CLI::PositiveNumber);
  int soak = 0;
  auto* soakOption =
      cli.add_option("--soak", soak,
                     "The bot plays N levels, level and seed --seed + i for the i-th, invariants on; then a summary")
          ->check(CLI::PositiveNumber);
  cli.add_flag("--text", o.text, "Print the board as text after every turn, without a window; alone, play in the terminal");
  cli.add_flag("--check-every-frame", o.checkEveryFrame, "Check the full invariants after every frame");
  double stallSeconds = 0;
  auto* stallOption = cli.add_option("--stall-seconds", stallSeconds,
                                     "Game time without open input that counts as a stall (default 60)")
                          ->check(CLI::PositiveNumber);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    result.exitCode = cli.exit(e) == 0 ? 0 : 1;
    return result;
  }
  if (check->count() > 0) o.checkLevels = checkDir;
  if (seedOption->count() > 0) o.seed = seed;
  if (framesOption->count() > 0) o.frames = frames;
  if (secondsOption->count() > 0) o.seconds = seconds;
  if (autoplayOption->count() > 0) o.autoplay = autoplay;
  if (soakOption->count() > 0) o.soak = soak;
  if (stallOption->count() > 0) o.stallSeconds = stallSeconds;
  if (o.autoplay && !o.script.empty()) {
    std::cerr << "tenstack: --autoplay and --script both drive the game; choose one\n";
    result.exitCode = 1;
    return result;
  }
  if (o.soak && (o.autoplay || !o.script.empty() || o.text)) {
    std::cerr << "tenstack: --soak plays by itself; leave out --autoplay, --script and --text\n";
    result.exitCode = 1;
    return result;
  }
  // The soak and the board as text play on the fixed clock, without a window; scripts and the bot play in
  // the window too.
  if (o.soak || o.text) o.headless = true;
  if (!screen.empty() && !ParseScreen(screen, o.screenWidth, o.screenHeight)) {
    std::cerr << "tenstack: --screen " << screen << ": expected WIDTHxHEIGHT, e.g. 1080x1920\n";
    result.exitCode = 1;
    return result;
  }
  o.screenGiven = !screen.empty();
  for (const std::string& set : sets) {
    auto eq = set.find('=');
    if (eq == std::string::npos || eq == 0) {
      std::cerr << "tenstack: --set " << set << ": expected KEY=VALUE\n";
      result.exitCode = 1;
      return result;
    }
    o.sets.emplace_back(set.substr(0, eq), set.substr(eq + 1));
  }
  return result;
}

}  // namespace tenstack::app
