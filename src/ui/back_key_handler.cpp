/*
 * Checks each frame whether the back key was pressed and passes the press to the canvas, if there
 * is one.
 */
#include "ui/back_key_handler.hpp"

#include "engine/input.hpp"
#include "ui/canvas_controller.hpp"

namespace tenstack {

void BackKeyHandler::Update() {
  if (!engine::Input::Current().backPressedThisFrame()) return;
  if (CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController")) canvas->OnBackKey();
}

}  // namespace tenstack
