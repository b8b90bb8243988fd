#pragma once
#include <string>

namespace tenstack {

// The shortest text that reads back as the same number: 150, 12.5, 1e+10 (std::to_chars's choice).
std::string FormatNumber(float value);
// The same text made with printf, for C++ libraries without a floating-point to_chars (the browser
// toolchain's); FormatNumber uses it there.
std::string FormatNumberWithPrintf(float value);

}  // namespace tenstack
