/*
 * Passes a cue or a buzz to the service in the static slot only when there is one and the player's
 * switch is on, so callers need no check of their own.
 */
#include "core/feedback.hpp"

#include <array>

#include "core/player_settings.hpp"

namespace tenstack {

namespace {
constexpr int kBuzzMilliseconds = 18;
}  // namespace

const char* CueName(Cue cue) {
  // Indexed by the Cue value, so the order must follow the enumeration.
  static constexpr std::array<const char*, kCueCount> kNames{"Touch",      "LaneTick",  "Release", "Land",
                                                             "Merge",      "ChainJump", "GroupOfTen",
                                                             "GoalCount",  "Win",       "Loss",    "CoinTick",
                                                             "Button"};
  const auto index = static_cast<std::size_t>(cue);
  return index < kNames.size() ? kNames[index] : "?";
}

namespace feedback {

void Play(Cue cue, int step) {
  FeedbackService* service = FeedbackService::instance;
  if (service != nullptr && settings::SoundOn()) service->Play(cue, step);
}

void Buzz() {
  FeedbackService* service = FeedbackService::instance;
  if (service != nullptr && service->CanVibrate() && settings::VibrationOn()) service->Vibrate(kBuzzMilliseconds);
}

// Tells only what the device can do; unlike Buzz, it does not ask for the player's switch.
bool CanVibrate() { return FeedbackService::instance != nullptr && FeedbackService::instance->CanVibrate(); }

}  // namespace feedback

}  // namespace tenstack
