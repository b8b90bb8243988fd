#pragma once
// The shadow under a stack cell: a sprite that grows with the number of disks the cell holds.
#include "engine/component.hpp"
#include "engine/rendering/sprite_renderer.hpp"

namespace tenstack {

class ShadowHandler : public engine::Component {
 public:
  // Spelled so in the scene data.
  float initialLenght = 1.28f;
  float initialMultiplier = 0.2f;
  float shadowLength = 0.0f;
  engine::SpriteRenderer* shadow = nullptr;

  // The sprite's height becomes initialLenght + initialMultiplier * value, at most 3; an empty cell
  // (or a negative height) casts none.
  float ShadowLength() const { return shadowLength; }
  void ShadowLength(float value);

  static constexpr float kMaxHeight = 3.0f;
};

}  // namespace tenstack
