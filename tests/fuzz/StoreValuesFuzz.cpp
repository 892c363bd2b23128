// The store's file and the values in it: the input is written as the store file, which is
// opened (checked, moved aside when damaged or foreign) and read key by key.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = [] {
    ck::Log::SetTerminal(false);
    fs::path d = fs::temp_directory_path() / ("ck-fuzz-store-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  const fs::path file = dir / "cinderkeep.db";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto store = ck::OpenSqliteStore(file, 0);
  for (const std::string& key : store->Keys()) {
    (void)store->GetInt(key, -1);
    (void)store->GetString(key, "");
  }
  store->SetInt("fuzz", 1);
  if (store->GetInt("fuzz", 0) != 1) __builtin_trap();
  return 0;
}
