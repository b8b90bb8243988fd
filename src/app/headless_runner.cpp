#include "app/headless_runner.hpp"

#include <unistd.h>

#include <sstream>
#include <iostream>

#include "app/autoplayer.hpp"
#include "app/board_text.hpp"
#include "app/command_player.hpp"
#include "app/game_session.hpp"
#include "app/input_script.hpp"
#include "app/level_report.hpp"
#include "app/soak_runner.hpp"
#include "app/state_dump.hpp"
#include "app/terminal_game.hpp"
#include "play/board_snapshot.hpp"

namespace tenstack::app {

namespace {
// A run with neither --frames nor --seconds shows the start-up and the first seconds of the level.
constexpr double kDefaultSeconds = 3.0;

SessionSettings SettingsFrom(const Options& options, bool printsItsOwnOutput, std::ostream& warnings) {
  SessionSettings settings;
  settings.seed = options.seed.value_or(0);
  settings.save = options.save;
  settings.screenWidth = options.screenWidth;
  settings.screenHeight = options.screenHeight;
  settings.sets = options.sets;
  settings.events = options.events;
  settings.invariants.fullCheckEveryFrame = options.checkEveryFrame;
  if (options.stallSeconds) settings.invariants.stallSeconds = *options.stallSeconds;
  settings.echoLog = !printsItsOwnOutput;
  settings.warnings = &warnings;
  settings.audioDevice = options.audible;
  settings.recordAudio = options.recordAudio;
  return settings;
}

RunStatus RunScript(GameSession& session, const ParsedScript& script, const std::string& path) {
  CommandPlayer player(session, path);
  for (const ScriptCommand& command : script.commands)
    if (RunStatus status = player.Execute(command); !status.ok()) return status;
  return RunStatus::Ok();
}

RunStatus RunTimed(GameSession& session, const Options& options, std::ostream& out) {
  while (!RunIsOver(options, session.engine(), kDefaultSeconds))
    if (!session.Step()) break;
  if (session.status().ok()) out << JsonText(DumpState(session.engine())) << "\n";
  return session.status();
}

// The frames a host shows, ended at the run's --frames or --seconds.
class HostForTheLength final : public FrameHost {
 public:
  HostForTheLength(FrameHost& shown, const Options& options) : shown_(shown), options_(options) {}

  void Attach(engine::Engine& engine) override {
    engine_ = &engine;
    shown_.Attach(engine);
  }
  bool BeforeFrame() override { return !RunIsOver(options_, *engine_, std::nullopt) && shown_.BeforeFrame(); }
  void AfterFrame() override { shown_.AfterFrame(); }
  engine::Status WriteScreenshot(const std::string& path) override { return shown_.WriteScreenshot(path); }

 private:
  FrameHost& shown_;
  const Options& options_;
  engine::Engine* engine_ = nullptr;
};

// A run shown by a host with --frames or --seconds lasts that long: once the script or the bot is done
// the game goes on without input until the length ends the run.
RunStatus RunOutTheLength(GameSession& session, const Options& options, RunStatus status) {
  if (!session.host() || !status.ok() || (!options.frames && !options.seconds)) return status;
  while (session.Step()) {
  }
  return session.status();
}

const ScriptCommand* FirstScreenshot(const ParsedScript& script) {
  for (const ScriptCommand& command : script.commands)
    if (command.kind == ScriptCommandKind::Screenshot) return &command;
  return nullptr;
}

// What the run was asked to write and could not: the --dump-state file and the --record-audio recording
// (said here) and the --events file (its warning was shown when it failed). Exit status 1 for a run that
// went well otherwise.
int WithTheFilesWritten(GameSession& session, const Options& options, int exitCode, std::ostream& err) {
  bool written = true;
  for (const engine::Status& file : {session.EndRecording(), options.dumpState.empty()
                                                                ? engine::Status(engine::Ok())
                                                                : WriteStateFile(session.engine(), options.dumpState)}) {
    if (file) continue;
    err << "tenstack: " << file.error() << "\n";
    written = false;
  }
  if (session.EventsLost()) written = false;
  return written || exitCode != RunStatus::kOk ? exitCode : RunStatus::kBadInput;
}

// The state at exit goes to the --dump-state file; a broken run with none dumps it to standard error.
int Finish(GameSession& session, const RunStatus& status, const Options& options, std::ostream& err) {
  if (!status.message.empty()) err << "tenstack: " << status.message << "\n";
  if (options.dumpState.empty() && status.exitCode == RunStatus::kBroken)
    err << JsonText(DumpState(session.engine()), 2) << "\n";
  return WithTheFilesWritten(session, options, status.exitCode, err);
}

RunStatus Drive(GameSession& session, const Options& options, const ParsedScript& script, std::istream& in,
                std::ostream& out, BoardTextStyle style) {
  switch (options.mode) {
    case RunMode::TerminalGame: return TerminalGame(session, in, out, style).Play();
    case RunMode::Autoplay: return Autoplayer(session, options.seed.value_or(0), options.player).Play(*options.autoplay, out);
    case RunMode::Script: return RunScript(session, script, options.script);
    case RunMode::Timed:
    case RunMode::Window: return RunTimed(session, options, out);
    case RunMode::CheckLevels:
    case RunMode::GenerateLevels:
    case RunMode::LevelReport:
    case RunMode::Demo:
    case RunMode::Soak: break;
  }
  return RunStatus::BadInput(std::string(RunModeName(options.mode)) + " plays no game session");
}

int RunSession(const Options& options, const ParsedScript& script, FrameHost* host, std::istream& in,
               std::ostream& out, std::ostream& err) {
  // Refused before a headless run starts rather than when the screenshot is reached.
  if (const ScriptCommand* shot = host ? nullptr : FirstScreenshot(script)) {
    err << "tenstack: " << Describe({shot->line, std::string("screenshot ") + kScreenshotNeedsAWindow}, options.script)
        << "\n";
    return RunStatus::kBadInput;
  }
  const engine::Result<scenes::GameContent> content = LoadContent(options.levels);
  if (!content) {
    err << content.error();
    return RunStatus::kBadInput;
  }

  const bool printsItsOwnOutput = options.mode == RunMode::TerminalGame || options.mode == RunMode::Autoplay;
  std::optional<HostForTheLength> shown;  // outlives the session that steps it
  GameSession session(*content, SettingsFrom(options, printsItsOwnOutput, err));
  if (!session.status().ok()) {
    err << "tenstack: " << session.status().message << "\n";
    return session.status().exitCode;
  }
  if (host) session.SetHost(&shown.emplace(*host, options));
  // Colours only for a terminal: files and pipes get plain text.
  const BoardTextStyle style{&out == &std::cout && isatty(STDOUT_FILENO) == 1};
  if (options.text && options.mode != RunMode::TerminalGame)
    session.onInputOpened = [style, &out] { out << RenderBoardText(BoardSnapshot::Read(), style) << std::flush; };
  const RunStatus status = Drive(session, options, script, in, out, style);
  return Finish(session, RunOutTheLength(session, options, status), options, err);
}
}  // namespace

bool RunIsOver(const Options& options, const engine::Engine& engine, std::optional<double> defaultSeconds) {
  if (options.frames) return engine.framesPlayed() >= *options.frames;
  std::optional<double> seconds = options.seconds ? options.seconds : defaultSeconds;
  return seconds && engine.time().time + 1e-9 >= *seconds;
}

int RunGame(const Options& options, const FrameLoop& loop, bool printState) {
  const engine::Result<scenes::GameContent> content = LoadContent(options.levels);
  if (!content) {
    std::cerr << content.error();
    return RunStatus::kBadInput;
  }
  GameSession session(*content, SettingsFrom(options, false, std::cerr));
  if (!session.status().ok()) {
    std::cerr << "tenstack: " << session.status().message << "\n";
    return session.status().exitCode;
  }
  const int exitCode = WithTheFilesWritten(session, options, loop(session), std::cerr);
  if (printState) std::cout << JsonText(DumpState(session.engine())) << "\n";
  return exitCode;
}

int RunHeadless(const Options& options) { return RunHeadless(options, std::cin, std::cout, std::cerr); }

int RunHeadless(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  // Frame times are the window's; the run itself goes on.
  if (options.stats) err << "tenstack: --stats measures the window; a run without one has no frame times to print\n";
  const bool errIsATerminal = &err == &std::cerr && isatty(STDERR_FILENO) == 1;
  if (options.mode == RunMode::Soak) return RunSoak(options, out, err, errIsATerminal);
  if (options.mode == RunMode::LevelReport) return RunLevelReport(options, out, err, errIsATerminal);
  std::optional<ParsedScript> script = ReadScript(options, err);
  if (!script) return RunStatus::kBadInput;
  return RunSession(options, *script, nullptr, in, out, err);
}

int RunDriven(const Options& options, const ParsedScript& script, FrameHost& host, std::ostream& out,
              std::ostream& err) {
  std::istringstream nothingTyped;
  return RunSession(options, script, &host, nothingTyped, out, err);
}

int RunWithoutWindow(const Options& options, const std::string& why) {
  Options run = options;
  run.headless = true;
  // Plain play goes on in the terminal; a script, the bot, a set length or a picture asked for is a run
  // that means to end by itself, so it runs headless as it would have run in the window.
  const bool plainPlay =
      options.mode == RunMode::Window && !options.frames && !options.seconds && options.screenshot.empty();
  if (plainPlay) {
    run.mode = RunMode::TerminalGame;
    run.text = true;
  } else if (options.mode == RunMode::Window) {
    run.mode = RunMode::Timed;
  }
  run.screenshot.clear();  // refused once the run is over, below
  std::cerr << "tenstack: no window (" << why << "); " << (plainPlay ? "playing in the terminal" : "running headless")
            << (options.screenshot.empty() ? "" : ", so no screenshot is written") << "\n";
  const int status = RunHeadless(run);
  return options.screenshot.empty() || status != RunStatus::kOk ? status : RunStatus::kBadInput;
}

std::optional<ParsedScript> ReadScript(const Options& options, std::ostream& err) {
  if (options.script.empty()) return ParsedScript{};
  ParsedScript script = ParseScriptFile(options.script);
  if (script.error) {
    err << "tenstack: " << Describe(*script.error, options.script) << "\n";
    return std::nullopt;
  }
  return script;
}

bool TakesScreenshots(const ParsedScript& script) { return FirstScreenshot(script) != nullptr; }

}  // namespace tenstack::app
