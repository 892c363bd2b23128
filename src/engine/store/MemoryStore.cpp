/*
 * A key-value store held wholly in memory: reads, writes and the key list all work on one map, and
 * its contents go when the store is destroyed. Callers get it from MakeMemoryStore as a
 * KeyValueStore, since the class is local to this file.
 */
#include <algorithm>
#include <map>
#include <variant>

#include "engine/store/Store.h"
#include "engine/store/StoreValues.h"

namespace ck {
namespace {

class MemoryStore final : public KeyValueStore {
 public:
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  int GetInt(const std::string& key, int def) const override { return StoredOr(values_, key, def); }
  std::string GetString(const std::string& key, const std::string& def) const override {
    return StoredOr(values_, key, def);
  }
  // A key has one value of either type, so this replaces a text stored under it.
  void SetInt(const std::string& key, int value) override { values_[key] = value; }
  void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  void DeleteAll() override { values_.clear(); }
  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (auto& [k, v] : values_) keys.push_back(k);
    return keys;
  }

 private:
  StoreValues values_;
};

}  // namespace

std::unique_ptr<KeyValueStore> MakeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace ck
