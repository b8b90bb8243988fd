#include "render/scene_collector.hpp"

#include <algorithm>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/interface/graphic.hpp"
#include "engine/node.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/rendering/particle_system.hpp"
#include "engine/rendering/sprite_renderer.hpp"
#include "engine/rendering/world_text.hpp"
#include "render/font.hpp"
#include "render/quad_writer.hpp"
#include "render/sprite_library.hpp"
#include "render/text_layout.hpp"

namespace render {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Quad corners counter-clockwise from the lower left, with a picture's texture coordinates.
std::array<Vec2, 4> RegionUvs(const AtlasRegion& r) {
  return {Vec2(r.uvMin.x, r.uvMax.y), Vec2(r.uvMax.x, r.uvMax.y), Vec2(r.uvMax.x, r.uvMin.y), Vec2(r.uvMin.x, r.uvMin.y)};
}

std::array<Vec3, 4> Corners(const Vec3& centre, const Vec3& right, const Vec3& up) {
  return {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
}

}  // namespace

SceneCollector::SceneCollector(SpriteLibrary& sprites, Font* font)
    : sprites_(sprites), font_(font), interface_(sprites, font) {}

void SceneCollector::Collect(const engine::Engine& engine, int width, int height, DrawList& list) {
  list.Clear();
  list.width = width;
  list.height = height;
  if (engine.sceneLoadCount() != seenSceneLoads_) {
    particles_.Clear();
    seenSceneLoads_ = engine.sceneLoadCount();
  }
  const engine::Scene* scene = engine.activeScene();
  camera_ = engine::Camera::main && engine::Camera::main->isActiveAndEnabled() ? engine::Camera::main : nullptr;
  if (camera_) {
    const engine::Node* eye = camera_->node();
    list.hasCamera = true;
    list.background = camera_->backgroundColor;
    list.view = camera_->ViewMatrix();
    list.projection = camera_->ProjectionMatrix();
    list.cameraPosition = cameraPosition_ = eye->position();
    cameraForward_ = eye->forward();
    cameraRight_ = eye->right();
    cameraUp_ = eye->up();
  }
  batches_.clear();
  systems_.clear();
  graphics_.clear();
  scratch_.Clear();
  items_.clear();
  if (scene)
    for (const engine::Node* root : scene->roots()) Walk(*root, nullptr);
  particles_.Simulate(systems_, engine.time().deltaTime);
  if (camera_) {
    AddParticles();
    FinishBatches(list);
    FinishWorldItems(list);
  }
  interface_.Paint(graphics_, camera_, list);
}

void SceneCollector::Walk(const engine::Node& node, const engine::Mat4* parentToWorld) {
  if (!node.activeInHierarchy()) return;
  // Made on the way down, once a node, as Node::LocalToWorldMatrix makes it (the same products in the
  // same order), which would otherwise build every ancestor's matrix again for each renderer.
  const engine::Mat4 toWorld = parentToWorld ? *parentToWorld * node.LocalMatrix() : node.LocalMatrix();
  for (const auto& component : node.components())
    if (!component->destroyed() && component->isActiveAndEnabled()) Visit(*component, toWorld);
  for (const engine::Node* child : node.children()) Walk(*child, &toWorld);
}

SceneCollector::Drawn SceneCollector::DrawnAs(const engine::Component& component) {
  // A failed dynamic_cast walks the type's bases comparing their names, and most components of a frame
  // (the game's own) fail them all: each type is asked once. Two records of one type (from two
  // libraries) only make two entries that say the same.
  const std::type_info* type = &typeid(component);
  if (auto it = drawnByType_.find(type); it != drawnByType_.end()) return it->second;
  Drawn drawn = Drawn::Nothing;
  if (dynamic_cast<const engine::Graphic*>(&component)) drawn = Drawn::Graphic;
  else if (dynamic_cast<const engine::ParticleSystem*>(&component)) drawn = Drawn::Particles;
  else if (dynamic_cast<const engine::MeshRenderer*>(&component)) drawn = Drawn::Mesh;
  else if (dynamic_cast<const engine::SpriteRenderer*>(&component)) drawn = Drawn::Sprite;
  else if (dynamic_cast<const engine::WorldText*>(&component)) drawn = Drawn::WorldText;
  drawnByType_.emplace(type, drawn);
  return drawn;
}

void SceneCollector::Visit(const engine::Component& component, const engine::Mat4& toWorld) {
  // The casts below hold: DrawnAs found the component to be of that class.
  switch (DrawnAs(component)) {
    case Drawn::Nothing: return;
    case Drawn::Graphic: graphics_.push_back(static_cast<const engine::Graphic*>(&component)); return;
    case Drawn::Particles: systems_.push_back(static_cast<const engine::ParticleSystem*>(&component)); return;
    case Drawn::Mesh:
      if (camera_) AddMesh(static_cast<const engine::MeshRenderer&>(component), toWorld);
      return;
    case Drawn::Sprite:
      if (camera_) AddSprite(static_cast<const engine::SpriteRenderer&>(component), toWorld);
      return;
    case Drawn::WorldText:
      if (camera_) AddWorldText(static_cast<const engine::WorldText&>(component));
      return;
  }
}

float SceneCollector::DepthOf(const Vec3& world) const { return glm::dot(world - cameraPosition_, cameraForward_); }

Vec3 SceneCollector::TowardsCamera(const Vec3& world, float distance) const {
  Vec3 fromEye = world - cameraPosition_;
  float length = glm::length(fromEye);
  if (length <= 1e-6f) return world;
  // Along the line of sight, so the point stays where it is on the screen.
  return cameraPosition_ + fromEye * std::max(0.1f, 1.0f - distance / length);
}

void SceneCollector::AddMesh(const engine::MeshRenderer& renderer, const engine::Mat4& toWorld) {
  const engine::Material& material = *renderer.material;
  bool transparent = material.color.a < 0.999f;
  if (material.color.a <= 0.0f) return;
  BatchKey key{transparent, static_cast<int>(renderer.mesh), renderer.mesh == engine::MeshKind::Named ? renderer.meshName : "",
               material.mainTexture};
  MeshBatch& batch = batches_[key];
  if (batch.instances.empty()) {
    batch.kind = renderer.mesh;
    batch.meshName = std::get<2>(key);
    batch.texture = material.mainTexture;
  }
  batch.instances.push_back({toWorld, material.color});
}

void SceneCollector::EndItem(std::size_t firstQuad, const Vec3& at) {
  std::size_t count = scratch_.worldQuads.size() / 4 - firstQuad;
  if (count > 0) items_.push_back({DepthOf(at), firstQuad, count});
}

void SceneCollector::AddSprite(const engine::SpriteRenderer& sprite, const engine::Mat4& toWorld) {
  const std::string& name = sprite.sprite.empty() ? sprite.material->mainTexture : sprite.sprite;
  const SpriteFrame& frame = sprites_.Get(name);
  Vec3 centre = Vec3(toWorld[3]);
  Vec3 right = Vec3(toWorld[0]) * (sprite.size.x * 0.5f);
  Vec3 up = Vec3(toWorld[1]) * (sprite.size.y * 0.5f);
  std::size_t first = scratch_.worldQuads.size() / 4;
  QuadWriter(scratch_, QuadSpace::World, true)
      .Add(Corners(centre, right, up), RegionUvs(frame.region), Multiply(sprite.material->color, sprite.color));
  EndItem(first, centre);
}

void SceneCollector::AddWorldText(const engine::WorldText& text) {
  if (!font_ || text.runs().empty()) return;
  const engine::Node& node = *text.node();
  Vec3 scale = node.lossyScale();
  Vec3 right = text.faceCamera ? cameraRight_ : node.right();
  Vec3 up = text.faceCamera ? cameraUp_ : node.up();
  right *= scale.x;
  up *= scale.y;
  Vec3 origin = node.position();
  TextStyle style;
  style.em = text.size / font_->lineHeight();
  style.alignment = text.alignment;
  style.colour = text.color;
  style.wrap = false;
  std::size_t first = scratch_.worldQuads.size() / 4;
  const std::vector<GlyphQuad>& glyphs = layout_.Arrange(*font_, text.runs(), style, engine::Rect{});
  const auto place = [&](Vec2 p) { return TowardsCamera(origin + right * p.x + up * p.y, kWorldTextLift); };
  QuadWriter(scratch_, QuadSpace::World, true).AddGlyphs(glyphs, place, kWorldTextOutline);
  if (!text.icon.empty()) AddWorldTextIcon(text, glyphs, place);
  EndItem(first, origin);
}

void SceneCollector::AddParticles() {
  QuadWriter writer(scratch_, QuadSpace::World, true);
  for (const engine::ParticleSystem* system : systems_) {
    const std::vector<Particle>& particles = particles_.ParticlesOf(*system);
    if (particles.empty()) continue;
    const SpriteFrame& frame = sprites_.Get(system->material->mainTexture);
    std::array<Vec2, 4> uvs = RegionUvs(frame.region);
    Color tint = system->material->color;
    for (const Particle& p : particles) {
      std::size_t first = scratch_.worldQuads.size() / 4;
      float half = p.size * 0.5f;
      writer.Add(Corners(p.position, cameraRight_ * half, cameraUp_ * half), uvs,
                 Multiply(tint, ParticleSimulator::ColourOf(*system, p)));
      EndItem(first, p.position);
    }
  }
}

void SceneCollector::FinishBatches(DrawList& list) {
  for (auto& [key, batch] : batches_) {
    const bool seeThrough = std::get<0>(key);
    // Opaque meshes nearest first, so that hidden pixels fail the depth test before they are shaded;
    // see-through ones farthest first, so that they blend over what is behind them.
    std::stable_sort(batch.instances.begin(), batch.instances.end(), [&](const MeshInstance& a, const MeshInstance& b) {
      float da = DepthOf(Vec3(a.model[3])), db = DepthOf(Vec3(b.model[3]));
      return seeThrough ? da > db : da < db;
    });
    (seeThrough ? list.transparentBatches : list.opaqueBatches).push_back(std::move(batch));
  }
}

void SceneCollector::FinishWorldItems(DrawList& list) {
  std::stable_sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) { return a.depth > b.depth; });
  QuadWriter writer(list, QuadSpace::World, true);
  for (const WorldItem& item : items_)
    for (std::size_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q) writer.Append(&scratch_.worldQuads[q * 4]);
}

}  // namespace render
