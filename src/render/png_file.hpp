#pragma once
#include <filesystem>

#include "engine/result.hpp"
#include "render/bitmap.hpp"

namespace render {

// Writes the picture as a PNG file, whole (engine::WriteWholeFile); the error names the file and the reason.
engine::Status WritePng(const std::filesystem::path& path, const Bitmap& picture);

}  // namespace render
