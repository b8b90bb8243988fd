#pragma once
// Internal to the key-value store: opening and validating the SQLite save file. OpenStore
// (key_value_store.cpp) decides what to do with the outcome; nothing here logs, renames or deletes.
#include "engine/key_value_store.hpp"

#include <memory>
#include <string>

namespace engine::detail {

struct SqliteOpenOutcome {
  enum class Status {
    Ok,            // backend is set and holds the file's entries (none for a new file)
    Unusable,      // the file was read and is not a valid store: reason says why; safe to move aside
    Inaccessible,  // the file could not be opened, read, locked or written, or is from a newer
                   // version: reason says why; the file may well be fine, so leave it where it is
    ReadOnly,      // a valid store that cannot be written: entries holds its contents
  };
  Status status = Status::Inaccessible;
  std::unique_ptr<KeyValueBackend> backend;
  StoreEntries entries;
  std::string reason;
};

// Opens (creating when missing or empty) the save file at path and checks it is a Tenstack store:
// a SQLite database with our application id, format version and table, that passes
// PRAGMA integrity_check and holds only ints and floats. The file is not written to unless it is valid
// (or new): SQLite's checkpoint on close stays off until then, so an unusable file and its -wal are
// left as they were. (The one exception is SQLite's own crash recovery: a rollback-journal database
// with a hot journal is rolled back when first read, as any SQLite reader would do.)
SqliteOpenOutcome OpenSqliteBackend(const std::string& path);

}  // namespace engine::detail
