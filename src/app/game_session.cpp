#include "app/game_session.hpp"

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
// Writes KEY=VALUE pairs: a value with a decimal point is a float, any other an integer.
RunStatus ApplySets(const std::vector<std::pair<std::string, std::string>>& sets, engine::KeyValueStore& store) {
  for (const auto& [key, value] : sets) {
    try {
      std::size_t used = 0;
      if (value.find('.') != std::string::npos) {
        float f = std::stof(value, &used);
        if (used != value.size()) throw std::invalid_argument(value);
        store.SetFloat(key, f);
      } else {
        int i = std::stoi(value, &used);
        if (used != value.size()) throw std::invalid_argument(value);
        store.SetInt(key, i);
      }
    } catch (const std::exception&) {
      return RunStatus::BadInput("--set " + key + "=" + value + ": the value is not a number");
    }
  }
  return RunStatus::Ok();
}
}  // namespace

std::optional<scenes::GameContent> LoadContent(const std::string& levelsFolder, std::string& problems) {
  scenes::GameContent content;
  LevelSetResult levelSet = LoadLevelSet(levelsFolder.empty() ? DefaultLevelDirectory() : std::filesystem::path(levelsFolder));
  ThemeLoadResult theme = LoadThemeFile(DefaultThemePath());
  for (const std::string& problem : levelSet.problems) problems += problem + "\n";
  for (const std::string& problem : theme.problems) problems += problem + "\n";
  if (!levelSet.ok() || !theme.ok()) return std::nullopt;
  content.levels = std::move(levelSet.levels);
  content.theme = std::move(*theme.theme);
  return content;
}

GameSession::GameSession(const scenes::GameContent& content, const SessionSettings& settings)
    : invariants_(settings.invariants) {
  engine::Log::SetEcho(settings.echoLog);
  engine::Random::InitState(settings.seed);
  engine::OpenStoreResult opened = engine::OpenStore(settings.save);
  store_ = std::move(opened.store);
  engine::Storage::SetCurrent(&store_);
  status_ = ApplySets(settings.sets, store_);
  engine::PublisherPackage::SetCurrent(std::make_unique<engine::LocalEventsPublisher>(settings.events));
  engine::Screen::SetResolution(settings.screenWidth, settings.screenHeight);

  engine_ = std::make_unique<engine::Engine>();
  engine_->onSceneLoaded = [this](engine::Scene&) { OnSceneLoaded(); };
  scenes::RegisterScenes(*engine_, content);
  engine_->LoadSceneImmediately(scenes::kBootScene);
}

GameSession::~GameSession() {
  engine_.reset();
  engine::Storage::SetCurrent(nullptr);
  engine::PublisherPackage::SetCurrent(nullptr);
}

void GameSession::OnSceneLoaded() {
  sceneStartFrame_ = frame();
  inputWasOpen_ = false;
  invariants_.OnSceneLoaded();
}

std::int64_t GameSession::frame() const { return engine_->time().frameCount; }

bool GameSession::Step() {
  if (!status_.ok()) return false;
  engine_->Step(engine::Engine::kFixedStep);
  if (std::optional<InvariantViolation> violation = invariants_.AfterFrame(*engine_)) {
    status_ = RunStatus::Broken(violation->Describe());
    return false;
  }
  const bool inputOpen = InputAccepted();
  if (inputOpen && !inputWasOpen_) {
    ++turnsSeen_;
    if (onInputOpened) onInputOpened();
  }
  inputWasOpen_ = inputOpen;
  return true;
}

bool GameSession::StepUntil(const std::function<bool()>& done, double seconds) {
  const auto frames = static_cast<std::int64_t>(seconds / engine::Engine::kFixedStep + 0.5);
  for (std::int64_t i = 0; i < frames; ++i) {
    if (done()) return true;
    if (!Step()) return false;
  }
  return done();
}

}  // namespace tenstack::app
