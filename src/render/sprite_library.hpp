#pragma once
// Sprites by name, in the texture atlas: a PNG of the content (sprites/NAME.png) when there is one, a
// number drawn with the font for names such as "number_3", and otherwise a picture made from the name.
// Each is made once, when first drawn.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/math.hpp"
#include "render/texture_atlas.hpp"

namespace render {

class Font;

struct SpriteFrame {
  AtlasRegion region;
  // Pixels at each edge that keep their size when the sprite is stretched.
  int border = 0;
};

class SpriteLibrary {
 public:
  // The colour the content gives a sprite's name (a goal icon's disk colour), if any.
  using NameColour = std::function<std::optional<engine::Color>(const std::string& name)>;

  SpriteLibrary(TextureAtlas& atlas, Font* font, std::filesystem::path contentDirectory, NameColour nameColour);

  // The empty name is a plain white rectangle.
  // Whether the sprite is made already (Get would not make it).
  bool Has(const std::string& name) const { return sprites_.count(name) != 0; }
  const SpriteFrame& Get(const std::string& name);

 private:
  SpriteFrame Make(const std::string& name);

  TextureAtlas& atlas_;
  Font* font_;
  std::filesystem::path contentDirectory_;
  NameColour nameColour_;
  std::unordered_map<std::string, SpriteFrame> sprites_;
};

// A PNG file as a bitmap; nothing when it cannot be read.
std::optional<Bitmap> LoadPng(const std::filesystem::path& path);

}  // namespace render
