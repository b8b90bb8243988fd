/*
 * Runs the circle's counter in a live engine scene: the text shows the count out of fifteen, and a
 * warning mark appears from thirteen and pulses. The fixture builds the circle, its text and a
 * hidden mark; the tests then set a count and step frames. Sixty frames make one second of fade,
 * so the expected alpha follows from the number of frames stepped.
 */
#include "effects/circle_handler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/rendering/world_text.hpp"

namespace tenstack {
namespace {

class CircleHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene(0, [](engine::Scene&) {});
    engine.LoadSceneImmediately(0);
    engine::Scene& scene = *engine.activeScene();
    engine::Node* node = scene.CreateNode("Circle");
    circle = node->AddComponent<CircleHandler>();
    circle->circleText = scene.CreateNode("Count", node)->AddComponent<engine::WorldText>();
    engine::Node* mark = scene.CreateNode("Exclamation", node);
    circle->exclamationText = mark->AddComponent<engine::WorldText>();
    circle->exclamationText->color = {1.0f, 0.2f, 0.1f, 1.0f};
    // Hidden but at full alpha, so an alpha of 0 later on is the handler's doing.
    mark->SetActive(false);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step();
  }
  bool WarningShown() const { return circle->exclamationText->node()->activeSelf(); }
  float WarningAlpha() const { return circle->exclamationText->color.a; }

  engine::Engine engine;
  CircleHandler* circle = nullptr;
};

TEST_F(CircleHandlerTest, ShowsTheCountOutOfFifteenAndWarnsFromThirteen) {
  struct Entry {
    int count;
    std::string text;
    bool warning;
  };
  // The order matters, since one handler goes through all entries: 14 to 12 has to hide the mark,
  // and 0 to 15 has to show it without passing thirteen.
  const std::vector<Entry> entries{{12, "12/15", false}, {13, "13/15", true}, {14, "14/15", true},
                                {12, "12/15", false}, {0, "0/15", false},  {15, "15/15", true}};
  for (const Entry& s : entries) {
    circle->CircleObjectCount(s.count);
    EXPECT_EQ(circle->CircleObjectCount(), s.count);
    EXPECT_EQ(circle->circleText->text(), s.text);
    EXPECT_EQ(WarningShown(), s.warning) << s.count;
    Step(15);
  }
}

TEST_F(CircleHandlerTest, TheWarningFadesInAndOutWithoutEndAndARiseDoesNotRestartIt) {
  circle->CircleObjectCount(13);
  // It starts invisible, keeping its colour, and fades in linearly over a second.
  EXPECT_EQ(WarningAlpha(), 0.0f);
  EXPECT_EQ(circle->exclamationText->color.r, 1.0f);
  EXPECT_EQ(circle->exclamationText->color.g, 0.2f);
  Step(30);
  EXPECT_NEAR(WarningAlpha(), 0.5f, 1e-4f);
  circle->CircleObjectCount(14);
  // A restarted fade would be back at 0 here.
  EXPECT_NEAR(WarningAlpha(), 0.5f, 1e-4f);
  Step(30);
  EXPECT_NEAR(WarningAlpha(), 1.0f, 1e-4f);
  // Yoyo: back down over the next second, and up again after that.
  Step(45);
  // 45 of 60 frames down from 1 leaves 0.25.
  EXPECT_NEAR(WarningAlpha(), 0.25f, 1e-4f);
  Step(45);
  // Fifteen frames finish the way down, and the other thirty climb to 0.5.
  EXPECT_NEAR(WarningAlpha(), 0.5f, 1e-4f);
}

TEST_F(CircleHandlerTest, GoingBelowThirteenKillsTheFadeWhereItIsAndAWarningLaterStartsAfresh) {
  circle->CircleObjectCount(13);
  // About a third of the way up, so both a reset to 0 and a jump to 1 would show.
  Step(20);
  const float stoppedAt = WarningAlpha();
  EXPECT_GT(stoppedAt, 0.0f);
  EXPECT_LT(stoppedAt, 1.0f);
  circle->CircleObjectCount(12);
  EXPECT_FALSE(WarningShown());
  EXPECT_EQ(WarningAlpha(), stoppedAt);
  // Stepping on shows that the fade has ended, and isn't merely running unseen.
  Step(30);
  EXPECT_EQ(WarningAlpha(), stoppedAt);

  circle->CircleObjectCount(13);
  EXPECT_EQ(WarningAlpha(), 0.0f);
  Step(60);
  EXPECT_NEAR(WarningAlpha(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace tenstack
