// Key annotations and their pairing: a level file's keys, doors, teleporters, portals,
// switches, ghosts and candles, linked as the level start links them.
#include "FuzzTarget.h"
#include "world/KeyLinks.h"
#include "world/Level.h"
#include "world/LevelKeys.h"
#include "world/LevelText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte chooses the mode, so both readings of the annotations are searched.
  if (size == 0) return 0;
  const bool custom = data[0] & 1;
  Level level;
  try {
    if (custom)
      level.ParseCustomMap(FuzzText(data + 1, size - 1));
    else
      level.ParseFile(FuzzText(data + 1, size - 1));
  } catch (const LevelFormatError&) {
    return 0;
  }
  LevelKeys keys;
  BuildKeyLinks(level.listKey, keys);
  (void)keys.AllValues();
  keys.ConvertToDictionay();
  return 0;
}
