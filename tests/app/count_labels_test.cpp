// The counts over the stacks never cover each other on the screen: on the first board of every shipped
// level, and over a pile grown tall, on a phone, a small phone and a phone turned sideways.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/app_test_support.hpp"
#include "app/command_player.hpp"
#include "app/game_queries.hpp"
#include "app/input_script.hpp"
#include "engine/camera.hpp"
#include "play/board_snapshot.hpp"
#include "engine/screen.hpp"
#include "stacks/count_label_layout.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack::app {
namespace {

using testing_support::HeadlessGame;

// The three screens the counts are looked at on: name, width and height.
constexpr std::tuple<const char*, int, int> kScreens[] = {
    {"phone", 540, 1170}, {"small phone", 390, 844}, {"phone turned", 844, 390}};

std::string Describe(const MultiObjectController& cell, const engine::Rect& r) {
  std::ostringstream text;
  text << cell.node()->name() << " \"" << cell.stackedCountLabel->text() << "\" at (" << r.min.x << ", " << r.min.y
       << ")-(" << r.max.x << ", " << r.max.y << ")";
  return text.str();
}

// How many pairs of counts on the screen now cover each other (each named).
int OverlappingCounts() {
  const engine::Camera& camera = *engine::Camera::main;
  const std::vector<MultiObjectController*> cells = CountLabelLayout::CellsShowingCounts();
  EXPECT_FALSE(cells.empty());
  int overlaps = 0;
  for (std::size_t i = 0; i < cells.size(); ++i)
    for (std::size_t j = i + 1; j < cells.size(); ++j) {
      const engine::Rect a = CountLabelLayout::ScreenRectOf(*cells[i]->stackedCountLabel, camera);
      const engine::Rect b = CountLabelLayout::ScreenRectOf(*cells[j]->stackedCountLabel, camera);
      if (a.Overlaps(b)) {
        ++overlaps;
        ADD_FAILURE() << Describe(*cells[i], a) << " covers " << Describe(*cells[j], b);
      }
    }
  return overlaps;
}

// Turns the screen to each shape and checks the counts once the frame has laid them out.
void ExpectNoCountCoversAnother(GameSession& session) {
  for (const auto& [name, width, height] : kScreens) {
    SCOPED_TRACE(name);
    engine::Screen::SetResolution(width, height);
    ASSERT_TRUE(session.Step());
    OverlappingCounts();
  }
}

// The counts are laid out for frames that are drawn: the game is drawn, into nothing.
void DrawIntoNothing(GameSession& session) { session.engine().onRender = [] {}; }

SessionSettings AtLevel(int level) {
  SessionSettings settings = testing_support::QuietSettings(3);
  settings.sets.push_back({"level", std::to_string(level)});
  return settings;
}

TEST(CountLabels, NoCountCoversAnotherOnTheFirstBoardOfAnyShippedLevel) {
  const scenes::GameContent shipped = testing_support::ShippedContent();
  ASSERT_FALSE(shipped.levels.empty());
  for (int level = 0; level < static_cast<int>(shipped.levels.size()); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    HeadlessGame game(shipped, AtLevel(level));
    DrawIntoNothing(*game.session);
    ASSERT_TRUE(game.StepUntilInput());
    ExpectNoCountCoversAnother(*game.session);
    if (::testing::Test::HasFailure()) break;  // one level's report is enough to go on
  }
  engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

// Cells of three stacks each, and lane 2's entry cell grown by throws of other colours on top.
TEST(CountLabels, NoCountCoversAnotherOverAPileGrownTall) {
  const engine::Result<scenes::GameContent> content = LoadContent(std::string(TENSTACK_FIXTURES_DIR) + "/levels/tall_stacks");
  ASSERT_TRUE(content) << content.error();
  HeadlessGame game(*content, testing_support::QuietSettings(2));
  DrawIntoNothing(*game.session);
  CommandPlayer player(*game.session);
  std::istringstream text("until input\nthrow 2\nuntil input\nthrow 2\nuntil input\nthrow 2\nuntil input\n");
  const ParsedScript script = ParseScript(text);
  ASSERT_FALSE(script.error);
  for (const ScriptCommand& command : script.commands) ASSERT_TRUE(player.Execute(command).ok()) << game.session->status().message;
  std::size_t tallest = 0;
  for (const CellSnapshot& cell : BoardSnapshot::Read().cells) tallest = std::max(tallest, cell.stacks.size());
  ASSERT_GE(tallest, 5u) << "a pile of five stacks at least";
  ExpectNoCountCoversAnother(*game.session);
  engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

// Without the layout the same boards do have counts that cover each other: the test above can fail.
TEST(CountLabels, TheCountsAtTheirRestingPlacesWouldCoverEachOther) {
  const scenes::GameContent shipped = testing_support::ShippedContent();
  HeadlessGame game(shipped, AtLevel(14));
  DrawIntoNothing(*game.session);
  ASSERT_TRUE(game.StepUntilInput());
  engine::Screen::SetResolution(844, 390);
  ASSERT_TRUE(game.session->Step());
  const engine::Camera& camera = *engine::Camera::main;
  const std::vector<MultiObjectController*> cells = CountLabelLayout::CellsShowingCounts();
  int covered = 0, lifted = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto& label = *cells[i]->stackedCountLabel;
    lifted += label.node()->position().y > cells[i]->CountRestingPlace().y + 1e-3f ? 1 : 0;
    for (std::size_t j = i + 1; j < cells.size(); ++j)
      covered += CountLabelLayout::ScreenRectAt(label, cells[i]->CountRestingPlace(), camera)
                     .Overlaps(CountLabelLayout::ScreenRectAt(*cells[j]->stackedCountLabel, cells[j]->CountRestingPlace(), camera));
  }
  EXPECT_GT(covered, 0);
  EXPECT_GT(lifted, 0);
  EXPECT_LT(lifted, static_cast<int>(cells.size())) << "a count that covers nothing stays where its cell put it";
  engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace
}  // namespace tenstack::app
