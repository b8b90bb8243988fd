#pragma once
// Parses the text of one authored JSON file, whatever its bytes. A syntax error is reported as
// "<file>: line L, column C: <what>", and a key written twice in one object, which the parser
// would silently settle in favour of the last, as "<file>: <field>: written twice".
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json_field_reader.hpp"

namespace tenstack {

struct JsonDocument {
  // Set only when there is no problem.
  std::optional<nlohmann::json> value;
  std::vector<std::string> problems;
};

JsonDocument ParseJsonDocument(std::string_view fileName, std::string_view text);

// Parses one authored file and reads it with `read(reader, document)`, which gives an optional record.
// The record comes back only when neither the parsing nor the reading found a problem; every problem is
// appended to `problems`. Nothing throws.
template <typename Read>
auto ReadJsonDocument(std::string_view fileName, std::string_view text, std::vector<std::string>& problems,
                      Read read) -> decltype(read(std::declval<JsonFieldReader&>(), std::declval<const nlohmann::json&>())) {
  try {
    JsonDocument document = ParseJsonDocument(fileName, text);
    if (!document.value) {
      problems.insert(problems.end(), document.problems.begin(), document.problems.end());
      return std::nullopt;
    }
    JsonFieldReader reader{std::string(fileName)};
    auto record = read(reader, *document.value);
    std::vector<std::string> found = reader.TakeProblems();
    if (!found.empty()) {
      problems.insert(problems.end(), found.begin(), found.end());
      return std::nullopt;
    }
    return record;
  } catch (const std::exception& error) {
    // Nothing but memory exhaustion is expected here; the file is refused and the caller says so.
    problems.push_back(std::string(fileName) + ": cannot be read: " + error.what());
    return std::nullopt;
  }
}

}  // namespace tenstack
