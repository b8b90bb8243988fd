/*
 * Turns store values into tagged text and back. The tag alone picks the type when decoding, and a
 * tagged number must parse to its last character or the whole value is refused.
 */
#include "engine/store_value_text.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {
constexpr std::string_view kIntTag = "i:";
constexpr std::string_view kFloatTag = "f:";
constexpr std::string_view kTextTag = "t:";
constexpr std::size_t kFloatDigits = 8;

// The whole text as a number of base `base`; nothing for an empty text, a plus sign, spaces, trailing
// characters or a value out of range.
template <typename Number>
std::optional<Number> ParseWhole(std::string_view text, int base) {
  Number number{};
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, number, base);
  // from_chars stops quietly at the first character it cannot use, so "12x" gives 12 without an
  // error; comparing the stop position is what refuses it.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}
}  // namespace

std::string EncodeStoreValue(const StoreValue& value) {
  if (const int* i = std::get_if<int>(&value)) return std::string(kIntTag) + std::to_string(*i);
  if (const std::string* text = std::get_if<std::string>(&value)) return std::string(kTextTag) + *text;
  const float f = std::get<float>(value);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  char digits[kFloatDigits + 1] = {};
  // Highest four bits first, so that base 16 parsing restores the same number: 1.0f has the bits
  // 0x3f800000 and becomes "f:3f800000".
  for (std::size_t i = 0; i < kFloatDigits; ++i) digits[i] = "0123456789abcdef"[(bits >> (28 - 4 * i)) & 0xF];
  return std::string(kFloatTag) + digits;
}

std::optional<StoreValue> DecodeStoreValue(std::string_view text) {
  if (text.substr(0, kIntTag.size()) == kIntTag) {
    std::optional<int> number = ParseWhole<int>(text.substr(kIntTag.size()), 10);
    if (!number) return std::nullopt;
    return StoreValue(*number);
  }
  if (text.substr(0, kFloatTag.size()) == kFloatTag) {
    std::string_view digits = text.substr(kFloatTag.size());
    // The parser would also take fewer digits, so the length is checked apart from it.
    if (digits.size() != kFloatDigits) return std::nullopt;
    std::optional<std::uint32_t> bits = ParseWhole<std::uint32_t>(digits, 16);
    if (!bits) return std::nullopt;
    float f = 0;
    std::memcpy(&f, &*bits, sizeof f);
    return StoreValue(f);
  }
  if (text.substr(0, kTextTag.size()) == kTextTag) return StoreValue(std::string(text.substr(kTextTag.size())));
  return std::nullopt;
}

}  // namespace engine
