#pragma once
// Text on the canvas, in its node's rectangle. Colour tags in the text colour parts of it; the label's
// colour gives the rest its colour and everything its alpha.
#include <string>
#include <vector>

#include "engine/interface/graphic.hpp"
#include "engine/rich_text.hpp"
#include "engine/scene_revision.hpp"

namespace engine {

class TextLabel : public Graphic {
 public:
  TextLabel() : Graphic(ComponentKind::TextLabel) {}
  float fontSize = 36.0f;
  TextAlignment alignment = TextAlignment::Center;

  const std::string& text() const { return content_.text(); }
  void SetText(std::string text) {
    if (content_.Set(std::move(text))) SceneRevision::Mark();
  }
  const std::vector<TextRun>& runs() const { return content_.runs(); }

 private:
  RichText content_;
};

}  // namespace engine
