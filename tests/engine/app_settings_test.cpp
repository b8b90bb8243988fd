/*
 * Drives the settings through their setters and watches the getters and the log for the effect.
 * The log switch is tested on the shared Current() object, the other settings on local ones.
 */
#include "engine/app_settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.hpp"

namespace engine {
namespace {

class AppSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearLines();
  }
  void TearDown() override {
    // Current() outlives the test, so a log left switched off would silence the tests that follow.
    AppSettings::Current().SetLogEnabled(true);
    Log::ClearLines();
  }
};

TEST_F(AppSettingsTest, LogSwitchSilencesAndRestoresTheLog) {
  AppSettings::Current().SetLogEnabled(false);
  Log::Write("while off");
  EXPECT_FALSE(AppSettings::Current().LogEnabled());
  EXPECT_TRUE(Log::Lines().empty());

  AppSettings::Current().SetLogEnabled(true);
  Log::Write("while on");
  EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"while on"}));
}

TEST_F(AppSettingsTest, FrameRateBelowOneMeansThePlatformRate) {
  AppSettings settings;
  EXPECT_EQ(settings.TargetFrameRate(), AppSettings::kPlatformFrameRate);
  settings.SetTargetFrameRate(60);
  EXPECT_EQ(settings.TargetFrameRate(), 60);
  settings.SetTargetFrameRate(0);
  EXPECT_EQ(settings.TargetFrameRate(), AppSettings::kPlatformFrameRate);
}

TEST_F(AppSettingsTest, UnknownSleepTimeoutIsLoggedAndIgnored) {
  AppSettings settings;
  settings.SetSleepTimeout(AppSettings::kNeverSleep);
  EXPECT_TRUE(settings.NeverSleeps());

  // -7 is no known setting, so the earlier never-sleep choice must survive and one line must be
  // logged; the valid 30 then replaces it.
  settings.SetSleepTimeout(-7);
  EXPECT_TRUE(settings.NeverSleeps());
  EXPECT_EQ(Log::Lines().size(), 1u);

  settings.SetSleepTimeout(30);
  EXPECT_EQ(settings.SleepTimeout(), 30);
  EXPECT_FALSE(settings.NeverSleeps());
}

}  // namespace
}  // namespace engine
