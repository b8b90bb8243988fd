#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string_view>

#include "engine/result.hpp"

namespace tenstack::app {

namespace {
// CLI11's PositiveNumber and NonNegativeNumber print the largest double in full when they refuse a
// value; ranges of the option's own type say what is meant.
constexpr double kMostSeconds = 24 * 60 * 60;

// ----- Which options each mode takes -----

using Modes = std::uint32_t;
constexpr Modes Only(RunMode mode) { return Modes{1} << static_cast<int>(mode); }
constexpr Modes kBot = Only(RunMode::Autoplay) | Only(RunMode::Script);
// Every mode that plays a game on a save: the bot, a script, the terminal game, a timed run, the window.
constexpr Modes kGame = kBot | Only(RunMode::TerminalGame) | Only(RunMode::Timed) | Only(RunMode::Window);
// The modes whose game checks the invariants (the window's mouse play does not).
constexpr Modes kChecked = (kGame & ~Only(RunMode::Window)) | Only(RunMode::Soak);
// The modes that stop after --frames or --seconds (the terminal game ends when the player quits).
constexpr Modes kTimed = kBot | Only(RunMode::Timed) | Only(RunMode::Window);

struct OptionUse {
  const char* name;
  Modes modes;  // the modes in which the option does something
  bool needsWindow = false;  // refused with --headless or --text
};

// One line per option. An option missing here is taken by every mode (--help, --version).
constexpr OptionUse kOptionUses[] = {
    {"--check-levels", Only(RunMode::CheckLevels)},
    {"--generate-levels", Only(RunMode::GenerateLevels)},
    {"--out", Only(RunMode::GenerateLevels) | Only(RunMode::LevelReport)},
    {"--jobs", Only(RunMode::GenerateLevels) | Only(RunMode::LevelReport)},
    {"--first", Only(RunMode::GenerateLevels)},
    {"--force", Only(RunMode::GenerateLevels)},
    {"--level-report", Only(RunMode::LevelReport)},
    {"--seeds", Only(RunMode::LevelReport)},
    {"--json", Only(RunMode::LevelReport)},
    {"--write-stars", Only(RunMode::LevelReport)},
    {"--demo", Only(RunMode::Demo)},
    {"--soak", Only(RunMode::Soak)},
    {"--autoplay", Only(RunMode::Autoplay)},
    {"--player", Only(RunMode::Autoplay) | Only(RunMode::Soak)},
    {"--script", Only(RunMode::Script)},
    {"--text", kBot | Only(RunMode::TerminalGame)},
    {"--headless", (kGame & ~Only(RunMode::Window)) | Only(RunMode::Soak)},
    {"--seed", kGame | Only(RunMode::Soak) | Only(RunMode::GenerateLevels) | Only(RunMode::LevelReport)},
    {"--levels", kGame | Only(RunMode::Soak)},
    {"--save", kGame},
    {"--set", kGame},
    {"--screen", kGame},
    {"--dump-state", kGame},
    {"--events", kGame},
    {"--frames", kTimed},
    {"--seconds", kTimed},
    {"--fullscreen", kBot | Only(RunMode::Window), true},
    {"--screenshot", kBot | Only(RunMode::Window), true},
    // Without a window it says it has nothing to print.
    {"--stats", kGame},
    {"--check-every-frame", kChecked},
    {"--stall-seconds", kChecked},
    {"--check-reads", kBot | Only(RunMode::Window), true},
    {"--record-audio", kGame},
    // Only the window's runs open the sound device.
    {"--verbose", kBot | Only(RunMode::Window), true},
};

// What --help and the man page show for each option's value (CLI11's own names, such as
// FLOAT:FINITE:FLOAT in [0 - 86400], tell the reader nothing); one line per option that takes one.
constexpr std::pair<const char*, const char*> kValueNames[] = {
    {"--check-levels", "[DIR]"},
    {"--screenshot", "FILE"},
    {"--seed", "N"},
    {"--save", "FILE"},
    {"--levels", "DIR"},
    {"--screen", "WxH"},
    {"--set", "KEY=VALUE"},
    {"--frames", "N"},
    {"--seconds", "SECONDS"},
    {"--dump-state", "FILE"},
    {"--events", "FILE"},
    {"--script", "FILE"},
    {"--autoplay", "N"},
    {"--soak", "N"},
    {"--player", "bot|casual|random"},
    {"--record-audio", "FILE"},
    {"--stall-seconds", "SECONDS"},
    {"--generate-levels", "N"},
    {"--out", "DIR|FILE"},
    {"--jobs", "N"},
    {"--first", "K"},
    {"--level-report", "[DIR]"},
    {"--seeds", "N"},
    {"--json", "FILE"},
};

// The first of these given chooses the mode; with none, the window.
constexpr std::pair<const char*, RunMode> kModeChoices[] = {
    {"--check-levels", RunMode::CheckLevels}, {"--generate-levels", RunMode::GenerateLevels}, {"--level-report", RunMode::LevelReport},
    {"--demo", RunMode::Demo},   {"--soak", RunMode::Soak},
    {"--autoplay", RunMode::Autoplay},        {"--script", RunMode::Script}, {"--text", RunMode::TerminalGame},
    {"--headless", RunMode::Timed},
};

const OptionUse* UseOf(std::string_view name) {
  for (const OptionUse& use : kOptionUses)
    if (name == use.name) return &use;
  return nullptr;
}

void NameTheValues(CLI::App& cli) {
  for (const auto& [name, value] : kValueNames) cli.get_option(name)->option_text(value);
}

// CLI11's own refusals start with the program's name like every other message of the game.
std::string ParserFailure(const CLI::App*, const CLI::Error& error) {
  return std::string("tenstack: ") + error.what() + "\ntenstack: Run with --help for more information.\n";
}

bool Given(const CLI::App& cli, const char* name) { return cli.get_option(name)->count() > 0; }

RunMode ChooseMode(const CLI::App& cli) {
  for (const auto& [name, mode] : kModeChoices)
    if (Given(cli, name)) return mode;
  return RunMode::Window;
}

// Fails on the first option given that does nothing in the mode.
engine::Status UnusedOption(const CLI::App& cli, RunMode mode, bool headless) {
  for (const CLI::Option* option : cli.get_options()) {
    if (option->count() == 0 || option->get_lnames().empty()) continue;
    const std::string name = "--" + option->get_lnames().front();
    const OptionUse* use = UseOf(name);
    if (!use) continue;
    if (use->needsWindow && headless) return engine::Error(name + " needs a window (run without --headless or --text)");
    if ((use->modes & Only(mode)) == 0)
      return engine::Error(name + " does nothing with " + RunModeName(mode) + "; leave it out");
  }
  return engine::Ok();
}

// The file or folder a tool writes to, which it cannot do without.
engine::Status OutputGiven(const Options& o) {
  if (o.mode == RunMode::GenerateLevels && o.out.empty())
    return engine::Error("--generate-levels needs --out DIR, the folder the level files go to");
  if (o.mode == RunMode::LevelReport && o.out.empty() && !o.writeStars)
    return engine::Error("--level-report needs --out FILE.html, the file the report goes to, or --write-stars");
  return engine::Ok();
}

// ----- Values -----

// CLI11's ranges let NaN through (every comparison with it is false).
const CLI::Validator kFinite(
    [](const std::string& text) {
      return std::isfinite(std::strtod(text.c_str(), nullptr)) ? std::string() : "Value " + text + " is not a finite number";
    },
    "FINITE");
const CLI::Validator kPlayerName(
    [](const std::string& text) {
      return ParsePlayerKind(text) ? std::string() : "Value " + text + " is not a player: bot, casual or random";
    },
    "bot|casual|random");
const CLI::Validator kAboveZero(
    [](const std::string& text) {
      return std::strtod(text.c_str(), nullptr) > 0 ? std::string() : "Value " + text + " is not above 0";
    },
    "POSITIVE");

// A seed is plain decimal digits that fit 64 bits: no sign, no exponent, not empty.
std::optional<unsigned long long> ReadSeed(const std::string& text) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  errno = 0;
  const unsigned long long seed = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return seed;
}

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// WIDTHxHEIGHT, each from 1 to 16384.
engine::Result<ScreenSize> ParseScreen(const std::string& text) {
  const engine::Error refused("--screen " + text + ": expected WIDTHxHEIGHT, e.g. 1080x1920");
  const auto x = text.find('x');
  if (x == std::string::npos) return refused;
  ScreenSize size;
  try {
    std::size_t used = 0;
    size.width = std::stoi(text.substr(0, x), &used);
    if (used != x) return refused;
    size.height = std::stoi(text.substr(x + 1), &used);
    if (used != text.size() - x - 1) return refused;
  } catch (const std::exception&) {
    return refused;
  }
  if (size.width <= 0 || size.height <= 0 || size.width > 16384 || size.height > 16384) return refused;
  return size;
}

// The checks of values that CLI11 does not make; fails on the first that does not hold.
engine::Status ReadValues(Options& o, const std::optional<std::string>& seed, const std::string& screen,
                          const std::vector<std::string>& sets) {
  if (seed) {
    o.seed = ReadSeed(*seed);
    if (!o.seed) return engine::Error("--seed '" + *seed + "': expected a whole number from 0 to 18446744073709551615");
  }
  if (!screen.empty()) {
    const engine::Result<ScreenSize> size = ParseScreen(screen);
    if (!size) return engine::Error(size.error());
    o.screenWidth = size->width;
    o.screenHeight = size->height;
  }
  o.screenGiven = !screen.empty();
  for (const std::string& set : sets) {
    auto eq = set.find('=');
    if (eq == std::string::npos || eq == 0) return engine::Error("--set " + set + ": expected KEY=VALUE");
    o.sets.emplace_back(set.substr(0, eq), set.substr(eq + 1));
  }
  return engine::Ok();
}
}  // namespace

const char* RunModeName(RunMode mode) {
  switch (mode) {
    case RunMode::CheckLevels: return "--check-levels";
    case RunMode::GenerateLevels: return "--generate-levels";
    case RunMode::LevelReport: return "--level-report";
    case RunMode::Demo: return "--demo";
    case RunMode::Soak: return "--soak";
    case RunMode::Autoplay: return "--autoplay";
    case RunMode::Script: return "--script";
    case RunMode::TerminalGame: return "the terminal game (--text without --script or --autoplay)";
    case RunMode::Timed: return "a headless run without --script or --autoplay";
    case RunMode::Window: return "play in the window (no --script or --autoplay)";
  }
  return "?";
}

namespace {
// What CLI11 reads before the checks of ParseOptions turn it into Options.
struct RawValues {
  bool demo = false;
  std::string seed;
  std::string screen;
  std::vector<std::string> sets;
  int frames = 0;
  double seconds = 0;
  int autoplay = 0;
  int soak = 0;
  std::string player;
  double stallSeconds = 0;
  int generateLevels = 0;
  int jobs = 0;
  int seeds = 0;
};

// How and where the game runs. (The order of the three groups is the order of --help.)
void AddRunOptions(CLI::App& cli, Options& o, RawValues& raw) {
  cli.set_version_flag("--version", "tenstack " TENSTACK_VERSION);
  cli.add_option("--check-levels", o.checkLevels, "Check the level files of DIR (default: the shipped levels)")
      ->expected(0, 1);
  cli.add_flag("--headless", o.headless, "Run without a window, with fixed 1/60 s frames");
  cli.add_flag("--fullscreen", o.fullscreen, "Play in full screen on the primary monitor");
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window to FILE when the run ends (with --frames, --seconds or --script)");
  cli.add_flag("--stats", o.stats, "Print frame times, steps per frame and draw calls of the window at exit");
  cli.add_flag("--demo", raw.demo, "Run the engine demo and print what happened");
  cli.add_flag("--verbose", o.verbose, "Show the audio libraries' own messages as the sound device opens (hidden otherwise)");
}

// What it plays and what it writes.
void AddGameOptions(CLI::App& cli, Options& o, RawValues& raw) {
  cli.add_option("--seed", raw.seed, "Seed of the random source (0 to 2^64-1)");
  cli.add_option("--save", o.save, "Save file; :memory: keeps nothing")->check([](const std::string& path) {
    return path.empty() ? std::string("an empty path names no file; leave out --save for the default save") : std::string();
  });
  cli.add_option("--levels", o.levels, "Folder of level files");
  cli.add_option("--screen", raw.screen, "Screen size WxH: the window's size, or the headless run's virtual screen");
  cli.add_option("--set", raw.sets, "KEY=VALUE written into the store before the game starts (repeatable)")
      ->allow_extra_args(false);
  cli.add_option("--frames", raw.frames, "Stop after N frames")->check(CLI::Range(1, std::numeric_limits<int>::max()));
  cli.add_option("--seconds", raw.seconds, "Stop after SECONDS of game time")
      ->check(kFinite)
      ->check(CLI::Range(0.0, kMostSeconds));
  cli.add_option("--dump-state", o.dumpState, "Write the game state as JSON to FILE at exit");
  cli.add_option("--events", o.events, "Append the analytics events as JSON lines to FILE");
}

// Who plays, and what is checked while they do.
void AddPlayerOptions(CLI::App& cli, Options& o, RawValues& raw) {
  cli.add_option("--script", o.script, "Play the input script FILE (wait, down, move, up, throw, until, dump, screenshot, next, restart, undo, continue)");
  cli.add_option("--autoplay", raw.autoplay, "The bot plays until N levels have finished; one JSON line per level")
      ->check(CLI::PositiveNumber);
  cli.add_option("--soak", raw.soak, "The bot plays N levels, level and seed --seed + i for the i-th, invariants on; then a summary")
      ->check(CLI::PositiveNumber);
  cli.add_option("--player", raw.player, "Who plays with --autoplay or --soak: bot (the default), casual or random")
      ->check(kPlayerName);
  cli.add_flag("--text", o.text, "Print the board as text after every turn, without a window; alone, play in the terminal");
  cli.add_flag("--check-every-frame", o.checkEveryFrame, "Check the full invariants after every frame");
  cli.add_flag("--check-reads", o.checkReads,
               "Read the scene every frame, logging each frame the window would have left showing an old picture");
  cli.add_option("--record-audio", o.recordAudio,
                 "Write the game's sound to the WAV file FILE, in step with its frames (at most 12 h 25 min, a WAV "
                 "file's most)");
  cli.add_option("--stall-seconds", raw.stallSeconds, "Game time without open input that counts as a stall (default 60)")
      ->check(kFinite)
      ->check(CLI::Range(0.0, kMostSeconds))
      ->check(kAboveZero);
}

// Making levels along the difficulty curve.
void AddGeneratorOptions(CLI::App& cli, Options& o, RawValues& raw) {
  cli.add_option("--generate-levels", raw.generateLevels, "Generate N level files along the difficulty curve (with --out)")
      ->check(CLI::Range(1, 9999));
  cli.add_option("--out", o.out, "The folder the generated level files go to, or the file the level report goes to");
  cli.add_option("--jobs", raw.jobs, "Worker threads that play the candidate levels or the report's games (default: all cores)")
      ->check(CLI::Range(1, 1024));
  cli.add_option("--first", o.first, "Number the generated levels from K + 1 (default 0)")->check(CLI::Range(0, 9999));
  cli.add_flag("--force", o.force, "Overwrite level files already in the --out folder");
}

// The difficulty report of a level folder.
void AddReportOptions(CLI::App& cli, Options& o, RawValues& raw) {
  cli.add_option("--level-report", o.levelReport,
                 "Play every level of DIR (default: the shipped levels) with the bot and the casual player; an HTML report (with --out)")
      ->expected(0, 1);
  cli.add_option("--seeds", raw.seeds, "Games per player and level in the level report (default 64)")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--json", o.json, "Also write the level report's figures to FILE, one JSON line per level");
  cli.add_flag("--write-stars", o.writeStars,
               "Write each level's star thresholds into its file in DIR, from the casual player's moves left");
}

// The numbers that stay unset unless given.
void TakeGivenNumbers(const CLI::App& cli, const RawValues& raw, Options& o) {
  if (Given(cli, "--frames")) o.frames = raw.frames;
  if (Given(cli, "--seconds")) o.seconds = raw.seconds;
  if (Given(cli, "--autoplay")) o.autoplay = raw.autoplay;
  if (Given(cli, "--soak")) o.soak = raw.soak;
  if (Given(cli, "--seeds")) o.seeds = raw.seeds;
  if (Given(cli, "--player")) o.player = ParsePlayerKind(raw.player).value_or(PlayerKind::Bot);
  if (Given(cli, "--stall-seconds")) o.stallSeconds = raw.stallSeconds;
  if (Given(cli, "--generate-levels")) o.generateLevels = raw.generateLevels;
  if (Given(cli, "--jobs")) o.jobs = raw.jobs;
}

void ChooseModeAndClock(const CLI::App& cli, Options& o) {
  o.mode = ChooseMode(cli);
  // The soak, the level report and the board as text play on the fixed clock, without a window; scripts
  // and the bot play in the window too.
  if (o.mode == RunMode::Soak || o.mode == RunMode::LevelReport || o.text) o.headless = true;
}
}  // namespace

ParseResult ParseOptions(int argc, char** argv, std::ostream& err) {
  ParseResult result;
  Options& o = result.options;
  RawValues raw;
  CLI::App cli{"Tenstack: throw stacks of disks, gather groups of ten.", "tenstack"};
  AddRunOptions(cli, o, raw);
  AddGameOptions(cli, o, raw);
  AddPlayerOptions(cli, o, raw);
  AddGeneratorOptions(cli, o, raw);
  AddReportOptions(cli, o, raw);
  NameTheValues(cli);
  cli.failure_message(ParserFailure);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    result.exitCode = cli.exit(e, std::cout, err) == 0 ? 0 : 1;
    return result;
  }
  TakeGivenNumbers(cli, raw, o);
  ChooseModeAndClock(cli, o);
  engine::Status checked = UnusedOption(cli, o.mode, o.headless);
  if (checked) checked = OutputGiven(o);
  if (checked) checked = ReadValues(o, Given(cli, "--seed") ? std::optional(raw.seed) : std::nullopt, raw.screen, raw.sets);
  if (!checked) {
    err << "tenstack: " << checked.error() << "\n";
    result.exitCode = 1;
  }
  return result;
}

}  // namespace tenstack::app
