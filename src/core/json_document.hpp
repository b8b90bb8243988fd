#pragma once
// Parses the text of one authored JSON file, whatever its bytes. A syntax error is reported as
// "<file>: line L, column C: <what>", and a key written twice in one object, which the parser
// would silently settle in favour of the last, as "<file>: <field>: written twice".
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tenstack {

struct JsonDocument {
  // Set only when there is no problem.
  std::optional<nlohmann::json> value;
  std::vector<std::string> problems;
};

JsonDocument ParseJsonDocument(std::string_view fileName, std::string_view text);

}  // namespace tenstack
