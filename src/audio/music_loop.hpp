#pragma once
// The music: a quiet loop of eight bars (a soft chord, a bass and a plucked arpeggio over C, A minor, F
// and G), made in code like the cues. It is played on from its score as the game asks for samples, so
// nothing is made before the first frame and the loop joins seamlessly.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/synth.hpp"

namespace tenstack::audio {

class MusicLoop {
 public:
  // The loop never goes above this (a quarter of full scale); a test plays it through to hold it there.
  static constexpr float kPeak = 0.25f;
  static constexpr int kBars = 8;
  static constexpr float kBarSeconds = 2.4f;  // four beats at 100 a minute

  explicit MusicLoop(int sampleRate);

  // Adds the next `count` samples of the loop to `out`, times `gain`.
  void Render(float* out, std::size_t count, float gain);
  std::int64_t length() const { return length_; }
  std::int64_t position() const { return position_; }

 private:
  struct Note {
    std::int64_t start;   // samples into the loop
    std::int64_t length;  // samples
    float frequency;
    float gain;
    float attack;  // seconds
    Wave wave;
    // A struck note dies away; a held one (the pad) swells and fades out at its end.
    bool held;
  };
  void Score();
  void AddNote(float startSeconds, float lengthSeconds, float semitones, float gain, float attack, Wave wave,
               bool held = false);
  void RenderSpan(float* out, std::int64_t from, std::int64_t to, float gain) const;

  int rate_;
  std::int64_t length_;
  std::int64_t position_ = 0;
  std::vector<Note> notes_;
};

}  // namespace tenstack::audio
