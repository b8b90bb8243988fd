/*
 * Drives the event publisher with hand-picked clock values and checks what it reports, in memory
 * and in a file of JSON lines. Time enters only through Tick: it decides when the one
 * init-finished report goes to the subscribers, and it stamps the level events that follow. Those
 * events are read back through SentEvents, which holds a limited number of the latest ones, and
 * through the file, which grows across runs. The file tests share a fixture that gives each test
 * its own path and an empty log.
 */
#include "engine/local_events_publisher.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log.hpp"

namespace engine {
namespace {

// One timeline for the publisher: the delay and the ticks are in the same unit, and reportingTick
// is an index into ticks, not a time.
struct InitFinishedCase {
  const char* name;
  double delay;
  std::vector<double> ticks;
  // Index of the tick that reports init-finished, if any does.
  std::optional<std::size_t> reportingTick;
  friend void PrintTo(const InitFinishedCase& c, std::ostream* os) { *os << c.name; }
};

class InitFinishedTest : public ::testing::TestWithParam<InitFinishedCase> {};

// The callback notes the index of the tick it runs in, so the recorded list shows both when the
// report came and how often.
TEST_P(InitFinishedTest, ReportsOnceWhenTheDelayHasPassedSinceTheFirstTick) {
  const InitFinishedCase& c = GetParam();
  LocalEventsPublisher publisher({}, c.delay);
  std::vector<std::size_t> reportedAt;
  // Declared outside the loop because the callback reads it by reference while Tick is running.
  std::size_t tick = 0;
  publisher.SubscribeInitFinished([&](bool adConsent, bool trackingConsent) {
    EXPECT_FALSE(adConsent);
    EXPECT_FALSE(trackingConsent);
    reportedAt.push_back(tick);
  });

  for (; tick < c.ticks.size(); ++tick) publisher.Tick(c.ticks[tick]);

  if (c.reportingTick) {
    // The braces make a list holding this one index, not a list of that length, so a second report
    // would fail the comparison as well.
    EXPECT_EQ(reportedAt, std::vector<std::size_t>{*c.reportingTick});
  } else {
    EXPECT_TRUE(reportedAt.empty());
  }
}

// ThreeTenthsOfASecond shows that the limit is inclusive: 0.29 is too early and 0.3, at index 4,
// reports. In CountedFromTheFirstTick the clock starts at 5.0, so 5.25 is only 0.25 in and 5.5, at
// index 3, is the first tick past the delay.
INSTANTIATE_TEST_SUITE_P(
    Delays, InitFinishedTest,
    ::testing::Values(
        InitFinishedCase{"DefaultDelayReportsOnTheFirstTick", LocalEventsPublisher::kDefaultInitFinishedDelay,
                         {0.0, 0.1, 0.2}, 0},
        InitFinishedCase{"ThreeTenthsOfASecond", 0.3, {0.0, 0.1, 0.2, 0.29, 0.3, 0.5, 2.0}, 4},
        InitFinishedCase{"CountedFromTheFirstTick", 0.3, {5.0, 5.2, 5.25, 5.5, 6.0}, 3},
        InitFinishedCase{"ZeroDelayReportsOnTheFirstTick", 0.0, {1.0, 2.0}, 0},
        InitFinishedCase{"LongFrameStillReportsOnce", 0.3, {0.0, 10.0, 20.0}, 1},
        InitFinishedCase{"NegativeDelayNeverReports", -1.0, {0.0, 1.0, 100.0, 1e6}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The boot scene subscribes when it starts, after its frame's first Tick: the report waits for it.
TEST(LocalEventsPublisherTest, AReportDueBeforeAnyoneSubscribedWaitsForTheFirstSubscriber) {
  LocalEventsPublisher publisher({}, LocalEventsPublisher::kDefaultInitFinishedDelay);
  // With the default delay the report is already due at this tick, but there is nobody to receive
  // it.
  publisher.Tick(0.0);
  std::vector<double> reportedAt;
  double now = 0.0;
  publisher.SubscribeInitFinished([&](bool, bool) { reportedAt.push_back(now); });
  // The callback reads this same variable, so it records the time of the tick it runs in. The
  // ticks after the first, up to 0.1, would expose a repeated report.
  for (now = 1.0 / 60.0; now < 0.1; now += 1.0 / 60.0) publisher.Tick(now);
  EXPECT_EQ(reportedAt, std::vector<double>{1.0 / 60.0});
}

// Once the report has gone out, new subscribers get nothing, whether they join during it or after
// it.
TEST(LocalEventsPublisherTest, SubscribersAreCalledInOrderAndLateOnesNever) {
  LocalEventsPublisher publisher({}, 0.0);
  std::vector<std::string> calls;
  publisher.SubscribeInitFinished([&](bool, bool) {
    calls.push_back("first");
    // Subscribes while the publisher is calling its subscribers, so that calling must withstand a
    // subscription made in the middle of it.
    publisher.SubscribeInitFinished([&](bool, bool) { calls.push_back("during"); });
  });
  publisher.SubscribeInitFinished([&](bool, bool) { calls.push_back("second"); });

  publisher.Tick(0.0);
  publisher.SubscribeInitFinished([&](bool, bool) { calls.push_back("after"); });
  // Gives the two late subscribers a further tick in which they could wrongly be called.
  publisher.Tick(1.0);

  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

// Gives each test a path with no file behind it. Clearing the log first lets a test count the
// lines that it caused itself.
class LocalEventsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearLines();
    // The test's name and the process id go into the file name, so tests running at the same time
    // do not write to one file.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::path(::testing::TempDir()) /
            (std::string("tenstack_events_") + test->name() + "_" + std::to_string(::getpid()) + ".jsonl");
    // The publisher appends, so a file left by an earlier run would add lines to the counts.
    std::filesystem::remove(path_);
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // A line that is not valid JSON throws and fails the test, while a missing file reads as no
  // lines.
  std::vector<nlohmann::json> ReadLines() const {
    std::ifstream in(path_);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  std::filesystem::path path_;
};

// The file is read while the publisher is still alive, so each line must have reached it without
// waiting for the destructor.
TEST_F(LocalEventsFileTest, EachReportIsOneJsonLine) {
  LocalEventsPublisher publisher(path_);
  publisher.Tick(0.5);
  publisher.LevelStart("3");
  // Both finishes below carry 40.0: an event takes the time of the latest tick.
  publisher.Tick(40.0);
  publisher.LevelFinish(true, 1, "3");
  publisher.LevelFinish(false, 0, "4");

  const std::vector<nlohmann::json> expected = {
      {{"event", "levelStart"}, {"level", "3"}, {"time", 0.5}},
      {{"event", "levelFinish"}, {"level", "3"}, {"completed", true}, {"score", 1}, {"time", 40.0}},
      {{"event", "levelFinish"}, {"level", "4"}, {"completed", false}, {"score", 0}, {"time", 40.0}},
  };
  EXPECT_EQ(ReadLines(), expected);
  EXPECT_EQ(publisher.SentEvents(), expected);
}

// The inner block ends the first publisher before the second opens the same path.
TEST_F(LocalEventsFileTest, LaterRunsAppendToTheFile) {
  {
    LocalEventsPublisher firstRun(path_);
    firstRun.LevelStart("1");
  }
  LocalEventsPublisher secondRun(path_);
  secondRun.LevelStart("2");

  const auto lines = ReadLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["level"], "1");
  EXPECT_EQ(lines[1]["level"], "2");
  EXPECT_EQ(secondRun.SentEvents().size(), 1u) << "memory holds this run's reports only";
}

TEST_F(LocalEventsFileTest, UnopenableFileIsLoggedAndEventsStayInMemory) {
  // The parent folder does not exist, so opening fails, yet the publisher stays usable.
  LocalEventsPublisher publisher(path_ / "no such folder" / "events.jsonl");
  publisher.LevelStart("1");

  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find("cannot open"), std::string::npos) << Log::Lines()[0];
  ASSERT_EQ(publisher.SentEvents().size(), 1u);
  EXPECT_EQ(publisher.SentEvents()[0]["event"], "levelStart");
}

TEST_F(LocalEventsFileTest, MemoryKeepsTheLatestReportsAndTheFileKeepsThemAll) {
  LocalEventsPublisher publisher(path_);
  // Eight more than memory holds, so levels 1 to 8 drop out and the oldest one kept is 9.
  const std::size_t sent = LocalEventsPublisher::kKeptEvents + 8;
  for (std::size_t level = 1; level <= sent; ++level) publisher.LevelStart(std::to_string(level));

  // The count includes the events that memory has already dropped.
  EXPECT_EQ(publisher.SentCount(), sent);
  ASSERT_EQ(publisher.SentEvents().size(), LocalEventsPublisher::kKeptEvents);
  EXPECT_EQ(publisher.SentEvents().front()["level"], "9");
  EXPECT_EQ(publisher.SentEvents().back()["level"], std::to_string(sent));
  const auto lines = ReadLines();
  ASSERT_EQ(lines.size(), sent);
  EXPECT_EQ(lines.front()["level"], "1");
}

// Without a path the events can still be read back, in the order they were sent.
TEST(LocalEventsPublisherTest, EmptyPathKeepsEventsInMemory) {
  LocalEventsPublisher publisher;
  publisher.LevelStart("1");
  publisher.LevelFinish(false, 0, "1");

  ASSERT_EQ(publisher.SentEvents().size(), 2u);
  EXPECT_EQ(publisher.SentEvents()[0]["event"], "levelStart");
  EXPECT_EQ(publisher.SentEvents()[1]["completed"], false);
}

}  // namespace
}  // namespace engine
