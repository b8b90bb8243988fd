/*
 * Builds the settings part of the HUD: the button that opens the panel, the panel with its four
 * switches, and the symbol image of a goal tile. Nothing here reads or stores a setting. The
 * buttons call CanvasController, and the rows register their switch pictures and knobs in
 * canvas.settingSwitches, through which the controller can show each state.
 */
#include "scenes/hud_settings_prefabs.hpp"

#include "core/player_settings.hpp"
#include "scenes/hud_widgets.hpp"

namespace tenstack::scenes::hud {

using engine::Vec2;

namespace {

constexpr float kRowHeight = 150.0f;
constexpr Vec2 kSwitchSize{190.0f, 96.0f};
constexpr float kKnobSize = 80.0f;

// One line of the panel: the switch's name on the left, the switch on the right.
void AddSwitchRow(engine::Scene& scene, engine::Node* rows, const char* key, const char* word, int index,
                  CanvasController& canvas) {
  engine::Node* row =
      Element(scene, rows, key, kTop, {0.0f, -static_cast<float>(index) * kRowHeight}, {720.0f, kRowHeight});
  Label(Element(scene, row, "Name", kLeft, {0.0f, 0.0f}, {520.0f, kRowHeight}), word, 54.0f, kInk,
        engine::TextAlignment::Left);
  // The callback copies the key's pointer, not its text, so the text must outlive the switch. The
  // knob starts centred, neither on nor off, until a state is applied.
  engine::Button* toggle = MakeButton(scene, row, "Switch", kRight, {0.0f, 0.0f}, kSwitchSize, kSoftInk,
                                      [&canvas, key] { canvas.ToggleSetting(key); });
  toggle->node()->GetComponent<engine::Image>()->sprite = kPill;
  engine::Node* knob = Element(scene, toggle->node(), "Knob", kCentre, {0.0f, 0.0f}, {kKnobSize, kKnobSize});
  Picture(knob, "circle", kWhite);
  // Entries follow the order of the calls, and each carries its row as well as the switch, so a
  // whole line can be reached later.
  canvas.settingSwitches.push_back({key, row, toggle->node()->GetComponent<engine::Image>(),
                                    knob->GetComponent<engine::RectTransform>()});
}

}  // namespace

void AddSettingsButton(engine::Scene& scene, engine::Node* bar, CanvasController& canvas) {
  // 136 is the restart control's 116 units plus a gap of 20.
  engine::Button* button = MakeButton(scene, bar, "SettingsButton", kLeft, {136.0f, 0.0f}, {116.0f, 116.0f}, kNavy,
                                      [&canvas] { canvas.OpenSettingsPanel(); });
  Picture(Element(scene, button->node(), "Icon", kCentre, {0.0f, 2.0f}, {86.0f, 86.0f}), "icon_settings", kWhite);
}

void AddSettingsPanel(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas) {
  engine::Node* panel = Hidden(DimLayer(scene, canvasNode, "SettingsPanel"));
  canvas.settingsPanel = panel;
  // Above the middle, clear of the current cell at the bottom of the board.
  engine::Node* card = Element(scene, panel, "Card", kCentre, {0.0f, 200.0f}, {860.0f, 1010.0f});
  Picture(card, kPanel, kCard);
  engine::Node* ribbon = Element(scene, card, "Ribbon", kTop, {0.0f, 56.0f}, {740.0f, 132.0f});
  Picture(ribbon, kButton, kNavy);
  Caption(scene, ribbon, "Settings", 66.0f);

  // The height is for exactly four rows; a fifth needs a larger count here, the next index and a
  // taller card.
  engine::Node* rows = Element(scene, card, "Switches", kTop, {0.0f, -130.0f}, {720.0f, 4 * kRowHeight});
  AddSwitchRow(scene, rows, settings::kSound, "Sound", 0, canvas);
  AddSwitchRow(scene, rows, settings::kMusic, "Music", 1, canvas);
  AddSwitchRow(scene, rows, settings::kVibration, "Vibration", 2, canvas);
  AddSwitchRow(scene, rows, settings::kColourSymbols, "Colour symbols", 3, canvas);

  engine::Button* close = MakeButton(scene, card, "CloseButton", kBottom, {0.0f, 56.0f}, {480.0f, 140.0f}, kGreen,
                                     [&canvas] { canvas.CloseSettingsPanel(); });
  Caption(scene, close->node(), "Close", 64.0f);
}

// The pivot is the symbol's centre, 20 units in from the corner on both axes. At 62 units across
// it spans -11 to 51, so it sticks out of the tile by 11.
engine::Image* AddGoalSymbol(engine::Scene& scene, engine::Node* tile) {
  const Anchors topLeft{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}};
  return Picture(Hidden(Element(scene, tile, "Symbol", topLeft, {20.0f, -20.0f}, {62.0f, 62.0f})), kPlain, kWhite);
}

}  // namespace tenstack::scenes::hud
