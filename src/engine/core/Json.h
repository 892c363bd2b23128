#pragma once
// JSON documents the game writes for people and tests (the replay's world state, the level
// tool's parse). They are built as nlohmann documents whose objects keep their fields in the
// order they were added and whose fractions are single precision, as the game keeps them.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ck {

using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// Adds a field at the end of an object without looking for one of that name first (a plain
// `object[name]` searches the fields in turn): for long objects whose names all differ.
void AppendField(Json& object, std::string name, Json value);

// The document on one line in the game's layout: `{"name": 1, "list": [0.5, 2]}`, ", " between
// items and ": " after names; fractions in their shortest text that reads back the same (a whole
// number without ".0"), non-finite ones as null; texts that are not valid UTF-8 get U+FFFD.
std::string JsonLine(const Json& document);

}  // namespace ck
