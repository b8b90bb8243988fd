#pragma once
// A node of the scene graph: transform, hierarchy, active flags and the components attached to it.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/scene_revision.hpp"

namespace engine {

class Canvas;
class RectTransform;
class Scene;

class Node {
 public:
  Node(Scene* scene, std::string name);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  // Identity.
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  Scene* scene() const { return scene_; }
  bool destroyed() const { return destroyed_; }

  // Active flags: the node's own flag, and whether it and every ancestor are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Hierarchy.
  Node* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays is true, the local pose otherwise.
  void SetParent(Node* parent, bool worldPositionStays = true);
  const std::vector<Node*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  Node* FindChild(const std::string& name) const;

  // Local transform.
  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    if (SameBits(localPosition_, p)) return;
    localPosition_ = p;
    TouchPose();
  }
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) {
    if (SameBits(localRotation_, q)) return;
    localRotation_ = q;
    TouchPose();
  }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    if (SameBits(localScale_, s)) return;
    localScale_ = s;
    TouchPose();
  }
  Vec3 localEulerAngles() const { return mathf::QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(mathf::EulerToQuat(degrees)); }
  // Taken anew whenever the local transform changes or the parent does, from one count shared by every
  // node, so no two nodes ever hold the same stamp: something made of the node's local pose (a matrix)
  // still holds while the stamp it was made at is the node's.
  std::uint64_t poseStamp() const { return poseStamp_; }

  // World transform, through the parent chain.
  Vec3 position() const;
  void SetPosition(const Vec3& worldPosition);
  Quat rotation() const;
  void SetRotation(const Quat& worldRotation);
  Vec3 eulerAngles() const { return mathf::QuatToEuler(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(mathf::EulerToQuat(degrees)); }
  Vec3 lossyScale() const;
  // Position, rotation and scale in the parent's space, as one matrix.
  Mat4 LocalMatrix() const;
  Mat4 LocalToWorldMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  // Components. Awake (and OnEnable when active) run before AddComponent returns.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Searches this node first, then its descendants depth first; inactive ones only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Node* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class RectTransform;
  friend class Canvas;
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Node* child : children_) child->CollectInChildren(out, includeInactive);
  }
  // The first component of kind T that is not destroyed and not `going` (which is being destroyed).
  template <typename T>
  T* FirstOtherLive(const Component* going) const {
    for (auto& c : components_)
      if (c.get() != going && !c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  static std::uint64_t NextPoseStamp();
  void TouchPose() {
    poseStamp_ = NextPoseStamp();
    SceneRevision::Mark();
  }
  // The world rotation, kept while this node's pose and its parent's kept rotation are what it was made of
  // (a moving disk asks for its parent's at every step); a root's is its own.
  const Quat& KeptRotation() const;
  std::uint64_t KeptRotationStamp() const { return parent_ ? keptRotationStamp_ : poseStamp_; }
  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();
  void DetachFromParent();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t poseStamp_ = NextPoseStamp();
  mutable Quat keptRotation_{1, 0, 0, 0};
  mutable std::uint64_t keptRotationPose_ = 0;
  mutable std::uint64_t keptRotationAbove_ = 0;
  // Taken from the pose stamps' count whenever the kept rotation is made again.
  mutable std::uint64_t keptRotationStamp_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
  // The interface asks every frame for a node's rectangle and canvas: they say so when they are added
  // and destroyed, and GetComponent of either reads these (rect_transform.hpp, canvas.hpp).
  RectTransform* rect_ = nullptr;
  Canvas* canvas_ = nullptr;
};

}  // namespace engine
