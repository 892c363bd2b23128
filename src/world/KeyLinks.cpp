#include "world/KeyLinks.h"

#include <initializer_list>
#include <string_view>

namespace {

bool IsOneOf(const std::string& tile, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (tile == n) return true;
  return false;
}

void Link(LevelKeys& keys, const KeyPos& from, int toX, int toY) {
  keys.SetValue(from.x, from.y, 0, toX);
  keys.SetValue(from.x, from.y, 1, toY);
}

// The first record of the given characters and number, searching from `from` to the end and
// then from the start up to `from` (excluded) — or up to `wrapEnd` (excluded) when given.
int FindFrom(const std::vector<KeyPos>& list, size_t from, size_t wrapEnd, int number,
             std::initializer_list<std::string_view> tiles) {
  for (size_t j = from; j < list.size(); ++j)
    if (list[j].number == number && IsOneOf(list[j].tile, tiles)) return static_cast<int>(j);
  for (size_t j = 0; j < wrapEnd && j < list.size(); ++j)
    if (list[j].number == number && IsOneOf(list[j].tile, tiles)) return static_cast<int>(j);
  return -1;
}

// A door pairs with the next key of its kind and number from the kind's search position.
void PairDoor(const std::vector<KeyPos>& list, const KeyPos& door, size_t& searchFrom, LevelKeys& keys,
              std::initializer_list<std::string_view> keyTiles) {
  const int j = FindFrom(list, searchFrom, searchFrom, door.number, keyTiles);
  if (j < 0) return;
  Link(keys, list[j], door.x, door.y);
  searchFrom = static_cast<size_t>(j) + 1;
}

// Teleporters and portals: the next record of the same kind and number after the current one
// (wrapping, the current one excluded) links back to the current one.
void PairPartner(const std::vector<KeyPos>& list, size_t current, LevelKeys& keys,
                 std::initializer_list<std::string_view> tiles) {
  const int j = FindFrom(list, current + 1, current, list[current].number, tiles);
  if (j < 0) return;
  Link(keys, list[j], list[current].x, list[current].y);
}

// Every linking record of the target's number points at the target, and the target takes over
// the record's previous link: the linking cells end up at the last target of the number, and
// each target points at the one before it.
void Chain(const std::vector<KeyPos>& list, const KeyPos& target, LevelKeys& keys,
           std::initializer_list<std::string_view> linkingTiles) {
  for (const KeyPos& r : list) {
    if (r.number != target.number || !IsOneOf(r.tile, linkingTiles)) continue;
    const int oldX = keys.GetValue(r.x, r.y, 0), oldY = keys.GetValue(r.x, r.y, 1);
    Link(keys, r, target.x, target.y);
    if (oldX >= 1 && oldY >= 1) Link(keys, target, oldX, oldY);
  }
}

}  // namespace

void BuildKeyLinks(const std::vector<KeyPos>& listKey, LevelKeys& keys) {
  size_t keySearch1 = 0, keySearch2 = 0;
  for (size_t i = 0; i < listKey.size(); ++i) {
    const KeyPos& rec = listKey[i];
    const std::string& t = rec.tile;
    if (IsOneOf(t, {"X", "x", ","})) {
      keys.SetValue(rec.x, rec.y, 0, rec.number);
    } else if (IsOneOf(t, {"y", "Y"})) {
      PairDoor(listKey, rec, keySearch1, keys, {"o", "O"});
    } else if (IsOneOf(t, {"u", "U"})) {
      PairDoor(listKey, rec, keySearch2, keys, {"p", "P"});
    } else if (IsOneOf(t, {"e", "E"})) {
      PairPartner(listKey, i, keys, {"e", "E"});
    } else if (t == "!") {
      PairPartner(listKey, i, keys, {"!"});
    } else if (IsOneOf(t, {"_", "^"})) {
      Chain(listKey, rec, keys, {"[", "{", "]", "}"});
    } else if (IsOneOf(t, {"v", "V"})) {
      Chain(listKey, rec, keys, {"J", "j"});
    } else if (IsOneOf(t, {"c", "C"})) {
      Chain(listKey, rec, keys, {"\\", "/"});
    }
  }
  keys.ConvertToArray();
}
