/*
 * Checks that both number formatters write the shortest decimal text that reads back as the same
 * float. A small table pins the text of chosen values for both, and std::to_chars then serves as
 * the reference for the printf formatter over random bit patterns, whole numbers and tenths.
 */
#include "ui/number_format.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace tenstack {
namespace {

std::string ToChars(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating null, so the string ends at result.ptr.
  return std::string(buffer, result.ptr);
}

TEST(NumberFormatTest, ShortestTextThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0"},          {-0.0f, "-0"},       {150.0f, "150"},          {12.5f, "12.5"},
      {-3.0f, "-3"},        {0.1f, "0.1"},       {0.001f, "0.001"},        {1e-5f, "1e-05"},
      {1e10f, "1e+10"},     {123456.0f, "123456"}, {123456792.0f, "123456792"}, {16777216.0f, "16777216"},
      {3.4028235e38f, "3.4028235e+38"},           {1e-45f, "1e-45"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumberWithPrintf(c.value), c.text) << c.text;
    EXPECT_EQ(FormatNumber(c.value), c.text) << c.text;
  }
}

// The browser build formats with printf: it must show what the native build shows, for any float.
TEST(NumberFormatTest, PrintfVersionMatchesToCharsForAnyFloat) {
  std::mt19937 bitsSource(20240611u);
  int compared = 0;
  for (int i = 0; i < 200000; ++i) {
    std::uint32_t bits = bitsSource();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(FormatNumberWithPrintf(value), ToChars(value)) << "bits " << bits;
    ++compared;
  }
  // Random bits seldom give everyday numbers, so whole numbers and tenths up to 1000 are walked
  // one by one.
  for (int whole = -2000; whole <= 2000; ++whole) ASSERT_EQ(FormatNumberWithPrintf(static_cast<float>(whole)), ToChars(static_cast<float>(whole)));
  for (int tenths = 0; tenths <= 10000; ++tenths) {
    const float value = static_cast<float>(tenths) / 10.0f;
    ASSERT_EQ(FormatNumberWithPrintf(value), ToChars(value)) << value;
  }
  // About 1 pattern in 256 is an infinity or NaN and is skipped, so some 199,200 of the 200,000
  // remain.
  EXPECT_GT(compared, 190000);
}

}  // namespace
}  // namespace tenstack
