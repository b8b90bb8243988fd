#include "engine/node.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <deque>
#include <vector>

#include "engine/engine.hpp"
#include "engine/scene.hpp"

namespace engine {

namespace {
// Scratch lists for the activation walk, one pair per nesting level (an OnEnable may activate other
// nodes), kept between calls so that pooled objects coming and going allocate nothing. A deque keeps
// the outer levels' lists in place while a nested call adds a level.
struct ActivationScratch {
  std::vector<Node*> subtree;
  std::vector<Node*> stack;
};
std::deque<ActivationScratch> gActivationScratch;
std::size_t gActivationDepth = 0;

class ScratchLevel {
 public:
  ScratchLevel() {
    if (gActivationDepth == gActivationScratch.size()) gActivationScratch.emplace_back();
    lists_ = &gActivationScratch[gActivationDepth++];
    lists_->subtree.clear();
    lists_->stack.clear();
  }
  ~ScratchLevel() { --gActivationDepth; }
  ScratchLevel(const ScratchLevel&) = delete;
  ScratchLevel& operator=(const ScratchLevel&) = delete;
  ActivationScratch& lists() { return *lists_; }

 private:
  ActivationScratch* lists_;
};
}  // namespace

std::uint64_t Node::NextPoseStamp() {
  // Scenes of different threads (tests, tools) share the count; relaxed is enough for unique values.
  static std::atomic<std::uint64_t> stamps{0};
  return stamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

Node::Node(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

Node::~Node() = default;

Node* Node::FindChild(const std::string& name) const {
  for (Node* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

void Node::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->node_ = this;
  components_.push_back(std::move(component));
  scene_->Register(raw);
  raw->Awake();
  if (!raw->destroyed_ && raw->isActiveAndEnabled()) raw->NotifyEnabled();
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void Node::RefreshActiveInHierarchy() {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  bool now = activeSelf_ && parentActive;
  if (now == activeInHierarchy_) return;
  // Flags first for the whole subtree, so callbacks see a consistent hierarchy.
  ScratchLevel level;
  std::vector<Node*>& subtree = level.lists().subtree;
  std::vector<Node*>& stack = level.lists().stack;
  stack.push_back(this);
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    bool pActive = n->parent_ ? n->parent_->activeInHierarchy_ : true;
    bool value = n->activeSelf_ && pActive;
    if (n != this && value == n->activeInHierarchy_) continue;
    n->activeInHierarchy_ = value;
    subtree.push_back(n);
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
  }
  if (now) {
    // Parent first.
    for (Node* n : subtree)
      for (std::size_t i = 0; i < n->components_.size(); ++i) {
        Component* c = n->components_[i].get();
        if (!c->destroyed_ && c->enabled_ && !c->enabledNotified_ && n->activeInHierarchy_) c->NotifyEnabled();
      }
  } else {
    // Children first: the reverse of the parent-first walk.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
      for (auto& owned : (*it)->components_) {
        Component* c = owned.get();
        c->StopAllRoutines();
        if (c->enabledNotified_) c->NotifyDisabled();
      }
  }
}

void Node::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
  } else {
    scene_->RemoveRoot(this);
  }
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_ || destroyed_) return;
  assert(parent != this);
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  TouchPose();
  if (parent)
    parent->children_.push_back(this);
  else
    scene_->AddRoot(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1, 1, 1);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)});
  }
  RefreshActiveInHierarchy();
}

Mat4 Node::LocalMatrix() const {
  return glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
}

Mat4 Node::LocalToWorldMatrix() const {
  const Mat4 local = LocalMatrix();
  return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Vec3 Node::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

void Node::SetPosition(const Vec3& worldPosition) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

Quat Node::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Node::SetRotation(const Quat& worldRotation) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

Vec3 Node::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vec3 Node::TransformPoint(const Vec3& local) const {
  Vec3 p = localRotation_ * (localScale_ * local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Node::InverseTransformPoint(const Vec3& world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = glm::inverse(localRotation_) * (p - localPosition_);
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

}  // namespace engine
