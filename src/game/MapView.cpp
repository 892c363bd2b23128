/*
 * Draws the game's map over the level: flat coloured marks for keys, doors and the like, an arrow
 * for the wizard, and a legend canvas. MapMarkers::Build creates the marks hidden, and its
 * LateUpdate shows those whose cell has been seen and still holds the tile they were built for.
 * MapView::LateUpdate moves the arrow, lets the legend follow the map camera's on/off state and,
 * while that camera is on, fits it to the explored cells through FitMapToScreen. Both take the
 * current map and wizard from MapState. Legend parts are found by name, so BuildMapLegend and
 * MapView must agree on the names.
 */
#include "game/MapView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/MapState.h"
#include "game/Wizard.h"
#include "world/Layers.h"
#include "world/Level.h"
#include "world/Map.h"
#include "world/MapTile.h"
#include "world/TileType.h"

using ck::Color;
using ck::GameObject;
using ck::Vector3;

namespace {

// Side of a cell in world units. Cell (x, y) spans 5x to 5x + 5 in x and -5y to 5 - 5y in z, so
// rows run towards negative z.
constexpr float kCell = 5.0f;
// Floor markers lie 15 below the level, their wall strips 0.02 above that; the marks float above
// both, the arrow above everything.
constexpr float kMarkY = -14.9f;
// The wizard's arrow must stay higher than a mark's fill, which ends up at -14.855.
constexpr float kArrowY = -14.5f;

// A flat mesh in the x-z plane facing up, from a fan of triangles around points[0].
std::shared_ptr<ck::Mesh> FlatFan(const std::vector<ck::Vector2>& points, bool closed) {
  auto m = std::make_shared<ck::Mesh>();
  for (const ck::Vector2& p : points) {
    m->positions.emplace_back(p.x, 0, p.y);
    m->normals.emplace_back(0, 1, 0);
  }
  // An open fan takes points[0] as a corner: 4 points give the triangles 0-1-2 and 0-2-3. A closed
  // one takes it as the centre and needs one more triangle from the last point back to the first
  // rim point. Fewer than three points give no triangle.
  const uint32_t n = static_cast<uint32_t>(points.size());
  for (uint32_t i = 1; i + 1 < n; ++i) m->indices.insert(m->indices.end(), {0, i, i + 1});
  if (closed && n > 2) m->indices.insert(m->indices.end(), {0, n - 1, 1});
  m->RecalculateBounds();
  return m;
}

// Regular shapes around the origin (a disc, a star), as a fan around their centre.
std::shared_ptr<ck::Mesh> Ring(float outer, float inner, int points) {
  std::vector<ck::Vector2> p{{0, 0}};
  // With an inner radius the corners alternate between tip and notch: 5 points give 10 corners, 36
  // degrees apart, the even ones being tips. With inner 0 all corners lie on the outer radius, so
  // 12 points pass for a disc.
  const int corners = inner > 0 ? points * 2 : points;
  for (int i = 0; i < corners; ++i) {
    const float a = -2.0f * ck::kPi * static_cast<float>(i) / static_cast<float>(corners);  // clockwise from north
    const float r = (inner > 0 && i % 2 == 1) ? inner : outer;
    p.emplace_back(std::sin(-a) * r, std::cos(a) * r);
  }
  return FlatFan(p, true);
}

// Outline of a mark around the origin, north being +z. Every size is multiplied by grow, so the
// same shape serves as the fill (1.0) and as the larger rim behind it (1.35). The wizard's arrow
// is the exception and keeps its own size.
std::shared_ptr<ck::Mesh> MarkMesh(MapMark mark, float grow) {
  const float g = grow;
  switch (mark) {
    case MapMark::GoldKey:
    case MapMark::SilverKey:
      return FlatFan({{0, 1.3f * g}, {1.0f * g, 0}, {0, -1.3f * g}, {-1.0f * g, 0}}, false);
    case MapMark::Door:
      return FlatFan({{-2.0f * g, 0.7f * g}, {2.0f * g, 0.7f * g}, {2.0f * g, -0.7f * g}, {-2.0f * g, -0.7f * g}},
                     false);
    case MapMark::Teleporter:
      return Ring(1.3f * g, 0, 12);
    case MapMark::Star:
      return Ring(1.6f * g, 0.7f * g, 5);
    case MapMark::Exit:
      return FlatFan({{-1.6f * g, 1.6f * g}, {1.6f * g, 1.6f * g}, {1.6f * g, -1.6f * g}, {-1.6f * g, -1.6f * g}},
                     false);
    case MapMark::Platform:
      return Ring(1.2f * g, 0, 8);
    case MapMark::LeverUp:
      return FlatFan({{0, 1.5f * g}, {1.3f * g, -1.0f * g}, {-1.3f * g, -1.0f * g}}, false);
    case MapMark::LeverDown:
      return FlatFan({{0, -1.5f * g}, {-1.3f * g, 1.0f * g}, {1.3f * g, 1.0f * g}}, false);
    case MapMark::Wizard:
      break;
  }
  return MapArrowMesh();
}

// Each piece gets a material of its own, so its colour touches no other piece. Unlit keeps that
// colour the same whatever light the level uses, and a null parent makes a top-level object.
GameObject* Flat(GameObject* parent, const std::string& name, std::shared_ptr<ck::Mesh> mesh, const Color& colour,
                 const Vector3& position) {
  GameObject* g = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  g->transform().SetLocalPosition(position);
  auto* r = g->AddComponent<ck::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = std::make_shared<ck::Material>();
  r->sharedMaterial->color = colour;
  r->sharedMaterial->unlit = true;
  r->sharedMaterial->doubleSided = true;
  g->SetLayerRecursively(kLayerMiniMap);
  return g;
}

// Marks whose cells have no floor marker of their own: they bring their floor along.
bool OwnFloor(MapMark mark) {
  return mark == MapMark::Platform || mark == MapMark::LeverUp || mark == MapMark::LeverDown;
}

// Shared by the floor pieces under the marks and the legend's swatches, so that the two match.
const Color kFloorColour{0.55f, 0.55f, 0.6f, 1}, kRaisedFloorColour{0.85f, 0.85f, 0.8f, 1};

// A mark with a dark rim, so it reads on light and dark floor alike.
GameObject* MakeMark(GameObject* parent, MapMark mark, const Vector3& position, bool raised) {
  GameObject* root =
      GameObject::Create(std::string("Map") + MapMarkName(mark), parent ? &parent->transform() : nullptr);
  root->transform().SetLocalPosition(position);
  // The scale also stretches the children's heights. With the parent at height 0 and this root at
  // -14.9, the floor lands at -14.945, still above the wall strips at -14.98, and the fill at
  // -14.855, above the rim.
  root->transform().SetLocalScale(Vector3(1.5f));
  if (OwnFloor(mark)) {
    // The cell's floor under the mark (a whole cell at the mark's scale), below its rim.
    const float h = kCell * 0.5f / 1.5f;
    // Here h is 5 * 0.5 / 1.5 = 1.667, which the root's scale of 1.5 brings back to 2.5, half a
    // cell to each side.
    Flat(root, "Floor", FlatFan({{-h, h}, {h, h}, {h, -h}, {-h, -h}}, false),
         raised ? kRaisedFloorColour : kFloorColour, Vector3(0, -0.03f, 0));
  }
  Flat(root, "Rim", MarkMesh(mark, 1.35f), Color(0.05f, 0.04f, 0.04f, 1), Vector3(0, 0, 0));
  Flat(root, "Fill", MarkMesh(mark, 1.0f), MapMarkColour(mark), Vector3(0, 0.03f, 0));
  root->SetLayerRecursively(kLayerMiniMap);
  return root;
}

// Maps a tile type to its mark; several types may share one, as Key2 and Key3 do. On false the
// mark is left unset, so callers must test the result before reading it.
bool MarkOf(int tile, MapMark& mark) {
  switch (static_cast<tileType>(tile)) {
    case tileType::Key1:
      mark = MapMark::GoldKey;
      return true;
    case tileType::Key2:
    case tileType::Key3:
      mark = MapMark::SilverKey;
      return true;
    case tileType::Door1:
    case tileType::Door2:
      mark = MapMark::Door;
      return true;
    case tileType::Teleporter:
      mark = MapMark::Teleporter;
      return true;
    case tileType::Star:
      mark = MapMark::Star;
      return true;
    case tileType::Exit:
      mark = MapMark::Exit;
      return true;
    case tileType::Platform:
      mark = MapMark::Platform;
      return true;
    case tileType::Up:
      mark = MapMark::LeverUp;
      return true;
    case tileType::Down:
      mark = MapMark::LeverDown;
      return true;
    default:
      return false;
  }
}

// Keeps only the last three digits of the stored value, the tile type: 2014 gives 14. Build and
// Refresh must both compare this reduced form.
int TileAt(Level& level, int x, int y) { return level.GetValue(x, y) % 1000; }

// A cell counts as explored while its tile's minimap marker is switched on. A missing tile or
// marker counts as unexplored.
bool Explored(const Map& map, int x, int y) {
  const MapTile* t = map.GetTile(x, y);
  const GameObject* marker = t ? t->_miniMap.get() : nullptr;
  return marker && marker->activeSelf();
}

// Seen: its own cell explored or, for a mark that brings its floor, a cell beside it.
bool Seen(const Map& map, int x, int y, int tile) {
  if (Explored(map, x, y)) return true;
  MapMark mark;
  if (!MarkOf(tile, mark) || !OwnFloor(mark)) return false;
  // Only the four side neighbours count, not the diagonal ones.
  return Explored(map, x - 1, y) || Explored(map, x + 1, y) || Explored(map, x, y - 1) || Explored(map, x, y + 1);
}

}  // namespace

// Finds the view that puts cells x0..x1, y0..y1, plus a margin of one cell on each side, into the
// free rectangle of a width by height pixel screen. Cells 0..9 by 0..5 span -5..55 in x and
// -30..10 in z, so 60 by 40 units.
MapFit FitMapToScreen(int x0, int y0, int x1, int y1, int width, int height, const ck::Rect& free) {
  const float sx0 = kCell * static_cast<float>(x0 - 1), sx1 = kCell * static_cast<float>(x1 + 2);
  const float sz0 = -kCell * static_cast<float>(y1 + 1), sz1 = kCell * static_cast<float>(2 - y0);
  // Sizes below one pixel are raised to one, so an empty rectangle or screen cannot cause a
  // division by zero.
  const float fw = std::max(free.w, 1.0f), fh = std::max(free.h, 1.0f);
  // No closer than a dozen cells from top to bottom: a small room stays a room, not a poster.
  const float unitsPerPixel =
      std::max({(sx1 - sx0) / fw, (sz1 - sz0) / fh, kCell * 12.0f / static_cast<float>(std::max(height, 1))});
  MapFit fit;
  // The orthographic size is half the view's height. On a 720 pixel high screen the twelve-cell
  // minimum is 60 / 720 units per pixel, which gives a size of 30.
  fit.orthographicSize = unitsPerPixel * static_cast<float>(std::max(height, 1)) * 0.5f;
  // Offset of the free rectangle's centre from the screen's, y counted downwards. The camera moves
  // the opposite way: for an area left of the middle fx is negative, the camera goes right and the
  // map appears further left.
  const float fx = free.x + free.w * 0.5f - static_cast<float>(width) * 0.5f;
  const float fy = free.y + free.h * 0.5f - static_cast<float>(height) * 0.5f;
  fit.centre = ck::Vector2((sx0 + sx1) * 0.5f - fx * unitsPerPixel, (sz0 + sz1) * 0.5f + fy * unitsPerPixel);
  return fit;
}

// The one source of mark colours, for the marks and the legend's swatches alike. Both levers share
// a colour and differ by shape only.
Color MapMarkColour(MapMark mark) {
  switch (mark) {
    case MapMark::Wizard:
      return {1.0f, 0.36f, 0.12f, 1};
    case MapMark::GoldKey:
      return {1.0f, 0.82f, 0.2f, 1};
    case MapMark::SilverKey:
      return {0.78f, 0.84f, 0.95f, 1};
    case MapMark::Door:
      return {0.62f, 0.32f, 0.14f, 1};
    case MapMark::Teleporter:
      return {0.2f, 0.85f, 1.0f, 1};
    case MapMark::Star:
      return {1.0f, 1.0f, 0.55f, 1};
    case MapMark::Exit:
      return {0.25f, 0.95f, 0.35f, 1};
    case MapMark::Platform:
      return {0.72f, 0.45f, 0.95f, 1};
    case MapMark::LeverUp:
    case MapMark::LeverDown:
      return {0.95f, 0.25f, 0.22f, 1};
  }
  return Color::White();
}

// Used as the legend's label and, after "Map", as the mark object's name.
const char* MapMarkName(MapMark mark) {
  switch (mark) {
    case MapMark::Wizard:
      return "You";
    case MapMark::GoldKey:
      return "Gold key";
    case MapMark::SilverKey:
      return "Silver key";
    case MapMark::Door:
      return "Door";
    case MapMark::Teleporter:
      return "Teleporter";
    case MapMark::Star:
      return "Star";
    case MapMark::Exit:
      return "Exit";
    case MapMark::Platform:
      return "Platform";
    case MapMark::LeverUp:
      return "Lever up";
    case MapMark::LeverDown:
      return "Lever down";
  }
  return "";
}

// MapView looks up "MapArea", "MapTitle" and "MapGoal" by these names, and MapArea must stay a
// direct child of the root for FindChild. Renaming one silently drops its text or lets the map
// fill the whole screen.
GameObject* BuildMapLegend() {
  namespace ui = ck::ui;
  const Color bone{0.93f, 0.88f, 0.78f, 1}, ember{1.0f, 0.62f, 0.25f, 1};
  ui::Canvas* canvas = ui::CreateCanvas("MapLegend");
  canvas->sortingOrder = 3;  // over the HUD's plate, under the buttons
  GameObject* root = &canvas->gameObject();
  // Left of the legend and below the HUD's plate and the title lines; the map is fitted into it.
  ui::AddPanel(root, "MapArea", {ui::Anchor::TopLeft, {24, 222}, {940, 484}});
  ui::Text* title = ui::AddText(root, "MapTitle", "Map", {ui::Anchor::TopLeft, {24, 140}, {940, 44}}, 32);
  title->color = bone;
  title->bold = true;
  title->alignment = ui::TextAnchor::MiddleLeft;
  ui::Text* goal = ui::AddText(root, "MapGoal", "", {ui::Anchor::TopLeft, {24, 182}, {940, 32}}, 22);
  goal->color = ember;
  goal->alignment = ui::TextAnchor::UpperLeft;
  ui::Panel* key =
      ui::AddPanel(root, "MapKey", {ui::Anchor::TopRight, {-24, 252}, {260, 398}}, Color(0.03f, 0.025f, 0.035f, 0.85f));
  // Rows are 34 apart, starting at 14. The eleventh and last starts at 354 and its label ends at
  // 384, inside the panel's 398; another row would need a taller panel.
  int row = 0;
  auto line = [&](const std::string& name, const Color& c) {
    const float y = 14.0f + 34.0f * static_cast<float>(row++);
    ui::AddImage(&key->gameObject(), "Swatch" + name, {ui::Anchor::TopLeft, {16, y + 4}, {22, 22}}, nullptr, c);
    ui::Text* t = ui::AddText(&key->gameObject(), "Label" + name, name, {ui::Anchor::TopLeft, {50, y}, {200, 30}}, 20);
    t->color = bone;
    t->alignment = ui::TextAnchor::MiddleLeft;
  };
  for (MapMark m : {MapMark::Wizard, MapMark::GoldKey, MapMark::SilverKey, MapMark::Door, MapMark::Teleporter,
                    MapMark::Star, MapMark::Exit, MapMark::Platform})
    line(MapMarkName(m), MapMarkColour(m));
  line("Lever (up, down)", MapMarkColour(MapMark::LeverUp));
  line("Floor", kFloorColour);
  line("Raised floor", kRaisedFloorColour);
  ui::Text* hint =
      ui::AddText(root, "MapHint", "M or Back: close the map", {ui::Anchor::TopRight, {-24, 660}, {260, 28}}, 17);
  hint->color = Color(0.8f, 0.76f, 0.7f, 1);
  // Starts hidden; MapView::LateUpdate switches it on with the map camera.
  root->SetActive(false);
  return root;
}

std::shared_ptr<ck::Mesh> MapArrowMesh() {
  // A pin: a round back where he stands and a nose where he faces. A thin notched arrowhead read
  // the wrong way round at slanting headings (its long edge looked like its point); a round
  // back cannot be taken for a point.
  constexpr float kBack = -0.5f, kRadius = 2.0f, kNose = 4.6f;
  // The nose comes straight after the centre, then the arc runs from 35 to 325 degrees. The
  // closing triangle joins the arc's end to the nose, so this order must stay.
  std::vector<ck::Vector2> p{{0, kBack}, {0, kNose}};
  for (int i = 0; i <= 14; ++i) {
    const float a = glm::radians(35.0f + 290.0f * static_cast<float>(i) / 14.0f);  // from ahead, clockwise
    p.emplace_back(kRadius * std::sin(a), kBack + kRadius * std::cos(a));
  }
  return FlatFan(p, true);
}

// Makes one hidden mark per marked cell, under the level's root when there is one. Without a
// parsed level the component is returned with no markers.
MapMarkers* MapMarkers::Build(Map& map, GameObject* levelRoot) {
  GameObject* root = GameObject::Create("MapMarks", levelRoot ? &levelRoot->transform() : nullptr);
  auto* marks = root->AddComponent<MapMarkers>();
  if (!map._level) return marks;
  Level& level = *map._level;
  for (int x = 0; x < Level::Columns; ++x)
    for (int y = 0; y < Level::Rows; ++y) {
      MapMark mark;
      const int tile = TileAt(level, x, y);
      if (!MarkOf(tile, mark)) continue;
      // The mark sits on the cell's centre: cell (3, 2) gives x 17.5 and z -7.5. A floor value
      // above 1 selects the raised floor colour.
      GameObject* g =
          MakeMark(root, mark, Vector3(kCell * x + 2.5f, kMarkY, 2.5f - kCell * y), level.GetFloorValue(x, y) > 1);
      g->SetActive(false);
      // The tile type is kept as built, since Refresh compares it with the level's current one.
      marks->markers.push_back({x, y, tile, g});
    }
  return marks;
}

void MapMarkers::Refresh(Map& map) {
  if (!map._level) return;
  for (Marker& m : markers) {
    GameObject* g = m.object.get();
    if (!g) continue;
    // A mark vanishes once its cell holds another tile, even if the cell was seen, and returns if
    // the old type does.
    const bool show = Seen(map, m.x, m.y, m.tile) && TileAt(*map._level, m.x, m.y) == m.tile;
    if (g->activeSelf() != show) g->SetActive(show);
  }
}

void MapMarkers::LateUpdate() {
  MapState* state = MapLoad::gMapState.get();
  if (state && state->_map) Refresh(*state->_map);
}

// There is no separate flag: the map is open exactly while its camera exists and is active and
// enabled.
bool MapView::open() const {
  const ck::Camera* cam = MapCamera.get();
  return cam && cam->isActiveAndEnabled();
}

void MapView::FitToExplored() {
  MapState* state = MapLoad::gMapState.get();
  ck::Camera* cam = MapCamera.get();
  if (!state || !state->_map || !cam) return;
  // The bounds start inside out, so the first explored cell sets all four; x1 still at -1
  // afterwards means that none was found.
  int x0 = Level::Columns, y0 = Level::Rows, x1 = -1, y1 = -1;
  state->_map->ForEachTile([&](MapTile& t) {
    const GameObject* m = t._miniMap.get();
    if (!m || !m->activeSelf()) return;
    const int x = static_cast<int>(t.x), y = static_cast<int>(t.y);
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  });
  if (x1 < 0) {
    // Nothing explored yet: the cells around the wizard.
    const ck::Vector2 p = state->_wizard ? state->_wizard->mapPosition : ck::Vector2(0, 0);
    // Inverts the cell-centre formula: position (17.5, -7.5) gives column 3 and row 2. The
    // resulting 9 by 7 block may reach past the level's edge, which is harmless as only the view
    // is computed from it.
    const int cx = static_cast<int>(std::floor(p.x / kCell)),
              cy = static_cast<int>(std::floor((2.5f - p.y) / kCell + 0.5f));
    x0 = cx - 4, x1 = cx + 4, y0 = cy - 3, y1 = cy + 3;
  }
  const int w = std::max(1, ck::Input::screenWidth()), h = std::max(1, ck::Input::screenHeight());
  // The whole screen serves as the area when the legend or its MapArea is missing.
  ck::Rect area{0, 0, static_cast<float>(w), static_cast<float>(h)};
  if (GameObject* legend = Legend.get())
    if (GameObject* a = legend->FindChild("MapArea"))
      if (auto* rt = a->GetComponent<ck::ui::RectTransform>()) area = rt->pixelRect();
  const MapFit fit = FitMapToScreen(x0, y0, x1, y1, w, h, area);
  Vector3 p = cam->transform().localPosition();
  // Only x and z change; the camera keeps its height.
  cam->transform().SetLocalPosition(Vector3(fit.centre.x, p.y, fit.centre.y));
  cam->orthographicSize = fit.orthographicSize;
}

// Sets the legend's two texts, which keep them until the next call. A missing legend or text is
// skipped.
void MapView::Tell(const std::string& title, const std::string& goal) {
  GameObject* legend = Legend.get();
  if (!legend) return;
  if (GameObject* g = legend->FindDeep("MapTitle"))
    if (auto* t = g->GetComponent<ck::ui::Text>()) t->text = title;
  if (GameObject* g = legend->FindDeep("MapGoal"))
    if (auto* t = g->GetComponent<ck::ui::Text>()) t->text = goal;
}

void MapView::LateUpdate() {
  MapState* state = MapLoad::gMapState.get();
  if (GameObject* arrow = Arrow.get()) {
    const Wizard* wiz = state ? state->_wizard.get() : nullptr;
    const GameObject* body = wiz ? wiz->_go.get() : nullptr;
    if (body) {
      // World x and z are used as local ones, so the arrow's parent has to sit unturned and
      // unscaled at the origin. Without a wizard body the arrow stays where it was.
      const Vector3 p = body->transform().position();
      const Vector3 f = body->transform().rotation() * Vector3(0, 0, 1);
      arrow->transform().SetLocalPosition(Vector3(p.x, kArrowY, p.z));
      // Only the heading is taken, so the arrow stays flat when the body tilts. Facing +z gives 0
      // degrees, facing +x gives 90.
      arrow->transform().SetLocalEulerAngles(Vector3(0, std::atan2(f.x, f.z) * ck::kRad2Deg, 0));
    }
  }
  const bool isOpen = open();
  if (GameObject* legend = Legend.get())
    if (legend->activeSelf() != isOpen) legend->SetActive(isOpen);
  if (GameObject* hidden = HiddenWhileOpen.get())
    if (hidden->activeSelf() == isOpen) hidden->SetActive(!isOpen);
  // Fitted anew on every call while open, so the view follows newly explored cells and a changed
  // screen size.
  if (isOpen) FitToExplored();
}
