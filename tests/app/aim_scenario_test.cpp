// Aiming by script as a player swipes: the finger sweeps quickly across lanes and rests before it lifts.
// The held cell catches up with the resting finger, and the release throws into the lane under it, however
// short the rest.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "app/app_test_support.hpp"
#include "app/command_player.hpp"
#include "app/game_queries.hpp"
#include "app/input_script.hpp"
#include "engine/camera.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack::app {
namespace {

using testing_support::HeadlessGame;

// Where on the screen the finger is over lane `lane`, at the current cell's depth.
engine::Vec2 FingerOverLane(int lane) {
  engine::Vec3 point = CurrentCell()->transform()->position();
  point.x = LanePosition(lane)->x;
  return engine::Vec2(engine::Camera::main->WorldToScreenPoint(point));
}

std::string At(const engine::Vec2& p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

TEST(AimScenario, ASwipeAcrossLanesThenARestThrowsIntoTheLaneUnderTheFinger) {
  struct Case {
    int from;
    int to;
    double restSeconds;
  };
  // The first board of the shipped levels has five lanes; the cell waits over the middle one.
  for (const Case c : {Case{2, 0, 0.1}, Case{2, 0, 0.6}, Case{2, 4, 0.1}, Case{1, 3, 0.25}, Case{2, 1, 0.05}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " resting " + std::to_string(c.restSeconds));
    HeadlessGame game(testing_support::ShippedContent(), testing_support::QuietSettings(3));
    ASSERT_TRUE(game.StepUntilInput());
    ASSERT_EQ(LaneCount(), 5);
    const engine::Vec2 start = FingerOverLane(c.from);
    const engine::Vec2 end = FingerOverLane(c.to);
    const engine::Vec2 middle = (start + end) * 0.5f;
    std::istringstream text("down " + At(start) + "\nmove " + At(middle) + "\nmove " + At(end) + "\nwait " +
                            std::to_string(c.restSeconds) + "\nup\nwait 0.5\n");
    const ParsedScript script = ParseScript(text);
    ASSERT_FALSE(script.error);
    CommandPlayer player(*game.session);
    const float fingerX = LanePosition(c.to)->x;
    float gapWhenTheFingerStopped = 0.0f;
    for (const ScriptCommand& command : script.commands) {
      const float gap = std::abs(CurrentCell()->transform()->position().x - fingerX);
      if (command.kind == ScriptCommandKind::Wait && gapWhenTheFingerStopped == 0.0f) gapWhenTheFingerStopped = gap;
      // While the finger rested the cell went on towards it.
      if (command.kind == ScriptCommandKind::Up) {
        EXPECT_LT(gap, gapWhenTheFingerStopped * 0.9f);
      }
      ASSERT_TRUE(player.Execute(command).ok()) << game.session->status().message;
    }
    EXPECT_EQ(StackSlotManager::Instance->currentRowIndex, c.to);
  }
}

}  // namespace
}  // namespace tenstack::app
