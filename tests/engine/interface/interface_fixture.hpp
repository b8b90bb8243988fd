#pragma once
// An engine with one empty scene on a known virtual screen, and shorthands for building interface trees.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/screen.hpp"

namespace engine::testing_support {

class InterfaceFixture : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 1080;
  static constexpr int kScreenHeight = 1920;

  void SetUp() override {
    Screen::SetResolution(kScreenWidth, kScreenHeight);
    engine.RegisterScene(0, [](Scene&) {});
    engine.LoadSceneImmediately(0);
  }
  void TearDown() override { Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  Scene& scene() { return *engine.activeScene(); }

  Canvas* MakeCanvas(const std::string& name = "canvas") {
    return scene().CreateNode(name)->AddComponent<Canvas>();
  }

  // A rectangle at a fixed place inside its parent: pinned to the parent's bottom-left corner, so that on an
  // unscaled full-screen canvas its anchored position and size are its pixel rectangle.
  RectTransform* MakeRect(Node* parent, Vec2 bottomLeft, Vec2 size, const std::string& name = "rect") {
    auto* rect = scene().CreateNode(name, parent)->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = bottomLeft;
    rect->sizeDelta = size;
    return rect;
  }

  Image* MakeImage(Node* parent, Vec2 bottomLeft, Vec2 size, const std::string& name = "image") {
    return MakeRect(parent, bottomLeft, size, name)->node()->AddComponent<Image>();
  }

  Engine engine;
};

}  // namespace engine::testing_support
