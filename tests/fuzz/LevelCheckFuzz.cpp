// The level checker and the level tool's dump: a level text, optionally followed by a colour
// text after a NUL byte; the first byte chooses the custom-map reading.
#include <string>

#include "FuzzTarget.h"
#include "engine/core/Log.h"
#include "world/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (ck::Log::SetTerminal(false), true);
  (void)quiet;
  if (size == 0) return 0;
  const bool custom = data[0] & 1;
  std::string_view rest = FuzzText(data + 1, size - 1);
  std::string_view level = rest;
  std::string colour;
  const bool hasColour = rest.find('\0') != std::string_view::npos;
  if (hasColour) {
    level = rest.substr(0, rest.find('\0'));
    colour = std::string(rest.substr(rest.find('\0') + 1));
  }
  (void)CheckLevelText(level, custom, hasColour ? &colour : nullptr);
  bool ok = false;
  (void)DumpLevelJson(level, hasColour ? &colour : nullptr, custom, ok);
  if (hasColour) (void)CheckColourText(colour);
  return 0;
}
