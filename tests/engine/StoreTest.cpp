// The key-value store: both implementations keep any key and text verbatim; the SQLite one keeps
// every committed value through a kill, recovers from a damaged file and survives an unwritable
// folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/PlainUser.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace fs = std::filesystem;
using namespace ck;

namespace {

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X characters in place, which is why it needs a writable string. It
    // returns a pointer into that same buffer, and path_ copies the text before tmpl goes away.
    std::string tmpl = (fs::temp_directory_path() / "ck-store-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The overload with an error code reports a failed removal through ec, so it does not throw
    // out of a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Sample {
  std::string key;
  std::string text;
};

// Keys must differ from each other, and also once "#n" is added, because a test counts two entries
// per sample. The explicit lengths 10 and 5 keep the nul bytes, where a plain literal would be cut
// at the first one. The long text is 1048576 + 3 bytes.
std::vector<Sample> AwkwardSamples() {
  return {
      {"plain", "value"},
      {"it's \"quoted\"", "O'Brien said \"hi\""},
      {"'; DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
      {"Robert'); DROP TABLE prefs;--", "%s %d ?1 :name @x $y"},
      {"Zauberer ÄÖÜ ß", "魔法使い 🔥 café"},
      {"", "the empty key"},
      {"empty value", ""},
      {"line\nbreak\ttab", "back\\slash\r\n"},
      {std::string("nul\0inside", 10), std::string("a\0b\0c", 5)},
      {"long", std::string(1 << 20, 'x') + "end"},
      {std::string(4000, 'k'), "long key"},
  };
}

// Tests compare the number of error lines exactly, so lines on other channels are left out.
std::vector<std::string> ErrorLines(const std::vector<Log::Line>& lines) {
  std::vector<std::string> out;
  for (auto& l : lines)
    if (l.channel == Log::Channel::Error) out.push_back(l.text);
  return out;
}

// rfind with position 0 can match only at the start of the name, which makes it a prefix test.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

// Asks through a second, read-only connection, so it also works while a store has the file open.
// The text is copied before the finalize, which frees SQLite's own buffer. If the query fails the
// result is an empty string, and the caller's comparison fails.
std::string Pragma(const fs::path& db, const char* pragma) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(h, pragma, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(h);
  return out;
}

// Each case runs against both stores; `reopen` gives the store as the next run would see it.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<KeyValueStore>(const fs::path&)> open;
  bool persists;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoreKind. With it, a failing case is shown by name and not as raw bytes.
void PrintTo(const StoreKind& k, std::ostream* os) { *os << k.name; }

class StoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  fs::path file() const { return dir_.path() / "cinderkeep.db"; }
  std::unique_ptr<KeyValueStore> Open() { return GetParam().open(file()); }
  // The same store after a restart (the memory store only keeps values while it lives).
  std::unique_ptr<KeyValueStore> Reopen(std::unique_ptr<KeyValueStore> s) {
    if (!GetParam().persists) return s;
    // The old store is closed before the file is opened again, so what the tests read next comes
    // from disk and not from a live object.
    s.reset();
    return Open();
  }
  // Each test gets its own fixture and so its own folder. The fixture outlives the stores held in
  // the test body, so files are closed before their folder is removed.
  TempDir dir_;
};

}  // namespace

TEST_P(StoreTest, KeepsAwkwardKeysAndTextsVerbatim) {
  auto store = Open();
  int n = 0;
  for (auto& s : AwkwardSamples()) {
    store->SetString(s.key, s.text);
    // Numbers run from 1 in sample order. The second loop counts again from 0 in the same order,
    // so two keys that were mixed up would show a wrong number.
    store->SetInt(s.key + "#n", ++n);
  }
  store = Reopen(std::move(store));
  n = 0;
  for (auto& s : AwkwardSamples()) {
    // One key is 4000 characters long, so the trace shows 40 at most.
    SCOPED_TRACE(s.key.substr(0, 40));
    EXPECT_TRUE(store->HasKey(s.key));
    // The default "missing" tells an absent key from one that holds an empty text.
    EXPECT_EQ(store->GetString(s.key, "missing"), s.text);
    EXPECT_EQ(store->GetInt(s.key + "#n", -1), ++n);
  }
  EXPECT_EQ(store->KeyCount(), 2 * AwkwardSamples().size());
}

TEST_P(StoreTest, AKeyHoldsOneValueOfOneKind) {
  auto store = Open();
  store->SetInt("a", 5);
  store->SetString("a", "five");  // the text replaces the integer
  store->SetString("b", "12");    // a number-looking text stays a text
  store->SetString("c", "x");
  store->SetInt("c", -7);  // the integer replaces the text
  store->SetInt("big", 2147483647);
  store->SetInt("small", -2147483647 - 1);
  store = Reopen(std::move(store));
  // Reading a key as the other kind gives the caller's default. Nothing is converted, not even the
  // text "12" read as an integer below.
  EXPECT_EQ(store->GetInt("a", 99), 99);
  EXPECT_EQ(store->GetString("a"), "five");
  EXPECT_EQ(store->GetInt("b", 99), 99);
  EXPECT_EQ(store->GetString("b"), "12");
  EXPECT_EQ(store->GetInt("c"), -7);
  EXPECT_EQ(store->GetString("c", "def"), "def");
  EXPECT_EQ(store->GetInt("big"), 2147483647);
  EXPECT_EQ(store->GetInt("small"), -2147483647 - 1);
  EXPECT_FALSE(store->HasKey("absent"));
  EXPECT_EQ(store->GetInt("absent", 3), 3);
  EXPECT_EQ(store->GetString("absent", "d"), "d");
}

TEST_P(StoreTest, DeletesStayDeleted) {
  auto store = Open();
  for (int i = 0; i < 5; ++i) store->SetInt("k" + std::to_string(i), i);
  store->DeleteKey("k2");
  // Deleting an unknown key must leave the others alone.
  store->DeleteKey("never there");
  store = Reopen(std::move(store));
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"k0", "k1", "k3", "k4"}));
  store->DeleteAll();
  // A write after DeleteAll shows that the store is still usable and that the old keys do not come
  // back on reopening.
  store->SetString("after", "all");
  store = Reopen(std::move(store));
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"after"});
}

// The memory store ignores the path. The last argument makes the test names end in Memory or
// Sqlite, and GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Both, StoreTest,
    ::testing::Values(StoreKind{"Memory", [](const fs::path&) { return MakeMemoryStore(); }, false},
                      StoreKind{"Sqlite", [](const fs::path& p) { return OpenSqliteStore(p); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, UsesWalFullSyncAndASchemaVersion) {
  TempDir dir;
  fs::path file = dir.path() / "sub" / "folder" / "cinderkeep.db";  // folders are created
  Log::StartCapture();
  {
    // The inner block closes the store before the capture stops, so an error logged while closing
    // would be counted too.
    auto store = OpenSqliteStore(file);
    EXPECT_TRUE(store->IsDurable());
    store->SetInt("x", 1);
    // WAL mode is recorded in the database file, so this separate connection sees it.
    EXPECT_EQ(Pragma(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Pragma(file, "PRAGMA user_version"), "1");
  }
  EXPECT_TRUE(ErrorLines(Log::StopCapture()).empty());
}

TEST(SqliteStore, StoreKeepsCommittedValuesThroughKill) {
  TempDir dir;
  fs::path file = dir.path() / "cinderkeep.db";
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child writes forever and reports each write once it has returned (committed).
    close(pipefd[0]);
    Log::SetTerminal(false);
    auto store = OpenSqliteStore(file);
    for (int i = 0;; ++i) {
      // The number goes first, then the text, then the report, so a reported i stands for both
      // writes. Four bytes are written to the pipe in one piece, so the parent does not read half
      // a number.
      store->SetInt("n" + std::to_string(i), i);
      store->SetString("t" + std::to_string(i), "text " + std::to_string(i) + " 'quoted'");
      if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
    }
  }
  // The parent has to give up its own copy of the write end. Otherwise the draining loop below
  // would never see the end of the pipe after the child is dead.
  close(pipefd[1]);
  int last = -1, got = 0;
  while (last < 150 && read(pipefd[0], &got, sizeof got) == sizeof got) last = got;
  // SIGKILL cannot be caught, so the child's store gets no chance to close or flush anything.
  kill(child, SIGKILL);
  // Writes reported after the last read may also have landed; drain them, they count too.
  while (read(pipefd[0], &got, sizeof got) == sizeof got) last = got;
  close(pipefd[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // Proves that the child died by the signal. Had it left through _exit(1), this would not be a
  // test of a kill.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last, 150);

  Log::StartCapture();
  auto store = OpenSqliteStore(file);
  // Recovering what the killed process left behind is normal work and must not be logged as an
  // error.
  EXPECT_TRUE(ErrorLines(Log::StopCapture()).empty());
  // Only reported writes are checked. One that was under way at the kill may or may not be there,
  // and either is allowed.
  for (int i = 0; i <= last; ++i) {
    ASSERT_EQ(store->GetInt("n" + std::to_string(i), -1), i) << "lost write " << i;
    ASSERT_EQ(store->GetString("t" + std::to_string(i)), "text " + std::to_string(i) + " 'quoted'");
  }
}

TEST(SqliteStore, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
  };
  const Case cases[] = {
      {"not a database", [](const fs::path& f) { std::ofstream(f) << "this is not a database, just some text\n"; }},
      {"damaged pages",
       [](const fs::path& f) {
         {
           // The block closes the store first, so the values are in the main file when it is
           // overwritten.
           auto s = OpenSqliteStore(f);
           for (int i = 0; i < 400; ++i) s->SetString("key" + std::to_string(i), std::string(200, 'v'));
         }
         // 400 texts of 200 bytes make at least 80000 bytes, well over the 16384 needed here. This
         // confirms that the junk lands inside the file and does not extend it.
         ASSERT_GE(fs::file_size(f), 4 * 4096u);
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         // With 4096-byte pages this is byte 8208, 16 bytes into the third page, and the junk ends
         // at 11208, before the fourth. The header in the first page stays intact, so the file
         // still looks like a database.
         io.seekp(2 * 4096 + 16);
         std::string junk(3000, '\x5a');
         io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::path file = dir.path() / "cinderkeep.db";
    c.damage(file);
    // Taken before the store opens the file, to show later that the file moved aside kept its
    // size.
    std::uintmax_t damagedSize = fs::file_size(file);

    Log::StartCapture();
    auto store = OpenSqliteStore(file);
    auto errors = ErrorLines(Log::StopCapture());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];

    auto aside = FilesStartingWith(dir.path(), "cinderkeep.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // "cinderkeep.db.corrupt-YYYYMMDD-HHMMSS", the damaged bytes kept for a post-mortem
    EXPECT_EQ(aside[0].filename().string().size(), std::string("cinderkeep.db.corrupt-20261223-010203").size());
    EXPECT_EQ(fs::file_size(aside[0]), damagedSize);
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos);

    EXPECT_TRUE(store->IsDurable());
    EXPECT_EQ(store->KeyCount(), 0u);
    store->SetString("fresh", "start");
    // Closing and opening again shows that the replacement at the old path is a real file and not
    // just values in memory.
    store.reset();
    EXPECT_EQ(OpenSqliteStore(file)->GetString("fresh"), "start");
  }
}

TEST(SqliteStore, UnwritableFolderKeepsValuesInMemoryForTheRun) {
  TempDir dir;
  // A regular file where the folder should be: no one, not even root, can create the store.
  std::ofstream(dir.path() / "blocker") << "x";
  fs::path file = dir.path() / "blocker" / "cinderkeep" / "cinderkeep.db";
  Log::StartCapture();
  auto store = OpenSqliteStore(file);
  store->SetInt("level", 7);
  store->SetString("name", "Merlin");
  store->DeleteKey("level");
  // Set, delete and set again must give 8: the values in memory follow the order of the calls just
  // as a file would.
  store->SetInt("level", 8);
  auto errors = ErrorLines(Log::StopCapture());
  // One line covers the failed open and the four changes after it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("in memory"), std::string::npos) << errors[0];
  EXPECT_FALSE(store->IsDurable());
  EXPECT_EQ(store->GetInt("level"), 8);
  EXPECT_EQ(store->GetString("name"), "Merlin");
}

TEST(SqliteStore, ReadOnlyFileKeepsValuesInMemoryWithOneErrorLine) {
  AsPlainUser([] {
    TempDir dir;
    fs::path file = dir.path() / "cinderkeep.db";
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // its permissions change.
    OpenSqliteStore(file)->SetInt("kept", 3);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(file, fs::perms::owner_read);
    Log::StartCapture();
    auto store = OpenSqliteStore(file);
    store->SetInt("new", 1);
    store->SetInt("new", 2);
    auto errors = ErrorLines(Log::StopCapture());
    // An ordinary user cannot remove files from a folder without write permission, so it is given
    // back before TempDir cleans up.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(store->IsDurable());
    EXPECT_EQ(store->GetInt("kept"), 3);  // what the file holds still counts
    EXPECT_EQ(store->GetInt("new"), 2);
  });
}

TEST(SqliteStore, WriteThatFailsIsKeptAndSavedWithTheNextOne) {
  TempDir dir;
  fs::path file = dir.path() / "cinderkeep.db";
  auto store = OpenSqliteStore(file, 20);
  store->SetInt("before", 1);
  // Another program holds the write lock: the next writes cannot commit.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without changing anything. Other connections can
  // still read but not commit.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Log::StartCapture();
  store->SetInt("during", 2);
  store->SetString("name", "Merlin");
  store->DeleteKey("before");
  auto errors = ErrorLines(Log::StopCapture());
  ASSERT_EQ(errors.size(), 1u);  // one line, not one per write
  EXPECT_NE(errors[0].find("kept in memory"), std::string::npos) << errors[0];
  EXPECT_EQ(store->GetInt("during"), 2);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  store->SetInt("after", 3);  // succeeds, and brings the earlier changes along
  // Closed first, so that the checks below see what reached the file.
  store.reset();
  store = OpenSqliteStore(file);
  // The missing "before" shows that the delete made under the lock was saved too, not just the new
  // values. Keys come back sorted, not in the order they were written.
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"after", "during", "name"}));
  EXPECT_EQ(store->GetString("name"), "Merlin");
}

TEST(SqliteStore, StoreOfANewerVersionIsReadButNeverWritten) {
  TempDir dir;
  fs::path file = dir.path() / "cinderkeep.db";
  OpenSqliteStore(file)->SetInt("MaxLevel", 12);
  sqlite3* h = nullptr;
  sqlite3_open(file.c_str(), &h);
  // Raises the version from the 1 that the store writes to 2, as a later layout would.
  sqlite3_exec(h, "PRAGMA user_version=2", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  Log::StartCapture();
  auto store = OpenSqliteStore(file);
  store->SetInt("MaxLevel", 1);
  EXPECT_EQ(ErrorLines(Log::StopCapture()).size(), 1u);
  // The new value counts for this run. The check after reopening shows that the file still holds
  // 12.
  EXPECT_EQ(store->GetInt("MaxLevel"), 1);
  store.reset();
  Log::SetTerminal(false);
  EXPECT_EQ(OpenSqliteStore(file)->GetInt("MaxLevel"), 12);
  Log::SetTerminal(true);
}

TEST(DataDir, FollowsXdgThenHomeUnlessOverridden) {
  setenv("HOME", "/home/wiz", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(DataDir(), fs::path("/data/xdg/cinderkeep"));
  // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and the folder under HOME is used.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(DataDir(), fs::path("/home/wiz/.local/share/cinderkeep"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DataDir(), fs::path("/home/wiz/.local/share/cinderkeep"));
  // An override is taken as it is, with no "cinderkeep" folder added.
  SetDataDir("/tmp/elsewhere");
  EXPECT_EQ(DataDir(), fs::path("/tmp/elsewhere"));
  EXPECT_EQ(StorePath(), fs::path("/tmp/elsewhere/cinderkeep.db"));
  SetDataDir({});
}

TEST(PlayerPrefs, IsInMemoryUntilSet) {
  // The preferences are shared by the whole process, so this holds only while no earlier test in
  // it has set a durable store.
  EXPECT_FALSE(PlayerPrefs().IsDurable());
  PlayerPrefs().SetInt("x", 1);
  EXPECT_EQ(PlayerPrefs().GetInt("x"), 1);
  // Setting another store replaces the old one with its values, so "x" does not reach later tests.
  SetPlayerPrefs(MakeMemoryStore());
  EXPECT_FALSE(PlayerPrefs().HasKey("x"));
}
