#pragma once
// Cells and stacks built the way the board builds them, and what a test reads back from them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/board_test_support.hpp"
#include "stacks/sphere_object_controller.hpp"

namespace tenstack::testing_support {

class StackTest : public ::testing::Test {
 protected:
  // A cell holding stacks of these colours and counts, bottom first, once its build has ended.
  MultiObjectController* BuiltCell(const std::vector<std::pair<ItemType, int>>& stacks,
                                   engine::Vec3 position = {0.0f, 0.0f, 0.0f}, int row = 0, int column = 0) {
    MultiObjectController* cell = board.NewCell(row, column, position);
    std::vector<StackObjectDefinition> definitions;
    for (const auto& [colour, count] : stacks) {
      StackObjectDefinition definition;
      definition.ItemType = colour;
      definition.InitialStackedUpValue = count;
      definitions.push_back(definition);
    }
    EXPECT_GE(board.RunToEnd(cell->StartRoutine(cell->InitializeStackUpControllerAsync(definitions))), 0);
    return cell;
  }
  ObjectStackUpController* BuiltStack(int count, ItemType colour = ItemType::Red) {
    return BuiltCell({{colour, count}})->GetTopFromObjectStackUpControllerStack();
  }

  static std::vector<engine::Node*> DisksTopFirst(const DiskPile& pile) { return {pile.begin(), pile.end()}; }
  // Heights of the disks above y = 0, bottom disk first.
  static std::vector<float> HeightsBottomFirst(const ObjectStackUpController& stack) {
    std::vector<float> heights;
    for (engine::Node* disk : *stack.stackedDisks) heights.insert(heights.begin(), disk->position().y);
    return heights;
  }
  static void ExpectHeights(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "disk " << i;
  }
  // Disks resting on the stack: active children carrying a disk.
  static int DiskChildren(const ObjectStackUpController& stack) {
    int count = 0;
    for (engine::Node* child : stack.transform()->children())
      if (child->activeSelf() && child->GetComponent<SphereObjectController>()) ++count;
    return count;
  }
  static bool LabelShown(const MultiObjectController& cell) { return cell.stackedCountLabel->node()->activeSelf(); }

  BoardScene board;
};

}  // namespace tenstack::testing_support
