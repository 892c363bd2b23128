// The SQLite store tells the truth about what it holds: a database of another program is moved
// aside, not taken over; values of a type the game never writes read as absent, each told once;
// a file it cannot write is known when it opens.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/PlainUser.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace fs = std::filesystem;
using namespace ck;

namespace {

struct Folder {
  Folder() {
    // mkdtemp fills in the X characters in this buffer and creates the folder, so tests running
    // side by side do not share one.
    std::string tmpl = (fs::temp_directory_path() / "ck-truth-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// Changes the file behind the store's back, through a connection of its own. A string of several
// statements runs in order. A failed ASSERT leaves only this helper, and the calling test goes on.
void Sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

std::vector<std::string> Errors(const std::vector<Log::Line>& lines) {
  std::vector<std::string> out;
  for (auto& l : lines)
    if (l.channel == Log::Channel::Error) out.push_back(l.text);
  return out;
}

std::vector<fs::path> Aside(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

TEST(StoreTruth, ADatabaseOfAnotherProgramIsMovedAsideNotTakenOver) {
  // The text in said must appear in the error line. The second case has the right table name and
  // version 1, so only its columns give it away.
  struct Case {
    const char* what;
    const char* sql;
    const char* said;
  } cases[] = {
      {"other tables", "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) VALUES('x');",
       "tables notes"},
      {"a prefs table of another shape", "CREATE TABLE prefs(a, b, c); PRAGMA user_version=1;", "not laid out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder dir;
    const fs::path file = dir.path / "cinderkeep.db";
    Sql(file, c.sql);
    const auto size = fs::file_size(file);
    Log::StartCapture();
    auto store = OpenSqliteStore(file);
    const auto errors = Errors(Log::StopCapture());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not this game's store"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.said), std::string::npos) << errors[0];
    // The name says "foreign" here, where a damaged file gets "corrupt", so the two causes can be
    // told apart in the folder.
    const auto aside = Aside(dir.path, "cinderkeep.db.foreign-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(aside[0]), size);  // kept as it was
    EXPECT_TRUE(store->IsDurable());
    EXPECT_EQ(store->KeyCount(), 0u);
    store->SetInt("Gfx", 2);
    store.reset();
    EXPECT_EQ(OpenSqliteStore(file)->GetInt("Gfx"), 2);
  }
}

TEST(StoreTruth, ValuesOfATypeTheGameNeverWritesReadAsAbsentEachToldOnce) {
  Folder dir;
  const fs::path file = dir.path / "cinderkeep.db";
  {
    auto store = OpenSqliteStore(file);
    store->SetInt("Gfx", 3);
    store->SetString("name", "Merlin");
  }
  // The store is closed by now, and plain SQL can insert types that its own setters do not offer.
  // The huge value is 2 to the power of 40, whose low 32 bits are all zero, so cutting it down to
  // an int would pass it off as 0. The edge value is the largest int and must still be read.
  Sql(file,
      "INSERT INTO prefs VALUES('real', 1.5), ('null', NULL), ('blob', x'0001'), ('huge', 1099511627776), "
      "('tiny', -1099511627776), ('edge', 2147483647)");
  Log::StartCapture();
  auto store = OpenSqliteStore(file);
  const auto errors = Errors(Log::StopCapture());
  // One line for each bad row. The edge value is in range and adds none.
  EXPECT_EQ(errors.size(), 5u);
  for (const char* key : {"real", "null", "blob", "huge", "tiny"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_EQ(store->GetInt(key, 42), 42) << key;
    EXPECT_EQ(store->GetString(key, "default"), "default") << key;
    int told = 0;
    // The quotes around the key keep it from matching the same letters elsewhere in a message.
    // Each matching line adds 1.
    for (const auto& e : errors) told += e.find(std::string("\"") + key + "\"") != std::string::npos;
    EXPECT_EQ(told, 1) << key;
  }
  EXPECT_EQ(store->GetInt("Gfx"), 3);
  EXPECT_EQ(store->GetString("name"), "Merlin");
  EXPECT_EQ(store->GetInt("edge"), 2147483647);
  // A key read as absent is simply written over.
  store->SetInt("real", 7);
  // Closing first makes the next line read the replaced row from the file.
  store.reset();
  EXPECT_EQ(OpenSqliteStore(file)->GetInt("real"), 7);
}

TEST(StoreTruth, AReadOnlyWalStoreIsToldWhenItOpensAndGetsNoJournalFiles) {
  AsPlainUser([] {
    Folder dir;
    const fs::path file = dir.path / "cinderkeep.db";
    OpenSqliteStore(file)->SetInt("kept", 3);  // written in WAL mode, as the game writes
    // SQLite removes the -wal file when the last connection closes cleanly. If one were left here,
    // the checks at the end would prove nothing.
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    // Only the file loses its write permission. The folder stays writable, so journal files could
    // be created there, and their absence below is down to how the store opens the file.
    fs::permissions(file, fs::perms::owner_read);
    Log::StartCapture();
    auto store = OpenSqliteStore(file);
    auto errors = Errors(Log::StopCapture());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("read-only"), std::string::npos) << errors[0];
    EXPECT_FALSE(store->IsDurable());
    EXPECT_EQ(store->GetInt("kept"), 3);
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));
    fs::permissions(file, fs::perms::owner_all);
  });
}

}  // namespace
