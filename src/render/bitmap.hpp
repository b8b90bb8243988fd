#pragma once
// An RGBA picture in memory, eight bits a channel, straight (not premultiplied) alpha, top row first.
#include <cstdint>
#include <vector>

namespace render {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Rgba8> pixels;

  Bitmap() = default;
  Bitmap(int w, int h, Rgba8 fill = {}) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

  bool empty() const { return width <= 0 || height <= 0; }
  Rgba8& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgba8& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace render
