/*
 * Checks the text form of a stored int, float or string: encoding and then decoding must give back
 * the same type and value, the text starts with a type tag, and malformed text decodes to nothing.
 * Floats are compared through their bit patterns, because == would call 0.0 and -0.0 equal and a
 * NaN unequal to itself.
 */
#include "engine/store_value_text.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using engine::DecodeStoreValue;
using engine::EncodeStoreValue;
using engine::StoreValue;

std::uint32_t BitsOf(float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

float FloatOf(std::uint32_t bits) {
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Every value comes back with its type and, for a float, its exact bits.
TEST(StoreValueTextTest, EveryValueReadsBackExactly) {
  // The string "i:7" encodes as "t:i:7" and must come back as a string, not as the int 7, so the
  // decoder may act on the first tag alone.
  const StoreValue values[] = {
      0, 1, -1, 42, INT_MAX, INT_MIN,
      0.0f, -0.0f, 1.5f, -2.25f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(), FloatOf(0x7fa00001u) /* a NaN with a payload */,
      std::string(), std::string("i:7"), std::string("{\"v\":1}\n\xC3\xBC"),
  };
  for (const StoreValue& value : values) {
    const std::string text = EncodeStoreValue(value);
    const std::optional<StoreValue> back = DecodeStoreValue(text);
    ASSERT_TRUE(back.has_value()) << text;
    // The types must agree before the std::get calls below, which throw when asked for the wrong
    // alternative.
    ASSERT_EQ(back->index(), value.index()) << text;
    if (const int* i = std::get_if<int>(&value))
      EXPECT_EQ(std::get<int>(*back), *i) << text;
    else if (const std::string* stored = std::get_if<std::string>(&value))
      EXPECT_EQ(std::get<std::string>(*back), *stored) << text;
    else
      EXPECT_EQ(BitsOf(std::get<float>(*back)), BitsOf(std::get<float>(value))) << text;
  }
}

TEST(StoreValueTextTest, TextIsTaggedAndReadable) {
  EXPECT_EQ(EncodeStoreValue(StoreValue(7)), "i:7");
  EXPECT_EQ(EncodeStoreValue(StoreValue(-12)), "i:-12");
  EXPECT_EQ(EncodeStoreValue(StoreValue(1.0f)), "f:3f800000");
  EXPECT_EQ(EncodeStoreValue(StoreValue(-0.0f)), "f:80000000");
  EXPECT_EQ(EncodeStoreValue(StoreValue(std::string("board"))), "t:board");
}

// Text another program (or a person in the browser's tools) put under the game's names is not taken.
TEST(StoreValueTextTest, ForeignTextIsRefused) {
  // Many of these are near misses: 2147483648 is one above INT_MAX, and the float forms have seven
  // or nine digits where eight are needed.
  const char* refused[] = {
      "", "7", "i:", "f:", "x:1", "I:1", "i:1.5", "i: 1", "i:+1", "i:1 ", "i:12abc", "i:2147483648",
      "i:-2147483649", "f:3f80000", "f:3f8000000", "f:3f80000g", "f:-3f80000", "f:1.0", "true", "{\"a\":1}",
  };
  for (const char* text : refused) EXPECT_FALSE(DecodeStoreValue(text).has_value()) << '"' << text << '"';
}

}  // namespace
