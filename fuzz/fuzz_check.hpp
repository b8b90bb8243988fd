#pragma once
// The fuzz targets' own assertion: a broken promise must stop the run with a message the fuzzer keeps
// beside the input, in every build type (assert() vanishes under NDEBUG).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tenstack::fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const char* condition, std::string_view detail) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
  if (!detail.empty()) std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace tenstack::fuzz

// detail is anything convertible to std::string_view, evaluated only on failure.
#define FUZZ_CHECK(condition, detail)                                                     \
  do {                                                                                    \
    if (!(condition)) ::tenstack::fuzz::Fail(__FILE__, __LINE__, #condition, (detail));  \
  } while (false)
