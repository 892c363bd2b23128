// The editor's level file (".lvl"): the record stream around one layered level text. A refusal
// says why; what it accepts, written again, reads back as the same text. (Byte for byte it may
// differ: a length written with a redundant 7-bit group, 0x80 0x00 for 0, is read too.)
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
  std::string again;
  if (!DecodeLevelFile(EncodeLevelFile(text), again, reason) || again != text) __builtin_trap();
  return 0;
}
