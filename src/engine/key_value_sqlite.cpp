#include "engine/key_value_sqlite.hpp"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace engine::detail {

namespace {

// "TsKV" in the database header's application id, and the layout version in its user_version.
constexpr int kApplicationId = 0x54734B56;
constexpr int kFormatVersion = 1;
constexpr const char* kCreateTable = "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value)";
// Texts have a table of their own, added within format 1: a build from before texts checks and reads
// the entries table alone, so it neither sees this one nor takes the save for damaged.
constexpr const char* kCreateTexts =
    "CREATE TABLE IF NOT EXISTS texts (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
// The value column has no declared type (BLOB affinity), so values keep the storage class they
// were written with: INTEGER for ints, REAL for floats, NULL for a NaN float (SQLite stores NaN as
// NULL).
constexpr int kBusyTimeoutMs = 2000;

using Status = SqliteOpenOutcome::Status;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db != nullptr) {
    const char* msg = sqlite3_errmsg(db);
    if (msg != nullptr && text != msg) text = std::string(msg) + ", " + text;
  }
  return text;
}

// Whether an error says the bytes are not a (sound) SQLite database, as opposed to the file being
// out of reach (permissions, locks, I/O, disk full), which says nothing about its contents.
bool IsContentError(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

SqliteOpenOutcome Fail(Status status, std::string reason) {
  SqliteOpenOutcome out;
  out.status = status;
  out.reason = std::move(reason);
  return out;
}

SqliteOpenOutcome FailFromCode(sqlite3* db, int rc, const std::string& doing) {
  return Fail(IsContentError(rc) ? Status::Unusable : Status::Inaccessible,
              doing + ": " + ErrorText(db, rc));
}

// Runs a statement to completion, handing each row to onRow. Returns the SQLite result code.
template <typename OnRow>
int Query(sqlite3* db, const char* sql, OnRow&& onRow) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StmtPtr stmt(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) onRow(stmt.get());
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  int bytes = sqlite3_column_bytes(stmt, column);
  return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(bytes));
}

// The statements a back end runs, prepared once.
struct Statements {
  StmtPtr putNumber, putText, eraseNumber, eraseText, eraseAllNumbers, eraseAllTexts;
  StmtPtr begin, commit, rollback;
};

class SqliteBackend final : public KeyValueBackend {
 public:
  SqliteBackend(DbPtr db, std::string path, std::string journalMode, StoreEntries entries, Statements statements)
      : db_(std::move(db)),
        path_(std::move(path)),
        journalMode_(std::move(journalMode)),
        entries_(std::move(entries)),
        statements_(std::move(statements)) {}
  ~SqliteBackend() override {
    // Statements first: the connection closes (and checkpoints its WAL) once they are gone; the
    // lock last (its member is declared first).
    statements_ = Statements{};
    db_.reset();
  }

  // The file's lock, held for as long as the connection is open.
  void HoldLock(SaveFileLock lock) { lock_ = std::move(lock); }

  std::string Describe() const override {
    std::string text = "SQLite file " + path_;
    if (journalMode_ != "wal") text += " (journal mode " + journalMode_ + ")";
    return text;
  }
  bool Persistent() const override { return true; }
  StoreEntries Load() override { return std::move(entries_); }

  // One transaction, committed (and synced) before it returns. A key lives in one table: a write to
  // one deletes it from the other, as the type of a key is the one last written.
  engine::Status Apply(const StoreChanges& changes) override {
    return InTransaction([&]() -> engine::Status {
      for (const StoreChange& change : changes) {
        if (engine::Status done = ApplyOne(change); !done) return done;
      }
      return Ok();
    });
  }
  engine::Status EraseAll() override {
    return InTransaction([&]() -> engine::Status {
      if (engine::Status done = Run(statements_.eraseAllNumbers.get()); !done) return done;
      return Run(statements_.eraseAllTexts.get());
    });
  }

 private:
  static void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }

  engine::Status ApplyOne(const StoreChange& change) {
    const std::string& key = change.key;
    if (!change.value) {
      if (engine::Status done = Erase(statements_.eraseNumber.get(), key); !done) return done;
      return Erase(statements_.eraseText.get(), key);
    }
    if (const std::string* text = std::get_if<std::string>(&*change.value)) {
      sqlite3_stmt* put = statements_.putText.get();
      BindKey(put, key);
      sqlite3_bind_text(put, 2, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
      if (engine::Status done = Run(put); !done) return done;
      return Erase(statements_.eraseNumber.get(), key);
    }
    sqlite3_stmt* put = statements_.putNumber.get();
    BindKey(put, key);
    if (const int* i = std::get_if<int>(&*change.value)) {
      sqlite3_bind_int(put, 2, *i);
    } else {
      const float f = std::get<float>(*change.value);
      if (std::isnan(f)) {  // SQLite has no NaN: it is stored as NULL, which reads back as no number
        sqlite3_bind_null(put, 2);
      } else {
        sqlite3_bind_double(put, 2, static_cast<double>(f));
      }
    }
    if (engine::Status done = Run(put); !done) return done;
    return Erase(statements_.eraseText.get(), key);
  }

  engine::Status Erase(sqlite3_stmt* erase, const std::string& key) {
    BindKey(erase, key);
    return Run(erase);
  }

  // Runs the steps between BEGIN IMMEDIATE and COMMIT; the first failure rolls every step back.
  template <typename Steps>
  engine::Status InTransaction(Steps&& steps) {
    if (engine::Status begun = Run(statements_.begin.get()); !begun) return begun;
    engine::Status done = steps();
    if (done) done = Run(statements_.commit.get());
    if (!done) static_cast<void>(Run(statements_.rollback.get()));
    return done;
  }

  engine::Status Run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    engine::Status status = Ok();
    if (rc != SQLITE_DONE) status = Error(ErrorText(db_.get(), rc));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return status;
  }

  SaveFileLock lock_;
  DbPtr db_;
  std::string path_;
  std::string journalMode_;
  StoreEntries entries_;
  Statements statements_;
};

struct Column {
  std::string name;
  std::string type;
  int pk = 0;
};

bool EqualsIgnoreCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return i == a.size() && b[i] == '\0';
}

// Size of a file, -1 when it does not exist (or cannot be looked at).
long long FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// What SQLite itself would do to the files before we can judge them: it deletes the -wal and
// -journal of a 0-byte database as stale, and "rolls back" (truncates) a -journal beside any
// non-empty file, database or not. So look first, and keep SQLite away from a file that is not a
// database, and from an empty one with leftovers.
std::optional<SqliteOpenOutcome> CheckBeforeSqlite(const std::string& path) {
  long long size = FileSize(path);
  if (size < 0) return std::nullopt;  // missing: SQLite makes it (or says why it cannot)
  if (size == 0) {
    for (const char* suffix : {"-wal", "-journal"}) {
      if (FileSize(path + suffix) > 0) {
        return Fail(Status::Unusable, std::string("it is empty but has a leftover ") + suffix + " file");
      }
    }
    return std::nullopt;  // a new store
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(Status::Inaccessible, std::string("cannot read it: ") + std::strerror(errno));
  // The magic string, then at offsets 18 and 19 the file format's write and read versions.
  char header[20] = {};
  ssize_t got = ::read(fd, header, sizeof header);
  int readError = errno;
  ::close(fd);
  if (got < 0) return Fail(Status::Inaccessible, std::string("cannot read it: ") + std::strerror(readError));
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    return Fail(Status::Unusable, "it is not a SQLite database");
  }
  // A save is always written with version 1 (rollback journal) or 2 (WAL). SQLite opens a file with
  // a higher write version read-only, and a damaged byte there would otherwise pass for a read-only
  // save whose progress could never be written again, session after session.
  const int writeVersion = static_cast<unsigned char>(header[18]);
  const int readVersion = static_cast<unsigned char>(header[19]);
  if (writeVersion < 1 || writeVersion > 2 || readVersion < 1 || readVersion > 2) {
    return Fail(Status::Unusable, "its header gives file format versions " + std::to_string(writeVersion) + " and " +
                                      std::to_string(readVersion) + ", not 1 or 2");
  }
  return std::nullopt;
}

// SQLite reads a name beginning with "file:" as a URI when URIs are on, which this build of the
// library has by default: so every name is handed over as a URI of our own, in which the path's
// bytes stand for themselves ('?', '#' and '%' escaped), and nothing in a path can become an option.
std::string FileUri(const std::string& path, const char* options) {
  std::string uri = "file:";
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                       std::strchr("/-._~", c) != nullptr;
    if (plain && byte != 0) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0x0F];
    }
  }
  if (options != nullptr) uri += options;
  return uri;
}

// A connection to the file, set up to read a file that may be anything.
int OpenConnection(const std::string& path, int flags, const char* uriOptions, DbPtr& db) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(FileUri(path, uriOptions).c_str(), &raw, flags | SQLITE_OPEN_URI, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) return rc;
  sqlite3* d = db.get();
  sqlite3_extended_result_codes(d, 1);
  sqlite3_busy_timeout(d, kBusyTimeoutMs);
  // Leave the file exactly as it is when it turns out to be unusable (re-enabled once valid).
  sqlite3_db_config(d, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The file may be anything: don't let its schema run code or corrupt it further.
  sqlite3_db_config(d, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  Exec(d, "PRAGMA trusted_schema = OFF");
  return SQLITE_OK;
}

// What a read of a whole save found.
struct Contents {
  std::optional<SqliteOpenOutcome> failure;
  bool blank = false;  // a database with nothing in it (a new or 0-byte file): a new store
  StoreEntries entries;
  std::vector<std::string> unreadableKeys;
  bool fromANewerGame = false;  // with a failure: a save this build must not even try to read
  bool hasTexts = false;        // the texts table is there (a save from before texts lacks it)
};

Contents Failed(SqliteOpenOutcome failure) {
  Contents contents;
  contents.failure = std::move(failure);
  return contents;
}

// A row's value as a store value; nothing for a value that is not a number the store can read.
std::optional<StoreValue> ReadValue(sqlite3_stmt* s, int column) {
  switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 v = sqlite3_column_int64(s, column);
      if (v < INT_MIN || v > INT_MAX) return std::nullopt;
      return StoreValue(static_cast<int>(v));
    }
    case SQLITE_FLOAT: {
      double v = sqlite3_column_double(s, column);
      // A float's infinities are stored as themselves; a finite double beyond a float is not a float.
      if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
      return StoreValue(static_cast<float>(v));
    }
    default:  // NULL (what a NaN float becomes), text, a blob
      return std::nullopt;
  }
}

// The first read of the header: whose database it is, in which format, and whether it holds anything.
struct Header {
  int applicationId = 0;
  int userVersion = 0;
  int schemaObjects = 0;
  bool Blank() const { return applicationId == 0 && userVersion == 0 && schemaObjects == 0; }
};

std::optional<SqliteOpenOutcome> ReadHeader(sqlite3* d, Header& header) {
  int rc = Query(d, "PRAGMA application_id", [&](sqlite3_stmt* s) { header.applicationId = sqlite3_column_int(s, 0); });
  if (rc != SQLITE_OK) return FailFromCode(d, rc, "cannot read it");
  rc = Query(d, "PRAGMA user_version", [&](sqlite3_stmt* s) { header.userVersion = sqlite3_column_int(s, 0); });
  if (rc != SQLITE_OK) return FailFromCode(d, rc, "cannot read it");
  rc = Query(d, "SELECT name FROM sqlite_master", [&](sqlite3_stmt*) { ++header.schemaObjects; });
  if (rc != SQLITE_OK) return FailFromCode(d, rc, "cannot read its schema");
  return std::nullopt;
}

int ReadColumns(sqlite3* d, const char* pragma, std::vector<Column>& columns) {
  return Query(d, pragma, [&](sqlite3_stmt* s) {
    columns.push_back({ColumnText(s, 1), ColumnText(s, 2), sqlite3_column_int(s, 5)});
  });
}

// (key TEXT PRIMARY KEY, value <valueType>), the layout of both tables.
bool IsKeyValueLayout(const std::vector<Column>& columns, const char* valueType) {
  return columns.size() == 2 && columns[0].name == "key" && EqualsIgnoreCase(columns[0].type, "TEXT") &&
         columns[0].pk == 1 && columns[1].name == "value" && EqualsIgnoreCase(columns[1].type, valueType) &&
         columns[1].pk == 0;
}

// A database with something in it must be ours, in this build's format, with the save's table.
std::optional<Contents> CheckOurs(sqlite3* d, const Header& header) {
  if (header.applicationId != kApplicationId) {
    return Failed(Fail(Status::Unusable, "it is a SQLite database of another program, not a Tenstack save"));
  }
  if (header.userVersion > kFormatVersion) {
    Contents newer = Failed(Fail(Status::Inaccessible, "it was written by a newer version of the game (save format " +
                                                           std::to_string(header.userVersion) + ", this build reads format " +
                                                           std::to_string(kFormatVersion) + ")"));
    newer.fromANewerGame = true;
    return newer;
  }
  if (header.userVersion != kFormatVersion) {
    return Failed(Fail(Status::Unusable, "unknown save format " + std::to_string(header.userVersion)));
  }
  std::vector<Column> columns;
  int rc = ReadColumns(d, "PRAGMA table_info(entries)", columns);
  if (rc != SQLITE_OK) return Failed(FailFromCode(d, rc, "cannot read its schema"));
  if (!IsKeyValueLayout(columns, "")) return Failed(Fail(Status::Unusable, "its table layout is not the save format's"));
  std::vector<Column> textColumns;
  rc = ReadColumns(d, "PRAGMA table_info(texts)", textColumns);
  if (rc != SQLITE_OK) return Failed(FailFromCode(d, rc, "cannot read its schema"));
  if (!textColumns.empty() && !IsKeyValueLayout(textColumns, "TEXT")) {
    return Failed(Fail(Status::Unusable, "its texts table layout is not the save format's"));
  }
  return std::nullopt;
}

// integrity_check reads every page of every table and index and also checks that the key index
// matches the table: quick_check skips that, and a save whose index has drifted from its rows opens
// but refuses every later write as malformed.
std::optional<SqliteOpenOutcome> CheckSound(sqlite3* d) {
  std::string check;
  int rc = Query(d, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) { check = ColumnText(s, 0); });
  if (rc != SQLITE_OK) return FailFromCode(d, rc, "integrity check failed");
  if (check != "ok") return Fail(Status::Unusable, "integrity check failed: " + check);
  return std::nullopt;
}

// Every key must be text. A value that is not a number the store can read is left out (and left in
// the file); the other rows are the store's entries.
std::optional<SqliteOpenOutcome> ReadEntries(sqlite3* d, Contents& contents) {
  bool keyNotText = false;
  int rc = Query(d, "SELECT key, value FROM entries", [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
      keyNotText = true;
      return;
    }
    std::string key = ColumnText(s, 0);
    if (std::optional<StoreValue> value = ReadValue(s, 1)) {
      contents.entries.emplace_back(std::move(key), *value);
    } else {
      contents.unreadableKeys.push_back(std::move(key));
    }
  });
  if (rc != SQLITE_OK) return FailFromCode(d, rc, "cannot read its entries");
  if (keyNotText) return Fail(Status::Unusable, "it holds a key that is not text");
  if (!contents.hasTexts) return std::nullopt;
  rc = Query(d, "SELECT key, value FROM texts", [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
      keyNotText = true;
      return;
    }
    std::string key = ColumnText(s, 0);
    if (sqlite3_column_type(s, 1) == SQLITE_TEXT) {
      contents.entries.emplace_back(std::move(key), StoreValue(ColumnText(s, 1)));
    } else {
      contents.unreadableKeys.push_back(std::move(key));
    }
  });
  if (rc != SQLITE_OK) return FailFromCode(d, rc, "cannot read its texts");
  if (keyNotText) return Fail(Status::Unusable, "it holds a key that is not text");
  return std::nullopt;
}

// Checks that the database is a Tenstack store and reads its rows. Run it inside one transaction, so
// that it sees one state of the file: another game making the same new save must not be caught
// halfway (its id written, its format not yet).
Contents ReadContents(sqlite3* d) {
  Header header;
  if (auto failure = ReadHeader(d, header)) return Failed(std::move(*failure));
  Contents contents;
  contents.blank = header.Blank();
  if (!contents.blank) {
    if (auto failure = CheckOurs(d, header)) return std::move(*failure);
    int rc = Query(d, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'texts'",
                   [&](sqlite3_stmt*) { contents.hasTexts = true; });
    if (rc != SQLITE_OK) return Failed(FailFromCode(d, rc, "cannot read its schema"));
  }
  if (auto failure = CheckSound(d)) return Failed(std::move(*failure));
  if (contents.blank) return contents;
  if (auto failure = ReadEntries(d, contents)) return Failed(std::move(*failure));
  return contents;
}

// ReadContents in a transaction begun with `begin`; the caller ends it.
Contents ReadContentsInTransaction(sqlite3* d, const char* begin) {
  int rc = Exec(d, begin);
  if (rc != SQLITE_OK) return Failed(FailFromCode(d, rc, "cannot read it"));
  return ReadContents(d);
}

SqliteOpenOutcome WithContents(Status status, Contents contents, std::string reason) {
  SqliteOpenOutcome out;
  out.status = status;
  out.entries = std::move(contents.entries);
  out.unreadableKeys = std::move(contents.unreadableKeys);
  out.reason = std::move(reason);
  return out;
}

// Reads a save without writing anything to it or beside it. `immutable`: for a file no one can be
// writing (a read-only or full file system, where SQLite cannot make its -shm file): SQLite then
// takes no locks and needs no other file, but does not see what a -wal file holds.
Contents ReadWithoutWriting(const std::string& path, bool immutable) {
  DbPtr db;
  int rc = OpenConnection(path, SQLITE_OPEN_READONLY, immutable ? "?immutable=1" : nullptr, db);
  if (rc != SQLITE_OK) return Failed(FailFromCode(db.get(), rc, "cannot open it"));
  Contents contents = ReadContentsInTransaction(db.get(), "BEGIN");
  Exec(db.get(), "ROLLBACK");
  return contents;
}

// The save of another running game: its values, read as they stand, to play on in memory.
SqliteOpenOutcome ReadInUse(const std::string& path) {
  Contents contents = ReadWithoutWriting(path, false);
  const bool loaded = !contents.failure && !contents.blank;
  std::string reason = contents.failure ? contents.failure->reason : std::string();
  SqliteOpenOutcome out = WithContents(Status::InUse, loaded ? std::move(contents) : Contents{}, std::move(reason));
  out.loaded = loaded;
  return out;
}

// The file could not be opened for writing, or written: read what it holds, without writing.
SqliteOpenOutcome ReadUnwritable(const std::string& path, SqliteOpenOutcome writeFailure) {
  Contents contents = ReadWithoutWriting(path, true);
  if (!contents.failure) {
    // The reason is SQLite's, without what it was doing (reading, for a file it could not write).
    const std::size_t doing = writeFailure.reason.find(": ");
    return WithContents(Status::Unwritable, std::move(contents),
                        doing == std::string::npos ? writeFailure.reason : writeFailure.reason.substr(doing + 2));
  }
  // Damage found on reading is damage: the save is moved aside as any damaged one.
  if (contents.failure->status == Status::Unusable) return std::move(*contents.failure);
  return writeFailure;
}

// Durability. WAL: a commit appends to save.db-wal and syncs it (synchronous=FULL), so a write that
// returned survives a crash or power loss, and a write cut short by a crash is simply not there; one
// fsync per write, and no journal file is created and deleted each time. Should WAL be unavailable (no
// shared memory on some file systems), SQLite keeps the rollback journal, which with synchronous=FULL
// is just as safe, only slower. Returns SQLite's code; `journalMode` is the mode it took.
int SetDurability(sqlite3* d, std::string& journalMode) {
  journalMode = "unknown";
  int rc = Query(d, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { journalMode = ColumnText(s, 0); });
  if (rc == SQLITE_OK) rc = Exec(d, "PRAGMA synchronous = FULL");
  return rc;
}

// Makes the new save in one write transaction that looks again first: whoever else opened the same
// new file (a game without the lock) may have made it meanwhile, and then `contents` is what they made.
std::optional<SqliteOpenOutcome> MakeNewSave(sqlite3* d, Contents& contents) {
  contents = ReadContentsInTransaction(d, "BEGIN IMMEDIATE");
  if (contents.failure) {
    Exec(d, "ROLLBACK");
    return std::move(*contents.failure);
  }
  int rc;
  if (contents.blank) {
    std::string create = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                         "; PRAGMA user_version = " + std::to_string(kFormatVersion) + "; " + kCreateTable + "; " +
                         kCreateTexts + "; COMMIT;";
    rc = Exec(d, create.c_str());
    contents.hasTexts = true;
  } else {
    rc = Exec(d, "ROLLBACK");
  }
  if (rc != SQLITE_OK) {
    SqliteOpenOutcome failure = FailFromCode(d, rc, "cannot create the save table");
    Exec(d, "ROLLBACK");
    return failure;
  }
  return std::nullopt;
}

// A save from before texts gets the texts table; nothing else of it changes.
int AddTextsTable(sqlite3* d) {
  const std::string add = std::string("BEGIN IMMEDIATE; ") + kCreateTexts + "; COMMIT;";
  int rc = Exec(d, add.c_str());
  if (rc != SQLITE_OK) Exec(d, "ROLLBACK");
  return rc;
}

int Prepare(sqlite3* d, const char* sql, StmtPtr& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(d, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  out.reset(stmt);
  return rc;
}

// Returns SQLite's code for the first statement that could not be prepared.
int PrepareStatements(sqlite3* d, Statements& statements) {
  const std::pair<const char*, StmtPtr*> all[] = {
      {"INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)", &statements.putNumber},
      {"INSERT OR REPLACE INTO texts (key, value) VALUES (?1, ?2)", &statements.putText},
      {"DELETE FROM entries WHERE key = ?1", &statements.eraseNumber},
      {"DELETE FROM texts WHERE key = ?1", &statements.eraseText},
      {"DELETE FROM entries", &statements.eraseAllNumbers},
      {"DELETE FROM texts", &statements.eraseAllTexts},
      {"BEGIN IMMEDIATE", &statements.begin},
      {"COMMIT", &statements.commit},
      {"ROLLBACK", &statements.rollback},
  };
  for (const auto& [sql, statement] : all) {
    if (int rc = Prepare(d, sql, *statement); rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

SqliteOpenOutcome OpenLocked(const std::string& path) {
  DbPtr db;
  int rc = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr, db);
  if (rc != SQLITE_OK) return ReadUnwritable(path, FailFromCode(db.get(), rc, "cannot open it"));
  sqlite3* d = db.get();

  Contents contents = ReadContentsInTransaction(d, "BEGIN");
  Exec(d, "ROLLBACK");  // nothing was written
  if (contents.failure) {
    // Out of reach for writing (a read-only folder, a full disk: SQLite cannot make its -shm file).
    if (contents.failure->status == Status::Inaccessible && !contents.fromANewerGame) {
      db.reset();
      return ReadUnwritable(path, std::move(*contents.failure));
    }
    return std::move(*contents.failure);
  }

  // A store we may not write is still worth reading.
  if (sqlite3_db_readonly(d, "main") == 1) return WithContents(Status::ReadOnly, std::move(contents), "it is read-only");

  std::string journalMode;
  rc = SetDurability(d, journalMode);
  if (rc != SQLITE_OK) {
    SqliteOpenOutcome failure = FailFromCode(d, rc, "cannot set its journal mode");
    db.reset();
    return failure.status == Status::Unusable ? std::move(failure) : ReadUnwritable(path, std::move(failure));
  }

  if (contents.blank)
    if (auto failure = MakeNewSave(d, contents)) return std::move(*failure);
  if (!contents.hasTexts) {
    rc = AddTextsTable(d);
    if (rc != SQLITE_OK) return FailFromCode(d, rc, "cannot add the texts table");
  }

  Statements statements;
  rc = PrepareStatements(d, statements);
  if (rc != SQLITE_OK) return FailFromCode(d, rc, "cannot prepare its statements");

  sqlite3_db_config(d, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  SqliteOpenOutcome out;
  out.status = Status::Ok;
  out.unreadableKeys = std::move(contents.unreadableKeys);
  out.backend =
      std::make_unique<SqliteBackend>(std::move(db), path, journalMode, std::move(contents.entries), std::move(statements));
  return out;
}

}  // namespace

// --- SaveFileLock ---

SaveFileLock::SaveFileLock(SaveFileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SaveFileLock& SaveFileLock::operator=(SaveFileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

SaveFileLock::~SaveFileLock() { Release(); }

void SaveFileLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

SaveFileLock::Result SaveFileLock::Acquire(const std::string& path) {
  Release();
  // A few tries: the file may be renamed (moved aside by the game that holds it) between being
  // opened and being locked, and then the lock is on a file that is no longer the save.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOSPC)) {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) return Result::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      return error == EWOULDBLOCK ? Result::InUse : Result::Unavailable;
    }
    struct stat locked {}, named {};
    if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino) {
      fd_ = fd;
      return Result::Held;
    }
    ::close(fd);
  }
  return Result::Unavailable;
}

// --- Opening ---

SqliteOpenOutcome OpenSqliteBackend(const std::string& path) {
  SaveFileLock lock;
  if (lock.Acquire(path) == SaveFileLock::Result::InUse) return ReadInUse(path);
  SqliteOpenOutcome out;
  if (std::optional<SqliteOpenOutcome> early = CheckBeforeSqlite(path)) {
    out = std::move(*early);
  } else {
    out = OpenLocked(path);
  }
  if (out.backend) {
    static_cast<SqliteBackend&>(*out.backend).HoldLock(std::move(lock));
  } else {
    out.lock = std::move(lock);
  }
  return out;
}

}  // namespace engine::detail
