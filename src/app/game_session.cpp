/*
 * Sets up one game and steps it frame by frame. The constructor checks the command line's values
 * and files before it opens the save, and returns at the first failure with the status set and no
 * scene loaded. The log sink, the current store and the publisher are global slots that the
 * session fills, so sessions alive at the same time would replace each other's. Frames run through
 * Step, whose first bad status sticks and makes later steps do nothing; StepUntil and the drivers
 * build on that.
 */
#include "app/game_session.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "app/game_queries.hpp"
#include "core/level_loader.hpp"
#include "effects/theme_loader.hpp"
#include "engine/local_events_publisher.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/screen.hpp"
#include "engine/storage.hpp"

namespace tenstack::app {

namespace {
// A value with a decimal point is a float, any other an integer; none unless the whole text is the
// number. The library's readers report a text that is no number, or too large a one, by throwing.
std::optional<engine::StoreValue> ReadNumber(const std::string& text) {
  // Holds how many characters the reader consumed, which must be the whole text. "12abc" stops
  // after 2 of 5 and is refused; so is "1e3", which has no point and is read as the integer 1,
  // while "1.0e3" gives the float 1000.
  std::size_t used = 0;
  try {
    if (text.find('.') != std::string::npos) {
      const float number = std::stof(text, &used);
      if (used == text.size()) return engine::StoreValue(number);
    } else {
      const int number = std::stoi(text, &used);
      if (used == text.size()) return engine::StoreValue(number);
    }
  } catch (const std::invalid_argument&) {
  } catch (const std::out_of_range&) {
  }
  return std::nullopt;
}

// Reads KEY=VALUE pairs. All are read before the save is opened, so that a refused command line leaves
// the save as it was.
engine::Result<engine::StoreEntries> ReadSets(const std::vector<std::pair<std::string, std::string>>& sets) {
  engine::StoreEntries entries;
  for (const auto& [key, value] : sets) {
    // The first bad value refuses the whole list. A key given twice is kept twice and written in
    // that order.
    std::optional<engine::StoreValue> number = ReadNumber(value);
    if (!number) return engine::Error("--set " + key + "=" + value + ": the value is not a number");
    entries.emplace_back(key, *number);
  }
  return entries;
}

// The events file is opened before the save, so that a path that cannot take them leaves the save unopened.
bool CanAppendTo(const std::string& path) {
  // Append mode creates a missing file and leaves the contents of an existing one alone; the file
  // closes again on return.
  std::ofstream file(path, std::ios::out | std::ios::app);
  return file.is_open();
}

// The lines of the store and of the events file: what a player must hear about their progress and reports.
bool IsSaveWarning(std::string_view line) {
  // The prefixes must match the ones those two classes log with, or their warnings are no longer
  // picked out.
  return line.starts_with("KeyValueStore: ") || line.starts_with("LocalEventsPublisher: ");
}

void WriteSets(const engine::StoreEntries& entries, engine::KeyValueStore& store) {
  for (const auto& [key, value] : entries) {
    // ReadNumber makes only integers and floats, so whatever is not an integer can be read as a
    // float without throwing.
    if (const int* i = std::get_if<int>(&value))
      store.SetInt(key, *i);
    else
      store.SetFloat(key, std::get<float>(value));
  }
}
}  // namespace

engine::Result<scenes::GameContent> LoadContent(const std::string& levelsFolder) {
  scenes::GameContent content;
  LevelSetResult levelSet = LoadLevelSet(levelsFolder.empty() ? DefaultLevelDirectory() : std::filesystem::path(levelsFolder));
  ThemeLoadResult theme = LoadThemeFile(DefaultThemePath());
  // Both loads have run by now, so one failure reports the problems of the levels and the theme
  // together.
  if (!levelSet.ok() || !theme.ok()) {
    std::string problems;
    for (const std::string& problem : levelSet.problems) problems += problem + "\n";
    for (const std::string& problem : theme.problems) problems += problem + "\n";
    return engine::Error(std::move(problems));
  }
  content.levels = std::move(levelSet.levels);
  content.theme = std::move(*theme.theme);
  return content;
}

GameSession::GameSession(const scenes::GameContent& content, const SessionSettings& settings)
    : engine_(std::make_unique<engine::Engine>()), invariants_(settings.invariants) {
  engine::Log::SetEcho(settings.echoLog);
  // Installed before the store is opened so that warnings from the opening are caught. The sink
  // holds the stream's pointer, so the stream must live until the destructor removes the sink.
  // Lines it does not take return false.
  engine::Log::SetSink([warnings = settings.warnings](std::string_view line) {
    if (!warnings || !IsSaveWarning(line)) return false;
    *warnings << line << "\n" << std::flush;
    return true;
  });
  const engine::Result<engine::StoreEntries> sets = ReadSets(settings.sets);
  if (!sets) {
    status_ = RunStatus::BadInput(sets.error());
    return;
  }
  if (!settings.events.empty() && !CanAppendTo(settings.events)) {
    status_ = RunStatus::BadInput("--events " + settings.events + ": cannot open the file to append the events to");
    return;
  }
  if (!StartAudio(settings)) return;
  // Seeded before the boot scene loads, so that random draws made during loading already follow
  // the seed.
  engine::Random::InitState(settings.seed);
  store_ = engine::OpenStore(settings.save).store;
  engine::Storage::SetCurrent(&store_);
  // The values go in before the boot scene loads, so the game finds them there from its start.
  WriteSets(*sets, store_);
  engine::PublisherPackage::SetCurrent(std::make_unique<engine::LocalEventsPublisher>(settings.events));
  engine::Screen::SetResolution(settings.screenWidth, settings.screenHeight);

  // Set before the first load, so that the boot scene also records its starting frame and report
  // count.
  engine_->onSceneLoaded = [this](engine::Scene&) { OnSceneLoaded(); };
  scenes::RegisterScenes(*engine_, content);
  engine_->LoadSceneImmediately(scenes::kBootScene);
}

bool GameSession::StartAudio(const SessionSettings& settings) {
  // With `audio` alone the sound object exists but no device is opened, which leaves that to a
  // later call through audio().
  if (!settings.audio && !settings.audioDevice && settings.recordAudio.empty()) return true;
  audio_ = std::make_unique<audio::GameAudio>();
  if (!settings.recordAudio.empty()) {
    // A recording that cannot start ends the constructor before the save is opened.
    if (const engine::Status recording = audio_->RecordTo(settings.recordAudio); !recording) {
      status_ = RunStatus::BadInput("--record-audio " + recording.error());
      return false;
    }
  }
  if (settings.audioDevice) audio_->OpenDevice();
  return true;
}

GameSession::~GameSession() {
  // The engine goes first, while the store, the sink and the publisher are still in place for
  // anything its scenes do as they are torn down. Left to the members' own destruction, it would
  // go after those slots were cleared.
  engine_.reset();
  engine::Log::SetSink(nullptr);
  engine::Storage::SetCurrent(nullptr);
  engine::PublisherPackage::SetCurrent(nullptr);
}

namespace {
const engine::LocalEventsPublisher* LocalPublisher() {
  // Null when the current package is of another kind; the callers then report nothing sent and
  // nothing lost.
  return dynamic_cast<const engine::LocalEventsPublisher*>(&engine::PublisherPackage::Current());
}
}  // namespace

void GameSession::OnSceneLoaded() {
  sceneStartFrame_ = frame();
  const engine::LocalEventsPublisher* local = LocalPublisher();
  reportsAtSceneStart_ = local ? local->SentCount() : 0;
  invariants_.OnSceneLoaded();
}

bool GameSession::EventsLost() const {
  const engine::LocalEventsPublisher* local = LocalPublisher();
  return local && local->FileFailed();
}

engine::Status GameSession::EndRecording() {
  if (!audio_) return engine::Ok();
  engine::Status ended = audio_->EndRecording();
  if (!ended) return engine::Error("--record-audio: " + ended.error());
  return ended;
}

bool GameSession::FinishReported() const {
  const engine::LocalEventsPublisher* local = LocalPublisher();
  if (!local) return false;
  // Only the latest reports are kept, and a level sends two: those since the scene loaded are all there.
  const std::vector<nlohmann::json>& kept = local->SentEvents();
  // With 10 reports at the scene's start, 12 now and 8 kept, the last 2 are looked at. The minimum
  // keeps the start index from wrapping below zero when more were sent than are kept.
  const std::size_t newer = std::min(local->SentCount() - reportsAtSceneStart_, kept.size());
  for (std::size_t i = kept.size() - newer; i < kept.size(); ++i)
    if (kept[i].value("event", "") == "levelFinish") return true;
  return false;
}

std::int64_t GameSession::frame() const { return engine_->framesPlayed(); }

void GameSession::SetHost(FrameHost* host) {
  host_ = host;
  if (host_) host_->Attach(*engine_);
}

bool GameSession::Step() {
  if (!status_.ok()) return false;
  if (host_ && !host_->BeforeFrame()) {
    // The engine does not run for this frame, and the stopped status makes every later step return
    // false.
    status_ = RunStatus::Stopped();
    return false;
  }
  engine_->Step(engine::Engine::kFixedStep);
  if (audio_) audio_->EndFrame();
  if (host_) host_->AfterFrame();
  // Checked after the host has shown the frame, so a broken frame is still the one on the screen.
  // Its description is taken before the violation is moved away.
  if (std::optional<InvariantViolation> violation = invariants_.AfterFrame(*engine_)) {
    status_ = RunStatus::Broken(violation->Describe());
    violation_ = std::move(violation);
    return false;
  }
  // Read after the check above has updated it. A frame that breaks an invariant has already
  // returned, so it counts no turn and calls nothing.
  if (invariants_.inputOpened()) {
    ++turnsSeen_;
    if (onInputOpened) onInputOpened();
  }
  return true;
}

bool GameSession::StepUntil(const std::function<bool()>& done, double seconds) {
  // Adding a half rounds to the nearest frame: 5 s is 300 frames even if the division comes out
  // just under 300.
  const auto frames = static_cast<std::int64_t>(seconds / engine::Engine::kFixedStep + 0.5);
  // Before the first step anything may have changed the game since the last check.
  justStepped_ = false;
  // Asked once before any frame, so a condition that already holds costs no step, and zero seconds
  // still gets an answer.
  bool held = done();
  for (std::int64_t i = 0; i < frames && !held; ++i) {
    justStepped_ = Step();
    if (!justStepped_) return false;
    held = done();
  }
  // Cleared on the way out, so that a later InputOpen() asks the live game instead of an old
  // reading.
  justStepped_ = false;
  return held;
}

bool GameSession::InputOpen() const { return justStepped_ ? invariants_.inputOpen() : InputAccepted(); }

}  // namespace tenstack::app
