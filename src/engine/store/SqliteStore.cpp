// The durable store: one SQLite table of keys and values, WAL journal, synchronous=FULL, every
// change committed in its own transaction with bound parameters. Values are cached in memory, so
// reads never touch the file and a store that cannot write keeps working for the run.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <system_error>
#include <variant>

#include "engine/core/InputFile.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/store/StoreValues.h"

namespace ck {
namespace {

namespace fs = std::filesystem;
using Value = StoreValue;

// Version of the table layout, kept in PRAGMA user_version. Version 1: prefs(key, value) where
// value is an INTEGER or a TEXT (the column has no declared type, so nothing is converted).
constexpr int kSchemaVersion = 1;

enum class OpenResult { Ok, Corrupt, Foreign, Unwritable };

struct Failure {
  OpenResult kind = OpenResult::Ok;
  std::string reason;
};

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
  Statement& operator=(Statement&& o) noexcept {
    std::swap(stmt_, o.stmt_);
    return *this;
  }
  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  // Runs a statement that returns no rows; resets it for the next use.
  int Run() {
    int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
  }
  void BindText(int i, const std::string& s) {
    sqlite3_bind_text64(stmt_, i, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

std::string Reason(sqlite3* db, int rc) {
  std::string r = sqlite3_errstr(rc);
  if (db) {
    std::string msg = sqlite3_errmsg(db);
    if (!msg.empty() && msg != r) r += ": " + msg;
  }
  return r;
}

bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// "20261223-010203" in local time.
std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

class SqliteStore final : public KeyValueStore {
 public:
  SqliteStore(fs::path path, int busyTimeoutMs) : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs) { Open(); }
  ~SqliteStore() override { Close(); }

  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  int GetInt(const std::string& key, int def) const override { return StoredOr(values_, key, def); }
  std::string GetString(const std::string& key, const std::string& def) const override {
    return StoredOr(values_, key, def);
  }
  void SetInt(const std::string& key, int value) override {
    values_[key] = value;
    Commit(key);
  }
  void SetString(const std::string& key, const std::string& value) override {
    values_[key] = value;
    Commit(key);
  }
  void DeleteKey(const std::string& key) override {
    values_.erase(key);
    Commit(key);
  }
  void DeleteAll() override {
    values_.clear();
    pending_.clear();
    rewriteAll_ = true;
    Flush();
  }
  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (auto& [k, v] : values_) keys.push_back(k);
    return keys;
  }
  bool IsDurable() const override { return db_ != nullptr; }

 private:
  void Open() {
    Failure f = TryOpen();
    if (f.kind == OpenResult::Corrupt || f.kind == OpenResult::Foreign) {
      Close();
      values_.clear();
      const bool foreign = f.kind == OpenResult::Foreign;
      const std::string why = f.reason;
      fs::path aside = MoveAside(foreign ? ".foreign-" : ".corrupt-");
      const std::string was = foreign ? " was not this game's store (" : " was damaged (";
      if (aside.empty()) {
        Log::Error("The store " + path_.string() + (foreign ? " is not this game's store (" : " is damaged (") + why +
                   ") and cannot be moved aside; settings are kept in memory for this run only");
        return;
      }
      f = TryOpen();
      if (f.kind == OpenResult::Ok) {
        Log::Error("The store " + path_.string() + was + why + "); moved it to " + aside.string() +
                   " and started with empty settings");
        return;
      }
      // The fresh file failed too: report both in one line.
      Close();
      Log::Error("The store " + path_.string() + was + why + "); moved it to " + aside.string() +
                 ", but a new one cannot be written (" + f.reason + "); settings are kept in memory for this run only");
      return;
    }
    if (f.kind == OpenResult::Unwritable) {
      Close();
      if (values_.empty()) LoadReadOnly();
      Log::Error("Cannot write the store " + path_.string() + " (" + f.reason +
                 "); settings are kept in memory for this run only");
    }
  }

  Failure TryOpen() {
    std::error_code ec;
    if (path_.has_parent_path()) {
      fs::create_directories(path_.parent_path(), ec);
      if (ec) return {OpenResult::Unwritable, "cannot create the folder: " + ec.message()};
    }
    // A file this process may not write is known before SQLite touches it (which would leave
    // journal files beside it and answer as if writes were going to work).
    if (fs::exists(path_, ec) && ::access(path_.c_str(), W_OK) != 0)
      return {OpenResult::Unwritable, "the file is read-only"};
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return {OpenResult::Unwritable, Reason(db_, rc)};
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);

    // A file that is not a database, or one whose pages do not add up, is damaged.
    {
      Statement check(db_, "PRAGMA integrity_check");
      if (!check) {
        rc = sqlite3_errcode(db_);
        return {IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unwritable, Reason(db_, rc)};
      }
      rc = sqlite3_step(check.get());
      if (rc != SQLITE_ROW) {
        return {IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unwritable, Reason(db_, rc)};
      }
      std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      if (verdict != "ok") {
        // Keep the log to one line: the first findings, newlines flattened.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        if (verdict.size() > 160) verdict = verdict.substr(0, 160) + "...";
        return {OpenResult::Corrupt, "integrity check: " + verdict};
      }
    }

    int version = 0;
    {
      Statement v(db_, "PRAGMA user_version");
      if (v && sqlite3_step(v.get()) == SQLITE_ROW) version = sqlite3_column_int(v.get(), 0);
    }
    // Read before anything is written, so a store that turns out unwritable still serves the
    // values it holds for this run.
    if (version > 0) {
      if (Failure f = Load(); f.kind != OpenResult::Ok) return f;
    }
    if (version > kSchemaVersion) {
      // Written by a newer build: use what it holds, but never write over it.
      return {OpenResult::Unwritable,
              "it was written by a newer version of the game (layout " + std::to_string(version) + ")"};
    }

    if (version == 0) {
      // A database that holds tables but no layout version is some other program's: never
      // take it over.
      Statement tables(db_, "SELECT group_concat(name, ', ') FROM sqlite_master WHERE type = 'table'");
      if (tables && sqlite3_step(tables.get()) == SQLITE_ROW && sqlite3_column_type(tables.get(), 0) != SQLITE_NULL) {
        const std::string names = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
        return {OpenResult::Foreign, "it is a database of another program (tables " + Excerpt(names) + ")"};
      }
    }
    // A file the process may read but not write is told now, not at the first write; and it is
    // not switched to WAL, which would leave journal files beside it.
    if (sqlite3_db_readonly(db_, "main") == 1) return {OpenResult::Unwritable, "the file is read-only"};
    if (Failure f = Exec("PRAGMA journal_mode=WAL"); f.kind != OpenResult::Ok) return f;
    if (Failure f = Exec("PRAGMA synchronous=FULL"); f.kind != OpenResult::Ok) return f;
    // Taking the write lock here is also the test that the file can be written.
    if (Failure f = Exec("BEGIN IMMEDIATE"); f.kind != OpenResult::Ok) return f;
    if (version == 0) {
      if (Failure f = Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                           "PRAGMA user_version=1");
          f.kind != OpenResult::Ok) {
        Exec("ROLLBACK");
        return f;
      }
    }
    if (Failure f = Exec("COMMIT"); f.kind != OpenResult::Ok) {
      Exec("ROLLBACK");
      return f;
    }
    if (version == 0) {
      if (Failure f = Load(); f.kind != OpenResult::Ok) return f;
    }

    upsert_ = Statement(db_,
                        "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    erase_ = Statement(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert_ || !erase_) return {OpenResult::Corrupt, Reason(db_, sqlite3_errcode(db_))};
    return {};
  }

  // Best effort for a file that cannot be written (read-only file or folder): read what it holds
  // through a read-only connection, which needs no journal files.
  void LoadReadOnly() {
    std::error_code ec;
    if (!fs::is_regular_file(path_, ec)) return;
    // Journal files a read-only look at a WAL store may create are taken away again.
    const fs::path wal = path_.string() + "-wal", shm = path_.string() + "-shm";
    const bool hadWal = fs::exists(wal, ec), hadShm = fs::exists(shm, ec);
    struct Tidy {
      const fs::path &wal, &shm;
      bool hadWal, hadShm;
      ~Tidy() {
        std::error_code e;
        if (!hadWal) fs::remove(wal, e);
        if (!hadShm) fs::remove(shm, e);
      }
    } tidy{wal, shm, hadWal, hadShm};
    // A WAL file needs its shared-memory index, which a read-only folder cannot hold; then the
    // main file alone ("immutable") is the last resort.
    char* uri = sqlite3_mprintf("file:%s?immutable=1", EscapeUri(path_.string()).c_str());
    for (const char* name : {path_.c_str(), static_cast<const char*>(uri)}) {
      int flags = SQLITE_OPEN_READONLY | (name == uri ? SQLITE_OPEN_URI : 0);
      if (sqlite3_open_v2(name, &db_, flags, nullptr) == SQLITE_OK && Load().kind == OpenResult::Ok) break;
      values_.clear();
      Close();
    }
    sqlite3_free(uri);
    Close();
  }

  // Percent-escapes what a URI file name cannot hold as it is.
  static std::string EscapeUri(const std::string& p) {
    std::string out;
    for (unsigned char c : p) {
      if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", c);
        out += buf;
      } else {
        out += static_cast<char>(c);
      }
    }
    return out;
  }

  Failure Exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    std::string reason = err ? err : "";
    sqlite3_free(err);
    if (rc == SQLITE_OK) return {};
    if (reason.empty()) reason = sqlite3_errstr(rc);
    return {IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unwritable, reason};
  }

  Failure Load() {
    Statement all(db_, "SELECT key, value FROM prefs");
    if (!all) {
      // A database without our table (or with a table of that name laid out otherwise) is not
      // a store of this game.
      int rc = sqlite3_errcode(db_);
      if (IsCorruption(rc)) return {OpenResult::Corrupt, Reason(db_, rc)};
      if ((rc & 0xff) == SQLITE_ERROR)
        return {OpenResult::Foreign, "it is not laid out as this game's store (" + Reason(db_, rc) + ")"};
      return {OpenResult::Unwritable, Reason(db_, rc)};
    }
    int rc;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
      sqlite3_stmt* s = all.get();
      std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(s, 0)),
                      static_cast<size_t>(sqlite3_column_bytes(s, 0)));
      const char* wrong = nullptr;
      switch (sqlite3_column_type(s, 1)) {
        case SQLITE_INTEGER: {
          const sqlite3_int64 v = sqlite3_column_int64(s, 1);
          if (v < INT_MIN || v > INT_MAX)
            wrong = "an integer out of range";
          else
            values_[key] = static_cast<int>(v);
          break;
        }
        case SQLITE_TEXT: {
          const char* p = reinterpret_cast<const char*>(sqlite3_column_blob(s, 1));
          values_[key] = std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
          break;
        }
        case SQLITE_BLOB:
          wrong = "bytes";
          break;
        case SQLITE_FLOAT:
          wrong = "a real number";
          break;
        default:
          wrong = "nothing (NULL)";
          break;
      }
      // The game writes integers and texts only: anything else reads as absent, so the game's
      // default applies, and is told once for the key.
      if (wrong)
        Log::Error("The store " + path_.string() + " holds " + wrong + " under the key \"" + Excerpt(key) +
                   "\", which the game never writes; the key reads as absent");
    }
    if (rc != SQLITE_DONE) return {IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unwritable, Reason(db_, rc)};
    return {};
  }

  void Close() {
    upsert_ = Statement();
    erase_ = Statement();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  // Renames the damaged file (and its journals, so the pair stays readable) to a name that says
  // what happened and when. Returns the new name, or empty when it cannot be moved.
  fs::path MoveAside(const char* why) {
    std::string base = path_.string() + why + Stamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) return {};
    for (const char* journal : {"-wal", "-journal"}) {
      fs::path j = path_.string() + journal;
      if (fs::exists(j, ec)) fs::rename(j, aside.string() + journal, ec);
    }
    fs::remove(path_.string() + "-shm", ec);  // shared-memory index, rebuilt from the WAL
    return aside;
  }

  void Commit(const std::string& key) {
    if (!rewriteAll_) pending_.insert(key);
    Flush();
  }

  // Writes every change not yet on disk in one transaction. A failed write keeps the changes
  // pending (and in memory), so the next successful write brings the file up to date.
  void Flush() {
    if (!db_) return;
    Failure f = Exec("BEGIN IMMEDIATE");
    int rc = SQLITE_OK;
    if (f.kind == OpenResult::Ok) {
      if (rewriteAll_) {
        f = Exec("DELETE FROM prefs");
        if (f.kind == OpenResult::Ok)
          for (auto& [k, v] : values_)
            if ((rc = Write(k, &v)) != SQLITE_DONE) break;
      } else {
        for (auto& k : pending_) {
          auto it = values_.find(k);
          if ((rc = Write(k, it == values_.end() ? nullptr : &it->second)) != SQLITE_DONE) break;
        }
      }
      if (f.kind == OpenResult::Ok && (rc == SQLITE_OK || rc == SQLITE_DONE))
        f = Exec("COMMIT");
      else if (f.kind == OpenResult::Ok)
        f = {OpenResult::Unwritable, Reason(db_, rc)};
    }
    if (f.kind == OpenResult::Ok) {
      pending_.clear();
      rewriteAll_ = false;
      return;
    }
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    if (!reportedWriteFailure_) {
      reportedWriteFailure_ = true;
      Log::Error("Cannot save to the store " + path_.string() + " (" + f.reason +
                 "); changes are kept in memory and saved with the next write that succeeds");
    }
  }

  int Write(const std::string& key, const Value* v) {
    if (!v) {
      erase_.BindText(1, key);
      return erase_.Run();
    }
    upsert_.BindText(1, key);
    if (const int* i = std::get_if<int>(v))
      sqlite3_bind_int(upsert_.get(), 2, *i);
    else
      upsert_.BindText(2, std::get<std::string>(*v));
    return upsert_.Run();
  }

  fs::path path_;
  int busyTimeoutMs_;
  sqlite3* db_ = nullptr;
  Statement upsert_, erase_;
  StoreValues values_;
  std::set<std::string> pending_;
  bool rewriteAll_ = false;
  bool reportedWriteFailure_ = false;
};

}  // namespace

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& path, int busyTimeoutMs) {
  return std::make_unique<SqliteStore>(path, busyTimeoutMs);
}

}  // namespace ck
