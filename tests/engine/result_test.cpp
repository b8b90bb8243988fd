/*
 * Checks that a Result holds either a value or an error message, and that Status reports success
 * or failure without a value. The two helpers return plain values and Error objects, which convert
 * to the result type on return.
 */
#include "engine/result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

engine::Result<int> ParseDigit(char c) {
  if (c < '0' || c > '9') return engine::Error(std::string("'") + c + "' is not a digit");
  return c - '0';
}

engine::Status Check(bool fine) {
  if (!fine) return engine::Error("the check failed");
  return engine::Ok();
}

TEST(ResultTest, CarriesEitherTheValueOrTheMessage) {
  const auto good = ParseDigit('7');
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 7);
  // A successful result still allows error() to be called and gives an empty message.
  EXPECT_TRUE(good.error().empty());

  const auto bad = ParseDigit('x');
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.error(), "'x' is not a digit");
}

TEST(ResultTest, StatusHasNoValue) {
  EXPECT_TRUE(Check(true).ok());
  const engine::Status failed = Check(false);
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "the check failed");
}

TEST(ResultTest, HoldsMoveOnlyValuesAndStringsWithoutConfusingThemWithErrors) {
  engine::Result<std::unique_ptr<int>> owned = std::make_unique<int>(3);
  ASSERT_TRUE(owned);
  // The pointer can only be moved, so value() is called on an rvalue to hand over ownership.
  std::unique_ptr<int> taken = std::move(owned).value();
  EXPECT_EQ(*taken, 3);

  const engine::Result<std::string> text = std::string("a value");
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "a value");
  // Value and message are both text here, so the Error type is what marks this as a failure.
  const engine::Result<std::string> failed = engine::Error("a message");
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "a message");
}

}  // namespace
