// Font files that cannot serve: missing, not a font, or cut short. Each is refused with a message
// naming it, and none is handed to the TrueType reader, which would read past the end of the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/content_location.hpp"
#include "render/font.hpp"
#include "render/texture_atlas.hpp"

namespace render {
namespace {

namespace fs = std::filesystem;

const fs::path kInstalledFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Gives an empty string when the file cannot be opened, which the table test takes as a sign that
// the font is not installed.
std::string InstalledFontBytes() {
  std::ifstream in(kInstalledFont, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes of no format, the same on every run.
std::string Noise(std::size_t size) {
  std::string bytes(size, '\0');
  // The bytes run 7, 138, 18 and so on, all between 0 and 250, and repeat after 251. With no
  // random source, a failure can be reproduced exactly.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

// One bad file and the end of its error message, which follows the path. The bytes come from a
// function so that the installed font is read when the test runs, not when the table is built.
struct BadFont {
  const char* name;
  std::string (*bytes)();
  const char* message;
};

class BadFontFileTest : public ::testing::TestWithParam<BadFont> {
 protected:
  void SetUp() override {
    // The case name and the process id keep tests that run at the same time in separate processes
    // from sharing a file.
    path_ = fs::temp_directory_path() / (std::string("tenstack_font_") + GetParam().name + "_" + std::to_string(::getpid()) + ".ttf");
  }
  // This runs after a skipped test too, when no file was written; removing a path that does not
  // exist is no error.
  void TearDown() override { fs::remove(path_); }

  fs::path path_;
};

TEST_P(BadFontFileTest, IsRefusedWithItsName) {
  const BadFont& c = GetParam();
  const std::string bytes = c.bytes();
  // Only the case named Empty is meant to have no bytes. For CutShort, nothing to cut means that
  // the installed font is missing, and the empty file would merely repeat the Empty case.
  if (bytes.empty() && std::string(c.name) != "Empty") GTEST_SKIP() << kInstalledFont << " is not installed";
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before Load opens it.
  std::ofstream(path_, std::ios::binary) << bytes;
  TextureAtlas atlas{256};
  const engine::Result<Font::Loaded> loaded = Font::Load({path_.string()}, atlas);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), path_.string() + c.message);
}

// HeaderOnly passes its length of 16 because its first byte is zero, where a plain C string would
// end. The last argument names each test after its case instead of its number.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFontFileTest,
    ::testing::Values(BadFont{"Empty", [] { return std::string(); }, ": not a TrueType font"},
                      BadFont{"Noise", [] { return Noise(20000); }, ": not a TrueType font"},
                      // A font header whose directory names more tables than the file holds.
                      BadFont{"HeaderOnly", [] { return std::string("\0\1\0\0\xff\xff\0\0\0\0\0\0\0\0\0\0", 16); },
                              ": not a TrueType font"},
                      BadFont{"CutShort", [] { return InstalledFontBytes().substr(0, 6000); }, ": not a TrueType font"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontFileTest, NoFileOfTheListIsNamedAsSuch) {
  TextureAtlas atlas{256};
  const engine::Result<Font::Loaded> loaded = Font::Load({"/no/such/font.ttf", "/no/such/other.ttf"}, atlas);
  EXPECT_FALSE(loaded);
  // Files that do not exist get one message for the whole list, with the paths in the order given,
  // unlike a broken file, which is named by itself.
  EXPECT_EQ(loaded.error(), "no font file found among /no/such/font.ttf /no/such/other.ttf");
}

TEST(FontFileTest, ABrokenFaceGivesWayToTheNextOne) {
  if (!fs::exists(kInstalledFont)) GTEST_SKIP() << kInstalledFont << " is not installed";
  const fs::path broken = fs::temp_directory_path() / ("tenstack_font_broken_first_" + std::to_string(::getpid()) + ".ttf");
  std::ofstream(broken, std::ios::binary) << Noise(20000);
  TextureAtlas atlas{1024};
  // The broken file comes first, since a good one ahead of it would be taken and leave nothing to
  // pass over.
  engine::Result<Font::Loaded> loaded = Font::Load({broken.string(), kInstalledFont.string()}, atlas);
  // Removed before the assertions, because a failed ASSERT_TRUE leaves the test at once and the
  // file would stay behind.
  fs::remove(broken);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_TRUE(loaded->font->GetGlyph(U'7').visible);
  EXPECT_EQ(loaded->passedOver, broken.string() + ": not a TrueType font; " + kInstalledFont.string() + " is drawn instead");
}

TEST(FontFileTest, TheInstalledFontIsTaken) {
  if (!fs::exists(kInstalledFont)) GTEST_SKIP() << kInstalledFont << " is not installed";
  TextureAtlas atlas{1024};
  engine::Result<Font::Loaded> loaded = Font::Load({"/no/such/font.ttf", kInstalledFont.string()}, atlas);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_TRUE(loaded->font->GetGlyph(U'7').visible);
  // A missing file ahead of the one taken is passed over silently; only a file that exists but
  // cannot be used is reported, as in the test above.
  EXPECT_EQ(loaded->passedOver, "");
}

// The font the game draws with when the desktop offers none holds the letters of the languages to come.
TEST(BundledFontTest, HoldsLatin1LatinExtendedAAndCyrillic) {
  // This font ships with the game, so there is no skip here: if it is missing, the test fails.
  const fs::path bundled = tenstack::ShippedContentDirectory() / "fonts" / "DejaVuSans-Bold.ttf";
  TextureAtlas atlas{256};
  const engine::Result<Font::Loaded> loaded = Font::Load({bundled.string()}, atlas);
  ASSERT_TRUE(loaded) << loaded.error();
  struct Block {
    const char* name;
    char32_t first, last;
  };
  // Both ends of a block are included, so the blocks hold 96, 128 and 96 characters, and each one
  // without a glyph is reported by its code point.
  for (const Block& block : {Block{"Latin-1", 0xA0, 0xFF}, Block{"Latin Extended-A", 0x100, 0x17F},
                             Block{"Cyrillic", 0x400, 0x45F}})
    for (char32_t c = block.first; c <= block.last; ++c)
      EXPECT_TRUE(loaded->font->HasGlyph(c)) << block.name << ": U+" << std::hex << static_cast<unsigned>(c);
  EXPECT_FALSE(loaded->font->HasGlyph(0x4E00)) << "a CJK ideograph: the check would see a glyph in anything";
}

}  // namespace
}  // namespace render
