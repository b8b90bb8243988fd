#include "render/scene_collector.hpp"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/interface/button.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/interface/graphic.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/text_label.hpp"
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

const std::string kNoName;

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
  // The list's batches go back to the spares with their storage, to be filled again below.
  for (std::vector<MeshBatch>* batches : {&list.opaqueBatches, &list.transparentBatches})
    for (MeshBatch& batch : *batches) spareBatches_.push_back(std::move(batch));
  list.Clear();
  list.width = width;
  list.height = height;
  if (engine.sceneLoadCount() != seenSceneLoads_) {
    particles_.Clear();
    batches_.clear();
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
  for (Batch& batch : batches_) batch.instances.clear();
  systems_.clear();
  graphics_.clear();
  scratch_.Clear();
  items_.clear();
  nodesWalked_ = 0;
  if (scene)
    for (const engine::Node* root : scene->roots()) Walk(*root, nullptr, nullptr);
  particles_.Simulate(systems_, engine.time().deltaTime);
  if (camera_) {
    AddParticles();
    FinishBatches(list);
    FinishWorldItems(list);
  }
  interface_.Paint(graphics_, camera_, list);
}

namespace {
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const engine::Mat4& SceneCollector::LocalOf(const engine::Node& node, KeptPose& kept) {
  if (!kept.hasLocal || !SameBits(kept.position, node.localPosition()) || !SameBits(kept.rotation, node.localRotation()) ||
      !SameBits(kept.scale, node.localScale())) {
    kept.position = node.localPosition();
    kept.rotation = node.localRotation();
    kept.scale = node.localScale();
    kept.local = node.LocalMatrix();
    kept.hasLocal = true;
    kept.hasWorld = false;
  }
  return kept.local;
}

const engine::Mat4& SceneCollector::WorldOf(const WorldPose& pose) {
  if (pose.made) return pose.toWorld;
  // The parent first: the kept poses may grow on the way, which would move this one.
  const engine::Mat4* parentToWorld = pose.parent ? &WorldOf(*pose.parent) : nullptr;
  if (pose.index >= keptPoses_.size()) keptPoses_.resize(pose.index + 1);
  KeptPose& kept = keptPoses_[pose.index];
  const engine::Mat4& local = LocalOf(*pose.node, kept);
  if (!parentToWorld) {
    pose.toWorld = local;
  } else {
    if (!kept.hasWorld || !SameBits(kept.parentToWorld, *parentToWorld)) {
      kept.parentToWorld = *parentToWorld;
      kept.toWorld = *parentToWorld * local;
      kept.hasWorld = true;
    }
    pose.toWorld = kept.toWorld;
  }
  pose.made = true;
  return pose.toWorld;
}

void SceneCollector::Walk(const engine::Node& node, const WorldPose* parent, const InterfaceFrame* above) {
  if (!node.activeInHierarchy()) return;
  const WorldPose pose{&node, parent, nodesWalked_++};
  // The interface's layout likewise: a rectangle is placed within the nearest one above it, as
  // RectTransform::PlaneRect places it, once.
  NodeKinds kinds;
  const NodeInterface own = InterfaceOf(node, kinds);
  InterfaceFrame frame;
  const InterfaceFrame* nearest = above;
  if (own.rect) {
    frame.canvas = above ? above->canvas : own.canvas;
    frame.placement = above ? own.rect->PlaceWithin(above->placement) : own.rect->PlaceRoot();
    nearest = &frame;
  }
  const auto& components = node.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    const engine::Component& component = *components[i];
    if (component.destroyed() || !component.isActiveAndEnabled()) continue;
    Visit(component, i < kKindsKept ? kinds[i] : DrawnAs(component), pose, own, nearest);
  }
  for (const engine::Node* child : node.children()) Walk(*child, &pose, nearest);
}

SceneCollector::Drawn SceneCollector::DrawnAs(const engine::Component& component) {
  // A failed dynamic_cast walks the type's bases comparing their names, and most components of a frame
  // (the game's own) fail them all: each type is asked once. Two records of one type (from two
  // libraries) only make two entries that say the same.
  const std::type_info* type = &typeid(component);
  if (auto it = drawnByType_.find(type); it != drawnByType_.end()) return it->second;
  Drawn drawn = Drawn::Nothing;
  if (dynamic_cast<const engine::Image*>(&component)) drawn = Drawn::Image;
  else if (dynamic_cast<const engine::TextLabel*>(&component)) drawn = Drawn::Text;
  else if (dynamic_cast<const engine::Graphic*>(&component)) drawn = Drawn::OtherGraphic;
  else if (dynamic_cast<const engine::ParticleSystem*>(&component)) drawn = Drawn::Particles;
  else if (dynamic_cast<const engine::MeshRenderer*>(&component)) drawn = Drawn::Mesh;
  else if (dynamic_cast<const engine::SpriteRenderer*>(&component)) drawn = Drawn::Sprite;
  else if (dynamic_cast<const engine::WorldText*>(&component)) drawn = Drawn::WorldText;
  else if (dynamic_cast<const engine::RectTransform*>(&component)) drawn = Drawn::Rect;
  else if (dynamic_cast<const engine::Canvas*>(&component)) drawn = Drawn::Canvas;
  else if (dynamic_cast<const engine::Button*>(&component)) drawn = Drawn::Button;
  drawnByType_.emplace(type, drawn);
  return drawn;
}

SceneCollector::NodeInterface SceneCollector::InterfaceOf(const engine::Node& node, NodeKinds& kinds) {
  // The first of each that is not destroyed, enabled or not, as GetComponent answers.
  NodeInterface own;
  const auto& components = node.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    const auto& component = components[i];
    if (component->destroyed()) continue;
    const Drawn drawn = DrawnAs(*component);
    if (i < kKindsKept) kinds[i] = drawn;
    switch (drawn) {
      case Drawn::Rect:
        if (!own.rect) own.rect = static_cast<const engine::RectTransform*>(component.get());
        break;
      case Drawn::Canvas:
        if (!own.canvas) own.canvas = static_cast<const engine::Canvas*>(component.get());
        break;
      case Drawn::Button:
        if (!own.button) own.button = static_cast<const engine::Button*>(component.get());
        break;
      default: break;
    }
  }
  return own;
}

void SceneCollector::Visit(const engine::Component& component, Drawn drawn, const WorldPose& pose,
                           const NodeInterface& own, const InterfaceFrame* frame) {
  // The casts below hold: DrawnAs found the component to be of that class.
  switch (drawn) {
    case Drawn::Nothing:
    case Drawn::Rect:
    case Drawn::Canvas:
    case Drawn::Button: return;
    case Drawn::Image:
    case Drawn::Text:
    case Drawn::OtherGraphic: {
      // A graphic is drawn in its own node's rectangle, on the canvas at the root of its chain.
      if (!own.rect || !frame->canvas) return;
      const InterfaceItem::Kind kind = drawn == Drawn::Image  ? InterfaceItem::Kind::Image
                                       : drawn == Drawn::Text ? InterfaceItem::Kind::Text
                                                              : InterfaceItem::Kind::Other;
      graphics_.push_back({static_cast<const engine::Graphic*>(&component), kind, frame->canvas, own.button,
                           engine::RectTransform::OnPlane(frame->placement), frame->placement.local.size()});
      return;
    }
    case Drawn::Particles: systems_.push_back(static_cast<const engine::ParticleSystem*>(&component)); return;
    case Drawn::Mesh:
      if (camera_) AddMesh(static_cast<const engine::MeshRenderer&>(component), WorldOf(pose));
      return;
    case Drawn::Sprite:
      if (camera_) AddSprite(static_cast<const engine::SpriteRenderer&>(component), WorldOf(pose));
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

bool SceneCollector::Batch::operator<(const Batch& other) const {
  return std::tie(seeThrough, kind, meshName, texture) < std::tie(other.seeThrough, other.kind, other.meshName, other.texture);
}

SceneCollector::Batch& SceneCollector::BatchFor(bool seeThrough, const engine::MeshRenderer& renderer,
                                                const std::string& texture) {
  const std::string& meshName = renderer.mesh == engine::MeshKind::Named ? renderer.meshName : kNoName;
  auto matches = [&](const Batch& b) {
    return b.seeThrough == seeThrough && b.kind == renderer.mesh && b.meshName == meshName && b.texture == texture;
  };
  // Renderers of one batch tend to come one after another (the disks of a stack).
  if (lastBatch_ < batches_.size() && matches(batches_[lastBatch_])) return batches_[lastBatch_];
  for (std::size_t i = 0; i < batches_.size(); ++i)
    if (matches(batches_[i])) return batches_[lastBatch_ = i];
  Batch made{seeThrough, renderer.mesh, meshName, texture, {}};
  auto at = std::upper_bound(batches_.begin(), batches_.end(), made);
  lastBatch_ = static_cast<std::size_t>(at - batches_.begin());
  return *batches_.insert(at, std::move(made));
}

void SceneCollector::AddMesh(const engine::MeshRenderer& renderer, const engine::Mat4& toWorld) {
  const engine::Material& material = *renderer.material;
  bool transparent = material.color.a < 0.999f;
  if (material.color.a <= 0.0f) return;
  BatchFor(transparent, renderer, material.mainTexture).instances.push_back({toWorld, material.color});
}

void SceneCollector::EndItem(std::size_t firstQuad, const Vec3& at, bool depthTest) {
  std::size_t count = scratch_.worldQuads.size() / 4 - firstQuad;
  if (count > 0) items_.push_back({DepthOf(at), firstQuad, count, depthTest});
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
  EndItem(first, origin, text.hiddenByMeshes);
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
  for (const Batch& batch : batches_) {
    if (batch.instances.empty()) continue;
    // Opaque meshes nearest first, so that hidden pixels fail the depth test before they are shaded;
    // see-through ones farthest first, so that they blend over what is behind them. Instances at one
    // depth keep the order they were met in.
    depths_.clear();
    for (std::size_t i = 0; i < batch.instances.size(); ++i)
      depths_.push_back({DepthOf(Vec3(batch.instances[i].model[3])), static_cast<std::uint32_t>(i)});
    const bool seeThrough = batch.seeThrough;
    std::sort(depths_.begin(), depths_.end(), [seeThrough](const DepthIndex& a, const DepthIndex& b) {
      if (a.depth != b.depth) return seeThrough ? a.depth > b.depth : a.depth < b.depth;
      return a.index < b.index;
    });
    MeshBatch& out = (seeThrough ? list.transparentBatches : list.opaqueBatches).emplace_back();
    if (!spareBatches_.empty()) {
      out = std::move(spareBatches_.back());
      spareBatches_.pop_back();
    }
    out.kind = batch.kind;
    out.meshName = batch.meshName;
    out.texture = batch.texture;
    out.instances.clear();
    for (const DepthIndex& d : depths_) out.instances.push_back(batch.instances[d.index]);
  }
}

bool SceneCollector::WorldItem::operator<(const WorldItem& other) const {
  if (depth != other.depth) return depth > other.depth;
  return firstQuad < other.firstQuad;
}

void SceneCollector::FinishWorldItems(DrawList& list) {
  std::sort(items_.begin(), items_.end());
  for (const WorldItem& item : items_) {
    // Neighbouring items of one depth mode still join one run.
    QuadWriter writer(list, QuadSpace::World, item.depthTest);
    for (std::size_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q) writer.Append(&scratch_.worldQuads[q * 4]);
  }
}

}  // namespace render
