#pragma once
// What the benches that read the game scene share: the first level as a phone-sized screen shows it, and
// the renderer's CPU side (atlas, font and sprites as the window has them).
#include <memory>

#include "app/game_colours.hpp"
#include "app/game_session.hpp"
#include "core/content_location.hpp"
#include "render/font.hpp"
#include "render/sprite_library.hpp"
#include "render/texture_atlas.hpp"

namespace bench_support {

// The first level, its onboarding done, on a 540 x 1170 screen, seed 7.
inline tenstack::app::SessionSettings FirstLevelSettings() {
  tenstack::app::SessionSettings settings;
  settings.seed = 7;
  settings.echoLog = false;
  settings.screenWidth = 540;
  settings.screenHeight = 1170;
  settings.sets = {{"TUTORIAL1", "1"}};
  return settings;
}

struct RendererPictures {
  render::TextureAtlas atlas;
  std::unique_ptr<render::Font> font = [this] {
    engine::Result<render::Font::Loaded> loaded =
        render::Font::Load({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}, atlas);
    return loaded ? std::move(loaded->font) : nullptr;
  }();
  render::SpriteLibrary sprites{atlas, font.get(), tenstack::ShippedContentDirectory(), tenstack::app::GameColourOf};
};

}  // namespace bench_support
