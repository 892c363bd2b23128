#pragma once
// The resource registry: resource paths ("Prefabs/Tiles1/red/floor47", "Content/Sounds/HIT",
// "Content/Levels/LEVEL7") mapped to prefab factories and data. Text resources fall back to the
// content folder on disk.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"

namespace ck {

class Resources {
 public:
  // Builds the object tree of a prefab under the given (new) root object.
  using PrefabFactory = std::function<void(GameObject& root)>;

  static void RegisterPrefab(const std::string& path, PrefabFactory factory);
  static void RegisterAsset(const std::string& path, std::shared_ptr<Asset> asset);
  // An asset made the first time it is loaded (sounds, music, pictures: cheap start-up). It
  // exists from registration on; the made asset is kept.
  using AssetFactory = std::function<std::shared_ptr<Asset>()>;
  static void RegisterLazyAsset(const std::string& path, AssetFactory make);
  static void RegisterText(const std::string& path, std::string text);
  static void Unregister(const std::string& path);

  // A hash look-up over prefabs, assets and registered texts; text files on disk count too.
  static bool Exists(const std::string& path);
  static bool IsPrefab(const std::string& path);

  // Creates the prefab's objects under parent (nullptr: the active scene's root). The root
  // is named after the last part of the path. nullptr when there is no such prefab.
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);

  template <typename T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(LoadAsset(path));
  }
  static std::shared_ptr<Asset> LoadAsset(const std::string& path);

  // A text resource: registered text first, then the file of ContentFile(path).
  static std::optional<std::string> LoadText(const std::string& path);

  // The one rule from resource path to a file: "Content/Levels/LEVEL7" ->
  // <content root>/levels/LEVEL7.txt (the folders lower-cased, the file name kept).
  static std::filesystem::path ContentFile(std::string_view path, std::string_view extension = ".txt");
  // The content folder of an installed game, relative to the program (CK_INSTALLED_CONTENT_DIR
  // from the program's folder) when it is there; else the one the program was built with.
  static std::filesystem::path DefaultContentRoot();
  static void SetContentRoot(const std::filesystem::path& root);
  static const std::filesystem::path& ContentRoot();

  static void Clear();
  static size_t Count();
};

}  // namespace ck
