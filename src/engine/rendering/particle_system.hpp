#pragma once
// A particle effect as data for the window to draw: what it emits and for how long. Nothing is simulated
// here beyond the clock: a system plays from Play (or from being enabled, when it plays on enable) and,
// unless it loops, stops by itself once its duration has passed. Its burst is emitted when it starts
// playing; the window derives the particles from the time since then.
#include <memory>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/rendering/gradient.hpp"
#include "engine/rendering/material.hpp"
#include "engine/scene_revision.hpp"

namespace engine {

// The colour particles are born with: one colour, or a gradient sampled at the moment of emission as a
// fraction of the system's duration.
struct ParticleColor {
  enum class Mode { Color, Gradient };
  Mode mode = Mode::Color;
  Color color{1, 1, 1, 1};
  Gradient gradient;

  static ParticleColor FromColor(const Color& color);
  static ParticleColor FromGradient(Gradient gradient);
  Color Evaluate(float fractionOfDuration) const;
};

class ParticleSystem : public Component {
 public:
  ParticleSystem() : Component(ComponentKind::ParticleSystem) {}
  ParticleColor startColor;
  // The colour-over-lifetime module: while enabled, colorOverLifetime multiplies a particle's colour over
  // its life, 0 at birth to 1 at death; white changes nothing. Disabled, particles keep their start colour.
  bool colorOverLifetimeEnabled = true;
  Gradient colorOverLifetime;
  int burstCount = 10;
  // Seconds.
  float duration = 1.0f;
  bool looping = false;
  bool playOnEnable = true;
  float startLifetime = 1.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  // The material of the particles' renderer; effects that share one are changed together.
  Tracked<std::shared_ptr<Material>> material{std::make_shared<Material>()};

  // Starts again from the beginning, emitting the burst.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds since the system last started playing.
  float time() const { return static_cast<float>(elapsed_); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool playing_ = false;
  // Summed in double so that a duration ends on the frame the frame clock reaches it.
  double elapsed_ = 0.0;
};

}  // namespace engine
