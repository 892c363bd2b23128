/*
 * Everything lives in one registry object reached through R(): tables of prefab factories, assets,
 * asset factories and texts, a cache of disk look-ups and the content root. Registration fills the
 * tables, and Instantiate, LoadAsset and LoadText read them by path. Exists and LoadText go on to
 * the disk when the tables have no entry, and both get the file name from ContentFile, so they
 * agree on which file a path means.
 */
#include "engine/scene/Resources.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "engine/core/RunReset.h"
#include "engine/scene/Scene.h"

namespace ck {
namespace {
struct Registry {
  std::unordered_map<std::string, Resources::PrefabFactory> prefabs;
  std::unordered_map<std::string, std::shared_ptr<Asset>> assets;
  std::unordered_map<std::string, Resources::AssetFactory> lazyAssets;
  std::unordered_map<std::string, std::string> texts;
  std::unordered_map<std::string, bool> fileExists;  // cache of disk look-ups
  std::filesystem::path contentRoot = Resources::DefaultContentRoot();
};
Registry& R() {
  // Built on the first call, so a registration made by another file's static initialiser finds it
  // ready.
  static Registry r;
  return r;
}
std::string LastPart(const std::string& path) {
  size_t s = path.find_last_of('/');
  return s == std::string::npos ? path : path.substr(s + 1);
}
}  // namespace

void Resources::RegisterPrefab(const std::string& path, PrefabFactory factory) {
  R().prefabs[path] = std::move(factory);
}
void Resources::RegisterAsset(const std::string& path, std::shared_ptr<Asset> asset) {
  // A path is kept in one of the two asset tables, so the last registration wins. LoadAsset looks
  // in assets first: an old entry left there would hide a newly registered factory.
  R().lazyAssets.erase(path);
  R().assets[path] = std::move(asset);
}
void Resources::RegisterLazyAsset(const std::string& path, AssetFactory make) {
  R().assets.erase(path);
  R().lazyAssets[path] = std::move(make);
}
void Resources::RegisterText(const std::string& path, std::string text) { R().texts[path] = std::move(text); }
void Resources::Unregister(const std::string& path) {
  R().prefabs.erase(path);
  R().assets.erase(path);
  R().lazyAssets.erase(path);
  R().texts.erase(path);
  // Makes the next Exists ask the disk again.
  R().fileExists.erase(path);
}

bool Resources::IsPrefab(const std::string& path) { return R().prefabs.count(path) != 0; }

bool Resources::Exists(const std::string& path) {
  Registry& r = R();
  if (r.prefabs.count(path) || r.assets.count(path) || r.lazyAssets.count(path) || r.texts.count(path)) return true;
  auto it = r.fileExists.find(path);
  // The first disk answer is kept, yes or no. A file created after a "no" still reads as absent
  // here until Unregister, SetContentRoot or Clear drops the entry; LoadText does not consult this
  // cache.
  if (it != r.fileExists.end()) return it->second;
  std::filesystem::path f = ContentFile(path);
  std::error_code ec;
  bool ok = !f.empty() && std::filesystem::is_regular_file(f, ec);
  r.fileExists[path] = ok;
  return ok;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  auto it = R().prefabs.find(path);
  if (it == R().prefabs.end()) return nullptr;
  GameObject* root = GameObject::Create(LastPart(path), parent);
  it->second(*root);
  return root;
}

std::shared_ptr<Asset> Resources::LoadAsset(const std::string& path) {
  Registry& r = R();
  auto it = r.assets.find(path);
  if (it != r.assets.end()) return it->second;
  auto lz = r.lazyAssets.find(path);
  if (lz == r.lazyAssets.end()) return nullptr;
  // The factory is moved out and its entry erased before it runs, because it may register or load
  // other resources and a rehash would invalidate lz. While it runs the path is in neither table,
  // so a nested load of the same path returns nullptr instead of recursing.
  AssetFactory make = std::move(lz->second);
  r.lazyAssets.erase(lz);
  std::shared_ptr<Asset> made = make ? make() : nullptr;
  // A null result is stored too: the factory is not run again, and Exists still says true.
  r.assets[path] = made;
  return made;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto it = R().texts.find(path);
  if (it != R().texts.end()) return it->second;
  std::filesystem::path f = ContentFile(path);
  if (f.empty()) return std::nullopt;
  std::ifstream in(f, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // The bytes come back unchanged, line endings included; an empty file gives an empty string, not
  // nullopt.
  ss << in.rdbuf();
  return ss.str();
}

std::filesystem::path Resources::ContentFile(std::string_view path, std::string_view extension) {
  std::string p(path);
  if (p.rfind("Content/", 0) == 0 || p.rfind("content/", 0) == 0) p = p.substr(8);
  if (p.empty()) return {};
  // Nothing outside the content folder: no absolute paths, no "..", no empty parts.
  std::filesystem::path out = R().contentRoot;
  size_t start = 0;
  while (true) {
    size_t slash = p.find('/', start);
    std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Tested before the extension is added, so "Levels/.." is refused rather than becoming a file
    // name. An empty part comes from a leading, doubled or trailing slash: "/a" starts with one.
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos ||
        part.find('\0') != std::string::npos)
      return {};
    if (slash == std::string::npos) {
      out /= part + std::string(extension);
      break;
    }
    // The cast matters: tolower is undefined for negative char values.
    for (auto& ch : part) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    out /= part;
    start = slash + 1;
  }
  return out;
}

std::filesystem::path Resources::DefaultContentRoot() {
  // An installed game keeps its content beside the program (bin/../share/cinderkeep/content);
  // a program run from its build folder reads the source tree's.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) {
    std::filesystem::path installed = (exe.parent_path() / CK_INSTALLED_CONTENT_DIR).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  return CK_CONTENT_DIR;
}

void Resources::SetContentRoot(const std::filesystem::path& root) {
  // Cached answers belong to the old root, so they go with it.
  R().contentRoot = root;
  R().fileExists.clear();
}
const std::filesystem::path& Resources::ContentRoot() { return R().contentRoot; }

// Empties the tables and the look-up cache but keeps the content root.
void Resources::Clear() {
  Registry& r = R();
  r.prefabs.clear();
  r.assets.clear();
  r.lazyAssets.clear();
  r.texts.clear();
  r.fileExists.clear();
}

// A path registered as both prefab and text counts twice; files on disk do not count.
size_t Resources::Count() { return R().prefabs.size() + R().assets.size() + R().lazyAssets.size() + R().texts.size(); }

namespace {
const RunReset kRunReset{"Resources", &Resources::Clear, ResetPhase::Engine};
}  // namespace

}  // namespace ck
