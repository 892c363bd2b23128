// The level text as a level file is read (lines of equal length, a byte-order mark allowed).
#include "FuzzTarget.h"
#include "world/Level.h"
#include "world/LevelText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Level level;
  try {
    level.ParseFile(FuzzText(data, size));
  } catch (const LevelFormatError&) {
    return 0;
  }
  level.ConvertToArray();
  level.ConvertToDictionay();
  for (int x = 0; x < Level::Columns; ++x)
    for (int y = 0; y < Level::Rows; ++y) (void)level.GetFloorValue2(x, y);
  return 0;
}
