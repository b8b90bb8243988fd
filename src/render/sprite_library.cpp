/*
 * Resolves a sprite name to a place in the shared texture atlas and remembers the answer. Get
 * looks in the map and, on a miss, calls Make, which tries a PNG on disk, then a number drawn with
 * the font, then a procedural picture, and packs the result into the atlas. When the atlas has no
 * room, the white block is returned and remembered too, so that name is not tried again.
 */
#include "render/sprite_library.hpp"

#include <stb_image.h>

#include <cstring>
#include <utility>

#include "engine/log.hpp"
#include "render/font.hpp"
#include "render/procedural_art.hpp"

namespace render {

namespace {

constexpr std::string_view kNumberPrefix = "number_";

// "number_7_plus" shows "7+".
std::string NumberText(std::string_view name) {
  std::string_view number = name.substr(kNumberPrefix.size());
  constexpr std::string_view kPlus = "_plus";
  // For "number_7_plus" the rest is "7_plus": 6 - 5 = 1 character is kept and '+' is added.
  // "number_12" has no such ending and gives "12".
  if (!number.ends_with(kPlus)) return std::string(number);
  std::string text(number.substr(0, number.size() - kPlus.size()));
  text += '+';
  return text;
}

}  // namespace

std::optional<Bitmap> LoadPng(const std::filesystem::path& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 forces four channels whatever the file holds; the size of the copy below depends
  // on it.
  stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  if (!data) return std::nullopt;
  Bitmap bitmap(w, h);
  std::memcpy(bitmap.pixels.data(), data, static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return bitmap;
}

SpriteLibrary::SpriteLibrary(TextureAtlas& atlas, Font* font, std::filesystem::path contentDirectory,
                             NameColour nameColour)
    : atlas_(atlas), font_(font), contentDirectory_(std::move(contentDirectory)), nameColour_(std::move(nameColour)) {}

const SpriteFrame& SpriteLibrary::Get(const std::string& name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  // References into an unordered_map survive later insertions, so frames already handed out stay
  // valid.
  return sprites_[name] = Make(name);
}

SpriteFrame SpriteLibrary::Make(const std::string& name) {
  if (name.empty()) return {atlas_.white(), 0};
  SpriteArt art;
  if (std::optional<Bitmap> file = LoadPng(contentDirectory_ / "sprites" / (name + ".png"))) {
    art.bitmap = std::move(*file);
  } else if (name.starts_with(kNumberPrefix) && font_) {
    art.bitmap = font_->Rasterize(NumberText(name), 96.0f, 6.0f);
  } else {
    std::optional<engine::Color> colour = nameColour_ ? nameColour_(name) : std::nullopt;
    art = ProceduralArt::Sprite(name, colour.value_or(engine::Color{1, 1, 1, 1}));
  }
  std::optional<AtlasRegion> region = atlas_.Add(art.bitmap);
  if (!region) {
    std::string message = "render: the sprite atlas is full; \"";
    message += name;
    message += "\" draws as a plain rectangle";
    engine::Log::Write(message);
    return {atlas_.white(), 0};
  }
  return {*region, art.border};
}

}  // namespace render
