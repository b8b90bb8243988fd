// Writes the game's progress keys to a save file in a tight loop, for the crash-survival test, which
// kills it at random moments. Each key's value goes up by one per write, starting from what the file
// holds. After each write returns, one line "<key> <value>" is printed and flushed: a reported write
// must be in the file whatever happens next.
//
//   store_writer SAVE_FILE [WRITES]    stops after WRITES writes (default: never)
//
// Exit status 2, with the store's warning on standard error, when the save does not open cleanly (the
// tests expect every kill to leave a sound save, and a save in use to be refused), 1 for a bad
// command line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/key_value_store.hpp"
#include "engine/log.hpp"

namespace {

struct ProgressKey {
  const char* name;
  bool isFloat;
};

// The keys the game keeps between runs; the currency is the one float.
const std::vector<ProgressKey>& ProgressKeys() {
  static const std::vector<ProgressKey> keys = {
      {"level", false},     {"currentLevel", false}, {"Currency", true},  {"TUTORIAL1", false}, {"TUTORIAL2", false},
      {"TUTORIAL3", false}, {"TUTORIAL4", false},    {"TUTORIAL5", false}, {"TUTORIAL6", false}};
  return keys;
}

// Floats count in whole numbers, exact far beyond the number of writes a test makes.
long long Stored(const engine::KeyValueStore& store, const ProgressKey& key) {
  if (key.isFloat) return static_cast<long long>(store.GetFloat(key.name, 0.0f));
  return store.GetInt(key.name, 0);
}

void Write(engine::KeyValueStore& store, const ProgressKey& key, long long value) {
  if (key.isFloat) {
    store.SetFloat(key.name, static_cast<float>(value));
  } else {
    store.SetInt(key.name, static_cast<int>(value));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: store_writer SAVE_FILE [WRITES]\n");
    return 1;
  }
  const long long writes = argc == 3 ? std::atoll(argv[2]) : -1;
  engine::Log::SetEnabled(true);
  engine::OpenStoreResult opened = engine::OpenStore(argv[1]);
  if (opened.warning) {
    std::fprintf(stderr, "%s\n", opened.warning->c_str());
    return 2;
  }
  engine::KeyValueStore& store = opened.store;

  std::vector<long long> values;
  for (const ProgressKey& key : ProgressKeys()) values.push_back(Stored(store, key));
  for (long long done = 0; writes < 0 || done < writes; ++done) {
    const std::size_t index = static_cast<std::size_t>(done) % values.size();
    const ProgressKey& key = ProgressKeys()[index];
    Write(store, key, ++values[index]);
    if (store.HadWriteError()) return 3;
    std::printf("%s %lld\n", key.name, values[index]);
    std::fflush(stdout);
  }
  return 0;
}
