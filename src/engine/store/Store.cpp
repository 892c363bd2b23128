// The data folder and the game-wide store.
#include "engine/store/Store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/RunReset.h"

namespace ck {
namespace {
std::filesystem::path& DataDirOverride() {
  static std::filesystem::path dir;
  return dir;
}
std::unique_ptr<KeyValueStore>& Prefs() {
  static std::unique_ptr<KeyValueStore> store = MakeMemoryStore();
  return store;
}
std::filesystem::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return std::filesystem::current_path();
}
}  // namespace

std::filesystem::path DataDir() {
  if (!DataDirOverride().empty()) return DataDirOverride();
  // XDG: a relative XDG_DATA_HOME is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "cinderkeep";
  return HomeDir() / ".local" / "share" / "cinderkeep";
}

void SetDataDir(const std::filesystem::path& dir) { DataDirOverride() = dir; }

std::filesystem::path StorePath() { return DataDir() / "cinderkeep.db"; }

KeyValueStore& PlayerPrefs() { return *Prefs(); }

void SetPlayerPrefs(std::unique_ptr<KeyValueStore> store) { Prefs() = store ? std::move(store) : MakeMemoryStore(); }

namespace {
// A new run starts on an empty store in memory.
const RunReset kRunReset{"PlayerPrefs", [] { SetPlayerPrefs(MakeMemoryStore()); }, ResetPhase::Services};
}  // namespace

}  // namespace ck
