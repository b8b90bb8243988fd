/*
 * Reads a folder of level files into a set that is accepted whole or not at all. LoadLevelSet
 * lists and sorts the files, reads each and passes its text to LoadLevelFromText, which tries the
 * plain reader first and falls back to the JSON route. There ReadLevel assembles a Level from its
 * parts, whose readers report to one shared JsonFieldReader and return nothing on failure.
 * Problems gather over all files and a single one empties the set; warnings leave it as it is. The
 * sorted order of the files decides each level's index.
 */
#include "core/level_loader.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <numeric>
#include <system_error>

#include "core/content_location.hpp"
#include "core/first_onboarding_step.hpp"
#include "core/json_document.hpp"
#include "core/json_field_reader.hpp"
#include "core/plain_level_reader.hpp"

namespace tenstack {

namespace {

namespace fs = std::filesystem;
namespace limits = level_limits;
using Json = nlohmann::json;

constexpr std::size_t kMaxListedPossibilities = 10;
// A level file is a few hundred bytes: one read takes most whole.
constexpr std::size_t kReadChunkBytes = 16 * 1024;

// Shows ten entries at most: a table of ten is printed whole, and one of twelve as its first ten
// followed by "...".
std::string ListExcerpt(const std::vector<std::int32_t>& entries) {
  std::string text = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) text += ", ";
    if (i == kMaxListedPossibilities) {
      text += "...";
      break;
    }
    text += std::to_string(entries[i]);
  }
  return text + "]";
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

std::string ColourList(const std::vector<ItemType>& colours) {
  std::string text;
  for (const ItemType colour : colours) {
    if (!text.empty()) text += ", ";
    text += ItemTypeName(colour);
  }
  return text;
}

// Both members are read before either is tested, so that a goal with two bad fields can have both
// reported in one run.
std::optional<GoalDefinition> ReadGoal(JsonFieldReader& reader, const Json& value,
                                       const std::string& field) {
  if (!reader.Record(value, field, {"ItemType", "Value"})) return std::nullopt;
  const auto colour = reader.DiskColourMember(value, field, "ItemType");
  const auto groups = reader.IntegerMember(value, field, "Value", 0, limits::kMaxGoalValue);
  if (!colour || !groups) return std::nullopt;
  return GoalDefinition{*colour, *groups};
}

std::optional<BaseObjectDefinition> ReadGridObject(JsonFieldReader& reader, const Json& value,
                                                   const std::string& field) {
  if (!reader.Record(value, field, {"ItemType"})) return std::nullopt;
  const auto colour = reader.DiskColourMember(value, field, "ItemType");
  if (!colour) return std::nullopt;
  return BaseObjectDefinition{*colour};
}

// No single entry may exceed the total the whole table has to reach; ReadStage checks the sum.
std::optional<std::int32_t> ReadPossibility(JsonFieldReader& reader, const Json& value,
                                            const std::string& field) {
  return reader.Integer(value, field, 0, limits::kPossibilitiesTotal);
}

// Tiles of one colour count down together, and once the first shows zero its colour stops counting:
// a second tile of that colour with a larger value could never be completed. A level without goals
// could never be won.
bool CheckGoals(JsonFieldReader& reader, const std::vector<GoalDefinition>& goals) {
  bool good = true;
  // Each goal is compared with those before it and reported once at most. Values 5, 3, 3 of one
  // colour give two reports, both against the first goal; 5, 5 gives none, as equal tiles finish
  // together.
  for (std::size_t i = 0; i < goals.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (goals[i].ItemType != goals[j].ItemType || goals[i].Value == goals[j].Value) continue;
      reader.Report(JsonFieldReader::ElementPath("goals", i) + ".Value",
                    std::to_string(goals[i].Value) + " differs from the " + std::to_string(goals[j].Value) +
                        " of " + JsonFieldReader::ElementPath("goals", j) + ", which has the same colour " +
                        Quoted(ItemTypeName(goals[i].ItemType)));
      good = false;
      break;
    }
  }
  if (goals.empty()) {
    reader.Report("goals", "no goals: a level needs at least one");
    good = false;
  }
  return good;
}

std::optional<std::vector<GoalDefinition>> ReadGoals(JsonFieldReader& reader, const Json& level) {
  auto goals = reader.ArrayElements<GoalDefinition>(level, "", "goals", ReadGoal);
  if (!goals || !CheckGoals(reader, *goals)) return std::nullopt;
  return goals;
}

std::optional<std::vector<BaseObjectDefinition>> ReadGridObjects(JsonFieldReader& reader,
                                                                 const Json& level) {
  auto gridObjects =
      reader.ArrayElements<BaseObjectDefinition>(level, "", "gridObjects", ReadGridObject);
  if (!gridObjects) return std::nullopt;
  // The goal-weighted colour draw falls back to this list and cannot do without it.
  if (gridObjects->empty()) {
    reader.Report("gridObjects", "[] is empty, a level needs at least 1 colour here");
    return std::nullopt;
  }
  // Entries are counted, not distinct colours, so repeats use up the limit too.
  if (gridObjects->size() > static_cast<std::size_t>(limits::kMaxGridObjects)) {
    reader.Report("gridObjects", std::to_string(gridObjects->size()) + " entries, at most " +
                                     std::to_string(limits::kMaxGridObjects));
    return std::nullopt;
  }
  return gridObjects;
}

// gridRow is the number of lanes and gridColoumn the cells in each. The key is spelled this way in
// the level files, so correcting it here alone would refuse them.
std::optional<LevelData> ReadLevelData(JsonFieldReader& reader, const Json& level) {
  const Json* value = reader.Member(level, "", "levelData");
  if (value == nullptr || !reader.Record(*value, "levelData", {"gridRow", "gridColoumn"}))
    return std::nullopt;
  const auto lanes =
      reader.IntegerMember(*value, "levelData", "gridRow", limits::kMinLanes, limits::kMaxLanes);
  const auto depth = reader.IntegerMember(*value, "levelData", "gridColoumn", limits::kMinDepth,
                                          limits::kMaxDepth);
  if (!lanes || !depth) return std::nullopt;
  return LevelData{*lanes, *depth};
}

// Serves both tables, "stage" for board cells and "centerStage" for the current cell; `key` also
// leads the path in the reports.
std::optional<StageDefinition> ReadStage(JsonFieldReader& reader, const Json& level,
                                         std::string_view key) {
  const Json* value = reader.Member(level, "", key);
  if (value == nullptr || !reader.Record(*value, key, {"maxCount", "possibilities"}))
    return std::nullopt;
  // Any 32-bit number will do, because play does not read this field; it still has to be there.
  const auto maxCount =
      reader.IntegerMember(*value, key, "maxCount", std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max());
  const auto possibilities =
      reader.ArrayElements<std::int32_t>(*value, key, "possibilities", ReadPossibility);
  if (!maxCount || !possibilities) return std::nullopt;
  // Entries are at most 100 each, so the sum cannot overflow.
  const std::int64_t total =
      std::accumulate(possibilities->begin(), possibilities->end(), std::int64_t{0});
  // DrawStackCount draws from 1 to 100 and needs an entry for every draw. A table adding up to 90
  // would give no stack for a draw of 95.
  if (total != limits::kPossibilitiesTotal) {
    reader.Report(JsonFieldReader::FieldPath(key, "possibilities"),
                  ListExcerpt(*possibilities) + " adds up to " + std::to_string(total) + ", not " +
                      std::to_string(limits::kPossibilitiesTotal));
    return std::nullopt;
  }
  return StageDefinition{*maxCount, *possibilities};
}

// The optional star thresholds: two and three stars by moves left, in order, below the level's moves.
bool ReadStars(JsonFieldReader& reader, const Json& level, std::optional<std::int32_t> moves,
               std::optional<StarThresholds>& stars) {
  // A level without the field is valid: `stars` stays empty and StarsForWin uses its fixed
  // thresholds. False means that the field is there and was refused.
  const auto member = level.find("stars");
  if (member == level.end()) return true;
  if (!reader.Record(*member, "stars", {"two", "three"})) return false;
  const auto two = reader.IntegerMember(*member, "stars", "two", limits::kLeastStarMovesLeft, limits::kMaxMoves);
  const auto three = reader.IntegerMember(*member, "stars", "three", limits::kLeastStarMovesLeft, limits::kMaxMoves);
  if (!two || !three) return false;
  if (*three <= *two) {
    reader.Report("stars.three", std::to_string(*three) + " is not above the " + std::to_string(*two) +
                                     " of stars.two: three stars must ask for more moves left than two");
    return false;
  }
  // `moves` is empty when movesCount itself was refused, and then there is nothing to compare
  // with. In a level of 20 moves a win leaves 19 at most, so a threshold of 20 is reported.
  if (moves && *three >= *moves) {
    reader.Report("stars.three", std::to_string(*three) + " moves left cannot be reached: a level of " +
                                     std::to_string(*moves) + " moves is won with at most " +
                                     std::to_string(*moves - 1) + " left");
    return false;
  }
  stars = StarThresholds{*two, *three};
  return true;
}

// The stacks of a cell all have different colours: a table that asks for more stacks than the level
// has colours promises cells the game cannot build.
void CheckStackLimit(JsonFieldReader& reader, const StageDefinition& table, std::string_view key,
                     std::string_view cell, int limit, const std::string& reason) {
  // The last positive entry decides, however small its chance: 50, 30, 0, 20 can give 4 stacks.
  const int most = MaxStackCount(table);
  if (most <= limit) return;
  reader.Report(JsonFieldReader::FieldPath(key, "possibilities"),
                ListExcerpt(table.possibilities) + " can give " + std::string(cell) + " " +
                    std::to_string(most) + " stacks, but " + reason);
}

void CheckStackCounts(JsonFieldReader& reader, const Level& level) {
  // Distinct colours from the goals and the colour list together: goals in red and blue with a
  // list of blue and green make three.
  const std::vector<ItemType> colours = DrawableColours(level);
  const int colourCount = static_cast<int>(colours.size());
  CheckStackLimit(reader, level.stage, "stage", "a board cell", colourCount,
                  "the level has only " + std::to_string(colourCount) + " colours (" + ColourList(colours) + ")");
}

// Reads every part before testing any, so that one run can name the problems of several fields.
// The moves are read ahead of the stars, which are checked against them.
std::optional<Level> ReadLevel(JsonFieldReader& reader, const Json& document) {
  if (!reader.Record(document, "",
                     {"goals", "gridObjects", "movesCount", "levelData", "stage", "centerStage", "stars"}))
    return std::nullopt;
  auto goals = ReadGoals(reader, document);
  auto gridObjects = ReadGridObjects(reader, document);
  const auto moves = reader.IntegerMember(document, "", "movesCount", limits::kMinMoves, limits::kMaxMoves);
  const auto levelData = ReadLevelData(reader, document);
  auto stage = ReadStage(reader, document, "stage");
  auto centerStage = ReadStage(reader, document, "centerStage");
  std::optional<StarThresholds> stars;
  const bool starsRead = ReadStars(reader, document, moves, stars);
  if (!goals || !gridObjects || !moves || !levelData || !stage || !centerStage || !starsRead) return std::nullopt;
  Level level;
  level.goals = std::move(*goals);
  level.gridObjects = std::move(*gridObjects);
  level.movesCount = *moves;
  level.levelData = *levelData;
  level.stage = std::move(*stage);
  level.centerStage = std::move(*centerStage);
  level.stars = stars;
  // Needs the assembled level, since it compares the table with the colours of both lists. It
  // returns nothing: a report it makes is caught by the HasProblems test below.
  CheckStackCounts(reader, level);
  // Unknown fields were reported without stopping the reading.
  if (reader.HasProblems()) return std::nullopt;
  return level;
}

// The extension is matched by case, so "level_1.JSON" is passed over, as is a hidden file such as
// ".level_1.json".
bool IsLevelFileName(const fs::path& path) {
  const std::string name = path.filename().string();
  return path.extension() == ".json" && !name.starts_with('.');
}

// Returns an empty list whenever it adds a problem, so the callers need not tell a missing folder
// from an empty one.
std::vector<fs::path> ListLevelFiles(const fs::path& dir, std::vector<std::string>& problems) {
  std::error_code error;
  if (!fs::is_directory(dir, error)) {
    problems.push_back(dir.string() + ": " +
                       (fs::exists(dir, error) ? "not a folder" : "no such folder"));
    return {};
  }
  std::vector<fs::path> files;
  // The error-code forms do not throw. A failed step also ends the loop, so `error` has to be
  // looked at afterwards to tell a broken listing from a complete one.
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    // Kept apart from `error`, so that an entry whose type cannot be read is skipped instead of
    // failing the whole listing.
    std::error_code typeError;
    if (IsLevelFileName(it->path()) && it->is_regular_file(typeError)) files.push_back(it->path());
  }
  if (error) {
    problems.push_back(dir.string() + ": cannot be listed: " + error.message());
    return {};
  }
  // By the numbers in the names (level_999.json before level_1000.json), the same everywhere. (Each
  // name is taken once: hundreds of levels are sorted at every start.)
  std::vector<std::pair<std::string, fs::path>> named;
  named.reserve(files.size());
  // The name is taken safely beside the move: std::move is only a cast, and the path is emptied
  // inside emplace_back, after both arguments have been evaluated.
  for (fs::path& file : files) named.emplace_back(file.filename().string(), std::move(file));
  std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return LevelFileNameBefore(a.first, b.first); });
  // `files` still has its old length, with moved-from paths, so each slot is filled again in
  // sorted order.
  for (std::size_t i = 0; i < named.size(); ++i) files[i] = std::move(named[i].second);
  if (files.empty()) problems.push_back(dir.string() + ": holds no level files (*.json)");
  return files;
}

// The number a level file's name ends in (level_012.json: 12), if it has one that an int holds.
std::optional<int> NumberOf(const fs::path& file) {
  const std::string stem = file.stem().string();
  std::size_t start = stem.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(stem[start - 1]))) --start;
  const std::size_t digits = stem.size() - start;
  // Nine digits reach 999999999, which fits an int. Ten could pass 2147483647 and make std::stoi
  // throw.
  if (digits == 0 || digits > 9) return std::nullopt;
  return std::stoi(stem.substr(start));
}

// A folder whose numbered files skip a number plays the levels after the gap one index early: said, for
// an interrupted generation leaves such gaps.
std::optional<std::string> NumberingGapWarning(const fs::path& dir, const std::vector<fs::path>& files) {
  std::vector<std::pair<int, std::string>> numbered;
  for (const fs::path& file : files)
    if (std::optional<int> number = NumberOf(file)) numbered.emplace_back(*number, file.filename().string());
  // A gap needs a file on both sides: numbering that begins at 5 is not reported.
  if (numbered.size() < 2) return std::nullopt;
  std::sort(numbered.begin(), numbered.end());
  constexpr std::size_t kNamedAtMost = 10;
  std::vector<int> missing;
  std::size_t missingCount = 0;
  // Files 1, 2, 5 and 9 give 3, 4, 6, 7 and 8 as missing. Two names of the same number leave the
  // inner loop empty. All missing numbers are counted, but only the first ten are kept for the
  // message.
  for (std::size_t i = 1; i < numbered.size(); ++i)
    for (int number = numbered[i - 1].first + 1; number < numbered[i].first; ++number, ++missingCount)
      if (missing.size() < kNamedAtMost) missing.push_back(number);
  if (missingCount == 0) return std::nullopt;
  std::string list;
  for (std::size_t i = 0; i < missing.size(); ++i) list += (i == 0 ? "" : ", ") + std::to_string(missing[i]);
  if (missingCount > missing.size()) list += " and " + std::to_string(missingCount - missing.size()) + " more";
  return dir.string() + ": warning: the numbering has " + (missingCount == 1 ? "a gap" : "gaps") + ": no file numbered " +
         list + " between " + numbered.front().second + " and " + numbered.back().second +
         ", and each level after a gap plays at an index below its number (an interrupted --generate-levels "
         "leaves such gaps)";
}

// Shared wording for a file over the limit; `size` may be the size on disk or the bytes read so
// far.
std::string TooLarge(const std::string& name, std::uintmax_t size) {
  return name + ": " + std::to_string(size) + " bytes, more than the " + std::to_string(limits::kMaxFileBytes) +
         " a level file may hold";
}

// Read with the system's calls alone (open, read until the end, close): hundreds of levels are read at
// every start, and a file stream or a size asked for first cost more than the reading.
std::optional<std::string> ReadLevelFile(const fs::path& path, std::vector<std::string>& problems) {
  const std::string name = path.filename().string();
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    problems.push_back(name + ": cannot be read: " + std::error_code(errno, std::generic_category()).message());
    return std::nullopt;
  }
  std::string text;
  char chunk[kReadChunkBytes];
  bool failed = false;
  // Stops once the text is over the limit, so a huge file costs at most one chunk beyond it. A
  // file of exactly the limit is still read to its end and accepted.
  while (text.size() <= limits::kMaxFileBytes) {
    const ssize_t got = ::read(file, chunk, sizeof chunk);
    // A signal interrupted the call before it read anything; the file is fine and the read is
    // simply made again.
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the file and a negative count an error; only the second makes the read a
    // failure.
    if (got <= 0) {
      failed = got < 0;
      break;
    }
    text.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(file);
  if (failed) {
    problems.push_back(name + ": cannot be read");
    return std::nullopt;
  }
  if (text.size() > limits::kMaxFileBytes) {
    std::error_code error;
    // Asked for only now, to name the full size in the message, as the reading stopped early. If
    // it cannot be had, or the file has shrunk since, the bytes already read stand in for it.
    const std::uintmax_t size = fs::file_size(path, error);
    problems.push_back(TooLarge(name, error ? text.size() : std::max<std::uintmax_t>(size, text.size())));
    return std::nullopt;
  }
  return text;
}

// The first level opens with the onboarding: two scripted cells in lane 2 and a throw that is
// accepted only over the lane at x = 1, which exists on odd boards alone.
void CheckFirstLevel(const std::string& fileName, const Level& level,
                     std::vector<std::string>& problems) {
  // Only adds a problem; the level itself stays loaded until LoadLevelSet drops the whole set for
  // it.
  if (onboarding::FirstStepFits(level)) return;
  const int lanes = level.levelData.gridRow;
  problems.push_back(fileName + ": levelData.gridRow: " + std::to_string(lanes) +
                     " does not suit the first level, whose onboarding throw needs an odd number "
                     "of lanes, 3 or more");
}

// The plural is a plain "s", so the noun must form it that way: "1 level", "0 levels", "3 levels".
std::string Counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

// Walks both names together and decides at the first difference, taking a run of digits as one
// number. std::sort needs a strict order, so two equal names must give false, as the final
// comparison does.
bool LevelFileNameBefore(std::string_view a, std::string_view b) {
  const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // If only one of the two characters is a digit they differ, so the function returns just
    // below; both indices move on only past equal characters.
    if (!isDigit(a[i]) || !isDigit(b[j])) {
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i, ++j;
      continue;
    }
    // Two runs of digits: compared as numbers, leading zeros aside.
    std::size_t endA = i, endB = j;
    while (endA < a.size() && isDigit(a[endA])) ++endA;
    while (endB < b.size() && isDigit(b[endB])) ++endB;
    // Leading zeros are skipped but the last digit is always kept, so "000" is compared as "0" and
    // not as an empty text.
    std::size_t fromA = i, fromB = j;
    while (fromA + 1 < endA && a[fromA] == '0') ++fromA;
    while (fromB + 1 < endB && b[fromB] == '0') ++fromB;
    const std::string_view numberA = a.substr(fromA, endA - fromA), numberB = b.substr(fromB, endB - fromB);
    // Without leading zeros the longer number is the larger, so 999 comes before 1000. At equal
    // length the order of the characters is that of the numbers, and no conversion can overflow.
    if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
    if (numberA != numberB) return numberA < numberB;
    // The runs may differ in length though their numbers are equal, as in 7 and 007, so each index
    // jumps to the end of its own run.
    i = endA, j = endB;
  }
  // One name is the other's beginning: the shorter first.
  if (i < a.size() || j < b.size()) return i >= a.size();
  // Names of equal numbers (level_7, level_007): byte order, so that the order is total.
  return a < b;
}

// The plain reader gives no reasons when it returns nothing, so the text is then read again
// through the JSON route, which either accepts it or fills in the problems.
LevelLoadResult LoadLevelFromText(std::string_view fileName, std::string_view text) {
  LevelLoadResult result;
  result.level = ReadPlainLevel(text);
  if (!result.level) return LoadLevelThroughJson(fileName, text);
  // Both routes hash the raw text, so a level gets the same hash whichever of them read it, and a
  // kept level stays valid.
  result.level->contentHash = LevelContentHash(text);
  return result;
}

// ReadJsonDocument hands the parsed document to ReadLevel; the hash is set only if a level came
// out of it.
LevelLoadResult LoadLevelThroughJson(std::string_view fileName, std::string_view text) {
  LevelLoadResult result;
  result.level = ReadJsonDocument(fileName, text, result.problems, ReadLevel);
  if (result.level) result.level->contentHash = LevelContentHash(text);
  return result;
}

LevelSetResult LoadLevelSet(const fs::path& dir) {
  LevelSetResult result;
  // Path operations and allocations can still throw; whatever escapes becomes a problem of the
  // folder, so the set is refused instead of the exception reaching the caller.
  try {
    const std::vector<fs::path> files = ListLevelFiles(dir, result.problems);
    if (auto gap = NumberingGapWarning(dir, files)) result.warnings.push_back(std::move(*gap));
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::string name = files[i].filename().string();
      const std::optional<std::string> text = ReadLevelFile(files[i], result.problems);
      // A file that fails does not end the loop: the rest are still read, so that one run lists
      // the problems of the whole folder.
      if (!text) continue;
      LevelLoadResult loaded = LoadLevelFromText(name, *text);
      result.problems.insert(result.problems.end(), loaded.problems.begin(), loaded.problems.end());
      if (!loaded.level) continue;
      // Judged by position in the sorted list, not by the number in the name. If the first file
      // does not load, no later one is checked in its place.
      if (i == 0) CheckFirstLevel(name, *loaded.level, result.problems);
      if (auto warning = LongChainWarning(name, *loaded.level)) result.warnings.push_back(std::move(*warning));
      result.levels.push_back(std::move(*loaded.level));
    }
  } catch (const std::exception& error) {
    result.problems.push_back(dir.string() + ": cannot be read: " + error.what());
  }
  // A skipped file would shift every later level to a lower index, so a set with any problem is
  // given back without levels.
  if (!result.problems.empty()) result.levels.clear();
  return result;
}

std::vector<fs::path> LevelFilePaths(const fs::path& dir, std::vector<std::string>& problems) {
  return ListLevelFiles(dir, problems);
}

fs::path DefaultLevelDirectory() {
  const fs::path content = ShippedContentDirectory();
  // An unknown content folder stays empty: appending to an empty path would give the relative
  // "levels", looked up in the working directory.
  return content.empty() ? content : content / "levels";
}

std::optional<std::string> LongChainWarning(std::string_view fileName, const Level& level) {
  if (!LongChainsLikely(level)) return std::nullopt;
  const LevelData& board = level.levelData;
  // The advice at the end rounds up: 7 x 8 is 56 cells, and (56 + 9) / 10 gives 6 colours, enough
  // for 60 cells, where 5 would cover only 50.
  const int cells = board.gridRow * board.gridColoumn;
  const std::vector<ItemType> colours = DrawableColours(level);
  return std::string(fileName) + ": warning: a " + std::to_string(board.gridRow) + " x " +
         std::to_string(board.gridColoumn) + " board of " + Counted(colours.size(), "colour") + " (" +
         ColourList(colours) + ") makes long one-colour chains likely, which keep input closed for many "
         "seconds on one throw; give it " + std::to_string((cells + kMostCellsPerColour - 1) / kMostCellsPerColour) +
         " colours or more, or fewer cells";
}

// Returns 0 for a valid set and 1 for a refused one, fit for a process exit status. Warnings go to
// `err` in both cases and do not change the result.
int RunCheckLevels(const fs::path& dir, std::ostream& out, std::ostream& err) {
  const LevelSetResult result = LoadLevelSet(dir);
  for (const std::string& warning : result.warnings) err << "tenstack: " << warning << '\n';
  if (result.ok()) {
    out << dir.string() << ": " << Counted(result.levels.size(), "level") << ", all valid\n";
    return 0;
  }
  for (const std::string& problem : result.problems) err << "tenstack: " << problem << '\n';
  err << "tenstack: " << dir.string() << ": level set refused, " << Counted(result.problems.size(), "problem")
      << "\n";
  return 1;
}

}  // namespace tenstack
