#pragma once
// Where the game finds its content (levels, theme). An installed game keeps it beside its program:
// ../share/tenstack from the executable's folder, or ../share/games/tenstack in the Debian layout
// (/usr/games/tenstack reads /usr/share/games/tenstack). A program run from its build folder reads the
// source tree's content instead: the build folder holds a file, kBuildFolderMarker, naming the source
// tree. The environment variable kContentDirVariable overrides all of these. Nothing here throws.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tenstack {

inline constexpr const char* kContentDirVariable = "TENSTACK_DATA_DIR";
inline constexpr const char* kBuildFolderMarker = "tenstack-source-tree";

// What the search starts from; anything unset is not looked at.
struct ContentSearch {
  std::optional<std::filesystem::path> overrideDirectory;  // the environment variable's value
  std::optional<std::filesystem::path> executable;         // the running program's own file
};

struct ContentLookup {
  std::optional<std::filesystem::path> directory;  // the first place holding the content
  std::vector<std::string> tried;                  // every place looked at, in order, and why it was passed
  // The message for a run that found nothing: every place tried, and how to point the game at its content.
  std::string Explain() const;
};

// A folder holds the content when it has theme.json and a levels folder.
bool HoldsContent(const std::filesystem::path& directory);

// The override when it is given (and only it), else beside the executable, else the source tree named by
// a build folder marker beside the executable or in the folder above it.
ContentLookup FindContent(const ContentSearch& search);

// This process's search: the environment variable and /proc/self/exe.
ContentSearch ProgramContentSearch();

// The content of this program, looked up once; on the web, the folder packed into the page.
const ContentLookup& ShippedContent();
// ShippedContent's folder, or an empty path when there is none.
std::filesystem::path ShippedContentDirectory();

}  // namespace tenstack
