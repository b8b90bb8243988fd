#include "engine/static_slot.hpp"

#include <string>

#include "engine/log.hpp"

namespace engine::detail {

void LogMissingInstance(std::string_view typeName, std::string_view file, int line) {
  // The file from the source folder down, the same whichever folder the game was built in.
  if (const std::size_t src = file.rfind("src/"); src != std::string_view::npos) file.remove_prefix(src + 4);
  Log::Write(std::string(typeName) + ": none in the scene (" + std::string(file) + ":" + std::to_string(line) + ")");
}

}  // namespace engine::detail
