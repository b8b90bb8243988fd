#include "audio/music_loop.hpp"

#include <algorithm>
#include <array>

namespace tenstack::audio {

namespace {

constexpr float kBeat = MusicLoop::kBarSeconds / 4.0f;

// A bar's chord: its three tones for the pad (semitones above A4, around middle C) and its root for the bass.
struct Chord {
  std::array<float, 3> tones;
  float bassRoot;
};
constexpr std::array<Chord, 4> kChords{{
    {{-9.0f, -5.0f, -2.0f}, -21.0f},    // C: C4 E4 G4, C3
    {{-12.0f, -9.0f, -5.0f}, -24.0f},   // A minor: A3 C4 E4, A2
    {{-16.0f, -12.0f, -9.0f}, -28.0f},  // F: F3 A3 C4, F2
    {{-14.0f, -10.0f, -7.0f}, -26.0f},  // G: G3 B3 D4, G2
}};

// The arpeggio's eighths, as indexes into the chord's tones an octave up (3 is the root an octave higher):
// rising in the first four bars, falling in the last four.
constexpr std::array<int, 8> kRising{0, 1, 2, 1, 0, 1, 2, 3};
constexpr std::array<int, 8> kFalling{3, 2, 1, 2, 3, 2, 1, 0};

// A held note loses about 8 dB over its length and fades out over its last 0.3 s; a struck one dies away.
constexpr float kHeldDecay = 1.0f, kHeldRelease = 0.3f, kStruckDecay = 6.0f, kStruckRelease = 0.004f;

constexpr float kPadGain = 0.028f, kBassGain = 0.065f, kPluckGain = 0.042f;

}  // namespace

MusicLoop::MusicLoop(int sampleRate)
    : rate_(sampleRate), length_(static_cast<std::int64_t>(kBars * kBarSeconds * static_cast<float>(sampleRate))) {
  Score();
}

void MusicLoop::AddNote(float startSeconds, float lengthSeconds, float semitones, float gain, float attack, Wave wave,
                        bool held) {
  const auto rate = static_cast<float>(rate_);
  notes_.push_back({static_cast<std::int64_t>(startSeconds * rate), static_cast<std::int64_t>(lengthSeconds * rate),
                    Pitch(semitones), gain, attack, wave, held});
}

void MusicLoop::Score() {
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kChords[static_cast<std::size_t>(bar % 4)];
    const float start = static_cast<float>(bar) * kBarSeconds;
    // The pad rings a little into the next bar; the last bar's rings into the first.
    for (float tone : chord.tones) AddNote(start, kBarSeconds + 0.3f, tone, kPadGain, 0.35f, Wave::Sine, true);
    for (int beat : {0, 2}) AddNote(start + static_cast<float>(beat) * kBeat, 1.0f, chord.bassRoot, kBassGain, 0.01f, Wave::Triangle);
    const std::array<int, 8>& pattern = bar < kBars / 2 ? kRising : kFalling;
    for (std::size_t eighth = 0; eighth < pattern.size(); ++eighth) {
      const int index = pattern[eighth];
      const float tone = index == 3 ? chord.tones[0] + 24.0f : chord.tones[static_cast<std::size_t>(index)] + 12.0f;
      // The off-beats softer than the beats.
      const float gain = eighth % 2 == 0 ? kPluckGain : kPluckGain * 0.7f;
      AddNote(start + static_cast<float>(eighth) * kBeat * 0.5f, 0.45f, tone, gain, 0.004f, Wave::Sine);
    }
  }
}

void MusicLoop::RenderSpan(float* out, std::int64_t from, std::int64_t to, float gain) const {
  const auto rate = static_cast<double>(rate_);
  for (const Note& note : notes_) {
    // A note that runs past the loop's end is heard again from its start.
    for (const std::int64_t start : {note.start, note.start - length_}) {
      const std::int64_t first = std::max(from, start), last = std::min(to, start + note.length);
      const float seconds = static_cast<float>(static_cast<double>(note.length) / rate);
      const float decay = note.held ? kHeldDecay : kStruckDecay;
      const float release = note.held ? kHeldRelease : kStruckRelease;
      for (std::int64_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - start) / rate;
        out[i - from] += gain * note.gain * Envelope(static_cast<float>(t), seconds, note.attack, decay, release) *
                         Oscillator(note.wave, t * note.frequency);
      }
    }
  }
}

void MusicLoop::Render(float* out, std::size_t count, float gain) {
  auto left = static_cast<std::int64_t>(count);
  while (left > 0) {
    const std::int64_t span = std::min(left, length_ - position_);
    RenderSpan(out, position_, position_ + span, gain);
    out += span;
    left -= span;
    position_ = (position_ + span) % length_;
  }
}

}  // namespace tenstack::audio
