/*
 * Builds the level map's screen and hands its parts to the LevelMap component. AddLevelMap makes
 * the hidden layer, a view between the top bar and the play button, a fixed set of stops inside
 * that view, and then the bar and the button over it. The stops are made hidden and without a
 * number; LevelMap holds pointers to their pieces. The click handlers keep a reference to the
 * canvas controller, so it must outlive the map's nodes.
 */
#include "scenes/hud_map_prefabs.hpp"

#include <string>

#include "scenes/hud_widgets.hpp"
#include "ui/level_map.hpp"

namespace tenstack::scenes::hud {

using engine::Vec2;

namespace {

constexpr engine::Color kMapGround{0.52f, 0.80f, 0.56f, 1.0f};
constexpr engine::Color kPathDot{1.0f, 1.0f, 1.0f, 0.6f};
constexpr float kPathDotSize = 30.0f;
constexpr float kBarHeight = 210.0f;
constexpr float kPlayHeight = 230.0f;
// Enough stops for the tallest screen: the view holds at most this many at once.
constexpr int kStops = 24;
constexpr float kStopSize = 150.0f;
constexpr float kMapStarSize = 58.0f;

void AddBar(engine::Scene& scene, engine::Node* map, CanvasController& canvas, LevelMap& levels) {
  engine::Node* bar = Element(scene, map, "Bar", kTopStretch, {0.0f, 0.0f}, {0.0f, kBarHeight});
  Picture(bar, kPlain, kNavy, true);
  engine::Button* back = MakeButton(scene, bar, "BackButton", kLeft, {30.0f, 0.0f}, {220.0f, 120.0f}, kSky,
                                    [&canvas] { canvas.CloseLevelMap(); });
  Caption(scene, back->node(), "Back", 54.0f);
  Label(Element(scene, bar, "Title", kCentre, {0.0f, 0.0f}, {400.0f, 120.0f}), "Levels", 72.0f);
  engine::Node* total = Element(scene, bar, "Total", kRight, {-30.0f, 0.0f}, {330.0f, 110.0f});
  Picture(total, kPill, kShade);
  Picture(Element(scene, total, "Star", kLeft, {6.0f, 0.0f}, {96.0f, 96.0f}), "star_yellow", kWhite);
  // The box is 330 - 104 = 226 wide and shifted by 46, so it runs from 98 to 324 in the pill,
  // starting about where the star's picture ends (102).
  levels.totalText = Label(Element(scene, total, "Count", kFill, {46.0f, 0.0f}, {-104.0f, 0.0f}), "0", 40.0f);
}

void AddStop(engine::Scene& scene, engine::Node* path, LevelMap& levels) {
  // The anchor is the middle of the view's bottom edge and the pivot the stop's own centre, so a
  // stop's position is its centre, measured up from the bottom of the view.
  const Anchors onPath{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}};
  engine::Node* node = Hidden(Element(scene, path, "Stop", onPath, {0.0f, 0.0f}, {kStopSize, kStopSize}));
  LevelMap::Stop stop;
  stop.rect = node->GetComponent<engine::RectTransform>();
  // The dots that lead on to the next stop, drawn under the disc.
  for (engine::RectTransform*& dot : stop.trail) {
    engine::Node* at = Element(scene, node, "PathDot", kCentre, {0.0f, 0.0f}, {kPathDotSize, kPathDotSize});
    Picture(at, "map_stop", kPathDot);
    // `dot` is a reference into stop.trail, so this fills the stop's own slot.
    dot = at->GetComponent<engine::RectTransform>();
  }
  engine::Node* disc = Element(scene, node, "Disc", kFill, {0.0f, 0.0f}, {0.0f, 0.0f});
  stop.disc = Picture(disc, "map_stop", kWhite);
  stop.number = Label(Element(scene, node, "Number", kFill, {0.0f, 6.0f}, {0.0f, 0.0f}), "", 60.0f);
  stop.lock = Picture(Hidden(Element(scene, node, "Lock", kCentre, {0.0f, 0.0f}, {80.0f, 80.0f})), "map_lock",
                      {1.0f, 1.0f, 1.0f, 0.9f});
  for (int s = 0; s < kMostStars; ++s) {
    // A little arc under the disc, the middle star lowest.
    const float x = static_cast<float>(s - 1) * 54.0f;
    // For s = 0, 1, 2 the places are (-54, -72), (0, -88) and (54, -72). The formula centres on s
    // = 1, so it suits three stars.
    const float y = s == 1 ? -88.0f : -72.0f;
    engine::Node* star = Element(scene, node, "Star", kCentre, {x, y}, {kMapStarSize, kMapStarSize});
    stop.stars[static_cast<std::size_t>(s)] = Picture(star, "star_blue", kWhite);
  }
  // The stop is copied into the list, so its pointers must all be filled in by now.
  levels.stops.push_back(stop);
}

}  // namespace

void AddLevelMap(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas) {
  engine::Node* map = Hidden(Layer(scene, canvasNode, "LevelMapPanel"));
  Picture(map, kPlain, kMapGround, true);
  canvas.levelMapPanel = map;
  auto* levels = map->AddComponent<LevelMap>();

  // Stretched over the whole map, then cut by both bars' heights: 210 + 230 = 440 units shorter
  // and moved up by (230 - 210) / 2 = 10. On a map H high the view runs from 230 to H - 210.
  const Anchors between{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}};
  engine::Node* view = Element(scene, map, "View", between, {0.0f, (kPlayHeight - kBarHeight) * 0.5f},
                               {0.0f, -(kBarHeight + kPlayHeight)});
  levels->viewport = view->GetComponent<engine::RectTransform>();
  for (int i = 0; i < kStops; ++i) AddStop(scene, view, *levels);

  // Added after the view so that the bar and the play button are drawn over stops that reach past
  // its edges.
  AddBar(scene, map, canvas, *levels);
  engine::Button* play = MakeButton(scene, map, "PlayButton", kBottom, {0.0f, 40.0f}, {560.0f, 150.0f}, kGreen,
                                    [&canvas] { canvas.PlayProgressLevel(); });
  levels->playText = Caption(scene, play->node(), "Play", 60.0f);
  levels->onPlayCurrent = [&canvas] { canvas.PlayProgressLevel(); };
  levels->onReplay = [&canvas](int level) { canvas.ReplayLevel(level); };
}

}  // namespace tenstack::scenes::hud
