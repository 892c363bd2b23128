#pragma once
// Start-up of the data folder: where the store and the log live, and the game's seed.
#include <cstdint>
#include <filesystem>
#include <string>

#include "Options.h"

struct DataFolderInfo {
  std::filesystem::path storePath;
  bool durable = false;  // false: the store could not be written and lives in memory
  uint64_t seed = 0;
};

// Applies --data-dir, sends the log to cinderkeep.log there, opens the store there as the
// game's PlayerPrefs and seeds the game's random numbers (--seed, else from the clock; a replay
// always uses --seed's value, 0 when it is not given).
DataFolderInfo OpenDataFolder(const AppOptions& opt, bool replay = false);
// One line for the terminal: where the store is and what it holds.
std::string DescribeStore(const DataFolderInfo& info);
