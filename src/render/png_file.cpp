/*
 * Saves a non-empty bitmap as four-channel PNG with tightly packed rows, reporting an empty one as
 * failure.
 */
#include "render/png_file.hpp"

#include <stb_image_write.h>

namespace render {

bool WritePng(const std::filesystem::path& path, const Bitmap& picture) {
  if (picture.empty()) return false;
  return stbi_write_png(path.string().c_str(), picture.width, picture.height, 4, picture.pixels.data(),
                        picture.width * 4) != 0;
}

}  // namespace render
