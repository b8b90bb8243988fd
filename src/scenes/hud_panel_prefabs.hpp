#pragma once
// The HUD's panels over the game: the onboarding, the tutorial screens, the clear-cards panel and the
// finish panels, each wired into the canvas controller. Added in this order, later ones drawn on top.
#include "engine/interface/text_label.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/scene.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/tutorial_manager.hpp"

namespace tenstack::scenes::hud {

// A card on a panel, with a ribbon across its top edge that carries a title.
struct Card {
  engine::Node* node;
  engine::TextLabel* title;
};
Card MakeCard(engine::Scene& scene, engine::Node* parent, const char* name, engine::Vec2 size, engine::Color ribbon);

// The hand that shows the first throw, and the message panel above the board.
void AddOnboarding(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas, TutorialManager& tutorial);
void AddTutorialScreens(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas);
void AddClearCardsPanel(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas);
// The dim with the win panel (level line, stars, reward, next) and the fail panel (level line, reason,
// restart).
void AddFinishPanels(engine::Scene& scene, engine::Node* canvasNode, CanvasController& canvas);

}  // namespace tenstack::scenes::hud
