#pragma once
// Touch and pointer state for a frame. (Minimal for now; being filled in.)

namespace engine {

class Scene;

class Input {
 public:
  void BeginFrame(Scene* scene);
};

}  // namespace engine
