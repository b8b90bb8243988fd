#include "engine/scene.hpp"

#include <algorithm>

#include "engine/component.hpp"
#include "engine/engine.hpp"

namespace engine {

Scene::Scene(Engine* engine, int buildIndex) : engine_(engine), buildIndex_(buildIndex) {}

Scene::~Scene() { Unload(); }

Node* Scene::CreateNode(std::string name, Node* parent) {
  nodes_.push_back(std::make_unique<Node>(this, std::move(name)));
  Node* node = nodes_.back().get();
  if (parent) {
    node->parent_ = parent;
    parent->children_.push_back(node);
    node->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(node);
  }
  return node;
}

Node* Scene::Instantiate(const Prefab& prefab, Node* parent) { return prefab(*this, parent); }

Node* Scene::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Node* parent) {
  Node* node = prefab(*this, parent);
  node->SetPosition(position);
  node->SetRotation(rotation);
  return node;
}

namespace {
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
  components_.push_back(component);
  pendingStart_.push_back(component);
  updaters_.push_back(component);
  lateUpdaters_.push_back(component);
}

void Scene::AddRoot(Node* node) { roots_.push_back(node); }

void Scene::RemoveRoot(Node* node) { roots_.erase(std::remove(roots_.begin(), roots_.end(), node), roots_.end()); }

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
  node->SetActive(false);
  DestroyTree(node);
  node->DetachFromParent();
  componentsDirty_ = true;
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->StopAllRoutines();
  if (component->enabledNotified_) {
    component->enabledNotified_ = false;
    component->OnDisable();
  }
  component->OnDestroy();
  component->destroyed_ = true;
  componentsDirty_ = true;
}

void Scene::CompactComponents() {
  if (!componentsDirty_) return;
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  componentsDirty_ = false;
}

void Scene::RunStart() {
  const std::size_t count = pendingStart_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = pendingStart_[i];
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  std::erase_if(pendingStart_, [](const Component* c) { return c->started_ || c->destroyed_; });
  CompactComponents();
}

void Scene::RunUpdate() {
  const std::size_t count = updaters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updaters_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->Update();
  }
  std::erase_if(updaters_, [](const Component* c) { return c->updateIsEmpty_ || c->destroyed_; });
  CompactComponents();
}

void Scene::RunLateUpdate() {
  const std::size_t count = lateUpdaters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = lateUpdaters_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
  std::erase_if(lateUpdaters_, [](const Component* c) { return c->lateUpdateIsEmpty_ || c->destroyed_; });
  CompactComponents();
}

void Scene::Unload() {
  if (unloading_) return;
  unloading_ = true;
  // Components end in creation order; every routine stops before any memory goes.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->destroyed_) continue;
    c->StopAllRoutines();
    if (c->enabledNotified_) {
      c->enabledNotified_ = false;
      c->OnDisable();
    }
  }
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->destroyed_) continue;
    c->StopAllRoutines();
    c->OnDestroy();
    c->destroyed_ = true;
  }
  if (engine_) engine_->OnSceneUnloaded(*this);
  components_.clear();
  pendingStart_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  roots_.clear();
  nodes_.clear();
}

}  // namespace engine
