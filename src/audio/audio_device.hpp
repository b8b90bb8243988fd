#pragma once
// Where the mixed sound goes to be heard: the platform's audio output, fed one fixed frame of samples at
// a time. The only OpenAL code of the game is behind this (openal_device.cpp).
#include <cstdint>
#include <memory>

#include "engine/result.hpp"

namespace tenstack::audio {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Queue(const std::int16_t* samples, std::size_t count) = 0;
};

// The default output device; fails when there is no device or no audio at all. The audio libraries' own
// diagnostics reach standard error only with `libraryLines` (--verbose).
engine::Result<std::unique_ptr<AudioDevice>> OpenAudioDevice(int sampleRate, bool libraryLines = false);
// In a browser, starts an output that the page's autoplay rule held back; natively nothing.
void ResumeAudioOutput();

}  // namespace tenstack::audio
