#include "ui/number_format.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tenstack {

namespace {

// The value in scientific notation with the fewest significant digits that read back exactly (nine
// always do for a float), e.g. "1.25e+01".
std::string ShortestScientific(float value) {
  char buffer[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return buffer;
}

// The same number without an exponent: "12.5", "0.001", "123456792".
std::string Fixed(float value, const std::string& scientific) {
  const std::size_t e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (std::isdigit(static_cast<unsigned char>(scientific[i]))) digits += scientific[i];
  const auto count = static_cast<int>(digits.size());
  std::string fixed(scientific.front() == '-' ? 1 : 0, '-');
  if (exponent < 0) {
    fixed += "0.";
    fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
    fixed += digits;
  } else if (exponent + 1 >= count) {
    // A whole number: to_chars writes all its digits, exactly (123456792, not 123456790).
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
    fixed += whole;
  } else {
    fixed.append(digits, 0, static_cast<std::size_t>(exponent + 1));
    fixed += '.';
    fixed.append(digits, static_cast<std::size_t>(exponent + 1));
  }
  return fixed;
}

}  // namespace

std::string FormatNumberWithPrintf(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const std::string scientific = ShortestScientific(value);
  const std::string fixed = Fixed(value, scientific);
  // The shorter of the two, fixed on a tie.
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

std::string FormatNumber(float value) {
#if defined(__cpp_lib_to_chars)
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
#else
  return FormatNumberWithPrintf(value);
#endif
}

}  // namespace tenstack
