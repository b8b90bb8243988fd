#pragma once
// One star of the win panel: grows to 1.3 in yellow and settles back, at most once per scene load.
#include <string>

#include "engine/component.hpp"
#include "engine/interface/image.hpp"
#include "engine/routine.hpp"

namespace tenstack {

class Star : public engine::Component {
 public:
  bool animDone = false;
  std::string blueSprite = "star_blue";
  std::string yellowSprite = "star_yellow";

  void StarAnim();
  void Reset();

 private:
  engine::Image* image();
  engine::Routine StarAnimation();
};

}  // namespace tenstack
