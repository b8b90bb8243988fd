#pragma once
// Behaviour attached to a node. The lifecycle, in the order the engine calls it:
//   Awake      when the component is added (the node need not be active);
//   OnEnable   when it becomes active and enabled (right after Awake if it already is);
//   Start      once, in the frame's start phase, before its first Update;
//   Update, LateUpdate   every frame while active and enabled;
//   OnDisable  when it stops being active and enabled (its node's routines are stopped first);
//   OnDestroy  when it is destroyed, or when its scene is unloaded.
// Enabling walks a hierarchy parent first; disabling walks it children first.
#include <cstdint>

#include "engine/routine.hpp"
#include "engine/slot_table.hpp"

namespace engine {

class Node;
class Scene;

// The engine classes that readers of the scene tell apart (the window's renderer among them), fixed when a
// component is made, so that no frame has to ask a component what it is. A class derived from one of
// them has its kind; every other component is Other.
enum class ComponentKind : std::uint8_t {
  Other,
  Graphic,
  Image,
  TextLabel,
  RectTransform,
  Canvas,
  Button,
  MeshRenderer,
  SpriteRenderer,
  ParticleSystem,
  WorldText,
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Node* node() const { return node_; }
  Scene* scene() const;
  // Shorthand used across the game: the node this component sits on.
  Node* transform() const { return node_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active and enabled: the component takes part in the frame.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  ComponentKind kind() const { return kind_; }

  // Routines: the routine runs at once up to its first wait and belongs to this component.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 protected:
  explicit Component(ComponentKind kind) : kind_(kind) {}
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty defaults mark the component on their first call, so that the scene takes it off that phase's
  // list for good: a component that overrides neither costs nothing per frame after its first one.
  virtual void Update() { updateIsEmpty_ = true; }
  virtual void LateUpdate() { lateUpdateIsEmpty_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class Scene;
  friend class RoutineScheduler;
  // Becoming active and enabled, and ceasing to be: the flag, the scene's phase lists, then the callback.
  void NotifyEnabled();
  void NotifyDisabled();

  Node* node_ = nullptr;
  // Creation order within the scene: the order of every phase.
  std::uint64_t sequence_ = 0;
  // First of the routines this component owns (an index into the scheduler's records).
  std::uint32_t routineHead_ = kNoSlot;
  bool enabled_ = true;
  bool started_ = false;
  bool destroyed_ = false;
  // Whether OnEnable has run without a matching OnDisable.
  bool enabledNotified_ = false;
  bool updateIsEmpty_ = false;
  bool lateUpdateIsEmpty_ = false;
  ComponentKind kind_ = ComponentKind::Other;
};

}  // namespace engine
