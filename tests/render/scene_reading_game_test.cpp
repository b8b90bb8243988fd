// Real games read the way the window reads them: the scene only when something drawn may have changed since
// the last read. On every frame the list kept from the last read must be the list a reader that reads every
// frame makes; a frame where they differ is an old picture left on the player's screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/app_test_support.hpp"
#include "app/autoplayer.hpp"
#include "app/frame_host.hpp"
#include "app/game_colours.hpp"
#include "core/content_location.hpp"
#include "core/player_settings.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/screen.hpp"
#include "font_fixture.hpp"
#include "render/scene_collector.hpp"
#include "render/sprite_library.hpp"
#include "ui/canvas_controller.hpp"

namespace render::testing_support {
namespace {

using tenstack::app::GameSession;

// Shows the frames of a session to two readers: the one that asks first, as the window does, and one that
// reads every frame.
class ComparingHost : public tenstack::app::FrameHost {
 public:
  ComparingHost(SpriteLibrary& sprites, Font* font) : asking_(sprites, font), everyFrame_(sprites, font) {}

  void Attach(engine::Engine& engine) override { engine_ = &engine; }
  bool BeforeFrame() override { return true; }
  void AfterFrame() override {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    ++frames;
    if (!readOnce_ || asking_.MayHaveChanged(*engine_, width, height)) {
      asking_.Collect(*engine_, width, height, kept_);
      readOnce_ = true;
      ++reads;
    }
    everyFrame_.Collect(*engine_, width, height, fresh_);
    if (!(kept_ == fresh_)) {
      if (stale == 0) firstStale = frames;
      ++stale;
    }
  }
  engine::Status WriteScreenshot(const std::string&) override { return engine::Error("no pictures here"); }

  std::int64_t frames = 0;
  std::int64_t reads = 0;
  std::int64_t stale = 0;
  std::int64_t firstStale = -1;

 private:
  engine::Engine* engine_ = nullptr;
  SceneCollector asking_;
  SceneCollector everyFrame_;
  DrawList kept_;
  DrawList fresh_;
  bool readOnce_ = false;
};

class SceneReadingGame : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    if (!font) return;
    content = tenstack::testing_support::ShippedContent();
    if (content.levels.empty()) GTEST_SKIP() << "no shipped levels";
    sprites = std::make_unique<SpriteLibrary>(atlas, font.get(), tenstack::ShippedContentDirectory(),
                                              tenstack::app::GameColourOf);
  }
  void TearDown() override { engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

  static void ExpectNothingStale(const ComparingHost& host, const std::string& what) {
    EXPECT_EQ(host.stale, 0) << what << ": " << host.stale << " of " << host.frames
                             << " frames kept an old list, the first at frame " << host.firstStale;
  }

  tenstack::scenes::GameContent content;
  std::unique_ptr<SpriteLibrary> sprites;
};

// The bot through throws, merges, goals flying to their tiles, particles and the finish screens, won and
// lost, into the next level.
TEST_F(SceneReadingGame, TheBotsGamesNeverShowAnOldPicture) {
  // One level of one move, which no player wins.
  tenstack::scenes::GameContent losing = tenstack::testing_support::SmallContent();
  losing.levels = {tenstack::testing_support::MakeLevel(3, 3, {{tenstack::ItemType::Red, 3}, {tenstack::ItemType::Blue, 3}}, 1)};
  struct Case {
    const tenstack::scenes::GameContent* levels;
    int level;
    std::uint64_t seed;
    int levelsPlayed;
    tenstack::app::PlayerKind player;
  };
  using enum tenstack::app::PlayerKind;
  for (const Case c : {Case{&content, 0, 1, 2, Bot}, Case{&content, 10, 3, 1, Random}, Case{&losing, 0, 5, 1, Bot}}) {
    const std::string what = "level " + std::to_string(c.level) + " seed " + std::to_string(c.seed);
    tenstack::app::SessionSettings settings = tenstack::testing_support::QuietSettings(c.seed);
    settings.sets.push_back({"level", std::to_string(c.level)});
    GameSession session(*c.levels, settings);
    ComparingHost host(*sprites, font.get());
    session.SetHost(&host);
    tenstack::app::Autoplayer bot(session, c.seed, c.player);
    std::ostringstream lines;
    const tenstack::app::RunStatus status = bot.Play(c.levelsPlayed, lines);
    ASSERT_TRUE(status.ok() || status.stopped) << what << ": " << status.message;
    ExpectNothingStale(host, what);
    // Most frames of a game move something, but not all of them.
    EXPECT_LT(host.reads, host.frames) << what;
    EXPECT_GT(host.frames, 200) << what;
  }
}

// The board waiting for a throw reads nothing once it is still; the settings panel opened, its colour
// symbols switched on (every count gets its symbol), the panel closed, and the screen turned on its side
// and back: each is read, and nothing stays old.
TEST_F(SceneReadingGame, AStillBoardIsNotReadAndPanelsAndTurnsOfTheScreenAre) {
  tenstack::app::SessionSettings settings = tenstack::testing_support::QuietSettings(5);
  auto session = std::make_unique<GameSession>(content, settings);
  ComparingHost host(*sprites, font.get());
  session->SetHost(&host);
  ASSERT_TRUE(session->StepUntil(tenstack::app::InputAccepted, 60.0));
  for (int frame = 0; frame < 120; ++frame) ASSERT_TRUE(session->Step());
  const std::int64_t readsWhenStill = host.reads;
  for (int frame = 0; frame < 120; ++frame) ASSERT_TRUE(session->Step());
  EXPECT_EQ(host.reads, readsWhenStill) << "two still seconds read the scene";

  const auto tap = [&](const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Vec2 at = node->GetComponent<engine::RectTransform>()->ScreenRect().center();
    session->engine().input().QueueTouch(0, engine::PointerAction::Down, at.x, at.y);
    ASSERT_TRUE(session->Step());
    session->engine().input().QueueTouch(0, engine::PointerAction::Up, at.x, at.y);
    for (int frame = 0; frame < 60; ++frame) ASSERT_TRUE(session->Step());
  };
  const std::int64_t readsBefore = host.reads;
  tap(session->engine().activeScene()->Find("SettingsButton"));
  ASSERT_TRUE(tenstack::CanvasController::instance->SettingsPanelOpen());
  for (const tenstack::CanvasController::SettingSwitch& line : tenstack::CanvasController::instance->settingSwitches)
    if (std::string(line.key) == tenstack::settings::kColourSymbols) tap(line.row->FindChild("Switch"));
  EXPECT_TRUE(tenstack::settings::ColourSymbolsOn());
  tap(session->engine().activeScene()->Find("CloseButton"));
  EXPECT_FALSE(tenstack::CanvasController::instance->SettingsPanelOpen());
  EXPECT_GT(host.reads, readsBefore);

  for (const auto& [width, height] : {std::pair{2340, 1080}, std::pair{1080, 2340}}) {
    const std::int64_t readsBeforeTurn = host.reads;
    engine::Screen::SetResolution(width, height);
    for (int frame = 0; frame < 60; ++frame) ASSERT_TRUE(session->Step());
    EXPECT_GT(host.reads, readsBeforeTurn) << width << "x" << height;
  }
  ExpectNothingStale(host, "panel and screen turns");
}

}  // namespace
}  // namespace render::testing_support
