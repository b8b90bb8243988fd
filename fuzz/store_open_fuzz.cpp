// Puts any bytes where the save file lives and opens the store. Whatever the bytes, opening must not
// crash; it either opens the file as it is (a valid or empty save, or one with values that are not
// numbers, which it reports) or reports exactly one warning, keeps the bad file byte for byte (moved
// aside, or left where it was) and goes on with an empty store (or the values of a file it could
// read but not write). Either way the game's progress can be written and read back, and a store
// that says it is persistent still holds it after being reopened.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "fuzz_check.hpp"

namespace tenstack::fuzz {
namespace {

namespace fs = std::filesystem;

// Each input gets a folder of its own, removed when it is done (libFuzzer may leave without running
// exit handlers), on a memory file system when there is one: every write syncs the file, and a disk
// would make each run cost milliseconds.
class WorkFolder {
 public:
  WorkFolder() {
    std::error_code error;
    fs::path base = "/dev/shm";
    if (!fs::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0) base = fs::temp_directory_path();
    std::string pattern = (base / "tenstack-store-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail(__FILE__, __LINE__, "mkdtemp", pattern);
    path_ = pattern;
  }
  ~WorkFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good(), path.string());
}

std::vector<std::string> StoreLogLines() {
  std::vector<std::string> lines;
  for (const std::string& line : engine::Log::Lines())
    if (line.starts_with("KeyValueStore:")) lines.push_back(line);
  return lines;
}

// What the game writes first on a new store.
void PlayOn(engine::KeyValueStore& store) {
  store.SetInt("level", 3);
  store.SetInt("currentLevel", 4);
  store.SetFloat("Currency", 150.5f);
  FUZZ_CHECK(store.GetInt("level", -1) == 3, "level");
  FUZZ_CHECK(store.GetInt("currentLevel", -1) == 4, "currentLevel");
  FUZZ_CHECK(store.GetFloat("Currency", -1.0f) == 150.5f, "Currency");
  FUZZ_CHECK(!store.HadWriteError(), "a store that opened must take writes");
}

// A save that opened but holds values that are not numbers: used as it is, and they are reported.
bool HoldsValuesThatAreNotNumbers(const engine::OpenStoreResult& opened) {
  return opened.warning && !opened.movedAsideTo && opened.store.Persistent() &&
         opened.warning->find("not a number") != std::string::npos;
}

void CheckOpened(const engine::OpenStoreResult& opened, const fs::path& save, std::string_view bytes) {
  const std::vector<std::string> lines = StoreLogLines();
  if (!opened.warning) {
    FUZZ_CHECK(lines.empty(), lines.front());
    FUZZ_CHECK(!opened.movedAsideTo, *opened.movedAsideTo);
    FUZZ_CHECK(opened.store.Persistent(), "a save opened without a warning is the file itself");
    return;
  }
  FUZZ_CHECK(lines.size() == 1 && lines.front() == *opened.warning, *opened.warning);
  if (HoldsValuesThatAreNotNumbers(opened)) return;
  if (opened.movedAsideTo) {
    FUZZ_CHECK(opened.store.Entries().empty(), *opened.warning);
    FUZZ_CHECK(*opened.movedAsideTo == save.string() + ".corrupt-1", *opened.movedAsideTo);
    FUZZ_CHECK(ReadBytes(*opened.movedAsideTo) == bytes, "the bad file must be kept as it was");
    FUZZ_CHECK(opened.store.Persistent(), "a new save takes the bad one's place");
    return;
  }
  // Left where it was; its values are in memory when it could be read but not written.
  FUZZ_CHECK(!opened.store.Persistent(), *opened.warning);
  FUZZ_CHECK(ReadBytes(save) == bytes, "a file left in place must be left as it was");
}

}  // namespace
}  // namespace tenstack::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(true);
  engine::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tenstack::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const WorkFolder folder;
  const fs::path save = folder.path() / "save.db";
  WriteBytes(save, bytes);
  engine::Log::ClearLines();

  engine::OpenStoreResult opened = engine::OpenStore(save.string());
  CheckOpened(opened, save, bytes);
  PlayOn(opened.store);
  if (!opened.store.Persistent()) return 0;
  const bool notNumbers = HoldsValuesThatAreNotNumbers(opened);

  opened = engine::OpenStoreResult{};  // closes the file
  engine::Log::ClearLines();
  engine::OpenStoreResult reopened = engine::OpenStore(save.string());
  // Values that are not numbers stay until play sets them, and are reported again.
  FUZZ_CHECK(!reopened.warning || (notNumbers && HoldsValuesThatAreNotNumbers(reopened)), *reopened.warning);
  FUZZ_CHECK(reopened.store.GetInt("level", -1) == 3, "level after reopening");
  FUZZ_CHECK(reopened.store.GetInt("currentLevel", -1) == 4, "currentLevel after reopening");
  FUZZ_CHECK(reopened.store.GetFloat("Currency", -1.0f) == 150.5f, "Currency after reopening");
  return 0;
}
