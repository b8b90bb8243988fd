/*
 * Creates a GL texture for a material name when it is first asked for and keeps it until the
 * library is destroyed. Get finds or makes the bitmap and Upload turns it into a texture; Upload
 * records nothing, so whoever calls it directly must delete the result. A GL context has to be
 * current throughout, the destructor included.
 */
#include "render/texture_library.hpp"

#include "render/procedural_art.hpp"
#include "render/sprite_library.hpp"

namespace render {

TextureLibrary::TextureLibrary(std::filesystem::path contentDirectory)
    : contentDirectory_(std::move(contentDirectory)) {}

TextureLibrary::~TextureLibrary() {
  for (auto& [name, texture] : textures_) glDeleteTextures(1, &texture);
}

GLuint TextureLibrary::Upload(const Bitmap& picture) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture.pixels.data());
  // Mipmaps are built from level 0, so this must follow the upload; without them the minifying
  // filter below would leave the texture incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return texture;
}

GLuint TextureLibrary::Get(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  Bitmap picture;
  if (name.empty()) picture = Bitmap(1, 1, {255, 255, 255, 255});
  else if (std::optional<Bitmap> file = LoadPng(contentDirectory_ / "textures" / (name + ".png"))) picture = std::move(*file);
  else picture = ProceduralArt::SurfaceTexture(name);
  return textures_[name] = Upload(picture);
}

}  // namespace render
