/*
 * Maps a cell's colour to prefab folders and tints the materials of pieces. Both lookups go
 * through one table, where a colour can have different folders for pieces and items. TintPieces
 * swaps each suitable mesh material for a copy from a shared cache, so pieces with the same source
 * and tint share one material.
 */
#include "world/TileSets.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"
#include "world/GameScreen.h"
#include "world/LevelColour.h"

namespace {

struct Folder {
  ck::Color colour;
  std::string pieces;
  std::string items;
};

const std::vector<Folder>& Folders() {
  // Built on the first call and never changed, so the pointers Find returns stay valid. The first
  // equal colour wins.
  static const std::vector<Folder> folders = {
      {{1, 1, 1, 1}, "", ""},
      {{1, 0, 0, 1}, "red", "red"},
      {{0, 0, 1, 1}, "blue", "blue"},
      {{0, 1, 0, 1}, "green", "green"},
      {{1, 0.92156863f, 0.015686275f, 1}, "yellow", "yellow"},
      {{0, 1, 1, 1}, "cyan", "cyan"},
      {GameScreen::_upperCol2, "cyan", "cyan"},
      {GameScreen::_upperCol4, "cyan", "cyan"},
      {{1, 0, 1, 1}, "magenta", "magenta"},
      {{0.5f, 0.5f, 0.5f, 1}, "gray", "gray"},
      {{0, 0, 0, 1}, "black", "black"},
      {GameScreen::_upperCol, "wall", "wall"},
      {GameScreen::_upperCol3, "wall", "wall"},
      {GameScreen::_darkred, "darkred", "darkred"},
      {GameScreen::_darblue, "darkblue", ""},
      {GameScreen::_darkyellow, "darkyellow", "darkyellow"},
      {GameScreen::_darkmagenta, "darkmagenta", "darkmagenta"},
  };
  return folders;
}

const Folder* Find(const ck::Color& c) {
  for (const Folder& f : Folders())
    if (ColoursEqual(f.colour, c)) return &f;
  return nullptr;
}

// Returned by reference for colours not in the table, so it has to outlive every caller.
const std::string kNone;

}  // namespace

const std::string& SubFolder(const ck::Color& c) {
  const Folder* f = Find(c);
  return f ? f->pieces : kNone;
}

const std::string& GetSubFolder(const ck::Color& c) {
  const Folder* f = Find(c);
  return f ? f->items : kNone;
}

namespace {

bool KeepsOwnLook(const ck::Color& c) {
  return ColoursEqual(c, ck::Color::White()) || ColoursEqual(c, ck::Color::Black()) ||
         ColoursEqual(c, GameScreen::_upperCol) || ColoursEqual(c, GameScreen::_upperCol3);
}

// One tinted copy per source material and tint. The source is held too, so its address is never
// reused by another material while the cache remembers it.
struct TintKey {
  const ck::Material* source;
  float r, g, b;
  bool operator<(const TintKey& o) const { return std::tie(source, r, g, b) < std::tie(o.source, o.r, o.g, o.b); }
};
struct TintEntry {
  std::shared_ptr<ck::Material> source, tinted;
};

std::shared_ptr<ck::Material> Tinted(const std::shared_ptr<ck::Material>& source, const ck::Color& tint) {
  static std::mutex lock;
  static std::map<TintKey, TintEntry> cache;
  // Guards the lookup as well as the colour update below, as both touch shared entries.
  std::lock_guard<std::mutex> hold(lock);
  TintEntry& e = cache[{source.get(), tint.r, tint.g, tint.b}];
  if (!e.tinted) {
    e.source = source;
    e.tinted = std::make_shared<ck::Material>(*source);
  }
  // The source carries the level's colour, which each level start sets anew: the tint follows.
  e.tinted->color =
      ck::Color(source->color.r * tint.r, source->color.g * tint.g, source->color.b * tint.b, source->color.a);
  return e.tinted;
}

bool TakesTint(const ck::Material& m) {
  const bool glows = m.emission.r > 0 || m.emission.g > 0 || m.emission.b > 0;
  // Compared with 0.999 rather than 1 so that rounding in the alpha does not exclude an opaque
  // material.
  return !m.unlit && !m.transparent && !glows && m.color.a >= 0.999f &&
         m.shader.find("Transparent") == std::string::npos && m.shader.rfind("Unlit", 0) != 0;
}

}  // namespace

ck::Color PieceTint(const ck::Color& c) {
  if (KeepsOwnLook(c)) return ck::Color::White();
  // Green cells are meadow and moss: a living green, not a painted one.
  if (ColoursEqual(c, ck::Color(0, 1, 0, 1))) return ck::Color(0.58f, 0.80f, 0.40f, 1);
  // Lifts each channel so that no tint turns a piece black: pure red becomes 1, 0.3, 0.3.
  constexpr float kLift = 0.3f;
  return ck::Color(kLift + (1 - kLift) * c.r, kLift + (1 - kLift) * c.g, kLift + (1 - kLift) * c.b, 1);
}

// Meant to run once per object: a second call would take the tinted copy as its source and tint it
// again. White, black and the two wall colours leave the object as it is.
void TintPieces(ck::GameObject* obj, const ck::Color& c) {
  if (!obj || KeepsOwnLook(c)) return;
  const ck::Color tint = PieceTint(c);
  obj->ForEach([&](ck::GameObject& g) {
    for (auto* r : g.GetComponents<ck::MeshRenderer>())
      if (r->sharedMaterial && TakesTint(*r->sharedMaterial)) r->sharedMaterial = Tinted(r->sharedMaterial, tint);
  });
}
