#pragma once
// Reads what the scene shows into a draw list: it walks the active nodes once, batches mesh renderers by
// mesh and texture, sorts the flat world things (sprites, particles, world labels) far to near, and has
// the interface painted in its drawing order. It only reads the scene; the particles it simulates are its own.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/interface/rect_transform.hpp"
#include "render/draw_list.hpp"
#include "render/interface_painter.hpp"
#include "render/particle_simulator.hpp"
#include "render/text_layout.hpp"

namespace engine {
class Button;
class Camera;
class Canvas;
class Component;
class Engine;
class Graphic;
class MeshRenderer;
class Node;
class ParticleSystem;
class RectTransform;
class SpriteRenderer;
class WorldText;
}  // namespace engine

namespace render {

class Font;
class SpriteLibrary;

class SceneCollector {
 public:
  static constexpr float kWorldTextOutline = 0.55f;
  // How far world labels are drawn in front of where they stand, so that the stack a count stands on
  // does not cut into its digits.
  static constexpr float kWorldTextLift = 0.6f;

  SceneCollector(SpriteLibrary& sprites, Font* font);

  // Fills the list for the engine's active scene at a screen of width x height pixels, advancing the
  // particles by the frame's delta time.
  void Collect(const engine::Engine& engine, int width, int height, DrawList& list);
  const ParticleSimulator& particles() const { return particles_; }

 private:
  // A flat world thing: its quads in the scratch stream and its distance from the camera.
  struct WorldItem {
    float depth;
    std::size_t firstQuad;
    std::size_t quadCount;
    bool depthTest;
    // Farthest first; items at one depth in the order they were met.
    bool operator<(const WorldItem& other) const;
  };
  // What a component is drawn as, or what the walk needs it for, by the engine class it is of.
  enum class Drawn { Nothing, Image, Text, OtherGraphic, Particles, Mesh, Sprite, WorldText, Rect, Canvas, Button };
  // The nearest rectangle above the nodes being walked: its canvas and its placement.
  struct InterfaceFrame {
    const engine::Canvas* canvas = nullptr;
    engine::RectTransform::Placement placement;
  };
  // The interface components of one node that the walk looks for, as the engine's GetComponent finds them.
  struct NodeInterface {
    const engine::RectTransform* rect = nullptr;
    const engine::Canvas* canvas = nullptr;
    const engine::Button* button = nullptr;
  };
  // One mesh with one texture, see-through or not: the instances of a frame, kept with their storage.
  struct Batch {
    bool seeThrough = false;
    engine::MeshKind kind = engine::MeshKind::Box;
    std::string meshName;
    std::string texture;
    std::vector<MeshInstance> instances;
    bool operator<(const Batch& other) const;
  };
  // An instance's place in its batch, by its distance from the camera.
  struct DepthIndex {
    float depth;
    std::uint32_t index;
  };

  // A node's world matrix, made when something at or under the node first needs it, as
  // Node::LocalToWorldMatrix makes it (the same products in the same order): each ancestor's once, and
  // none for the many nodes that draw nothing.
  struct WorldPose {
    const engine::Node* node;
    const WorldPose* parent;
    // The node's place in the walk.
    std::size_t index;
    mutable engine::Mat4 toWorld{1.0f};
    mutable bool made = false;
  };
  // The last matrices made at a place in the walk, with what they were made of. A matrix is a function
  // of its inputs alone, so when the inputs are the same, bit for bit, whichever node has them now, the
  // matrix kept is the one the products would make.
  struct KeptPose {
    engine::Vec3 position{0, 0, 0};
    engine::Quat rotation{1, 0, 0, 0};
    engine::Vec3 scale{0, 0, 0};
    engine::Mat4 local{1.0f};
    bool hasLocal = false;
    engine::Mat4 parentToWorld{1.0f};
    engine::Mat4 toWorld{1.0f};
    bool hasWorld = false;
  };
  const engine::Mat4& WorldOf(const WorldPose& pose);
  const engine::Mat4& LocalOf(const engine::Node& node, KeptPose& kept);
  // How many of a node's components have their kind kept for the walk; more are looked up again.
  static constexpr std::size_t kKindsKept = 16;
  using NodeKinds = std::array<Drawn, kKindsKept>;

  // `parent` is none for a root; `above` is none outside any rectangle.
  void Walk(const engine::Node& node, const WorldPose* parent, const InterfaceFrame* above);
  Drawn DrawnAs(const engine::Component& component);
  NodeInterface InterfaceOf(const engine::Node& node, NodeKinds& kinds);
  void Visit(const engine::Component& component, Drawn drawn, const WorldPose& pose, const NodeInterface& own,
             const InterfaceFrame* frame);
  void AddMesh(const engine::MeshRenderer& renderer, const engine::Mat4& toWorld);
  Batch& BatchFor(bool seeThrough, const engine::MeshRenderer& renderer, const std::string& texture);
  void AddSprite(const engine::SpriteRenderer& sprite, const engine::Mat4& toWorld);
  void AddWorldText(const engine::WorldText& text);
  // The label's icon, left of its glyphs (scene_collector_icons.cpp); `place` maps layout points to the world.
  void AddWorldTextIcon(const engine::WorldText& text, const std::vector<GlyphQuad>& glyphs,
                        const std::function<engine::Vec3(engine::Vec2)>& place);
  void AddParticles();
  void FinishBatches(DrawList& list);
  void FinishWorldItems(DrawList& list);
  float DepthOf(const engine::Vec3& world) const;
  engine::Vec3 TowardsCamera(const engine::Vec3& world, float distance) const;
  void EndItem(std::size_t firstQuad, const engine::Vec3& at, bool depthTest = true);

  SpriteLibrary& sprites_;
  Font* font_;
  InterfacePainter interface_;
  ParticleSimulator particles_;
  int seenSceneLoads_ = -1;
  std::unordered_map<const std::type_info*, Drawn> drawnByType_;

  // Per frame.
  const engine::Camera* camera_ = nullptr;
  engine::Vec3 cameraPosition_{0, 0, 0};
  engine::Vec3 cameraForward_{0, 0, 1};
  engine::Vec3 cameraRight_{1, 0, 0};
  engine::Vec3 cameraUp_{0, 1, 0};
  // Everything below keeps its storage from frame to frame, so that a steady frame allocates nothing.
  // In drawing order (see Batch::operator<). A batch that went out of view stays, empty, until the next
  // scene.
  std::vector<Batch> batches_;
  std::vector<KeptPose> keptPoses_;
  std::size_t nodesWalked_ = 0;
  std::size_t lastBatch_ = 0;
  std::vector<DepthIndex> depths_;
  std::vector<MeshBatch> spareBatches_;
  std::vector<const engine::ParticleSystem*> systems_;
  std::vector<InterfaceItem> graphics_;
  DrawList scratch_;
  std::vector<WorldItem> items_;
  TextLayout layout_;
};

}  // namespace render
