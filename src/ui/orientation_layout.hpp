#pragma once
// Lays the interface out for the screen's orientation. On a screen wider than tall the elements it holds
// take their wide placements and the canvas its wide reference size; on any other screen they keep the
// placements they were authored with. It follows the screen every frame, so a window resized or a phone
// turned mid-level moves the HUD at once, and nothing else about the elements changes: what they show,
// their scale, a running animation of their position.
#include <optional>
#include <vector>

#include "engine/component.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/math.hpp"

namespace tenstack {

class OrientationLayout : public engine::Component {
 public:
  struct Placement {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 anchoredPosition{0.0f, 0.0f};
    engine::Vec2 sizeDelta{100.0f, 100.0f};
  };

  // The canvas's reference size on a wide screen; its authored one serves any other.
  engine::Vec2 wideReference{1920.0f, 1200.0f};

  static bool IsWide(int width, int height) { return width > height; }

  // `rect` takes `wide` on wide screens and its present placement otherwise. With `keepPosition` its
  // anchored position is left to whatever animates it, on either screen.
  void Add(engine::RectTransform* rect, const Placement& wide, bool keepPosition = false);
  // Whether the wide placements are the ones in force; nothing before the first frame.
  std::optional<bool> wide() const { return wide_; }

 protected:
  void Update() override;

 private:
  struct Entry {
    engine::RectTransform* rect;
    Placement tall;
    Placement wide;
    bool keepPosition;
  };
  void Apply(bool wide);

  std::vector<Entry> entries_;
  std::optional<engine::Vec2> tallReference_;
  std::optional<bool> wide_;
};

}  // namespace tenstack
