#pragma once
// Reads what the scene shows into a draw list: it walks the active nodes once, batches mesh renderers by
// mesh and texture, sorts the flat world things (sprites, particles, world labels) far to near, and has
// the interface painted in its drawing order. It only reads the scene; the particles it simulates are its own.
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "render/draw_list.hpp"
#include "render/interface_painter.hpp"
#include "render/particle_simulator.hpp"
#include "render/text_layout.hpp"

namespace engine {
class Camera;
class Component;
class Engine;
class Graphic;
class MeshRenderer;
class Node;
class ParticleSystem;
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
  };
  using BatchKey = std::tuple<bool, int, std::string, std::string>;
  // What a component is drawn as, by the engine class it is of.
  enum class Drawn { Nothing, Graphic, Particles, Mesh, Sprite, WorldText };

  // `parentToWorld` is none for a root.
  void Walk(const engine::Node& node, const engine::Mat4* parentToWorld);
  Drawn DrawnAs(const engine::Component& component);
  void Visit(const engine::Component& component, const engine::Mat4& toWorld);
  void AddMesh(const engine::MeshRenderer& renderer, const engine::Mat4& toWorld);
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
  void EndItem(std::size_t firstQuad, const engine::Vec3& at);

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
  std::map<BatchKey, MeshBatch> batches_;
  std::vector<const engine::ParticleSystem*> systems_;
  std::vector<const engine::Graphic*> graphics_;
  DrawList scratch_;
  std::vector<WorldItem> items_;
  TextLayout layout_;
};

}  // namespace render
