/*
 * Encodes the bitmap to PNG in memory first and hands the finished bytes to WriteWholeFile, so an
 * empty picture or a failed encoding returns an error before the path is written.
 */
#include "render/png_file.hpp"

#include <stb_image_write.h>

#include <string>

#include "engine/output_file.hpp"

namespace render {

namespace {
void AppendTo(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

engine::Status WritePng(const std::filesystem::path& path, const Bitmap& picture) {
  if (picture.empty()) return engine::Error(engine::CannotWrite(path, "there is no picture to write"));
  std::string bytes;
  // Four channels a pixel and rows packed without gaps.
  if (stbi_write_png_to_func(AppendTo, &bytes, picture.width, picture.height, 4, picture.pixels.data(), picture.width * 4) == 0)
    return engine::Error(engine::CannotWrite(path, "the picture could not be encoded"));
  return engine::WriteWholeFile(path, bytes);
}

}  // namespace render
