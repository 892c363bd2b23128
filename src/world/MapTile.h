#pragma once
// The scene objects of one map cell: main piece, lower piece, base, item, door leaves,
// platform parts and minimap marker. A tile gives the trigger objects inside its pieces
// names that carry the cell address, and switches groups of objects on and off as the
// wizard comes and goes (the distance culling the game calls fog).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

// A reference to a scene object that reads as empty once the object is gone.
using ObjRef = ck::Handle<ck::GameObject>;
// One drawable part (a mesh or a flat sprite).
using Drawable = ck::Handle<ck::Component>;

// The drawables of an object and all its descendants, switched-off ones included.
std::vector<Drawable> CollectDrawables(ck::GameObject* obj);
// Sets the material colour of a drawable.
void SetDrawableColour(const Drawable& d, const ck::Color& c);
// The colour of a drawable's material, or none when the drawable has no colour property.
bool GetDrawableColour(const Drawable& d, ck::Color& out);

class MapTile {
 public:
  // Culling states.
  static constexpr int16_t kNotEvaluated = -1, kNear = 0, kMiddle = 1, kFar = 2;

  MapTile(ck::GameObject* newgo, ck::GameObject* newWallgo, float x, float y, const ck::Color& color,
          ck::GameObject* item);
  MapTile(ck::GameObject* newgo, ck::GameObject* newWallgo, float x, float y, const ck::Color& color,
          ck::GameObject* item, bool MiniMap);
  MapTile(ck::GameObject* newgo, ck::GameObject* newWallgo, float x, float y, const ck::Color& color,
          ck::GameObject* item, bool MiniMap, const std::string& name);

  // The fields the fog reads on every pass come first, together.
  float Actx = 0, Acty = 0;  // where the fog distance is measured from (scene x, z)
  int16_t fogactive = kNotEvaluated;
  ObjRef go;  // the main piece

  ObjRef combinedGo;           // light group of the main piece ("Light")
  ObjRef combinedWallGo;       // geometry group of the main piece ("Floor")
  ObjRef lowercombinedGo;      // light group of the lower piece, or its geometry (key cells)
  ObjRef lowercombinedWallGo;  // geometry group of the lower piece
  ObjRef goBase;
  ObjRef goPlat;      // visible part of a moving platform
  ObjRef goPlatColl;  // collision part of a moving platform
  ObjRef wallgo;
  ObjRef door;
  ObjRef door1, door2;
  ObjRef door1obj, door2obj;
  Drawable door1renderer, door2renderer;
  ObjRef item;
  ObjRef itemFloor;
  Drawable itemrenderer;
  Drawable wallrenderer;
  float x = 0, y = 0;
  ck::Color color = ck::Color::White();
  float destsizex = 0, destsizey = 0, destsizez = 0;
  bool destroyed = false;
  std::vector<Drawable> _itemRend;
  std::vector<Drawable> _mat, _matlow, _matlow2;
  ck::Color _orgColour = ck::Color::Clear();
  float _fade = 1.0f;
  ObjRef _miniMap;
  struct Box {
    ck::Vector3 center{0}, extents{0};
  } bound;

  void CreateMiniMap(const std::string& name);
  void SetLower(ck::GameObject* lower);
  void SetLower2(ck::GameObject* lower);
  void SetItem(const std::string& itemName, ck::GameObject* newItem, int newPosx, int newPosy);
  void destroy();
  void destroyWall();
  void DestroyItem();
  void HideItem();
  void setItemVisible(bool value);
  void setItemColour(const ck::Color& colour);
  void setItemOn();
  void setItemOff();
  bool FadeItem();
  void setVisible();
  void setInvisible();
  void setInvisible2();

  // "{0}{1,2:D2}{2,2:D2}": a prefix followed by the cell's x and y, two digits each.
  static std::string CellName(const std::string& prefix, int x, int y);

 private:
  void InitMapTile(ck::GameObject* newgo, ck::GameObject* newWallgo, float x, float y, const ck::Color& color,
                   ck::GameObject* item, bool MiniMap, const std::string& name);
};
