#pragma once
// A bare scene with a disk, the turn controller's counter and a component that starts routines inside a
// frame, the way board components do: a routine's first step then sees that frame's delta time.
#include <gtest/gtest.h>

#include <optional>

#include "core/enums.hpp"
#include "engine/engine.hpp"
#include "movement/movement_manager.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/sphere_object_controller.hpp"

namespace tenstack::testing_support {

class RoutineLauncher : public engine::Component {
 public:
  std::optional<engine::Routine> pending;
  engine::RoutineHandle handle;

 protected:
  void Update() override {
    if (!pending) return;
    handle = StartRoutine(std::move(*pending));
    pending.reset();
  }
};

class MovementFixture {
 public:
  explicit MovementFixture(MovementType type = MovementType::SimpleInterpolation) {
    engine.RegisterScene(0, [](engine::Scene&) {});
    engine.LoadSceneImmediately(0);
    engine::Scene& scene = *engine.activeScene();
    scene.CreateNode("MovementManager")->AddComponent<MovementManager>(type);
    stackSlots = scene.CreateNode("StackSlotManager")->AddComponent<StackSlotManager>();
    launcher = scene.CreateNode("Launcher")->AddComponent<RoutineLauncher>();
    disk = scene.CreateNode("Disk");
    sphere = disk->AddComponent<SphereObjectController>();
  }

  IObjectMovement& movement() const { return *MovementManager::instance; }

  // Runs one frame in which the routine is started; returns its handle.
  engine::RoutineHandle StartInFrame(engine::Routine routine, float dt = engine::Engine::kFixedStep) {
    launcher->pending = std::move(routine);
    engine.Step(dt);
    return launcher->handle;
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step();
  }
  // Frames stepped after the starting frame until the routine has ended; -1 past the limit.
  int FramesUntilEnd(engine::RoutineHandle handle, int limit = 600, float dt = engine::Engine::kFixedStep) {
    for (int frames = 0; frames <= limit; ++frames) {
      if (!handle.IsRunning()) return frames;
      engine.Step(dt);
    }
    return -1;
  }

  engine::Engine engine;
  StackSlotManager* stackSlots = nullptr;
  RoutineLauncher* launcher = nullptr;
  engine::Node* disk = nullptr;
  SphereObjectController* sphere = nullptr;
};

inline void ExpectSameRotation(const engine::Quat& actual, const engine::Quat& expected) {
  // q and -q are the same orientation.
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f)
      << "actual (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
      << expected.w << ", " << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace tenstack::testing_support
