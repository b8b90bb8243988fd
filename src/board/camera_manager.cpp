#include "board/camera_manager.hpp"

#include <algorithm>
#include <cmath>

#include "core/global_variables.hpp"
#include "engine/camera.hpp"
#include "engine/node.hpp"
#include "engine/screen.hpp"

namespace tenstack {

namespace {
constexpr float kAspect3x4 = 0.75f;
constexpr float kAspect2x3 = 0.66f;
constexpr float kAspect9x20 = 0.45f;

// The framing's boxes around a board of cell size 1, whose rows stand at z = 1 to depth. The rows: half a
// cell beyond the outer lanes' centres and a little more for the stacks' round edges, from the front
// row's front edge to the back row's pieces one cell behind the last row, up to the count over the
// tallest pile a new cell of the level can stand with. In front, the current cell's row: its place at
// z = -0.4 with its stacks half a cell round it, across every lane it may be dragged to, up to the height
// of the pile it waits with.
constexpr float kCellHalf = 0.5f;
constexpr float kStackOverhang = 0.15f;
constexpr float kFrontRowEdge = 0.5f;
constexpr float kBackRowBehind = 1.0f;
constexpr float kCurrentCellFront = -0.9f;
constexpr float kCurrentCellBack = 0.1f;
constexpr float kCurrentPile = 1.2f;
// A stack of a usual height, which the room between a wide screen's HUD columns is filled with.
constexpr float kUsualPile = 2.0f;
// A cell's count stands this high over its top disk: its offset and a line of its text.
constexpr float kCountOverPile = 0.45f;

void AddBox(std::vector<engine::Vec3>& points, float halfWidth, float front, float back, float height) {
  for (float x : {-halfWidth, halfWidth})
    for (float z : {front, back})
      for (float y : {0.0f, height}) points.emplace_back(x, y, z);
}
}  // namespace

float CameraManager::RoundedAspect(float aspect) { return engine::mathf::RoundToEven(aspect * 100.0f) / 100.0f; }

void CameraManager::SetCameraPos(const Level& level) {
  engine::Camera* camera = engine::Camera::main;
  framedLevel_ = &level;
  framedWidth_ = engine::Screen::width();
  framedHeight_ = engine::Screen::height();
  const int lanes = level.levelData.gridRow;
  if (!camera || lanes > 7) return;
  if (camera->aspect() > 1.0f) {
    FrameWide(*camera, level);
    return;
  }
  FrameTall(*camera, level);
}

void CameraManager::FrameTall(engine::Camera& camera, const Level& level) const {
  const int lanes = level.levelData.gridRow;
  const float aspect = RoundedAspect(camera.aspect());
  const auto near = [&](float shape) { return std::fabs(aspect - shape) < TOLERANCE; };
  // Per shape: the positions for seven, six and up to five lanes.
  const engine::Vec3* rows = nullptr;
  const engine::Vec3 defaultRows[] = {PositionOfDefaultRow7, PositionOfDefaultRow6, PositionOfDefaultRow5};
  const engine::Vec3 rows2x3[] = {PositionOf2x3Row7, PositionOf2x3Row6, PositionOf2x3Row5};
  const engine::Vec3 rows3x4[] = {PositionOf3x4Row7, PositionOf3x4Row6, PositionOf3x4Row5};
  const engine::Vec3 rows9x20[] = {PositionOf9x20Row7, PositionOf9x20Row6, PositionOf9x20Row5};
  if (near(kAspect3x4)) {
    rows = rows3x4;
  } else if (near(kAspect2x3)) {
    rows = rows2x3;
  } else if (near(kAspect9x20)) {
    rows = rows9x20;
  } else {
    rows = defaultRows;
  }
  const int variant = lanes == 7 ? 0 : (lanes == 6 ? 1 : 2);
  // The authored place, or as far behind it along the view as the level's tallest piles need.
  const std::vector<engine::Vec3> points = FramedPoints(level);
  const CameraLens lens{camera.node()->rotation(), camera.fieldOfView, camera.aspect(), camera.nearClipPlane};
  camera.node()->SetPosition(BackUntilInSight(points, lens, rows[variant], ScreenArea{}));
}

void CameraManager::Update() {
  if (framedLevel_ == nullptr) return;
  if (engine::Screen::width() == framedWidth_ && engine::Screen::height() == framedHeight_) return;
  SetCameraPos(*framedLevel_);
}

ScreenArea CameraManager::WideBoardArea(int width, int height) const {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Pixels per canvas unit of a canvas that holds the reference whole.
  const float scale = std::min(w / WideReference.x, h / WideReference.y);
  const float side = std::min(WideSideBand * scale / w, 0.45f);
  const float edge = std::min(WideEdgeBand * scale / h, 0.45f);
  return {{side, edge}, {1.0f - side, 1.0f - edge}};
}

float CameraManager::TallestPile(const Level& level) {
  return static_cast<float>(MostDisksOfANewCell(level)) * GlobalVariables::ObjectHeight + kCountOverPile;
}

std::vector<engine::Vec3> CameraManager::FramedPoints(int lanes, int depth, float tallestPile) {
  const float halfWidth = static_cast<float>(lanes) * kCellHalf + kStackOverhang;
  std::vector<engine::Vec3> points;
  AddBox(points, halfWidth, kFrontRowEdge, static_cast<float>(depth) + kBackRowBehind, tallestPile);
  AddBox(points, halfWidth, kCurrentCellFront, kCurrentCellBack, kCurrentPile);
  return points;
}

std::vector<engine::Vec3> CameraManager::BackRowTops(int lanes, int depth, float tallestPile) {
  const float halfWidth = static_cast<float>(lanes) * kCellHalf + kStackOverhang;
  return {{-halfWidth, tallestPile, static_cast<float>(depth)}, {halfWidth, tallestPile, static_cast<float>(depth)}};
}

std::vector<engine::Vec3> CameraManager::FramedPoints(const Level& level) {
  return FramedPoints(level.levelData.gridRow, level.levelData.gridColoumn, TallestPile(level));
}

void CameraManager::FrameWide(engine::Camera& camera, const Level& level) const {
  // The board with stacks of a usual height fills the room between the HUD's columns; the tallest piles
  // the level can make may rise above it, but not off the screen.
  const int lanes = level.levelData.gridRow, depth = level.levelData.gridColoumn;
  const CameraLens lens{camera.node()->rotation(), camera.fieldOfView, camera.aspect(), camera.nearClipPlane};
  std::vector<engine::Vec3> points = FramedPoints(lanes, depth, kUsualPile);
  // Seen from above, the back row's tops stand highest on the screen: the tallest piles' tops there may
  // reach the screen's top edge.
  const std::vector<engine::Vec3> tops = BackRowTops(lanes, depth, TallestPile(level));
  ScreenArea area = WideBoardArea(engine::Screen::width(), engine::Screen::height());
  const engine::Vec3 filling = FitPointsInArea(points, lens, area);
  points.insert(points.end(), tops.begin(), tops.end());
  area.max.y = 1.0f;
  camera.node()->SetPosition(BackUntilInSight(points, lens, filling, area));
}

}  // namespace tenstack
