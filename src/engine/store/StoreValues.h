#pragma once
// The values a key-value store keeps in memory, shared by the stores.
#include <map>
#include <string>
#include <variant>

namespace ck {

using StoreValue = std::variant<int, std::string>;
using StoreValues = std::map<std::string, StoreValue>;

// The value under key if there is one of type T, else def.
template <typename T>
T StoredOr(const StoreValues& values, const std::string& key, const T& def) {
  auto it = values.find(key);
  if (it == values.end()) return def;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : def;
}

}  // namespace ck
