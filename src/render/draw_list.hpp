#pragma once
// What one frame draws, gathered from the scene before any GL call: meshes grouped into instanced
// batches, and every flat thing (sprites, particles, world labels, the interface) as quads from the
// texture atlas, in the order they are drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/rendering/mesh_renderer.hpp"

namespace render {

struct MeshInstance {
  engine::Mat4 model{1.0f};
  engine::Color colour;
  bool operator==(const MeshInstance&) const = default;
};
static_assert(sizeof(MeshInstance) == sizeof(engine::Mat4) + sizeof(engine::Color), "an instance has no padding");

// Every instance of one mesh with one texture: one draw, however many disks there are.
struct MeshBatch {
  engine::MeshKind kind = engine::MeshKind::Box;
  std::string meshName;
  std::string texture;
  std::vector<MeshInstance> instances;
  bool operator==(const MeshBatch&) const = default;
};

struct QuadVertex {
  engine::Vec3 position{0, 0, 0};
  engine::Vec2 uv{0, 0};
  std::uint8_t colour[4] = {255, 255, 255, 255};
  // x: 255 for a glyph of the distance-field font, 0 for a picture; y: the glyph's outline opacity.
  std::uint8_t style[2] = {0, 0};
  // Named, so that every byte of a vertex is set and two lists can be compared byte for byte.
  std::uint8_t unused[2] = {0, 0};
  bool operator==(const QuadVertex&) const = default;
};
static_assert(sizeof(QuadVertex) == 28, "a vertex has no padding that its fields do not name");

// Where a run of quads lies: world quads go through the camera, screen quads are in pixels with their
// depth already in normalised device units.
enum class QuadSpace { World, Screen };

struct QuadRun {
  QuadSpace space = QuadSpace::World;
  bool depthTest = true;
  std::size_t firstQuad = 0;
  std::size_t quadCount = 0;
  bool operator==(const QuadRun&) const = default;
};

struct DrawList {
  engine::Color background{0.19f, 0.30f, 0.47f, 1.0f};
  bool hasCamera = false;
  engine::Mat4 view{1.0f};
  engine::Mat4 projection{1.0f};
  engine::Vec3 cameraPosition{0, 0, 0};
  int width = 1;
  int height = 1;

  std::vector<MeshBatch> opaqueBatches;
  // Drawn after the opaque ones, farthest instance first.
  std::vector<MeshBatch> transparentBatches;
  // Four vertices a quad; each stream is drawn in the runs that refer to it, in order.
  std::vector<QuadVertex> worldQuads;
  std::vector<QuadVertex> screenQuads;
  std::vector<QuadRun> quadRuns;

  void Clear();
  // Everything a frame's picture is made of is in the list: two lists that compare equal draw the same
  // picture (the atlas only ever adds pictures, at places no earlier list refers to). Instances and
  // vertices are compared bit for bit.
  bool operator==(const DrawList& other) const;
};

}  // namespace render
