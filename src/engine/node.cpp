#include "engine/node.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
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
thread_local std::deque<ActivationScratch> gActivationScratch;
thread_local std::size_t gActivationDepth = 0;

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

// Most nodes above the moving ones (a disk's stack, its cell, the board) only carry their children along:
// no turn, no scale. Through such a node the general products come out as the point or the rotation they
// were given, up to the sign of a zero, at many times the instructions: every term with the identity's
// zero axis is a zero, which only turns a -0 the product is given into +0. So these paths skip the
// products exactly where that holds, and give the same bits.

// The identity with every zero positive, as Quat(1, 0, 0, 0) makes it.
bool IsPlainIdentity(const Quat& q) {
  static const Quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
  return SameBits(q, kIdentity);
}

bool IsUnitScale(const Vec3& s) {
  static const Vec3 kUnit(1.0f, 1.0f, 1.0f);
  return SameBits(s, kUnit);
}

// The float's bits (std::bit_cast is missing from some standard libraries the page is built with).
std::uint32_t Bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

bool IsFinite(float value) { return (Bits(value) & 0x7f800000u) != 0x7f800000u; }

bool IsFinite(const Vec3& v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z); }

// A rotation the identity (or its inverse) times it gives back bit for bit: finite, no -0 among its parts.
bool KeptByIdentity(const Quat& q) {
  for (float part : {q.w, q.x, q.y, q.z})
    if (!IsFinite(part) || Bits(part) == 0x80000000u) return false;
  return true;
}

// A node that moves its children along and nothing else.
bool OnlyMoves(const Quat& rotation, const Vec3& scale) { return IsPlainIdentity(rotation) && IsUnitScale(scale); }
}  // namespace

std::uint64_t Node::NextPoseStamp() {
  // A scene lives on the thread of its game, so the thread's own count keeps its stamps unique (a count
  // shared by the threads of several games would make every pose change wait for the others).
  thread_local std::uint64_t stamps = 0;
  return ++stamps;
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
  SceneRevision::Mark();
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
  SceneRevision::Mark();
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

const Quat& Node::KeptRotation() const {
  if (!parent_) return localRotation_;
  const Quat& above = parent_->KeptRotation();
  const std::uint64_t aboveStamp = parent_->KeptRotationStamp();
  if (keptRotationPose_ == poseStamp_ && keptRotationAbove_ == aboveStamp && keptRotationStamp_ != 0)
    return keptRotation_;
  keptRotation_ = IsPlainIdentity(above) && KeptByIdentity(localRotation_) ? localRotation_ : above * localRotation_;
  keptRotationPose_ = poseStamp_;
  keptRotationAbove_ = aboveStamp;
  keptRotationStamp_ = NextPoseStamp();
  return keptRotation_;
}

Quat Node::rotation() const { return KeptRotation(); }

void Node::SetRotation(const Quat& worldRotation) {
  if (!parent_) {
    SetLocalRotation(worldRotation);
    return;
  }
  const Quat& above = parent_->KeptRotation();
  SetLocalRotation(IsPlainIdentity(above) && KeptByIdentity(worldRotation) ? worldRotation
                                                                            : glm::inverse(above) * worldRotation);
}

Vec3 Node::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vec3 Node::TransformPoint(const Vec3& local) const {
  // Adding +0 is what the rotation's terms do to a finite point.
  const Vec3 p = OnlyMoves(localRotation_, localScale_) && IsFinite(local)
                     ? (local + Vec3(0.0f)) + localPosition_
                     : localRotation_ * (localScale_ * local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Node::InverseTransformPoint(const Vec3& world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p -= localPosition_;
  if (OnlyMoves(localRotation_, localScale_) && IsFinite(p)) return p + Vec3(0.0f);
  p = glm::inverse(localRotation_) * p;
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

}  // namespace engine
