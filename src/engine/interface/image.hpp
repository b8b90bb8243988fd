#pragma once
// A picture on the canvas, tinted by its colour. A filled image shows only the part given by its fill
// amount, from the left, the bottom, or clockwise from the top.
#include <string>

#include "engine/interface/graphic.hpp"
#include "engine/scene_revision.hpp"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  Image() : Graphic(ComponentKind::Image) {}
  // The sprite's name in the content; empty draws a plain rectangle of the colour.
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  float fillAmount() const { return fillAmount_; }
  // Kept within 0 to 1, so a bar filled frame by frame stops at full.
  void SetFillAmount(float amount) {
    const float kept = mathf::Clamp01(amount);
    if (SameBits(kept, fillAmount_)) return;
    fillAmount_ = kept;
    SceneRevision::Mark();
  }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
