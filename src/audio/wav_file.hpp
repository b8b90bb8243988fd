#pragma once
// 16-bit mono PCM WAV files: written as the game plays (the sizes are filled in when it closes) and read
// back by the tests.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/result.hpp"

namespace tenstack::audio {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  // Fails when the file cannot be made.
  engine::Status Open(const std::string& path, int sampleRate);
  void Write(const std::int16_t* samples, std::size_t count);
  // Fills in the sizes; the destructor does it too.
  void Close();
  bool isOpen() const { return file_.is_open(); }

 private:
  void WriteHeader();

  std::ofstream file_;
  int sampleRate_ = 0;
  std::uint32_t samples_ = 0;
};

struct WavData {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
};

// Reads a file WavWriter wrote (16-bit mono PCM); none for anything else.
std::optional<WavData> ReadWav(const std::string& path);

}  // namespace tenstack::audio
