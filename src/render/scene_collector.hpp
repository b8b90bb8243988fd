#pragma once
// Reads what the scene shows into a draw list: it walks the active nodes once, batches mesh renderers by
// mesh and texture, sorts the flat world things (sprites, particles, world labels) far to near, and has
// the interface painted in its drawing order. It only reads the scene; the particles it simulates are its own.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/interface/rect_transform.hpp"
#include "engine/rich_text.hpp"
#include "render/draw_list.hpp"
#include "render/field_mirror.hpp"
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
class Scene;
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
  // A picture drawn in front stands at this share of its distance from the camera.
  static constexpr float kInFrontShare = 0.25f;

  SceneCollector(SpriteLibrary& sprites, Font* font);

  // Fills the list for the engine's active scene at a screen of width x height pixels, advancing the
  // particles by the frame's delta time.
  void Collect(const engine::Engine& engine, int width, int height, DrawList& list);
  // False only when Collect would now fill the list exactly as it did last: nothing it read has changed
  // since (the scene revision, the screen, the camera and the fields it keeps copies of), and no particle
  // lives or is due. A frame that finds nothing changed need not read the scene at all.
  bool MayHaveChanged(const engine::Engine& engine, int width, int height) const;
  const ParticleSimulator& particles() const { return particles_; }
  // The fields the last read kept copies of, for the revision does not cover them.
  std::size_t fieldsKept() const { return mirror_.size(); }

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
    // Last frame's instances as met and as drawn, and the camera they were put in order for: while the
    // instances and the camera are the same, bit for bit, so is the order.
    std::vector<MeshInstance> lastMet;
    std::vector<MeshInstance> lastDrawn;
    engine::Vec3 lastCameraPosition{0, 0, 0};
    engine::Vec3 lastCameraForward{0, 0, 0};
    bool operator<(const Batch& other) const;
  };
  // Puts the batch's instances in drawing order into `out`, from last frame's order when nothing moved.
  void OrderInstances(Batch& batch, std::vector<MeshInstance>& out);
  // An instance's place in its batch, by its distance from the camera.
  struct DepthIndex {
    float depth;
    std::uint32_t index;
  };

  // A node's world matrix as the walk last made it at one place in the walk, with what it was made of:
  // the node's pose stamp and the stamp of the parent's matrix. Stamps are never repeated, so while both
  // are the same the matrix is what Node::LocalToWorldMatrix would make (the same products in the same
  // order), whichever node stands at that place now.
  struct KeptPose {
    std::uint64_t poseStamp = 0;
    std::uint64_t parentStamp = 0;
    // This matrix's own stamp, 0 before it is first made.
    std::uint64_t stamp = 0;
    engine::Mat4 toWorld{1.0f};
  };
  // A node on the way down, its matrix found when something at or under the node first needs it: each
  // ancestor's once, and none for the many nodes that draw nothing.
  struct WorldPose {
    const engine::Node* node;
    const WorldPose* parent;
    // The node's place in the walk.
    std::size_t index;
    mutable bool made = false;
  };
  const KeptPose& KeptOf(const WorldPose& pose);
  // Valid until the walk goes on to the next node.
  const engine::Mat4& WorldOf(const WorldPose& pose) { return KeptOf(pose).toWorld; }

  // What a sprite's or a world label's quads are made of, but its picture's name and its text.
  struct FlatKey {
    const engine::Component* component = nullptr;
    // The stamp of its node's world matrix (KeptPose::stamp).
    std::uint64_t worldStamp = 0;
    engine::Vec3 cameraPosition{0, 0, 0};
    engine::Vec3 cameraForward{0, 0, 0};
    engine::Vec3 cameraRight{0, 0, 0};
    engine::Vec3 cameraUp{0, 0, 0};
    engine::Color colour{0, 0, 0, 0};
    engine::Color tint{0, 0, 0, 0};
    engine::Vec2 size{0, 0};
    engine::TextAlignment alignment = engine::TextAlignment::Center;
    bool faceCamera = false;
    // Drawn behind the meshes in front of it (false: seen through them, faded).
    bool depthTest = true;
    // A picture drawn in front of everything between it and the camera.
    bool inFront = false;
    bool operator==(const FlatKey&) const = default;
  };
  // The quads the flat thing met at one place of the walk was made of last, and its depth.
  struct FlatKept {
    FlatKey key;
    std::string name;
    std::string icon;
    std::vector<QuadVertex> quads;
    float depth = 0.0f;
  };
  FlatKey FlatKeyOf(const engine::Component& component, const WorldPose& pose) const;
  // Adds the quads kept for the next flat thing when they were made of the same; false when they must
  // be made again (and kept by KeepFlat).
  bool ReuseFlat(const FlatKey& key, const std::string& name, const std::string& icon);
  void KeepFlat(const FlatKey& key, const std::string& name, const std::string& icon, std::size_t firstQuad);

  // `parent` is none for a root; `above` is none outside any rectangle.
  void Walk(const engine::Node& node, const WorldPose* parent, const InterfaceFrame* above);
  static Drawn DrawnAs(const engine::Component& component);
  NodeInterface InterfaceOf(const engine::Node& node);
  void Visit(const engine::Component& component, Drawn drawn, const WorldPose& pose, const NodeInterface& own,
             const InterfaceFrame* frame);
  void AddMesh(const engine::MeshRenderer& renderer, const engine::Mat4& toWorld);
  Batch& BatchFor(bool seeThrough, const engine::MeshRenderer& renderer, const std::string& texture);
  void AddSprite(const engine::SpriteRenderer& sprite, const WorldPose& pose);
  void AddWorldText(const engine::WorldText& text, const WorldPose& pose);
  // The label's icon, left of its glyphs (scene_collector_icons.cpp); `place` maps layout points to the world.
  void AddWorldTextIcon(const engine::WorldText& text, const std::vector<GlyphQuad>& glyphs,
                        const std::function<engine::Vec3(engine::Vec2)>& place);
  void AddParticles();
  // What the scene revision does not cover, kept for MayHaveChanged as the walk meets it.
  void KeepFieldsOf(const engine::Component& component, Drawn drawn);
  void KeepFieldsOf(const NodeInterface& own);
  void KeepCameraFields(const engine::Camera& camera);
  bool ParticlesLiveOrDue() const;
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
  // What the last read was made of, beyond the fields in the mirror.
  struct LastRead {
    bool made = false;
    std::uint64_t revision = 0;
    const engine::Scene* scene = nullptr;
    const engine::Camera* camera = nullptr;
    int width = 0;
    int height = 0;
  };
  LastRead last_;
  FieldMirror mirror_;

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
  std::uint64_t matricesMade_ = 0;
  std::size_t nodesWalked_ = 0;
  std::size_t lastBatch_ = 0;
  std::vector<DepthIndex> depths_;
  std::vector<MeshBatch> spareBatches_;
  std::vector<const engine::ParticleSystem*> systems_;
  std::vector<InterfaceItem> graphics_;
  DrawList scratch_;
  std::vector<WorldItem> items_;
  // By the order the walk meets sprites and world labels in.
  std::vector<FlatKept> flatKept_;
  std::size_t flatsMet_ = 0;
  TextLayout layout_;
};

}  // namespace render
