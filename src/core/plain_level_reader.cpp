#include "core/plain_level_reader.hpp"

#include <cstdint>
#include <numeric>

#include "core/level_loader.hpp"

namespace tenstack {

namespace {

namespace limits = level_limits;

// A cursor over the text that gives up (and stays given up) at the first thing it does not expect.
class PlainText {
 public:
  explicit PlainText(std::string_view text) : text_(text) {}

  bool failed() const { return failed_; }
  bool Fail() {
    failed_ = true;
    return false;
  }

  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool AtEnd() {
    SkipSpace();
    return at_ == text_.size();
  }
  bool Take(char c) {
    SkipSpace();
    if (failed_ || at_ >= text_.size() || text_[at_] != c) return Fail();
    ++at_;
    return true;
  }
  bool Peek(char c) {
    SkipSpace();
    return !failed_ && at_ < text_.size() && text_[at_] == c;
  }

  // A string of letters only: no escapes, nothing the full reader could read otherwise.
  std::string_view Name() {
    if (!Take('"')) return {};
    const std::size_t start = at_;
    while (at_ < text_.size() && IsLetter(text_[at_])) ++at_;
    const std::string_view name = text_.substr(start, at_ - start);
    // The closing quote right after the letters: a space before it belongs to the string.
    if (name.empty() || at_ >= text_.size() || text_[at_] != '"') {
      Fail();
      return {};
    }
    ++at_;
    return name;
  }

  // A whole number from `least` to `most`, written as plain digits (no sign, no leading zero, no point).
  std::int32_t Number(std::int32_t least, std::int32_t most) {
    SkipSpace();
    const std::size_t start = at_;
    std::int64_t value = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && at_ - start < kMostDigits)
      value = value * 10 + (text_[at_++] - '0');
    const std::size_t digits = at_ - start;
    const bool plain = digits > 0 && (digits == 1 || text_[start] != '0') && !FollowsANumber();
    if (!plain || value < least || value > most) Fail();
    return static_cast<std::int32_t>(value);
  }

  // '[' element (',' element)* ']', or '[]'.
  template <typename Element>
  void Array(Element element) {
    if (!Take('[')) return;
    if (Peek(']')) {
      Take(']');
      return;
    }
    do element();
    while (!failed_ && Peek(',') && Take(','));
    Take(']');
  }

  // '{' "key": member ... '}', each of `keys` once and no other, those of the `optional` mask (bit i for
  // keys[i]) possibly absent; `member(i)` reads the value of keys[i].
  template <std::size_t N, typename Member>
  void Object(const std::string_view (&keys)[N], Member member, std::uint32_t optional = 0) {
    if (!Take('{')) return;
    std::uint32_t seen = 0;
    do {
      const std::string_view key = Name();
      std::size_t i = 0;
      while (i < N && keys[i] != key) ++i;
      if (i == N || (seen & (1u << i)) != 0 || !Take(':')) {
        Fail();
        return;
      }
      seen |= 1u << i;
      member(i);
    } while (!failed_ && Peek(',') && Take(','));
    Take('}');
    if ((seen | optional) != (1u << N) - 1) Fail();
  }

 private:
  static constexpr std::size_t kMostDigits = 10;
  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  // "5.0", "1e3" or a number too long to be read here.
  bool FollowsANumber() const {
    return at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E' || (text_[at_] >= '0' && text_[at_] <= '9'));
  }

  std::string_view text_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

ItemType Colour(PlainText& text) {
  std::optional<ItemType> colour;
  if (text.Peek('"')) {
    colour = ItemTypeFromName(text.Name());
  } else {
    colour = static_cast<ItemType>(text.Number(0, kDiskColourCount - 1));
  }
  if (!colour || !IsDiskColour(*colour)) text.Fail();
  return colour.value_or(ItemType::Red);
}

constexpr std::string_view kLevelKeys[] = {"goals", "gridObjects", "movesCount", "levelData", "stage", "centerStage", "stars"};
constexpr std::uint32_t kOptionalLevelKeys = 1u << 6;
constexpr std::string_view kGoalKeys[] = {"ItemType", "Value"};
constexpr std::string_view kColourKeys[] = {"ItemType"};
constexpr std::string_view kBoardKeys[] = {"gridRow", "gridColoumn"};
constexpr std::string_view kTableKeys[] = {"maxCount", "possibilities"};
constexpr std::string_view kStarKeys[] = {"two", "three"};

void ReadGoal(PlainText& text, std::vector<GoalDefinition>& goals) {
  GoalDefinition goal;
  text.Object(kGoalKeys, [&](std::size_t key) {
    if (key == 0) goal.ItemType = Colour(text);
    else goal.Value = text.Number(0, limits::kMaxGoalValue);
  });
  goals.push_back(goal);
}

void ReadTable(PlainText& text, StageDefinition& table) {
  text.Object(kTableKeys, [&](std::size_t key) {
    if (key == 0) {
      // Any 32-bit number; the rare negative one is left to the full reader.
      table.maxCount = text.Number(0, INT32_MAX);
      return;
    }
    text.Array([&] { table.possibilities.push_back(text.Number(0, limits::kPossibilitiesTotal)); });
  });
}

void ReadMember(PlainText& text, Level& level, std::size_t key) {
  switch (key) {
    case 0: text.Array([&] { ReadGoal(text, level.goals); }); break;
    case 1:
      text.Array([&] {
        BaseObjectDefinition entry;
        text.Object(kColourKeys, [&](std::size_t) { entry.ItemType = Colour(text); });
        level.gridObjects.push_back(entry);
      });
      break;
    case 2: level.movesCount = text.Number(limits::kMinMoves, limits::kMaxMoves); break;
    case 3:
      text.Object(kBoardKeys, [&](std::size_t board) {
        if (board == 0) level.levelData.gridRow = text.Number(limits::kMinLanes, limits::kMaxLanes);
        else level.levelData.gridColoumn = text.Number(limits::kMinDepth, limits::kMaxDepth);
      });
      break;
    case 4: ReadTable(text, level.stage); break;
    case 5: ReadTable(text, level.centerStage); break;
    default: {
      StarThresholds& stars = level.stars.emplace();
      text.Object(kStarKeys, [&](std::size_t star) {
        (star == 0 ? stars.two : stars.three) = text.Number(limits::kLeastStarMovesLeft, limits::kMaxMoves);
      });
      break;
    }
  }
}

bool SumsToAHundred(const StageDefinition& table) {
  return std::accumulate(table.possibilities.begin(), table.possibilities.end(), 0) == limits::kPossibilitiesTotal;
}

// The loader's rules across fields: at least one goal, goals of one colour alike, a colour list of 1 to
// 100 entries, tables adding up to 100, star thresholds in order below the moves, no board cell asking for more stacks than there are colours.
bool KeepsTheRules(const Level& level) {
  if (level.goals.empty() || level.gridObjects.empty() ||
      level.gridObjects.size() > static_cast<std::size_t>(limits::kMaxGridObjects))
    return false;
  for (std::size_t i = 0; i < level.goals.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (level.goals[i].ItemType == level.goals[j].ItemType && level.goals[i].Value != level.goals[j].Value) return false;
  if (!SumsToAHundred(level.stage) || !SumsToAHundred(level.centerStage)) return false;
  if (level.stars && !StarThresholdsFit(*level.stars, level.movesCount)) return false;
  return MaxStackCount(level.stage) <= DrawableColourCount(level);
}

}  // namespace

std::optional<Level> ReadPlainLevel(std::string_view text) {
  if (text.size() > limits::kMaxFileBytes) return std::nullopt;
  PlainText plain(text);
  Level level;
  // Room for what most levels hold, so that reading them allocates little.
  level.goals.reserve(4);
  level.gridObjects.reserve(8);
  level.stage.possibilities.reserve(4);
  level.centerStage.possibilities.reserve(4);
  plain.Object(kLevelKeys, [&](std::size_t key) { ReadMember(plain, level, key); }, kOptionalLevelKeys);
  if (plain.failed() || !plain.AtEnd() || !KeepsTheRules(level)) return std::nullopt;
  return level;
}

}  // namespace tenstack
