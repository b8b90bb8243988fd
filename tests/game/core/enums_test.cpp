/*
 * Pins the spelling of the item type names in both directions, and which types count as disk
 * colours. One table of type and name pairs drives the tests, so a new type needs a row here to be
 * covered.
 */
#include "core/enums.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace tenstack {
namespace {

// Level files and the state dump write colours by these names; the numbers are stored as well.
const std::vector<std::pair<ItemType, std::string_view>> kNames = {
    {ItemType::Red, "Red"},
    {ItemType::Blue, "Blue"},
    {ItemType::Green, "Green"},
    {ItemType::Cyan, "Cyan"},
    {ItemType::Yellow, "Yellow"},
    {ItemType::Pink, "Pink"},
    {ItemType::Purple, "Purple"},
    {ItemType::Orange, "Orange"},
    {ItemType::LightGreen, "LightGreen"},
    {ItemType::DarkBlue, "DarkBlue"},
    {ItemType::Dummy, "Dummy"},
};

TEST(ItemTypeNameTest, NamesEveryColourAndReadsTheNameBack) {
  for (const auto& [type, name] : kNames) {
    EXPECT_EQ(ItemTypeName(type), name);
    EXPECT_EQ(ItemTypeFromName(name), type) << name;
  }
}

TEST(ItemTypeNameTest, KnowsNoOtherName) {
  // A number outside the enumeration gives an empty name, while an unknown name gives no type at
  // all.
  EXPECT_EQ(ItemTypeName(static_cast<ItemType>(11)), "");
  EXPECT_EQ(ItemTypeName(static_cast<ItemType>(-1)), "");
  // Matching is exact: case counts, and a trailing space is not trimmed.
  for (const std::string_view name : {"red", "RED", "", "Red ", "Grey"})
    EXPECT_EQ(ItemTypeFromName(name), std::nullopt) << name;
}

TEST(ItemTypeNameTest, OnlyRedToDarkBlueAreDiskColours) {
  for (const auto& [type, name] : kNames)
    EXPECT_EQ(IsDiskColour(type), type != ItemType::Dummy) << name;
  // A number below the range must be refused too, not just Dummy above the colours.
  EXPECT_FALSE(IsDiskColour(static_cast<ItemType>(-1)));
}

}  // namespace
}  // namespace tenstack
