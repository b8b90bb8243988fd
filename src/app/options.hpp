#pragma once
// The command line of tenstack.
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/player_kind.hpp"

namespace tenstack::app {

// What a run does, decided once from the command line; the runners switch on it.
enum class RunMode {
  CheckLevels,   // --check-levels: check the level files and print what is wrong
  GenerateLevels,  // --generate-levels: make level files along the difficulty curve
  LevelReport,   // --level-report: the bot and the casual player measure every level; an HTML page
  Demo,          // --demo: the engine demo
  Soak,          // --soak: the bot plays many levels with the invariants on, then a summary
  Autoplay,      // --autoplay: the bot plays, one JSON line per level (headless or in the window)
  Script,        // --script: the input script plays (headless or in the window)
  TerminalGame,  // --text alone: the player types throws in the terminal
  Timed,         // --headless alone: the game runs for a set time without input, then the state
  Window,        // none of the above: the player plays in the window with the mouse
};

// "--soak", or "the terminal game (--text alone)": the mode as messages name it.
const char* RunModeName(RunMode mode);

struct Options {
  RunMode mode = RunMode::Window;
  // No window: asked for with --headless, implied by --text and the soak. Autoplay and scripts run either way.
  bool headless = false;
  std::string checkLevels;  // --check-levels folder; empty for the shipped levels
  std::optional<unsigned long long> seed;
  std::string save;  // "" = the default save file, ":memory:" = keep nothing
  std::string levels;  // "" = the shipped levels
  int screenWidth = 1080;
  int screenHeight = 1920;
  bool screenGiven = false;  // --screen was given: also the window's size
  std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE, in order
  std::optional<int> frames;
  std::optional<double> seconds;
  std::string dumpState;
  std::string events;  // analytics events file; "" keeps them in memory
  bool fullscreen = false;
  std::string screenshot;  // PNG of the window written at the end of the run
  bool stats = false;  // frame times and draw calls printed at exit
  std::string script;  // input script file
  std::optional<int> autoplay;  // levels the bot plays
  std::optional<int> soak;  // levels the bot plays across the level set and the seeds, with a summary
  PlayerKind player = PlayerKind::Bot;  // who plays the --autoplay and --soak levels
  bool text = false;  // the board as text after every turn; a terminal game without script or bot
  bool checkEveryFrame = false;  // the full invariants after every frame, not only between turns
  bool checkReads = false;       // the window reads the scene every frame and logs what it would have missed
  std::optional<double> stallSeconds;  // game time without open input that counts as a stall
  std::string recordAudio;  // WAV file of the game's sound, frame by frame
  bool audible = false;  // heard through the audio device (set for the window's runs)
  bool verbose = false;  // the audio libraries' own lines as the device opens
  std::optional<int> generateLevels;  // level files to generate
  std::string out;  // the folder the generated levels go to, or the file the level report is written to
  std::optional<int> jobs;  // worker threads; all cores when unset
  int first = 0;  // the generated levels are numbered first + 1 ..
  bool force = false;  // overwrite level files already in the output folder
  std::string levelReport;  // --level-report folder; empty for the shipped levels
  std::optional<int> seeds;  // games per player and level in the level report
  std::string json;  // the level report's figures as JSON lines
  bool writeStars = false;  // the level report writes each level's star thresholds into its file
};

struct ParseResult {
  Options options;
  // Set when the run should end at once with this exit status (help, or a bad command line).
  std::optional<int> exitCode;
};

// Messages about a bad command line go to `err`.
ParseResult ParseOptions(int argc, char** argv, std::ostream& err = std::cerr);

}  // namespace tenstack::app
