/*
 * Turns a level in play into one line of JSON and back, and decides whether a decoded one can be
 * played on. EncodeKeptLevel appends its fields as text through LineWriter; DecodeKeptLevel parses
 * with the JSON library and takes the fields out through Reader, which remembers the first problem
 * it meets. Decoding judges form alone: a JSON object, the format version, the kinds of the fields
 * and the range of an int. Whether the values suit a level is for CheckKeptLevelFits, which must
 * pass before the cells are indexed by the level's size.
 */
#include "core/kept_level.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/global_variables.hpp"

namespace tenstack {

namespace {

using nlohmann::json;

// A 64-bit value at four bits a digit; Hex writes this many and Reader::Hash accepts no other
// length.
constexpr int kHexDigits = 16;

// Fills the text from its last digit backwards, taking the low four bits each time, so leading
// zeros stay: 255 becomes fourteen zeros and "ff". Reader::Hash relies on the fixed width.
std::string Hex(std::uint64_t value) {
  std::string text(kHexDigits, '0');
  for (int i = kHexDigits - 1; i >= 0; --i, value >>= 4U) text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xFU];
  return text;
}

// Reads the fields of a decoded document; the first field that is missing or of the wrong kind is named
// in `problem`, and every read after it gives a default.
class Reader {
 public:
  // Holds a reference, and Field and Array hand out references into the same document, so the
  // document must outlive the reader.
  explicit Reader(const json& document) : document_(document) {}

  const std::string& problem() const { return problem_; }

  int Int(const char* field) { return IntOf(Field(field), field); }

  // Sixteen hex digits fill 64 bits exactly, so a text of the right length cannot overflow the
  // number.
  std::uint64_t Hash(const json& value, const char* field) {
    if (!problem_.empty()) return 0;
    const std::string* text = value.is_string() ? value.get_ptr<const std::string*>() : nullptr;
    std::uint64_t number = 0;
    if (text != nullptr && text->size() == kHexDigits) {
      const char* end = text->data() + text->size();
      auto [stop, error] = std::from_chars(text->data(), end, number, 16);
      // from_chars stops at the first character that is no hex digit and still reports success for
      // what came before it; only a stop at the very end means that all sixteen were digits.
      if (error == std::errc() && stop == end) return number;
    }
    Fail(field, "is not 16 hex digits");
    return 0;
  }
  std::uint64_t Hash(const char* field) { return Hash(Field(field), field); }

  // After a bad entry the remaining ones are read as 0, so the list can come back full of
  // defaults. It means something only while problem() is empty.
  std::vector<int> Ints(const char* field) {
    std::vector<int> numbers;
    for (const json& value : Array(Field(field), field)) numbers.push_back(IntOf(value, field));
    return numbers;
  }

  // Each stack is a pair of colour and disk count, so [[2,5],[0,3]] is five disks of colour 2
  // under three of colour 0. The colour number is cast without a look at the enum:
  // CheckKeptLevelFits later refuses one the level does not use.
  std::vector<StackObjectDefinition> Stacks(const json& value, const char* field) {
    std::vector<StackObjectDefinition> stacks;
    for (const json& pair : Array(value, field)) {
      const json& parts = Array(pair, field);
      // A pair that is no list comes back from Array as the empty list and ends here too; Fail
      // then keeps the first message, "is not a list".
      if (parts.size() != 2) {
        Fail(field, "holds a stack that is not a colour and a disk count");
        return {};
      }
      StackObjectDefinition stack;
      stack.ItemType = static_cast<ItemType>(IntOf(parts[0], field));
      stack.InitialStackedUpValue = IntOf(parts[1], field);
      stacks.push_back(stack);
    }
    return stacks;
  }
  std::vector<StackObjectDefinition> Stacks(const char* field) { return Stacks(Field(field), field); }

  std::vector<std::vector<StackObjectDefinition>> Cells(const char* field) {
    std::vector<std::vector<StackObjectDefinition>> cells;
    for (const json& cell : Array(Field(field), field)) cells.push_back(Stacks(cell, field));
    return cells;
  }

  // The pair is read in the order EncodeKeptLevel writes it, the state before the increment.
  engine::Random::State Random(const char* field) {
    const json& pair = Array(Field(field), field);
    if (pair.size() != 2) {
      Fail(field, "is not two numbers");
      return {};
    }
    return {Hash(pair[0], field), Hash(pair[1], field)};
  }

 private:
  const json& Field(const char* field) {
    // Static because a reference to it is returned. A null value is of no kind the readers accept,
    // and the problem set by then keeps them from looking at it.
    static const json kMissing;
    if (!problem_.empty()) return kMissing;
    auto it = document_.find(field);
    if (it == document_.end()) {
      Fail(field, "is missing");
      return kMissing;
    }
    return *it;
  }

  // Gives an empty list on any problem, so the callers' loops simply run zero times and need no
  // check of their own.
  const json& Array(const json& value, const char* field) {
    static const json kEmpty = json::array();
    if (!problem_.empty()) return kEmpty;
    if (!value.is_array()) {
      Fail(field, "is not a list");
      return kEmpty;
    }
    return value;
  }

  // A number written with a fraction or exponent, such as 3.0, is a float to the library and is
  // refused, even when its value is whole.
  int IntOf(const json& value, const char* field) {
    if (!problem_.empty()) return 0;
    if (!value.is_number_integer()) {
      Fail(field, "is not a whole number");
      return 0;
    }
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    // The library stores non-negative integers as unsigned. They are compared as unsigned, for
    // 18446744073709551615 read as a signed number would turn into -1 and pass for an int.
    const bool inRange = value.is_number_unsigned() ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMost)
                                                    : value.get<std::int64_t>() >= kLeast && value.get<std::int64_t>() <= kMost;
    if (!inRange) {
      Fail(field, "is out of range");
      return 0;
    }
    return static_cast<int>(value.get<std::int64_t>());
  }

  // Later failures are dropped: they may only follow from the defaults that the first one caused.
  void Fail(const char* field, const char* what) {
    if (problem_.empty()) problem_ = std::string("its field \"") + field + "\" " + what;
  }

  const json& document_;
  std::string problem_;
};

bool Uses(const std::vector<ItemType>& colours, ItemType colour) {
  return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

// Colours may repeat here; the list serves only for the membership test in Uses.
std::vector<ItemType> ColoursOf(const Level& level, std::optional<ItemType> scriptedColour) {
  std::vector<ItemType> colours;
  if (scriptedColour) colours.push_back(*scriptedColour);
  for (const BaseObjectDefinition& entry : level.gridObjects) colours.push_back(entry.ItemType);
  for (const GoalDefinition& goal : level.goals) colours.push_back(goal.ItemType);
  return colours;
}

// The first stack whose colour the level does not use or that holds no disk, if any.
std::optional<std::string> StrayStack(const std::vector<StackObjectDefinition>& stacks,
                                      const std::vector<ItemType>& colours) {
  for (const StackObjectDefinition& stack : stacks) {
    if (!Uses(colours, stack.ItemType))
      return "it holds a stack of colour " + std::to_string(static_cast<int>(stack.ItemType)) + ", which the level does not use";
    if (stack.InitialStackedUpValue < 1)
      return "it holds a stack of " + std::to_string(stack.InitialStackedUpValue) + " disks";
  }
  return std::nullopt;
}

// Checks one cell, its stacks bottom first; the caller gives the limit and the name for the kind
// of cell.
std::optional<std::string> OutOfBounds(const std::vector<StackObjectDefinition>& stacks, int mostStacks,
                                       const char* cellName, const KeptLevelBounds& bounds) {
  if (static_cast<int>(stacks.size()) > mostStacks)
    return std::string(cellName) + " holds " + std::to_string(stacks.size()) + " stacks, and the level's hold at most " +
           std::to_string(mostStacks);
  for (std::size_t i = 0; i < stacks.size(); ++i) {
    if (stacks[i].InitialStackedUpValue > bounds.disksPerStack)
      return "it holds a stack of " + std::to_string(stacks[i].InitialStackedUpValue) + " disks, and ten or more leave as groups";
    // Only neighbours are compared: red, blue, red is a possible cell, while red, red is not.
    if (i > 0 && stacks[i].ItemType == stacks[i - 1].ItemType)
      return std::string(cellName) + " holds a stack of colour " + std::to_string(static_cast<int>(stacks[i].ItemType)) +
             " on one of its own colour, which would have merged";
  }
  return std::nullopt;
}

std::optional<std::string> CountsMisfit(const KeptLevel& kept, const Level& level) {
  if (kept.movesLeft < 0 || kept.movesLeft > level.movesCount)
    return "it has " + std::to_string(kept.movesLeft) + " moves left of the level's " + std::to_string(level.movesCount);
  // Must come before the loop, which reads goalsPending at the indices of the level's goals.
  if (kept.goalsPending.size() != level.goals.size())
    return "it has " + std::to_string(kept.goalsPending.size()) + " goals, the level " + std::to_string(level.goals.size());
  for (std::size_t i = 0; i < level.goals.size(); ++i) {
    // A goal of 5 can still want 0 to 5 groups; 6 or -1 cannot come from play.
    if (kept.goalsPending[i] < 0 || kept.goalsPending[i] > level.goals[i].Value)
      return "goal " + std::to_string(i + 1) + " still wants " + std::to_string(kept.goalsPending[i]) + " of the level's " +
             std::to_string(level.goals[i].Value);
  }
  return std::nullopt;
}

}  // namespace

// Written straight, at every turn, as the JSON library would write the document: its fields in name order,
// no spaces, whole numbers in decimal, the hashes as strings of hex digits (nothing to escape).
class LineWriter {
 public:
  // The first field opens the object and each later one brings its own comma. Close adds the
  // closing brace alone, so at least one field has to be written before it.
  LineWriter& Field(const char* name) {
    text_ += first_ ? "{\"" : ",\"";
    first_ = false;
    text_ += name;
    text_ += "\":";
    return *this;
  }
  LineWriter& Int(int value) {
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    text_.append(digits, end);
    return *this;
  }
  // Nothing is escaped: a value with a quote, a backslash or a control character would break the
  // line.
  LineWriter& Text(const std::string& value) {
    text_ += '"';
    text_ += value;
    text_ += '"';
    return *this;
  }
  // Passes the writer itself to `writeOne`, so that lists can nest, as the cells do with their
  // stacks. An empty list gives "[]".
  template <typename Items, typename WriteOne>
  LineWriter& List(const Items& items, WriteOne writeOne) {
    text_ += '[';
    bool firstItem = true;
    for (const auto& item : items) {
      if (!firstItem) text_ += ',';
      firstItem = false;
      writeOne(*this, item);
    }
    text_ += ']';
    return *this;
  }
  LineWriter& Stacks(const std::vector<StackObjectDefinition>& stacks) {
    return List(stacks, [](LineWriter& out, const StackObjectDefinition& stack) {
      out.text_ += '[';
      out.Int(static_cast<int>(stack.ItemType));
      out.text_ += ',';
      out.Int(stack.InitialStackedUpValue);
      out.text_ += ']';
    });
  }
  // Moves the text out, so the writer is done after this call.
  std::string Close() {
    text_ += '}';
    return std::move(text_);
  }

 private:
  std::string text_;
  bool first_ = true;
};

// The names must match those DecodeKeptLevel asks for, and a new field belongs at its place in
// name order, not at the end. "v" comes last here although it is read first.
std::string EncodeKeptLevel(const KeptLevel& kept) {
  LineWriter out;
  out.Field("cells").List(kept.cells, [](LineWriter& o, const std::vector<StackObjectDefinition>& cell) { o.Stacks(cell); });
  out.Field("current").Stacks(kept.currentCell);
  out.Field("depth").Int(kept.depth);
  out.Field("goals").List(kept.goalsPending, [](LineWriter& o, int pending) { o.Int(pending); });
  out.Field("hash").Text(Hex(kept.levelHash));
  out.Field("lanes").Int(kept.lanes);
  out.Field("level").Int(kept.levelIndex);
  out.Field("moves").Int(kept.movesLeft);
  out.Field("number").Int(kept.levelNumber);
  out.Field("random").List(std::array<std::string, 2>{Hex(kept.random.state), Hex(kept.random.increment)},
                           [](LineWriter& o, const std::string& hash) { o.Text(hash); });
  out.Field("run").List(kept.firstColourRun, [](LineWriter& o, ItemType colour) { o.Int(static_cast<int>(colour)); });
  out.Field("v").Int(kept.version);
  return out.Close();
}

engine::Result<KeptLevel> DecodeKeptLevel(std::string_view text) {
  // The last argument turns exceptions off: text that does not parse comes back as a discarded
  // value, tested on the next line.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) return engine::Error("it is unreadable: it is not a JSON object");
  Reader read(document);
  KeptLevel kept;
  // Read before the other fields, so that a text of another format is refused for its version and
  // not for some field it lacks or holds differently.
  kept.version = read.Int("v");
  // Without the test for a problem, a missing "v" would read as 0 and be reported as format
  // version 0.
  if (read.problem().empty() && kept.version != KeptLevel::kFormatVersion) {
    return engine::Error("it has format version " + std::to_string(kept.version) + ", and this build plays version " +
                         std::to_string(KeptLevel::kFormatVersion));
  }
  kept.levelIndex = read.Int("level");
  kept.levelNumber = read.Int("number");
  kept.levelHash = read.Hash("hash");
  kept.lanes = read.Int("lanes");
  kept.depth = read.Int("depth");
  kept.cells = read.Cells("cells");
  kept.currentCell = read.Stacks("current");
  kept.movesLeft = read.Int("moves");
  kept.goalsPending = read.Ints("goals");
  for (int colour : read.Ints("run")) kept.firstColourRun.push_back(static_cast<ItemType>(colour));
  kept.random = read.Random("random");
  // One check is enough for all the reads above, since each of them gives a harmless default once
  // a problem is set. Nothing of `kept` leaves the function before it.
  if (!read.problem().empty()) return engine::Error("it is unreadable: " + read.problem());
  return kept;
}

KeptLevelBounds BoundsOf(const Level& level) {
  // A table asks for one stack at least; so does the rule of the last moves and the onboarding's opening.
  const int boardCellStacks = std::max(MaxStackCount(level.stage), 1);
  const int currentCellStacks = std::max(MaxStackCount(level.centerStage), 1);
  KeptLevelBounds bounds;
  // One below the size of a group, since a whole group does not stay in a stack at a turn
  // boundary.
  bounds.disksPerStack = GlobalVariables::MajorGameValue - 1;
  // The worst case is every move thrown onto the same cell. With tables that reach 3 stacks for
  // the board and 2 for the current cell, and 20 moves, that is 3 + 20 * 2 = 43.
  bounds.stacksPerBoardCell = boardCellStacks + std::max(level.movesCount, 0) * currentCellStacks;
  bounds.stacksInCurrentCell = currentCellStacks;
  return bounds;
}

std::optional<std::string> OutOfBounds(const KeptLevel& kept, const Level& level) {
  const KeptLevelBounds bounds = BoundsOf(level);
  for (const std::vector<StackObjectDefinition>& cell : kept.cells)
    if (auto misfit = OutOfBounds(cell, bounds.stacksPerBoardCell, "a board cell", bounds)) return misfit;
  return OutOfBounds(kept.currentCell, bounds.stacksInCurrentCell, "the current cell", bounds);
}

// The checks run from the cheapest proof of a wrong level to the single stacks, and the first
// misfit is the error. Each message begins with "it" or "its", or names the part at fault, to be
// read as the reason for dropping the kept level.
engine::Status CheckKeptLevelFits(const KeptLevel& kept, const Level& level, int levelIndex, int levelNumber,
                                  std::optional<ItemType> scriptedColour) {
  if (kept.levelIndex != levelIndex || kept.levelNumber != levelNumber) {
    return engine::Error("it was kept for level index " + std::to_string(kept.levelIndex) + " (number " +
                         std::to_string(kept.levelNumber) + ") and the progress is at level index " +
                         std::to_string(levelIndex) + " (number " + std::to_string(levelNumber) + ")");
  }
  if (kept.levelHash != level.contentHash) return engine::Error("the level's file has changed since it was kept");
  const LevelData& size = level.levelData;
  // KeptLevel::Cell indexes by lane * depth + column without a check, so the lanes, the depth and
  // the number of cells must all agree. On a board of 5 x 4 only 20 cells will do.
  const bool sizeFits = kept.lanes == size.gridRow && kept.depth == size.gridColoumn &&
                        kept.cells.size() == static_cast<std::size_t>(size.gridRow) * static_cast<std::size_t>(size.gridColoumn);
  if (!sizeFits) {
    return engine::Error("its board of " + std::to_string(kept.lanes) + " x " + std::to_string(kept.depth) + " (" +
                         std::to_string(kept.cells.size()) + " cells) is not the level's " + std::to_string(size.gridRow) +
                         " x " + std::to_string(size.gridColoumn));
  }
  const std::vector<ItemType> colours = ColoursOf(level, scriptedColour);
  for (const std::vector<StackObjectDefinition>& cell : kept.cells)
    if (std::optional<std::string> stray = StrayStack(cell, colours)) return engine::Error(*stray);
  if (std::optional<std::string> stray = StrayStack(kept.currentCell, colours)) return engine::Error(*stray);
  for (ItemType colour : kept.firstColourRun) {
    if (!Uses(colours, colour))
      return engine::Error("its run of first colours holds colour " + std::to_string(static_cast<int>(colour)) +
                           ", which the level does not use");
  }
  if (std::optional<std::string> misfit = CountsMisfit(kept, level)) return engine::Error(*misfit);
  if (std::optional<std::string> misfit = OutOfBounds(kept, level)) return engine::Error(*misfit);
  return engine::Ok();
}

}  // namespace tenstack
