// cinderkeep-icon: draws the game's icon to PNG files, one per size.
//   cinderkeep-icon OUT_DIR SIZE...   writes OUT_DIR/cinderkeep-SIZE.png
// scripts/icons.sh runs it to refresh the icons under dist/icons.
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/Content.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: cinderkeep-icon OUT_DIR SIZE...\n", stderr);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    long size = std::strtol(argv[i], &end, 10);
    if (*argv[i] == '\0' || *end != '\0' || size < 16 || size > 1024) {
      std::fprintf(stderr, "cinderkeep-icon: \"%s\" is not a size from 16 to 1024\n", argv[i]);
      return 2;
    }
    auto tex = content::IconPicture(static_cast<int>(size));
    const std::string file = (out / ("cinderkeep-" + std::to_string(size) + ".png")).string();
    if (!stbi_write_png(file.c_str(), tex->width, tex->height, 4, tex->rgba.data(), tex->width * 4)) {
      std::fprintf(stderr, "cinderkeep-icon: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%s\n", file.c_str());
  }
  return 0;
}
