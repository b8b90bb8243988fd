/*
 * Stores on/off switches as integers; any nonzero value reads as on.
 */
#include "core/player_settings.hpp"

#include <string_view>

#include "engine/storage.hpp"

namespace tenstack::settings {

// Compares characters, not addresses; unknown keys default to on.
bool DefaultOf(const char* key) { return std::string_view(key) != kColourSymbols; }

bool Get(const char* key) { return engine::Storage::Current().GetInt(key, DefaultOf(key) ? 1 : 0) != 0; }

void Set(const char* key, bool on) { engine::Storage::Current().SetInt(key, on ? 1 : 0); }

}  // namespace tenstack::settings
