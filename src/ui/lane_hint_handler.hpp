#pragma once
// The tip's effect on the board: once a tip is paid, the lane that the bot's own evaluation recommends
// for the current cell lights up, until the next throw. The highlight and its marker are authored: a flat
// strip that is stretched along the lane, and a marker that floats over the lane's entry cell.
#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/rendering/sprite_renderer.hpp"
#include "engine/static_slot.hpp"
#include "engine/tween.hpp"

namespace tenstack {

class MultiObjectController;

class LaneHintHandler : public engine::Component {
 public:
  static inline thread_local LaneHintHandler* instance = nullptr;  // optional: tested where it is used

  engine::SpriteRenderer* laneHighlight = nullptr;
  engine::Node* entryMarker = nullptr;
  // Breaks ties between equally good lanes.
  std::uint64_t seed = 0;
  // The lane shown, or -1.
  int hintedLane = -1;

  // The advisor's lane for the current cell; during the first onboarding step only the lane it accepts.
  // -1 when there is nothing to advise on.
  int RecommendedLane() const;
  // Lights the recommended lane; false, showing nothing, unless the current cell waits for a throw that
  // has a lane to advise and no hint is up yet.
  bool ShowHint();
  void HideHint();

 protected:
  // Takes the hint down once the throw it was for has been made.
  void Update() override;

 private:
  std::vector<int> AllowedLanes() const;
  void PlaceOver(int lane);

  const MultiObjectController* hintedCell_ = nullptr;
  int movesAtHint_ = 0;
  engine::TweenHandle pulse_;
  engine::StaticSlot<LaneHintHandler> slot_{instance, this};
};

}  // namespace tenstack
