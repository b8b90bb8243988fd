// The game on every shape of screen, and on a screen that changes shape mid-level: the HUD on the screen
// and clear of the board, the board large, and a drag that goes on while the screen turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/app_test_support.hpp"
#include "app/command_player.hpp"
#include "app/game_queries.hpp"
#include "app/input_script.hpp"
#include "engine/camera.hpp"
#include "engine/screen.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::app {
namespace {

using testing_support::HeadlessGame;

struct Shape {
  const char* name;
  int width;
  int height;
  // Whether the five lanes of the first level span half the screen's short side at least there: on the
  // wide screens and the tablets (narrower phones frame the board by their width).
  bool halfTheShortSide = false;
};

// Portrait phones and tablet, then wide screens: a phone turned, desktop windows, a tablet on its side.
constexpr Shape kShapes[] = {{"9:16", 1080, 1920},
                             {"19.5:9", 1170, 2532},
                             {"3:4 tablet", 768, 1024, true},
                             {"phone turned", 844, 390, true},
                             {"16:10", 1280, 800, true},
                             {"16:9", 1920, 1080, true},
                             {"4:3 tablet", 1024, 768, true},
                             {"9:20", 1080, 2400}};

std::string Describe(const engine::Rect& r) {
  std::ostringstream text;
  text << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
  return text.str();
}

// The outer lanes' distance at the current cell's place, in pixels.
float LaneSpan() {
  const engine::Vec3 at = CurrentCell()->transform()->position();
  const engine::Vec3 first{LanePosition(0)->x, at.y, at.z}, last{LanePosition(LaneCount() - 1)->x, at.y, at.z};
  return engine::Camera::main->WorldToScreenPoint(last).x - engine::Camera::main->WorldToScreenPoint(first).x;
}

void ExpectTheHudOnScreenAndClearOfTheBoard(const Shape& shape) {
  const engine::Rect screen{{0, 0}, {static_cast<float>(shape.width), static_cast<float>(shape.height)}};
  const std::optional<engine::Rect> board = BoardOnScreen();
  ASSERT_TRUE(board);
  EXPECT_GE(board->min.x, screen.min.x) << Describe(*board);
  EXPECT_LE(board->max.x, screen.max.x) << Describe(*board);
  EXPECT_GE(board->min.y, screen.min.y) << Describe(*board);
  EXPECT_LE(board->max.y, screen.max.y) << Describe(*board);
  const std::vector<ScreenElement> hud = HudOnScreen();
  EXPECT_EQ(hud.size(), 6u);
  for (const ScreenElement& element : hud) {
    SCOPED_TRACE(element.name + " at " + Describe(element.rect));
    EXPECT_GE(element.rect.min.x, screen.min.x);
    EXPECT_LE(element.rect.max.x, screen.max.x);
    EXPECT_GE(element.rect.min.y, screen.min.y);
    EXPECT_LE(element.rect.max.y, screen.max.y);
    EXPECT_FALSE(element.rect.Overlaps(*board)) << "the board at " << Describe(*board);
    for (const ScreenElement& other : hud) {
      if (&other != &element) {
        EXPECT_FALSE(element.rect.Overlaps(other.rect)) << other.name;
      }
    }
  }
}

app::SessionSettings AtLevel(int level, const Shape& shape) {
  app::SessionSettings settings = testing_support::QuietSettings(5);
  settings.sets.push_back({"level", std::to_string(level)});
  settings.screenWidth = shape.width;
  settings.screenHeight = shape.height;
  return settings;
}

TEST(ScreenShapes, EveryLevelOnEveryShapeShowsTheHudOnTheScreenAndClearOfTheBoard) {
  const scenes::GameContent shipped = testing_support::ShippedContent();
  ASSERT_FALSE(shipped.levels.empty());
  for (int level = 0; level < static_cast<int>(shipped.levels.size()); ++level) {
    // Started on one shape, the level is then turned to every other one, as a window is resized.
    const Shape& first = kShapes[level % std::size(kShapes)];
    HeadlessGame game(shipped, AtLevel(level, first));
    ASSERT_TRUE(game.StepUntilInput());
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE("level " + std::to_string(level) + " on " + shape.name);
      engine::Screen::SetResolution(shape.width, shape.height);
      ASSERT_TRUE(game.session->Step());
      ExpectTheHudOnScreenAndClearOfTheBoard(shape);
      if (level == 0 && shape.halfTheShortSide) {
        EXPECT_GE(LaneSpan() / static_cast<float>(std::min(shape.width, shape.height)), 0.5f) << LaneSpan();
      }
    }
  }
  engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

// Where the finger is over `lane`, at the current cell's depth, on the screen as it is now.
std::string FingerOverLane(int lane) {
  engine::Vec3 point = CurrentCell()->transform()->position();
  point.x = LanePosition(lane)->x;
  const engine::Vec3 screen = engine::Camera::main->WorldToScreenPoint(point);
  std::ostringstream text;
  text << screen.x << " " << screen.y;
  return text.str();
}

void Play(CommandPlayer& player, GameSession& session, const std::string& line) {
  std::istringstream text(line + "\n");
  const ParsedScript script = ParseScript(text);
  ASSERT_FALSE(script.error) << line;
  for (const ScriptCommand& command : script.commands) ASSERT_TRUE(player.Execute(command).ok()) << session.status().message;
}

TEST(ScreenShapes, ADragGoesOnWhileTheScreenTurnsAndThrowsIntoTheLaneUnderTheFinger) {
  struct Case {
    Shape from;
    Shape to;
    int firstLane;
    int lastLane;
  };
  const Case cases[] = {{{"portrait", 390, 844}, {"landscape", 844, 390}, 1, 4},
                        {{"landscape", 844, 390}, {"portrait", 390, 844}, 3, 0},
                        {{"window", 1280, 800}, {"tall window", 700, 1000}, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from.name) + " to " + c.to.name);
    HeadlessGame game(testing_support::ShippedContent(), AtLevel(0, c.from));
    ASSERT_TRUE(game.StepUntilInput());
    ASSERT_EQ(LaneCount(), 5);
    const int moves = UIController::instance->MovesCount();
    const engine::Vec3 cameraBefore = engine::Camera::main->node()->position();
    CommandPlayer player(*game.session);
    Play(player, *game.session, "down " + FingerOverLane(2) + "\nmove " + FingerOverLane(c.firstLane) + "\nwait 0.3");
    engine::Screen::SetResolution(c.to.width, c.to.height);
    Play(player, *game.session, "wait 0.1");
    EXPECT_NE(engine::Camera::main->node()->position(), cameraBefore) << "the board is framed for the new shape";
    // The drag goes on: the finger still holds the cell, and where it now stands on the turned screen
    // the cell follows it.
    EXPECT_TRUE(InteractionController::instance->isDragging);
    Play(player, *game.session, "move " + FingerOverLane(c.firstLane) + "\nwait 0.8");
    EXPECT_NEAR(CurrentCell()->transform()->position().x, LanePosition(c.firstLane)->x, 0.1f);
    Play(player, *game.session, "move " + FingerOverLane(c.lastLane) + "\nwait 0.3\nup\nwait 0.5");
    EXPECT_EQ(StackSlotManager::Instance->currentRowIndex, c.lastLane);
    EXPECT_EQ(UIController::instance->MovesCount(), moves - 1);
    ASSERT_TRUE(game.StepUntilInput()) << "the next cell comes on the turned screen";
  }
  engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace
}  // namespace tenstack::app
