#pragma once
// Appends quads to a stream of the draw list and records the runs they are drawn in; consecutive quads of
// one space and depth mode join one run, so they become one draw.
#include <array>

#include "render/draw_list.hpp"
#include "render/text_layout.hpp"

namespace render {

struct QuadStyle {
  bool glyph = false;
  float outline = 0.0f;
};

class QuadWriter {
 public:
  QuadWriter(DrawList& list, QuadSpace space, bool depthTest);

  // Corners counter-clockwise from the one at uv; uvs likewise.
  void Add(const std::array<engine::Vec3, 4>& corners, const std::array<engine::Vec2, 4>& uvs,
           const engine::Color& colour, QuadStyle style = {});
  // An axis-aligned quad of the plane, mapped into the stream's space by `place`.
  template <typename Place>
  void AddRect(const engine::Vec2& min, const engine::Vec2& max, const engine::Vec2& uvMin, const engine::Vec2& uvMax,
               const engine::Color& colour, Place place, QuadStyle style = {}) {
    Add({place(min), place({max.x, min.y}), place(max), place({min.x, max.y})},
        {uvMin, engine::Vec2(uvMax.x, uvMin.y), uvMax, engine::Vec2(uvMin.x, uvMax.y)}, colour, style);
  }
  template <typename Place>
  void AddGlyphs(const std::vector<GlyphQuad>& glyphs, Place place, float outline) {
    for (const GlyphQuad& g : glyphs) AddRect(g.min, g.max, g.uvMin, g.uvMax, g.colour, place, {true, outline});
  }
  // Four vertices made elsewhere (sorted, say), taken as they are.
  void Append(const QuadVertex* four) { Append(four, 1); }
  // `count` quads of four vertices each, as `count` calls of the above would add them.
  void Append(const QuadVertex* quads, std::size_t count);
  std::size_t quadCount() const;

 private:
  std::vector<QuadVertex>& stream();

  DrawList& list_;
  QuadSpace space_;
  bool depthTest_;
};

}  // namespace render
