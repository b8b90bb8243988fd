#pragma once
#include <charconv>
#include <string>

namespace tenstack {

// The shortest text that reads back as the same number: 150, 12.5.
inline std::string FormatNumber(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace tenstack
