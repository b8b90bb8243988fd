#pragma once
// A text label standing in the world at its node, such as the count over a stack. Colour tags colour parts
// of it, as on the canvas.
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/rich_text.hpp"
#include "engine/scene_revision.hpp"

namespace engine {

class WorldText : public Component {
 public:
  WorldText() : Component(ComponentKind::WorldText) {}
  Color color{1, 1, 1, 1};
  // Height of a line, in world units before the node's scale.
  float size = 1.0f;
  TextAlignment alignment = TextAlignment::Center;
  // Turned towards the camera each frame it is drawn, whatever its node's rotation.
  bool faceCamera = true;
  // Off, the text shows over the meshes in front of it (a count over the taller stacks nearer the camera);
  // other flat things still cover it by their distance.
  bool hiddenByMeshes = true;
  // A picture drawn just before the text, a little under a line high (a colour's symbol); empty for none.
  std::string icon;

  const std::string& text() const { return content_.text(); }
  void SetText(std::string text) {
    if (content_.Set(std::move(text))) SceneRevision::Mark();
  }
  const std::vector<TextRun>& runs() const { return content_.runs(); }

 private:
  RichText content_;
};

}  // namespace engine
