// Building a level into the world state and preparing the game object for it.
#include <charconv>
#include <sstream>

#include "audio/Content.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/store/Store.h"
#include "game/Fire.h"
#include "game/FirstPersonController.h"
#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/SettingsScript.h"
#include "game/Wizard.h"
#include "mobs/MobCommon.h"
#include "world/GameScreen.h"
#include "world/KeyLinks.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/LevelKeys.h"
#include "world/Map.h"
#include "world/MapTile.h"

namespace {

// An empty stream sets the fail bit of the string stream, but str() still returns an empty string.
std::string ReadAll(std::istream& in) {
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// Replaces the level, map, colours and keys, and keeps the wizard object. A missing wizard or
// colour file throws to the caller, while trouble with the grid text is caught further down and
// the build goes on with what was parsed.
void MapState::BuildNew(int levelIndex, std::shared_ptr<Wizard> wiz) {
  // Append numbers monsters by the size of their list, so leftovers from the level before would
  // shift every new index.
  _acid.clear();
  _spider.clear();
  _skull.clear();
  _simpleBall.clear();
  _spiderKing.clear();
  _smallskull.clear();
  _Ball.clear();
  _knight.clear();
  _KingSkull.clear();
  _Boss.clear();

  _wizard = wiz;
  if (!wiz) throw ck::MissingObject("the wizard");
  // Has to come before Populate, so that the start set from the level is not followed by a reset.
  wiz->ResetValues();

  const std::string number = std::to_string(levelIndex);
  const std::string levelFile = "Content/Levels/LEVEL" + number + ".txt";

  _levelColour = std::make_shared<LevelColour>();
  // The custom map, level 100, has no colour file; its colours are filled in after its parse
  // below.
  if (levelIndex <= 99) {
    const std::string colourFile = "Content/Levels/LEVEL" + number + "C.txt";
    if (!ck::Resources::Exists(ContentPaths::ResourceName(colourFile)))
      throw std::runtime_error("the colour file " + colourFile + " is missing");
    std::istringstream stream = TitleContainer::OpenStream(colourFile);
    _levelColour->Load(ReadAll(stream));
  }
  _levelColour->ConvertToArray();

  _map = std::make_shared<Map>();
  _map->LoadContent("Tiles");
  _level = std::make_shared<Level>();
  // Map and state share one Level object, so what the parse writes below shows through both.
  _map->_level = _level;

  try {
    // The parse sets the wizard's start and makes the monsters of the generator cells.
    if (levelIndex != 100) {
      std::istringstream stream = TitleContainer::OpenStream(levelFile);
      _level->ParseFile(ReadAll(stream));
      Populate(*_level);
    } else {
      _level->ParseCustomMap(SettingsScript::CustomMap);
      Populate(*_level);
      ColourCustomMap(*_level, *_levelColour);
      // The conversion above ran before the custom map had its colours, so the array is made
      // again.
      _levelColour->ConvertToArray();
    }
  } catch (const std::exception& e) {
    // The level is built from what the parser made of its text.
    LoadMap::textProblem = e.what();
    // The error is not thrown on: textProblem keeps the message, and the reporter, when one is
    // set, takes it in place of the log.
    if (LoadMap::failureReporter)
      LoadMap::failureReporter(LoadMap::textProblem);
    else
      ck::Log::Info("Level " + number + ": " + e.what());
  }

  _levelKeys = std::make_shared<LevelKeys>();
  BuildKeyLinks(_level->listKey, *_levelKeys);

  // Needs the parsed level, the key links and the colours, so it follows all three.
  _map->Load(_level, _levelKeys, _levelColour);
  // The wizard's shot pool: 21 idle fireballs.
  Fire::MakePool(*this);
  ConfigureMobLayers();
}

// Splits the map's type into a letter and a number: "S12" gives "S" and 12. Without a map, or with
// an unknown letter, "X" and 3 stay.
void PlatformerGame::GetLevelType() {
  _levelType = "X";
  _Target = 3;
  MapState* state = MapLoad::gMapState.get();
  if (!state || !state->_map) return;
  const std::string& t = state->_map->levelType;
  if (t.empty() || std::string_view("TSPXNGBW").find(t[0]) == std::string_view::npos) return;
  _levelType = t.substr(0, 1);
  int target = 0;
  const char* b = t.data() + 1;
  const char* e = t.data() + t.size();
  auto [p, ec] = std::from_chars(b, e, target);
  // The whole rest must be a number: "T" and "T5a" both end with target 0, not with the default 3.
  _Target = (ec == std::errc() && p == e) ? target : 0;
}

// Down tiles are compared with floor value 1 and Up tiles with 2; a tile whose floor value matches
// is switched off, the others on.
void PlatformerGame::SetUpDown() {
  MapState* state = MapLoad::gMapState.get();
  if (!state || !state->_map || !state->_map->_level) return;
  Map& map = *state->_map;
  for (int x = 0; x < Level::Columns; ++x)
    for (int y = 0; y < Level::Rows; ++y) {
      const int t = map._level->GetConvertedValue(x, y);
      if (t != ToCode(tileType::Down) && t != ToCode(tileType::Up)) continue;
      MapTile* tile = map.GetTile(x, y);
      if (!tile) continue;
      const int b = t == ToCode(tileType::Down) ? 1 : 2;
      if (map.GetPlatformFloorValue(x, y) == b)
        tile->setItemOff();
      else
        tile->setItemOn();
    }
}

// Uses the first exit found, going down each column from the left, and turns the wizard to face
// it. A level without an exit leaves start and rotation alone.
void PlatformerGame::SetStartPos() {
  MapState* state = MapLoad::gMapState.get();
  if (!state || !state->_map || !state->_map->_level || !state->_wizard) return;
  Map& map = *state->_map;
  Wizard& wiz = *state->_wizard;
  static const ck::Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  static const ck::Color kGreen{0, 1, 0, 1};
  for (int x = 0; x < Level::Columns; ++x)
    for (int y = 0; y < Level::Rows; ++y) {
      if (map._level->GetConvertedValue(x, y) != ToCode(tileType::Exit)) continue;
      const int n = map.keyx(x, y);
      const ck::Color c = map.CellColour(x, y);
      const float ts = static_cast<float>(GameScreen::tileSize);
      // A yellow or green exit with a key value of 2 or more overrides the start cell: with the
      // exit in row 7, yellow starts the wizard in row 5 and green in row 9, in the same column.
      if (n >= 2 && (ColoursEqual(c, kYellow) || ColoursEqual(c, kGreen))) {
        const int d = ColoursEqual(c, kYellow) ? -2 : 2;
        wiz.SetStart(ck::Vector2(x * ts + 6.5f, (y + d) * ts + 6.5f));
      }
      // Comes after the possible new start and before the body's position is read for the look
      // direction.
      wiz.Draw();
      MapTile* exitTile = map.GetTile(x, y);
      ck::GameObject* body = wiz._go.get();
      if (body && exitTile && exitTile->go) {
        ck::Vector3 look = exitTile->go->transform().position() - body->transform().position();
        // If wizard and exit tile share a position there is no direction to look in, so the
        // rotation stays.
        if (glm::length(look) > 1e-6f) body->transform().SetRotation(ck::LookRotation(look, ck::Vector3(0, 1, 0)));
        if (wiz._fps) wiz._fps->TakeOverRotation();
      }
      return;
    }
}

// Runs once the map is built and its levelType is set, because GetLevelType reads the type from
// there.
void PlatformerGame::InitLevel() {
  _failures.Flush();  // the repeats of the level before
  GetLevelType();
  if (MapState* state = MapLoad::gMapState.get()) state->currentleveltype = _levelType;
  collectedStars = GetStars();
  SetUpDown();
  SetStartPos();
}
