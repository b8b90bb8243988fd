#pragma once
// A small board built straight from the engine's renderable data, for the renderer's tests: floor tiles, a
// frame, stacks of disks in ten colours with count labels and shadows, and helpers for interface trees and
// particle effects. It stands in for the game's content, so the tests do not depend on how that is authored.
#include <array>
#include <string>
#include <vector>

#include "engine/camera.hpp"
#include "engine/engine.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/interface/text_label.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/rendering/particle_system.hpp"
#include "engine/rendering/sprite_renderer.hpp"
#include "engine/rendering/world_text.hpp"
#include "engine/screen.hpp"

namespace render::testing_support {

// Ten colours far apart in hue and brightness, as a theme's disk colours are.
inline constexpr std::array<engine::Color, 10> kDiskColours{{
    {0.91f, 0.22f, 0.24f, 1},
    {0.20f, 0.47f, 0.93f, 1},
    {0.27f, 0.76f, 0.31f, 1},
    {0.22f, 0.84f, 0.88f, 1},
    {0.98f, 0.84f, 0.20f, 1},
    {0.96f, 0.47f, 0.74f, 1},
    {0.58f, 0.32f, 0.85f, 1},
    {0.98f, 0.58f, 0.16f, 1},
    {0.66f, 0.93f, 0.42f, 1},
    {0.13f, 0.18f, 0.55f, 1},
}};

inline std::string DiskTexture(std::size_t colour) { return std::string("disk_") += std::to_string(colour); }

class BoardScene {
 public:
  static constexpr float kDiskStep = 0.22f;
  static constexpr int kLanes = 5;

  explicit BoardScene(int width = 540, int height = 1170) {
    engine::Screen::SetResolution(width, height);
    engine.RegisterScene(0, [](engine::Scene&) {});
    engine.LoadSceneImmediately(0);
    engine::Node* eye = scene().CreateNode("Main Camera");
    camera = eye->AddComponent<engine::Camera>();
    eye->SetPosition({0.0f, 9.0f, -4.0f});
    eye->SetEulerAngles({55.0f, 0.0f, 0.0f});
    camera->backgroundColor = {0.55f, 0.70f, 0.86f, 1};
  }
  ~BoardScene() { engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

  engine::Scene& scene() { return *engine.activeScene(); }

  engine::MeshRenderer* AddShape(engine::Node* parent, engine::MeshKind kind, engine::Vec3 position, engine::Vec3 scale,
                                 engine::Color colour, std::string texture = "") {
    engine::Node* node = scene().CreateNode("Shape", parent);
    node->SetLocalPosition(position);
    node->SetLocalScale(scale);
    auto* renderer = node->AddComponent<engine::MeshRenderer>();
    renderer->mesh = kind;
    renderer->material->color = colour;
    renderer->material->mainTexture = std::move(texture);
    return renderer;
  }

  // The cell centre of a lane and a depth on the board.
  static engine::Vec3 Cell(int lane, int depth) {
    return {static_cast<float>(lane - kLanes / 2), 0.0f, static_cast<float>(depth)};
  }

  void AddFloor(int depths) {
    for (int lane = 0; lane < kLanes; ++lane)
      for (int depth = 0; depth < depths; ++depth)
        AddShape(nullptr, engine::MeshKind::Box, Cell(lane, depth) + engine::Vec3(0, -0.025f, 0), {0.96f, 0.05f, 0.96f},
                 {0.86f, 0.82f, 0.76f, 1});
    engine::Color wood{0.55f, 0.38f, 0.26f, 1};
    float width = kLanes + 0.4f, length = static_cast<float>(depths) + 0.4f;
    float middle = (static_cast<float>(depths) - 1) * 0.5f;
    AddShape(nullptr, engine::MeshKind::Box, {-width * 0.5f, 0.05f, middle}, {0.2f, 0.3f, length}, wood, "frame_wood");
    AddShape(nullptr, engine::MeshKind::Box, {width * 0.5f, 0.05f, middle}, {0.2f, 0.3f, length}, wood, "frame_wood");
    AddShape(nullptr, engine::MeshKind::Box, {0, 0.05f, middle + length * 0.5f}, {width + 0.2f, 0.3f, 0.2f}, wood, "frame_wood");
  }

  // A stack of disks of one colour on a cell, with its count over it and its shadow under it; returns the
  // top disk.
  engine::Node* AddStack(int lane, int depth, std::size_t colour, int disks) {
    engine::Node* cell = scene().CreateNode("Cell");
    cell->SetPosition(Cell(lane, depth));
    engine::Node* top = nullptr;
    for (int i = 0; i < disks; ++i) {
      top = AddShape(cell, engine::MeshKind::Cylinder, {0, 0.1f + kDiskStep * static_cast<float>(i), 0}, {0.8f, 0.2f, 0.8f},
                     kDiskColours[colour], DiskTexture(colour))
                ->node();
    }
    engine::Node* shadow = scene().CreateNode("Shadow", cell);
    shadow->SetLocalEulerAngles({90, 0, 0});
    shadow->SetLocalPosition({0, 0.005f, -0.3f});
    auto* sprite = shadow->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "shadow";
    sprite->size = {0.95f, 1.6f};
    sprite->color = {0, 0, 0, 0.35f};
    engine::Node* label = scene().CreateNode("Count", cell);
    label->SetLocalPosition({0, kDiskStep * static_cast<float>(disks) + 0.45f, 0});
    auto* text = label->AddComponent<engine::WorldText>();
    text->size = 0.4f;
    text->SetText(std::to_string(disks));
    stackTops.push_back(top);
    return top;
  }

  // Ten stacks, one of each colour, on the two front rows.
  void AddTenStacks(int disks) {
    for (std::size_t colour = 0; colour < kDiskColours.size(); ++colour)
      AddStack(static_cast<int>(colour % kLanes), static_cast<int>(colour / kLanes), colour, disks);
  }

  engine::ParticleSystem* AddParticles(engine::Vec3 at, engine::ParticleColor startColour, int burst) {
    engine::Node* node = scene().CreateNode("Particles");
    node->SetPosition(at);
    auto* particles = node->AddComponent<engine::ParticleSystem>();
    particles->startColor = std::move(startColour);
    particles->burstCount = burst;
    particles->duration = 1.0f;
    particles->startLifetime = 1.0f;
    particles->startSpeed = 1.5f;
    particles->startSize = 0.3f;
    particles->material->mainTexture = "particle_glow";
    return particles;
  }

  engine::Canvas* AddCanvas(int sortingOrder = 0) {
    auto* canvas = scene().CreateNode("Canvas")->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
  }

  // A rectangle of the parent pinned by its lower-left corner, so that on an unscaled full-screen canvas
  // the position and size are pixels.
  engine::RectTransform* AddRect(engine::Node* parent, engine::Vec2 lowerLeft, engine::Vec2 size) {
    auto* rect = scene().CreateNode("Rect", parent)->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = lowerLeft;
    rect->sizeDelta = size;
    return rect;
  }
  engine::Image* AddImage(engine::Node* parent, engine::Vec2 lowerLeft, engine::Vec2 size, engine::Color colour,
                          std::string sprite = "") {
    auto* image = AddRect(parent, lowerLeft, size)->node()->AddComponent<engine::Image>();
    image->color = colour;
    image->sprite = std::move(sprite);
    return image;
  }
  engine::TextLabel* AddLabel(engine::Node* parent, engine::Vec2 lowerLeft, engine::Vec2 size, std::string text,
                              float fontSize) {
    auto* label = AddRect(parent, lowerLeft, size)->node()->AddComponent<engine::TextLabel>();
    label->fontSize = fontSize;
    label->SetText(std::move(text));
    return label;
  }

  engine::Engine engine;
  engine::Camera* camera = nullptr;
  std::vector<engine::Node*> stackTops;
};

}  // namespace render::testing_support
