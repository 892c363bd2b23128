#pragma once
// The key-value store: integers and texts under text keys, with a presence test, like the
// preference stores of common engines. Two implementations: SQLite-backed (durable, one
// transaction per write) and in-memory (tests, replays).
//
// A key holds one value: setting an integer on a key replaces its text and the other way round.
// Keys and texts are kept byte for byte (quotes, SQL, non-ASCII, empty, long).
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ck {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  // The stored integer, or def when the key is absent or holds a text.
  virtual int GetInt(const std::string& key, int def = 0) const = 0;
  // The stored text, or def when the key is absent or holds an integer.
  virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Writes are committed as they happen; Save exists for callers that expect it.
  virtual void Save() {}
  // Every key, sorted.
  virtual std::vector<std::string> Keys() const { return {}; }
  std::size_t KeyCount() const { return Keys().size(); }
  // True when writes reach a file (false for the in-memory store and for a SQLite store that
  // fell back to memory because its file could not be written).
  virtual bool IsDurable() const { return false; }
};

std::unique_ptr<KeyValueStore> MakeMemoryStore();
// Opens (creating the file and its folder when needed) the SQLite store at path. A corrupt file
// is moved aside (to "<name>.corrupt-YYYYMMDD-HHMMSS") and an empty store starts; an unwritable
// place keeps values in memory for the run (an existing file that cannot be written still serves
// what it holds). Both log one error line. A write that fails (the file locked by another program
// for longer than busyTimeoutMs, a full disk) is logged once, kept in memory and saved with the
// next write that succeeds. Never returns null.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& path, int busyTimeoutMs = 5000);

// $XDG_DATA_HOME/cinderkeep, else ~/.local/share/cinderkeep; SetDataDir overrides it (--data-dir).
std::filesystem::path DataDir();
void SetDataDir(const std::filesystem::path& dir);
// The game's store file: cinderkeep.db in the data folder.
std::filesystem::path StorePath();

// The store the game uses (set at start; an in-memory store until then).
KeyValueStore& PlayerPrefs();
void SetPlayerPrefs(std::unique_ptr<KeyValueStore> store);

}  // namespace ck
