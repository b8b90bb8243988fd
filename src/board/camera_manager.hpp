#pragma once
// Frames the board: moves the main camera to the position authored for the screen's shape and the level's
// number of lanes (or farther back along its view, until the tallest piles the level can make are on the
// screen), or on a screen wider than tall to the position where the board fills the room the HUD leaves
// it. The camera keeps its authored rotation. A screen that changes size mid-level (a window
// resized, a phone turned) is framed again.
#include <vector>

#include "board/wide_framing.hpp"
#include "core/level.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/static_slot.hpp"

namespace engine {
class Camera;
}

namespace tenstack {

class CameraManager : public engine::Component {
 public:
  static inline thread_local CameraManager* Instance = nullptr;  // optional: tested where it is used

  // Screens of no listed shape (9:16 among them) take the default positions.
  engine::Vec3 PositionOfDefaultRow7{0, 0, 0};
  engine::Vec3 PositionOfDefaultRow6{0, 0, 0};
  engine::Vec3 PositionOfDefaultRow5{0, 0, 0};
  engine::Vec3 PositionOf2x3Row7{0, 0, 0};
  engine::Vec3 PositionOf2x3Row6{0, 0, 0};
  engine::Vec3 PositionOf2x3Row5{0, 0, 0};
  engine::Vec3 PositionOf3x4Row7{0, 0, 0};
  engine::Vec3 PositionOf3x4Row6{0, 0, 0};
  engine::Vec3 PositionOf3x4Row5{0, 0, 0};
  engine::Vec3 PositionOf9x20Row7{0, 0, 0};
  engine::Vec3 PositionOf9x20Row6{0, 0, 0};
  engine::Vec3 PositionOf9x20Row5{0, 0, 0};
  // How close the rounded aspect ratio must come to a shape's.
  float TOLERANCE = 0.01f;

  // Screens wider than tall have no authored positions. Their HUD stands in a column at each side, laid
  // out on a canvas of WideReference expanded to the screen: the board keeps WideSideBand canvas units
  // clear at each side and WideEdgeBand at the top and the bottom.
  engine::Vec2 WideReference{1920.0f, 1200.0f};
  float WideSideBand = 0.0f;
  float WideEdgeBand = 0.0f;

  // Boards of up to five lanes share one position per shape; above seven lanes the camera stays put.
  void SetCameraPos(const Level& level);

  // The screen's aspect ratio (width / height) rounded to two decimals, halves to even.
  static float RoundedAspect(float aspect);

  // The part of a wide screen of this size that the board may fill, as fractions of the screen.
  ScreenArea WideBoardArea(int width, int height) const;
  // The height of the tallest pile a new cell of the level can stand with, and the count over it.
  static float TallestPile(const Level& level);
  // What of a board must show: its cells with piles as tall as `tallestPile`, the current cell waiting in
  // front, and the back row. The side frame may run on under the HUD.
  static std::vector<engine::Vec3> FramedPoints(int lanes, int depth, float tallestPile);
  static std::vector<engine::Vec3> FramedPoints(const Level& level);
  // The tops of the back row's outer piles, as tall as `tallestPile`.
  static std::vector<engine::Vec3> BackRowTops(int lanes, int depth, float tallestPile);

 protected:
  void Update() override;

 private:
  void FrameWide(engine::Camera& camera, const Level& level) const;
  // The authored position for the shape, moved back along the view when the level's piles need it.
  void FrameTall(engine::Camera& camera, const Level& level) const;

  // The level framed last and the screen it was framed for.
  const Level* framedLevel_ = nullptr;
  int framedWidth_ = 0;
  int framedHeight_ = 0;
  engine::StaticSlot<CameraManager> slot_{Instance, this};
};

}  // namespace tenstack
