#pragma once
// The built-in shapes of mesh renderers, one unit across and centred on the origin, as vertex and index
// arrays. Triangles wind counter-clockwise seen from outside in the engine's left-handed world, which is
// what the GL's default front face expects after the camera's transform.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/rendering/mesh_renderer.hpp"

namespace render {

struct MeshVertex {
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 normal{0, 1, 0};
  engine::Vec2 uv{0, 0};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

class MeshBuilder {
 public:
  // Round about y, from y = -0.5 to 0.5, radius 0.5, with rounded rims. Texture: cap in the upper half of
  // the picture, side around the lower half.
  static MeshData Cylinder(int segments = 32);
  // The unit cube; each face shows the whole texture.
  static MeshData Box();
  // In the x-y plane, facing -z.
  static MeshData Quad();
  // The shape of a kind; a named mesh the renderer does not know is a box.
  static MeshData For(engine::MeshKind kind, std::string_view meshName);
};

}  // namespace render
