// Baking ahead: the sprites and glyphs of a scene's hidden nodes are baked a few at a time, each once, and a
// newly loaded scene is listed again.
#include "render/prebaker.hpp"

#include <gtest/gtest.h>

#include "board_scene.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/text_label.hpp"
#include "engine/rendering/sprite_renderer.hpp"
#include "font_fixture.hpp"
#include "render/sprite_library.hpp"

namespace render::testing_support {
namespace {

class PrebakerTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    if (IsSkipped()) return;
    sprites = std::make_unique<SpriteLibrary>(atlas, font.get(), "/nonexistent", nullptr);
    prebaker = std::make_unique<Prebaker>(*sprites, font.get());
  }

  // A hidden panel with a picture and a label, and a hidden effect with a sprite.
  static void AddHiddenThings(BoardScene& board) {
    engine::Node* panel = board.scene().CreateNode("Panel");
    panel->AddComponent<engine::Image>()->sprite = "panel_star";
    engine::Node* label = board.scene().CreateNode("Label", panel);
    label->AddComponent<engine::TextLabel>()->SetText("Wow \u00e9");
    panel->SetActive(false);
    engine::Node* effect = board.scene().CreateNode("Effect");
    effect->AddComponent<engine::SpriteRenderer>()->sprite = "glow";
    effect->SetActive(false);
  }

  std::unique_ptr<SpriteLibrary> sprites;
  std::unique_ptr<Prebaker> prebaker;
};

TEST_F(PrebakerTest, BakesTheHiddenNodesPicturesWithinItsBudgetEachOnce) {
  BoardScene board;
  AddHiddenThings(board);
  EXPECT_EQ(prebaker->Bake(board.engine, 1), 1);
  EXPECT_TRUE(sprites->Has("panel_star")) << "the first picture listed is baked first";
  EXPECT_FALSE(sprites->Has("glow"));
  // The rest: the other sprite, the digits and signs of the counts, the label's letters.
  int baked = 1;
  while (prebaker->Pending() > 0) {
    const int now = prebaker->Bake(board.engine, 3);
    ASSERT_LE(now, 3);
    baked += now;
  }
  EXPECT_TRUE(sprites->Has("glow"));
  for (char32_t c : std::u32string_view(U"0123456789Wo w\u00e9")) EXPECT_TRUE(font->HasBaked(c)) << static_cast<unsigned>(c);
  EXPECT_FALSE(font->HasBaked(U'Z'));
  EXPECT_GT(baked, 15);
  EXPECT_EQ(prebaker->Bake(board.engine, 5), 0) << "nothing is baked twice";
}

TEST_F(PrebakerTest, ListsANewSceneAgainAndSkipsWhatIsBakedAlready) {
  BoardScene board;
  AddHiddenThings(board);
  while (prebaker->Bake(board.engine, 100) > 0) {
  }
  // The next level: a new scene with the same things, and one more.
  board.engine.LoadSceneImmediately(0);
  AddHiddenThings(board);
  board.scene().CreateNode("Coin")->AddComponent<engine::Image>()->sprite = "coin";
  EXPECT_EQ(prebaker->Bake(board.engine, 100), 1) << "only the new scene's one new picture";
  EXPECT_TRUE(sprites->Has("coin"));
}

}  // namespace
}  // namespace render::testing_support
