/*
 * Reads the arguments as name and value pairs and stops at the first bad one. A repeated seed or
 * save replaces the earlier one, while sets add up in order.
 */
#include "web/page_options.hpp"

#include <charconv>
#include <string>
#include <string_view>

namespace tenstack::web {

engine::Result<app::Options> ParsePageOptions(int argc, char** argv) {
  app::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    // A following argument that starts with "--" is the next name, not a value.
    const bool hasValue = i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--";
    const std::string value = hasValue ? argv[++i] : "";
    if (name == "--seed") {
      unsigned long long seed = 0;
      auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), seed);
      // from_chars stops quietly at the first non-digit, so "3x" is caught by comparing the end.
      if (value.empty() || failure != std::errc() || end != value.data() + value.size())
        return engine::Error("seed=" + value + ": expected a whole number");
      options.seed = seed;
    } else if (name == "--save") {
      if (!hasValue) return engine::Error("save=: expected the name of the save, or :memory:");
      options.save = value;
    } else if (name == "--set") {
      // Splits at the first '=': "A=b=c" sets A to "b=c", and "A=" gives an empty value.
      const auto eq = value.find('=');
      if (eq == std::string::npos || eq == 0) return engine::Error("set=" + value + ": expected KEY=VALUE");
      options.sets.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else {
      return engine::Error(name.substr(name.rfind('-') + 1) + ": not a parameter of the page (seed, save, set)");
    }
  }
  return options;
}

}  // namespace tenstack::web
