#pragma once
// A disk: a coloured piece with a texture of its colour and a small count label in the world.
#include <string>

#include "engine/rendering/world_text.hpp"
#include "stacks/base_object_controller.hpp"

namespace tenstack {

class SphereObjectController : public BaseObjectController {
 public:
  // On a child node of the disk.
  engine::WorldText* stackedCountLabel = nullptr;
  // Set by the jump when the disk has landed; polled by the stack that receives it.
  bool isMovingDone = false;
  // How tall the group's "10" stands while it flies, in world units, as the disk's scale leaves it:
  // larger than a count, to read at phone size.
  float goalTextSize = 0.6f;

  void SetItemType(tenstack::ItemType itemType) override;
  // A disk coming back from its pool must not show the count it carried before.
  void SetValue(int value) override;
  void IncreaseValue() override;
  void DecreaseValue() override;

  void ShowText(const std::string& text);
  void HideText();
  // Shown while a group of ten flies to its goal tile.
  void ShowGoalText();

 private:
  bool IsLabelShown() const;
  void ClearShownLabel();
  void ShowLabelAt(const engine::Vec3& localPosition, const std::string& text);
  // The label's size as authored, for the counts; taken before the "10" first changes it.
  float countTextSize_ = -1.0f;
};

}  // namespace tenstack
