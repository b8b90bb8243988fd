#pragma once
// The game's font (DejaVu Sans from fonts-dejavu-core) in an atlas of its own; tests that lay out text
// are skipped where it is not installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/font.hpp"
#include "render/texture_atlas.hpp"

namespace render::testing_support {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Result<Font::Loaded> loaded = Font::Load({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}, atlas);
    if (!loaded) GTEST_SKIP() << loaded.error();
    font = std::move(loaded->font);
  }

  TextureAtlas atlas{1024};
  std::unique_ptr<Font> font;
};

}  // namespace render::testing_support
