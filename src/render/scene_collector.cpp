/*
 * Makes a frame's draw list in one pass and answers whether a new pass is needed. Collect resets
 * the per-frame state, takes the camera's pose and lets Walk go down the tree; Visit then sorts
 * components into mesh batches, flat quads in scratch_, particle systems and interface graphics.
 * Only after the walk are particles advanced, batches ordered, flat items copied far to near into
 * the list, and the interface painted. World matrices, flat quads and batch orders are kept
 * between frames and found again by walk position or batch, then checked against stamps, keys or
 * bytes before reuse. MayHaveChanged compares the present state with last_ and mirror_, which
 * Collect filled.
 */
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
#include "engine/scene_revision.hpp"
#include "render/font.hpp"
#include "render/quad_writer.hpp"
#include "render/sprite_library.hpp"
#include "render/text_layout.hpp"

namespace render {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// A lasting object that references can bind to: BatchFor takes it as the mesh name of a shape that
// is not Named, and AddSprite passes it as the icon a sprite does not have.
const std::string kNoName;

// Alpha is multiplied like the other channels, so alphas of 0.5 and 0.5 give 0.25.
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Quad corners counter-clockwise from the lower left, with a picture's texture coordinates.
std::array<Vec2, 4> RegionUvs(const AtlasRegion& r) {
  // The lower corners take uvMax.y and the upper ones uvMin.y, so v grows downwards over the quad.
  // The order must match that of Corners, because positions and coordinates are paired by index.
  return {Vec2(r.uvMin.x, r.uvMax.y), Vec2(r.uvMax.x, r.uvMax.y), Vec2(r.uvMax.x, r.uvMin.y), Vec2(r.uvMin.x, r.uvMin.y)};
}

// `right` and `up` are half extents: a centre at x = 5 with a `right` of 2 along x spans 3 to 7.
std::array<Vec3, 4> Corners(const Vec3& centre, const Vec3& right, const Vec3& up) {
  return {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
}

}  // namespace

// The library and the font are kept but not owned, so they must outlive the collector. The font
// may be null; world labels are then left out.
SceneCollector::SceneCollector(SpriteLibrary& sprites, Font* font)
    : sprites_(sprites), font_(font), interface_(sprites, font) {}

void SceneCollector::Collect(const engine::Engine& engine, int width, int height, DrawList& list) {
  // Taken before anything is read: a change made while reading counts for the next read.
  last_.revision = engine::SceneRevision::Current();
  // Emptied before the camera and the walk refill it, so that it holds only fields met by this
  // read.
  mirror_.Clear();
  // The list's batches go back to the spares with their storage, to be filled again below.
  for (std::vector<MeshBatch>* batches : {&list.opaqueBatches, &list.transparentBatches})
    for (MeshBatch& batch : *batches) spareBatches_.push_back(std::move(batch));
  list.Clear();
  list.width = width;
  list.height = height;
  // A scene load drops the old scene's particles and batches. The kept matrices and quads may
  // stay, since their stamps and keys are checked before use, and BatchFor checks lastBatch_
  // against the new size.
  if (engine.sceneLoadCount() != seenSceneLoads_) {
    particles_.Clear();
    batches_.clear();
    seenSceneLoads_ = engine.sceneLoadCount();
  }
  const engine::Scene* scene = engine.activeScene();
  camera_ = engine::Camera::main && engine::Camera::main->isActiveAndEnabled() ? engine::Camera::main : nullptr;
  last_.scene = scene;
  // The main camera itself, even when it is disabled and camera_ is null, because MayHaveChanged
  // compares this with Camera::main.
  last_.camera = engine::Camera::main;
  last_.width = width;
  last_.height = height;
  last_.made = true;
  if (camera_) {
    KeepCameraFields(*camera_);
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
  // Only the instances go. The batch keeps its place in the sorted list and its last order, which
  // OrderInstances may use again.
  for (Batch& batch : batches_) batch.instances.clear();
  systems_.clear();
  graphics_.clear();
  scratch_.Clear();
  items_.clear();
  // These two counters are the positions by which flatKept_ and keptPoses_ are indexed. They
  // restart with each walk while the lists themselves stay, so a thing met at the same position
  // finds what was kept for it.
  flatsMet_ = 0;
  nodesWalked_ = 0;
  if (scene)
    for (const engine::Node* root : scene->roots()) Walk(*root, nullptr, nullptr);
  // Has to follow the walk, which fills systems_. It runs without a camera too, so particles go on
  // ageing while nothing of the world is drawn.
  particles_.Simulate(systems_, engine.time().deltaTime);
  // Particles come before FinishWorldItems, since they add to the same items_ and must be sorted
  // among the sprites and labels.
  if (camera_) {
    AddParticles();
    FinishBatches(list);
    FinishWorldItems(list);
  }
  interface_.Paint(graphics_, camera_, list);
}

bool SceneCollector::MayHaveChanged(const engine::Engine& engine, int width, int height) const {
  // The revision first: while it holds, every component the copies point into is still there.
  if (!last_.made || last_.revision != engine::SceneRevision::Current()) return true;
  if (width != last_.width || height != last_.height || engine.sceneLoadCount() != seenSceneLoads_ ||
      engine.activeScene() != last_.scene || engine::Camera::main != last_.camera)
    return true;
  // Both calls follow pointers gathered by the last read, so they may run only after the revision
  // has been found unchanged.
  return ParticlesLiveOrDue() || mirror_.Differs();
}

bool SceneCollector::ParticlesLiveOrDue() const {
  // A playing system emits and ages by the frame's time; particles of a stopped one live on.
  if (particles_.ParticleCount() > 0) return true;
  for (const engine::ParticleSystem* system : systems_)
    if (system->isPlaying()) return true;
  return false;
}

// Called for the main camera and for the world camera of each canvas met, so one camera's fields
// can be kept more than once in a read.
void SceneCollector::KeepCameraFields(const engine::Camera& camera) {
  mirror_.Keep(camera.fieldOfView);
  mirror_.Keep(camera.nearClipPlane);
  mirror_.Keep(camera.farClipPlane);
  mirror_.Keep(camera.backgroundColor);
}

// Runs for each active node before its components are visited. It covers a disabled rectangle,
// canvas or button as well, because InterfaceOf finds those whether enabled or not.
void SceneCollector::KeepFieldsOf(const NodeInterface& own) {
  if (own.rect) {
    mirror_.Keep(own.rect->anchorMin);
    mirror_.Keep(own.rect->anchorMax);
    mirror_.Keep(own.rect->pivot);
    mirror_.Keep(own.rect->anchoredPosition);
    mirror_.Keep(own.rect->sizeDelta);
  }
  if (const engine::Canvas* canvas = own.canvas) {
    mirror_.Keep(canvas->renderMode);
    mirror_.Keep(canvas->sortingOrder);
    mirror_.Keep(canvas->planeDistance);
    mirror_.Keep(canvas->worldCamera);
    // A camera canvas's plane lies where its own camera's projection puts it.
    if (canvas->worldCamera) KeepCameraFields(*canvas->worldCamera);
    mirror_.Keep(canvas->scaleMode);
    mirror_.Keep(canvas->scaleFactor);
    mirror_.Keep(canvas->referenceResolution);
    mirror_.Keep(canvas->matchWidthOrHeight);
  }
  if (own.button) mirror_.Keep(own.button->interactable);
}

// Runs before Visit, so the fields are kept even for a component that Visit then leaves out, such
// as a graphic with no canvas above it.
void SceneCollector::KeepFieldsOf(const engine::Component& component, Drawn drawn) {
  // The casts hold, as in Visit. Meshes and materials mark the revision themselves, and so do texts and fills.
  switch (drawn) {
    case Drawn::Image: {
      const auto& image = static_cast<const engine::Image&>(component);
      mirror_.Keep(image.color);
      mirror_.Keep(image.sprite);
      mirror_.Keep(image.type);
      mirror_.Keep(image.fillMethod);
      return;
    }
    case Drawn::Text: {
      const auto& label = static_cast<const engine::TextLabel&>(component);
      mirror_.Keep(label.color);
      mirror_.Keep(label.fontSize);
      mirror_.Keep(label.alignment);
      return;
    }
    case Drawn::OtherGraphic: mirror_.Keep(static_cast<const engine::Graphic&>(component).color); return;
    case Drawn::Sprite: {
      const auto& sprite = static_cast<const engine::SpriteRenderer&>(component);
      mirror_.Keep(sprite.sprite);
      mirror_.Keep(sprite.size);
      mirror_.Keep(sprite.color);
      return;
    }
    case Drawn::WorldText: {
      const auto& text = static_cast<const engine::WorldText&>(component);
      mirror_.Keep(text.color);
      mirror_.Keep(text.size);
      mirror_.Keep(text.alignment);
      mirror_.Keep(text.faceCamera);
      mirror_.Keep(text.hiddenByMeshes);
      mirror_.Keep(text.icon);
      return;
    }
    // Nothing is kept here for these; rectangles, canvases and buttons are handled once per node
    // by the other overload.
    case Drawn::Nothing:
    case Drawn::Rect:
    case Drawn::Canvas:
    case Drawn::Button:
    case Drawn::Particles:
    case Drawn::Mesh: return;
  }
}

// Checks a node's kept matrix against its stamps and remakes it if they differ, ancestors first.
// If a parent's matrix goes from stamp 7 to 9, a child that recorded 7 no longer matches and is
// remade with a new stamp too, so a move high in the tree reaches every descendant that is asked
// for.
const SceneCollector::KeptPose& SceneCollector::KeptOf(const WorldPose& pose) {
  // Already checked during this walk, so neither the stamps nor the ancestors are looked at again.
  if (pose.made) return keptPoses_[pose.index];
  // The parent first; ancestors stand before the node in the walk, so growing the list for the node
  // leaves theirs in it, but it may move them: the parent's is taken by its place afterwards.
  if (pose.parent) KeptOf(*pose.parent);
  // The list only grows. Positions skipped because their nodes needed no matrix hold stamp 0,
  // which the test below takes as not yet made.
  if (keptPoses_.size() <= pose.index) keptPoses_.resize(pose.index + 1);
  const KeptPose* parent = pose.parent ? &keptPoses_[pose.parent->index] : nullptr;
  KeptPose& kept = keptPoses_[pose.index];
  const std::uint64_t parentStamp = parent ? parent->stamp : 0;
  // Real stamps start at 1, so a parent stamp of 0 stands for a root and cannot be mistaken for
  // that of a node with a parent.
  if (kept.stamp == 0 || kept.poseStamp != pose.node->poseStamp() || kept.parentStamp != parentStamp) {
    const engine::Mat4 local = pose.node->LocalMatrix();
    kept.toWorld = parent ? parent->toWorld * local : local;
    kept.poseStamp = pose.node->poseStamp();
    kept.parentStamp = parentStamp;
    // A fresh number for every matrix made, so children and flat keys that recorded the old one
    // stop matching.
    kept.stamp = ++matricesMade_;
  }
  pose.made = true;
  return kept;
}

// Handles one node, then its children. `pose` and `frame` live in this call and the children point
// to them, which holds because the children are finished before it returns; nothing may keep those
// pointers longer.
void SceneCollector::Walk(const engine::Node& node, const WorldPose* parent, const InterfaceFrame* above) {
  if (!node.activeInHierarchy()) return;
  // Inactive nodes take no number. Hiding a node therefore shifts the positions of those after it,
  // and their matrices are checked against what another node left there.
  const WorldPose pose{&node, parent, nodesWalked_++};
  // The interface's layout likewise: a rectangle is placed within the nearest one above it, as
  // RectTransform::PlaneRect places it, once.
  const NodeInterface own = InterfaceOf(node);
  KeepFieldsOf(own);
  InterfaceFrame frame;
  const InterfaceFrame* nearest = above;
  // A node without a rectangle passes `above` on unchanged, so a rectangle below it is still
  // placed within the nearest one higher up.
  if (own.rect) {
    // The topmost rectangle decides the canvas for its whole chain: a canvas on a nested rectangle
    // is not used here, and a chain whose top has none draws no graphics.
    frame.canvas = above ? above->canvas : own.canvas;
    frame.placement = above ? own.rect->PlaceWithin(above->placement) : own.rect->PlaceRoot();
    nearest = &frame;
  }
  // The node is active, so its components that are enabled and not destroyed take part.
  for (const auto& owned : node.components()) {
    const engine::Component& component = *owned;
    if (component.kind() == engine::ComponentKind::Other || component.destroyed() || !component.enabled()) continue;
    const Drawn drawn = DrawnAs(component);
    KeepFieldsOf(component, drawn);
    Visit(component, drawn, pose, own, nearest);
  }
  // Children follow their parent's own components, so graphics_ lists a parent's graphics before
  // those of its children.
  for (const engine::Node* child : node.children()) Walk(*child, &pose, nearest);
}

// There is no default case, so compilers that warn about unhandled enumerators will point here
// when a kind is added. The last return serves values outside the enumeration.
SceneCollector::Drawn SceneCollector::DrawnAs(const engine::Component& component) {
  using engine::ComponentKind;
  switch (component.kind()) {
    case ComponentKind::Other: return Drawn::Nothing;
    case ComponentKind::Graphic: return Drawn::OtherGraphic;
    case ComponentKind::Image: return Drawn::Image;
    case ComponentKind::TextLabel: return Drawn::Text;
    case ComponentKind::RectTransform: return Drawn::Rect;
    case ComponentKind::Canvas: return Drawn::Canvas;
    case ComponentKind::Button: return Drawn::Button;
    case ComponentKind::MeshRenderer: return Drawn::Mesh;
    case ComponentKind::SpriteRenderer: return Drawn::Sprite;
    case ComponentKind::ParticleSystem: return Drawn::Particles;
    case ComponentKind::WorldText: return Drawn::WorldText;
  }
  return Drawn::Nothing;
}

SceneCollector::NodeInterface SceneCollector::InterfaceOf(const engine::Node& node) {
  // The first of each that is not destroyed, enabled or not, as GetComponent answers: the node knows its
  // rectangle and canvas, and a button is looked for only on a node with a rectangle.
  NodeInterface own;
  own.rect = node.GetComponent<engine::RectTransform>();
  // Without a rectangle the canvas and the button stay null, even if the node has such components.
  if (!own.rect) return own;
  own.canvas = node.GetComponent<engine::Canvas>();
  for (const auto& component : node.components())
    if (!component->destroyed() && component->kind() == engine::ComponentKind::Button) {
      own.button = static_cast<const engine::Button*>(component.get());
      break;
    }
  return own;
}

// `frame` is null outside any rectangle. It is read only after own.rect was found set, and in that
// case Walk passes the node's own frame.
void SceneCollector::Visit(const engine::Component& component, Drawn drawn, const WorldPose& pose,
                           const NodeInterface& own, const InterfaceFrame* frame) {
  // The casts below hold: the component's kind says it is of that class.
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
      // The frame is gone by the time the interface is painted, so what the painter needs from it
      // is worked out now instead of keeping a pointer to it.
      graphics_.push_back({static_cast<const engine::Graphic*>(&component), kind, frame->canvas, own.button,
                           engine::RectTransform::OnPlane(frame->placement), frame->placement.local.size()});
      return;
    }
    // Gathered with or without a camera, since the simulation needs them either way.
    case Drawn::Particles: systems_.push_back(static_cast<const engine::ParticleSystem*>(&component)); return;
    case Drawn::Mesh:
      // The matrix is asked for only when there is a camera, so a walk without one makes none.
      if (camera_) AddMesh(static_cast<const engine::MeshRenderer&>(component), WorldOf(pose));
      return;
    case Drawn::Sprite:
      if (camera_) AddSprite(static_cast<const engine::SpriteRenderer&>(component), pose);
      return;
    case Drawn::WorldText:
      if (camera_) AddWorldText(static_cast<const engine::WorldText&>(component), pose);
      return;
  }
}

// Distance along the viewing direction, not in a straight line: with the eye at the origin looking
// along +z, the point (3, 0, 4) has depth 4, not 5. Points behind the eye come out negative.
float SceneCollector::DepthOf(const Vec3& world) const { return glm::dot(world - cameraPosition_, cameraForward_); }

// Moves a point nearer to the eye by `distance`, but never past a tenth of the way. From 6 away,
// 0.6 gives a share of 0.9; from 0.5 away the share would be -0.2, so it is held at 0.1 and the
// point stays in front of the eye.
Vec3 SceneCollector::TowardsCamera(const Vec3& world, float distance) const {
  Vec3 fromEye = world - cameraPosition_;
  float length = glm::length(fromEye);
  // A point at the eye has no line of sight, and the division below would be by zero or nearly so.
  if (length <= 1e-6f) return world;
  // Along the line of sight, so the point stays where it is on the screen.
  return cameraPosition_ + fromEye * std::max(0.1f, 1.0f - distance / length);
}

// Opaque batches sort first, as false is less than true. The rest of the key makes the order
// independent of which renderer the walk met first.
bool SceneCollector::Batch::operator<(const Batch& other) const {
  return std::tie(seeThrough, kind, meshName, texture) < std::tie(other.seeThrough, other.kind, other.meshName, other.texture);
}

// Finds or makes the batch for a mesh and texture. The reference holds only until the next
// insertion, which may move the batches, so AddMesh uses it at once.
SceneCollector::Batch& SceneCollector::BatchFor(bool seeThrough, const engine::MeshRenderer& renderer,
                                                const std::string& texture) {
  // A name counts only for a Named mesh, so one left on another shape does not split its batch.
  const std::string& meshName = renderer.mesh == engine::MeshKind::Named ? renderer.meshName.get() : kNoName;
  auto matches = [&](const Batch& b) {
    return b.seeThrough == seeThrough && b.kind == renderer.mesh && b.meshName == meshName && b.texture == texture;
  };
  // Renderers of one batch tend to come one after another (the disks of a stack).
  if (lastBatch_ < batches_.size() && matches(batches_[lastBatch_])) return batches_[lastBatch_];
  for (std::size_t i = 0; i < batches_.size(); ++i)
    if (matches(batches_[i])) return batches_[lastBatch_ = i];
  Batch made;
  made.seeThrough = seeThrough;
  made.kind = renderer.mesh;
  made.meshName = meshName;
  made.texture = texture;
  // Inserted at its sorted place, which keeps batches_ in drawing order without a later sort. No
  // equal batch exists, or the search above would have returned it.
  auto at = std::upper_bound(batches_.begin(), batches_.end(), made);
  lastBatch_ = static_cast<std::size_t>(at - batches_.begin());
  return *batches_.insert(at, std::move(made));
}

void SceneCollector::AddMesh(const engine::MeshRenderer& renderer, const engine::Mat4& toWorld) {
  const engine::Material& material = *renderer.material;
  const Color& colour = material.color;
  // An alpha of 0.9995 still counts as opaque and 0.5 as see-through; zero or less is not drawn at
  // all and makes no batch.
  bool transparent = colour.a < 0.999f;
  if (colour.a <= 0.0f) return;
  BatchFor(transparent, renderer, material.mainTexture).instances.push_back({toWorld, colour});
}

// Closes a thing whose quads were just appended to scratch_. With 48 vertices there and firstQuad
// at 10, it gets 48 / 4 - 10 = 2 quads. A thing that added none gets no item.
void SceneCollector::EndItem(std::size_t firstQuad, const Vec3& at, bool depthTest) {
  std::size_t count = scratch_.worldQuads.size() / 4 - firstQuad;
  if (count > 0) items_.push_back({DepthOf(at), firstQuad, count, depthTest});
}

// Needs KeptOf to have run for this pose in this walk, since it reads the stamp from there. The
// whole camera pose is in the key, so any camera movement has the flat things made again.
SceneCollector::FlatKey SceneCollector::FlatKeyOf(const engine::Component& component, const WorldPose& pose) const {
  FlatKey key;
  key.component = &component;
  key.worldStamp = keptPoses_[pose.index].stamp;
  key.cameraPosition = cameraPosition_;
  key.cameraForward = cameraForward_;
  key.cameraRight = cameraRight_;
  key.cameraUp = cameraUp_;
  return key;
}

// On a match the position moves on; on a mismatch it stays, so that KeepFlat fills this very slot
// and then moves on. Each false must therefore be followed by one KeepFlat before the next flat
// thing. A sprite added early in the walk shifts the later slots, and those are made again once.
bool SceneCollector::ReuseFlat(const FlatKey& key, const std::string& name, const std::string& icon) {
  if (flatsMet_ >= flatKept_.size()) flatKept_.resize(flatsMet_ + 1);
  const FlatKept& kept = flatKept_[flatsMet_];
  if (!(kept.key == key) || kept.name != name || kept.icon != icon) return false;
  ++flatsMet_;
  const std::size_t first = scratch_.worldQuads.size() / 4;
  scratch_.worldQuads.insert(scratch_.worldQuads.end(), kept.quads.begin(), kept.quads.end());
  // The kept depth still holds, because the key matched in both the camera and the world matrix.
  if (!kept.quads.empty()) items_.push_back({kept.depth, first, kept.quads.size() / 4, kept.key.depthTest});
  return true;
}

// Must come right after EndItem: it takes everything in scratch_ from firstQuad to the end as this
// thing's quads, and the last item's depth as its depth.
void SceneCollector::KeepFlat(const FlatKey& key, const std::string& name, const std::string& icon,
                              std::size_t firstQuad) {
  FlatKept& kept = flatKept_[flatsMet_++];
  kept.key = key;
  kept.name = name;
  kept.icon = icon;
  kept.quads.assign(scratch_.worldQuads.begin() + static_cast<std::ptrdiff_t>(firstQuad * 4), scratch_.worldQuads.end());
  // When there are quads, EndItem has just added an item for them, so items_ is not empty here.
  kept.depth = kept.quads.empty() ? 0.0f : items_.back().depth;
}

void SceneCollector::AddSprite(const engine::SpriteRenderer& sprite, const WorldPose& pose) {
  const engine::Mat4& toWorld = WorldOf(pose);
  // A sprite without a picture name of its own shows its material's texture.
  const std::string& name = sprite.sprite.empty() ? sprite.material->mainTexture.get() : sprite.sprite;
  FlatKey key = FlatKeyOf(sprite, pose);
  key.colour = sprite.material->color;
  key.tint = sprite.color;
  key.size = sprite.size;
  key.inFront = sprite.inFront;
  if (ReuseFlat(key, name, kNoName)) return;
  const SpriteFrame& frame = sprites_.Get(name);
  Vec3 centre = Vec3(toWorld[3]);
  // Columns 0 and 1 of the matrix are the node's x and y axes with their scale. A size of 2 on an
  // axis scaled by 3 gives a half extent of 3, so the quad is 6 wide.
  Vec3 right = Vec3(toWorld[0]) * (sprite.size.x * 0.5f);
  Vec3 up = Vec3(toWorld[1]) * (sprite.size.y * 0.5f);
  std::array<Vec3, 4> corners = Corners(centre, right, up);
  if (sprite.inFront) {
    // Each corner slides along its own line of sight to a fraction of its distance: the picture covers
    // the same pixels, nearer than anything that stood in front of it.
    for (Vec3& corner : corners) corner = cameraPosition_ + (corner - cameraPosition_) * kInFrontShare;
    // The centre moves with the corners because it sets the sorting depth: a sprite at depth 8
    // sorts at 2, and so is drawn after flat things between the two.
    centre = cameraPosition_ + (centre - cameraPosition_) * kInFrontShare;
  }
  std::size_t first = scratch_.worldQuads.size() / 4;
  QuadWriter(scratch_, QuadSpace::World, true)
      .Add(corners, RegionUvs(frame.region), Multiply(sprite.material->color, sprite.color));
  EndItem(first, centre);
  KeepFlat(key, name, kNoName, first);
}

void SceneCollector::AddWorldText(const engine::WorldText& text, const WorldPose& pose) {
  // Returns before ReuseFlat, so a label with nothing to show takes no slot in flatKept_.
  if (!font_ || text.runs().empty()) return;
  // Where the label stands and how it is turned and scaled all come of its node's world matrix.
  KeptOf(pose);
  FlatKey key = FlatKeyOf(text, pose);
  key.colour = text.color;
  key.size = {text.size, 0.0f};
  key.alignment = text.alignment;
  key.faceCamera = text.faceCamera;
  // Kept in the key for more than comparison: ReuseFlat reads the item's depth mode from it.
  key.depthTest = text.hiddenByMeshes;
  if (ReuseFlat(key, text.text(), text.icon)) return;
  const engine::Node& node = *text.node();
  Vec3 scale = node.lossyScale();
  // A label facing the camera takes the camera's axes but still the node's scale.
  Vec3 right = text.faceCamera ? cameraRight_ : node.right();
  Vec3 up = text.faceCamera ? cameraUp_ : node.up();
  right *= scale.x;
  up *= scale.y;
  Vec3 origin = node.position();
  TextStyle style;
  // Chosen so that the font's line height times em comes to text.size: a line height of 1.25 and a
  // size of 0.5 give an em of 0.4.
  style.em = text.size / font_->lineHeight();
  style.alignment = text.alignment;
  style.colour = text.color;
  style.wrap = false;
  std::size_t first = scratch_.worldQuads.size() / 4;
  const std::vector<GlyphQuad>& glyphs = layout_.Arrange(*font_, text.runs(), style, engine::Rect{});
  // Layout point (0, 0) falls on the node's position. Each corner is lifted along its own line of
  // sight, so the label keeps its outline on the screen.
  const auto place = [&](Vec2 p) { return TowardsCamera(origin + right * p.x + up * p.y, kWorldTextLift); };
  QuadWriter(scratch_, QuadSpace::World, true).AddGlyphs(glyphs, place, kWorldTextOutline);
  if (!text.icon.empty()) AddWorldTextIcon(text, glyphs, place);
  // The depth is that of the unlifted origin. The item carries the label's own depth mode, and
  // FinishWorldItems goes by that, not by the mode scratch_ was written with.
  EndItem(first, origin, text.hiddenByMeshes);
  KeepFlat(key, text.text(), text.icon, first);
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
      // Each particle becomes an item of its own, so that sprites and labels can be sorted between
      // the particles of one system.
      std::size_t first = scratch_.worldQuads.size() / 4;
      float half = p.size * 0.5f;
      writer.Add(Corners(p.position, cameraRight_ * half, cameraUp_ * half), uvs,
                 Multiply(tint, ParticleSimulator::ColourOf(*system, p)));
      EndItem(first, p.position);
    }
  }
}

void SceneCollector::FinishBatches(DrawList& list) {
  for (Batch& batch : batches_) {
    if (batch.instances.empty()) continue;
    MeshBatch& out = (batch.seeThrough ? list.transparentBatches : list.opaqueBatches).emplace_back();
    // A spare brings the storage of an earlier frame. Its old contents do no harm, as the names
    // are assigned below and OrderInstances replaces the instances.
    if (!spareBatches_.empty()) {
      out = std::move(spareBatches_.back());
      spareBatches_.pop_back();
    }
    out.kind = batch.kind;
    out.meshName = batch.meshName;
    out.texture = batch.texture;
    OrderInstances(batch, out.instances);
  }
}

void SceneCollector::OrderInstances(Batch& batch, std::vector<MeshInstance>& out) {
  const std::vector<MeshInstance>& met = batch.instances;
  // The comparison is by bytes, so values that are equal but stored differently, such as 0.0 and
  // -0.0, only cost a new sort. FinishBatches passes no empty batch, so a new one, whose lastMet
  // is empty, is always sorted.
  if (met.size() == batch.lastMet.size() && std::memcmp(met.data(), batch.lastMet.data(), met.size() * sizeof(MeshInstance)) == 0 &&
      engine::SameBits(batch.lastCameraPosition, cameraPosition_) && engine::SameBits(batch.lastCameraForward, cameraForward_)) {
    out = batch.lastDrawn;
    return;
  }
  // Opaque meshes nearest first, so that hidden pixels fail the depth test before they are shaded;
  // see-through ones farthest first, so that they blend over what is behind them. Instances at one
  // depth keep the order they were met in.
  depths_.clear();
  for (std::size_t i = 0; i < met.size(); ++i)
    depths_.push_back({DepthOf(Vec3(met[i].model[3])), static_cast<std::uint32_t>(i)});
  const bool seeThrough = batch.seeThrough;
  // std::sort does not keep equal elements in order, hence the index as second key. Depths 5, 2, 5
  // give the order 1, 0, 2 for opaque meshes and 0, 2, 1 for see-through ones.
  std::sort(depths_.begin(), depths_.end(), [seeThrough](const DepthIndex& a, const DepthIndex& b) {
    if (a.depth != b.depth) return seeThrough ? a.depth > b.depth : a.depth < b.depth;
    return a.index < b.index;
  });
  out.clear();
  for (const DepthIndex& d : depths_) out.push_back(met[d.index]);
  batch.lastMet = met;
  batch.lastDrawn = out;
  batch.lastCameraPosition = cameraPosition_;
  batch.lastCameraForward = cameraForward_;
}

// The greater depth counts as less, so an ascending sort puts 9 before 3. The first quad settles
// ties, which std::sort alone would leave in any order.
bool SceneCollector::WorldItem::operator<(const WorldItem& other) const {
  if (depth != other.depth) return depth > other.depth;
  return firstQuad < other.firstQuad;
}

// scratch_ holds the quads in the order they were met; only here are they copied into the list in
// sorted order, so the quads themselves are never sorted.
void SceneCollector::FinishWorldItems(DrawList& list) {
  std::sort(items_.begin(), items_.end());
  for (const WorldItem& item : items_) {
    // Neighbouring items of one depth mode still join one run.
    QuadWriter writer(list, QuadSpace::World, item.depthTest);
    // firstQuad counts quads, so it is multiplied by 4 to reach a vertex. EndItem and ReuseFlat
    // record no empty items, so that vertex exists.
    writer.Append(&scratch_.worldQuads[item.firstQuad * 4], item.quadCount);
  }
}

}  // namespace render
