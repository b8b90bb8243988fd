/*
 * Finds the folder with the game's content by building an ordered list of candidate places and
 * taking the first that holds it. The list comes from the override alone when one is set,
 * otherwise from the executable's location. Each place passed over is noted with how it was
 * chosen, and Explain turns those notes into the message. ShippedContent runs the search on its
 * first call and keeps the result for the run.
 */
#include "core/content_location.hpp"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace tenstack {

namespace {

namespace fs = std::filesystem;

struct Candidate {
  fs::path directory;
  std::string what;  // how the place was chosen, for the message
};

std::string Quoted(const fs::path& path) {
  std::string text(1, '\'');
  text.append(path.string()).push_back('\'');
  return text;
}

// The source tree a build folder marker names: its first line, the tree's absolute path.
std::optional<fs::path> ReadMarker(const fs::path& marker) {
  std::ifstream file(marker);
  std::string line;
  if (!file || !std::getline(file, line) || line.empty()) return std::nullopt;
  return fs::path(line);
}

std::vector<Candidate> BesideTheProgram(const fs::path& executable) {
  const fs::path folder = executable.parent_path();
  // For /opt/game/bin/tenstack the prefix is /opt/game, so the first place is
  // /opt/game/share/tenstack.
  const fs::path prefix = folder.parent_path();
  std::vector<Candidate> places{{prefix / "share" / "tenstack", "beside the program"},
                                {prefix / "share" / "games" / "tenstack", "beside the program, games layout"}};
  for (const fs::path& marker : {folder / kBuildFolderMarker, prefix / kBuildFolderMarker}) {
    std::error_code error;
    if (!fs::is_regular_file(marker, error)) continue;
    const std::optional<fs::path> tree = ReadMarker(marker);
    if (tree) places.push_back({*tree / "content", "the source tree named by " + Quoted(marker)});
    // The first marker that exists settles the matter, even when its first line is empty and it
    // adds no place.
    break;
  }
  return places;
}

}  // namespace

bool HoldsContent(const fs::path& directory) {
  std::error_code error;
  return fs::is_regular_file(directory / "theme.json", error) && fs::is_directory(directory / "levels", error);
}

ContentLookup FindContent(const ContentSearch& search) {
  std::vector<Candidate> places;
  // A set override shuts out the other places, so a mistyped folder ends in the message rather
  // than in other content.
  if (search.overrideDirectory) {
    places.push_back({*search.overrideDirectory, std::string("from ") + kContentDirVariable});
  } else if (search.executable) {
    places = BesideTheProgram(*search.executable);
  }
  ContentLookup lookup;
  for (const Candidate& place : places) {
    if (HoldsContent(place.directory)) {
      lookup.directory = place.directory;
      return lookup;
    }
    lookup.tried.push_back(Quoted(place.directory) + " (" + place.what + ")");
  }
  // Without this line the message would list no places at all.
  if (!search.overrideDirectory && !search.executable) lookup.tried.push_back("(the program's own folder is unknown)");
  return lookup;
}

std::string ContentLookup::Explain() const {
  std::string text = "tenstack: the game's content (theme.json and levels/) is in none of these places:\n";
  for (const std::string& place : tried) text += "tenstack:   " + place + "\n";
  text += std::string("tenstack: install the game, or set ") + kContentDirVariable + " to the folder that holds it.\n";
  return text;
}

ContentSearch ProgramContentSearch() {
  ContentSearch search;
  const char* value = std::getenv(kContentDirVariable);
  // A variable set to nothing counts as unset.
  if (value && *value) search.overrideDirectory = fs::path(value);
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error) search.executable = std::move(executable);
  return search;
}

const ContentLookup& ShippedContent() {
#ifdef __EMSCRIPTEN__
  static const ContentLookup lookup{fs::path(TENSTACK_CONTENT_DIR), {}};
#else
  // A function-local static, so later changes to the environment variable have no effect.
  static const ContentLookup lookup = FindContent(ProgramContentSearch());
#endif
  return lookup;
}

fs::path ShippedContentDirectory() { return ShippedContent().directory.value_or(fs::path()); }

}  // namespace tenstack
