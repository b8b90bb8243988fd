#pragma once
// Internal to the key-value store: opening and validating the SQLite save file. OpenStore
// (key_value_store.cpp) decides what to do with the outcome; nothing here logs, renames or deletes.
#include "engine/key_value_store.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

// An advisory lock (flock) on a save file, held for as long as one game uses the file: a second
// game finds it taken and leaves the file alone. The lock goes with the process, however it ends.
// It must be released after every SQLite connection to the file is closed: closing any descriptor
// of a file drops the process's POSIX locks on it, SQLite's included.
class SaveFileLock {
 public:
  enum class Result { Held, InUse, Unavailable };
  SaveFileLock() = default;
  SaveFileLock(SaveFileLock&& other) noexcept;
  SaveFileLock& operator=(SaveFileLock&& other) noexcept;
  SaveFileLock(const SaveFileLock&) = delete;
  SaveFileLock& operator=(const SaveFileLock&) = delete;
  ~SaveFileLock();

  // Takes the lock on the file at path, making an empty file when there is none (as SQLite would).
  // Unavailable when the file cannot be opened at all (no permission, a read-only folder): SQLite
  // then says why.
  Result Acquire(const std::string& path);

 private:
  void Release();
  int fd_ = -1;
};

struct SqliteOpenOutcome {
  enum class Status {
    Ok,            // backend is set and holds the file's entries (none for a new file)
    Unusable,      // the file was read and is not a valid store: reason says why; safe to move aside
    Inaccessible,  // the file could not be opened or read, or is from a newer version: reason says
                   // why; the file may well be fine, so leave it where it is
    ReadOnly,      // a valid store in a file we may not write: entries holds its contents
    Unwritable,    // a valid store that cannot be written where it is (a full disk, a read-only folder or
                   // file system; reason says why): entries holds its contents
    InUse,         // another running game holds the file: entries holds its contents when `loaded`
  };
  Status status = Status::Inaccessible;
  std::unique_ptr<KeyValueBackend> backend;
  StoreEntries entries;
  // Keys whose values are not numbers the store can read (NULL, text, a blob, an integer beyond an
  // int): left out of the entries and left in the file until they are written again.
  std::vector<std::string> unreadableKeys;
  bool loaded = false;  // for InUse: whether its entries could be read
  std::string reason;
  // Held until the outcome is dealt with (an unusable file is moved aside under it); an Ok
  // outcome's backend holds its own.
  SaveFileLock lock;
};

// Opens (creating when missing or empty) the save file at path and checks it is a Tenstack store:
// a SQLite database with our application id, format version and table, that passes
// PRAGMA integrity_check; all of it read in one transaction, and a new save made in one write
// transaction that checks again that it is still new. The file is not written to unless it is valid
// (or new): SQLite's checkpoint on close stays off until then, so an unusable file and its -wal are
// left as they were. (The one exception is SQLite's own crash recovery: a rollback-journal database
// with a hot journal is rolled back when first read, as any SQLite reader would do.)
// A save that cannot be written (a full disk, a read-only folder or file system) is read without
// writing anything and given as Unwritable. The path is always a file name, never a SQLite URI.
SqliteOpenOutcome OpenSqliteBackend(const std::string& path);

}  // namespace engine::detail
