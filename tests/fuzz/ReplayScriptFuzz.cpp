// The replay's input script: "<tick> <press|release> <key>" lines.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "game/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ReplayEvent> events;
  std::string error;
  const bool ok = ParseReplayScript(std::string(FuzzText(data, size)), events, error);
  // A refusal names its line and echoes at most 80 characters of it (a control byte is four
  // once escaped), never a control byte itself.
  if (!ok && (error.rfind("line ", 0) != 0 || error.size() > 400 + 4 * 80)) __builtin_trap();
  for (char c : error)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
  return 0;
}
