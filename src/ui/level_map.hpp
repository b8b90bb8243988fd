#pragma once
// The level map: every level as a stop on a winding path, index 0 at the bottom, each with its number
// and the best stars kept for it; the won levels and the current one lit, the levels after it locked, and
// the total of stars above. It scrolls with a finger (a drag) or the wheel and opens at the current level.
// A tap on a won level plays it again, on the current one plays on. A fixed set of stops is laid out
// again as it scrolls, so hundreds of levels cost no more than a screenful.
#include <array>
#include <functional>
#include <vector>

#include "engine/component.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/interface/text_label.hpp"
#include "engine/math.hpp"
#include "ui/kept_stars.hpp"

namespace tenstack {

class LevelMap : public engine::Component {
 public:
  struct Stop {
    engine::RectTransform* rect = nullptr;
    engine::Image* disc = nullptr;
    engine::TextLabel* number = nullptr;
    engine::Image* lock = nullptr;
    // Dots a third and two thirds of the way to the next stop.
    std::array<engine::RectTransform*, 2> trail{};
    std::array<engine::Image*, kMostStars> stars{};
  };
  // Authored: the area the path scrolls in, its stops, the stars' total and the play control's word.
  engine::RectTransform* viewport = nullptr;
  std::vector<Stop> stops;
  engine::TextLabel* totalText = nullptr;
  engine::TextLabel* playText = nullptr;
  // What a tap on a level asks for: a won level played again, or the current level.
  std::function<void(int)> onReplay;
  std::function<void()> onPlayCurrent;

  // Canvas units between two stops along the path, and below the first.
  static constexpr float kStep = 200.0f;
  static constexpr float kMargin = 150.0f;
  // A press that moves less than this many pixels is a tap.
  static constexpr float kTapSlop = 24.0f;
  // Canvas units one notch of the wheel scrolls.
  static constexpr float kWheelStep = 120.0f;

  // Shows the levels as they stand, scrolled to the current one (the progress level).
  void Show(const KeptStars& stars, int levelCount, int currentLevel);
  // Scrolls by `units` canvas units (on along the path for positive), within the path.
  void ScrollBy(float units);
  float scroll() const { return scroll_; }
  // The level whose stop lies under a screen point, or -1.
  int LevelAt(engine::Vec2 screenPoint) const;
  // A tap on a level: plays it again if won, plays on if current, nothing if locked.
  void Tap(int levelIndex);
  // Where a level's stop sits across the path, from the middle, as a share of the path's swing (-1 to 1).
  static float PathX(int levelIndex);
  // A view wider than tall runs the path across it, left to right; a tall one up it, bottom to top.
  bool Horizontal() const;

 protected:
  void Update() override;

 private:
  void Layout();
  // The view's length along the path (x) and its breadth across it (y).
  engine::Vec2 ViewSize() const;
  // The level of the first stop, which the others follow in order.
  int FirstStopLevel() const;
  float MostScroll() const;
  float PixelsPerUnit() const;

  KeptStars stars_;
  int levelCount_ = 0;
  int current_ = 0;
  float scroll_ = 0.0f;
  engine::Vec2 laidOutFor_{0.0f, 0.0f};
  bool dragging_ = false;
  float dragTravel_ = 0.0f;
  engine::Vec2 lastPointer_{0.0f, 0.0f};
};

}  // namespace tenstack
