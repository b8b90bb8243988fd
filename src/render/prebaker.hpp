#pragma once
// Bakes ahead of use the pictures a scene will show later: the sprites and glyphs of its nodes that are not
// shown yet (pooled effects, panels, labels, particles), a few at a time in frames that draw nothing, so
// that the frame that first shows them does not stop to bake them (a sprite painted from its shapes, a
// glyph's distance field: a few milliseconds each on a phone). What a frame draws is still baked when it
// is first drawn; this only moves the work to where the frame has time.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace render {

class Font;
class SpriteLibrary;

class Prebaker {
 public:
  Prebaker(SpriteLibrary& sprites, Font* font) : sprites_(sprites), font_(font) {}

  // Bakes at most `budget` of the scene's pictures not baked yet; a newly loaded scene is listed first.
  // Returns how many it baked.
  int Bake(const engine::Engine& engine, int budget);
  // Pictures listed and not baked yet.
  std::size_t Pending() const { return spriteNames_.size() - nextSprite_ + codepoints_.size() - nextGlyph_; }

 private:
  void List(const engine::Scene& scene);
  void ListNode(const engine::Node& node);

  SpriteLibrary& sprites_;
  Font* font_;
  int listedLoads_ = -1;
  std::vector<std::string> spriteNames_;
  std::vector<char32_t> codepoints_;
  std::size_t nextSprite_ = 0;
  std::size_t nextGlyph_ = 0;
};

}  // namespace render
