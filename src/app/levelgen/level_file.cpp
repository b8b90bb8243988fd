/*
 * Builds a level's JSON by hand and puts it on disk as a numbered file. The helpers each return a
 * piece of text with its own commas and line ends, and LevelJsonText joins the pieces in a fixed
 * order. WriteLevelFile passes that text through the level loader before any of it is written. It
 * does not itself look for older level files, so PrepareOutputFolder has to run first for those to
 * be spared.
 */
#include "app/levelgen/level_file.hpp"

#include <cstdio>
#include <system_error>

#include "core/level_loader.hpp"
#include "engine/output_file.hpp"

namespace tenstack::app::levelgen {

namespace fs = std::filesystem;

namespace {
// The object is left open: the caller adds further fields or just the closing brace. The name goes
// in unescaped, so it must hold no quotes or backslashes.
std::string ColourEntry(ItemType colour) { return std::string("{ \"ItemType\": \"") + std::string(ItemTypeName(colour)) + "\""; }

// 5 and 10 give "[5, 10]"; an empty list gives "[]".
std::string NumberList(const std::vector<std::int32_t>& numbers) {
  std::string text = "[";
  for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? ", " : "") + std::to_string(numbers[i]);
  return text + "]";
}

std::string StageLine(const char* name, const StageDefinition& stage, bool last) {
  return std::string("  \"") + name + "\": { \"maxCount\": " + std::to_string(stage.maxCount) +
         ", \"possibilities\": " + NumberList(stage.possibilities) + " }" + (last ? "\n" : ",\n");
}

// The closing bracket always brings a comma, so a block can never be the last member of the
// object.
template <typename Entry, typename Line>
std::string ArrayBlock(const char* name, const std::vector<Entry>& entries, Line line) {
  std::string text = std::string("  \"") + name + "\": [\n";
  for (std::size_t i = 0; i < entries.size(); ++i) text += "    " + line(entries[i]) + (i + 1 < entries.size() ? ",\n" : "\n");
  return text + "  ],\n";
}

bool HoldsLevelFiles(const fs::path& dir) {
  std::error_code error;
  // Stepping with increment(error) makes a read failure end the loop, where ++ would throw.
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Any .json file counts, whatever its number or name, but not one whose name starts with a
    // dot.
    if (it->path().extension() == ".json" && !name.starts_with('.')) return true;
  }
  return false;
}
}  // namespace

std::string LevelJsonText(const Level& level) {
  std::string text = "{\n";
  text += ArrayBlock("goals", level.goals, [](const GoalDefinition& goal) {
    return ColourEntry(goal.ItemType) + ", \"Value\": " + std::to_string(goal.Value) + " }";
  });
  text += ArrayBlock("gridObjects", level.gridObjects,
                     [](const BaseObjectDefinition& entry) { return ColourEntry(entry.ItemType) + " }"; });
  text += "  \"movesCount\": " + std::to_string(level.movesCount) + ",\n";
  text += "  \"levelData\": { \"gridRow\": " + std::to_string(level.levelData.gridRow) +
          ", \"gridColoumn\": " + std::to_string(level.levelData.gridColoumn) + " },\n";
  text += StageLine("stage", level.stage, false);
  // JSON allows no comma after the last member, and centerStage is last only when the level has no
  // stars.
  text += StageLine("centerStage", level.centerStage, !level.stars);
  if (level.stars)
    text += "  \"stars\": { \"two\": " + std::to_string(level.stars->two) + ", \"three\": " +
            std::to_string(level.stars->three) + " }\n";
  return text + "}\n";
}

std::string LevelFileName(int levelNumber) {
  char name[32];
  // Three digits are a minimum: 7 gives level_007.json, 1234 gives level_1234.json.
  std::snprintf(name, sizeof name, "level_%03d.json", levelNumber);
  return name;
}

engine::Status PrepareOutputFolder(const fs::path& dir, bool force) {
  std::error_code error;
  if (fs::exists(dir, error) && !fs::is_directory(dir, error))
    return engine::Error(dir.string() + " is not a folder, so no level files can be written there");
  // A folder that exists already is no error here. The call also resets `error`, so nothing left
  // by the two questions above is reported.
  fs::create_directories(dir, error);
  if (error) return engine::Error("cannot create the folder " + dir.string() + " (" + error.message() + ")");
  if (!force && HoldsLevelFiles(dir))
    return engine::Error(dir.string() + " already holds level files; give --force to overwrite them, or another --out");
  return engine::Ok();
}

engine::Status WriteLevelFile(const fs::path& dir, int levelNumber, const Level& level) {
  const std::string name = LevelFileName(levelNumber);
  const std::string text = LevelJsonText(level);
  const LevelLoadResult check = LoadLevelFromText(name, text);
  if (!check.ok())
    return engine::Error("the generated " + name + " does not pass the level checks (" + check.problems.front() + ")");
  // Whole or not at all: an interrupted or failed run leaves no level file cut short.
  return engine::WriteWholeFile(dir / name, text);
}

}  // namespace tenstack::app::levelgen
