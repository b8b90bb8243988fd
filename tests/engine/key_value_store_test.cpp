#include "engine/key_value_store.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.hpp"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::Log;
using engine::OpenStore;
using engine::OpenStoreResult;
using engine::StoreEntries;
using engine::StoreValue;

// A fresh directory under testing::TempDir(), removed with everything in it at the end.
class TempDir {
 public:
  // mkdtemp writes the real name over the six X's, so it gets a writable buffer with its own
  // ending zero, and the path is read back from there. Failure throws, since a test without a
  // directory of its own has nowhere to put its files.
  TempDir() {
    std::string base = testing::TempDir();
    if (base.empty() || base.back() != '/') base += '/';
    std::string pattern = base + "kvstore-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
  }
  // Errors go into ec and are dropped, because an exception leaving a destructor would end the
  // program. Permissions are added to an entry before the iterator moves on, so a folder that a
  // test closed off can be entered next and then emptied.
  ~TempDir() {
    std::error_code ec;
    // Give back any permission a test took away, so that everything can be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
  }
  // A copy would remove the directory while the first object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A file that cannot be opened gives the same empty string as an empty file, so a comparison with
// known, non-empty bytes also proves that the file is there.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Drops the old content first, so writing fewer bytes than before leaves no tail of the old file;
// the truncating cases rely on it.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fixed seed gives the same bytes on each run with the same standard library, so a failing
// case can be repeated.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(rng));
  return bytes;
}

// prefix followed by n. (Not "prefix" + std::to_string(n): GCC 12 at -O2 gives a false -Wrestrict
// warning for that, an error in CI.)
std::string Key(const char* prefix, long long n) {
  std::string key = prefix;
  key += std::to_string(n);
  return key;
}

// Root passes the permission checks, so a case that works by taking a permission away shows
// nothing when run as root and is skipped.
bool RunningAsRoot() { return geteuid() == 0; }

// Runs SQL on a database file through a connection of its own (foreign files, tampering).
void RunSql(const std::string& path, const std::string& sql) {
  // sqlite3_exec runs several statements separated by semicolons, which the callers make use of.
  // Its error text is copied before it is freed, and the connection is closed before the result is
  // asserted, so a failing statement leaves no open handle on the file. An ASSERT leaves just this
  // function: a caller that must stop has to ask HasFatalFailure.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// First column of the first row as text. A failed open or prepare, no row and a NULL all give an
// empty string. The text belongs to the statement, so it is copied before finalize; finalize
// accepts the null statement that a failed prepare leaves.
std::string QueryText(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      if (text != nullptr) result = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// A real save with enough entries to span several pages, closed cleanly.
void MakeRealStore(const std::string& path, int entries = 400) {
  // Lives until the function returns, which closes the file, so callers find a finished database.
  // The default of 400 rounds writes two keys each, 800 entries, and the long keys help the file
  // to outgrow the three pages that the truncating cases ask for.
  OpenStoreResult opened = OpenStore(path);
  ASSERT_FALSE(opened.warning) << *opened.warning;
  for (int i = 0; i < entries; ++i) {
    opened.store.SetInt(Key("level-", i) + "-best-score-with-a-long-key", i * 7);
    opened.store.SetFloat(Key("level-", i) + "-best-time", static_cast<float>(i) * 0.25f);
  }
}

// Keeps just the lines that begin with the store's prefix, so that other engine messages cannot
// upset the tests that count them. Searching from position 0 matches at the start of the line and
// nowhere else.
std::vector<std::string> KeyValueStoreLines() {
  std::vector<std::string> lines;
  for (const std::string& line : Log::Lines()) {
    if (line.rfind("KeyValueStore:", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// The header's application id of a Tenstack save ("TsKV").
constexpr int kApplicationId = 0x54734B56;

// Comparing with == would take 0.0 and -0.0 for equal; the bytes tell them apart.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class KeyValueStoreTest : public testing::Test {
 protected:
  // Logging has to be on for the tests that count lines, and the log is shared by the whole
  // process, so lines of an earlier test are dropped.
  void SetUp() override {
    Log::SetEnabled(true);
    Log::ClearLines();
  }
  TempDir dir_;
};

// --- Behaviour shared by every back end ---

enum class Backend { Memory, SqliteFile };

class KeyValueStoreBackendTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    Log::SetEnabled(true);
    Log::ClearLines();
    store_ = Open();
  }
  // Ordinary use must log nothing, whatever the test did with the store. The part after << is
  // evaluated only when the expectation fails, so front() is not called on an empty list.
  void TearDown() override { EXPECT_TRUE(KeyValueStoreLines().empty()) << KeyValueStoreLines().front(); }

  // The file name is the same on each call, so a second call finds what the first store left
  // behind; with the memory back end each call gives a new, empty store.
  KeyValueStore Open() {
    OpenStoreResult opened = OpenStore(GetParam() == Backend::Memory ? ":memory:" : dir_.File("save.db"));
    EXPECT_FALSE(opened.warning);
    EXPECT_FALSE(opened.movedAsideTo);
    return std::move(opened.store);
  }

  // Runs check on the store, then, for a back end that persists, again after closing and
  // reopening it: what a file store shows must survive a restart.
  void CheckNowAndAfterReopen(const std::function<void(const KeyValueStore&)>& check) {
    {
      SCOPED_TRACE("before reopening");
      check(store_);
    }
    // A memory store would come back empty, so the second round is for files.
    if (!store_.Persistent()) return;
    // Has to happen before Open: assigning its result directly would open the file while the old
    // store still holds it, and such an open reports the save as in use and gives a memory store.
    store_ = KeyValueStore();  // closes the file
    store_ = Open();
    SCOPED_TRACE("after reopening");
    check(store_);
  }

  // Declared before the store and so destroyed after it: the file is closed by the time its
  // directory is removed.
  TempDir dir_;
  KeyValueStore store_;
};

INSTANTIATE_TEST_SUITE_P(Backends, KeyValueStoreBackendTest, testing::Values(Backend::Memory, Backend::SqliteFile),
                         [](const testing::TestParamInfo<Backend>& info) {
                           return info.param == Backend::Memory ? std::string("Memory") : std::string("SqliteFile");
                         });

TEST_P(KeyValueStoreBackendTest, PersistentOnlyForFiles) {
  EXPECT_EQ(store_.Persistent(), GetParam() == Backend::SqliteFile);
  EXPECT_EQ(store_.Describe(), GetParam() == Backend::Memory ? "memory" : "SQLite file " + dir_.File("save.db"));
}

TEST_P(KeyValueStoreBackendTest, MissingKeysGiveTheDefault) {
  EXPECT_FALSE(store_.HasKey("missing"));
  EXPECT_EQ(store_.GetInt("missing"), 0);
  EXPECT_EQ(store_.GetInt("missing", 42), 42);
  EXPECT_EQ(store_.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store_.GetFloat("missing", 2.5f), 2.5f);
  // Reading with a default must not store that default.
  EXPECT_TRUE(store_.Entries().empty());
}

TEST_P(KeyValueStoreBackendTest, IntsRoundTrip) {
  const std::vector<int> values = {0, 1, -1, 1234567, INT_MAX, INT_MIN};
  for (std::size_t i = 0; i < values.size(); ++i) store_.SetInt(Key("int", static_cast<long long>(i)), values[i]);
  CheckNowAndAfterReopen([&](const KeyValueStore& s) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_TRUE(s.HasKey(Key("int", static_cast<long long>(i))));
      // The default of 99 is not among the values, so a lost entry cannot pass for a stored one.
      EXPECT_EQ(s.GetInt(Key("int", static_cast<long long>(i)), 99), values[i]) << i;
    }
  });
}

TEST_P(KeyValueStoreBackendTest, FloatsRoundTripBitForBit) {
  // Picked for what a trip through a file's 64-bit numbers could change: the sign of zero, 0.1,
  // which has no exact binary form, the denormal, the extremes and the infinities. 16777217 is
  // 2^24 + 1 and has no float of its own, so it is already 16777216 when it is stored.
  const std::vector<float> values = {0.0f,
                                     -0.0f,
                                     1.5f,
                                     -3.25f,
                                     0.1f,
                                     16777217.0f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  for (std::size_t i = 0; i < values.size(); ++i) store_.SetFloat(Key("float", static_cast<long long>(i)), values[i]);
  CheckNowAndAfterReopen([&](const KeyValueStore& s) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      float got = s.GetFloat(Key("float", static_cast<long long>(i)), 99.0f);
      EXPECT_TRUE(SameBits(got, values[i])) << i << ": " << got << " != " << values[i];
    }
  });
  // A NaN is kept for the session; a SQLite file cannot hold one (see UnreadableValueCases).
  store_.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(store_.HasKey("nan"));
  EXPECT_TRUE(std::isnan(store_.GetFloat("nan", 1.0f)));
  // A NaN equals no int, so the caller's default comes back, as it does for a fraction.
  EXPECT_EQ(store_.GetInt("nan", 5), 5);
  store_.DeleteKey("nan");
}

TEST_P(KeyValueStoreBackendTest, OverwritingKeepsTheLastValue) {
  store_.SetInt("score", 10);
  store_.SetInt("score", 20);
  store_.SetFloat("volume", 0.5f);
  store_.SetFloat("volume", 0.75f);
  CheckNowAndAfterReopen([](const KeyValueStore& s) {
    EXPECT_EQ(s.GetInt("score"), 20);
    EXPECT_EQ(s.GetFloat("volume"), 0.75f);
    // Four writes to two keys leave two entries: a write replaces, it does not add.
    EXPECT_EQ(s.Entries().size(), 2u);
  });
}

// The last write sets the type; a getter of the other type reads the number when it is one of its
// own (a save written by another tool, or by --set, holds level as 5.0 or Currency as 700).
struct OtherTypeCase {
  // Both getters are asked with a default of -1, so a -1 in asInt means that the stored number is
  // not an int.
  const char* name;
  StoreValue stored;
  int asInt;      // GetInt(key, -1)
  float asFloat;  // GetFloat(key, -1.0f)
};

TEST_P(KeyValueStoreBackendTest, AGetterOfTheOtherTypeReadsTheSameNumber) {
  // A float is read as an int when it is whole and within range: -2147483648 is exactly INT_MIN
  // and passes, while 2147483648 is one more than INT_MAX and gives the default. The other way
  // round nothing is refused but precision can go: 16777217 lies between two floats and is read as
  // 16777216.
  const std::vector<OtherTypeCase> cases = {
      {"whole float", StoreValue(5.0f), 5, 5.0f},
      {"negative whole float", StoreValue(-3.0f), -3, -3.0f},
      {"minus zero", StoreValue(-0.0f), 0, -0.0f},
      {"fraction", StoreValue(2.5f), -1, 2.5f},
      {"smallest int as a float", StoreValue(-2147483648.0f), INT_MIN, -2147483648.0f},
      {"one past the largest int", StoreValue(2147483648.0f), -1, 2147483648.0f},
      {"float beyond an int", StoreValue(1e10f), -1, 1e10f},
      {"infinity", StoreValue(std::numeric_limits<float>::infinity()), -1, std::numeric_limits<float>::infinity()},
      {"int", StoreValue(700), 700, 700.0f},
      {"int beyond a float's integers", StoreValue(16777217), 16777217, 16777216.0f},
      {"smallest int", StoreValue(INT_MIN), INT_MIN, -2147483648.0f},
  };
  for (const OtherTypeCase& c : cases) {
    // Chooses the setter by the type the variant holds, so that each case is stored as the type
    // its name speaks of.
    if (const int* i = std::get_if<int>(&c.stored))
      store_.SetInt(c.name, *i);
    else
      store_.SetFloat(c.name, std::get<float>(c.stored));
  }
  CheckNowAndAfterReopen([&](const KeyValueStore& s) {
    for (const OtherTypeCase& c : cases) {
      EXPECT_EQ(s.GetInt(c.name, -1), c.asInt) << c.name;
      EXPECT_TRUE(SameBits(s.GetFloat(c.name, -1.0f), c.asFloat)) << c.name << ": " << s.GetFloat(c.name, -1.0f);
      EXPECT_EQ(s.Entries().size(), cases.size());
    }
  });
}

TEST_P(KeyValueStoreBackendTest, TheLastWriteSetsTheType) {
  store_.SetInt("intThenFloat", 3);
  store_.SetFloat("intThenFloat", 2.5f);
  store_.SetFloat("floatThenInt", 2.5f);
  store_.SetInt("floatThenInt", 3);
  store_.SetFloat("wholeFloat", 4.0f);  // an integral float stays a float
  CheckNowAndAfterReopen([](const KeyValueStore& s) {
    // Values compare by type first and by number second, so an entry that came back as the int 4
    // would not equal 4.0f. That makes this check stricter than the getters, which accept either.
    const StoreEntries expected = {
        {"floatThenInt", StoreValue(3)}, {"intThenFloat", StoreValue(2.5f)}, {"wholeFloat", StoreValue(4.0f)}};
    EXPECT_EQ(s.Entries(), expected);
  });
}

TEST_P(KeyValueStoreBackendTest, HasKeyFollowsSetsAndDeletes) {
  EXPECT_FALSE(store_.HasKey("a"));
  store_.SetInt("a", 0);  // a stored default still counts
  store_.SetFloat("b", 0.0f);
  EXPECT_TRUE(store_.HasKey("a"));
  EXPECT_TRUE(store_.HasKey("b"));
  EXPECT_FALSE(store_.HasKey("A"));
  store_.DeleteKey("a");
  // Deleting a key that was never set is no error; TearDown makes sure that it is not logged
  // either.
  store_.DeleteKey("never-set");
  CheckNowAndAfterReopen([](const KeyValueStore& s) {
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("b"));
    EXPECT_EQ(s.GetInt("a", 7), 7);
  });
}

TEST_P(KeyValueStoreBackendTest, DeleteAllEmptiesTheStoreAndItStaysUsable) {
  for (int i = 0; i < 20; ++i) store_.SetInt(Key("k", i), i);
  store_.SetFloat("f", 1.0f);
  // Must reach the file as well as the memory: if it cleared memory alone, k0 and f would be back
  // after the reopen, and the count of one would fail.
  store_.DeleteAll();
  EXPECT_TRUE(store_.Entries().empty());
  store_.SetInt("after", 5);
  CheckNowAndAfterReopen([](const KeyValueStore& s) {
    EXPECT_FALSE(s.HasKey("k0"));
    EXPECT_FALSE(s.HasKey("f"));
    EXPECT_EQ(s.GetInt("after"), 5);
    EXPECT_EQ(s.Entries().size(), 1u);
  });
}

TEST_P(KeyValueStoreBackendTest, EntriesAreSortedByKeyWithTheirTypes) {
  store_.SetInt("b", 2);
  store_.SetFloat("a", 1.5f);
  store_.SetInt("c", 3);
  store_.SetInt("B", 4);
  store_.SetFloat("", 0.25f);
  store_.SetInt("a2", 5);
  // Order is by bytes: the empty key comes first, 'B' (0x42) goes before 'a' (0x61), and "a"
  // before "a2", which it begins. The keys are set in a different order, so the sorting is the
  // store's own work.
  const StoreEntries expected = {{"", StoreValue(0.25f)}, {"B", StoreValue(4)},  {"a", StoreValue(1.5f)},
                                 {"a2", StoreValue(5)},   {"b", StoreValue(2)},  {"c", StoreValue(3)}};
  CheckNowAndAfterReopen([&](const KeyValueStore& s) { EXPECT_EQ(s.Entries(), expected); });
}

TEST_P(KeyValueStoreBackendTest, AnyKeyWorks) {
  // The keys with a zero byte are built with a length, since a plain literal would end at that
  // byte: 3 + 1 + 6 = 10 and 3 + 1 + 5 = 9. A store that cut keys there would merge the two and
  // answer to "nul", which is checked below. The key with SQL in it would break a statement that
  // it was pasted into rather than bound to.
  const std::vector<std::string> keys = {"",
                                         " ",
                                         "with space",
                                         "quote ' and \" ; DROP TABLE entries; --",
                                         "\xC3\xBCnic\xC3\xB8" "de \xF0\x9F\x8E\xB2",
                                         std::string("nul\0inside", 10),
                                         std::string("nul\0other", 9),
                                         "\xFF\xFE not utf-8",
                                         std::string(10000, 'x')};
  // Numbers begin at 1, so that the getter's default of 0 cannot pass for the first value.
  for (std::size_t i = 0; i < keys.size(); ++i) store_.SetInt(keys[i], static_cast<int>(i) + 1);
  CheckNowAndAfterReopen([&](const KeyValueStore& s) {
    EXPECT_EQ(s.Entries().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s.GetInt(keys[i]), static_cast<int>(i) + 1) << i;
    EXPECT_FALSE(s.HasKey("nul"));
  });
}

TEST_P(KeyValueStoreBackendTest, TextsRoundTripAndAreNeverReadAsNumbers) {
  // The UTF-8 literal is split before "de" because d and e are hex digits and would be read as
  // part of the escape. "digits" looks like a number and must still not be given out by the number
  // getters.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"empty", ""},
      {"json", R"({"v":1,"cells":[[0,5],[3,4]]})"},
      {"quotes", "it's \"quoted\"; DROP TABLE texts; --"},
      {"utf-8", "\xC3\xBCnic\xC3\xB8" "de \xF0\x9F\x8E\xB2"},
      {"long", std::string(100000, 'x')},
      {"digits", "12"},
  };
  for (const auto& [key, text] : texts) store_.SetText(key, text);
  // Moves one key from number to text and back, and another from number to text. The file keeps
  // numbers and texts in two tables, so a write has to take the key out of the other table; a row
  // left there would come back on reopening as a second value for the key.
  store_.SetInt("textThenInt", 1);
  store_.SetText("textThenInt", "first");
  store_.SetInt("textThenInt", 4);
  store_.SetFloat("floatThenText", 2.5f);
  store_.SetText("floatThenText", "now a text");
  CheckNowAndAfterReopen([&](const KeyValueStore& s) {
    for (const auto& [key, text] : texts) {
      SCOPED_TRACE(key);
      EXPECT_EQ(s.GetText(key), text);
      EXPECT_EQ(s.GetInt(key, -7), -7);
      EXPECT_EQ(s.GetFloat(key, -7.0f), -7.0f);
    }
    EXPECT_EQ(s.GetInt("textThenInt"), 4);
    EXPECT_FALSE(s.GetText("textThenInt"));
    EXPECT_EQ(s.GetText("floatThenText"), "now a text");
    EXPECT_EQ(s.GetFloat("floatThenText", -1.0f), -1.0f);
    EXPECT_FALSE(s.GetText("missing"));
    // Six texts plus the two keys that changed their kind.
    EXPECT_EQ(s.Entries().size(), texts.size() + 2);
  });
  store_.DeleteKey("json");
  // Has to empty the texts as well as the numbers; only what is set afterwards may be there after
  // a reopen.
  store_.DeleteAll();
  store_.SetText("after", "kept");
  CheckNowAndAfterReopen([](const KeyValueStore& s) {
    EXPECT_FALSE(s.HasKey("utf-8"));
    EXPECT_EQ(s.Entries(), (StoreEntries{{"after", StoreValue(std::string("kept"))}}));
  });
}

TEST_P(KeyValueStoreBackendTest, WritesInATransactionAreSeenAtOnceAndKeptTogether) {
  store_.SetInt("level", 1);
  {
    engine::StoreTransaction outer(store_);
    store_.SetInt("level", 2);
    {
      engine::StoreTransaction inner(store_);  // joins the outer one
      store_.SetText("kept", "board");
      // A delete and a set of one key within a transaction must take effect in the order of the
      // calls, or the key would be gone at the end.
      store_.DeleteKey("level");
      store_.SetInt("level", 3);
    }
    // The inner transaction has ended and the outer one has not, so this reads values that are
    // still waiting to be written.
    EXPECT_EQ(store_.GetInt("level"), 3);
    EXPECT_EQ(store_.GetText("kept"), "board");
  }
  CheckNowAndAfterReopen([](const KeyValueStore& s) {
    EXPECT_EQ(s.GetInt("level"), 3);
    EXPECT_EQ(s.GetText("kept"), "board");
  });
}

// --- The SQLite file back end ---

TEST_F(KeyValueStoreTest, ValuesSurviveClosingAndReopeningTheFile) {
  // The braces below end the first store's life and so close the file. Without them the next open
  // would meet a save in use, and would warn.
  std::string path = dir_.File("save.db");
  {
    OpenStoreResult opened = OpenStore(path);
    ASSERT_FALSE(opened.warning);
    opened.store.SetInt("bestScore", 1200);
    opened.store.SetFloat("musicVolume", 0.8f);
    opened.store.SetInt("unlocked", 3);
    opened.store.SetInt("unlocked", 4);
    opened.store.SetInt("toDelete", 1);
    opened.store.DeleteKey("toDelete");
  }
  ASSERT_TRUE(fs::is_regular_file(path));
  for (int round = 0; round < 2; ++round) {  // reopening does not change anything either
    OpenStoreResult opened = OpenStore(path);
    ASSERT_FALSE(opened.warning);
    EXPECT_TRUE(opened.store.Persistent());
    const StoreEntries expected = {
        {"bestScore", StoreValue(1200)}, {"musicVolume", StoreValue(0.8f)}, {"unlocked", StoreValue(4)}};
    EXPECT_EQ(opened.store.Entries(), expected);
  }
  EXPECT_TRUE(KeyValueStoreLines().empty());
}

TEST_F(KeyValueStoreTest, DeleteAllIsPersisted) {
  std::string path = dir_.File("save.db");
  {
    OpenStoreResult opened = OpenStore(path);
    for (int i = 0; i < 50; ++i) opened.store.SetInt(Key("k", i), i);
    opened.store.DeleteAll();
  }
  OpenStoreResult reopened = OpenStore(path);
  ASSERT_FALSE(reopened.warning);
  EXPECT_TRUE(reopened.store.Entries().empty());
  // Asks the file through a connection of its own, so a store that merely hid the old rows would
  // not pass.
  EXPECT_EQ(QueryText(path, "SELECT count(*) FROM entries"), "0");
}

TEST_F(KeyValueStoreTest, FileIsAWalDatabaseWithOurIdAndTable) {
  std::string path = dir_.File("save.db");
  {
    OpenStoreResult opened = OpenStore(path);
    opened.store.SetInt("i", 7);
    opened.store.SetFloat("f", 4.0f);
  }
  EXPECT_EQ(QueryText(path, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(QueryText(path, "PRAGMA application_id"), std::to_string(kApplicationId));
  // The number of the save format. The bad-file cases set it to 0 and to 2, and the store refuses
  // both, each in a different way.
  EXPECT_EQ(QueryText(path, "PRAGMA user_version"), "1");
  EXPECT_EQ(QueryText(path, "SELECT typeof(value) FROM entries WHERE key = 'i'"), "integer");
  // 4.0 stays a real though it is whole, because the value column has no declared type that would
  // convert it. That is how the store still knows, after a reopen, that a float was written.
  EXPECT_EQ(QueryText(path, "SELECT typeof(value) FROM entries WHERE key = 'f'"), "real");
  // A clean close leaves everything in the database file itself.
  EXPECT_FALSE(fs::exists(path + "-wal"));
}

TEST_F(KeyValueStoreTest, EveryWriteIsInTheFileWhenTheCallReturns) {
  std::string path = dir_.File("save.db");
  // Stays open through the whole test. Its hold on the save makes a second OpenStore fall back to
  // memory, but a plain SQLite connection, as QueryText opens, can still read.
  OpenStoreResult opened = OpenStore(path);
  opened.store.SetInt("now", 1);
  // Another connection sees it while the store is still open.
  EXPECT_EQ(QueryText(path, "SELECT value FROM entries WHERE key = 'now'"), "1");
  opened.store.SetFloat("now", 2.5f);
  EXPECT_EQ(QueryText(path, "SELECT value FROM entries WHERE key = 'now'"), "2.5");
  opened.store.DeleteKey("now");
  EXPECT_EQ(QueryText(path, "SELECT count(*) FROM entries"), "0");
}

TEST_F(KeyValueStoreTest, MissingFoldersAreCreated) {
  std::string path = dir_.File("a/b/c/save.db");
  {
    OpenStoreResult opened = OpenStore(path);
    ASSERT_FALSE(opened.warning);
    EXPECT_TRUE(opened.store.Persistent());
    opened.store.SetInt("x", 1);
  }
  EXPECT_TRUE(fs::is_regular_file(path));
  // The unnamed store lives until the end of the full expression: GetInt runs on the open file,
  // which is closed right after.
  EXPECT_EQ(OpenStore(path).store.GetInt("x"), 1);
}

TEST_F(KeyValueStoreTest, AFolderThatCannotBeMadeGivesAMemoryStoreAndOneMessage) {
  const std::string blocker = dir_.File("not-a-folder");
  // A plain file where a folder is needed stops root as well, so this case works for each user
  // without changing permissions.
  WriteBytes(blocker, "a file where the save folder should be");
  OpenStoreResult opened = OpenStore(blocker + "/save.db");
  ASSERT_TRUE(opened.warning);
  // The same text goes to the log and to the caller, once. Comparing the whole list also catches a
  // second, different line.
  EXPECT_EQ(KeyValueStoreLines(), std::vector<std::string>{*opened.warning});
  EXPECT_NE(opened.warning->find("cannot create the save folder"), std::string::npos) << *opened.warning;
  EXPECT_FALSE(opened.store.Persistent());
  opened.store.SetInt("x", 1);
  EXPECT_EQ(opened.store.GetInt("x"), 1);
  EXPECT_EQ(ReadBytes(blocker), "a file where the save folder should be");
}

TEST_F(KeyValueStoreTest, MemoryStoresShareNothing) {
  OpenStoreResult a = OpenStore(":memory:");
  OpenStoreResult b = OpenStore(":memory:");
  EXPECT_FALSE(a.warning);
  a.store.SetInt("x", 1);
  EXPECT_FALSE(b.store.HasKey("x"));
  EXPECT_FALSE(OpenStore(":memory:").store.HasKey("x"));
  // The special name must not end up as a real file in the working directory.
  EXPECT_FALSE(fs::exists(":memory:"));
  EXPECT_FALSE(KeyValueStore().Persistent());
}

// --- The default file ---

class EnvGuard {
 public:
  // The old value is copied, because the pointer from getenv may no longer hold after a setenv.
  // The name is kept as a bare pointer and has to outlive the guard, which the string literals
  // passed here do.
  explicit EnvGuard(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    if (value != nullptr) old_ = value;
  }
  // Keeps "not set" and "set to nothing" apart: a variable that was absent is removed again
  // instead of being left empty.
  ~EnvGuard() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(KeyValueStoreTest, DefaultFileIsUnderXdgDataHome) {
  // Both guards stand before the first setenv, so they hold the real values, and they put them
  // back even when an ASSERT leaves the test early.
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  std::string data = dir_.File("data");
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("HOME", dir_.File("home").c_str(), 1);
  ASSERT_EQ(engine::DefaultStorePath(), data + "/tenstack/save.db");
  {
    OpenStoreResult opened = OpenStore("");
    ASSERT_FALSE(opened.warning);
    EXPECT_EQ(opened.store.Describe(), "SQLite file " + data + "/tenstack/save.db");
    opened.store.SetInt("x", 3);
  }
  EXPECT_TRUE(fs::is_regular_file(data + "/tenstack/save.db"));
  // HOME names a folder that does not exist, so a trace of the store having used it would show
  // here.
  EXPECT_FALSE(fs::exists(dir_.File("home")));
  EXPECT_EQ(OpenStore("").store.GetInt("x"), 3);
}

TEST_F(KeyValueStoreTest, DefaultFileFallsBackToHome) {
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  std::string homeDir = dir_.File("home");
  setenv("HOME", homeDir.c_str(), 1);
  std::string expected = homeDir + "/.local/share/tenstack/save.db";
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(engine::DefaultStorePath(), expected);
  // An empty value counts as no value; taken as it stands, it would give a path starting at the
  // root, /tenstack/save.db.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(engine::DefaultStorePath(), expected);
  setenv("XDG_DATA_HOME", "relative/dir", 1);  // the XDG spec says to ignore relative paths
  EXPECT_EQ(engine::DefaultStorePath(), expected);
  {
    OpenStoreResult opened = OpenStore("");
    ASSERT_FALSE(opened.warning);
    opened.store.SetFloat("y", 1.25f);
  }
  EXPECT_TRUE(fs::is_regular_file(expected));
  // A relative path that was obeyed would have left this folder in the working directory.
  EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(KeyValueStoreTest, NoDefaultFileGivesAMemoryStoreAndOneMessage) {
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  // No usable variable gives no path at all, and the open then carries on in memory with a warning
  // rather than failing.
  EXPECT_EQ(engine::DefaultStorePath(), std::nullopt);
  OpenStoreResult opened = OpenStore("");
  ASSERT_TRUE(opened.warning);
  EXPECT_EQ(KeyValueStoreLines(), std::vector<std::string>{*opened.warning});
  EXPECT_FALSE(opened.store.Persistent());
  opened.store.SetInt("x", 1);
  EXPECT_EQ(opened.store.GetInt("x"), 1);
}

// --- Stores that cannot be used as they are ---

enum class Outcome {
  MovedAside,   // renamed to save.db.corrupt-1; a new empty save file is made in its place
  LeftInPlace,  // not touched at all; the session runs on an empty memory store
  NewStore,     // not a problem: the file simply becomes a new, empty save (no message)
};

// make puts the bad file at the path; the other fields say what the one open after it must give.
// Since make may itself use assertions, the test has to check for a fatal failure once it returns.
struct BadStoreCase {
  std::string name;
  std::function<void(const std::string& path)> make;
  Outcome outcome;
  bool needsNonRoot = false;  // permissions mean nothing to root
  std::string inMessage;      // a part the one message must have
};

void PrintTo(const BadStoreCase& c, std::ostream* os) { *os << c.name; }

std::string Truncated(const std::string& bytes, std::size_t size) { return bytes.substr(0, size); }

// Maps the full size of a real save to the size to keep. The returned function holds its own copy
// of size, as it runs long after this call. With more than three pages to start from, half of the
// file is still more than one page and cutting the last one leaves at least two, so the cuts fall
// at different depths.
std::function<void(const std::string&)> TruncatedStore(std::function<std::size_t(std::size_t)> size) {
  return [size](const std::string& path) {
    MakeRealStore(path);
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 3u * 4096u) << "the store should span several pages";
    WriteBytes(path, Truncated(bytes, size(bytes.size())));
  };
}

// A save whose rows still read well but whose key index no longer matches them: found by fuzzing, it
// passed a quick check at open and then refused every write as malformed.
void MakeStoreWithIndexOutOfStep(const std::string& path) {
  {
    OpenStoreResult opened = OpenStore(path);
    ASSERT_FALSE(opened.warning) << *opened.warning;
    opened.store.SetInt("level", 3);
    opened.store.SetInt("currentLevel", 4);
  }
  std::string bytes = ReadBytes(path);
  // The table's pages come before its index's, so the first copy of the key is the row's own.
  const std::size_t row = bytes.find("level");
  ASSERT_NE(row, std::string::npos);
  ASSERT_NE(bytes.find("level", row + 1), std::string::npos) << "the index holds the key too";
  // Turns the row's key into "lfvel". The length is unchanged, so the row still reads well, but
  // the index goes on listing "level"; just a comparison of the two, such as a full integrity
  // check, finds this.
  bytes[row + 1] = 'f';
  WriteBytes(path, bytes);
}

// A real save with one byte of its header changed.
std::function<void(const std::string&)> StoreWithHeaderByte(std::size_t offset, char value) {
  return [offset, value](const std::string& path) {
    MakeRealStore(path, 3);
    std::string bytes = ReadBytes(path);
    bytes[offset] = value;
    WriteBytes(path, bytes);
  };
}

const std::vector<BadStoreCase>& BadStoreCases() {
  // Built on the first call and kept until the program ends, so the returned reference stays good.
  // The outcomes follow one line: damaged or foreign content is moved aside so that a new save can
  // take its place, while a newer version's save, a directory and a file that cannot be read stay
  // where they are.
  static const std::vector<BadStoreCase> cases = {
      {"TruncatedToHalf", TruncatedStore([](std::size_t n) { return n / 2; }), Outcome::MovedAside, false,
       "not a valid save"},
      {"TruncatedToTheLastPage", TruncatedStore([](std::size_t n) { return n - 4096; }), Outcome::MovedAside, false,
       "not a valid save"},
      {"TruncatedToOnePage", TruncatedStore([](std::size_t) { return 4096; }), Outcome::MovedAside, false,
       "not a valid save"},
      {"TruncatedMidPage", TruncatedStore([](std::size_t) { return 4096 + 1000; }), Outcome::MovedAside, false,
       "not a valid save"},
      {"TruncatedInTheHeader", TruncatedStore([](std::size_t) { return 50; }), Outcome::MovedAside, false,
       "not a valid save"},
      {"RandomBytes", [](const std::string& path) { WriteBytes(path, RandomBytes(64 * 1024, 20240611)); },
       Outcome::MovedAside, false, "not a valid save"},
      {"AFewRandomBytes", [](const std::string& path) { WriteBytes(path, RandomBytes(7, 7)); }, Outcome::MovedAside,
       false, "not a valid save"},
      {"SqliteHeaderThenRandomBytes",
       [](const std::string& path) {
         // The 15 characters and the ending zero are the 16 bytes each SQLite database begins
         // with; the explicit length keeps that zero. The start is right, then, and the random
         // rest has to be refused. Together they make 8192 bytes.
         WriteBytes(path, std::string("SQLite format 3\0", 16) + RandomBytes(8192 - 16, 99));
       },
       Outcome::MovedAside, false, "not a valid save"},
      {"IndexOutOfStepWithItsRows", MakeStoreWithIndexOutOfStep, Outcome::MovedAside, false,
       "integrity check failed"},
      // SQLite opens a file with an unknown write version read-only: found by fuzzing, such a save took
      // no progress ever again, reported as read-only though the file was writable.
      {"UnknownWriteVersionInTheHeader", StoreWithHeaderByte(18, 3), Outcome::MovedAside, false,
       "file format versions 3 and 2"},
      {"UnknownReadVersionInTheHeader", StoreWithHeaderByte(19, 0), Outcome::MovedAside, false,
       "file format versions 2 and 0"},
      {"PlainText", [](const std::string& path) { WriteBytes(path, "bestScore=1200\nvolume=0.8\n"); },
       Outcome::MovedAside, false, "not a valid save"},
      {"ForeignSqliteDatabase",
       [](const std::string& path) {
         RunSql(path, "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT); "
                      "INSERT INTO users (name) VALUES ('ada'), ('grace');");
       },
       Outcome::MovedAside, false, "another program"},
      {"ForeignDatabaseWithOurTableName",
       [](const std::string& path) {
         // The table's name and columns fit, but the application id is not set, so the file must
         // be judged by its id and not by its tables.
         RunSql(path, "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value); "
                      "INSERT INTO entries VALUES ('a', 1);");
       },
       Outcome::MovedAside, false, "another program"},
      {"OurIdWithTheWrongTable",
       [](const std::string& path) {
         // Id and format are both right here, so the open gets as far as the table and has to
         // compare its columns too.
         RunSql(path, Key("PRAGMA application_id = ", kApplicationId) +
                      "; PRAGMA user_version = 1; CREATE TABLE entries (key INTEGER PRIMARY KEY, value REAL);");
       },
       Outcome::MovedAside, false, "table layout"},
      {"OurIdWithNoTable",
       [](const std::string& path) {
         RunSql(path, Key("PRAGMA application_id = ", kApplicationId) + "; PRAGMA user_version = 1;");
       },
       Outcome::MovedAside, false, "table layout"},
      {"OurIdWithAnUnknownFormat",
       [](const std::string& path) {
         MakeRealStore(path, 3);
         // A format below the current 1 is moved aside as unknown, while the 2 of the next case is
         // left alone, because the newer game that wrote it can still use it.
         RunSql(path, "PRAGMA user_version = 0;");
       },
       Outcome::MovedAside, false, "unknown save format"},
      {"FromANewerVersion",
       [](const std::string& path) {
         MakeRealStore(path, 3);
         RunSql(path, "PRAGMA user_version = 2;");
       },
       Outcome::LeftInPlace, false, "newer version"},
      {"ADirectory",
       [](const std::string& path) {
         fs::create_directory(path);
         // Stands for the directory's content: the test reads it before and after the open to show
         // that nothing inside was touched.
         WriteBytes(path + "/inside.txt", "keep me");
       },
       Outcome::LeftInPlace, false, "is a directory"},
      {"NoReadPermission",
       [](const std::string& path) {
         MakeRealStore(path, 3);
         chmod(path.c_str(), 0);
       },
       Outcome::LeftInPlace, true, "cannot use save file"},
      {"AnEmptyFile", [](const std::string& path) { WriteBytes(path, ""); }, Outcome::NewStore, false, ""},
  };
  return cases;
}

class KeyValueStoreBadFileTest : public testing::TestWithParam<BadStoreCase> {
 protected:
  void SetUp() override {
    Log::SetEnabled(true);
    Log::ClearLines();
  }
  TempDir dir_;
};

INSTANTIATE_TEST_SUITE_P(Cases, KeyValueStoreBadFileTest, testing::ValuesIn(BadStoreCases()),
                         [](const testing::TestParamInfo<BadStoreCase>& info) { return info.param.name; });

TEST_P(KeyValueStoreBadFileTest, GivesOneMessageKeepsTheFileAndPlayGoesOn) {
  const BadStoreCase& c = GetParam();
  if (c.needsNonRoot && RunningAsRoot()) GTEST_SKIP() << "root ignores file permissions";
  const std::string path = dir_.File("save.db");
  c.make(path);
  // An assertion that fails inside make leaves make and not the test, so the test has to stop by
  // itself.
  if (HasFatalFailure()) return;
  const bool isDirectory = fs::is_directory(path);
  // Read the original bytes (giving read permission back for a moment if need be).
  fs::perms perms = fs::status(path).permissions();
  fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
  const std::string original = isDirectory ? ReadBytes(path + "/inside.txt") : ReadBytes(path);
  // The open has to meet the file just as make left it; with the read permission still there,
  // NoReadPermission would be an ordinary save.
  fs::permissions(path, perms);
  // make may have opened a store of its own, and what counts is what the open below logs.
  Log::ClearLines();

  OpenStoreResult opened = OpenStore(path);

  // The store is empty and works.
  EXPECT_TRUE(opened.store.Entries().empty());
  // These writes come before the checks of the files, so the comparisons with the original bytes
  // also prove that saving did not reach the old file.
  opened.store.SetInt("afterwards", 5);
  opened.store.SetFloat("volume", 0.5f);
  EXPECT_EQ(opened.store.GetInt("afterwards"), 5);
  EXPECT_EQ(opened.store.GetFloat("volume"), 0.5f);

  if (c.outcome == Outcome::NewStore) {
    EXPECT_FALSE(opened.warning);
    EXPECT_FALSE(opened.movedAsideTo);
    EXPECT_TRUE(KeyValueStoreLines().empty());
    EXPECT_TRUE(opened.store.Persistent());
  } else {
    // Exactly one message, the one the caller is given.
    ASSERT_TRUE(opened.warning);
    EXPECT_EQ(KeyValueStoreLines(), std::vector<std::string>{*opened.warning});
    EXPECT_NE(opened.warning->find(path), std::string::npos) << *opened.warning;
    EXPECT_NE(opened.warning->find(c.inMessage), std::string::npos) << *opened.warning;
  }

  if (c.outcome == Outcome::MovedAside) {
    const std::string aside = path + ".corrupt-1";
    // Ends the test when it fails, which also covers a result with no name to look for in the
    // warning below.
    ASSERT_EQ(opened.movedAsideTo, aside);
    EXPECT_NE(opened.warning->find(aside), std::string::npos) << *opened.warning;
    EXPECT_EQ(ReadBytes(aside), original) << "the bad file must be kept as it was";
    EXPECT_TRUE(opened.store.Persistent()) << "a new save file takes its place";
  }
  if (c.outcome == Outcome::LeftInPlace) {
    EXPECT_FALSE(opened.movedAsideTo);
    EXPECT_NE(opened.warning->find("will not be saved"), std::string::npos) << *opened.warning;
    EXPECT_FALSE(opened.store.Persistent());
    EXPECT_EQ(fs::is_directory(path), isDirectory);
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(isDirectory ? ReadBytes(path + "/inside.txt") : ReadBytes(path), original)
        << "the file must be left as it was";
    fs::permissions(path, perms);
  }
  // Nothing was deleted, and nothing else was renamed.
  for (const auto& entry : fs::directory_iterator(dir_.Path())) {
    std::string name = entry.path().filename().string();
    // The store is still open here, so SQLite's own companions of the new save may lie beside it;
    // they begin with the same name and pass.
    EXPECT_TRUE(name.rfind("save.db", 0) == 0) << name;
    EXPECT_EQ(name.find("corrupt-2"), std::string::npos) << name;
  }

  // Play goes on: what this session saved is there next time, without any further message.
  opened = OpenStoreResult{};
  Log::ClearLines();
  // The bad file is still in place and this session's values were in memory alone, so there is
  // nothing to find again.
  if (c.outcome == Outcome::LeftInPlace) {
    fs::permissions(path, perms);
    return;
  }
  OpenStoreResult reopened = OpenStore(path);
  EXPECT_FALSE(reopened.warning) << *reopened.warning;
  EXPECT_EQ(reopened.store.GetInt("afterwards"), 5);
  EXPECT_EQ(reopened.store.GetFloat("volume"), 0.5f);
  EXPECT_TRUE(KeyValueStoreLines().empty());
}

// --- Values that are not numbers ---

// A save holding, under "level", a value the store cannot read as a number: another tool wrote it, or
// a NaN float was written (SQLite keeps a NaN as NULL).
struct UnreadableValueCase {
  std::string name;
  std::string levelSql;  // SQL for the value, or empty to write a NaN float through the store
};

void PrintTo(const UnreadableValueCase& c, std::ostream* os) { *os << c.name; }

class KeyValueStoreUnreadableValueTest : public KeyValueStoreTest,
                                         public testing::WithParamInterface<UnreadableValueCase> {};

// 4294967296 is 2^32, more than a 32-bit int holds, and 1e300 is far past the largest float, about
// 3.4e38. SQLite stores both as ordinary numbers, so it is the store's own range check that has to
// reject them.
INSTANTIATE_TEST_SUITE_P(Cases, KeyValueStoreUnreadableValueTest,
                         testing::Values(UnreadableValueCase{"Null", "NULL"}, UnreadableValueCase{"Text", "'five'"},
                                         UnreadableValueCase{"Blob", "x'0500'"},
                                         UnreadableValueCase{"IntegerBeyondAnInt", "4294967296"},
                                         UnreadableValueCase{"RealBeyondAFloat", "1e300"},
                                         UnreadableValueCase{"NanWrittenByTheGame", ""}),
                         [](const testing::TestParamInfo<UnreadableValueCase>& info) { return info.param.name; });

TEST_P(KeyValueStoreUnreadableValueTest, IsReportedOnceAndKeptUntilPlaySetsIt) {
  const std::string path = dir_.File("save.db");
  {
    OpenStoreResult opened = OpenStore(path);
    opened.store.SetInt("currentLevel", 7);
    opened.store.SetFloat("Currency", 650.5f);
    if (GetParam().levelSql.empty()) opened.store.SetFloat("level", std::numeric_limits<float>::quiet_NaN());
  }
  // Goes through a connection of its own after the store has closed, as another tool would do it.
  // The NaN case has already written its row through the store.
  if (!GetParam().levelSql.empty()) RunSql(path, "INSERT INTO entries VALUES ('level', " + GetParam().levelSql + ");");
  // quote() gives the value as an SQL literal, such as NULL or X'0500'. Read as plain text, a NULL
  // would look like a failed query and the blob would end at its zero byte, so the comparison
  // further down could not tell them apart.
  const std::string stored = QueryText(path, "SELECT quote(value) FROM entries WHERE key = 'level'");
  Log::ClearLines();

  {
    OpenStoreResult opened = OpenStore(path);
    ASSERT_TRUE(opened.warning);
    EXPECT_EQ(KeyValueStoreLines(), std::vector<std::string>{*opened.warning});
    EXPECT_NE(opened.warning->find("1 value that is not a number ('level')"), std::string::npos) << *opened.warning;
    EXPECT_FALSE(opened.movedAsideTo);
    EXPECT_TRUE(opened.store.Persistent());
    // Play goes on without it, from the other values.
    EXPECT_FALSE(opened.store.HasKey("level"));
    EXPECT_EQ(opened.store.GetInt("level", -1), -1);
    EXPECT_EQ(opened.store.GetInt("currentLevel"), 7);
    EXPECT_EQ(opened.store.GetFloat("Currency"), 650.5f);
    // A write to another key: the unreadable row must come through it unchanged, which is checked
    // once the store has closed.
    opened.store.SetFloat("Currency", 700.0f);
  }
  EXPECT_EQ(QueryText(path, "SELECT quote(value) FROM entries WHERE key = 'level'"), stored)
      << "not written over before play sets it";

  Log::ClearLines();
  {
    OpenStoreResult opened = OpenStore(path);
    ASSERT_TRUE(opened.warning) << "still there, so reported again next time";
    EXPECT_EQ(opened.store.GetFloat("Currency"), 700.0f);
    // Setting the key is what ends the matter: the number takes the place of the unreadable value,
    // and the next open has nothing to report.
    opened.store.SetInt("level", 5);
  }
  Log::ClearLines();
  OpenStoreResult reopened = OpenStore(path);
  EXPECT_FALSE(reopened.warning) << *reopened.warning;
  EXPECT_EQ(reopened.store.GetInt("level"), 5);
}

// The texts table takes texts only: a blob put there by another tool is reported as the entries table's
// unreadable values are, and left in the file. (A number written there becomes text: the column is TEXT.)
TEST_F(KeyValueStoreTest, AValueOfTheTextsTableThatIsNotTextIsReportedAndKept) {
  const std::string path = dir_.File("save.db");
  {
    OpenStoreResult opened = OpenStore(path);
    opened.store.SetText("keptLevel", "board");
    opened.store.SetInt("level", 2);
  }
  RunSql(path, "INSERT INTO texts VALUES ('blob', x'0500'), ('number', 5);");
  Log::ClearLines();
  OpenStoreResult opened = OpenStore(path);
  ASSERT_TRUE(opened.warning);
  // One and not two: the 5 was turned into the text "5" on its way in, while the blob stayed a
  // blob.
  EXPECT_NE(opened.warning->find("1 value that is not a number ('blob')"), std::string::npos) << *opened.warning;
  EXPECT_FALSE(opened.store.HasKey("blob"));
  EXPECT_EQ(opened.store.GetText("number"), "5");
  EXPECT_EQ(opened.store.GetText("keptLevel"), "board");
  EXPECT_EQ(opened.store.GetInt("level"), 2);
  EXPECT_EQ(QueryText(path, "SELECT quote(value) FROM texts WHERE key = 'blob'"), "X'0500'");
}

TEST_F(KeyValueStoreTest, EachBadFileIsKeptUnderTheNextFreeName) {
  const std::string path = dir_.File("save.db");
  const std::string first = RandomBytes(5000, 1), second = RandomBytes(6000, 2);
  WriteBytes(path, first);
  EXPECT_EQ(OpenStore(path).movedAsideTo, path + ".corrupt-1");
  // The open above left a new, empty save at this path. It has to go before the second bad file is
  // put there, while the first .corrupt file stays and keeps its number taken.
  fs::remove(path);
  WriteBytes(path, second);
  EXPECT_EQ(OpenStore(path).movedAsideTo, path + ".corrupt-2");
  EXPECT_EQ(ReadBytes(path + ".corrupt-1"), first);
  EXPECT_EQ(ReadBytes(path + ".corrupt-2"), second);
  EXPECT_EQ(KeyValueStoreLines().size(), 2u);
}

TEST_F(KeyValueStoreTest, ABadFilesJournalFilesMoveWithIt) {
  const std::string path = dir_.File("save.db");
  const std::string bytes = RandomBytes(5000, 3), wal = RandomBytes(3000, 4), journal = RandomBytes(2000, 5);
  WriteBytes(path, bytes);
  WriteBytes(path + "-wal", wal);
  WriteBytes(path + "-journal", journal);
  // SQLite finds a journal by the database's name plus a suffix. The moved files therefore carry
  // the new name before the suffix and still belong together; left behind, they would be taken for
  // journals of the new save.
  OpenStoreResult opened = OpenStore(path);
  ASSERT_EQ(opened.movedAsideTo, path + ".corrupt-1");
  EXPECT_EQ(ReadBytes(path + ".corrupt-1"), bytes);
  EXPECT_EQ(ReadBytes(path + ".corrupt-1-wal"), wal);
  EXPECT_EQ(ReadBytes(path + ".corrupt-1-journal"), journal);
  // Just -journal is checked: the new store is open in WAL mode and may have a -wal of its own
  // under the old name.
  EXPECT_FALSE(fs::exists(path + "-journal"));
  opened.store.SetInt("x", 1);
  opened = OpenStoreResult{};
  OpenStoreResult reopened = OpenStore(path);
  EXPECT_FALSE(reopened.warning);
  EXPECT_EQ(reopened.store.GetInt("x"), 1);
}

// SQLite would delete the -wal of a 0-byte database as stale; it may hold the only copy of a save.
TEST_F(KeyValueStoreTest, AnEmptyFileWithALeftoverWalIsKeptAside) {
  const std::string path = dir_.File("save.db");
  const std::string wal = RandomBytes(4000, 6);
  // An empty file by itself silently becomes a new save; the -wal beside it is what makes the
  // difference here.
  WriteBytes(path, "");
  WriteBytes(path + "-wal", wal);
  OpenStoreResult opened = OpenStore(path);
  ASSERT_TRUE(opened.warning);
  EXPECT_NE(opened.warning->find("leftover -wal"), std::string::npos) << *opened.warning;
  EXPECT_EQ(KeyValueStoreLines().size(), 1u);
  ASSERT_EQ(opened.movedAsideTo, path + ".corrupt-1");
  EXPECT_EQ(ReadBytes(path + ".corrupt-1"), "");
  EXPECT_EQ(ReadBytes(path + ".corrupt-1-wal"), wal);
  EXPECT_TRUE(opened.store.Persistent());
  opened.store.SetInt("x", 1);
  opened = OpenStoreResult{};
  EXPECT_EQ(OpenStore(path).store.GetInt("x"), 1);
}

TEST_F(KeyValueStoreTest, AReadOnlyStoreIsLoadedIntoMemory) {
  if (RunningAsRoot()) GTEST_SKIP() << "root ignores file permissions";
  const std::string path = dir_.File("save.db");
  {
    OpenStoreResult opened = OpenStore(path);
    opened.store.SetInt("bestScore", 900);
  }
  const std::string original = ReadBytes(path);
  // Reading stays allowed, so the store can still take the values over, unlike the case in the
  // table above where no permission is left.
  chmod(path.c_str(), 0444);
  Log::ClearLines();
  OpenStoreResult opened = OpenStore(path);
  ASSERT_TRUE(opened.warning);
  EXPECT_EQ(KeyValueStoreLines(), std::vector<std::string>{*opened.warning});
  EXPECT_FALSE(opened.movedAsideTo);
  EXPECT_FALSE(opened.store.Persistent());
  EXPECT_NE(opened.warning->find("is read-only"), std::string::npos) << *opened.warning;
  EXPECT_EQ(opened.store.GetInt("bestScore"), 900);  // its values are still there to play with
  opened.store.SetInt("bestScore", 1000);
  EXPECT_EQ(opened.store.GetInt("bestScore"), 1000);
  // Compared after the change to 1000, so it shows that neither the open nor the write reached the
  // file.
  EXPECT_EQ(ReadBytes(path), original);
}

// --- A save that another game has open ---

TEST_F(KeyValueStoreTest, ASaveInUseIsNeitherMovedAsideNorWrittenAndItsValuesAreRead) {
  const std::string path = dir_.File("save.db");
  // Stays open during the second open. Both stores live in this one process, and the save must
  // still be found in use.
  OpenStoreResult first = OpenStore(path);
  ASSERT_FALSE(first.warning);
  first.store.SetInt("level", 4);
  first.store.SetFloat("Currency", 650.5f);
  Log::ClearLines();

  OpenStoreResult second = OpenStore(path);
  ASSERT_TRUE(second.warning);
  EXPECT_EQ(KeyValueStoreLines(), std::vector<std::string>{*second.warning});
  // The 2 entries are level and Currency, written by a store that has not closed yet, so the
  // second open has to see the latest writes and not merely the state of the last clean close.
  EXPECT_NE(second.warning->find("save file " + path + " is in use by another running game; loaded its 2 entries"),
            std::string::npos)
      << *second.warning;
  EXPECT_FALSE(second.movedAsideTo);
  EXPECT_FALSE(second.store.Persistent());
  EXPECT_EQ(second.store.GetInt("level"), 4);
  EXPECT_EQ(second.store.GetFloat("Currency"), 650.5f);
  // Changes the second store's memory alone; the reopened file below still has the first game's 4.
  second.store.SetInt("level", 9);

  // The first game goes on saving; the second one's changes never reach the file.
  first.store.SetInt("currentLevel", 5);
  first = OpenStoreResult{};
  // The second store closes last, after the file is free again, and even then must not write its
  // values into it.
  second = OpenStoreResult{};
  OpenStoreResult reopened = OpenStore(path);
  EXPECT_FALSE(reopened.warning) << *reopened.warning;
  EXPECT_EQ(reopened.store.GetInt("level"), 4);
  EXPECT_EQ(reopened.store.GetInt("currentLevel"), 5);
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// --- A save that can be read but not written ---

enum class Unwritable { FullDisk, ReadOnlyFileSystem, ReadOnlyFolder };

struct UnwritableCase {
  std::string name;
  Unwritable how;
  std::string inMessage;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

// A small tmpfs of its own (as root), on which the save lives; unmounted at the end.
class KeyValueStoreUnwritableTest : public KeyValueStoreTest, public testing::WithParamInterface<UnwritableCase> {
 protected:
  // Runs before the temporary directory is destroyed, which could not remove a folder that is
  // still a mount point. MNT_DETACH takes the mount out of the tree at once, even while a file on
  // it is open.
  void TearDown() override {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }

  // The folder the save goes in, or a reason to skip.
  std::optional<std::string> Prepare() {
    // Gives nullopt when the case can run. The read-only folder needs a user who is bound by
    // permissions, while the other two need root for the mount, so a single run covers one group
    // and skips the other.
    folder_ = dir_.File("saves");
    fs::create_directory(folder_);
    if (GetParam().how == Unwritable::ReadOnlyFolder) {
      if (RunningAsRoot()) return "root writes into any folder (the read-only file system case stands for it)";
      return std::nullopt;
    }
    if (!RunningAsRoot()) return "mounting a small file system needs root";
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k") != 0) {
      return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    }
    // Set just after a successful mount, so TearDown does not unmount anything that was not
    // mounted here.
    mounted_ = true;
    return std::nullopt;
  }

  // Takes away the folder's room or its write permission.
  void MakeUnwritable() {
    switch (GetParam().how) {
      case Unwritable::FullDisk: {
        // Each block is flushed at once, so the stream's buffer cannot hide that the disk is full;
        // the loop ends at the first write that fails. The file stays on the disk and keeps the
        // room taken.
        std::ofstream filler(folder_ + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
        break;
      }
      case Unwritable::ReadOnlyFileSystem:
        // Changes the mounted file system to read-only instead of mounting another over it, so the
        // save written before is still visible.
        ASSERT_EQ(mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
        break;
      case Unwritable::ReadOnlyFolder:
        // Sets exactly these permissions and so drops the write permission. The save itself can
        // still be opened, but SQLite cannot create the -wal and -shm files that it needs beside
        // it.
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        break;
    }
  }

  std::string folder_;
  bool mounted_ = false;
};

// The expected parts are SQLite's own texts for its I/O, cannot-open and read-only errors: each
// way of being unwritable fails differently inside SQLite and still has to end in the same
// fallback.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueStoreUnwritableTest,
    testing::Values(UnwritableCase{"FullDisk", Unwritable::FullDisk, "disk I/O error"},
                    UnwritableCase{"ReadOnlyFileSystem", Unwritable::ReadOnlyFileSystem, "unable to open database file"},
                    UnwritableCase{"ReadOnlyFolder", Unwritable::ReadOnlyFolder, "attempt to write a readonly database"}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

TEST_P(KeyValueStoreUnwritableTest, PlaysOnItsValuesSaysSoOnceAndLeavesTheFileAsItWas) {
  if (std::optional<std::string> skip = Prepare()) GTEST_SKIP() << *skip;
  const std::string path = folder_ + "/save.db";
  {
    OpenStoreResult opened = OpenStore(path);
    ASSERT_FALSE(opened.warning) << *opened.warning;
    opened.store.SetInt("level", 4);
    opened.store.SetFloat("Currency", 650.5f);
  }
  // The clean close has put the whole save into this one file, so its bytes are all that has to
  // stay the same.
  const std::string original = ReadBytes(path);
  MakeUnwritable();
  if (HasFatalFailure()) return;
  Log::ClearLines();

  OpenStoreResult opened = OpenStore(path);
  ASSERT_TRUE(opened.warning);
  EXPECT_EQ(KeyValueStoreLines(), std::vector<std::string>{*opened.warning});
  EXPECT_NE(opened.warning->find("cannot write to save file " + path), std::string::npos) << *opened.warning;
  EXPECT_NE(opened.warning->find(GetParam().inMessage), std::string::npos) << *opened.warning;
  EXPECT_NE(opened.warning->find("loaded its 2 entries into a memory store: changes this session will not be saved"),
            std::string::npos)
      << *opened.warning;
  EXPECT_FALSE(opened.movedAsideTo);
  EXPECT_FALSE(opened.store.Persistent());
  EXPECT_EQ(opened.store.GetInt("level"), 4);
  EXPECT_EQ(opened.store.GetFloat("Currency"), 650.5f);
  opened.store.SetInt("level", 5);
  EXPECT_EQ(opened.store.GetInt("level"), 5);
  // After the fallback there is no file behind the store, so a further change is neither a write
  // error nor a reason for a second message.
  EXPECT_FALSE(opened.store.HadWriteError());
  EXPECT_EQ(KeyValueStoreLines().size(), 1u);
  opened = OpenStoreResult{};
  EXPECT_EQ(ReadBytes(path), original);
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// --- Names and messages ---

// A save path is a file name: SQLite's URI syntax in it means nothing.
TEST_F(KeyValueStoreTest, APathThatLooksLikeASqliteUriIsAFileName) {
  // The names have to be relative: with a folder in front they would no longer begin with "file:"
  // and would not look like URIs. The working directory belongs to the whole process, so it is put
  // back at the end.
  const fs::path before = fs::current_path();
  fs::current_path(dir_.Path());
  // Read as URIs, the first two would be databases in memory with no file at all, and the third
  // would be opened read-only. Finding a regular file under the full name, question mark included,
  // rules that out.
  for (const std::string name : {"file:save.db?mode=memory", "file:shared?mode=memory&cache=shared",
                                 "file:ro.db?mode=ro", "save%20one.db", "save#two.db"}) {
    SCOPED_TRACE(name);
    {
      OpenStoreResult opened = OpenStore(name);
      EXPECT_FALSE(opened.warning);
      EXPECT_TRUE(opened.store.Persistent());
      opened.store.SetInt("level", 3);
    }
    EXPECT_TRUE(fs::is_regular_file(dir_.File(name)));
    EXPECT_EQ(OpenStore(name).store.GetInt("level"), 3) << "kept in the file of that name";
  }
  fs::current_path(before);
  EXPECT_TRUE(KeyValueStoreLines().empty()) << KeyValueStoreLines().front();
}

// The cast is needed where char is signed: there a byte 0xff is -1 and would pass as less than
// 0x80. Plain ASCII is also valid UTF-8, so this is the stricter test.
bool IsAscii(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

struct UnprintableCase {
  std::string name;
  std::function<void(const std::string& path)> make;
  std::string inMessage;  // as it must appear, escaped
};

void PrintTo(const UnprintableCase& c, std::ostream* os) { *os << c.name; }

// Keys and damaged files may hold any bytes; the store's messages go into the state dump's JSON and
// must be UTF-8 (a byte that was not aborted the run while the dump was written).
const std::vector<UnprintableCase>& UnprintableCases() {
  static const std::vector<UnprintableCase> cases = {
      // A real save with one byte of its index's name in the schema overwritten (0x72 'r' by 0xf2).
      {"DamagedNameInTheSchema",
       [](const std::string& path) { fs::copy_file(std::string(TENSTACK_FIXTURES_DIR) + "/saves/index-name-damaged.db", path); },
       "sqlite_autoindex_ent\\xf2ies_1"},
      {"KeyWithAByteThatIsNotUtf8",
       [](const std::string& path) {
         MakeRealStore(path, 1);
         // The bytes are l, e, v, 0xff and l, and the cast to TEXT keeps them as they are. The
         // value 'x' is no number, which is what makes the store name the key in its message.
         RunSql(path, "INSERT INTO entries VALUES (CAST(x'6c6576ff6c' AS TEXT), 'x');");
       },
       "('lev\\xffl')"},
      {"KeyWithAControlByteAndACutSequence",
       [](const std::string& path) {
         MakeRealStore(path, 1);
         // The bytes are a, a line feed, b and the first two of a three-byte sequence. The line
         // feed is valid UTF-8 and has to be escaped all the same, and the cut sequence appears as
         // two single bytes.
         RunSql(path, "INSERT INTO entries VALUES (CAST(x'610a62e282' AS TEXT), NULL);");
       },
       "('a\\x0ab\\xe2\\x82')"},
  };
  return cases;
}

class KeyValueStoreUnprintableTest : public KeyValueStoreTest, public testing::WithParamInterface<UnprintableCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, KeyValueStoreUnprintableTest, testing::ValuesIn(UnprintableCases()),
                         [](const testing::TestParamInfo<UnprintableCase>& info) { return info.param.name; });

TEST_P(KeyValueStoreUnprintableTest, BytesThatAreNotUtf8AreShownEscaped) {
  const std::string path = dir_.File("save.db");
  GetParam().make(path);
  // Returns when make could not prepare the file; the checks below would then speak of a different
  // open.
  if (HasFatalFailure()) return;
  Log::ClearLines();
  OpenStoreResult opened = OpenStore(path);
  ASSERT_TRUE(opened.warning);
  EXPECT_EQ(KeyValueStoreLines(), std::vector<std::string>{*opened.warning});
  EXPECT_TRUE(IsAscii(*opened.warning)) << *opened.warning;
  EXPECT_NE(opened.warning->find(GetParam().inMessage), std::string::npos) << *opened.warning;
  // Holds whichever way the open went: a moved file with a new save in its place, or a kept one
  // with an unreadable entry.
  opened.store.SetInt("level", 2);
  EXPECT_EQ(opened.store.GetInt("level"), 2);
}

// One byte of a small save overwritten, at 300 seeded places with seeded values: the open never
// crashes, says at most one thing, in UTF-8, and keeps a file it moves aside byte for byte.
TEST_F(KeyValueStoreTest, AnyOneByteOfASmallSaveOverwrittenIsHandled) {
  const std::string good = ReadBytes(std::string(TENSTACK_FIXTURES_DIR) + "/saves/index-name-damaged.db");
  std::string bytes = good;
  bytes[4074] = 'r';  // the undamaged save
  // With a fixed seed the places and values repeat from run to run, and the trace below names the
  // pair that failed.
  std::mt19937 rng(20261225);
  std::uniform_int_distribution<std::size_t> offset(0, bytes.size() - 1);
  std::uniform_int_distribution<int> value(0, 255);
  const std::string path = dir_.File("save.db");
  for (int round = 0; round < 300; ++round) {
    // Begins from the undamaged save again, so damage does not add up over the rounds. The drawn
    // value can equal the byte already there, one time in 256, and then the save is still good.
    std::string changed = bytes;
    const std::size_t at = offset(rng);
    changed[at] = static_cast<char>(value(rng));
    SCOPED_TRACE("byte " + std::to_string(at) + " = " + std::to_string(static_cast<unsigned char>(changed[at])));
    // Leftovers would change the round: a .corrupt-1 would push the next name to .corrupt-2, and
    // an old -wal would be taken as part of the new file. The store of the previous round has
    // already closed at the end of the loop's body.
    for (const auto& entry : fs::directory_iterator(dir_.Path())) fs::remove(entry.path());
    WriteBytes(path, changed);
    Log::ClearLines();
    OpenStoreResult opened = OpenStore(path);
    const std::vector<std::string> lines = KeyValueStoreLines();
    // Ties the two together: a warning comes with exactly one line in the log, and without one the
    // log is silent.
    ASSERT_EQ(lines.size(), opened.warning ? 1u : 0u);
    if (opened.warning) {
      EXPECT_TRUE(IsAscii(*opened.warning)) << *opened.warning;
    }
    if (opened.movedAsideTo) {
      EXPECT_EQ(ReadBytes(*opened.movedAsideTo), changed);
    }
    opened.store.SetInt("level", 3);
    EXPECT_EQ(opened.store.GetInt("level"), 3);
  }
}

// --- Write errors after a successful open ---

class FailingBackend final : public engine::KeyValueBackend {
 public:
  // Chooses between the two ways in which a write can fail, an exception or a returned error; the
  // store has to treat them alike.
  explicit FailingBackend(bool throws) : throws_(throws) {}
  std::string Describe() const override { return "failing test back end"; }
  bool Persistent() const override { return true; }
  // Loading works, so the store starts out well and the trouble begins with the first write.
  StoreEntries Load() override { return {{"loaded", StoreValue(1)}}; }
  engine::Status Apply(const engine::StoreChanges&) override { return Fail(); }
  engine::Status EraseAll() override { return Fail(); }

 private:
  engine::Status Fail() {
    if (throws_) throw std::runtime_error("back end threw");
    return engine::Error("disk on fire");
  }
  bool throws_;
};

TEST_F(KeyValueStoreTest, AFailedWriteIsLoggedOnceAndTheValueStaysInMemory) {
  for (bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "throwing" : "returning errors");
    Log::ClearLines();
    KeyValueStore store(std::make_unique<FailingBackend>(throws));
    EXPECT_EQ(store.GetInt("loaded"), 1);
    EXPECT_FALSE(store.HadWriteError());
    // None of these writes gets through, yet the checks that follow expect memory to hold each
    // change. The game must not notice the failure through an exception or a lost value.
    EXPECT_NO_THROW(store.SetInt("a", 1));
    EXPECT_NO_THROW(store.SetFloat("b", 2.0f));
    EXPECT_NO_THROW(store.SetInt("a", 1));
    EXPECT_NO_THROW(store.DeleteKey("loaded"));
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetFloat("b"), 2.0f);
    EXPECT_FALSE(store.HasKey("loaded"));
    EXPECT_NO_THROW(store.DeleteAll());
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(store.HadWriteError());
    std::vector<std::string> lines = KeyValueStoreLines();
    // Several writes have failed by now, and the log has one line: the first failure is reported
    // and the rest just keep HadWriteError set.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(throws ? "back end threw" : "disk on fire"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("failing test back end"), std::string::npos) << lines[0];
  }
}

// Counts what reaches the back end: a transaction's changes arrive in one Apply when it ends.
class RecordingBackend final : public engine::KeyValueBackend {
 public:
  // Refers to the test's vector because the store takes ownership of the back end, and the test
  // still has to see what arrived.
  explicit RecordingBackend(std::vector<engine::StoreChanges>& applied) : applied_(applied) {}
  std::string Describe() const override { return "recording test back end"; }
  bool Persistent() const override { return true; }
  StoreEntries Load() override { return {}; }
  engine::Status Apply(const engine::StoreChanges& changes) override {
    applied_.push_back(changes);
    return engine::Ok();
  }
  engine::Status EraseAll() override { return engine::Ok(); }

 private:
  std::vector<engine::StoreChanges>& applied_;
};

TEST_F(KeyValueStoreTest, ATransactionReachesTheBackEndAsOneWriteWhenItEnds) {
  // Declared before the store, so that it outlives the back end that writes to it.
  std::vector<engine::StoreChanges> applied;
  KeyValueStore store(std::make_unique<RecordingBackend>(applied));
  store.SetInt("alone", 1);
  {
    engine::StoreTransaction keep(store);
    store.SetInt("level", 4);
    store.SetInt("alone", 1);  // unchanged: nothing to write
    {
      engine::StoreTransaction inner(store);
      store.SetText("kept", "state");
    }
    // The one is the write made before the transaction. The end of the inner transaction has added
    // nothing, as it hands its changes to the outer one.
    EXPECT_EQ(applied.size(), 1u) << "nothing may be written before the outermost transaction ends";
    store.DeleteKey("alone");
  }
  { engine::StoreTransaction empty(store); }
  // One write for the set outside and one for the whole transaction; the empty transaction sends
  // nothing at all.
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(applied[0].size(), 1u);
  const engine::StoreChanges& together = applied[1];
  // The changes keep the order of their calls: level, kept, alone. Setting alone to the 1 it
  // already had is not among them; its later delete is, as a change without a value.
  ASSERT_EQ(together.size(), 3u);
  EXPECT_EQ(together[0].key, "level");
  EXPECT_EQ(together[0].value, StoreValue(4));
  EXPECT_EQ(together[1].key, "kept");
  EXPECT_EQ(together[1].value, StoreValue(std::string("state")));
  EXPECT_EQ(together[2].key, "alone");
  EXPECT_FALSE(together[2].value);
}

TEST_F(KeyValueStoreTest, ATransactionThatFailsPartWayLeavesNoneOfItsWrites) {
  const std::string path = dir_.File("save.db");
  {
    OpenStoreResult opened = OpenStore(path);
    ASSERT_FALSE(opened.warning);
    opened.store.SetInt("level", 1);
    RunSql(path, "DROP TABLE texts;");  // the text write will fail, after the int's
    {
      engine::StoreTransaction keep(opened.store);
      // Goes into the entries table and succeeds there; the text that follows then meets the
      // dropped table.
      opened.store.SetInt("level", 2);
      opened.store.SetText("kept", "state");
    }
    EXPECT_TRUE(opened.store.HadWriteError());
  }
  ASSERT_EQ(KeyValueStoreLines().size(), 1u);
  EXPECT_NE(KeyValueStoreLines()[0].find("no such table"), std::string::npos) << KeyValueStoreLines()[0];
  OpenStoreResult reopened = OpenStore(path);
  // 1 and not 2: the int's write had succeeded by itself and has to be taken back together with
  // the failed text.
  EXPECT_EQ(reopened.store.GetInt("level"), 1);
  EXPECT_FALSE(reopened.store.HasKey("kept"));
}

// A build from before texts checks a save's header, its entries table's layout and reads that table's
// numbers, nothing more (and refuses a save of a higher format as a newer game's). What this build
// writes must pass exactly those checks, with every number where that build looks for it.
TEST_F(KeyValueStoreTest, ASaveWithTextsKeepsWhatBuildsFromBeforeTextsRead) {
  const std::string path = dir_.File("save.db");
  {
    OpenStoreResult opened = OpenStore(path);
    opened.store.SetInt("level", 6);
    opened.store.SetFloat("Currency", 650.0f);
    opened.store.SetText("keptLevel", R"({"v":1})");
  }
  EXPECT_EQ(QueryText(path, "PRAGMA user_version"), "1");
  EXPECT_EQ(QueryText(path, "PRAGMA application_id"), std::to_string(kApplicationId));
  // Lists name, declared type and place in the primary key for each column. The value column's
  // empty type matters, as it keeps integers and reals as they were written.
  EXPECT_EQ(QueryText(path, "SELECT group_concat(name || ':' || type || ':' || pk, ',') FROM pragma_table_info('entries')"),
            "key:TEXT:1,value::0");
  // 650.0 has to be found as a real although it is whole. The inner query sorts the rows, so that
  // the joined text comes out in a known order, with 'C' before 'l'.
  EXPECT_EQ(QueryText(path, "SELECT group_concat(key || '=' || typeof(value), ',') FROM (SELECT * FROM entries ORDER BY key)"),
            "Currency=real,level=integer");
  EXPECT_EQ(QueryText(path, "SELECT value FROM texts WHERE key = 'keptLevel'"), R"({"v":1})");
  EXPECT_EQ(QueryText(path, "PRAGMA integrity_check"), "ok");
}

TEST_F(KeyValueStoreTest, ASaveFromBeforeTextsKeepsItsValuesAndTakesTexts) {
  const std::string path = dir_.File("save.db");
  // Written by hand so that the save has the right id, format 1 and an entries table, but no texts
  // table.
  RunSql(path, "PRAGMA application_id = " + std::to_string(kApplicationId) +
                   "; PRAGMA user_version = 1; CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value);"
                   " INSERT INTO entries VALUES ('level', 3), ('Currency', 500.0);");
  {
    OpenStoreResult opened = OpenStore(path);
    EXPECT_FALSE(opened.warning) << *opened.warning;
    EXPECT_EQ(opened.store.GetInt("level"), 3);
    EXPECT_EQ(opened.store.GetFloat("Currency"), 500.0f);
    // Needs a table that this save did not bring along, so the store has to add it to an old file
    // while leaving the old values in place.
    opened.store.SetText("keptLevel", "state");
  }
  OpenStoreResult reopened = OpenStore(path);
  EXPECT_FALSE(reopened.store.HadWriteError());
  // Read from the reopened file, so the text did reach the added table and did not just stay in
  // memory.
  EXPECT_EQ(reopened.store.GetText("keptLevel"), "state");
  EXPECT_EQ(reopened.store.GetInt("level"), 3);
  EXPECT_TRUE(KeyValueStoreLines().empty()) << KeyValueStoreLines().front();
}

TEST_F(KeyValueStoreTest, ASqliteErrorAfterOpeningIsLoggedOnce) {
  const std::string path = dir_.File("save.db");
  OpenStoreResult opened = OpenStore(path);
  ASSERT_FALSE(opened.warning);
  opened.store.SetInt("before", 1);
  // The open store has no part in this and learns of it at its next write.
  RunSql(path, "DROP TABLE entries;");  // pulled from under the open store
  // Three writes fail from here on, two sets and a delete. Each still takes effect in memory, and
  // together they leave one line in the log.
  opened.store.SetInt("a", 1);
  opened.store.SetFloat("b", 2.0f);
  opened.store.DeleteKey("before");
  EXPECT_EQ(opened.store.GetInt("a"), 1);
  EXPECT_EQ(opened.store.GetFloat("b"), 2.0f);
  EXPECT_FALSE(opened.store.HasKey("before"));
  EXPECT_TRUE(opened.store.HadWriteError());
  std::vector<std::string> lines = KeyValueStoreLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no such table"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
}

// --- Durability ---

// A child process writes in a tight loop and reports each write once the call has returned; it is
// killed with SIGKILL mid-stream. Every reported write must be in the file.
TEST_F(KeyValueStoreTest, WritesThatReturnedSurviveSigkill) {
  const std::string path = dir_.File("save.db");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The save is opened in the child, after the fork: a SQLite connection must not be carried
  // across one.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // This branch must not return into the test framework, which would then run twice, so it leaves
  // by _exit or is killed. The codes 2 and 3 tell a failed open from a failed report.
  if (child == 0) {
    close(fds[0]);
    Log::SetEcho(false);
    OpenStoreResult opened = OpenStore(path);
    if (opened.warning) _exit(2);
    for (int i = 0;; ++i) {
      opened.store.SetInt(Key("w", i), i);
      opened.store.SetFloat("counter", static_cast<float>(i));
      // Sent after both sets have returned, so a number in the pipe vouches for its two writes. An
      // int is small enough for a pipe to take whole, so the kill cannot leave half of one.
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
  }
  // Were this end left open, the parent would itself keep the pipe alive: if the child left early,
  // the parent would not see the end of the pipe and would wait out the timeout.
  close(fds[1]);
  int lastAcknowledged = -1;
  // False on a timeout, on an error and at the end of the pipe, where read gives 0. The last
  // number changes only when a whole int has arrived.
  auto readAck = [&](int timeoutMs) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    int i = 0;
    if (read(fds[0], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) return false;
    lastAcknowledged = i;
    return true;
  };
  // Lets the child get well into its loop before the kill. Each wait is limited to ten seconds, so
  // a child that hangs leads to a failed check below and not to a test that does not end.
  while (lastAcknowledged < 150 && readAck(10000)) {
  }
  kill(child, SIGKILL);
  int status = 0;
  // The child is gone for certain after this, so nothing more can enter the pipe, and emptying it
  // with no waiting time gets the rest.
  waitpid(child, &status, 0);
  while (readAck(0)) {  // acknowledgements already in the pipe count too
  }
  close(fds[0]);
  // Proves that the kill ended the child; one that had left through _exit would not have been
  // stopped in the middle of writing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited early: " << status;
  ASSERT_GE(lastAcknowledged, 150);

  OpenStoreResult reopened = OpenStore(path);
  ASSERT_FALSE(reopened.warning) << *reopened.warning;
  // Goes through each acknowledged number rather than the last one alone, since a gap in the
  // middle would be a lost write as well. The default of -1 is no value that the child writes.
  for (int i = 0; i <= lastAcknowledged; ++i) {
    ASSERT_EQ(reopened.store.GetInt(Key("w", i), -1), i) << "write " << i << " of " << lastAcknowledged;
  }
  // May be higher than the last report: the child can have finished another write and been killed
  // before it could tell.
  EXPECT_GE(reopened.store.GetFloat("counter", -1.0f), static_cast<float>(lastAcknowledged));
}

}  // namespace
