// Feeds any bytes to the level loader as the text of one level file. The loader must answer with a
// level that keeps every promise the play code relies on, or refuse it with problems that each name
// the file and the field (or the place of a syntax error) on one line; it must never crash or hang.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/level.hpp"
#include "core/level_loader.hpp"
#include "core/plain_level_reader.hpp"
#include "fuzz_check.hpp"

namespace tenstack::fuzz {
namespace {

namespace limits = level_limits;

constexpr std::string_view kFileName = "fuzz.json";

bool Within(std::int64_t value, std::int64_t min, std::int64_t max) { return value >= min && value <= max; }

void CheckTable(const StageDefinition& table, std::string_view name, int mostStacks) {
  std::int64_t total = 0;
  for (const std::int32_t entry : table.possibilities) {
    FUZZ_CHECK(Within(entry, 0, limits::kPossibilitiesTotal), name);
    total += entry;
  }
  FUZZ_CHECK(total == limits::kPossibilitiesTotal, name);
  FUZZ_CHECK(MaxStackCount(table) <= mostStacks, name);
  // Every draw, from 1 to 100, gives a cell at least one stack and no more than the table allows.
  for (int drawn = 1; drawn <= 100; ++drawn) {
    const int count = DrawStackCount(table, kSingleStackMovesBelow, [drawn](int, int) { return drawn; });
    FUZZ_CHECK(count >= 1 && count <= MaxStackCount(table), name);
  }
}

void CheckAcceptedLevel(const Level& level) {
  FUZZ_CHECK(Within(level.levelData.gridRow, limits::kMinLanes, limits::kMaxLanes), "gridRow");
  FUZZ_CHECK(Within(level.levelData.gridColoumn, limits::kMinDepth, limits::kMaxDepth), "gridColoumn");
  FUZZ_CHECK(Within(level.movesCount, 0, limits::kMaxMoves), "movesCount");

  std::vector<ItemType> colours;
  const auto addColour = [&colours](ItemType colour) {
    if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
  };
  FUZZ_CHECK(!level.goals.empty(), "goals");
  for (std::size_t i = 0; i < level.goals.size(); ++i) {
    const GoalDefinition& goal = level.goals[i];
    FUZZ_CHECK(IsDiskColour(goal.ItemType), "goal colour");
    FUZZ_CHECK(Within(goal.Value, 0, limits::kMaxGoalValue), "goal value");
    for (std::size_t j = 0; j < i; ++j)
      FUZZ_CHECK(level.goals[j].ItemType != goal.ItemType || level.goals[j].Value == goal.Value,
                 "goals of one colour with different values");
    addColour(goal.ItemType);
  }
  FUZZ_CHECK(Within(static_cast<std::int64_t>(level.gridObjects.size()), 1, limits::kMaxGridObjects),
             "gridObjects");
  for (const BaseObjectDefinition& entry : level.gridObjects) {
    FUZZ_CHECK(IsDiskColour(entry.ItemType), "gridObjects colour");
    addColour(entry.ItemType);
  }

  const int colourCount = static_cast<int>(colours.size());
  CheckTable(level.stage, "stage", colourCount);
  // The current cell gets what the front row offers, whatever its table asks for.
  CheckTable(level.centerStage, "centerStage", static_cast<int>(level.centerStage.possibilities.size()));
}

bool ReadDigits(std::string_view& text) {
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  text.remove_prefix(digits);
  return digits > 0;
}

bool ReadLiteral(std::string_view& text, std::string_view literal) {
  if (!text.starts_with(literal)) return false;
  text.remove_prefix(literal.size());
  return true;
}

// A key as the loader prints it: bare letters, digits and underscores, or a JSON string literal.
bool ReadKey(std::string_view& text) {
  if (text.starts_with('"')) {
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (text[i] == '\\') {
        ++i;
      } else if (text[i] == '"') {
        text.remove_prefix(i + 1);
        return true;
      }
    }
    return false;
  }
  std::size_t length = 0;
  while (length < text.size() && (std::isalnum(static_cast<unsigned char>(text[length])) || text[length] == '_'))
    ++length;
  text.remove_prefix(length);
  return length > 0;
}

// "(top level)", or a path of keys and indexes such as goals[0].ItemType or "odd key".Value.
bool ReadField(std::string_view& text) {
  if (ReadLiteral(text, "(top level)")) return true;
  bool first = true;
  while (true) {
    if (ReadLiteral(text, "[")) {
      if (!ReadDigits(text) || !ReadLiteral(text, "]")) return false;
    } else if (first || ReadLiteral(text, ".")) {
      if (!ReadKey(text)) return false;
    } else {
      return true;
    }
    first = false;
  }
}

// "<file>: <field>: <message>", "<file>: line L, column C: <message>" or "<file>: N more problems not listed".
bool IsProblemLine(std::string_view line) {
  if (line.find_first_of("\n\r") != std::string_view::npos) return false;
  if (!ReadLiteral(line, kFileName) || !ReadLiteral(line, ": ")) return false;
  std::string_view count = line;
  if (ReadDigits(count) && count == " more problems not listed") return true;
  std::string_view position = line;
  if (ReadLiteral(position, "line ") && ReadDigits(position) && ReadLiteral(position, ", column ") &&
      ReadDigits(position) && ReadLiteral(position, ": "))
    return !position.empty();
  return ReadField(line) && ReadLiteral(line, ": ") && !line.empty();
}

}  // namespace
}  // namespace tenstack::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tenstack;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const LevelLoadResult result = LoadLevelFromText(fuzz::kFileName, text);
  // The plain reader, tried first, takes only what the JSON reader takes.
  if (ReadPlainLevel(text)) FUZZ_CHECK(LoadLevelThroughJson(fuzz::kFileName, text).ok(), "a plain level the JSON reader refuses");
  FUZZ_CHECK(result.ok() == result.level.has_value(), "a level must come with no problems, and problems without a level");
  if (result.level) {
    fuzz::CheckAcceptedLevel(*result.level);
    return 0;
  }
  for (const std::string& problem : result.problems) FUZZ_CHECK(fuzz::IsProblemLine(problem), problem);
  return 0;
}
