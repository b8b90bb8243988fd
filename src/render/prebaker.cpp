/*
 * Collects the distinct sprite names and codepoints of the active scene once per scene load, then
 * works through them over many calls, sprites before glyphs. The two next-indices hold the
 * progress and are reset together with the lists. Baking means asking the library or the font for
 * an entry and dropping the result, so the benefit lies in what those two keep.
 */
#include "render/prebaker.hpp"

#include <algorithm>
#include <string_view>

#include "engine/interface/image.hpp"
#include "engine/interface/text_label.hpp"
#include "engine/node.hpp"
#include "engine/rendering/particle_system.hpp"
#include "engine/rendering/sprite_renderer.hpp"
#include "engine/rendering/world_text.hpp"
#include "engine/scene.hpp"
#include "render/font.hpp"
#include "render/sprite_library.hpp"
#include "render/text_layout.hpp"

namespace render {

namespace {
template <typename T>
void AddOnce(std::vector<T>& list, const T& value) {
  // The linear search keeps entries in order of first appearance, at a cost that grows with the
  // list.
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}
}  // namespace

int Prebaker::Bake(const engine::Engine& engine, int budget) {
  const engine::Scene* scene = engine.activeScene();
  if (!scene) return 0;
  // Sprites or text set after the listing are not picked up until the load count changes.
  if (listedLoads_ != engine.sceneLoadCount()) {
    listedLoads_ = engine.sceneLoadCount();
    List(*scene);
  }
  // Both loops share the one budget: with a budget of 4 and 3 sprites missing, one glyph still
  // fits in this call.
  int baked = 0;
  // What the library or the font has already is not counted against the budget.
  for (; baked < budget && nextSprite_ < spriteNames_.size(); ++nextSprite_)
    if (!sprites_.Has(spriteNames_[nextSprite_])) {
      (void)sprites_.Get(spriteNames_[nextSprite_]);
      ++baked;
    }
  // Without a font this loop is skipped and the listed glyphs stay counted in Pending.
  for (; font_ && baked < budget && nextGlyph_ < codepoints_.size(); ++nextGlyph_)
    if (!font_->HasBaked(codepoints_[nextGlyph_])) {
      (void)font_->GetGlyph(codepoints_[nextGlyph_]);
      ++baked;
    }
  return baked;
}

void Prebaker::List(const engine::Scene& scene) {
  spriteNames_.clear();
  codepoints_.clear();
  nextSprite_ = nextGlyph_ = 0;
  // Every number a count can show.
  for (char32_t digit : std::u32string_view(U"0123456789+-x%")) codepoints_.push_back(digit);
  for (const engine::Node* root : scene.roots()) ListNode(*root);
}

// Looks at no active or enabled state, since the nodes that are still hidden are the ones worth
// baking early.
void Prebaker::ListNode(const engine::Node& node) {
  const auto addText = [this](std::string_view text) {
    for (char32_t c : DecodeUtf8(text)) AddOnce(codepoints_, c);
  };
  const auto addSprite = [this](const std::string& name) {
    if (!name.empty()) AddOnce(spriteNames_, name);
  };
  for (const auto& component : node.components()) {
    switch (component->kind()) {
      case engine::ComponentKind::Image:
        addSprite(static_cast<const engine::Image&>(*component).sprite);
        break;
      case engine::ComponentKind::TextLabel:
        for (const engine::TextRun& run : static_cast<const engine::TextLabel&>(*component).runs()) addText(run.text);
        break;
      case engine::ComponentKind::SpriteRenderer: {
        const auto& sprite = static_cast<const engine::SpriteRenderer&>(*component);
        // The material is read only when the renderer names no sprite of its own, and must be set
        // then.
        addSprite(sprite.sprite.empty() ? sprite.material->mainTexture.get() : sprite.sprite);
        break;
      }
      case engine::ComponentKind::ParticleSystem: {
        const auto& system = static_cast<const engine::ParticleSystem&>(*component);
        addSprite(system.material->mainTexture);
        break;
      }
      case engine::ComponentKind::WorldText: {
        const auto& text = static_cast<const engine::WorldText&>(*component);
        addText(text.text());
        addSprite(text.icon);
        break;
      }
      default:
        break;
    }
  }
  for (const engine::Node* child : node.children()) ListNode(*child);
}

}  // namespace render
