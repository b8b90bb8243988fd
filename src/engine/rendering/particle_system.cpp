/*
 * Runs an effect's clock: Play starts it from zero, Update adds each frame's time while it plays,
 * and stopping or disabling freezes the elapsed time without resetting it.
 */
#include "engine/rendering/particle_system.hpp"

#include <utility>

#include "engine/time.hpp"

namespace engine {

ParticleColor ParticleColor::FromColor(const Color& color) {
  ParticleColor result;
  result.color = color;
  return result;
}

ParticleColor ParticleColor::FromGradient(Gradient gradient) {
  ParticleColor result;
  result.mode = Mode::Gradient;
  result.gradient = std::move(gradient);
  return result;
}

Color ParticleColor::Evaluate(float fractionOfDuration) const {
  return mode == Mode::Gradient ? gradient.Evaluate(fractionOfDuration) : color;
}

void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0.0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Update() {
  if (!playing_) return;
  elapsed_ += static_cast<double>(Time::deltaTime());
  // A looping system's elapsed_ is not wrapped and grows past duration; otherwise, the first
  // update at or past duration ends play.
  if (!looping && elapsed_ >= static_cast<double>(duration)) playing_ = false;
}

}  // namespace engine
