#pragma once
// The player's switches, kept in the store as integers (1 on, 0 off): sound (the cues), music, vibration
// and the colour symbols. A key never written reads as its default.

namespace tenstack::settings {

inline constexpr const char* kSound = "Sound";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kVibration = "Vibration";
inline constexpr const char* kColourSymbols = "ColourSymbols";

bool Get(const char* key);
void Set(const char* key, bool on);
// Whether the switch is on by default (sound, music and vibration are, the symbols are not).
bool DefaultOf(const char* key);

inline bool SoundOn() { return Get(kSound); }
inline bool MusicOn() { return Get(kMusic); }
inline bool VibrationOn() { return Get(kVibration); }
inline bool ColourSymbolsOn() { return Get(kColourSymbols); }

}  // namespace tenstack::settings
