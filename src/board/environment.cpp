#include "board/environment.hpp"

#include <algorithm>

#include "board/environment_manager.hpp"
#include "board/utils_class.hpp"
#include "core/level_numbers.hpp"

namespace tenstack {

namespace {
using engine::Vec3;

// Template list entries.
constexpr std::size_t kSidePiece = 0;
constexpr std::size_t kExtensionPiece = 1;
constexpr std::size_t kFrontLeftCorner = 3;
constexpr std::size_t kFrontRightCorner = 4;

constexpr Vec3 kUnitScale{1, 1, 1};
// Turned to face along the lanes, like the back row.
constexpr Vec3 kAcrossLanes{0, -90, 0};
constexpr int kFrontExtensions = 4;
constexpr int kSideExtensions = 6;
// The back row stands this much closer than the side pieces' distance behind the last cell row.
constexpr float kBackRowInset = 0.2f;
// Stretched a little along the lanes so that neighbouring back-row pieces close up.
constexpr Vec3 kBackRowScale{1, 1, 1.05f};
// Board depths the backdrop is laid out for, and how far behind the last cell row it goes.
constexpr int kBackdropMinDepth = 3;
constexpr int kBackdropMaxDepth = 8;
constexpr float kBackdropBehindLastRow = 1.5f;

// The level's stage table decides the look of the back row: single-stack stages get their own.
const engine::Prefab& BackRowTemplate(const EnvironmentManager& manager) {
  const Level* level = LevelNumbers::Current().level;
  const bool singleStackStage = level && level->stage.possibilities.size() == 1;
  return manager.spawner[singleStackStage ? 0 : 1];
}
}  // namespace

Environment::Environment(int width_, int height_, float cellSize_, float distanceToGrid_)
    : width(width_),
      height(height_),
      cellSize(cellSize_),
      distanceToGrid(distanceToGrid_),
      environmentObjects(static_cast<std::size_t>(std::max(0, width_ + 2 * height_ + 18)), nullptr) {
  for (int z = 0; z < height; ++z) {
    for (int x = 0; x < width; ++x) {
      PlaceMainPiece(x, z);
      PlaceExtensions(x, z);
    }
  }
  MoveBackdrop();
}

float Environment::LanePosition(int x) const {
  return cellSize * static_cast<float>(x + 1) - cellSize * static_cast<float>(width + 1) / 2.0f;
}

Vec3 Environment::MainPiecePosition(int x, int z) const {
  if (IsBackRow(z)) return {LanePosition(x), 0, cellSize * static_cast<float>(z) + distanceToGrid - kBackRowInset};
  const float side = x == 0 ? LanePosition(0) - distanceToGrid : LanePosition(width - 1) + distanceToGrid;
  // Beside the cell row of the same depth: the corners beside the front row, the sides beside theirs.
  return {side, 0, cellSize * static_cast<float>(z + 1)};
}

void Environment::PlaceMainPiece(int x, int z) const {
  const EnvironmentManager* built = engine::Required(EnvironmentManager::instance, "EnvironmentManager");
  if (!built) return;
  const EnvironmentManager& manager = *built;
  engine::Node* parent = manager.environementContainer;
  const auto& pieces = manager.environmentTemplates;
  const Vec3 position = MainPiecePosition(x, z);
  if (IsBackRow(z)) {
    UtilsClass::CreateEnvironmentObject(BackRowTemplate(manager), parent, position, kAcrossLanes, kBackRowScale);
  } else if (z == 0 && x == 0) {
    UtilsClass::CreateEnvironmentObject(pieces[kFrontLeftCorner], parent, position, {0, 0, 0}, kUnitScale);
  } else if (z == 0 && IsRightEdge(x)) {
    UtilsClass::CreateEnvironmentObject(pieces[kFrontRightCorner], parent, position, {0, 90, 0}, kUnitScale);
  } else if (x == 0) {
    UtilsClass::CreateEnvironmentObject(pieces[kSidePiece], parent, position, {0, 180, 0}, kUnitScale);
  } else if (IsRightEdge(x)) {
    UtilsClass::CreateEnvironmentObject(pieces[kSidePiece], parent, position, {0, 0, 0}, kUnitScale);
  }
}

void Environment::PlaceExtensions(int x, int z) const {
  const bool left = x == 0;
  if (!left && !IsRightEdge(x)) return;
  const EnvironmentManager* built = engine::Required(EnvironmentManager::instance, "EnvironmentManager");
  if (!built) return;
  const EnvironmentManager& manager = *built;
  const engine::Prefab& piece = manager.environmentTemplates[z == 0 ? kSidePiece : kExtensionPiece];
  const int count = z == 0 ? kFrontExtensions : kSideExtensions;
  const float outwards = left ? -1.0f : 1.0f;
  const Vec3 from = MainPiecePosition(x, z);
  for (int i = 1; i <= count; ++i) {
    const Vec3 position = from + Vec3(outwards * static_cast<float>(i), 0, 0);
    UtilsClass::CreateEnvironmentObject(piece, manager.environementContainer, position, kAcrossLanes, kUnitScale);
  }
}

void Environment::MoveBackdrop() const {
  const EnvironmentManager* built = engine::Required(EnvironmentManager::instance, "EnvironmentManager");
  engine::Node* backdrop = built ? built->backObject : nullptr;
  const int depth = height - 1;
  if (!backdrop || depth < kBackdropMinDepth || depth > kBackdropMaxDepth) return;
  backdrop->SetPosition({0, 0, static_cast<float>(depth) + kBackdropBehindLastRow});
}

}  // namespace tenstack
