/*
 * Keeps a component's callbacks and its place in the scene's phase lists in step with its enabled
 * flag, and hands its routines to the current engine's scheduler.
 */
#include "engine/component.hpp"

#include "engine/engine.hpp"
#include "engine/node.hpp"
#include "engine/scene.hpp"
#include "engine/scene_revision.hpp"

namespace engine {

Scene* Component::scene() const { return node_ ? node_->scene() : nullptr; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SceneRevision::Mark();
  // Under an inactive node only the flag changes; no callback runs from here.
  if (destroyed_ || !node_ || !node_->activeInHierarchy()) return;
  if (enabled && !enabledNotified_)
    NotifyEnabled();
  else if (!enabled && enabledNotified_)
    NotifyDisabled();
}

void Component::NotifyEnabled() {
  // Set before OnEnable runs, so that a component disabling itself inside that callback is seen as
  // notified and gets its OnDisable.
  enabledNotified_ = true;
  node_->scene()->JoinPhases(this);
  OnEnable();
}

void Component::NotifyDisabled() {
  enabledNotified_ = false;
  node_->scene()->LeavePhases(this);
  OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void Component::StopAllRoutines() {
  if (routineHead_ == kNoSlot) return;
  Engine::Current().routines().StopAll(this);
}

}  // namespace engine
