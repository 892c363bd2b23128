// The colour file: colour letters, lines as long as the first.
#include "FuzzTarget.h"
#include "engine/core/Log.h"
#include "world/LevelColour.h"
#include "world/LevelText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (ck::Log::SetTerminal(false), true);
  (void)quiet;
  LevelColour colour;
  try {
    colour.Load(FuzzText(data, size));
  } catch (const LevelFormatError&) {
    return 0;
  }
  colour.ConvertToArray();
  colour.ConvertToDictionay();
  return 0;
}
