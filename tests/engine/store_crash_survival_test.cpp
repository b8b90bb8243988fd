// A save must hold every write that returned, however the game dies. tools/store_writer writes the
// progress keys in a tight loop and reports each write once it has returned; this test kills it with
// SIGKILL again and again, after a seeded number of reports (none at all, sometimes, so that the
// kill also lands while the save is being opened and its log replayed), and checks the save after
// each kill.
//
// TENSTACK_STORE_KILLS sets the number of kills (default 20) and TENSTACK_STORE_KILL_SEED the seed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kReplyTimeoutMs = 20000;
constexpr int kMostReportsBeforeAKill = 60;

unsigned long long EnvNumber(const char* name, unsigned long long fallback) {
  const char* text = std::getenv(name);
  return text == nullptr || *text == '\0' ? fallback : std::strtoull(text, nullptr, 10);
}

// The writer's last reported value of each key.
using Reported = std::map<std::string, long long>;

// One run of the writer, its standard output on a pipe.
class Writer {
 public:
  explicit Writer(const std::string& save) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    readEnd_ = fds[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string program = TENSTACK_STORE_WRITER;
    std::vector<char*> argv = {program.data(), const_cast<char*>(save.c_str()), nullptr};
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) throw std::system_error(spawned, std::generic_category(), "posix_spawn " + program);
  }
  ~Writer() {
    if (pid_ > 0) Kill();
    close(readEnd_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Reads reports until `count` have come; false when the writer stopped or went quiet first.
  bool AwaitReports(int count, Reported& reported) {
    while (reports_ < count) {
      pollfd ready{readEnd_, POLLIN, 0};
      if (poll(&ready, 1, kReplyTimeoutMs) <= 0 || !ReadSome(reported)) return false;
    }
    return true;
  }

  // SIGKILL, then every report already in the pipe: those writes had returned too.
  int Kill(Reported* reported = nullptr) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (reported != nullptr) {
      while (ReadSome(*reported)) {
      }
    }
    return status;
  }

  int reports() const { return reports_; }

 private:
  bool ReadSome(Reported& reported) {
    char buffer[4096];
    const ssize_t got = read(readEnd_, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
      std::istringstream line(pending_.substr(0, end));
      std::string key;
      long long value = 0;
      if (line >> key >> value) {
        reported[key] = value;
        ++reports_;
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int readEnd_ = -1;
  int reports_ = 0;
  std::string pending_;
};

long long StoredValue(const engine::KeyValueStore& store, const std::string& key) {
  if (key == "Currency") return static_cast<long long>(store.GetFloat(key, -1.0f));
  return store.GetInt(key, -1);
}

TEST(StoreCrashSurvivalTest, EveryWriteThatReturnedSurvivesSigkill) {
  const unsigned long long kills = EnvNumber("TENSTACK_STORE_KILLS", 20);
  std::mt19937_64 random(EnvNumber("TENSTACK_STORE_KILL_SEED", 20240611));
  std::uniform_int_distribution<int> reportsBeforeKill(0, kMostReportsBeforeAKill);
  engine::Log::SetEnabled(true);
  engine::Log::SetEcho(false);

  std::string folder = testing::TempDir() + "/store-crash-XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string save = folder + "/save.db";
  Reported reported;
  long long writesMade = 0, writesLost = 0;
  for (unsigned long long kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int status = 0;
    {
      Writer writer(save);
      const int wanted = reportsBeforeKill(random);
      const bool reportedEnough = writer.AwaitReports(wanted, reported);
      status = writer.Kill(&reported);
      ASSERT_TRUE(reportedEnough) << "the writer stopped after " << writer.reports() << " reports, status "
                                  << status;
      writesMade += writer.reports();
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer exited by itself: " << status;

    engine::Log::ClearLines();
    engine::OpenStoreResult opened = engine::OpenStore(save);
    ASSERT_FALSE(opened.warning) << *opened.warning;
    for (auto& [key, last] : reported) {
      const long long stored = StoredValue(opened.store, key);
      // One more write may have gone through without being reported before the kill.
      EXPECT_LE(stored, last + 1) << key;
      if (stored < last) {
        ADD_FAILURE() << key << ": " << last << " was reported, the save holds " << stored;
        writesLost += last - stored;
      }
      last = stored;  // where the next writer goes on from
    }
  }
  std::printf("store crash survival: %llu kills, %lld writes reported, %lld lost\n", kills, writesMade,
              writesLost);
  EXPECT_EQ(writesLost, 0);
  EXPECT_GT(writesMade, static_cast<long long>(kills)) << "too few writes to tell anything";
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

// Two games started at the same moment on one new save: about one start in three, the second took the
// first one's half-made save for another program's and moved it aside while the first wrote to it.
// Each round starts two writers at once on a new save: each either writes all it was asked to, or is
// told the save is in use and leaves it alone; nothing is ever moved aside, and no write is lost.
TEST(StoreCrashSurvivalTest, TwoFirstRunsAtOnceOnOneNewSaveNeverMoveItAside) {
  constexpr int kRounds = 20;
  constexpr int kWrites = 18;  // two for each of the writer's nine keys
  engine::Log::SetEnabled(true);
  engine::Log::SetEcho(false);
  std::string folder = testing::TempDir() + "/store-first-runs-XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  int refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string dir = folder + "/" + std::to_string(round);
    fs::create_directory(dir);
    const std::string save = dir + "/save.db";
    std::vector<pid_t> writers;
    for (int i = 0; i < 2; ++i) {
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
      const std::string errors = dir + "/writer-" + std::to_string(i) + ".err";
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      std::string program = TENSTACK_STORE_WRITER, count = std::to_string(kWrites);
      std::vector<char*> argv = {program.data(), const_cast<char*>(save.c_str()), count.data(), nullptr};
      pid_t pid = -1;
      const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&actions);
      ASSERT_EQ(spawned, 0) << std::strerror(spawned);
      writers.push_back(pid);
    }
    int finished = 0;
    for (std::size_t i = 0; i < writers.size(); ++i) {
      int status = 0;
      waitpid(writers[i], &status, 0);
      ASSERT_TRUE(WIFEXITED(status)) << status;
      if (WEXITSTATUS(status) == 0) {
        ++finished;
        continue;
      }
      std::ifstream in(dir + "/writer-" + std::to_string(i) + ".err");
      const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(WEXITSTATUS(status), 2) << said;
      EXPECT_NE(said.find("is in use by another running game"), std::string::npos) << said;
      ++refused;
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
      EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
    EXPECT_GE(finished, 1);
    engine::Log::ClearLines();
    engine::OpenStoreResult opened = engine::OpenStore(save);
    ASSERT_FALSE(opened.warning) << *opened.warning;
    // Each writer that finished went on from what the file held.
    EXPECT_EQ(opened.store.GetInt("level", -1), 2 * finished);
    EXPECT_EQ(opened.store.GetFloat("Currency", -1.0f), static_cast<float>(2 * finished));
  }
  std::printf("two first runs at once: %d rounds, %d starts told the save was in use\n", kRounds, refused);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
