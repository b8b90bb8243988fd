#pragma once
// The textures of mesh materials by name, as GL textures: textures/NAME.png of the content when there is
// one, otherwise a surface made from the name. The empty name is plain white.
#include <filesystem>
#include <string>
#include <unordered_map>

#include "render/bitmap.hpp"
#include "render/gl.hpp"

namespace render {

class TextureLibrary {
 public:
  explicit TextureLibrary(std::filesystem::path contentDirectory);
  ~TextureLibrary();
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;

  GLuint Get(const std::string& name);

  // A mipmapped, repeating texture of the picture.
  static GLuint Upload(const Bitmap& picture);

 private:
  std::filesystem::path contentDirectory_;
  std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace render
