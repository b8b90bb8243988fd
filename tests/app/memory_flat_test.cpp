// Memory stays flat over many levels in one process: what a level leaves behind once the next one is
// loaded is the same after 20 levels as after 200. Measured after the same level with the same seed each
// time, so that the scene itself is the same: its nodes, components and running routines must match
// exactly, and the heap and the resident set (from /proc/self/statm, after malloc_trim) must stay within
// a small bound. The sanitizers keep freed memory in quarantine, so there only the counts are compared.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/app_test_support.hpp"
#include "app/soak_runner.hpp"
#include "engine/local_events_publisher.hpp"
#include "engine/routine.hpp"

namespace tenstack::app {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The first measure comes once the windows the game keeps are full: the publisher's latest reports, two a
// level. Under the sanitizers, which play many times slower and compare only the counts, fewer levels.
constexpr int kWarmUp = static_cast<int>(engine::LocalEventsPublisher::kKeptEvents / 2) + 1;
constexpr int kFirstMeasure = kSanitized ? 4 : std::max(20, kWarmUp);
constexpr int kLastMeasure = kSanitized ? 12 : 200;
// What the heap may grow by from the first measure to the last: a leak of even 100 bytes a level
// over 180 levels goes past it.
constexpr long kHeapSlackBytes = 16 * 1024;
// The resident set moves by whole pages and with the allocator's free lists (about 2% here over 180
// varied levels); the events kept without end grew it by 7%.
constexpr double kResidentSlack = 0.05;

struct Footprint {
  long residentKiB = 0;
  long heapBytes = 0;
  std::size_t nodes = 0;
  std::size_t components = 0;
  std::size_t routines = 0;
};

std::size_t ComponentsUnder(const engine::Node& node) {
  std::size_t count = node.components().size();
  for (const engine::Node* child : node.children()) count += ComponentsUnder(*child);
  return count;
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

Footprint Measure(const GameSession& session) {
  malloc_trim(0);
  Footprint footprint;
  footprint.residentKiB = ResidentKiB();
  footprint.heapBytes = static_cast<long>(mallinfo2().uordblks);
  const engine::Scene* scene = session.engine().activeScene();
  footprint.nodes = scene->NodeCount();
  for (const engine::Node* root : scene->roots()) footprint.components += ComponentsUnder(*root);
  footprint.routines = engine::RoutineScheduler::Current()->RunningCount();
  return footprint;
}

void Print(const char* when, const Footprint& f) {
  std::printf("%s: resident %ld KiB, heap %ld bytes, %zu nodes, %zu components, %zu routines\n", when, f.residentKiB,
              f.heapBytes, f.nodes, f.components, f.routines);
}

void ExpectFlat(const Footprint& first, const Footprint& last) {
  Print("first", first);
  Print("last", last);
  EXPECT_EQ(last.nodes, first.nodes);
  EXPECT_EQ(last.components, first.components);
  EXPECT_EQ(last.routines, first.routines);
  if (kSanitized) return;
  EXPECT_LE(last.heapBytes - first.heapBytes, kHeapSlackBytes);
  EXPECT_LE(static_cast<double>(last.residentKiB), static_cast<double>(first.residentKiB) * (1.0 + kResidentSlack));
}

class MemoryFlatTest : public ::testing::Test {
 protected:
  static constexpr int kLevel = 5;
  static constexpr std::uint64_t kSeed = 77;

  MemoryFlatTest() : content_(Sample(testing_support::ShippedContent())), runner_(content_, {}) {}

  // Every 25th shipped level, small boards to the largest, so that the warm-up has met every size
  // (the pools keep what the largest board needed).
  static scenes::GameContent Sample(scenes::GameContent shipped) {
    std::vector<Level> sample;
    for (std::size_t i = 0; i < shipped.levels.size(); i += 25) sample.push_back(shipped.levels[i]);
    shipped.levels = std::move(sample);
    return shipped;
  }

  void ExpectPlayed(const SoakLevel& played) const {
    ASSERT_EQ(played.problem, SoakLevel::Problem::None) << "level " << played.level << ": " << played.message;
  }

  scenes::GameContent content_;
  SoakRunner runner_;
};

TEST_F(MemoryFlatTest, ManyLevelsLeaveTheSameBehindAsAFew) {
  ASSERT_GT(runner_.levelCount(), 1);
  Footprint first;
  for (int run = 0; run < kLastMeasure; ++run) {
    ASSERT_NO_FATAL_FAILURE(ExpectPlayed(runner_.PlayRun(static_cast<std::uint64_t>(run))));
    if (run + 1 != kFirstMeasure && run + 1 != kLastMeasure) continue;
    // The same level and seed before each measure, so that the scene measured is the same.
    ASSERT_NO_FATAL_FAILURE(ExpectPlayed(runner_.Play(kLevel, kSeed)));
    if (run + 1 == kFirstMeasure) first = Measure(*runner_.session());
  }
  ExpectFlat(first, Measure(*runner_.session()));
}

TEST_F(MemoryFlatTest, ReloadingOneLevelPlaysItTheSameEveryTime) {
  const SoakLevel once = runner_.Play(kLevel, kSeed);
  ASSERT_NO_FATAL_FAILURE(ExpectPlayed(once));
  Footprint first;
  for (int reload = 2; reload <= kLastMeasure; ++reload) {
    const SoakLevel again = runner_.Play(kLevel, kSeed);
    ASSERT_NO_FATAL_FAILURE(ExpectPlayed(again));
    ASSERT_EQ(again.frames, once.frames) << "reload " << reload;
    ASSERT_EQ(again.won, once.won) << "reload " << reload;
    if (reload == kFirstMeasure) first = Measure(*runner_.session());
  }
  ExpectFlat(first, Measure(*runner_.session()));
}

}  // namespace
}  // namespace tenstack::app
