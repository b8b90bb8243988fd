/*
 * Turns the stored text of stars into a list of numbers and back. Read fills the list and repairs
 * the store where the text is unusable or drops stars; the queries then use the list alone. Record
 * changes the list first, then writes the whole text anew from it. The store is not held between
 * calls, so an object does not see what another one records later.
 */
#include "ui/kept_stars.hpp"

#include <algorithm>
#include <numeric>

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"

namespace tenstack {

namespace {
bool IsStarDigit(char c) { return c >= '0' && c <= '0' + kMostStars; }
}  // namespace

KeptStars KeptStars::Read(engine::KeyValueStore& store, int levelCount) {
  KeptStars kept;
  kept.bounded_ = levelCount > 0;
  kept.stars_.assign(static_cast<std::size_t>(std::max(levelCount, 0)), 0);
  if (!store.HasKey(kKeptStarsKey)) return kept;
  const std::optional<std::string> text = store.GetText(kKeptStarsKey);
  if (!text || !std::all_of(text->begin(), text->end(), IsStarDigit)) {
    engine::Log::Write("Dropped the kept stars: they are not a text of star digits 0 to 3; every level starts without stars.");
    store.DeleteKey(kKeptStarsKey);
    return kept;
  }
  // Unbounded, the list takes the text's own length, so nothing is left over to trim below.
  if (!kept.bounded_) kept.stars_.assign(text->size(), 0);
  const std::size_t fits = std::min(text->size(), kept.stars_.size());
  for (std::size_t i = 0; i < fits; ++i) kept.stars_[i] = (*text)[i] - '0';
  // Only lost stars matter: for 3 levels "12000" stays as it is, while "12003" is rewritten as
  // "12".
  const bool dropsStars = std::any_of(text->begin() + static_cast<std::ptrdiff_t>(fits), text->end(),
                                      [](char c) { return c != '0'; });
  if (dropsStars) {
    const std::string trimmed = kept.Text();
    engine::Log::Write("The kept stars cover " + std::to_string(text->size()) + " levels but the game has " +
                       std::to_string(levelCount) + "; the stars of levels " + std::to_string(levelCount + 1) +
                       " to " + std::to_string(text->size()) + " are dropped.");
    store.SetText(kKeptStarsKey, trimmed);
  }
  return kept;
}

int KeptStars::Of(int levelIndex) const {
  if (levelIndex < 0 || levelIndex >= LevelCount()) return 0;
  return stars_[static_cast<std::size_t>(levelIndex)];
}

int KeptStars::Total() const { return std::accumulate(stars_.begin(), stars_.end(), 0); }

bool KeptStars::Record(engine::KeyValueStore& store, int levelIndex, int stars) {
  if (levelIndex < 0 || (bounded_ && levelIndex >= LevelCount())) return false;
  // Only an unbounded list gets here; skipped levels are filled with 0.
  if (levelIndex >= LevelCount()) stars_.resize(static_cast<std::size_t>(levelIndex) + 1, 0);
  int& kept = stars_[static_cast<std::size_t>(levelIndex)];
  // The clamp keeps each entry a single digit that Read accepts again.
  const int best = std::clamp(stars, 0, kMostStars);
  if (best <= kept) return false;
  kept = best;
  store.SetText(kKeptStarsKey, Text());
  return true;
}

std::string KeptStars::Text() const {
  std::string text;
  // Inner zeros hold later levels in place: 1, 0, 2, 0 becomes "102".
  for (const int stars : stars_) text += static_cast<char>('0' + stars);
  while (!text.empty() && text.back() == '0') text.pop_back();
  return text;
}

}  // namespace tenstack
