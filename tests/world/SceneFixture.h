/*
 * Builds a complete play world in memory for each test and removes it afterwards. SetUp clears the
 * state shared by the process, registers prefab builders by path, loads an empty scene and fills
 * MapLoad::gMapState with a wizard and a screen. A test then calls Build, which pads its few lines
 * to a full grid, parses them and loads a new map into that state. Prefabs must be registered
 * before a map is loaded, and their "T" folder must match levelTiles.
 */
#pragma once
// A small world for scene-building tests: a play scene with its "World" object, a world state
// with a wizard, a tile set "T" of named pieces with the children the game looks for, and
// levels written inline as a few short lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/MapState.h"
#include "game/Wizard.h"
#include "world/GameScreen.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/LevelKeys.h"
#include "world/Map.h"
#include "world/MapTile.h"

namespace fixture {

// The child is parented as it is created and returned, so calls can be nested to make a path, as
// with "Door1" and its "DoorObj" below.
inline ck::GameObject* Child(ck::GameObject& parent, const std::string& name, const std::string& tag = "Untagged") {
  ck::GameObject* g = ck::GameObject::Create(name, &parent.transform());
  g->tag = tag;
  return g;
}

inline ck::MeshRenderer* Mesh(ck::GameObject& g, ck::Color c = ck::Color::White()) {
  auto* m = g.AddComponent<ck::MeshRenderer>();
  // Each mesh gets a material of its own, so recolouring one through sharedMaterial leaves the
  // others as they were.
  m->sharedMaterial = std::make_shared<ck::Material>();
  m->sharedMaterial->color = c;
  return m;
}

// A piece: "Floor" with merged geometry and a loose part, "Light" with a lit and a dark lamp.
inline void Piece(ck::GameObject& root) {
  ck::GameObject* floor = Child(root, "Floor");
  Mesh(*Child(*floor, "_Combined0"));
  Child(*floor, "Part");
  ck::GameObject* light = Child(root, "Light");
  Child(*light, "Lamp")->AddComponent<ck::Light>();
  // Starts disabled, so every piece has one light in each state.
  Child(*light, "Dark")->AddComponent<ck::Light>()->SetEnabled(false);
}

// An item: "Floor" holding a model tagged "Model", with a lamp as the first child.
inline void Item(ck::GameObject& root, ck::Color c = ck::Color(1, 0.8f, 0.2f, 1)) {
  ck::GameObject* floor = Child(root, "Floor");
  Mesh(*Child(*floor, "Model", "Model"), c);
  Child(*floor, "On");
  Child(*floor, "Off");
}

// Registers functions, not objects: each one fills in the root object it is given. It has to run
// after Resources::Clear, as SetUp does.
inline void RegisterTileSet() {
  using ck::Resources;
  for (int n = 1; n < 100; ++n) Resources::RegisterPrefab("Prefabs/T/floor" + std::to_string(n), Piece);
  for (const char* p : {"exit",   "Stairs",  "lower",   "lower2",    "bridge1",   "bridge2",  "CandleLight", "Plinth",
                        "flat",   "Tree",    "Tree1",   "Tree2",     "Tree3",     "Tree4",    "ForceWall",   "floor300",
                        "Pillar", "Pillar2", "Pillar3", "WallSpec1", "WallSpec2", "WallSpec3"})
    Resources::RegisterPrefab(std::string("Prefabs/T/") + p, Piece);
  // An empty builder still makes the path known; the object just has no children.
  Resources::RegisterPrefab("Prefabs/T/base", [](ck::GameObject&) {});
  Resources::RegisterPrefab("Prefabs/T/wall/base", [](ck::GameObject& r) { Child(r, "WallBase"); });
  Resources::RegisterPrefab("Prefabs/T/darkblue/floor1", [](ck::GameObject& r) {
    Piece(r);
    // The extra child tells this piece apart from the plain "floor1", which is otherwise built the
    // same way.
    Child(r, "DarkBlue");
  });
  Resources::RegisterPrefab("Prefabs/T/miniMap", [](ck::GameObject&) {});
  Resources::RegisterPrefab("Prefabs/T/NewDoor1", [](ck::GameObject& r) {
    Piece(r);
    ck::GameObject* door = Child(r, "Door");
    Child(*Child(*door, "Door1"), "DoorObj");
    Child(*Child(*door, "Door2"), "DoorObj");
    Child(r, "DoorOpen");
  });
  Resources::RegisterPrefab("Prefabs/T/platform", [](ck::GameObject& r) {
    ck::GameObject* floor = Child(r, "Floor");
    Mesh(*Child(*floor, "_PlatComb"));
    ck::GameObject* plat = Child(*floor, "Plat");
    // The start position is not zero, so a test can tell a part moved from its own place from one
    // set to an absolute position.
    plat->transform().SetLocalPosition(ck::Vector3(0.5f, 0.2f, 0.5f));
    ck::GameObject* col = Child(*Child(r, "Colliders"), "PlatCol");
    col->transform().SetLocalPosition(ck::Vector3(1, 2, 3));
  });
  for (const char* i : {"gold_coins", "Bottle1", "Bottle2", "Bottle3", "skull_gen", "knight_gen", "Star", "AcidGen",
                        "SpiderGen", "key_gold", "key_silver"})
    Resources::RegisterPrefab(std::string("Prefabs/") + i, [](ck::GameObject& r) { Item(r); });
  Resources::RegisterPrefab("Prefabs/key_gold_7", [](ck::GameObject& r) { Item(r); });
  Resources::RegisterPrefab("Prefabs/Web", [](ck::GameObject& r) {
    Item(r);
    // Item has to run first, because it creates the "Floor" that is looked up and dereferenced
    // here.
    Child(*r.FindChild("Floor"), "WebW");
    Child(r, "WebCollider");
  });
  Resources::RegisterPrefab("Prefabs/Teleport", [](ck::GameObject& r) {
    Item(r);
    Child(*r.FindChild("Floor"), "Tele");
    Child(r, "TeleCollider");
  });
  for (const char* d : {"Down", "Up"})
    Resources::RegisterPrefab(std::string("Prefabs/") + d, [d](ck::GameObject& r) {
      Item(r);
      Child(*r.FindChild("Floor"), d);
      Child(r, std::string(d) + "Collider");
    });
  Resources::RegisterPrefab("Prefabs/Force1", [](ck::GameObject& r) {
    Item(r);
    ck::GameObject* col = Child(r, "Collider");
    Child(*col, "Force_collider1");
    Child(*col, "Force_collider2");
  });
}

// Lines padded with spaces to 90 characters and to 90 lines.
inline std::string LevelText(std::vector<std::string> lines) {
  std::string out;
  // Adds empty lines or cuts extra ones to reach 90, so an empty list, the default for colours,
  // becomes a fully blank grid.
  lines.resize(90);
  for (auto& l : lines) {
    size_t chars = 0;  // UTF-8 characters ("£" is two bytes)
    // Bytes of the form 10xxxxxx continue a character and are not counted. A line holding just "£"
    // counts as 1 and gets 89 spaces, making 91 bytes but 90 characters.
    for (unsigned char c : l) chars += (c & 0xC0) != 0x80;
    // A line that is already longer is left as it is; the test also keeps the unsigned subtraction
    // from wrapping.
    if (chars < 90) l.append(90 - chars, ' ');
    out += l + "\n";
  }
  return out;
}

class World : public ::testing::Test {
 protected:
  void SetUp() override {
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
    ck::Resources::Clear();
    RegisterTileSet();
    GameScreen::ResetStatics();
    ck::SceneManager::Register("Inside", [](ck::Scene&) {});
    ck::SceneManager::LoadSceneNow("Inside");
    // Created after the scene is loaded, so that it belongs to "Inside".
    ck::GameObject::Create("World");
    MapLoad::gMapState = std::make_unique<MapState>();
    state().levelTiles = "T";
    // The wizard is given the state by reference, so the state must exist first and the wizard
    // must not be used after TearDown.
    state()._wizard = std::make_shared<Wizard>(state());
    state()._gameScreen = std::make_shared<GameScreen>();
    state()._gameScreen->Init("");
    state()._gameScreen->CopyToStatic();
  }
  void TearDown() override {
    // The state goes first, while the scene its map was built in still exists.
    MapLoad::gMapState.reset();
    GameScreen::ResetStatics();
    ck::Resources::Clear();
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
  }
  static MapState& state() { return *MapLoad::gMapState; }

  // Parses the lines and colours and builds the scene into a new map.
  Map& Build(std::vector<std::string> lines, std::vector<std::string> colours = {}) {
    auto level = std::make_shared<Level>();
    level->ParseFile(LevelText(std::move(lines)));
    auto colour = std::make_shared<LevelColour>();
    colour->Load(LevelText(std::move(colours)));
    auto keys = std::make_shared<LevelKeys>();
    // The state and the map are given the same three layer objects, and the state has them before
    // Load runs.
    state()._level = level;
    state()._levelColour = colour;
    state()._levelKeys = keys;
    state()._map = std::make_shared<Map>();
    state()._map->LoadContent("Tiles");
    state()._map->Load(level, keys, colour);
    // The state owns the map, so this reference is good until the next Build or the end of the
    // test.
    return *state()._map;
  }
  // Valid only after Build, which is what creates the map.
  Map& map() { return *state()._map; }
  void PutWizard(float sx, float sz) { state()._wizard->mapPosition = ck::Vector2(sx, sz); }
};

}  // namespace fixture
