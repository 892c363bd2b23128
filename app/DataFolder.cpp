/*
 * Sets up a run's folder, log file, store and seed in that order, so that the seed line can reach
 * the log file, and leaves the store as the global player prefs that DescribeStore counts later.
 */
#include "DataFolder.h"

#include <chrono>
#include <random>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Resources.h"
#include "engine/store/Store.h"

DataFolderInfo OpenDataFolder(const AppOptions& opt, bool replay) {
  DataFolderInfo info;
  if (!opt.dataDir.empty()) ck::SetDataDir(std::filesystem::absolute(opt.dataDir));
  std::error_code ec;
  std::filesystem::create_directories(ck::DataDir(), ec);  // the store reports a folder it cannot use
  if (!ec) ck::Log::SetFile(ck::DataDir() / "cinderkeep.log");
  info.storePath = ck::StorePath();
  ck::SetPlayerPrefs(ck::OpenSqliteStore(info.storePath));
  info.durable = ck::PlayerPrefs().IsDurable();

  if (opt.seedGiven || replay) {
    info.seed = opt.seed;
  } else {
    std::random_device rd;
    // Each rd() call gives 32 bits, one for the high half and one for the low, and the clock is
    // mixed in on top. The cast must come first: a 32-bit value cannot be shifted by 32.
    info.seed = (static_cast<uint64_t>(rd()) << 32) ^ rd() ^
                static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  ck::SeedGameRandom(info.seed);
  ck::Log::Info("seed " + std::to_string(info.seed) + (opt.seedGiven ? " (from --seed)" : ""));
  ck::Log::Info("content from " + ck::Resources::ContentRoot().string());
  return info;
}

std::string DescribeStore(const DataFolderInfo& info) {
  size_t keys = ck::PlayerPrefs().KeyCount();
  std::string held = std::to_string(keys) + (keys == 1 ? " key" : " keys");
  if (!info.durable) return "store " + info.storePath.string() + " cannot be written; " + held + " kept in memory";
  return "store " + info.storePath.string() + " holds " + held;
}
