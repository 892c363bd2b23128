// The editor's layered level text: layer blocks of rows of decimal cell values. Whatever it
// reads, cells inside a grid written out again read back as the same grid.
#include <string>

#include "FuzzTarget.h"
#include "editor/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LevelGrid grid(24, 24, 4);
  ReadLayeredLevelText(FuzzText(data, size), [&](int value, int x, int y, int layer) {
    if (grid.Valid(x, y, layer)) grid.at(x, y, layer) = value;
  });
  LevelGrid again(24, 24, 4);
  const LayeredTextReport report =
      ReadLayeredLevelText(LayeredLevelText(grid), [&](int value, int x, int y, int layer) {
        if (again.Valid(x, y, layer)) again.at(x, y, layer) = value;
      });
  if (report.badLayers != 0 || report.badElements != 0 || !(again == grid)) __builtin_trap();
  return 0;
}
