/*
 * Holds a scene's nodes and drives its components through Start, Update and LateUpdate.
 * Registering gives a component a rising sequence number, which keys the phase lists and orders
 * the enabled graphics. Destroying only marks nodes and components; pointers to dead components
 * are dropped once a phase has been walked, while the nodes stay in memory until Unload. Unload
 * ends every component first and frees the nodes last.
 */
#include "engine/scene.hpp"

#include <algorithm>

#include "engine/component.hpp"
#include "engine/engine.hpp"
#include "engine/interface/graphic.hpp"
#include "engine/scene_revision.hpp"

namespace engine {

Scene::Scene(Engine* engine, int buildIndex) : engine_(engine), buildIndex_(buildIndex) {}

Scene::~Scene() { Unload(); }

Node* Scene::CreateNode(std::string name, Node* parent) {
  SceneRevision::Mark();
  nodes_.push_back(std::make_unique<Node>(this, std::move(name)));
  Node* node = nodes_.back().get();
  if (parent) {
    node->parent_ = parent;
    parent->children_.push_back(node);
    // Copied from the parent, so a node created under an inactive parent starts inactive.
    node->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(node);
  }
  return node;
}

Node* Scene::Instantiate(const Prefab& prefab, Node* parent) { return prefab(*this, parent); }

Node* Scene::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Node* parent) {
  // The prefab is built before it is placed, so code run while building does not see the final
  // position. It must return a node, as the result is used unchecked.
  Node* node = prefab(*this, parent);
  node->SetPosition(position);
  node->SetRotation(rotation);
  return node;
}

namespace {
// Component::isActiveAndEnabled, inline for the phase walks, which ask it of every member every frame.
bool TakesPart(const Component* c) {
  return c->enabled() && !c->destroyed() && c->node() && c->node()->activeInHierarchy();
}

// Depth first, a node before its children, so the first match in child order wins. Inactive nodes
// are found too.
Node* FindIn(Node* node, const std::string& name) {
  if (node->name() == name) return node;
  for (Node* child : node->children())
    if (Node* found = FindIn(child, name)) return found;
  return nullptr;
}
}  // namespace

Node* Scene::Find(const std::string& name) const {
  for (Node* root : roots_)
    if (Node* found = FindIn(root, name)) return found;
  return nullptr;
}

void Scene::Register(Component* component) {
  component->sequence_ = nextSequence_++;
  components_.push_back(component);
}

namespace {
// JoinPhases casts to Graphic on this answer, so a kind listed here must derive from Graphic, and
// a graphic kind left out would not enter enabledGraphics_.
bool IsGraphic(const Component& component) {
  const ComponentKind kind = component.kind();
  return kind == ComponentKind::Graphic || kind == ComponentKind::Image || kind == ComponentKind::TextLabel;
}
}  // namespace

void Scene::JoinPhases(Component* component) {
  // Callbacks run during Unload may enable components; they must not enter lists about to be
  // cleared.
  if (unloading_) return;
  if (!component->started_) starters_.Join(component, component->sequence_);
  if (!component->updateIsEmpty_) updaters_.Join(component, component->sequence_);
  if (!component->lateUpdateIsEmpty_) lateUpdaters_.Join(component, component->sequence_);
  if (IsGraphic(*component)) {
    auto* graphic = static_cast<Graphic*>(component);
    // Keeps the list sorted by sequence without duplicates: with 2, 5 and 9 held, 7 goes in before
    // 9, and joining 5 again finds itself and adds nothing.
    const auto at = std::lower_bound(enabledGraphics_.begin(), enabledGraphics_.end(), graphic,
                                     [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; });
    if (at == enabledGraphics_.end() || *at != graphic) enabledGraphics_.insert(at, graphic);
  }
}

void Scene::LeavePhases(Component* component) {
  starters_.Leave(component->sequence_);
  updaters_.Leave(component->sequence_);
  lateUpdaters_.Leave(component->sequence_);
  if (IsGraphic(*component)) std::erase(enabledGraphics_, static_cast<Graphic*>(component));
}

void Scene::AddRoot(Node* node) { roots_.push_back(node); }

void Scene::RemoveRoot(Node* node) { roots_.erase(std::remove(roots_.begin(), roots_.end(), node), roots_.end()); }

// Children end before their parent's own components. A component destroyed earlier is skipped, so
// its OnDestroy does not run again.
void Scene::DestroyTree(Node* node) {
  for (Node* child : node->children_) DestroyTree(child);
  for (auto& owned : node->components_) {
    Component* c = owned.get();
    if (c->destroyed_) continue;
    c->OnDestroy();
    c->destroyed_ = true;
  }
  node->destroyed_ = true;
}

void Scene::Destroy(Node* node) {
  if (!node || node->destroyed_) return;
  // Deactivation comes before any OnDestroy, while the node still hangs in its tree. Only the top
  // node is detached afterwards; its descendants stay linked beneath it.
  node->SetActive(false);
  DestroyTree(node);
  node->DetachFromParent();
  componentsDirty_ = true;
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  SceneRevision::Mark();
  component->StopAllRoutines();
  // Only a component that was told it was enabled is told it is disabled, which keeps the two
  // notices paired.
  if (component->enabledNotified_) component->NotifyDisabled();
  component->OnDestroy();
  component->destroyed_ = true;
  componentsDirty_ = true;
}

void Scene::CompactComponents() {
  if (!componentsDirty_) return;
  // Drops just the pointers and keeps the rest in order; the flag spares a scan when nothing was
  // destroyed.
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  componentsDirty_ = false;
}

void Scene::RunStart() {
  starters_.Walk(nextSequence_, [this](Component* c) {
    if (c->started_ || !TakesPart(c)) return;
    // Marked and taken off the list before Start runs, so a Start that disables and re-enables its
    // own component does not join the starters again.
    c->started_ = true;
    starters_.Leave(c->sequence_);
    c->Start();
  });
  CompactComponents();
}

void Scene::RunUpdate() {
  updaters_.Walk(nextSequence_, [this](Component* c) {
    // A component that has not started yet waits here until a RunStart has reached it.
    if (!c->started_ || !TakesPart(c)) return;
    c->Update();
    // Checked after the call, as the flag may change during Update; a component with nothing to do
    // is then no longer walked.
    if (c->updateIsEmpty_) updaters_.Leave(c->sequence_);
  });
  CompactComponents();
}

void Scene::RunLateUpdate() {
  lateUpdaters_.Walk(nextSequence_, [this](Component* c) {
    if (!c->started_ || !TakesPart(c)) return;
    c->LateUpdate();
    if (c->lateUpdateIsEmpty_) lateUpdaters_.Leave(c->sequence_);
  });
  CompactComponents();
}

void Scene::Unload() {
  if (unloading_) return;
  unloading_ = true;
  SceneRevision::Mark();
  // Components end in creation order; every routine stops before any memory goes.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // Indexed, with the size read anew each time, because a callback may register a component and
    // make the vector reallocate.
    Component* c = components_[i];
    if (c->destroyed_) continue;
    c->StopAllRoutines();
    if (c->enabledNotified_) c->NotifyDisabled();
  }
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->destroyed_) continue;
    // Stops routines that a callback of the first pass may have started.
    c->StopAllRoutines();
    c->OnDestroy();
    c->destroyed_ = true;
  }
  // The engine hears of it while the nodes and components still exist.
  if (engine_) engine_->OnSceneUnloaded(*this);
  components_.clear();
  starters_.Clear();
  updaters_.Clear();
  lateUpdaters_.Clear();
  enabledGraphics_.clear();
  roots_.clear();
  // Last, because the nodes own the components that the lists above point to.
  nodes_.clear();
}

}  // namespace engine
