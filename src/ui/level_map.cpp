#include "ui/level_map.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input.hpp"
#include "engine/interface/canvas.hpp"

namespace tenstack {

namespace {
constexpr engine::Color kWonDisc{0.35f, 0.76f, 0.25f, 1.0f};
constexpr engine::Color kCurrentDisc{0.98f, 0.62f, 0.16f, 1.0f};
constexpr engine::Color kLockedDisc{0.62f, 0.66f, 0.75f, 1.0f};
// How far the path swings to either side, at most.
constexpr float kMostSwing = 250.0f;
constexpr float kCurrentScale = 1.2f;
}  // namespace

float LevelMap::PathX(int levelIndex) { return std::sin(static_cast<float>(levelIndex) * 0.9f); }

void LevelMap::Show(const KeptStars& stars, int levelCount, int currentLevel) {
  stars_ = stars;
  levelCount_ = std::max(levelCount, 0);
  current_ = std::clamp(currentLevel, 0, std::max(levelCount_ - 1, 0));
  if (totalText != nullptr)
    totalText->SetText(std::to_string(stars_.Total()) + " / " + std::to_string(levelCount_ * kMostStars));
  if (playText != nullptr) playText->SetText("Play level " + std::to_string(current_ + 1));
  dragging_ = false;
  // The current level in the middle of the view.
  scroll_ = 0.0f;
  ScrollBy(kMargin + static_cast<float>(current_) * kStep - ViewSize().x * 0.5f);
}

engine::Vec2 LevelMap::ViewSize() const {
  const engine::Vec2 size = viewport != nullptr ? viewport->size() : engine::Vec2{0.0f, 0.0f};
  // The path runs up a tall view and across a wide one: x along the path, y across it.
  return Horizontal() ? size : engine::Vec2{size.y, size.x};
}

bool LevelMap::Horizontal() const {
  if (viewport == nullptr) return false;
  const engine::Vec2 size = viewport->size();
  return size.x > size.y;
}

float LevelMap::MostScroll() const {
  const float path = kMargin * 2.0f + static_cast<float>(std::max(levelCount_ - 1, 0)) * kStep;
  return std::max(path - ViewSize().x, 0.0f);
}

float LevelMap::PixelsPerUnit() const {
  const engine::Canvas* canvas = viewport != nullptr ? viewport->canvas() : nullptr;
  return canvas != nullptr ? std::max(canvas->EffectiveScaleFactor(), 1e-3f) : 1.0f;
}

void LevelMap::ScrollBy(float units) {
  scroll_ = std::clamp(scroll_ + units, 0.0f, MostScroll());
  Layout();
}

int LevelMap::FirstStopLevel() const { return std::max(static_cast<int>(std::floor((scroll_ - kMargin) / kStep)), 0); }

void LevelMap::Layout() {
  const engine::Vec2 view = ViewSize();
  laidOutFor_ = viewport != nullptr ? viewport->size() : engine::Vec2{0.0f, 0.0f};
  const bool horizontal = Horizontal();
  // The path swings across the middle of the view, leaving room for a stop and its stars at either side.
  const float swing = std::clamp(view.y * 0.5f - kStep * 0.75f, 0.0f, kMostSwing);
  const auto place = [&](float along, float across) {
    return horizontal ? engine::Vec2{along, across} : engine::Vec2{across, along};
  };
  const engine::Vec2 anchor = horizontal ? engine::Vec2{0.0f, 0.5f} : engine::Vec2{0.5f, 0.0f};
  const int first = FirstStopLevel();
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const Stop& stop = stops[i];
    const int level = first + static_cast<int>(i);
    const float along = kMargin + static_cast<float>(level) * kStep - scroll_;
    // A stop shows while its disc lies wholly inside the view.
    const float half = stop.rect->sizeDelta.y * 0.5f * kCurrentScale;
    const bool shown = level < levelCount_ && along - half >= 0.0f && along + half <= view.x;
    stop.rect->node()->SetActive(shown);
    if (!shown) continue;
    stop.rect->anchorMin = stop.rect->anchorMax = anchor;
    stop.rect->anchoredPosition = place(along, swing * PathX(level));
    const int won = stars_.Of(level);
    const bool current = level == current_;
    // The levels after the current one are locked, unless a loop over the last ones brought the player
    // back past levels already won.
    const bool locked = level > current_ && won == 0;
    const float scale = current ? kCurrentScale : 1.0f;
    stop.rect->node()->SetLocalScale({scale, scale, 1.0f});
    stop.disc->color = current ? kCurrentDisc : locked ? kLockedDisc : kWonDisc;
    stop.number->SetText(locked ? "" : std::to_string(level + 1));
    if (stop.lock != nullptr) stop.lock->node()->SetActive(locked);
    const engine::Vec2 toNext = place(kStep, swing * (PathX(level + 1) - PathX(level)));
    for (std::size_t d = 0; d < stop.trail.size(); ++d) {
      if (stop.trail[d] == nullptr) continue;
      stop.trail[d]->node()->SetActive(level + 1 < levelCount_);
      stop.trail[d]->anchoredPosition = toNext * (static_cast<float>(d + 1) / 3.0f) / scale;
    }
    for (int s = 0; s < kMostStars; ++s) {
      engine::Image* star = stop.stars[static_cast<std::size_t>(s)];
      star->node()->SetActive(!locked);
      star->sprite = s < won ? "star_yellow" : "star_blue";
    }
  }
}

int LevelMap::LevelAt(engine::Vec2 screenPoint) const {
  const int first = FirstStopLevel();
  for (std::size_t i = 0; i < stops.size(); ++i)
    if (stops[i].rect->node()->activeInHierarchy() && stops[i].rect->ContainsScreenPoint(screenPoint))
      return first + static_cast<int>(i);
  return -1;
}

void LevelMap::Tap(int levelIndex) {
  if (levelIndex < 0 || levelIndex >= levelCount_) return;
  if (levelIndex == current_) {
    if (onPlayCurrent) onPlayCurrent();
  } else if (stars_.Won(levelIndex)) {
    if (onReplay) onReplay(levelIndex);
  }
}

void LevelMap::Update() {
  // A window resized or a phone turned: the path is laid out again for the view's new shape.
  if (viewport != nullptr && viewport->size() != laidOutFor_) ScrollBy(0.0f);
  const engine::Input& input = engine::Input::Current();
  if (input.scrollThisFrame() != 0.0f) ScrollBy(input.scrollThisFrame() * kWheelStep);
  const engine::Vec2 pointer = input.pointerPosition();
  if (input.pointerPressedThisFrame() && viewport != nullptr && viewport->ContainsScreenPoint(pointer)) {
    dragging_ = true;
    dragTravel_ = 0.0f;
    lastPointer_ = pointer;
    return;
  }
  if (!dragging_) return;
  const engine::Vec2 step = pointer - lastPointer_;
  dragTravel_ += std::abs(step.x) + std::abs(step.y);
  lastPointer_ = pointer;
  // The path follows the finger: dragging it up (or left) brings the levels before into view.
  const float moved = Horizontal() ? step.x : step.y;
  if (moved != 0.0f) ScrollBy(-moved / PixelsPerUnit());
  if (!input.pointerReleasedThisFrame()) return;
  dragging_ = false;
  if (dragTravel_ < kTapSlop) Tap(LevelAt(pointer));
}

}  // namespace tenstack
