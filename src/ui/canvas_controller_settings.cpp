// The settings panel of the canvas controller: opened from the header, it shows a switch for each of the
// player's settings and keeps every change in the store at once.
#include <string_view>
#include <utility>

#include "core/feedback.hpp"
#include "core/player_settings.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/colour_symbols.hpp"

namespace tenstack {

namespace {
// Where the knob rests at either end of its track.
constexpr float kKnobTravel = 46.0f;
constexpr engine::Color kOnTrack{0.35f, 0.76f, 0.25f, 1.0f};
constexpr engine::Color kOffTrack{0.62f, 0.66f, 0.75f, 1.0f};
}  // namespace

void CanvasController::OpenSettingsPanel() {
  if (settingsPanel == nullptr) return;
  RefreshSettingSwitches();
  ActivateObject(settingsPanel, true);
}

void CanvasController::CloseSettingsPanel() {
  ActivateObject(settingsPanel, false);
  // Opened from the pause panel: back into it.
  if (std::exchange(settingsFromPause_, false)) ActivateObject(pausePanel, true);
}

bool CanvasController::SettingsPanelOpen() const { return settingsPanel != nullptr && settingsPanel->activeSelf(); }

void CanvasController::ToggleSetting(const char* key) {
  settings::Set(key, !settings::Get(key));
  RefreshSettingSwitches();
  if (std::string_view(key) == settings::kColourSymbols) RefreshColourSymbols();
  // A vibration switched on is felt at once.
  if (std::string_view(key) == settings::kVibration) feedback::Buzz();
}

void CanvasController::RefreshSettingSwitches() {
  // The rows shown stand one under the other from the top.
  float top = 0.0f;
  for (const SettingSwitch& line : settingSwitches) {
    // Only a device that can vibrate offers the vibration.
    if (std::string_view(line.key) == settings::kVibration) line.row->SetActive(feedback::CanVibrate());
    if (auto* rect = line.row->GetComponent<engine::RectTransform>(); rect && line.row->activeSelf()) {
      rect->anchoredPosition = {0.0f, top};
      top -= rect->sizeDelta.y;
    }
    const bool on = settings::Get(line.key);
    if (line.track) line.track->color = on ? kOnTrack : kOffTrack;
    if (line.knob) line.knob->anchoredPosition = {on ? kKnobTravel : -kKnobTravel, 0.0f};
  }
}

}  // namespace tenstack
