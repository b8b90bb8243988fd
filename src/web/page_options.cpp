#include "web/page_options.hpp"

#include <charconv>

namespace tenstack::web {

std::optional<app::Options> ParsePageOptions(int argc, char** argv, std::string& error) {
  app::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    const bool hasValue = i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--";
    const std::string value = hasValue ? argv[++i] : "";
    if (name == "--seed") {
      unsigned long long seed = 0;
      auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (value.empty() || failure != std::errc() || end != value.data() + value.size()) {
        error = "seed=" + value + ": expected a whole number";
        return std::nullopt;
      }
      options.seed = seed;
    } else if (name == "--save") {
      if (!hasValue) {
        error = "save=: expected the name of the save, or :memory:";
        return std::nullopt;
      }
      options.save = value;
    } else if (name == "--set") {
      const auto eq = value.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "set=" + value + ": expected KEY=VALUE";
        return std::nullopt;
      }
      options.sets.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else {
      error = name.substr(name.rfind('-') + 1) + ": not a parameter of the page (seed, save, set)";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace tenstack::web
