#include "world/TileSets.h"

#include "world/GameScreen.h"
#include "world/LevelColour.h"

namespace {

struct Folder {
  ck::Color colour;
  std::string pieces;
  std::string items;
};

const std::vector<Folder>& Folders() {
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
