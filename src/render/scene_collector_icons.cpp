// The pictures that stand beside world labels: a colour's symbol before a stack's count.
#include <algorithm>
#include <limits>

#include "engine/rendering/world_text.hpp"
#include "render/quad_writer.hpp"
#include "render/scene_collector.hpp"
#include "render/sprite_library.hpp"

namespace render {

namespace {
// The icon's height against the label's line, and the gap between it and the first glyph.
constexpr float kIconScale = 0.95f;
constexpr float kIconGap = 0.06f;
}  // namespace

void SceneCollector::AddWorldTextIcon(const engine::WorldText& text, const std::vector<GlyphQuad>& glyphs,
                                      const std::function<engine::Vec3(engine::Vec2)>& place) {
  float left = 0.0f, low = 0.0f, high = 0.0f;
  if (!glyphs.empty()) {
    left = std::numeric_limits<float>::max();
    low = std::numeric_limits<float>::max();
    high = std::numeric_limits<float>::lowest();
    for (const GlyphQuad& g : glyphs) {
      left = std::min(left, g.min.x);
      low = std::min({low, g.min.y, g.max.y});
      high = std::max({high, g.min.y, g.max.y});
    }
  }
  const float side = text.size * kIconScale;
  const float middle = (low + high) * 0.5f;
  const engine::Vec2 min{left - text.size * kIconGap - side, middle - side * 0.5f};
  const engine::Vec2 max{min.x + side, min.y + side};
  const AtlasRegion& region = sprites_.Get(text.icon).region;
  // Pictures are stored top row first, layout space runs upwards.
  QuadWriter(scratch_, QuadSpace::World, true)
      .AddRect(min, max, {region.uvMin.x, region.uvMax.y}, {region.uvMax.x, region.uvMin.y}, {1, 1, 1, text.color.a}, place);
}

}  // namespace render
