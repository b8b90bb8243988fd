/*
 * Streams 16-bit mono samples to disk behind a fixed 44-byte header and parses the same layout
 * back into memory. Open writes a header for zero samples to reserve its place, Write appends
 * sound and counts it, and Close overwrites the header once the count is known. The byte helpers
 * build each number from shifts, lowest byte first, so the result does not depend on the machine's
 * byte order.
 */
#include "audio/wav_file.hpp"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tenstack::audio {

namespace {
constexpr std::size_t kHeaderSize = 44;

void Put32(std::array<char, kHeaderSize>& h, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) h[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::array<char, kHeaderSize>& h, std::size_t at, std::uint16_t v) {
  h[at] = static_cast<char>(v & 0xFF);
  h[at + 1] = static_cast<char>(v >> 8);
}
std::uint32_t Get32(const std::vector<char>& d, std::size_t at) {
  std::uint32_t v = 0;
  // Without the unsigned cast, a byte such as 0x80 could widen to a negative number and set all
  // the bits above it.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
  return v;
}
std::uint16_t Get16(const std::vector<char>& d, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8));
}
}  // namespace

WavWriter::~WavWriter() { (void)Close(); }

engine::Status WavWriter::Open(const std::string& path, int sampleRate, std::uint64_t mostDataBytes) {
  if (engine::Status opened = file_.Open(path); !opened) return opened;
  path_ = path;
  sampleRate_ = sampleRate;
  // The limit is kept in whole samples, so an odd one rounds down: 5 bytes allow 2 samples.
  mostSamples_ = mostDataBytes / 2;
  samples_ = 0;
  cutShort_ = false;
  // Header reads sampleRate_ and samples_, so both must be set before this.
  file_.Append(Header());
  return engine::Ok();
}

std::string WavWriter::Header() const {
  std::array<char, kHeaderSize> h{};
  const auto dataBytes = static_cast<std::uint32_t>(samples_ * 2);
  std::memcpy(h.data(), "RIFF", 4);
  // The RIFF size leaves out its own 8 bytes of tag and size, hence 44 - 8 = 36: three samples
  // give 36 + 6 = 42.
  Put32(h, 4, 36 + dataBytes);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  Put32(h, 16, 16);                                            // format chunk size
  Put16(h, 20, 1);                                             // PCM
  Put16(h, 22, 1);                                             // mono
  Put32(h, 24, static_cast<std::uint32_t>(sampleRate_));
  Put32(h, 28, static_cast<std::uint32_t>(sampleRate_) * 2);  // bytes per second
  Put16(h, 32, 2);                                             // bytes per frame
  Put16(h, 34, 16);                                            // bits per sample
  std::memcpy(h.data() + 36, "data", 4);
  Put32(h, 40, dataBytes);
  return std::string(h.data(), h.size());
}

void WavWriter::Write(const std::int16_t* samples, std::size_t count) {
  if (!file_.isOpen()) return;
  if (samples_ + count > mostSamples_) {
    cutShort_ = true;
    // Cannot wrap below zero, as samples_ never passes mostSamples_. With room for 10 and 8
    // written, a call with 5 keeps its first 2; later calls add nothing.
    count = static_cast<std::size_t>(mostSamples_ - samples_);
  }
  std::string bytes(count * 2, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    const auto v = static_cast<std::uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<char>(v & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(v >> 8);
  }
  file_.Append(bytes);
  samples_ += count;
}

engine::Status WavWriter::Close() {
  if (!file_.isOpen()) return engine::Ok();
  // Must come before Finish, while the file can still be written.
  file_.WriteAt(0, Header());
  if (engine::Status finished = file_.Finish(); !finished) return finished;
  if (cutShort_) {
    // Whole minutes, rounded down: 2147483629 samples at 48000 a second are 745 minutes, told as
    // 12 h 25 min.
    const std::uint64_t minutes = samples_ / static_cast<std::uint64_t>(sampleRate_) / 60;
    return engine::Error(path_ + ": the recording stops after " + std::to_string(minutes / 60) + " h " +
                         std::to_string(minutes % 60) + " min, the most sound a WAV file can hold");
  }
  return engine::Ok();
}

std::optional<WavData> ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size test comes first so that the fixed offsets after it stay inside the data. A file with
  // another chunk before "data" is turned away.
  if (d.size() < kHeaderSize || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVEfmt ", 8) != 0 ||
      std::memcmp(d.data() + 36, "data", 4) != 0 || Get16(d, 20) != 1 || Get16(d, 22) != 1 || Get16(d, 34) != 16)
    return std::nullopt;
  const std::uint32_t bytes = Get32(d, 40);
  // A file cut off before its stated end is refused, while bytes after that end are ignored.
  if (kHeaderSize + bytes > d.size()) return std::nullopt;
  WavData wav;
  wav.sampleRate = static_cast<int>(Get32(d, 24));
  wav.samples.resize(bytes / 2);
  for (std::size_t i = 0; i < wav.samples.size(); ++i)
    wav.samples[i] = static_cast<std::int16_t>(Get16(d, kHeaderSize + 2 * i));
  return wav;
}

}  // namespace tenstack::audio
