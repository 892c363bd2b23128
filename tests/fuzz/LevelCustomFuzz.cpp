// The level text as the custom map is read (split into lines, filled up to 90 lines).
#include "FuzzTarget.h"
#include "world/Level.h"
#include "world/LevelText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Level level;
  try {
    level.ParseCustomMap(FuzzText(data, size));
  } catch (const LevelFormatError&) {
    return 0;
  }
  level.ConvertToArray();
  for (int x = 0; x < Level::Columns; ++x)
    for (int y = 0; y < Level::Rows; ++y) (void)level.GetConvertedValue4(x, y);
  return 0;
}
