/*
 * Builds the custom map scene and registers it, together with the editor's interface prefab. Each
 * palette entry becomes a tile template whose picture is either drawn pixel by pixel on a small
 * canvas or photographed from above by a studio camera set over the real level pieces. The studio
 * stands on a layer of its own and is taken down after a few frames, while the pictures live on in
 * the templates. The scene builder then joins camera, grid, canvas, editor and button script.
 * Entry names, widget names and the palette's order are shared with other code, so they have to
 * change together.
 */
#include "editor/EditorScenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "content/Content.h"
#include "editor/CustomMapScript.h"
#include "editor/LevelEditor.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/GameMode.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/XNATest.h"
#include "game/menus/MenuLook.h"
#include "world/TileSets.h"

using ck::Color;
using ck::GameObject;
using ck::Vector2;
using ck::Vector3;
namespace ui = ck::ui;

namespace {

// Used as a bit number in the camera masks: the studio cameras draw this layer alone and the main
// camera draws everything but it.
constexpr int kStudioLayer = 20;   // the palette pieces, seen only by their own cameras
constexpr int kPictureSize = 128;  // pixels of a palette picture
// Has to stay larger than content::kCell: each studio camera sees one cell's width, and all shots
// share a layer, so closer shots would show up in each other's pictures. Entry 3 stands at x =
// 5120.
constexpr float kStudioSpacing = 40.0f;
constexpr float kStudioX = 5000.0f;

const Color kLevelTint{0xF4 / 255.0f, 0xEB / 255.0f, 0xDD / 255.0f, 1.0f};  // the custom map's level colour
const Color kPanel{0.09f, 0.075f, 0.065f, 0.94f};
const Color kParchment{0.87f, 0.80f, 0.66f, 1.0f};
const Color kInk{0.12f, 0.09f, 0.07f, 1.0f};
const Color kBone{0.93f, 0.88f, 0.78f, 1.0f};
const Color kEmber{1.0f, 0.62f, 0.25f, 1.0f};

// ---- Small pictures drawn in code ----------------------------------------------------------

struct Canvas2D {
  int size;
  // Shared, so the drawing functions can return it and let the canvas itself go.
  std::shared_ptr<ck::Texture> tex;
  explicit Canvas2D(int n, Color background) : size(n), tex(std::make_shared<ck::Texture>()) {
    tex->width = tex->height = n;
    // The pixels start as clear black and the background is then blended over them. An opaque
    // background gives its exact colour and one with alpha 0 leaves the canvas clear.
    tex->rgba.resize(static_cast<size_t>(n) * n * 4);
    tex->repeat = false;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) Put(x, y, background);
  }
  // (x, y) with y down from the top of the picture.
  void Put(int x, int y, Color c) {
    // Shapes may reach over the edge; what falls outside is dropped here, so the drawing methods
    // need no clipping of their own.
    if (x < 0 || y < 0 || x >= size || y >= size) return;
    // Rows are stored from the bottom up, so y = 0 of a 128-pixel picture lands in row 127.
    uint8_t* p = &tex->rgba[(static_cast<size_t>(size - 1 - y) * size + x) * 4];
    const float a = c.a;
    const auto mix = [a](uint8_t old, float v) {
      return static_cast<uint8_t>(std::clamp(old / 255.0f * (1 - a) + v * a, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    p[0] = mix(p[0], c.r), p[1] = mix(p[1], c.g), p[2] = mix(p[2], c.b);
    // Alpha takes the larger of old and new instead of blending: a translucent disc on a clear
    // canvas keeps its own alpha, and one drawn over an opaque shape leaves it opaque.
    p[3] = static_cast<uint8_t>(std::max<float>(p[3], a * 255.0f));
  }
  // Tests pixel centres, hence the 0.5. Every pixel is put at most once per shape, so a
  // translucent colour comes out even.
  void Disc(float cx, float cy, float r, Color c) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r) Put(x, y, c);
  }
  // Paints the pixels whose centre lies within half of w of the segment, which gives round ends. A
  // horizontal line at y = 12 with w = 4 covers rows 10 to 13.
  void Line(float x0, float y0, float x1, float y1, float w, Color c) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float px = x + 0.5f - x0, py = y + 0.5f - y0, dx = x1 - x0, dy = y1 - y0;
        // The position of the nearest point along the segment, 0 at the start and 1 at the end.
        // The small floor under the squared length avoids dividing zero by zero when both ends are
        // the same; the line is then a dot.
        const float t = std::clamp((px * dx + py * dy) / std::max(1e-6f, dx * dx + dy * dy), 0.0f, 1.0f);
        const float ex = px - t * dx, ey = py - t * dy;
        if (ex * ex + ey * ey <= w * w * 0.25f) Put(x, y, c);
      }
  }
  // Draws w nested rings inwards from inset: Frame(4, 3) on 128 pixels covers rows 4 to 6 and 121
  // to 123. Corner pixels are put more than once, so the colour should be opaque.
  void Frame(int inset, int w, Color c) {
    for (int i = inset; i < size - inset; ++i)
      for (int k = 0; k < w; ++k) {
        Put(i, inset + k, c), Put(i, size - 1 - inset - k, c);
        Put(inset + k, i, c), Put(size - 1 - inset - k, i, c);
      }
  }
};

// The sprite shares the texture and does not copy it, so a studio picture rendered later still
// appears in a sprite made now.
std::shared_ptr<ck::Sprite> SpriteOf(const std::shared_ptr<ck::Texture>& t, const std::string& name) {
  auto s = std::make_shared<ck::Sprite>();
  s->name = name;
  s->texture = t;
  return s;
}

// A digit 0-3 in a 5 x 7 dot font, drawn large on a dark stone square: the number marks the
// cell below it (keys and doors, teleporters, exits).
std::shared_ptr<ck::Texture> DigitPicture(int digit) {
  // Indexed by the digit itself without a range check, so callers must pass 0 to 3.
  static const char* const kGlyphs[4][7] = {
      {"01110", "10001", "10011", "10101", "11001", "10001", "01110"},
      {"00100", "01100", "00100", "00100", "00100", "00100", "01110"},
      {"01110", "10001", "00001", "00010", "00100", "01000", "11111"},
      {"11110", "00001", "00001", "01110", "00001", "00001", "11110"},
  };
  Canvas2D c(kPictureSize, Color(0.22f, 0.2f, 0.19f, 1));
  c.Frame(4, 3, Color(0.45f, 0.4f, 0.36f, 1));
  // The glyph is 60 by 84 pixels, so ox = 34 and oy = 22 - 6 = 16. Moving it up by 6 ends it at
  // 100 and leaves room for the arrow that starts at 104. Each dot is drawn one pixel short to
  // keep the dots apart.
  const int dot = 12, ox = (kPictureSize - 5 * dot) / 2, oy = (kPictureSize - 7 * dot) / 2 - 6;
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 5; ++col)
      if (kGlyphs[digit][row][col] == '1')
        for (int y = 0; y < dot - 1; ++y)
          for (int x = 0; x < dot - 1; ++x) c.Put(ox + col * dot + x, oy + row * dot + y, kEmber);
  // A small arrow under the number: it speaks for the cell below.
  c.Line(64, 104, 64, 120, 5, kBone);
  c.Line(56, 112, 64, 121, 5, kBone);
  c.Line(72, 112, 64, 121, 5, kBone);
  return c.tex;
}

std::shared_ptr<ck::Texture> DeletePicture() {
  Canvas2D c(kPictureSize, Color(0.18f, 0.1f, 0.09f, 1));
  c.Frame(6, 4, Color(0.75f, 0.25f, 0.2f, 1));
  c.Line(34, 34, 94, 94, 14, Color(0.95f, 0.3f, 0.25f, 1));
  c.Line(94, 34, 34, 94, 14, Color(0.95f, 0.3f, 0.25f, 1));
  return c.tex;
}

std::shared_ptr<ck::Texture> NoSelectionPicture() {
  Canvas2D c(kPictureSize, Color(0, 0, 0, 0));
  // Dashes of 8 pixels every 16: seven to a side, the first from 10 to 18 and the last from 106 to
  // 114. The middle stays clear.
  for (int i = 10; i < kPictureSize - 10; i += 16) {
    c.Line(static_cast<float>(i), 12, static_cast<float>(i + 8), 12, 4, kBone);
    c.Line(static_cast<float>(i), 116, static_cast<float>(i + 8), 116, 4, kBone);
    c.Line(12, static_cast<float>(i), 12, static_cast<float>(i + 8), 4, kBone);
    c.Line(116, static_cast<float>(i), 116, static_cast<float>(i + 8), 4, kBone);
  }
  return c.tex;
}

std::shared_ptr<ck::Texture> EyePicture(bool closed) {
  Canvas2D c(64, Color(0, 0, 0, 0));
  if (closed) {
    for (int x = 10; x < 54; ++x) {
      const float t = (x - 32) / 22.0f;
      // A parabola drawn as a row of small discs: the lid is at y = 30 near the corners and sinks
      // to 40 in the middle, where the centre lash begins.
      c.Disc(static_cast<float>(x), 30 + 10 * (1 - t * t), 2.2f, kInk);
    }
    c.Line(16, 36, 10, 46, 3, kInk), c.Line(32, 40, 32, 52, 3, kInk), c.Line(48, 36, 54, 46, 3, kInk);
  } else {
    for (int x = 8; x < 56; ++x) {
      const float t = (x - 32) / 24.0f;
      // The same curve mirrored about y = 32 gives the two lids, which reach 18 and 46 in the
      // middle.
      c.Disc(static_cast<float>(x), 32 - 14 * (1 - t * t), 2.2f, kInk);
      c.Disc(static_cast<float>(x), 32 + 14 * (1 - t * t), 2.2f, kInk);
    }
    c.Disc(32, 32, 9, kInk);
    c.Disc(29, 29, 3, kParchment);
  }
  return c.tex;
}

// The fill cursor: a tipped bucket pouring, its hot spot where the paint lands (30, 25).
std::shared_ptr<ck::Texture> FillCursorPicture() {
  Canvas2D c(48, Color(0, 0, 0, 0));
  // The black stroke is 4 pixels wider than the light one drawn over it, which leaves an outline
  // of 2 pixels on each side.
  c.Line(8, 10, 24, 2, 12, Color(0, 0, 0, 1));
  c.Line(8, 10, 24, 2, 8, Color(0.9f, 0.9f, 0.9f, 1));
  c.Line(20, 10, 30, 24, 4, Color(0, 0, 0, 1));
  // The centre of this drop is the hot spot named above; moving it alone would make the fill land
  // beside the picture's drop.
  c.Disc(30, 25, 4, Color(1.0f, 0.6f, 0.2f, 1));
  return c.tex;
}

// A sign drawn over a piece's picture where the piece seen from above says too little (a nest
// looks like floor, a door like a bar): it shows on the palette and on every painted cell.
enum class Badge { None, Raised, Door, Key, Gold, Stairs, Acid, Spider, Knight, Web, Potion, Flame };

// Shared by key, door and coins, so that a key and its door are recognised by the same colour.
const Color kGoldSign{1.0f, 0.8f, 0.25f, 1.0f};
const Color kSilverSign{0.85f, 0.88f, 0.95f, 1.0f};
const Color kPotionSign{0.9f, 0.2f, 0.25f, 1.0f};
const Color kLargePotionSign{0.95f, 0.35f, 0.75f, 1.0f};

// The sign of a badge on a clear picture: a dark disc behind it keeps it readable on any piece.
std::shared_ptr<ck::Texture> BadgePicture(Badge b, Color tint) {
  // Only the door, key, gold and potion signs use the tint; the others bring their own colours.
  // Shapes are laid over each other in the order of the calls, so the backing disc comes first.
  Canvas2D c(kPictureSize, Color(0, 0, 0, 0));
  const Color shadow(0.05f, 0.04f, 0.03f, 0.72f);
  const float m = kPictureSize * 0.5f;
  switch (b) {
    case Badge::Raised:  // an arrow up: the cell stands a storey higher
      c.Disc(m, m, 34, shadow);
      c.Line(m, m + 22, m, m - 20, 9, kBone);
      c.Line(m - 16, m - 4, m, m - 22, 9, kBone);
      c.Line(m + 16, m - 4, m, m - 22, 9, kBone);
      break;
    case Badge::Door:  // a keyhole in the door's colour
      c.Disc(m, m, 30, shadow);
      c.Disc(m, m - 7, 10, tint);
      c.Line(m, m - 4, m, m + 18, 10, tint);
      break;
    case Badge::Key:  // a key lying across the cell: a ring, a shaft and two teeth
      c.Disc(m, m, 36, shadow);
      c.Disc(m - 18, m, 12, tint);
      // The ring's hole is not cut out but darkened: the translucent shadow colour goes over the
      // tint, and the pixels stay opaque.
      c.Disc(m - 18, m, 5, shadow);
      c.Line(m - 8, m, m + 26, m, 7, tint);
      c.Line(m + 16, m, m + 16, m + 12, 6, tint);
      c.Line(m + 25, m, m + 25, m + 10, 6, tint);
      break;
    case Badge::Gold:  // a small heap of coins
      c.Disc(m, m + 4, 32, shadow);
      // The upper coin comes last and so lies on top of the two below. A darker disc of radius 12
      // under one of 9 gives each coin a rim of 3 pixels.
      for (const auto& [dx, dy] : {std::pair{-12.0f, 10.0f}, {12.0f, 10.0f}, {0.0f, -6.0f}}) {
        c.Disc(m + dx, m + dy, 12, Color(0.62f, 0.45f, 0.08f, 1));
        c.Disc(m + dx, m + dy, 9, tint);
      }
      break;
    case Badge::Stairs:  // three steps rising to the right
      c.Disc(m, m, 34, shadow);
      for (int i = 0; i < 3; ++i) {
        // Each step begins where the riser before it ended: the first tread runs from (42, 80) to
        // (57, 80), its riser goes up to (57, 65), and there the second tread starts.
        const float x = m - 22 + 15.0f * i, y = m + 16 - 15.0f * i;
        c.Line(x, y, x + 15, y, 5, kBone);
        c.Line(x + 15, y, x + 15, y - 15, 5, kBone);
      }
      break;
    case Badge::Acid: {  // a green blob with two eyes
      const Color green(0.35f, 0.9f, 0.3f, 1.0f);
      c.Disc(m, m + 4, 34, shadow);
      c.Disc(m, m + 6, 24, green);
      c.Disc(m - 14, m + 22, 9, green), c.Disc(m + 15, m + 21, 8, green);
      c.Disc(m - 9, m, 5, Color(1.0f, 0.95f, 0.3f, 1)), c.Disc(m + 9, m, 5, Color(1.0f, 0.95f, 0.3f, 1));
      break;
    }
    case Badge::Spider: {  // eight legs round a black body, red eyes
      const Color leg(0.08f, 0.07f, 0.07f, 1.0f);
      // A pale backing instead of the usual dark one, since a black spider would vanish on it.
      c.Disc(m, m, 40, Color(0.85f, 0.8f, 0.72f, 0.55f));
      for (int side : {-1, 1})
        for (int i = 0; i < 4; ++i) {
          // Each leg is two strokes that meet at a knee. The last term of the second stroke
          // spreads the feet: the first leg starts at y = 52 and ends at 40, the fourth starts at
          // 76 and ends at 88.
          const float y = m - 12 + 8.0f * i, kneeX = m + side * 22.0f, kneeY = y - 10 + 3.0f * i;
          c.Line(m, y, kneeX, kneeY, 4, leg);
          c.Line(kneeX, kneeY, m + side * 34.0f, y + 8.0f * (i - 1.5f), 4, leg);
        }
      c.Disc(m, m + 6, 13, leg);
      c.Disc(m, m - 12, 8, leg);
      c.Disc(m - 3, m - 14, 2.5f, Color(0.9f, 0.15f, 0.1f, 1)),
          c.Disc(m + 3, m - 14, 2.5f, Color(0.9f, 0.15f, 0.1f, 1));
      break;
    }
    case Badge::Knight: {  // a steel shield with a red cross
      const Color steel(0.72f, 0.74f, 0.8f, 1.0f), red(0.75f, 0.12f, 0.1f, 1.0f);
      c.Disc(m, m, 36, shadow);
      for (int y = -24; y <= 26; ++y) {
        // The shield is 44 pixels wide down to y = 4 and then narrows along an ellipse to a half
        // width of about 5.8 at y = 26. The maximum keeps the root's argument from going negative
        // if the loop is made longer.
        const float half = y < 4 ? 22.0f : 22.0f * std::sqrt(std::max(0.0f, 1.0f - (y - 4) * (y - 4) / 520.0f));
        // Rows one pixel apart are drawn 1.5 thick, so that they join into a closed surface.
        c.Line(m - half, m + y, m + half, m + y, 1.5f, steel);
      }
      c.Line(m, m - 20, m, m + 24, 7, red);
      c.Line(m - 17, m - 4, m + 17, m - 4, 7, red);
      break;
    }
    case Badge::Web:  // spokes and rings of silk
      c.Disc(m, m, 38, Color(0.05f, 0.04f, 0.03f, 0.45f));
      for (int i = 0; i < 8; ++i) {
        const float a = 3.14159265f * i / 4.0f;
        c.Line(m, m, m + 34 * std::cos(a), m + 34 * std::sin(a), 2.5f, kBone);
      }
      for (float r : {10.0f, 20.0f, 30.0f})
        for (int i = 0; i < 8; ++i) {
          // The same eight angles as the spokes, 45 degrees apart, so the corners of each ring sit
          // on the spokes.
          const float a0 = 3.14159265f * i / 4.0f, a1 = 3.14159265f * (i + 1) / 4.0f;
          c.Line(m + r * std::cos(a0), m + r * std::sin(a0), m + r * std::cos(a1), m + r * std::sin(a1), 2.0f, kBone);
        }
      break;
    case Badge::Potion:  // a round flask of the potion's colour
      c.Disc(m, m + 2, 32, shadow);
      c.Disc(m, m + 8, 18, tint);
      c.Line(m, m - 8, m, m - 22, 10, tint);
      c.Line(m - 8, m - 24, m + 8, m - 24, 5, Color(0.55f, 0.38f, 0.2f, 1));
      c.Disc(m - 6, m + 3, 4, Color(1, 1, 1, 0.7f));
      break;
    case Badge::Flame: {  // a candle flame
      c.Disc(m, m, 30, shadow);
      const Color outer(1.0f, 0.55f, 0.12f, 1.0f), inner(1.0f, 0.92f, 0.55f, 1.0f);
      for (int y = -22; y <= 14; ++y) {
        // The half width follows part of a sine: about 2 at the tip, 13 near y = 4 and about 11 at
        // the bottom row, which gives a pointed top and a full base.
        const float t = (y + 22) / 36.0f, half = 13.0f * std::sin(t * 3.14159265f * 0.62f + 0.15f);
        c.Line(m - half, m + y, m + half, m + y, 1.5f, outer);
        c.Line(m - half * 0.5f, m + y + 4, m + half * 0.5f, m + y + 4, 1.5f, inner);
      }
      break;
    }
    case Badge::None:
      break;
  }
  return c.tex;
}

// A quad lying flat under the studio camera, facing up, a cell wide.
std::shared_ptr<ck::Mesh> FlatQuad() {
  // Built on the first call and then shared by all badge signs, so a change to the returned mesh
  // would show in every one of them.
  static std::shared_ptr<ck::Mesh> quad = [] {
    // Half a cell, the same as the studio camera's orthographicSize, so a badge picture fills the
    // shot exactly.
    const float h = content::kCell * 0.5f;
    auto m = std::make_shared<ck::Mesh>();
    m->positions = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    m->normals.assign(4, Vector3(0, 1, 0));
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->indices = {0, 2, 1, 0, 3, 2};
    m->RecalculateBounds();
    return m;
  }();
  return quad;
}

// ---- The palette -----------------------------------------------------------------------------

struct PiecePart {
  // Tried in that order by InstantiatePiece, so a piece found in the first folder hides one of the
  // same name in the second.
  std::string name;  // under "Prefabs/Tiles1/" or "Prefabs/"
  // The piece's local height in its shot; the camera looks straight down, so it settles what
  // covers what, not the size in the picture.
  float y;
  float scale = 1.0f;  // items are drawn larger than life, so they read at a palette's size
};

// MakeTemplates picks the picture in a fixed order: the entry named "Delete" gets the cross, a
// digit of 0 or more gets the number picture, and what remains is photographed from its parts. A
// badge is added only to photographed entries.
struct PaletteEntry {
  // Also serves as a key: "Delete" is tested by name and TileIndex looks entries up by the full
  // text, so renaming an entry means changing those places too.
  std::string name;
  std::vector<PiecePart> parts;  // the real pieces pictured from above
  int digit = -1;                // a number annotation: a drawn picture instead
  Badge badge = Badge::None;
  Color badgeColour = kBone;
};

// A floor piece with neighbours on every side, as it looks in the middle of a room: painted
// cells side by side read as one floor.
std::string IsolatedFloor(const char* folder) {
  // All eight neighbour flags are false, which selects the floor shape of a cell standing alone;
  // OpenFloor sets them all to true.
  return std::string(folder) + "floor" +
         std::to_string(content::GroundShapeNumber(false, false, false, false, false, false, false, false));
}
std::string OpenFloor(const char* folder = "") {
  return std::string(folder) + "floor" +
         std::to_string(content::GroundShapeNumber(true, true, true, true, true, true, true, true));
}

// The order is that of the editor indices in CustomMap.cpp: "Wizard start (Q)" is 2 there for "Q",
// and "Number 0" is 26 for "0". Moving or inserting an entry here without changing that table
// would turn painted cells into other characters. The list is built once, on first use.
const std::vector<PaletteEntry>& Palette() {
  static const std::vector<PaletteEntry> entries = [] {
    const float ground = content::kGroundPieceY, raised = content::kRaisedPieceY;
    const float item = content::kItemGroundY, upper = content::kUpperPieceY, surface = content::kGroundSurfaceY;
    const PiecePart floor{OpenFloor(), ground};
    // Most pieces stand on an open floor, as a bare piece would leave the studio's background
    // showing around it.
    auto on = [&floor](std::string name, float y, float scale = 1.0f) {
      return std::vector<PiecePart>{floor, {std::move(name), y, scale}};
    };
    constexpr float kItem = 1.8f;
    std::vector<PaletteEntry> e = {
        {"Floor (f)", {floor}},
        {"Raised floor (F)", {{"lower", 1.2f * -7.5f}, {IsolatedFloor("wall/"), raised}}, -1, Badge::Raised},
        {"Wizard start (Q)", on("MapIndicator", item, kItem)},
        {"Exit (X)", {{"exit", ground}}},
        {"Gold key (o)", {floor, {"Plinth", 0.25f * -7.5f}, {"key_gold", item, kItem}}, -1, Badge::Key, kGoldSign},
        {"Silver key (p)",
         {floor, {"Plinth", 0.25f * -7.5f}, {"key_silver", item, kItem}},
         -1,
         Badge::Key,
         kSilverSign},
        {"Gold door (y)", on("NewDoor1", upper), -1, Badge::Door, kGoldSign},
        {"Silver door (u)", on("NewDoor2", upper), -1, Badge::Door, kSilverSign},
        {"Number 1, for the cell below (1)", {}, 1},
        {"Number 2, for the cell below (2)", {}, 2},
        {"Number 3, for the cell below (3)", {}, 3},
        {"Potion (h)", on("Bottle1", item, kItem), -1, Badge::Potion, kPotionSign},
        {"Large potion (m)", on("Bottle3", item, kItem), -1, Badge::Potion, kLargePotionSign},
        {"Teleporter (e)", on("Teleport", surface)},
        {"Stairs (S)", {{"lower", 0.88f * -7.5f}, {"Stairs", ground}}, -1, Badge::Stairs},
        {"Acid monster (a)", on("AcidGen", surface), -1, Badge::Acid},
        {"Spider nest (i)", on("SpiderGen", surface), -1, Badge::Spider},
        {"Knight tomb (n)", on("knight_gen", surface), -1, Badge::Knight},
        {"Force field (Z)", on("ForceWall", upper)},
        {"Web (w)", on("Web", item, kItem), -1, Badge::Web},
        {"Gold (g)", on("gold_coins", item, kItem), -1, Badge::Gold, kGoldSign},
        {"Candle light (c)", on("CandleLight", ground), -1, Badge::Flame},
        {"Force post, east (>)", {floor, {"ForceWall", upper}, {"Force1", surface}}},
        {"Force post, west (<)", {floor, {"ForceWall", upper}, {"Force2", surface}}},
        {"Force post, north (')", {floor, {"ForceWall", upper}, {"Force3", surface}}},
        {"Force post, south (.)", {floor, {"ForceWall", upper}, {"Force4", surface}}},
        {"Number 0, for the cell below (0)", {}, 0},
    };
    // Comes last, at index 27, so that it does not shift the tiles; the character table ends at 26
    // and has nothing for it.
    e.push_back({"Delete", {}, -1});
    return e;
  }();
  return entries;
}

// The palette index of an entry by its name (-1 when there is none).
int TileIndex(const std::string& name) {
  // Compares the whole name, letter in brackets included. A misspelt name is not reported, it just
  // yields -1.
  const auto& entries = Palette();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) return static_cast<int>(i);
  return -1;
}

GameObject* InstantiatePiece(const std::string& name, ck::Transform* parent) {
  for (const std::string& path : {"Prefabs/Tiles1/" + name, "Prefabs/" + name})
    if (ck::Resources::IsPrefab(path)) return ck::Resources::Instantiate(path, parent);
  // A missing piece is logged and gives null; MakeTemplates then leaves it out and still takes the
  // picture with the other parts.
  ck::Log::Info("The editor's palette has no piece " + name);
  return nullptr;
}

// The unit square a placed tile draws, facing the editor's camera.
std::shared_ptr<ck::Mesh> TileQuad() {
  // One mesh for all templates; they differ only in material. The quad is one unit wide and
  // centred on its origin, so a tile at cell (0, 0) reaches from -0.5 to 0.5, and its normal
  // points to the camera on the negative z side.
  static std::shared_ptr<ck::Mesh> quad = [] {
    auto m = std::make_shared<ck::Mesh>();
    m->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m->normals.assign(4, Vector3(0, 0, -1));
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->indices = {0, 2, 1, 0, 3, 2};
    m->RecalculateBounds();
    return m;
  }();
  return quad;
}

// Renders each palette piece once into its picture, then puts the studio away.
class PaletteStudio : public ck::Behaviour {
 public:
  // Handles and not plain pointers, so a shot that has already been destroyed is skipped.
  std::vector<ck::Handle<GameObject>> shots;
  int framesLeft = 3;
  void LateUpdate() override {
    // Counts 3, 2, 1 and clears up in the third LateUpdate, which leaves the studio cameras frames
    // in which to render. Afterwards the counter is -1 and every later call returns at once.
    if (framesLeft < 0 || --framesLeft > 0) return;
    for (auto& s : shots)
      if (s) GameObject::Destroy(s.get());
    shots.clear();
    framesLeft = -1;
  }
  std::string DebugName() const override { return "PaletteStudio"; }
};

// The palette's templates, pictures made by a studio camera per entry: a top view of the
// cell's pieces, tinted as a level's pieces are.
std::vector<LevelEditor::TileTemplate> MakeTemplates(PaletteStudio& studio) {
  std::vector<LevelEditor::TileTemplate> out;
  const auto& entries = Palette();
  for (size_t i = 0; i < entries.size(); ++i) {
    const PaletteEntry& e = entries[i];
    std::shared_ptr<ck::Texture> picture;
    // Drawn pictures are complete at this point and need no shot in the studio.
    if (e.name == "Delete") {
      picture = DeletePicture();
    } else if (e.digit >= 0) {
      picture = DigitPicture(e.digit);
    } else {
      // The camera, the sprite and the tile material all share this one texture. It is still
      // unrendered when the function returns, and it outlives the shot because the template holds
      // on to it.
      auto rt = std::make_shared<ck::RenderTexture>(kPictureSize, kPictureSize);
      rt->repeat = false;
      picture = rt;
      GameObject* shot = GameObject::Create("Studio " + e.name);
      // Placed by palette index, so drawn entries leave gaps in the row of shots.
      const Vector3 at(kStudioX + kStudioSpacing * static_cast<float>(i), 0, 0);
      shot->transform().SetPosition(at);
      for (const PiecePart& part : e.parts)
        if (GameObject* piece = InstantiatePiece(part.name, &shot->transform())) {
          piece->transform().SetLocalPosition(Vector3(0, part.y, 0));
          piece->transform().SetLocalScale(Vector3(part.scale));
        }
      GameObject* camObj = GameObject::Create("Studio camera", &shot->transform());
      camObj->transform().SetPosition(at + Vector3(0, 20.0f, 0));
      // The view runs straight down, so the up direction has to be given along z; the y axis would
      // be parallel to the view.
      camObj->transform().LookAt(at, Vector3(0, 0, 1));  // north up, as on the editor's grid
      auto* cam = camObj->AddComponent<ck::Camera>();
      cam->orthographic = true;
      // Half the height of the view: with the square target, exactly one cell fits in the picture.
      cam->orthographicSize = content::kCell * 0.5f;
      cam->cullingMask = 1u << kStudioLayer;
      cam->clearFlags = ck::CameraClear::SolidColor;
      cam->backgroundColor = Color(0.05f, 0.045f, 0.04f, 1);
      // With the camera at height 20 these planes show heights from 19.5 down to -40, which takes
      // in the badge at 12.
      cam->nearClipPlane = 0.5f;
      cam->farClipPlane = 60.0f;
      cam->targetTexture = rt;
      // Done before the badge is added, so the level's tint reaches the pieces but not the sign's
      // own colours.
      TintPieces(shot, kLevelTint);
      if (e.badge != Badge::None) {
        GameObject* sign = GameObject::Create("Studio badge", &shot->transform());
        sign->transform().SetLocalPosition(Vector3(0, 12.0f, 0));  // above every piece, below the camera
        auto* r = sign->AddComponent<ck::MeshRenderer>();
        r->mesh = FlatQuad();
        auto mat = std::make_shared<ck::Material>();
        mat->shader = "UnlitTransparent";
        mat->unlit = mat->transparent = mat->doubleSided = true;
        mat->texture = BadgePicture(e.badge, e.badgeColour);
        r->sharedMaterial = mat;
      }
      // Has to follow the creation of all children: a piece or badge added later would keep its
      // own layer and be missing from the picture.
      shot->SetLayerRecursively(kStudioLayer);
      studio.shots.push_back(shot);
    }
    LevelEditor::TileTemplate t;
    t.name = e.name;
    t.picture = SpriteOf(picture, e.name);
    t.depth = 0.0f;
    t.mesh = TileQuad();
    t.material = std::make_shared<ck::Material>();
    t.material->shader = "Unlit";
    // Unlit, because a photographed picture already contains the studio's light and should not be
    // shaded a second time.
    t.material->unlit = true;
    t.material->doubleSided = true;
    t.material->texture = picture;
    out.push_back(std::move(t));
  }
  return out;
}

// ---- The interface ---------------------------------------------------------------------------

// Buttons in the front end's style; the two drawing modes on light plates, so the chosen one
// reads in black and the other in the editor's grey.
ui::Button* ToolButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 at, Vector2 size,
                       float fontSize = 20) {
  return look::Button(parent, name, label, {ui::Anchor::TopLeft, at, size}, fontSize);
}

ui::Button* ModeButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 at,
                       Vector2 size) {
  ui::Button* b = ToolButton(parent, name, label, at, size);
  b->gameObject().GetComponent<ui::Image>()->color = kParchment;
  if (ui::Text* t = b->label()) t->color = kInk;
  return b;
}

// Lays out the two side panels and their controls; it attaches no click handlers, so the widget
// names are what other code has to find them by. The panels are 612 high, which together with the
// 108 of the map bar makes 720.
void BuildEditorInterface(GameObject& root) {
  auto* rt = root.AddComponent<ui::RectTransform>();
  rt->Stretch();
  ui::Panel* panel = ui::AddPanel(&root, "LevelEditorPanel", {ui::Anchor::Stretch, {0, 0}, {0, 0}});
  GameObject* p = &panel->gameObject();

  // The palette on the left.
  ui::Panel* left = ui::AddPanel(p, "PalettePanel", {ui::Anchor::TopLeft, {0, 0}, {300, 612}}, kPanel);
  left->blocksPointer = true;
  GameObject* l = &left->gameObject();
  ui::AddText(l, "PaletteTitle", "Tiles", {ui::Anchor::TopLeft, {12, 6}, {276, 32}}, 24)->color = kEmber;
  // Four columns of 68 with gaps of 3 take 281 of the 284 available; the 28 entries make 7 rows,
  // 494 of 504 high. A 29th entry would start an eighth row that no longer fits.
  ui::AddGrid(l, "Prefabs", {ui::Anchor::TopLeft, {10, 42}, {284, 504}}, {68, 68}, {3, 3}, 4);
  ui::Text* name = ui::AddText(l, "TileNameText", "", {ui::Anchor::TopLeft, {12, 552}, {276, 54}}, 19);
  name->color = kBone;
  name->alignment = ui::TextAnchor::MiddleLeft;

  // The tools on the right.
  ui::Panel* right = ui::AddPanel(p, "ToolPanel", {ui::Anchor::TopRight, {0, 0}, {320, 612}}, kPanel);
  right->blocksPointer = true;
  GameObject* r = &right->gameObject();
  ui::Image* box = ui::AddImage(r, "SelectedTile", {ui::Anchor::TopLeft, {20, 14}, {100, 100}}, nullptr,
                                Color(0.2f, 0.17f, 0.15f, 1));
  ui::AddImage(&box->gameObject(), "SelectedTileImage", {ui::Anchor::Center, {0, 0}, {50, 50}});
  ui::AddText(r, "SelectedTileLabel", "Selected tile\nright button: erase",
              {ui::Anchor::TopLeft, {132, 14}, {178, 100}}, 18)
      ->color = kBone;
  ModeButton(r, "PencilButton", "Pencil", {20, 126}, {136, 40});
  ModeButton(r, "FillButton", "Fill", {164, 126}, {136, 40});
  ToolButton(r, "UndoButton", "Undo (Z)", {20, 174}, {136, 40});
  ToolButton(r, "RedoButton", "Redo (Y)", {164, 174}, {136, 40});
  ToolButton(r, "ZoomInButton", "Zoom +", {20, 222}, {90, 40});
  ToolButton(r, "ZoomDefaultButton", "1:1", {115, 222}, {90, 40});
  ToolButton(r, "ZoomOutButton", "Zoom -", {210, 222}, {90, 40});
  ToolButton(r, "GridUpButton", "Up", {115, 272}, {90, 38});
  ToolButton(r, "GridLeftButton", "Left", {20, 314}, {90, 38});
  ToolButton(r, "GridRightButton", "Right", {210, 314}, {90, 38});
  ToolButton(r, "GridDownButton", "Down", {115, 356}, {90, 38});
  ui::Toggle* grid = ui::AddToggle(r, "GridEyeToggle", "", {ui::Anchor::TopLeft, {20, 406}, {280, 42}}, true);
  grid->gameObject().GetComponent<ui::Image>()->color = kParchment;
  grid->gameObject().GetComponent<ui::Image>()->cornerRadius = 8.0f;
  if (ui::Graphic* mark = grid->graphic.get()) mark->color = Color(0, 0, 0, 0);  // the eye tells the state
  ui::AddImage(&grid->gameObject(), "GridEyeImage", {ui::Anchor::Left, {8, 0}, {36, 36}},
               SpriteOf(EyePicture(false), "eye"));
  // Lies in the same rectangle as the open eye, so only one of the two should be visible at a
  // time.
  ui::AddImage(&grid->gameObject(), "GridClosedEyeImage", {ui::Anchor::Left, {8, 0}, {36, 36}},
               SpriteOf(EyePicture(true), "closed eye"));
  ui::AddText(&grid->gameObject(), "GridLabel", "Grid lines", {ui::Anchor::Left, {56, 0}, {200, 36}}, 20)->color = kInk;
  ToolButton(r, "SaveButton", "Save file", {20, 458}, {136, 40});
  ToolButton(r, "LoadButton", "Open file", {164, 458}, {136, 40});
  ToolButton(r, "CloseButton", "Hide tools", {20, 510}, {280, 36}, 18);
  ui::Text* status = ui::AddText(r, "StatusText", "", {ui::Anchor::TopLeft, {20, 552}, {290, 56}}, 16);
  status->color = kBone;
  status->alignment = ui::TextAnchor::UpperLeft;

  // A child of the root and not of LevelEditorPanel, so that it can be shown while the panel is
  // hidden. It starts out hidden, as the tools are open at first.
  ToolButton(&root, "OpenButton", "Show tools", {1130, 10}, {140, 40}, 18)->gameObject().SetActive(false);
}

void BuildCustomMapBar(GameObject* canvas) {
  ui::Panel* bar = ui::AddPanel(canvas, "CustomMapBar", {ui::Anchor::StretchBottom, {0, 0}, {0, 108}}, kPanel);
  bar->blocksPointer = true;
  GameObject* b = &bar->gameObject();
  ui::AddText(b, "MapTitle", "Your map", {ui::Anchor::TopLeft, {20, 10}, {200, 36}}, 28)->color = kEmber;
  ui::AddText(b, "MapHint", "Level 100: 90 x 90 cells", {ui::Anchor::TopLeft, {20, 50}, {220, 40}}, 17)->color = kBone;
  // The first entry of each pair is the name CustomMapScript::Start binds its handler to; a name
  // changed only here leaves a button that does nothing.
  const char* buttons[][2] = {{"PlayButton", "Play"},
                              {"SaveMapButton", "Keep map"},
                              {"LoadMapButton", "Load kept map"},
                              {"TutorialButton", "Example map"},
                              {"MenuButton", "Menu"}};
  // Buttons of 180 with gaps of 16: the five start at 250, 446, 642, 838 and 1034, and the last
  // ends at 1214.
  float x = 250;
  for (auto& [n, label] : buttons) {
    ToolButton(b, n, label, {x, 30}, {180, 50}, 22);
    x += 196;
  }
  ui::Text* status = ui::AddText(b, "MapStatusText", "", {ui::Anchor::TopLeft, {250, 84}, {980, 22}}, 16);
  status->color = kBone;
  status->alignment = ui::TextAnchor::MiddleLeft;

  // The level checker's findings, shown before play when there are any.
  ui::Panel* check = ui::AddPanel(canvas, "CheckPanel", {ui::Anchor::Stretch, {0, 0}, {0, 0}}, Color(0, 0, 0, 0.55f));
  check->blocksPointer = true;
  GameObject* c = &check->gameObject();
  ui::Panel* box =
      ui::AddPanel(c, "CheckBox", {ui::Anchor::Center, {0, 0}, {720, 440}}, Color(0.14f, 0.11f, 0.09f, 0.98f));
  GameObject* cb = &box->gameObject();
  ui::AddText(cb, "CheckTitle", "Before you play", {ui::Anchor::TopLeft, {30, 20}, {660, 44}}, 32)->color = kEmber;
  // Filled by CustomMapScript::TryPlay, which limits the list to nine findings and one closing
  // line.
  ui::Text* list = ui::AddText(cb, "CheckText", "", {ui::Anchor::TopLeft, {30, 76}, {660, 270}}, 19);
  list->color = kBone;
  list->alignment = ui::TextAnchor::UpperLeft;
  ToolButton(cb, "PlayAnywayButton", "Play anyway", {30, 366}, {250, 52}, 22);
  ToolButton(cb, "BackToMapButton", "Back to the map", {440, 366}, {250, 52}, 22);
  // Hidden only after its contents are built; TryPlay shows the panel and BackToMap hides it
  // again.
  c->SetActive(false);
}

void BuildCustomMapScene(ck::Scene& scene) {
  // Has to run before MakeTemplates, which creates the palette's pieces from registered prefabs.
  content::RegisterAllContent();
  // Opened on its own (--scene CustomMap) the game host is made here, idle, so that play can
  // follow; from the menu it is there already.
  if (!XNATest::game) {
    GameObject::Create("GameHost")->AddComponent<XNATest>();
    PlatformerGame::_gameMode = GameMode::Nothing;
  }
  // PlayMap resets the map state's score and level only when a state exists, so it is asked for
  // here, before play can begin.
  MapLoad::GetOrCreate();

  scene.renderSettings.fog = false;
  scene.renderSettings.skybox = nullptr;
  scene.renderSettings.ambientLight = Color(0.42f, 0.4f, 0.38f, 1);

  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().SetPosition(Vector3(0, 0, -20));
  auto* cam = camObj->AddComponent<ck::Camera>();
  cam->orthographic = true;
  // Half the height of the view: 26 cells of one unit are visible from top to bottom at the start.
  cam->orthographicSize = 13.0f;
  cam->clearFlags = ck::CameraClear::SolidColor;
  cam->backgroundColor = Color(0.035f, 0.03f, 0.028f, 1);
  cam->nearClipPlane = 0.1f;
  cam->farClipPlane = 100.0f;
  // Everything except the studio layer, so the pieces being photographed never appear beside the
  // map.
  cam->cullingMask = ~(1u << kStudioLayer);
  cam->depth = 0;

  // Meant for the studio's pieces: the placed tiles and the badges use unlit materials.
  GameObject* sun = GameObject::Create("Studio Light");
  sun->transform().SetEulerAngles(Vector3(65, 30, 0));
  auto* light = sun->AddComponent<ck::Light>();
  light->type = ck::LightType::Directional;
  light->intensity = 0.75f;
  light->color = Color(1.0f, 0.95f, 0.88f, 1);

  GameObject* gridObj = GameObject::Create("GridOverlay");
  // Slightly nearer to the camera than the tiles at depth 0, so the lines are drawn over them.
  gridObj->transform().SetPosition(Vector3(0, 0, -0.5f));
  auto* overlay = gridObj->AddComponent<ck::GridOverlay>();
  overlay->color = Color(1.0f, 0.85f, 0.6f, 0.3f);

  // The map's border, so the 90 x 90 edge shows at any zoom.
  GameObject* border = GameObject::Create("MapBorder");
  auto* frame = border->AddComponent<ck::GridOverlay>();
  frame->width = frame->height = 1;
  frame->cellSize = 90.0f;
  frame->color = Color(1.0f, 0.6f, 0.25f, 0.9f);
  // A single cell of 90 units centred at 44.5 runs from -0.5 to 89.5, the outer edges of cells 0
  // and 89. In depth it lies just behind the grid lines.
  border->transform().SetPosition(Vector3(44.5f, 44.5f, -0.45f));

  ui::Canvas* editorCanvas = ui::CreateCanvas("Canvas");
  // The palette, the tools and the bar of five buttons need the reference's whole width: a window
  // narrower than 16:9 scales the interface by its width (nothing is cut at the right), a wider
  // one by its height.
  editorCanvas->fitReference = true;
  GameObject* canvas = &editorCanvas->gameObject();
  BuildCustomMapBar(canvas);

  GameObject* studioObj = GameObject::Create("PaletteStudio");
  // Needed before the templates, since MakeTemplates hands it the shots it will later destroy.
  auto* studio = studioObj->AddComponent<PaletteStudio>();

  GameObject* editorObj = GameObject::Create("LevelEditor");
  auto* editor = editorObj->AddComponent<LevelEditor>();
  // The same 90 as in the play text's lines and the border above; the three have to agree.
  editor->WIDTH = editor->HEIGHT = 90;
  editor->LAYERS = 1;
  // Matches the 68-unit cells of the palette grid in BuildEditorInterface.
  editor->buttonSize = 68;
  editor->buttonImageScale = 0.86f;
  editor->tiles = MakeTemplates(*studio);
  editor->noSelectionPicture = SpriteOf(NoSelectionPicture(), "nothing");
  editor->fillCursorPicture = FillCursorPicture();
  // Passed as a function and not as a ready map, so it runs when the editor asks for it. StartMap
  // uses up the map just played, so it should be called once per opening.
  editor->startMap = [] { return CustomMapScript::StartMap(); };
  // A map needs its wizard's start and its exit: their last tiles are not painted away.
  editor->keepLastOf = {TileIndex("Wizard start (Q)"), TileIndex("Exit (X)")};

  auto* script = editorObj->AddComponent<CustomMapScript>();
  // A plain link without ownership; editor and script sit on the same object. Without it the
  // script could neither convert nor load the painted map.
  script->settings.levelEdit = editor;
}

}  // namespace

// The names in palette order, "Delete" included, so a position in this list is the tile's editor
// index. The copy is made once and the reference stays valid.
const std::vector<std::string>& CustomMapTileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const PaletteEntry& e : Palette()) n.push_back(e.name);
    return n;
  }();
  return names;
}

// Only records the two builders under their names; nothing is created until the prefab or the
// scene is asked for. It has to run before LoadScene("CustomMap") can find the scene.
void RegisterEditorScenes() {
  ck::Resources::RegisterPrefab("LevelEditorUI", [](GameObject& root) {
    root.name = "LevelEditorUI";
    BuildEditorInterface(root);
  });
  ck::SceneManager::Register("CustomMap", BuildCustomMapScene);
}
