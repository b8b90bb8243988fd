#pragma once
// Something the window draws at its node. Each renderer starts with a material of its own; renderers that
// should change together (every effect of one kind, say) are given the same one.
#include <memory>

#include "engine/component.hpp"
#include "engine/rendering/material.hpp"
#include "engine/scene_revision.hpp"

namespace engine {

class Renderer : public Component {
 public:
  Tracked<std::shared_ptr<Material>> material{std::make_shared<Material>()};

 protected:
  explicit Renderer(ComponentKind kind) : Component(kind) {}
};

}  // namespace engine
