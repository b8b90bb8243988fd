/*
 * Builds the refusal line, the moves warning and two card panels, and ties them to the
 * CanvasController in both directions: the nodes and labels it must show are stored in its fields,
 * and the buttons call its methods. The button callbacks hold the controller by reference, so it
 * has to outlive the buttons. The line and both panels start hidden.
 */
#include "scenes/hud_feedback_prefabs.hpp"

#include <functional>
#include <utility>

#include "scenes/hud_panel_prefabs.hpp"
#include "scenes/hud_widgets.hpp"
#include "ui/back_key_handler.hpp"
#include "ui/moves_warning.hpp"

namespace tenstack::scenes::hud {

namespace {
// A button of a stacked column on a card, counted from its bottom.
engine::Button* ColumnButton(engine::Scene& scene, engine::Node* card, const char* name, const char* word, int fromBottom,
                             engine::Color colour, std::function<void()> onClick) {
  // Buttons are 130 high and start 160 apart, which leaves a gap of 30. Index 0 sits at 56 and
  // index 3 at 536, so a column of four ends at 666 and a card must be taller than that, with room
  // for its title.
  const engine::Vec2 place{0.0f, 56.0f + 160.0f * static_cast<float>(fromBottom)};
  engine::Button* button = MakeButton(scene, card, name, kBottom, place, {480.0f, 130.0f}, colour, std::move(onClick));
  Caption(scene, button->node(), word, 54.0f);
  return button;
}
}  // namespace

void AddTipRefusal(engine::Scene& scene, engine::Node* tipRow, CanvasController& canvas) {
  // Under the tip control, right-aligned with it, clear of the board's stacks below the goals row.
  engine::Node* line = Hidden(Element(scene, tipRow, "TipRefusal", kBottomRight, {-250.0f, -44.0f}, {500.0f, 60.0f}));
  Picture(line, kPill, kInk);
  // Starts empty; the controller holds the label and so can supply the reason.
  canvas.tipRefusalText = Label(line, "", 36.0f);
}

void AddMovesWarning(engine::Node* movesBox) { movesBox->AddComponent<MovesWarning>(); }

void AddConfirmRestartPanel(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas) {
  engine::Node* panel = Hidden(DimLayer(scene, canvasNode, "ConfirmRestartPanel"));
  canvas.confirmRestartPanel = panel;
  Card card = MakeCard(scene, panel, "Card", {820.0f, 620.0f}, kRed);
  card.title->SetText("Restart?");
  Label(Element(scene, card.node, "Message", kTop, {0.0f, -120.0f}, {720.0f, 120.0f}),
        "This level starts again from the beginning.", 44.0f, kInk);
  ColumnButton(scene, card.node, "KeepPlayingButton", "Keep playing", 0, kSky, [&canvas] { canvas.CancelRestart(); });
  ColumnButton(scene, card.node, "RestartButton", "Restart", 1, kRed, [&canvas] { canvas.ConfirmRestart(); });
}

void AddPausePanel(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas) {
  engine::Node* panel = Hidden(DimLayer(scene, canvasNode, "PausePanel"));
  canvas.pausePanel = panel;
  Card card = MakeCard(scene, panel, "Card", {820.0f, 920.0f}, kNavy);
  card.title->SetText("Paused");
  ColumnButton(scene, card.node, "QuitButton", "Quit", 0, kRed, [&canvas] { canvas.QuitFromPause(); });
  ColumnButton(scene, card.node, "RestartButton", "Restart", 1, kSky, [&canvas] { canvas.RestartFromPause(); });
  ColumnButton(scene, card.node, "SettingsButton", "Settings", 2, kSky, [&canvas] { canvas.SettingsFromPause(); });
  ColumnButton(scene, card.node, "ResumeButton", "Resume", 3, kGreen, [&canvas] { canvas.ResumeFromPause(); });
  // Goes on the canvas node and not on the pause panel, because the panel is hidden during play
  // and the handler is what the back key needs then.
  canvasNode->AddComponent<BackKeyHandler>();
}

}  // namespace tenstack::scenes::hud
