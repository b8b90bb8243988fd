#pragma once
// Level files as they are written (plain JSON: the six fields once each, colours by name or number,
// whole numbers without sign, names without escapes) are read here in one pass, without building a JSON
// document, so that hundreds of levels load quickly at start. Anything else, and any level that breaks
// one of the loader's rules, gives none: the level loader then reads the file with the full JSON reader,
// which names every problem. A level read here is the one the full reader gives for the same text.
#include <optional>
#include <string_view>

#include "core/level.hpp"

namespace tenstack {

std::optional<Level> ReadPlainLevel(std::string_view text);

}  // namespace tenstack
