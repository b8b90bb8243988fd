/*
 * Checks the values of a parsed JSON document against what a field may hold and turns mismatches
 * into lines of file, field and message. A reading method that finds a mismatch reports it and
 * returns an empty result, so the caller can go on and gather several problems in one pass. The
 * member methods look up the key first, then pass the value and its path to the matching check.
 * Problems collect in the reader until TakeProblems empties it.
 */
#include "core/json_field_reader.hpp"

#include <algorithm>
#include <utility>

namespace tenstack {

namespace {

constexpr std::size_t kMaxExcerptBytes = 32;
constexpr std::string_view kDocumentField = "(top level)";
constexpr std::string_view kDiskColours = "Red to DarkBlue, or 0 to 9";

// Continuation bytes have the form 10xxxxxx, so the two top bits alone identify them.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cut on a character boundary so that the excerpt stays valid UTF-8.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // The byte at end is the first one left out. If it continues a character, the cut moves back to
  // that character's lead byte: with a two-byte character at 31 and 32, end goes from 32 to 31 and
  // the whole character is dropped.
  std::size_t end = maxBytes;
  while (end > 0 && IsUtf8Continuation(text[end])) --end;
  return text.substr(0, end);
}

// A key can be printed bare when it cannot be confused with the path around it or break the line.
bool IsPlainKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxExcerptBytes) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string StringExcerpt(const std::string& text) {
  const std::string_view kept = CutUtf8(text, kMaxExcerptBytes);
  // Dumping the text as JSON adds the quotes and escapes control characters, which keeps the
  // excerpt on one line.
  std::string quoted = nlohmann::json(std::string(kept)).dump();
  // Inserted before the closing quote, so the dots appear inside the quoted text.
  if (kept.size() < text.size()) quoted.insert(quoted.size() - 1, "...");
  return quoted;
}

// For an integer value; min and max lie within 32 bits.
bool IsIntegerWithin(const nlohmann::json& value, std::int64_t min, std::int64_t max) {
  // Positive numbers arrive unsigned and may exceed what a signed 64-bit value holds.
  if (value.is_number_unsigned()) {
    // Compared as unsigned, because 18446744073709551615 read as a signed value would become -1
    // and pass a range that starts there.
    const std::uint64_t number = value.get<std::uint64_t>();
    // A negative max is ruled out before its cast, which would otherwise turn it into a huge
    // bound.
    return max >= 0 && number <= static_cast<std::uint64_t>(max) &&
           (min <= 0 || number >= static_cast<std::uint64_t>(min));
  }
  const std::int64_t number = value.get<std::int64_t>();
  return number >= min && number <= max;
}

std::string NotADiskColour(const nlohmann::json& value) {
  return JsonFieldReader::Excerpt(value) + " is not a disk colour (" + std::string(kDiskColours) +
         ")";
}

}  // namespace

JsonFieldReader::JsonFieldReader(std::string fileName) : fileName_(std::move(fileName)) {}

void JsonFieldReader::Report(std::string_view field, std::string_view message) {
  // Counted before the cap is applied, so that TakeProblems can tell how many were left out.
  ++reported_;
  if (problems_.size() >= kMaxListedProblems) return;
  const std::string_view shownField = field.empty() ? kDocumentField : field;
  problems_.push_back(fileName_ + ": " + std::string(shownField) + ": " + std::string(message));
}

std::vector<std::string> JsonFieldReader::TakeProblems() {
  std::vector<std::string> taken = std::move(problems_);
  // With three reports beyond the cap, the closing line says that 3 more problems are not listed.
  if (reported_ > taken.size())
    taken.push_back(fileName_ + ": " + std::to_string(reported_ - taken.size()) +
                    " more problems not listed");
  // A moved-from vector has no specified content; clearing it and the count makes the reader ready
  // for another round.
  problems_.clear();
  reported_ = 0;
  return taken;
}

// Only a value that is not an object gives false. Unknown fields are reported but leave the result
// true, and absent ones are left for Member to find.
bool JsonFieldReader::Record(const Json& value, std::string_view field,
                             std::initializer_list<std::string_view> fields) {
  if (!value.is_object()) {
    Report(field, Excerpt(value) + " is not an object");
    return false;
  }
  for (const auto& [key, member] : value.items()) {
    if (std::find(fields.begin(), fields.end(), key) == fields.end())
      Report(FieldPath(field, key), "unknown field");
  }
  return true;
}

const JsonFieldReader::Json* JsonFieldReader::Member(const Json& object, std::string_view field,
                                                     std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end()) {
    Report(FieldPath(field, key), "missing");
    return nullptr;
  }
  // The pointer leads into the caller's document and is good only as long as that document stays
  // alive and unchanged.
  return &*found;
}

const JsonFieldReader::Json* JsonFieldReader::ArrayMember(const Json& object,
                                                          std::string_view field,
                                                          std::string_view key) {
  const Json* member = Member(object, field, key);
  if (member == nullptr) return nullptr;
  if (!member->is_array()) {
    Report(FieldPath(field, key), Excerpt(*member) + " is not an array");
    return nullptr;
  }
  return member;
}

std::optional<std::int32_t> JsonFieldReader::IntegerMember(const Json& object,
                                                           std::string_view field,
                                                           std::string_view key, std::int64_t min,
                                                           std::int64_t max) {
  const Json* member = Member(object, field, key);
  if (member == nullptr) return std::nullopt;
  return Integer(*member, FieldPath(field, key), min, max);
}

std::optional<ItemType> JsonFieldReader::DiskColourMember(const Json& object,
                                                          std::string_view field,
                                                          std::string_view key) {
  const Json* member = Member(object, field, key);
  if (member == nullptr) return std::nullopt;
  return DiskColour(*member, FieldPath(field, key));
}

std::optional<std::int32_t> JsonFieldReader::Integer(const Json& value, std::string_view field,
                                                     std::int64_t min, std::int64_t max) {
  // A number written as 3.0 is a float to the parser and is refused here.
  if (!value.is_number_integer()) {
    Report(field, Excerpt(value) + " is not an integer");
    return std::nullopt;
  }
  if (!IsIntegerWithin(value, min, max)) {
    Report(field,
           Excerpt(value) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    return std::nullopt;
  }
  // The range check has already passed, so with bounds inside 32 bits the narrowing loses nothing.
  return static_cast<std::int32_t>(value.get<std::int64_t>());
}

std::optional<ItemType> JsonFieldReader::DiskColour(const Json& value, std::string_view field) {
  std::optional<ItemType> colour;
  if (value.is_string()) {
    colour = ItemTypeFromName(value.get_ref<const std::string&>());
  } else if (value.is_number_integer() && IsIntegerWithin(value, 0, kDiskColourCount - 1)) {
    colour = static_cast<ItemType>(value.get<std::int64_t>());
  }
  // The name "Dummy" is found in the name table with value 10, so this second test is what refuses
  // it.
  if (!colour || !IsDiskColour(*colour)) {
    Report(field, NotADiskColour(value));
    return std::nullopt;
  }
  return colour;
}

std::string JsonFieldReader::Excerpt(const Json& value) {
  if (value.is_object()) return value.empty() ? "{}" : "{...}";
  if (value.is_array()) return value.empty() ? "[]" : "[...]";
  if (value.is_string()) return StringExcerpt(value.get_ref<const std::string&>());
  return value.dump();
}

// Parent "levels[2]" and key "goal" give levels[2].goal; a key holding a dot is shown in quotes,
// so it cannot pass for two steps of the path.
std::string JsonFieldReader::FieldPath(std::string_view parent, std::string_view key) {
  const std::string shownKey = IsPlainKey(key) ? std::string(key) : StringExcerpt(std::string(key));
  if (parent.empty()) return shownKey;
  return std::string(parent) + "." + shownKey;
}

std::string JsonFieldReader::ElementPath(std::string_view parent, std::size_t index) {
  return std::string(parent) + "[" + std::to_string(index) + "]";
}

}  // namespace tenstack
