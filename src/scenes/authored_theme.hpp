#pragma once
// The authored look of the ten disk colours, in ItemType order (Red to DarkBlue). content/theme.json is
// where they are authored (each preset's beadColor); these mirror it byte for byte for the disks, and a
// test keeps the two equal.
#include <array>
#include <cstdint>

#include "engine/math.hpp"

namespace tenstack::scenes {

// An opaque colour from its 8-bit channels, as theme.json writes it ("#RRGGBB").
constexpr engine::Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}

inline constexpr std::array<engine::Color, 10> kDiskColours{{
    Rgb(0xE8, 0x38, 0x3D),  // Red
    Rgb(0x3C, 0x8C, 0xF2),  // Blue
    Rgb(0x45, 0xC2, 0x4F),  // Green
    Rgb(0x38, 0xD6, 0xE0),  // Cyan
    Rgb(0xFA, 0xD6, 0x33),  // Yellow
    Rgb(0xF5, 0x78, 0xBD),  // Pink
    Rgb(0x8C, 0x4B, 0xB4),  // Purple
    Rgb(0xFE, 0x7C, 0x00),  // Orange
    Rgb(0xB8, 0xE9, 0x9B),  // LightGreen
    Rgb(0x29, 0x52, 0xFF),  // DarkBlue
}};

}  // namespace tenstack::scenes
