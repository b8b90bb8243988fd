#pragma once
// The counts over the stack cells never cover each other on the screen. After the updates of every frame
// of a game that is drawn, nearest the camera first, a count whose rectangle on the screen would overlap
// one already placed rises over its pile, a step at a time, until it clears them all; a count that
// overlaps nothing stays where its cell put it. The rectangles are reckoned from each count's text, size and symbol as the window
// draws them, a little generously.
#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/math.hpp"
#include "engine/static_slot.hpp"

namespace engine {
class Camera;
class WorldText;
}  // namespace engine

namespace tenstack {

class MultiObjectController;

class CountLabelLayout : public engine::Component {
 public:
  static inline thread_local CountLabelLayout* instance = nullptr;  // optional: a scene without it leaves counts in place

  // How far a count rises at each step, and at most, in world units.
  static constexpr float kLiftStep = 0.08f;
  static constexpr float kMostLift = 4.0f;

  // Where a shown count covers the screen, in pixels from the lower left, seen through `camera`.
  static engine::Rect ScreenRectOf(const engine::WorldText& label, const engine::Camera& camera);
  // The same with the count standing at `centre`.
  static engine::Rect ScreenRectAt(const engine::WorldText& label, const engine::Vec3& centre, const engine::Camera& camera);
  // The cells whose count shows now: the board's and the current cell.
  static std::vector<MultiObjectController*> CellsShowingCounts();

 protected:
  void LateUpdate() override;

 private:
  struct Placed {
    MultiObjectController* cell;
    float depth;  // from the camera
  };
  struct Place {
    engine::Vec3 where;
    engine::Rect rect;
  };
  // What the last layout was made at: while neither moved, every count is where it was put.
  struct LaidOut {
    std::uint64_t revision = 0;
    float fieldOfView = 0.0f;
  };
  static void CollectCellsShowingCounts(std::vector<MultiObjectController*>& cells);
  bool SameAsLastLayout(const engine::Camera& camera) const;
  bool Covers(const engine::Rect& rect) const;
  // The lowest place over `rest`, a lift step at a time, whose rectangle covers no count placed yet.
  Place ClearPlace(const engine::WorldText& label, const engine::Vec3& rest, const engine::Camera& camera) const;

  std::vector<MultiObjectController*> cells_;
  std::vector<Placed> order_;
  std::vector<engine::Rect> taken_;
  LaidOut laidOut_;
  engine::StaticSlot<CountLabelLayout> slot_{instance, this};
};

}  // namespace tenstack
