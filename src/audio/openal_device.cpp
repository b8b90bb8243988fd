// The sound output through OpenAL: OpenAL Soft natively, the toolchain's Web Audio version in the browser.
// One source plays a queue of small buffers that the game refills every fixed frame.
#include <AL/al.h>
#include <AL/alc.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

#include "audio/audio_device.hpp"

namespace tenstack::audio {

namespace {

// Enough buffers for about a tenth of a second of frames in flight.
constexpr int kBufferCount = 6;
// Playback starts once this many frames are queued, so that a late frame does not starve it at once.
constexpr ALint kFramesBeforePlay = 2;

class OpenAlDevice final : public AudioDevice {
 public:
  OpenAlDevice(ALCdevice* device, ALCcontext* context, int sampleRate)
      : device_(device), context_(context), sampleRate_(sampleRate) {
    alGenSources(1, &source_);
    free_.resize(kBufferCount);
    alGenBuffers(kBufferCount, free_.data());
  }
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;
  ~OpenAlDevice() override {
    // Stopped, every queued buffer counts as played and comes back before the source goes.
    alSourceStop(source_);
    Reclaim();
    alDeleteSources(1, &source_);
    alDeleteBuffers(static_cast<ALsizei>(free_.size()), free_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  void Queue(const std::int16_t* samples, std::size_t count) override {
    Reclaim();
    // Running ahead of the device (no free buffer): the frame is dropped rather than delaying the sound.
    if (free_.empty()) return;
    const ALuint buffer = free_.back();
    free_.pop_back();
    alBufferData(buffer, AL_FORMAT_MONO16, samples, static_cast<ALsizei>(count * sizeof(std::int16_t)), sampleRate_);
    alSourceQueueBuffers(source_, 1, &buffer);
    ALint state = 0, queued = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    // The first start waits for a little to be queued; a source that ran dry (and so stopped) starts
    // again at once with what there is.
    if (state == AL_STOPPED || (state != AL_PLAYING && queued >= kFramesBeforePlay)) alSourcePlay(source_);
  }

 private:
  void Reclaim() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      free_.push_back(buffer);
    }
  }

  ALCdevice* device_;
  ALCcontext* context_;
  int sampleRate_;
  ALuint source_ = 0;
  std::vector<ALuint> free_;
};

// OpenAL Soft and the ALSA library under it write their own lines to standard error while they look for a
// device (nine of them on a machine without a sound card), before the game's one line says what came of
// it. While it lives, standard error goes nowhere; natively only, as the browser's output has none.
class QuietStandardError {
 public:
  explicit QuietStandardError(bool quiet) {
#ifndef __EMSCRIPTEN__
    if (!quiet) return;
    std::fflush(stderr);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ >= 0) dup2(nowhere, STDERR_FILENO);
    close(nowhere);
#else
    (void)quiet;
#endif
  }
  ~QuietStandardError() {
#ifndef __EMSCRIPTEN__
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
#endif
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  // Standard error as it was, while it goes nowhere (the browser build never sets it).
  [[maybe_unused]] int saved_ = -1;
};

}  // namespace

engine::Result<std::unique_ptr<AudioDevice>> OpenAudioDevice(int sampleRate, bool libraryLines) {
  QuietStandardError quiet(!libraryLines);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) return engine::Error("No audio device: the game plays without sound");
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    return engine::Error("No audio device: the game plays without sound");
  }
  return std::unique_ptr<AudioDevice>(std::make_unique<OpenAlDevice>(device, context, sampleRate));
}

void ResumeAudioOutput() {
#ifdef __EMSCRIPTEN__
  // The toolchain's OpenAL plays through a Web Audio context of its own, made suspended outside a touch.
  EM_ASM({
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx &&
        AL.currentCtx.audioCtx.state === 'suspended')
      AL.currentCtx.audioCtx.resume();
  });
#endif
}

}  // namespace tenstack::audio
