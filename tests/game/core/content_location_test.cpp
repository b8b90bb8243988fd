/*
 * Checks how the program finds the folder that holds its levels and theme. The fixture builds a
 * small folder tree in the temporary directory; a test then fills a ContentSearch with a program
 * path and perhaps an override, and looks at what FindContent returns. A lookup carries either the
 * folder found or the places tried, which Explain turns into the message for the user. The last
 * test is different: it uses the real build folder and its marker, so its result depends on where
 * the tests run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/content_location.hpp"
#include "core/level_loader.hpp"

namespace tenstack {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A folder tree made for one case: the folders given hold content, a marker names a source tree.
class ContentLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id keep test processes running at the same time out of each other's
    // folders.
    root_ = fs::path(::testing::TempDir()) / (std::string("content_") + test->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Path(const std::string& relative) const { return root_ / relative; }
  // An empty levels folder and a theme.json holding an empty object are enough for the search to
  // accept a folder; the levels folder alone is not.
  void MakeContent(const std::string& relative) const {
    fs::create_directories(Path(relative) / "levels");
    std::ofstream(Path(relative) / "theme.json") << "{}";
  }
  // The marker holds one line, the tree's full path under root_. The tree itself is not created,
  // so a marker can name one that does not exist.
  void WriteMarker(const std::string& relative, const std::string& tree) const {
    fs::create_directories(Path(relative).parent_path());
    std::ofstream(Path(relative)) << Path(tree).string() << "\n";
  }

  fs::path root_;
};

// Paths are relative to root_, and the search sees them only after Path has put the root in front.
struct LayoutCase {
  const char* name;
  std::vector<std::string> content;                          // folders that hold content
  std::vector<std::pair<std::string, std::string>> markers;  // marker file, source tree it names
  std::string executable;
  std::optional<std::string> override;
  std::optional<std::string> found;  // the folder expected, or none
};

TEST_F(ContentLocationTest, EachLayoutFindsItsOwnFolderFirst) {
  const std::vector<LayoutCase> cases{
      {"installed", {"usr/share/tenstack"}, {}, "usr/bin/tenstack", {}, "usr/share/tenstack"},
      {"games layout", {"usr/share/games/tenstack"}, {}, "usr/games/tenstack", {}, "usr/share/games/tenstack"},
      {"both: the plain layout first", {"p/share/tenstack", "p/share/games/tenstack"}, {}, "p/bin/tenstack", {},
       "p/share/tenstack"},
      {"build folder, marker above the program", {"src/content"}, {{"build/tenstack-source-tree", "src"}},
       "build/src/tenstack", {}, "src/content"},
      {"build folder, marker beside the program", {"src/content"}, {{"build/tenstack-source-tree", "src"}},
       "build/tenstack", {}, "src/content"},
      {"installed content wins over the source tree", {"b/share/tenstack", "src/content"},
       {{"b/tenstack-source-tree", "src"}}, "b/bin/tenstack", {}, "b/share/tenstack"},
      {"marker naming a tree without content", {}, {{"build/tenstack-source-tree", "gone"}}, "build/src/tenstack", {},
       {}},
      {"override", {"mine", "usr/share/tenstack"}, {}, "usr/bin/tenstack", "mine", "mine"},
      {"override without content hides the rest", {"usr/share/tenstack"}, {}, "usr/bin/tenstack", "empty", {}},
      {"no content anywhere", {}, {}, "usr/bin/tenstack", {}, {}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a cleared tree, or content of an earlier case could be found. The
    // folder "empty" exists but holds nothing, for the override that must fail without falling
    // back to the installed content.
    fs::remove_all(root_);
    fs::create_directories(root_ / "empty");
    for (const std::string& folder : c.content) MakeContent(folder);
    for (const auto& [marker, tree] : c.markers) WriteMarker(marker, tree);
    ContentSearch search;
    // The program file is never created; the search has to work from its path alone.
    search.executable = Path(c.executable);
    if (c.override) search.overrideDirectory = Path(*c.override);

    const ContentLookup lookup = FindContent(search);
    if (c.found) {
      // The assertion ends the test here, so the optional is not dereferenced when it is empty.
      ASSERT_TRUE(lookup.directory.has_value());
      EXPECT_EQ(*lookup.directory, Path(*c.found));
    } else {
      EXPECT_FALSE(lookup.directory.has_value());
    }
  }
}

TEST_F(ContentLocationTest, NothingFoundNamesEveryPlaceTried) {
  // The marker leads to src/content, which does not exist, so the marker's place is tried and
  // reported as well.
  WriteMarker("build/tenstack-source-tree", "src");
  fs::create_directories(Path("build/share/tenstack/levels"));  // no theme: not content
  ContentSearch search;
  search.executable = Path("build/src/tenstack");

  const ContentLookup lookup = FindContent(search);
  ASSERT_FALSE(lookup.directory.has_value());
  const std::string message = lookup.Explain();
  // The closing quote makes the whole path match, not just the beginning of a longer one.
  for (const fs::path& place : {Path("build/share/tenstack"), Path("build/share/games/tenstack"), Path("src/content")})
    EXPECT_THAT(message, HasSubstr(place.string() + "'"));
  EXPECT_THAT(message, HasSubstr(kContentDirVariable));
  // Two share folders under build, one level above the program's own folder, and the marker's tree
  // make three.
  EXPECT_EQ(lookup.tried.size(), 3u);
  // Each of its lines is one of the program's messages.
  std::istringstream lines(message);
  for (std::string line; std::getline(lines, line);) EXPECT_THAT(line, StartsWith("tenstack: "));
}

TEST_F(ContentLocationTest, AnOverrideIsTheOnlyPlaceTried) {
  // This content would be found if the search went on past the override.
  MakeContent("usr/share/tenstack");
  ContentSearch search;
  search.executable = Path("usr/bin/tenstack");
  search.overrideDirectory = Path("missing");

  const ContentLookup lookup = FindContent(search);
  ASSERT_EQ(lookup.tried.size(), 1u);
  EXPECT_THAT(lookup.tried[0], HasSubstr(Path("missing").string()));
  EXPECT_THAT(lookup.tried[0], HasSubstr(kContentDirVariable));
}

// The tests run from the build folder: they read the source tree's content through its marker.
TEST(ShippedContent, TheBuildFolderReadsTheSourceTree) {
  // Checked first because the lines below need a folder; on failure the message lists the places
  // tried.
  ASSERT_TRUE(ShippedContent().directory.has_value()) << ShippedContent().Explain();
  EXPECT_TRUE(HoldsContent(ShippedContentDirectory()));
  EXPECT_EQ(DefaultLevelDirectory(), ShippedContentDirectory() / "levels");
}

}  // namespace
}  // namespace tenstack
