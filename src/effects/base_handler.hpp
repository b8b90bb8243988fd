#pragma once
// A base tile of the board: its coordinates, its picture and its shadow.
#include <string>

#include "effects/base_shape.hpp"
#include "engine/component.hpp"
#include "engine/rendering/sprite_renderer.hpp"

namespace tenstack {

class BaseHandler : public engine::Component {
 public:
  BaseShape baseShape{0, 0};
  engine::SpriteRenderer* baseSprite = nullptr;
  engine::SpriteRenderer* shadow = nullptr;

  void SetBaseSprite(const std::string& sprite) { baseSprite->sprite = sprite; }
  void SetShadow(const std::string& sprite) { shadow->sprite = sprite; }
};

}  // namespace tenstack
