// The replay's input script: "<tick> <press|release> <key>" lines.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "game/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ReplayEvent> events;
  std::string error;
  const bool ok = ParseReplayScript(std::string(FuzzText(data, size)), events, error);
  // A refusal names its line and never echoes more than a short excerpt of it.
  if (!ok && (error.rfind("line ", 0) != 0 || error.size() > 400)) __builtin_trap();
  return 0;
}
