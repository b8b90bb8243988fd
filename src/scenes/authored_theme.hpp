#pragma once
// The authored look of the ten disk colours, in ItemType order (Red to DarkBlue).
#include <array>

#include "engine/math.hpp"

namespace tenstack::scenes {

inline constexpr std::array<engine::Color, 10> kDiskColours{{
    {0.91f, 0.22f, 0.24f, 1.0f},  // Red
    {0.20f, 0.47f, 0.93f, 1.0f},  // Blue
    {0.27f, 0.76f, 0.31f, 1.0f},  // Green
    {0.22f, 0.84f, 0.88f, 1.0f},  // Cyan
    {0.98f, 0.84f, 0.20f, 1.0f},  // Yellow
    {0.96f, 0.47f, 0.74f, 1.0f},  // Pink
    {0.58f, 0.32f, 0.85f, 1.0f},  // Purple
    {0.98f, 0.58f, 0.16f, 1.0f},  // Orange
    {0.66f, 0.93f, 0.42f, 1.0f},  // LightGreen
    {0.13f, 0.18f, 0.55f, 1.0f},  // DarkBlue
}};

}  // namespace tenstack::scenes
