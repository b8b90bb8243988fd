#pragma once
// A solid shape, one unit across, shaped further by its node's scale.
#include <string>

#include "engine/rendering/renderer.hpp"

namespace engine {

enum class MeshKind {
  // Round about the y axis; a disk is a cylinder flattened by its scale.
  Cylinder,
  Box,
  // Flat in the x-y plane, facing -z (towards the player).
  Quad,
  // A mesh of the content, named by meshName.
  Named,
};

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer(ComponentKind::MeshRenderer) {}
  Tracked<MeshKind> mesh{MeshKind::Box};
  Tracked<std::string> meshName;
};

}  // namespace engine
