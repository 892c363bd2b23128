#pragma once
// The content loader: content paths name resources of the resource store by directory and
// file name without the extension, with "/" as separator ("Content/Levels/LEVEL7.txt" is the
// resource Content/Levels/LEVEL7). Text comes as a stream, textures through ContentManager.
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/scene/Render.h"

namespace ContentPaths {
// Every backslash becomes "/".
std::string ForwardSlashes(std::string_view path);
// The directory part, "/", and the file name without its extension (a path without a
// directory gives just the file name).
std::string ResourceName(std::string_view path);
}  // namespace ContentPaths

class TitleContainer {
 public:
  // The text resource of path as a readable stream at position 0. When there is no such
  // text resource the failure is logged and the stream is empty, so a reader sees no lines.
  static std::istringstream OpenStream(const std::string& path);
};

class ContentManager {
 public:
  ContentManager(const void* serviceProvider, std::string p) : serviceProvider(serviceProvider), p(std::move(p)) {}

  // The texture resource "Content/" + asset (backslashes become "/"), or none.
  std::shared_ptr<ck::Texture> Load(const std::string& asset);
  // The texture resource named asset, or none.
  std::shared_ptr<ck::Texture> LoadTexture(const std::string& asset);
  void Unload() {}

  const void* serviceProvider;
  std::string p;
  std::string RootDirectory;
};
