#pragma once
// The application's run-time settings. The game sets them at start; the frame loop, the input and
// the window read them.
namespace engine {

class AppSettings {
 public:
  // Let the platform choose the frame rate (the display's refresh rate where there is one).
  static constexpr int kPlatformFrameRate = -1;
  // Screen sleep timeouts other than a number of seconds.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleepSetting = -2;

  static AppSettings& Current();

  // Logging is switched in the log itself, so the two never disagree.
  void SetLogEnabled(bool enabled);
  bool LogEnabled() const;

  // With multi-touch off only the first finger on the screen is followed.
  void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }
  bool MultiTouchEnabled() const { return multiTouchEnabled_; }

  // Frames per second; zero or less means kPlatformFrameRate.
  void SetTargetFrameRate(int framesPerSecond);
  int TargetFrameRate() const { return targetFrameRate_; }

  // Seconds without input before the screen may dim, or kNeverSleep, or kSystemSleepSetting.
  // Any other value is logged and ignored.
  void SetSleepTimeout(int seconds);
  int SleepTimeout() const { return sleepTimeout_; }
  bool NeverSleeps() const { return sleepTimeout_ == kNeverSleep; }

  // The game asks to be closed (its quit control); the window ends the run at the next frame.
  void RequestQuit() { quitRequested_ = true; }
  void CancelQuit() { quitRequested_ = false; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  bool multiTouchEnabled_ = true;
  int targetFrameRate_ = kPlatformFrameRate;
  int sleepTimeout_ = kSystemSleepSetting;
  bool quitRequested_ = false;
};

}  // namespace engine
