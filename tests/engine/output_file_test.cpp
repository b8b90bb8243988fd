// Output files are written whole or not at all: a failed write leaves what was there before and no
// temporary file, and says which file and why.
#include "engine/output_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tenstack_output_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  int FilesIn() const { return static_cast<int>(std::distance(fs::directory_iterator(dir_), {})); }

  fs::path dir_;
};

TEST_F(OutputFileTest, AWriteThatFailsHalfWayLeavesTheFileThatWasThere) {
  const fs::path file = dir_ / "state.json";
  ASSERT_TRUE(WriteWholeFile(file, "the old state\n"));
  // A disk that fills after 4 KiB, for this process: writes past it fail with EFBIG.
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Status failed = WriteWholeFile(file, std::string(100000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(failed.error(), "cannot write " + file.string() + " (File too large)");
  EXPECT_EQ(Read(file), "the old state\n");
  EXPECT_EQ(FilesIn(), 1) << "no temporary file is left";
}

TEST_F(OutputFileTest, WritesInPlaceWhatIsNotARegularFileOfItsOwn) {
  // A symbolic link, as /dev/stdout is, keeps being a link: the file it names takes the bytes.
  const fs::path target = dir_ / "target.txt";
  const fs::path link = dir_ / "link.txt";
  ASSERT_TRUE(WriteWholeFile(target, "a longer text than what follows"));
  fs::create_symlink(target, link);
  ASSERT_TRUE(WriteWholeFile(link, "short"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(target), "short");
  EXPECT_EQ(WriteWholeFile("/dev/full", "x").error(), "cannot write /dev/full (No space left on device)");
  EXPECT_TRUE(WriteWholeFile("/dev/null", std::string(1 << 20, 'y')));
}

TEST_F(OutputFileTest, AFileWrittenInPiecesTakesItsNameOnlyWhenFinished) {
  const fs::path file = dir_ / "sound.wav";
  {
    OutputFile pieces;
    ASSERT_TRUE(pieces.Open(file));
    pieces.Append("0000 and the rest");
    EXPECT_FALSE(fs::exists(file)) << "not under its name while written";
    pieces.WriteAt(0, "HEAD");
    ASSERT_TRUE(pieces.Finish());
  }
  EXPECT_EQ(Read(file), "HEAD and the rest");
  {
    OutputFile abandoned;
    ASSERT_TRUE(abandoned.Open(file));
    abandoned.Append("never finished");
  }
  EXPECT_EQ(Read(file), "HEAD and the rest") << "a file never finished leaves the one before";
  EXPECT_EQ(FilesIn(), 1);
  EXPECT_EQ(WriteWholeFile(dir_ / "missing" / "x", "x").error(),
            "cannot write " + (dir_ / "missing" / "x").string() + " (No such file or directory)");
}

}  // namespace
}  // namespace engine
