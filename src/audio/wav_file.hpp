#pragma once
// 16-bit mono PCM WAV files: written as the game plays (the sizes are filled in when it closes, and the
// file takes its name only then, whole) and read back by the tests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/output_file.hpp"
#include "engine/result.hpp"

namespace tenstack::audio {

class WavWriter {
 public:
  // The most sound bytes a WAV file can count: its RIFF size, 36 more, must fit in 32 bits.
  static constexpr std::uint64_t kMostDataBytes = 0xFFFFFFFFULL - 36 - 1;

  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  // Fails when the file cannot be made. A recording stops at `mostDataBytes` of sound (about 12 hours
  // at 48 kHz for a WAV file's most), and Close then says so.
  engine::Status Open(const std::string& path, int sampleRate, std::uint64_t mostDataBytes = kMostDataBytes);
  void Write(const std::int16_t* samples, std::size_t count);
  // Fills in the sizes and puts the file in place; the error says why the file is not the whole
  // recording (a write failed, or it reached the most a WAV file holds). The destructor closes it too.
  engine::Status Close();
  bool isOpen() const { return file_.isOpen(); }

 private:
  std::string Header() const;

  engine::OutputFile file_;
  std::string path_;
  int sampleRate_ = 0;
  std::uint64_t mostSamples_ = 0;
  std::uint64_t samples_ = 0;
  bool cutShort_ = false;
};

struct WavData {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
};

// Reads a file WavWriter wrote (16-bit mono PCM); none for anything else.
std::optional<WavData> ReadWav(const std::string& path);

}  // namespace tenstack::audio
