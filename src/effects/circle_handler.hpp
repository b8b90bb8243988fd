#pragma once
// A count label out of fifteen with a warning mark that fades in and out while the count is high.
#include "engine/component.hpp"
#include "engine/rendering/world_text.hpp"

namespace tenstack {

class CircleHandler : public engine::Component {
 public:
  // The count from which the warning shows.
  static constexpr int kWarningCount = 13;

  engine::WorldText* circleText = nullptr;
  engine::WorldText* exclamationText = nullptr;
  int circleObjectCount = 0;

  int CircleObjectCount() const { return circleObjectCount; }
  void CircleObjectCount(int value);

 private:
  void StartWarning();
  void StopWarning();
};

}  // namespace tenstack
