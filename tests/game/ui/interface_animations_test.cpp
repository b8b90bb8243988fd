// The two decorative components: a label that slides and fades in when enabled, and a spinning node.
#include <gtest/gtest.h>

#include "engine/interface/canvas.hpp"
#include "game/spine_test_support.hpp"
#include "ui/fading_text.hpp"
#include "ui/rotate.hpp"

namespace tenstack {
namespace {

using testing_support::SpineGame;

constexpr engine::Vec2 kStart{10.0f, 5.0f};
constexpr engine::Color kColour{0.2f, 0.4f, 0.6f, 1.0f};

class FadingTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Open();
    game.Step();
  }
  // A label on a canvas, made inactive so that the test decides when it is first enabled.
  FadingText* MakeLabel(FadingText::Settings settings) {
    engine::Scene& scene = *game.engine->activeScene();
    engine::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    label = scene.CreateNode("Label", canvas);
    label->SetActive(false);
    rect = label->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = kStart;
    text = label->AddComponent<engine::TextLabel>();
    text->color = kColour;
    return label->AddComponent<FadingText>(settings);
  }
  static FadingText::Settings Rising(float seconds, bool startOnEnable = true) {
    FadingText::Settings settings;
    settings.changeAmount = {0.0f, 20.0f};
    settings.seconds = seconds;
    settings.startOnEnable = startOnEnable;
    return settings;
  }
  void ExpectAt(engine::Vec2 position, float alpha) const {
    EXPECT_NEAR(rect->anchoredPosition.x, position.x, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition.y, position.y, 1e-4f);
    EXPECT_NEAR(text->color.a, alpha, 1e-4f);
    EXPECT_FLOAT_EQ(text->color.r, kColour.r) << "only the opacity changes";
  }

  SpineGame game;
  engine::Node* label = nullptr;
  engine::RectTransform* rect = nullptr;
  engine::TextLabel* text = nullptr;
};

TEST_F(FadingTextTest, EnabledItSlidesByItsAmountAndTurnsOpaqueDisabledItGoesBack) {
  MakeLabel(Rising(1.0f));
  ExpectAt(kStart, 0.5f);
  label->SetActive(true);
  game.Step(30);
  EXPECT_NEAR(rect->anchoredPosition.y, 15.0f, 0.5f);
  EXPECT_NEAR(text->color.a, 0.75f, 0.02f);
  game.Step(31);
  ExpectAt(kStart + engine::Vec2(0.0f, 20.0f), 1.0f);
  game.Step(30);
  ExpectAt(kStart + engine::Vec2(0.0f, 20.0f), 1.0f);
  label->SetActive(false);
  ExpectAt(kStart, 0.5f);
  // Enabled again, it slides again from the start.
  label->SetActive(true);
  game.Step(61);
  ExpectAt(kStart + engine::Vec2(0.0f, 20.0f), 1.0f);
}

TEST_F(FadingTextTest, NoTimeAtAllPutsItAtTheEndInTheFirstFrame) {
  MakeLabel(Rising(0.0f));
  label->SetActive(true);
  ExpectAt(kStart + engine::Vec2(0.0f, 20.0f), 1.0f);
}

TEST_F(FadingTextTest, WithoutStartOnEnableItWaitsToBeToldAndAStopBeforeAnySlideDoesNothing) {
  FadingText* fading = MakeLabel(Rising(1.0f, /*startOnEnable=*/false));
  label->SetActive(true);
  game.Step(90);
  ExpectAt(kStart, 0.5f);
  // Moved by something else: a stop with no slide run leaves it there.
  rect->anchoredPosition = {40.0f, 40.0f};
  fading->StopButtonAnimation();
  ExpectAt({40.0f, 40.0f}, 0.5f);
  rect->anchoredPosition = kStart;
  fading->StartButtonAnimation();
  EXPECT_TRUE(fading->isAnimationRunning);
  game.Step(61);
  ExpectAt(kStart + engine::Vec2(0.0f, 20.0f), 1.0f);
  fading->StopButtonAnimation();
  EXPECT_FALSE(fading->isAnimationRunning);
  ExpectAt(kStart, 0.5f);
}

TEST(RotateTest, TurnsAHundredDegreesASecondAboutTheVerticalWhateverItsOtherAngles) {
  SpineGame game;
  game.Open();
  engine::Node* node = game.engine->activeScene()->CreateNode("Spinner");
  const engine::Vec3 tilted{30.0f, 10.0f, 20.0f};
  node->SetEulerAngles(tilted);
  node->AddComponent<Rotate>();
  game.Step(61);
  // Started in the first frame, turned from then on: 61 frames of a hundred degrees a second.
  const engine::Quat expected = engine::mathf::EulerToQuat({30.0f, 10.0f + 100.0f * 61.0f / 60.0f, 20.0f});
  EXPECT_NEAR(std::abs(glm::dot(node->rotation(), expected)), 1.0f, 1e-5f);
  const engine::Vec3 up = node->rotation() * engine::Vec3(0, 1, 0);
  const engine::Vec3 upBefore = engine::mathf::EulerToQuat(tilted) * engine::Vec3(0, 1, 0);
  EXPECT_NEAR(up.y, upBefore.y, 1e-4f) << "its tilt from the vertical stays";
}

}  // namespace
}  // namespace tenstack
