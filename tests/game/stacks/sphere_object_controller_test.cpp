/*
 * Checks one disk taken from the pool: its value, its colour and the label it carries. Value
 * changes and label calls affect each other, since a new value wipes a label that is showing.
 * Disks are pooled and used again, so what one use sets on the label must not show in the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/global_variables.hpp"
#include "engine/rendering/renderer.hpp"
#include "game/board_test_support.hpp"
#include "stacks/sphere_object_controller.hpp"

namespace tenstack {
namespace {

class DiskTest : public ::testing::Test {
 protected:
  // The cast gives null if the pooled object is not a disk controller.
  SphereObjectController* NewDisk() { return dynamic_cast<SphereObjectController*>(board.pools->GetDisk()); }
  static bool LabelShown(const SphereObjectController& disk) { return disk.stackedCountLabel->node()->activeSelf(); }

  testing_support::BoardScene board;
};

// Each case starts at 4 with "+4" showing. The text is emptied as well as hidden, so an old count
// cannot reappear with the label.
TEST_F(DiskTest, ChangingTheValueClearsAndHidesAShownLabel) {
  struct Case {
    std::string name;
    std::function<void(SphereObjectController&)> change;
    int valueAfter;
  };
  const std::vector<Case> cases{{"SetValue", [](SphereObjectController& d) { d.SetValue(7); }, 7},
                                {"IncreaseValue", [](SphereObjectController& d) { d.IncreaseValue(); }, 5},
                                {"DecreaseValue", [](SphereObjectController& d) { d.DecreaseValue(); }, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SphereObjectController* disk = NewDisk();
    ASSERT_NE(disk, nullptr);
    disk->SetValue(4);
    disk->ShowText("+4");
    ASSERT_TRUE(LabelShown(*disk));
    c.change(*disk);
    EXPECT_EQ(disk->GetValue(), c.valueAfter);
    EXPECT_FALSE(LabelShown(*disk));
    EXPECT_EQ(disk->stackedCountLabel->text(), "");
  }
}

// HideText keeps the text, and a value change clears it only while the label is showing, so "+2"
// survives the decrease.
TEST_F(DiskTest, AHiddenLabelKeepsItsTextAndTheValueNeverGoesBelowZero) {
  SphereObjectController* disk = NewDisk();
  disk->ShowText("+2");
  disk->HideText();
  disk->DecreaseValue();
  EXPECT_EQ(disk->GetValue(), 0);
  EXPECT_EQ(disk->stackedCountLabel->text(), "+2");
}

// Two colours go onto the same disk in turn, so the second has to replace both the texture and the
// tint of the first.
TEST_F(DiskTest, ItsColourPicksTheTextureOfTheRegistry) {
  SphereObjectController* disk = NewDisk();
  for (ItemType colour : {ItemType::Pink, ItemType::DarkBlue}) {
    disk->SetItemType(colour);
    EXPECT_EQ(disk->GetItemType(), colour);
    const auto* renderer = disk->node()->GetComponentInChildren<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material->mainTexture, GlobalVariables::ObjectTextureTypeTexturePair().at(colour));
    EXPECT_EQ(renderer->material->color, GlobalVariables::ObjectColorTypeColorPair().at(colour));
  }
}

// The label hangs on the disk's node and would turn with it, so ShowText first sets the disk's
// rotation back to none.
TEST_F(DiskTest, TheLabelShowsOverTheDiskUnrotatedOrHighAboveItForAGroupOfTen) {
  SphereObjectController* disk = NewDisk();
  disk->node()->SetLocalEulerAngles({0.0f, 90.0f, 180.0f});
  disk->ShowText("+3");
  EXPECT_EQ(disk->node()->localRotation(), engine::Quat(1, 0, 0, 0));
  EXPECT_EQ(disk->stackedCountLabel->node()->localPosition(), engine::Vec3(0.0f, 0.01f, 0.0f));
  EXPECT_EQ(disk->stackedCountLabel->text(), "+3");
  EXPECT_TRUE(LabelShown(*disk));

  disk->ShowGoalText();
  EXPECT_EQ(disk->stackedCountLabel->node()->localPosition(), engine::Vec3(0.0f, 2.11f, 0.0f));
  EXPECT_EQ(disk->stackedCountLabel->text(), "10");
  EXPECT_TRUE(LabelShown(*disk));
}

// The label inherits the disk's squashed height of 0.3, so its own scale has to undo it: 0.3 times
// about 3.33 is 1.
TEST_F(DiskTest, AFlyingGroupsTenStandsLargeAndUnsquashedAndTheCountsAfterItKeepTheirSize) {
  SphereObjectController* disk = NewDisk();
  const float countSize = disk->stackedCountLabel->size;
  // If the two sizes were equal, the size checks below would prove nothing.
  ASSERT_LT(countSize, disk->goalTextSize);
  // The group leaves squashed flat, as its removal sets it.
  disk->node()->SetLocalScale({1.0f, 0.3f, 1.0f});
  disk->ShowGoalText();
  const engine::Vec3 seen = disk->stackedCountLabel->node()->lossyScale();
  EXPECT_NEAR(seen.x, 1.0f, 1e-4f);
  EXPECT_NEAR(seen.y, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(disk->stackedCountLabel->size, disk->goalTextSize);

  // Back from its pool, the disk's counts read as before.
  disk->node()->SetLocalScale({1.0f, 1.0f, 1.0f});
  // ShowText has to undo both the large size and the stretch. A stretch left in place would make
  // the label about 3.33 times too tall on a disk of normal scale.
  disk->ShowText("+3");
  EXPECT_FLOAT_EQ(disk->stackedCountLabel->size, countSize);
  EXPECT_NEAR(disk->stackedCountLabel->node()->lossyScale().y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace tenstack
