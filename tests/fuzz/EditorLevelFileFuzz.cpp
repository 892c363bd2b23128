// The editor's level file (".lvl"): the record stream around one layered level text. What it
// accepts must be exactly what it writes: decoding and encoding again gives the same bytes.
#include <string>

#include "FuzzTarget.h"
#include "editor/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = FuzzText(data, size);
  std::string text, reason;
  if (!DecodeLevelFile(bytes, text, reason)) {
    if (reason.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (EncodeLevelFile(text) != bytes) __builtin_trap();
  return 0;
}
