/*
 * Turns content paths into resource names and fetches text and textures under them. OpenStream
 * drops the extension through ResourceName, while texture names keep theirs; Load also turns the
 * slashes and adds the "Content/" prefix before it hands over to LoadTexture.
 */
#include "audio/Content.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace ContentPaths {

std::string ForwardSlashes(std::string_view path) {
  std::string s(path);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string ResourceName(std::string_view path) {
  std::string s = ForwardSlashes(path);
  size_t slash = s.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : s.substr(0, slash);
  std::string file = slash == std::string::npos ? s : s.substr(slash + 1);
  size_t dot = file.rfind('.');
  // Only the last extension goes, and a leading dot is no extension: "a\b.tar.gz" gives "a/b.tar",
  // ".txt" stays whole. Dots in directory names are untouched, as only the file part is searched.
  if (dot != std::string::npos && dot > 0) file.resize(dot);
  return dir.empty() ? file : dir + "/" + file;
}

}  // namespace ContentPaths

std::istringstream TitleContainer::OpenStream(const std::string& path) {
  std::istringstream stream;
  const std::string name = ContentPaths::ResourceName(path);
  std::optional<std::string> text = ck::Resources::LoadText(name);
  if (!text) {
    ck::Log::Error("Could not open \"" + path + "\": there is no text resource \"" + name + "\".");
    return stream;
  }
  stream.str(*text);  // the text's bytes as they are (UTF-8), read from the start
  return stream;
}

std::shared_ptr<ck::Texture> ContentManager::Load(const std::string& asset) {
  return LoadTexture("Content/" + ContentPaths::ForwardSlashes(asset));
}

std::shared_ptr<ck::Texture> ContentManager::LoadTexture(const std::string& asset) {
  return ck::Resources::Load<ck::Texture>(asset);
}
