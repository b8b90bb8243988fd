/*
 * Checks the process-wide slot that holds the current PublisherPackage. Setting null makes Current
 * fall back to a LocalEventsPublisher, and setting a package routes reports to it. The fixture
 * empties the slot after each test, so no package carries over.
 */
#include "engine/publisher.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/local_events_publisher.hpp"

namespace engine {
namespace {

class RecordingPackage : public PublisherPackage {
 public:
  void SubscribeInitFinished(InitFinishedHandler) override {}
  // Copies the text, because a string_view may not outlive the call.
  void LevelStart(std::string_view levelNumber) override { starts.emplace_back(levelNumber); }
  void LevelFinish(bool, int, std::string_view) override {}

  std::vector<std::string> starts;
};

class PublisherSlotTest : public ::testing::Test {
 protected:
  void TearDown() override { PublisherPackage::SetCurrent(nullptr); }
};

TEST_F(PublisherSlotTest, WithoutAPackageTheInMemoryDefaultIsUsed) {
  PublisherPackage::SetCurrent(nullptr);
  // The cast gives null if the default is of another type.
  auto* local = dynamic_cast<LocalEventsPublisher*>(&PublisherPackage::Current());
  ASSERT_NE(local, nullptr);

  PublisherPackage::Current().LevelStart("1");
  EXPECT_EQ(local->SentEvents().size(), 1u) << "the default stays installed between uses";
}

TEST_F(PublisherSlotTest, InstalledPackageReceivesTheReports) {
  auto package = std::make_unique<RecordingPackage>();
  // Taken before the move, which leaves the unique_ptr null.
  RecordingPackage* recording = package.get();
  PublisherPackage::SetCurrent(std::move(package));

  PublisherPackage::Current().LevelStart("5");

  EXPECT_EQ(&PublisherPackage::Current(), recording);
  EXPECT_EQ(recording->starts, std::vector<std::string>{"5"});
}

}  // namespace
}  // namespace engine
