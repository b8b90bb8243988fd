#pragma once
// A store value as text, for back ends that keep only strings (the browser's local storage):
// "i:<decimal>" for an int, "f:<the float's 32 bits as 8 hex digits>" for a float, so that every
// float, NaN payloads and -0 included, reads back bit for bit and the two types never mix, and
// "t:<the text as it is>" for a text.
#include <optional>
#include <string>
#include <string_view>

#include "engine/key_value_store.hpp"

namespace engine {

std::string EncodeStoreValue(const StoreValue& value);
// Nothing for text that no EncodeStoreValue wrote (another program's value, a hand-edited one).
std::optional<StoreValue> DecodeStoreValue(std::string_view text);

}  // namespace engine
