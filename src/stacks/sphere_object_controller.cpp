#include "stacks/sphere_object_controller.hpp"

#include "core/global_variables.hpp"
#include "engine/node.hpp"
#include "engine/rendering/renderer.hpp"

namespace tenstack {

namespace {
// The surface of the first renderer on the disk or its children takes the colour's texture.
void ApplyColourTexture(engine::Node* disk, ItemType itemType) {
  auto* renderer = disk->GetComponentInChildren<engine::Renderer>(true);
  if (renderer == nullptr) return;
  renderer->material->mainTexture = GlobalVariables::ObjectTextureTypeTexturePair().at(itemType);
  // Our textures are names that carry no picture of their own; the tint gives the window the colour
  // the picture stands for.
  renderer->material->color = GlobalVariables::ObjectColorTypeColorPair().at(itemType);
}
}  // namespace

void SphereObjectController::SetItemType(tenstack::ItemType itemType) {
  BaseObjectController::SetItemType(itemType);
  ApplyColourTexture(node(), itemType);
}

void SphereObjectController::SetValue(int value) {
  BaseObjectController::SetValue(value);
  ClearShownLabel();
}

void SphereObjectController::IncreaseValue() {
  BaseObjectController::IncreaseValue();
  ClearShownLabel();
}

void SphereObjectController::DecreaseValue() {
  BaseObjectController::DecreaseValue();
  ClearShownLabel();
}

void SphereObjectController::ShowText(const std::string& text) {
  node()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  ShowLabelAt({0.0f, 0.01f, 0.0f}, text);
}

void SphereObjectController::HideText() {
  if (stackedCountLabel) stackedCountLabel->node()->SetActive(false);
}

void SphereObjectController::ShowGoalText() {
  ShowLabelAt({0.0f, 2.11f, 0.0f}, "10");
  if (stackedCountLabel == nullptr) return;
  // The flying group is squashed flat; its "10" is not.
  const engine::Vec3 squash = node()->localScale();
  const auto undo = [](float s) { return s > 1e-4f ? 1.0f / s : 1.0f; };
  stackedCountLabel->node()->SetLocalScale({undo(squash.x), undo(squash.y), undo(squash.z)});
  stackedCountLabel->size = goalTextSize;
}

bool SphereObjectController::IsLabelShown() const {
  return stackedCountLabel != nullptr && stackedCountLabel->node()->activeSelf();
}

void SphereObjectController::ClearShownLabel() {
  if (!IsLabelShown()) return;
  stackedCountLabel->SetText("");
  HideText();
}

void SphereObjectController::ShowLabelAt(const engine::Vec3& localPosition, const std::string& text) {
  if (stackedCountLabel == nullptr) return;
  engine::Node* label = stackedCountLabel->node();
  if (countTextSize_ < 0.0f) countTextSize_ = stackedCountLabel->size;
  stackedCountLabel->size = countTextSize_;
  label->SetLocalScale({1.0f, 1.0f, 1.0f});
  label->SetLocalPosition(localPosition);
  stackedCountLabel->SetText(text);
  label->SetActive(true);
}

}  // namespace tenstack
