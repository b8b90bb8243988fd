#pragma once
#include <filesystem>

#include "render/bitmap.hpp"

namespace render {

// Writes the picture as a PNG file; false when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const Bitmap& picture);

}  // namespace render
