#pragma once
// The play scene's screen object: the unit constants, the named cell colours, the conversions
// between map positions and scene positions, the scene root of the level with the object
// templates, making one piece of a cell, and the distance tests against the wizard.
//
// Units: a cell is 1; a world unit 1/16 of a cell (the tile queries); a tile unit 1/32 of a
// cell (start positions, item placement); a scene unit 1/5 of a cell. Cell (x, y) is centred
// at scene (5x + 2.5, ·, 2.5 − 5y): scene x grows with the cell's x, scene z falls as y grows.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/RunReset.h"
#include "engine/scene/GameObject.h"

class MapTile;
namespace ck::ui {
class Text;
class Slider;
class Image;
}  // namespace ck::ui

class GameScreen {
 public:
  // Tile units per cell.
  static constexpr int tileSize = 32;
  // Base movement step; monsters, fireballs and the wizard scale it.
  static constexpr float speed = 1.0f;
  // Base wait in ticks.
  static constexpr int stopWait = 20;
  // Height offset of the map-to-scene conversions.
  static constexpr float zoff = 0.03f;

  // Named cell colours (the colour file letters in brackets).
  static inline const ck::Color _upperCol{0.9f, 0.9f, 0.9f, 1};  // "W": lifts a ground cell one level
  static inline const ck::Color _upperCol3{0.8f, 0.8f, 0.8f, 1};
  static inline const ck::Color _upperCol2{0, 0.5f, 0.5f, 1};                     // "A": lifts a raised cell one more
  static inline const ck::Color _upperCol4{0, 0.3f, 0.3f, 1};                     // "C": lifts a raised cell two more
  static inline const ck::Color _darkred{0.5f, 0, 0, 1};                          // "R"
  static inline const ck::Color _darkyellow{0.5f, 0.46078432f, 0.007843138f, 1};  // "Y"
  static inline const ck::Color _darkmagenta{0.5f, 0, 0.5f, 1};                   // "M"
  static inline const ck::Color _darblue{0, 0, 0.5f, 1};                          // "B"

  // Placing objects; a missing object makes these do nothing.
  // x and y in tile units, z a height.
  static void MoveObject2(ck::GameObject* object, float x, float y, float z);
  // x and y in tile units, height in spawn-height units (100 = ground).
  static void MoveWizard(ck::GameObject* object, float x, float y, float height);
  // x and y in scene units (the scene plane), z a floor level (1 = ground).
  static void MoveObject4(ck::GameObject* object, float x, float y, float z);

  // Map to scene positions.
  static ck::Vector3 ConvertFromMap2(float x, float y, float z);
  static ck::Vector3 ConvertFromMap(float x, float y, float z);
  static ck::Vector3 GetVector(float x, float y, float z);

  // Reads an object's position back: mapPosition := its local (x, z); height := its local
  // height as a spawn height (100 = ground), rounded half to even. Nothing for a missing object.
  static void SetMapPositon(const ck::GameObject* object, ck::Vector2& mapPosition, int& height);

  // The scene-plane position of a monster made at cell (x, y) with the usual offsets
  // (+0.05, −0.11), or the (+0.2, +0.2) of skulls and fire generators.
  static ck::Vector2 MonsterMapPosition(int x, int y, int height, bool skullOffsets);

  // The cell of a world position (16 per cell): 0 at or below 0, no upper clamp.
  static int WorldToCell(int p) { return p <= 0 ? 0 : p / 16; }

  // ---- the level's colour, set by the level start
  static inline ck::Color LevelColor = ck::Color::White();

  // ---- scene root and templates
  // A template is the resource path of a prefab ("" when the resource does not exist).
  using Template = std::string;
  // Parent of every piece and item of the level ("WorldMap" under the scene's "World").
  static inline ck::Handle<ck::GameObject> World;
  ck::Handle<ck::GameObject> _World;
  Template _Wizard, _Acid, _Skull, _Skull2, _KingSkull, _SmallSkull, _Spider, _SpiderKing, _Fire1, _Fire2, _Fire3,
      _Fire4, _Ball, _FireGen, _Boss, _Gold, _Knight, _Key1, _Key2, _Score0, _Score1, _Score2, _Score3;
  static inline Template Wizard, Acid, KingSkull, Skull, Skull2, SmallSkull, Spider, SpiderKing, Knight, Gold, Fire1,
      Fire2, Fire3, Fire4, Ball, FireGen, Boss;

  // ResetMap, then the templates from "Prefabs/" + their names. The tile set is not used.
  void Init(const std::string& tileSet);
  // Throws the previous level's objects away and makes a new scene root.
  void ResetMap();
  void CopyToStatic();
  // Forgets the statics (tests start clean).
  static void ResetStatics();
  static inline ck::RunReset runReset_{"GameScreen", &GameScreen::ResetStatics};

  // One piece of a cell, made along the tile set's lookup order and wrapped in its MapTile.
  // A piece that cannot be made gives a MapTile without objects (and a log line). Never null.
  static std::shared_ptr<MapTile> CreateTile(int x, int y, const ck::Color& colour, ck::GameObject* item,
                                             const std::string& r, float height, const std::string& name = "MapTile",
                                             bool MiniMap = true, int tileNumber = 0);
  // A base piece under parent; nullptr when the resource does not exist.
  static ck::GameObject* CreateBase(const std::string& path, ck::GameObject* parent);
  // The first object named name, depth first, starting with the object itself.
  static ck::GameObject* Search(ck::GameObject* object, const std::string& name);
  // A new active object from a template under the level's scene root; nullptr for no template.
  // Callers place it themselves.
  static ck::GameObject* CreateSprite2(float x, float y, const Template& tmpl, float height);

  // ---- the head-up display of the play scene
  // Widgets, found by name on first use: "UIScore", "UIHeartSlider", "Inventory" and, when the
  // scene has one, "StarScore".
  ck::Handle<ck::ui::Text> _score;
  ck::Handle<ck::ui::Slider> _hearts;
  ck::Handle<ck::ui::Image> _inv;
  ck::Handle<ck::ui::Image> _starScore;
  ck::Handle<ck::ui::Image> _hurt;   // "HurtFlash", when the scene has one
  int _invNo = 0;                    // the carried tile kind last shown
  int _starScoreValue = -1;          // the star progress last shown
  int _lastHealth = kHealthUnknown;  // the life points the last call showed
  int _hurtTicks = 0;                // calls left of the red flash after a wound
  static constexpr int kHealthUnknown = -1000000;
  static constexpr int kHurtFlashTicks = 14;
  // Refreshes the display: life points on the bar and the score every call; the carried item's
  // picture (a key by its object's name, or by its kind and colour) and the star picture only
  // when they change; the screen flashes red for a moment when the life points drop. A missing
  // widget or key picture throws (the tick is dropped).
  void Draw(int health, int score, int inventory, int starScore, const ck::Color& invColor, const std::string& invName);
  // The picture of a carried key, as a resource path ("" when the kind is not a key).
  static std::string KeyPicturePath(int inventory, const ck::Color& invColor, const std::string& invName);

  // ---- distance tests against the wizard, in scene units
  // The distance truncated toward zero; an infinite or undefined one is within every range.
  static int TruncatedDistance(const ck::Vector2& a, const ck::Vector2& b);
  // The culling of one tile: far beyond 60, middle beyond 30, else near.
  static void OverDistance(MapTile* currentItem);
  // Shows a monster's model within 50 of the wizard while it is active, hides it otherwise.
  static void OverDistance(const ck::Vector2& item, ck::GameObject* go, bool ActiveItem);
  static bool OverDistanceFromWiz(const ck::Vector2& pos);   // beyond 200
  static bool OverDistanceFromWiz2(const ck::Vector2& pos);  // beyond 30
  static bool OverDistanceFromWiz3(const ck::Vector2& pos);  // beyond 5

 private:
  static Template FindObj(const std::string& name);
};
