#include "render/quad_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace render {
namespace {

// The byte a colour channel is written as: nearest, halves away from zero, clamped to 0..1 first.
std::uint8_t Expected(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::min(std::max(channel, 0.0f), 1.0f) * 255.0f));
}

TEST(QuadWriterTest, ColourChannelsRoundToTheNearestByteWithHalvesUp) {
  std::vector<float> channels{-1.0f, 0.0f, 1.0f, 2.0f, std::numeric_limits<float>::denorm_min()};
  // Every byte's half-way point and the floats on either side of it, where a rounding shortcut errs.
  for (int byte = 0; byte < 255; ++byte) {
    const float half = (static_cast<float>(byte) + 0.5f) / 255.0f;
    channels.push_back(half);
    channels.push_back(std::nextafter(half, 0.0f));
    channels.push_back(std::nextafter(half, 1.0f));
  }
  for (int step = 0; step <= 10000; ++step) channels.push_back(static_cast<float>(step) / 10000.0f);
  DrawList list;
  QuadWriter writer(list, QuadSpace::Screen, false);
  for (float c : channels) {
    list.screenQuads.clear();
    // Alpha stays 1 so that the quad is written.
    writer.Add({}, {}, {c, c, c, 1.0f});
    ASSERT_EQ(list.screenQuads.size(), 4u);
    EXPECT_EQ(list.screenQuads[0].colour[0], Expected(c)) << c;
    EXPECT_EQ(list.screenQuads[3].colour[2], Expected(c)) << c;
  }
}

TEST(QuadWriterTest, QuadsAppendedTogetherJoinRunsAsOneByOne) {
  QuadVertex quads[12];
  for (int i = 0; i < 12; ++i) quads[i].position = {static_cast<float>(i), 0, 0};
  DrawList oneByOne, together;
  {
    QuadWriter screen(oneByOne, QuadSpace::Screen, false), world(oneByOne, QuadSpace::World, true);
    screen.Append(quads);
    for (int q = 0; q < 3; ++q) world.Append(quads + 4 * q);
    screen.Append(quads + 4);
    screen.Append(quads + 8);
  }
  {
    QuadWriter screen(together, QuadSpace::Screen, false), world(together, QuadSpace::World, true);
    screen.Append(quads, 1);
    world.Append(quads, 0);
    world.Append(quads, 3);
    screen.Append(quads + 4, 2);
  }
  EXPECT_TRUE(oneByOne == together);
  ASSERT_EQ(together.quadRuns.size(), 3u);
  EXPECT_EQ(together.quadRuns[2].quadCount, 2u);
}

}  // namespace
}  // namespace render
