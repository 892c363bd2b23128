#pragma once
// The map of the play scene. The minimap picture and the big map are drawn by two cameras
// looking down at the markers 15 units below the level (the explored floor of every cell, which
// the tile objects switch on as the wizard comes near). This adds what makes them readable:
//  - the wizard's arrow, a marker that follows him and turns with him (at the minimap's centre,
//    since the minimap camera follows him too);
//  - markers for keys, doors, teleporters, stars and the exit, shown once their cell has been
//    explored and only while the thing is still there; platforms and their levers too (their
//    cells have no floor marker of their own, so a mark shows once a cell beside them is explored
//    and brings the floor under it, instead of leaving a black hole that reads as a wall);
//  - the big map fitted to the explored cells in the part of the screen the HUD leaves free,
//    with a legend and the level's goal beside it while it is open.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"

class Map;

// Where the map camera stands and how much it shows.
struct MapFit {
  ck::Vector2 centre{0, 0};  // scene x, z the camera looks down at
  float orthographicSize = 1;
};

// Fits the cells x0..x1 × y0..y1 into the pixel rectangle `free` (x, y from the top left, w, h)
// of a screen of width × height, with a margin of one cell around them, and at least a dozen cells
// from the screen's top to its bottom. North is up.
MapFit FitMapToScreen(int x0, int y0, int x1, int y1, int width, int height, const ck::Rect& free);

// The kinds of things the map marks, with their colours (the legend shows the same).
enum class MapMark { Wizard, GoldKey, SilverKey, Door, Teleporter, Star, Exit, Platform, LeverUp, LeverDown };
ck::Color MapMarkColour(MapMark mark);
const char* MapMarkName(MapMark mark);

// The markers of one level: made at level start under the level's root, so they go with it.
class MapMarkers : public ck::Behaviour {
 public:
  struct Marker {
    int x = 0, y = 0;
    int tile = 0;  // the tile kind the cell had when the level was built
    ck::Handle<ck::GameObject> object;
  };
  std::vector<Marker> markers;

  // One marker per key, door, teleporter, star, exit, platform and lever cell of the map.
  static MapMarkers* Build(Map& map, ck::GameObject* levelRoot);
  // Shows the markers of explored cells whose thing is still there.
  void Refresh(Map& map);
  void LateUpdate() override;
  std::string DebugName() const override { return "MapMarkers"; }
};

// The big map's behaviour, on the map camera's object: fits the camera to the explored cells
// while it is open and shows the legend with it; moves the wizard's arrow every frame.
class MapView : public ck::Behaviour {
 public:
  ck::Handle<ck::Camera> MapCamera;
  ck::Handle<ck::GameObject> Legend;           // shown while the big map is open
  ck::Handle<ck::GameObject> HiddenWhileOpen;  // the minimap picture
  ck::Handle<ck::GameObject> Arrow;            // the wizard's arrow on the map layer
  // The level's name and goal for the legend's title lines (the level start tells them).
  void Tell(const std::string& title, const std::string& goal);

  bool open() const;
  void LateUpdate() override;
  std::string DebugName() const override { return "MapView"; }

 private:
  void FitToExplored();
};

// The big map's canvas ("MapLegend", hidden): the free area the map is fitted into ("MapArea"),
// the title and goal lines ("MapTitle", "MapGoal"), the legend ("MapKey") and the hint.
ck::GameObject* BuildMapLegend();

// The arrow's mesh: a flat arrowhead pointing north (+z), about 1.6 cells long.
std::shared_ptr<ck::Mesh> MapArrowMesh();
