#include "engine/key_value_store.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/log.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/key_value_local_storage.hpp"
#else
#include "engine/key_value_sqlite.hpp"
#endif

namespace engine {

namespace {

constexpr const char* kLogPrefix = "KeyValueStore: ";
constexpr const char* kMemoryOnly = "using a memory store: progress this session will not be saved";

// The length of the UTF-8 sequence at the start of text, 0 when it is not a well-formed one (a stray
// continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                     : lead >= 0xF0 && lead <= 0xF4    ? 4
                                                                       : 0;
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  if (length == 3 && ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F))) return 0;
  if (length == 4 && ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))) return 0;
  return length;
}

// A log line is text (it goes into the state dump's JSON), but keys, paths and SQLite's messages
// (which quote a damaged schema) may hold any bytes: those that are not UTF-8, and control
// characters, are shown as \xNN.
std::string Printable(std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string printable;
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(text);
    const auto byte = static_cast<unsigned char>(text[0]);
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      printable += "\\x";
      printable += kHex[byte >> 4];
      printable += kHex[byte & 0x0F];
      text.remove_prefix(1);
    } else {
      printable.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return printable;
}

// Logs one line of the store's and returns it as logged.
std::string LogLine(const std::string& message) {
  std::string line = Printable(kLogPrefix + message);
  Log::Write(line);
  return line;
}

// Same type and same bits (so 0.0f and -0.0f differ, and a NaN is always written).
bool SameValue(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) {
    const float y = std::get<float>(b);
    return std::memcmp(x, &y, sizeof y) == 0;
  }
  return a == b;
}

// A copy with a text's room rounded up to a power of two. A text rewritten every turn at slightly
// different lengths then reuses a few block sizes, rather than leaving freed blocks of every length
// in the allocator's per-thread caches, where they count as memory in use.
StoreValue RoomyCopy(const StoreValue& value) {
  const std::string* text = std::get_if<std::string>(&value);
  if (text == nullptr) return value;
  std::string copy;
  copy.reserve(std::bit_ceil(text->size() + 1));
  copy.assign(*text);
  return StoreValue(std::move(copy));
}

constexpr const char* kChangesNotSaved = " into a memory store: changes this session will not be saved";

std::string EntryCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " entry" : " entries"); }

#ifndef __EMSCRIPTEN__
// SQLite's files beside a database; they belong to it and move with it.
constexpr const char* kSidecarSuffixes[] = {"-wal", "-journal", "-shm"};

enum class PathState { Missing, Present, Unknown };

PathState StateOf(const std::string& path) {
  std::error_code ec;
  auto status = std::filesystem::symlink_status(path, ec);
  if (ec) return ec == std::errc::no_such_file_or_directory ? PathState::Missing : PathState::Unknown;
  return std::filesystem::exists(status) ? PathState::Present : PathState::Missing;
}

struct MoveAsideResult {
  std::optional<std::string> target;  // set when the database file itself was moved
  std::string error;                  // why it, or one of its sidecar files, could not be moved
};

// Renames path to the first free "<path>.corrupt-<N>", with its -wal/-journal/-shm files (so that
// a stale journal neither follows the new save nor leaves the old one).
MoveAsideResult MoveAside(const std::string& path) {
  MoveAsideResult result;
  for (int n = 1; n <= 10000; ++n) {
    std::string target = path + ".corrupt-" + std::to_string(n);
    // Never rename onto anything, nor onto a name whose state is unknown.
    PathState state = StateOf(target);
    for (const char* suffix : kSidecarSuffixes) {
      if (state == PathState::Missing) state = StateOf(target + suffix);
    }
    if (state == PathState::Present) continue;
    if (state == PathState::Unknown) {
      result.error = "cannot check whether " + target + " is free";
      return result;
    }
    if (std::rename(path.c_str(), target.c_str()) != 0) {
      result.error = std::strerror(errno);
      return result;
    }
    result.target = target;
    for (const char* suffix : kSidecarSuffixes) {
      std::string sidecar = path + suffix;
      if (StateOf(sidecar) == PathState::Missing) continue;
      if (std::rename(sidecar.c_str(), (target + suffix).c_str()) != 0) {
        result.error = "could not move " + sidecar + " along with it: " + std::strerror(errno);
        return result;
      }
    }
    return result;
  }
  result.error = "no free name for it";
  return result;
}
#endif

OpenStoreResult MemoryFallback(const std::string& message, std::optional<std::string> movedAsideTo = std::nullopt,
                               StoreEntries entries = {}) {
  OpenStoreResult result;
  result.store = KeyValueStore(std::make_unique<MemoryKeyValueBackend>(std::move(entries)));
  result.warning = LogLine(message);
  result.movedAsideTo = std::move(movedAsideTo);
  return result;
}

// A save that can be read but not written: play goes on from its values, in memory.
OpenStoreResult LoadedIntoMemory(const std::string& why, StoreEntries entries) {
  const std::string message = why + "; loaded its " + EntryCount(entries.size()) + kChangesNotSaved;
  return MemoryFallback(message, std::nullopt, std::move(entries));
}

#ifdef __EMSCRIPTEN__
// A page has no files that outlive it: its save is the browser's local storage, under the name. A storage
// that cannot be written but still reads (a full one) plays on from its values, in memory.
OpenStoreResult OpenLocalStorage(const std::string& name) {
  LocalStorageKeyValueBackend::Opened opened = LocalStorageKeyValueBackend::Open(name);
  if (opened.backend) return OpenStoreResult{KeyValueStore(std::move(opened.backend)), std::nullopt, std::nullopt};
  if (!opened.readable) return MemoryFallback(opened.refused + "; " + kMemoryOnly);
  return LoadedIntoMemory(opened.refused, std::move(*opened.readable));
}
#else

// A save that opened. Values it holds that are not numbers are reported, and left in the file until
// play writes those keys again.
OpenStoreResult Opened(const std::string& file, detail::SqliteOpenOutcome opened) {
  OpenStoreResult result{KeyValueStore(std::move(opened.backend)), std::nullopt, std::nullopt};
  std::vector<std::string>& keys = opened.unreadableKeys;
  if (keys.empty()) return result;
  std::sort(keys.begin(), keys.end());
  std::string named;
  for (const std::string& key : keys) named += (named.empty() ? "'" : ", '") + key + "'";
  result.warning = LogLine("save file " + file + " holds " + std::to_string(keys.size()) +
                           (keys.size() == 1 ? " value that is not a number (" : " values that are not numbers (") +
                           named + "); playing without them, and they stay in the file until play sets them");
  return result;
}

OpenStoreResult OpenFile(const std::string& file) {
  namespace fs = std::filesystem;
  using Status = detail::SqliteOpenOutcome::Status;
  std::error_code ec;
  fs::path folder = fs::path(file).parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) {
      return MemoryFallback("cannot create the save folder " + folder.string() + " (" + ec.message() + "); " +
                            kMemoryOnly);
    }
  }
  std::string leftAlone = "cannot use save file " + file + " (";
  std::string untouched = "); left it untouched and " + std::string(kMemoryOnly);
  auto status = fs::status(file, ec);
  if (!ec && fs::is_directory(status)) return MemoryFallback(leftAlone + "it is a directory" + untouched);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
    return MemoryFallback(leftAlone + "it is not a regular file" + untouched);
  }

  detail::SqliteOpenOutcome opened = detail::OpenSqliteBackend(file);
  switch (opened.status) {
    case Status::Ok:
      return Opened(file, std::move(opened));
    case Status::Inaccessible:
      return MemoryFallback(leftAlone + opened.reason + untouched);
    case Status::ReadOnly:
      return LoadedIntoMemory("save file " + file + " is read-only", std::move(opened.entries));
    case Status::Unwritable:
      return LoadedIntoMemory("cannot write to save file " + file + " (" + opened.reason + ")", std::move(opened.entries));
    case Status::InUse: {
      // Never moved aside nor written: the other game may be writing it this very moment.
      std::string inUse = "save file " + file + " is in use by another running game";
      if (!opened.loaded) return MemoryFallback(inUse + "; left it untouched and " + kMemoryOnly);
      return LoadedIntoMemory(inUse, std::move(opened.entries));
    }
    case Status::Unusable:
      break;
  }

  // The connection was closed when OpenSqliteBackend returned, so the file can be renamed.
  std::string invalid = "save file " + file + " is not a valid save (" + opened.reason + ")";
  MoveAsideResult moved = MoveAside(file);
  if (!moved.target) {
    return MemoryFallback(invalid + " and could not be moved aside (" + moved.error + "); left it untouched and " +
                          kMemoryOnly);
  }
  std::string keptAs = invalid + "; kept it as " + *moved.target;
  if (!moved.error.empty()) {
    // A stale -wal or -journal left at the path would be applied to a new save: don't make one.
    return MemoryFallback(keptAs + ", but " + moved.error + "; " + kMemoryOnly, moved.target);
  }
  detail::SqliteOpenOutcome fresh = detail::OpenSqliteBackend(file);
  if (fresh.status != Status::Ok) {
    std::string why = fresh.status == Status::InUse ? "another running game took it" : fresh.reason;
    return MemoryFallback(keptAs + ", but cannot start a new save there (" + why + "); " + kMemoryOnly, moved.target);
  }
  std::string message = LogLine(keptAs + " and started a new, empty save");
  return OpenStoreResult{KeyValueStore(std::move(fresh.backend)), message, moved.target};
}
#endif

}  // namespace

// --- MemoryKeyValueBackend ---

MemoryKeyValueBackend::MemoryKeyValueBackend(StoreEntries initial, std::string description)
    : description_(std::move(description)) {
  for (auto& [key, value] : initial) entries_.insert_or_assign(std::move(key), value);
}

StoreEntries MemoryKeyValueBackend::Load() { return StoreEntries(entries_.begin(), entries_.end()); }

Status MemoryKeyValueBackend::Apply(const StoreChanges& changes) {
  for (const StoreChange& change : changes) {
    if (change.value)
      entries_.insert_or_assign(change.key, RoomyCopy(*change.value));
    else
      entries_.erase(change.key);
  }
  return Ok();
}

Status MemoryKeyValueBackend::EraseAll() {
  entries_.clear();
  return Ok();
}

// --- KeyValueStore ---

KeyValueStore::KeyValueStore() : KeyValueStore(nullptr) {}

KeyValueStore::KeyValueStore(std::unique_ptr<KeyValueBackend> backend) : backend_(std::move(backend)) {
  try {
    if (!backend_) backend_ = std::make_unique<MemoryKeyValueBackend>();
    for (auto& [key, value] : backend_->Load()) cache_.insert_or_assign(std::move(key), value);
  } catch (const std::exception& e) {
    LogLine(std::string("could not load the store's entries (") + e.what() + "); starting empty");
  } catch (...) {
    LogLine("could not load the store's entries; starting empty");
  }
}

KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::HasKey(const std::string& key) const { return cache_.find(key) != cache_.end(); }

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return defaultValue;
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  const float* stored = std::get_if<float>(&it->second);
  if (stored == nullptr) return defaultValue;  // a text
  // A whole float within an int's range is that int (the bounds are exact floats: -2^31 and 2^31).
  const float f = *stored;
  constexpr float kIntEnd = 2147483648.0f;
  if (std::isfinite(f) && f == std::trunc(f) && f >= -kIntEnd && f < kIntEnd) return static_cast<int>(f);
  return defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return defaultValue;
  if (const float* value = std::get_if<float>(&it->second)) return *value;
  if (const int* value = std::get_if<int>(&it->second)) return static_cast<float>(*value);  // the nearest float beyond 2^24
  return defaultValue;
}

std::optional<std::string> KeyValueStore::GetText(const std::string& key) const {
  auto it = cache_.find(key);
  if (it == cache_.end()) return std::nullopt;
  if (const std::string* text = std::get_if<std::string>(&it->second)) return *text;
  return std::nullopt;
}

void KeyValueStore::SetInt(const std::string& key, int value) { Write(key, Value(value)); }

void KeyValueStore::SetFloat(const std::string& key, float value) { Write(key, Value(value)); }

void KeyValueStore::SetText(const std::string& key, std::string value) { Write(key, Value(std::move(value))); }

void KeyValueStore::Write(const std::string& key, const Value& value) {
  try {
    auto it = cache_.find(key);
    // Unchanged and already stored: nothing to write. After a failed write the back end may lack
    // it, so write anyway.
    if (it != cache_.end() && SameValue(it->second, value) && !writeError_) return;
    cache_.insert_or_assign(key, RoomyCopy(value));
    Send(StoreChange{key, RoomyCopy(value)}, "save '" + key + "'");
  } catch (const std::exception& e) {
    ReportWriteError("save '" + key + "'", e.what());
  } catch (...) {
    ReportWriteError("save '" + key + "'", "unknown error");
  }
}

void KeyValueStore::DeleteKey(const std::string& key) {
  try {
    auto it = cache_.find(key);
    if (it == cache_.end() && !writeError_) return;
    if (it != cache_.end()) cache_.erase(it);
    Send(StoreChange{key, std::nullopt}, "delete '" + key + "'");
  } catch (const std::exception& e) {
    ReportWriteError("delete '" + key + "'", e.what());
  } catch (...) {
    ReportWriteError("delete '" + key + "'", "unknown error");
  }
}

void KeyValueStore::Send(StoreChange change, const std::string& what) {
  if (!backend_) return;
  if (transactionDepth_ > 0) {
    pending_.push_back(std::move(change));
    return;
  }
  StoreChanges changes;
  changes.push_back(std::move(change));
  if (Status written = backend_->Apply(changes); !written) ReportWriteError(what, written.error());
}

void KeyValueStore::EndTransaction() {
  if (--transactionDepth_ > 0 || pending_.empty()) return;
  StoreChanges changes = std::move(pending_);
  pending_.clear();
  const std::string what = changes.size() == 1 ? "save '" + changes.front().key + "'"
                                               : "save " + std::to_string(changes.size()) + " changes together";
  try {
    if (Status written = backend_->Apply(changes); !written) ReportWriteError(what, written.error());
  } catch (const std::exception& e) {
    ReportWriteError(what, e.what());
  } catch (...) {
    ReportWriteError(what, "unknown error");
  }
}

void KeyValueStore::DeleteAll() {
  cache_.clear();
  // Deleting everything supersedes what a transaction under way was to write.
  pending_.clear();
  try {
    if (!backend_) return;
    if (Status erased = backend_->EraseAll(); !erased) ReportWriteError("delete all entries", erased.error());
  } catch (const std::exception& e) {
    ReportWriteError("delete all entries", e.what());
  } catch (...) {
    ReportWriteError("delete all entries", "unknown error");
  }
}

std::vector<std::pair<std::string, KeyValueStore::Value>> KeyValueStore::Entries() const {
  try {
    return {cache_.begin(), cache_.end()};
  } catch (...) {
    return {};
  }
}

std::string KeyValueStore::Describe() const {
  try {
    return backend_ ? backend_->Describe() : "none (moved from)";
  } catch (...) {
    return "unknown";
  }
}

bool KeyValueStore::Persistent() const { return backend_ && backend_->Persistent(); }

void KeyValueStore::ReportWriteError(const std::string& what, const std::string& error) noexcept {
  if (writeError_) return;
  writeError_ = true;
  try {
    LogLine("could not " + what + " in " + Describe() + " (" + error +
            "); keeping changes in memory for this session (further write errors are not logged)");
  } catch (...) {
  }
}

// --- Opening ---

std::optional<std::string> DefaultStorePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG spec: a relative path is invalid and is ignored.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tenstack/save.db";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/tenstack/save.db";
  return std::nullopt;
}

OpenStoreResult OpenStore(const std::string& pathOrMemory) {
  try {
    if (pathOrMemory == ":memory:") return OpenStoreResult{};
#ifdef __EMSCRIPTEN__
    return OpenLocalStorage(pathOrMemory.empty() ? "tenstack" : pathOrMemory);
#else
    if (!pathOrMemory.empty()) return OpenFile(pathOrMemory);
    std::optional<std::string> file = DefaultStorePath();
    if (!file) return MemoryFallback(std::string("no save location: neither XDG_DATA_HOME nor HOME is set; ") + kMemoryOnly);
    return OpenFile(*file);
#endif
  } catch (const std::exception& e) {
    return MemoryFallback("cannot open save " + pathOrMemory + " (" + e.what() + "); " + kMemoryOnly);
  } catch (...) {
    return MemoryFallback("cannot open save " + pathOrMemory + "; " + kMemoryOnly);
  }
}

}  // namespace engine
