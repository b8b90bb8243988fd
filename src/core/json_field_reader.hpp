#pragma once
// Reads typed fields out of one parsed JSON document and reports every problem as one line,
// "<file>: <field>: <message>". A read that fails reports and returns nothing, so the caller can go
// on and report all the problems of a file at once.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/enums.hpp"

namespace tenstack {

class JsonFieldReader {
 public:
  using Json = nlohmann::json;

  explicit JsonFieldReader(std::string fileName);

  // An empty field stands for the document as a whole.
  void Report(std::string_view field, std::string_view message);
  bool HasProblems() const { return reported_ > 0; }
  // The problems reported so far, the ones past the cap summed up in a last line.
  std::vector<std::string> TakeProblems();

  // True when `value` is an object; reports each key that is not among `fields`.
  bool Record(const Json& value, std::string_view field,
              std::initializer_list<std::string_view> fields);
  // The member `key` of `object`, or nothing after reporting it missing.
  const Json* Member(const Json& object, std::string_view field, std::string_view key);
  const Json* ArrayMember(const Json& object, std::string_view field, std::string_view key);
  std::optional<std::int32_t> IntegerMember(const Json& object, std::string_view field,
                                            std::string_view key, std::int64_t min,
                                            std::int64_t max);
  std::optional<ItemType> DiskColourMember(const Json& object, std::string_view field,
                                           std::string_view key);
  // Every element of the array member `key`, each read by `readElement(reader, element, path)`, which
  // reports its own problems; nothing unless all of them are good.
  template <typename T, typename ReadElement>
  std::optional<std::vector<T>> ArrayElements(const Json& object, std::string_view field,
                                              std::string_view key, ReadElement readElement);

  // An integer from min to max, both included; min and max lie within 32 bits.
  std::optional<std::int32_t> Integer(const Json& value, std::string_view field, std::int64_t min,
                                      std::int64_t max);
  // A disk colour written by its name ("Red") or its number (0); Dummy is refused.
  std::optional<ItemType> DiskColour(const Json& value, std::string_view field);

  // A short printable rendering of a value for messages: scalars as JSON, long strings cut,
  // containers as "[...]" or "{...}" (never walked, however deep they nest).
  static std::string Excerpt(const Json& value);
  static std::string FieldPath(std::string_view parent, std::string_view key);
  static std::string ElementPath(std::string_view parent, std::size_t index);

 private:
  // A fuzzed file can hold millions of bad entries; past this many, problems are only counted.
  static constexpr std::size_t kMaxListedProblems = 20;

  std::string fileName_;
  std::vector<std::string> problems_;
  std::size_t reported_ = 0;
};

template <typename T, typename ReadElement>
std::optional<std::vector<T>> JsonFieldReader::ArrayElements(const Json& object,
                                                             std::string_view field,
                                                             std::string_view key,
                                                             ReadElement readElement) {
  const Json* array = ArrayMember(object, field, key);
  if (array == nullptr) return std::nullopt;
  const std::string path = FieldPath(field, key);
  std::vector<T> elements;
  bool allRead = true;
  for (std::size_t i = 0; i < array->size(); ++i) {
    if (std::optional<T> element = readElement(*this, (*array)[i], ElementPath(path, i))) {
      elements.push_back(std::move(*element));
    } else {
      allRead = false;
    }
  }
  if (!allRead) return std::nullopt;
  return elements;
}

}  // namespace tenstack
