#pragma once
// The engine's persistent key-value store: the few ints, floats and texts the game keeps between runs
// (best scores, settings, progress, the level in play).
//
// A KeyValueStore keeps every value in memory, so reads never touch the disk, and hands every
// change to a back end before the call returns. Back ends:
//   - MemoryKeyValueBackend: nothing outlives the process (tests, ":memory:", fallbacks).
//   - the SQLite file back end (key_value_sqlite.cpp), made by OpenStore(path): each write is its
//     own transaction in a WAL-mode database with synchronous=FULL, so a write that returned is on
//     disk and survives the process being killed at any point (and power loss, as far as the disk
//     honours fsync).
//   - the browser's local storage (key_value_local_storage.cpp), in a browser build.
//
// Types: each key holds an int, a float or a text; the last write sets the type. A getter of the
// other number type reads the number when it is one of its own: GetInt of 5.0 is 5, GetFloat of 700 is
// 700.0 (the nearest float beyond 2^24); GetInt of 2.5, of a NaN or of a float beyond an int gives
// the default passed in. A text is never read as a number nor a number as a text. HasKey is true for
// every type.
//
// Transactions: the writes made while a StoreTransaction is alive reach the back end together when it
// ends, as one durable write: after a crash either all of them are in the save or none is.
//
// Errors: nothing here throws. OpenStore never fails: a save file that cannot be used is reported
// by one line through engine::Log and in OpenStoreResult::warning, is never deleted or changed
// (it is renamed aside when it is unusable, left where it is when it cannot be used as it is), and
// play goes on from an empty store (from its values, for a save that can be read but not written).
// A write that fails after a successful open is logged once per store and the value stays in the
// memory cache for the rest of the session. The store's log lines are valid UTF-8: bytes of a key,
// a path or a damaged file that are not are shown as \xNN.
//
// Not thread-safe: use one store from one thread (the thread of the game it belongs to).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/result.hpp"

namespace engine {

// An int, a float or a text, the three types the store holds.
using StoreValue = std::variant<int, float, std::string>;
using StoreEntries = std::vector<std::pair<std::string, StoreValue>>;

// One change to a key: its new value, or none to delete it.
struct StoreChange {
  std::string key;
  std::optional<StoreValue> value;
};
using StoreChanges = std::vector<StoreChange>;

// Where a store's values live. Every method reports a failure through its Status and never throws.
// A successful write must be durable when it returns.
class KeyValueBackend {
 public:
  virtual ~KeyValueBackend() = default;
  // For logs and state dumps, e.g. "memory" or "SQLite file /home/me/.local/share/tenstack/save.db".
  virtual std::string Describe() const = 0;
  // Whether values outlive the process.
  virtual bool Persistent() const = 0;
  // Every stored entry, in any order. Called once, when the store is made.
  virtual StoreEntries Load() = 0;
  // All the changes, in order, as one write: after a crash either every one of them is kept or none.
  virtual Status Apply(const StoreChanges& changes) = 0;
  virtual Status EraseAll() = 0;
};

// Keeps entries in a map of its own; optionally starts with some (a read-only save's contents).
class MemoryKeyValueBackend final : public KeyValueBackend {
 public:
  MemoryKeyValueBackend() = default;
  explicit MemoryKeyValueBackend(StoreEntries initial, std::string description = "memory");
  std::string Describe() const override { return description_; }
  bool Persistent() const override { return false; }
  StoreEntries Load() override;
  Status Apply(const StoreChanges& changes) override;
  Status EraseAll() override;

 private:
  std::map<std::string, StoreValue> entries_;
  std::string description_ = "memory";
};

class KeyValueStore {
 public:
  using Value = StoreValue;

  // A store on a fresh memory back end.
  KeyValueStore();
  // Loads the back end's entries into the cache. A null back end means a fresh memory back end.
  explicit KeyValueStore(std::unique_ptr<KeyValueBackend> backend);
  KeyValueStore(KeyValueStore&&) noexcept;
  KeyValueStore& operator=(KeyValueStore&&) noexcept;
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  ~KeyValueStore();

  bool HasKey(const std::string& key) const;
  // The int stored under key (or a whole float as that int); defaultValue when the key is missing
  // or holds another float.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  // The float stored under key, or an int stored there as a float; defaultValue when it is missing.
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  void SetFloat(const std::string& key, float value);
  // The text stored under key; nothing when the key is missing or holds a number.
  std::optional<std::string> GetText(const std::string& key) const;
  void SetText(const std::string& key, std::string value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Every entry, sorted by key (byte order), for the state dump.
  std::vector<std::pair<std::string, Value>> Entries() const;

  // The back end's description, e.g. "memory" or "SQLite file <path>".
  std::string Describe() const;
  bool Persistent() const;
  // Whether a write has failed since the store was made (the failure was logged once).
  bool HadWriteError() const { return writeError_; }

 private:
  friend class StoreTransaction;
  void Write(const std::string& key, const Value& value);
  // Hands a change to the back end now, or keeps it for the transaction under way.
  void Send(StoreChange change, const std::string& what);
  void BeginTransaction() { ++transactionDepth_; }
  void EndTransaction();
  void ReportWriteError(const std::string& what, const std::string& error) noexcept;

  std::unique_ptr<KeyValueBackend> backend_;
  std::map<std::string, Value> cache_;
  bool writeError_ = false;
  int transactionDepth_ = 0;
  StoreChanges pending_;
};

// The store's writes from its making to its end form one transaction (transactions inside it join it):
//   { StoreTransaction keep(store); store.SetInt("level", 3); store.SetText("keptLevel", text); }
// Reads see the new values at once; the back end gets them all when the outermost one ends.
class StoreTransaction {
 public:
  explicit StoreTransaction(KeyValueStore& store) : store_(store) { store_.BeginTransaction(); }
  ~StoreTransaction() { store_.EndTransaction(); }
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

 private:
  KeyValueStore& store_;
};

struct OpenStoreResult {
  KeyValueStore store;  // always usable; empty and in memory when the requested store was not
  // The one line logged when the requested store could not be used as it was (or held values that
  // are not numbers); unset when all went well (including when a new, empty save file was made).
  std::optional<std::string> warning;
  // Where an unusable save file was renamed to, e.g. ".../save.db.corrupt-1".
  std::optional<std::string> movedAsideTo;
};

// ":memory:" gives a memory store; "" the SQLite file at DefaultStorePath(); anything else is
// the path of a SQLite file, made (with its folder) when missing. In a browser build there are no
// files: anything but ":memory:" names the page's local storage items ("" is "tenstack"), see
// key_value_local_storage.hpp, and a page that may not use its storage plays from a memory store.
// - An empty (0-byte) file is simply a new store, with no message (unless a non-empty -wal or
//   -journal lies beside it: SQLite would delete those as stale, so they count as unusable).
// - A file that was read and is not a valid store (corrupt, truncated, not SQLite, another
//   program's database, an unknown layout) is renamed to the first free "<path>.corrupt-<N>", with
//   its -wal/-journal/-shm files, and a new, empty store is made in its place.
// - A path that cannot be used as it is (a directory, no permission to read, a folder that cannot be
//   made, a file from a newer version of the game) is left untouched, and the store is an
//   in-memory one for the session.
// - A save that can be read but not written (a read-only file, folder or file system, a full disk)
//   is left untouched and its values are loaded into the memory store.
// - A save another running game has open (each game holds a lock on its save) is never moved aside
//   nor written: its values are loaded into the memory store when they can be read.
// - Values of the entries table that are not numbers the store can read (NULL, text, a blob, an
//   integer beyond an int), and values of the texts table that are not text, are left out of the
//   store and left in the file, until play writes those keys again; the save is used as usual.
// Each of these problems gives exactly one Log line, also returned as OpenStoreResult::warning.
//
// File format: a SQLite database with application_id 0x54734B56 ("TsKV"), user_version 1 and the
// table entries (key TEXT PRIMARY KEY NOT NULL, value) with ints stored as INTEGER and floats as
// REAL (SQLite has no NaN: a NaN float is stored as NULL, which the next session does not read as a
// number). Texts live in a second table, texts (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL),
// which builds from before texts neither read nor mind: they check the entries table alone, so they
// still find all their progress in a save this build wrote. A save without it gets it when opened. Opening runs PRAGMA integrity_check and reads every row, all in one transaction, so a bad
// file is caught at open, not at the first write. The path is a file name, never a SQLite URI.
OpenStoreResult OpenStore(const std::string& pathOrMemory);

// $XDG_DATA_HOME/tenstack/save.db when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/tenstack/save.db; std::nullopt when neither is set.
std::optional<std::string> DefaultStorePath();

}  // namespace engine
