/*
 * Builds the game's HUD from nodes in code and hands the parts that change later to
 * CanvasController and UIController. AddHud drives it: it sets up the canvas and the curves, then
 * adds the game panel, the header, the overlays and the wide layout, while the helpers store
 * pointers to what they create in the controllers. Order matters twice: siblings added later lie
 * on top, and the wide layout looks elements up by name, so it runs once they exist. MakeGoalTile
 * and MakeConfetti build their pieces on request.
 */
#include "scenes/hud_prefabs.hpp"

#include <array>

#include "core/event_manager.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/interface/horizontal_layout_group.hpp"
#include "engine/interface/slider.hpp"
#include "engine/rendering/particle_system.hpp"
#include "engine/rendering/sprite_renderer.hpp"
#include "scenes/hud_feedback_prefabs.hpp"
#include "scenes/hud_map_prefabs.hpp"
#include "scenes/hud_panel_prefabs.hpp"
#include "scenes/hud_settings_prefabs.hpp"
#include "scenes/hud_wide_layout.hpp"
#include "scenes/hud_widgets.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/goal_image_handler.hpp"
#include "ui/lane_hint_handler.hpp"
#include "ui/number_format.hpp"
#include "ui/rotate.hpp"
#include "ui/tutorial_manager.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::scenes {

using namespace hud;
using engine::Vec2;

namespace {

constexpr Vec2 kReferenceScreen{1080.0f, 1920.0f};
// The header bar hangs this far below the top when it rests; the goals come under it.
constexpr float kHeaderHeight = 120.0f;
// Taken off the top of the goals' area. On a canvas 1920 units tall the top fifth is 384, which
// leaves 384 - 200 = 184 for the goals row of 150; a value above 234 would no longer leave room
// for it.
constexpr float kUnderHeader = 200.0f;
// The goals share the top fifth of the screen with the header.
constexpr float kTopBand = 0.8f;
// The header starts small and a little high, and settles into place.
constexpr float kHeaderStartLift = 60.0f;
// What taking a throw back costs.
constexpr float kUndoPrice = 100.0f;

void SetUpCanvas(engine::Node* canvasNode) {
  auto* canvas = canvasNode->GetComponent<engine::Canvas>();
  // Drawn over the board: the camera framing sets the board at a different depth on every screen shape.
  canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
  canvas->scaleMode = engine::CanvasScaleMode::ExpandToScreen;
  canvas->referenceResolution = kReferenceScreen;
}

// Builds two separate gauges and a label, hidden as one group through canvas.levelSlider. The
// first gauge fills by its image's fill amount, the second is a Slider that drives the rectangle
// given to it.
void AddLevelSlider(engine::Scene& scene, engine::Node* bar, CanvasController& canvas) {
  engine::Node* group = Hidden(Element(scene, bar, "LevelSlider", kBottom, {0.0f, -84.0f}, {720.0f, 64.0f}));
  canvas.levelSlider = group;
  engine::Node* track = Element(scene, group, "LevelFill", kLeft, {0.0f, 0.0f}, {420.0f, 26.0f});
  Picture(track, kPill, kShade);
  engine::Node* fill = Element(scene, track, "Fill", kFill, {0.0f, 0.0f}, {0.0f, 0.0f});
  canvas.sliderFillImage = Picture(fill, kPlain, kGreen);
  canvas.sliderFillImage->type = engine::ImageType::Filled;
  canvas.sliderFillImage->SetFillAmount(0.0f);

  engine::Node* word = Element(scene, group, "WordSlider", kLeft, {0.0f, -44.0f}, {400.0f, 23.88f});
  Picture(word, kPill, kShade);
  canvas.wordSlider = word->AddComponent<engine::Slider>();
  engine::Node* wordFill = Element(scene, word, "Fill", kFill, {0.0f, 0.0f}, {0.0f, 0.0f});
  Picture(wordFill, kPill, kSky);
  canvas.wordSlider->SetFillRect(wordFill->GetComponent<engine::RectTransform>());

  engine::Node* reach = Element(scene, group, "Reach", kRight, {0.0f, 0.0f}, {260.0f, 64.0f});
  canvas.reachBG = Picture(reach, kPill, kWhite);
  canvas.reachText = Caption(scene, reach, "Reach 0", 38.0f);
}

// The header is created in the state its entrance starts from, 60 units above its rest place and
// scaled to nothing, so it stays invisible until canvas.header is scaled up.
void AddHeader(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas) {
  const Vec2 start = CanvasController::kHeaderRestPosition + Vec2(0.0f, kHeaderStartLift);
  engine::Node* header = Element(scene, canvasNode, "Header", kTopStretch, start, {0.0f, kHeaderHeight});
  header->SetLocalScale({0.0f, 0.0f, 1.0f});
  canvas.header = header->GetComponent<engine::RectTransform>();
  // The header rests off centre by its authored x; its bar makes up for it.
  engine::Node* bar = Element(scene, header, "HeaderBar", kFill, {-CanvasController::kHeaderRestPosition.x, 0.0f},
                              {-60.0f, 0.0f});

  // The callbacks capture the controller that the reference stands for, not the parameter, so they
  // stay valid after this function returns for as long as the controller lives.
  engine::Button* restart = MakeButton(scene, bar, "RestartButton", kLeft, {0.0f, 0.0f}, {116.0f, 116.0f}, kWhite,
                                       [&canvas] { canvas.OnClickHeaderRestart(); });
  canvas.restartBG = restart->node()->GetComponent<engine::Image>();
  Picture(Element(scene, restart->node(), "Icon", kCentre, {0.0f, 4.0f}, {80.0f, 80.0f}), "icon_retry", kWhite);
  AddSettingsButton(scene, bar, canvas);

  // The level pill opens the level map; its star says so.
  engine::Button* level = MakeButton(scene, bar, "LevelInfo", kCentre, {0.0f, 0.0f}, {360.0f, 100.0f}, kShade,
                                     [&canvas] { canvas.OpenLevelMap(); });
  level->node()->GetComponent<engine::Image>()->sprite = kPill;
  Picture(Element(scene, level->node(), "MapStar", kLeft, {8.0f, 0.0f}, {76.0f, 76.0f}), "star_yellow", kWhite);
  canvas.levelInfo = Label(Element(scene, level->node(), "Text", kFill, {34.0f, 0.0f}, {-76.0f, 0.0f}), "Level 1", 56.0f);
  canvas.hasLevelInfo = true;

  engine::Node* purse = Element(scene, bar, "Currency", kRight, {0.0f, 0.0f}, {280.0f, 92.0f});
  canvas.currencyObj = purse;
  canvas.currencyBG = Picture(purse, kPill, kWhite);
  Picture(Element(scene, purse, "Coin", kLeft, {-26.0f, 0.0f}, {112.0f, 112.0f}), "coin", kWhite);
  engine::Node* amount = Element(scene, purse, "Amount", kFill, {38.0f, 0.0f}, {-96.0f, 0.0f});
  amount->SetLocalScale({CanvasController::kCurrencyRestScale, CanvasController::kCurrencyRestScale, 1.0f});
  canvas.currencyText = Label(amount, "0", 68.0f);
  canvas.hasCurrency = true;

  AddLevelSlider(scene, bar, canvas);
}

void AddTipButton(engine::Scene& scene, engine::Node* row, CanvasController& canvas) {
  engine::Button* tip = MakeButton(scene, row, "TipButton", kRight, {0.0f, 8.0f}, {150.0f, 134.0f}, kSky,
                                   [&canvas] { canvas.OnClickTipButton(); });
  canvas.tipButton = tip->node();
  // Read back from the element instead of repeating the numbers. The wide layout lists the same
  // offset of 0, 8 for the tip and leaves its position alone, so this rest place holds in both
  // layouts.
  canvas.tipButtonRest = tip->node()->GetComponent<engine::RectTransform>()->anchoredPosition;
  Picture(Element(scene, tip->node(), "Bulb", kCentre, {0.0f, 14.0f}, {100.0f, 100.0f}), "bulb", kWhite);
  AddPriceTag(scene, tip->node(), CanvasController::kSpendPrice);
}

// The undo control rests in the lower left corner, under the thumb, with the line of its refusals beside it.
void AddUndoButton(engine::Scene& scene, engine::Node* panel, CanvasController& canvas) {
  // The controller and the price tag below take the same constant, so the price shown matches the
  // one the controller holds.
  canvas.undoPrice = kUndoPrice;
  // All three points are the lower left corner, so the offset places the button's own corner: it
  // covers 40 to 190 across and 70 to 204 up.
  const Anchors corner{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
  engine::Button* undo = MakeButton(scene, panel, "UndoButton", corner, {40.0f, 70.0f}, {150.0f, 134.0f}, kSky,
                                    [&canvas] { canvas.OnClickUndoButton(); });
  canvas.undoButton = undo->node();
  canvas.undoButtonRest = undo->node()->GetComponent<engine::RectTransform>()->anchoredPosition;
  Picture(Element(scene, undo->node(), "Arrow", kCentre, {0.0f, 14.0f}, {96.0f, 96.0f}), "icon_undo", kWhite);
  AddPriceTag(scene, undo->node(), kUndoPrice);
  // The pivot is the middle of the line's left edge. 190 + 20 = 210 leaves a gap of 20 beside the
  // button, and 70 + 134 / 2 = 137 centres the line on it.
  const Anchors besideIt{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.5f}};
  engine::Node* line = Hidden(Element(scene, panel, "UndoRefusal", besideIt, {210.0f, 137.0f}, {520.0f, 60.0f}));
  Picture(line, kPill, kInk);
  canvas.undoRefusalText = Label(line, "", 36.0f);
}

void AddGamePanel(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas, UIController& goals) {
  engine::Node* panel = Layer(scene, canvasNode, "GamePanel");
  canvas.gamePanel = panel;
  // The space between the header and the edge of the top fifth, with the goals row in its middle.
  const Anchors band{{0.0f, kTopBand}, {1.0f, 1.0f}, {0.5f, 0.0f}};
  engine::Node* area = Element(scene, panel, "GoalsArea", band, {0.0f, 0.0f}, {0.0f, -kUnderHeader});
  engine::Node* row = Element(scene, area, "GoalsRow", kCentre, {0.0f, 0.0f}, {1020.0f, 150.0f});

  engine::Node* card = Element(scene, row, "GoalsCard", kLeft, {0.0f, 0.0f}, {840.0f, 150.0f});
  Picture(card, kPanel, kCard);
  engine::Node* moves = Element(scene, card, "Moves", kLeft, {14.0f, 0.0f}, {190.0f, 122.0f});
  Picture(moves, kPanel, kNavy);
  Label(Element(scene, moves, "Caption", kTop, {0.0f, -8.0f}, {190.0f, 40.0f}), "Moves", 30.0f);
  goals.movesText = Label(Element(scene, moves, "MovesText", kBottom, {0.0f, 8.0f}, {190.0f, 78.0f}), "", 66.0f);
  AddMovesWarning(moves);

  goals.goalGrid = Element(scene, card, "GoalGrid", kFill, {110.0f, 0.0f}, {-240.0f, 0.0f});
  auto* goalRow = goals.goalGrid->AddComponent<engine::HorizontalLayoutGroup>();
  goalRow->spacing = 40.0f;
  // The card leaves 840 - 240 = 600 units for the goals. Four tiles of 104 with three gaps of 40
  // take 536 and fit; five take 680 and are shrunk.
  goalRow->shrinkToFit = true;  // more goals than the card holds at full size: smaller tiles
  goals.goalImage = MakeGoalTile;

  AddTipButton(scene, row, canvas);
  AddTipRefusal(scene, row, canvas);
  AddUndoButton(scene, panel, canvas);
}

// The tip's highlight: a glowing strip along the lane and a star spinning over its entry cell.
void AddLaneHint(engine::Scene& scene) {
  engine::Node* root = scene.CreateNode("LaneHint");
  auto* hint = root->AddComponent<LaneHintHandler>();
  engine::Node* strip = Hidden(scene.CreateNode("Highlight", root));
  // A sprite stands upright in the XY plane; a quarter turn about X lays it flat on the board.
  strip->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  hint->laneHighlight = strip->AddComponent<engine::SpriteRenderer>();
  hint->laneHighlight->sprite = "lane_hint";
  hint->laneHighlight->size = {0.92f, 1.0f};
  // White, unlike any disk colour.
  hint->laneHighlight->color = {1.0f, 1.0f, 1.0f, 0.7f};
  // Strip and marker are hidden one by one while the root stays active, so the handler on the root
  // keeps running and can show either.
  engine::Node* marker = Hidden(scene.CreateNode("Marker", root));
  marker->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto* star = marker->AddComponent<engine::SpriteRenderer>();
  star->sprite = "hint_star";
  star->size = {0.9f, 0.9f};
  star->color = {1.0f, 1.0f, 1.0f, 1.0f};
  // Seen at once: over the board's stacks and the current cell, whichever stands in front of it.
  star->inFront = true;
  marker->AddComponent<Rotate>();
  hint->entryMarker = marker;
}

void SetUpCurves(CanvasController& canvas) {
  // Opening overshoots a little and settles; closing swells a little, then shrinks away.
  canvas.scaleUpCurve = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 2.0f}, {0.7f, 1.08f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  canvas.scaleDownCurve = engine::AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {0.25f, 1.06f, 0.0f, 0.0f}, {1.0f, 0.0f, -2.0f, 0.0f}});
}

}  // namespace

// The tag is a child of the control, so it moves and hides with it. The text is formatted once,
// here, and does not follow later price changes.
void AddPriceTag(engine::Scene& scene, engine::Node* control, float price) {
  engine::Node* tag = Element(scene, control, "Price", kBottom, {0.0f, -24.0f}, {132.0f, 52.0f});
  Picture(tag, kPill, kInk);
  Picture(Element(scene, tag, "Coin", kLeft, {-10.0f, 0.0f}, {60.0f, 60.0f}), "coin", kWhite);
  Label(Element(scene, tag, "Amount", kFill, {20.0f, 0.0f}, {-44.0f, 0.0f}), FormatNumber(price), 34.0f);
}

// The centre placement is only a start: in the goal grid the layout group positions the tile. The
// handler receives the parts that change: the count, the check mark and the symbol.
engine::Node* MakeGoalTile(engine::Scene& scene, engine::Node* parent) {
  engine::Node* tile = Element(scene, parent, "GoalTile", kCentre, {0.0f, 0.0f}, {104.0f, 104.0f});
  Picture(tile, kPlain, kWhite);
  engine::Node* count = Element(scene, tile, "Count", kBottomRight, {-6.0f, 8.0f}, {70.0f, 50.0f});
  Picture(count, kPill, kInk);
  auto* text = Label(count, "", 36.0f);
  // Shares the lower right corner with the count and is created after it, so it covers the badge
  // when shown.
  engine::Node* check = Hidden(Element(scene, tile, "Check", kBottomRight, {-8.0f, 10.0f}, {64.0f, 64.0f}));
  Picture(check, "check", kWhite);
  auto* handler = tile->AddComponent<GoalImageHandler>();
  handler->goalText = text;
  handler->checkIcon = check;
  handler->symbolImage = AddGoalSymbol(scene, tile);
  return tile;
}

// Each particle system here carries one texture and one start colour, so the six pairs get a
// system each under a common root. With 22 pieces apiece, a burst throws 6 x 22 = 132.
engine::Node* MakeConfetti(engine::Scene& scene, engine::Node* parent) {
  struct Piece {
    const char* texture;
    engine::Color colour;
  };
  constexpr std::array<Piece, 6> kPieces{{{"particle_flake", {0.98f, 0.84f, 0.20f, 1}},
                                          {"particle_plus", {0.93f, 0.30f, 0.36f, 1}},
                                          {"particle_flake", {0.25f, 0.60f, 0.96f, 1}},
                                          {"particle_star", {0.40f, 0.82f, 0.35f, 1}},
                                          {"particle_plus", {0.96f, 0.50f, 0.78f, 1}},
                                          {"particle_star", {1.0f, 1.0f, 1.0f, 1}}}};
  engine::Node* root = scene.CreateNode("Confetti", parent);
  for (const Piece& piece : kPieces) {
    auto* particles = scene.CreateNode("Pieces", root)->AddComponent<engine::ParticleSystem>();
    particles->material->mainTexture = piece.texture;
    particles->startColor = engine::ParticleColor::FromColor(piece.colour);
    // White leaves the start colour as it is; the second list is opacity against life. Pieces stay
    // solid for 0.6 x 1.8 = 1.08 seconds and fade out over the last 0.72.
    particles->colorOverLifetime = engine::Gradient({{kWhite, 0.0f}, {kWhite, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.6f}, {0.0f, 1.0f}});
    particles->burstCount = 22;
    particles->duration = 2.0f;
    particles->startLifetime = 1.8f;
    particles->startSpeed = 4.5f;
    particles->startSize = 0.32f;
  }
  return root;
}

void AddHud(engine::Scene& scene, engine::Node* canvasNode) {
  // Both parts must be on the node already: the references are bound here, and the buttons go on
  // using the canvas controller later.
  auto& canvas = *canvasNode->GetComponent<CanvasController>();
  auto& goals = *canvasNode->GetComponent<UIController>();
  auto& tutorial = *scene.CreateNode("TutorialManager")->AddComponent<TutorialManager>();
  SetUpCanvas(canvasNode);
  SetUpCurves(canvas);

  // Later siblings are drawn over earlier ones.
  AddGamePanel(scene, canvasNode, canvas, goals);
  AddHeader(scene, canvasNode, canvas);
  AddOnboarding(scene, canvasNode, canvas, tutorial);
  AddTutorialScreens(scene, canvasNode, canvas);
  AddClearCardsPanel(scene, canvasNode, canvas);
  AddConfirmRestartPanel(scene, canvasNode, canvas);
  AddFinishPanels(scene, canvasNode, canvas);
  AddLevelMap(scene, canvasNode, canvas);
  // It stops touches for the layers added before it, while those added after stay usable. It is
  // not hidden on creation, so it blocks from the start.
  engine::Node* blocking = Layer(scene, canvasNode, "BlockingPanel");
  Picture(blocking, kPlain, kInvisible, true);
  canvas.blockingPanel = blocking;
  // The pause answers at every moment, the level's opening and finish included, and so do the settings
  // it opens.
  AddPausePanel(scene, canvasNode, canvas);
  AddSettingsPanel(scene, canvasNode, canvas);
  // Runs after the panels because it finds its elements by path; a listed element added below this
  // line would be reported as absent and get no wide place.
  AddWideLayout(canvasNode);

  AddLaneHint(scene);
}

}  // namespace tenstack::scenes
