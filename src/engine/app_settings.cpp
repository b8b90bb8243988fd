/*
 * Keeps a separate settings object for each thread, checks numbers before storing them, and hands
 * the logging switch straight to Log.
 */
#include "engine/app_settings.hpp"

#include <string>

#include "engine/log.hpp"

namespace engine {

AppSettings& AppSettings::Current() {
  thread_local AppSettings settings;
  return settings;
}

void AppSettings::SetLogEnabled(bool enabled) { Log::SetEnabled(enabled); }

bool AppSettings::LogEnabled() const { return Log::Enabled(); }

void AppSettings::SetTargetFrameRate(int framesPerSecond) {
  // A rate of 60 is stored as it is; 0 or -5 becomes kPlatformFrameRate.
  targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : kPlatformFrameRate;
}

void AppSettings::SetSleepTimeout(int seconds) {
  if (seconds > 0 || seconds == kNeverSleep || seconds == kSystemSleepSetting) {
    sleepTimeout_ = seconds;
    return;
  }
  // A refused value leaves the earlier timeout in place.
  Log::Write("AppSettings: screen sleep timeout " + std::to_string(seconds) +
             " is neither a number of seconds nor a known setting; ignored");
}

}  // namespace engine
