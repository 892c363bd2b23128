// The custom map: translation both ways, the force-field ends, the stored copy, the built-in
// starting maps, the checker before play and the start of play as level 100.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EditorFixture.h"
#include "content/Content.h"
#include "editor/CustomMapScript.h"
#include "engine/store/Store.h"
#include "game/GameScenes.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/SettingsScript.h"
#include "world/LevelCheck.h"

namespace {

// The expectations below write this size out as 90 and 91, so a different kMapSize would break
// them as well.
constexpr int N = SettingsScript::kMapSize;

// One editor layer, empty (-1) to begin with. Cells are stored column by column, with y counted up
// from the bottom, while level text counts its lines down from the top.
struct Layer {
  std::vector<int> cells = std::vector<int>(static_cast<size_t>(N) * N, -1);
  // Cell of the level grid (x, line) = editor cell (x, 89 - line).
  Layer& AtLine(int x, int line, int value) {
    cells[static_cast<size_t>(x) * N + (N - 1 - line)] = value;
    return *this;
  }
  // Runs the cells through PlayMapText and splits the result at the line feeds, so a test can look
  // up a character as lines[line][column].
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    std::istringstream in(SettingsScript::PlayMapText(cells.data()));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
};

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty text, so callers check for that first.
std::string ContentLevel(int n) {
  std::ifstream in(std::string(CK_CONTENT_DIR) + "/levels/LEVEL" + std::to_string(n) + ".txt", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(CustomMapTranslation, EveryCharacterAndBack) {
  // The position in this table is the tile number: "f" is 0, "X" is 3, "Z" is 18 and "0" is 26.
  const std::string chars[] = {"f", "F", "Q", "X", "o", "p", "y", "u", "1", "2", "3", "h", "m", "e",
                               "S", "a", "i", "n", "Z", "w", "g", "c", ">", "<", "'", ".", "0"};
  const SettingsScript s;
  for (int i = 0; i < 27; ++i) {
    SCOPED_TRACE(chars[i]);
    EXPECT_EQ(s.ConvertFromMap(i), chars[i]);
    // Not every number survives the way back. The four force-field ends, 22 to 25, return as the
    // field, 18; the others above maxTile, such as "g" at 20, return as floor, 0.
    const int back = i <= SettingsScript::maxTile ? i : (i >= 22 && i <= 25) ? 18 : 0;
    EXPECT_EQ(SettingsScript::ConvertToMapItem(chars[i]), std::to_string(back));
  }
  // Matching is case-sensitive: "X" and "g" are tiles, while "x" and "G" count as empty.
  for (const char* other : {" ", "x", "G", "£", "!", "4"})
    EXPECT_EQ(SettingsScript::ConvertToMapItem(other), "-1") << other;
  // Numbers off either end of the table give a space, the character of an empty cell.
  EXPECT_EQ(s.ConvertFromMap(-1), " ");
  EXPECT_EQ(s.ConvertFromMap(27), " ");
  EXPECT_EQ(s.ConvertFromMap(1000), " ");
  for (const char* force : {"Z", "<", ">", "'", "."}) EXPECT_TRUE(s.IsForce(force)) << force;
  // The whole string has to match, so neither an empty one nor a doubled "ZZ" is a force field.
  for (const char* other : {"z", "f", "", "ZZ"}) EXPECT_FALSE(s.IsForce(other)) << other;
}

TEST(CustomMapTranslation, ForceFieldEnds) {
  // Every cell is set to plain 18. The end characters have to come from PlayMapText, which looks
  // at each cell's neighbours.
  Layer m;
  for (int x = 20; x <= 22; ++x) m.AtLine(x, 10, 18);
  for (int line = 30; line <= 32; ++line) m.AtLine(5, line, 18);
  m.AtLine(60, 60, 18);                     // alone
  m.AtLine(0, 50, 18).AtLine(1, 50, 18);    // on the left border
  m.AtLine(40, 0, 18).AtLine(40, 1, 18);    // on the top line
  m.AtLine(88, 70, 18).AtLine(89, 70, 18);  // column 89 is border too
  const auto lines = m.Lines();
  ASSERT_EQ(lines.size(), 90u);
  // A cell with field only to its right becomes ">", one with field only to its left "<", and one
  // with field on both sides stays "Z". The column below does the same with "." at the top and "'"
  // at the bottom.
  EXPECT_EQ(lines[10].substr(20, 3), ">Z<");
  EXPECT_EQ(std::string() + lines[30][5] + lines[31][5] + lines[32][5], ".Z'");
  EXPECT_EQ(lines[60][60], 'Z');
  // A border cell keeps its "Z" even with a neighbour, but it still counts as a neighbour: column
  // 1 sees field in column 0 and becomes "<".
  EXPECT_EQ(lines[50].substr(0, 2), "Z<");
  EXPECT_EQ(lines[0][40], 'Z');
  EXPECT_EQ(lines[1][40], '\'');
  // Column 88 is the last that can become an end; its neighbour in column 89 stays "Z".
  EXPECT_EQ(lines[70].substr(88, 2), ">Z");
}

TEST(CustomMapTranslation, EmptyGridGivesNinetyLinesOfSpaces) {
  const std::string text = SettingsScript::PlayMapText(Layer().cells.data());
  // 90 lines of 90 characters and the 89 line feeds between them make 8189.
  EXPECT_EQ(text.size(), 90u * 91u - 1u);  // no final line feed
  std::istringstream in(text);
  int lines = 0;
  for (std::string l; std::getline(in, l); ++lines) EXPECT_EQ(l, std::string(90, ' '));
  EXPECT_EQ(lines, 90);
}

// The very first 0 is the layer number, so "00," reads as layer 0 followed by floor. Rows shorter
// than 90 are padded with -1.
TEST(CustomMapTranslation, LevelTextBecomesLayerZeroRows) {
  // Gold, candle light and the digit 0 become floor; the force-field ends become the field.
  EXPECT_EQ(
      SettingsScript::ConvertToMapString("fgc0><'.Q\nX"), "00,0,0,0,18,18,18,18,2," +
                                                              [] {
                                                                std::string pad;
                                                                // The first row has nine characters, which leaves 81
                                                                // cells to pad.
                                                                for (int i = 9; i < 90; ++i) pad += "-1,";
                                                                return pad;
                                                              }() +
                                                              "\n3," +
                                                              [] {
                                                                std::string pad;
                                                                // The second row holds only the exit, which leaves
                                                                // 89.
                                                                for (int i = 1; i < 90; ++i) pad += "-1,";
                                                                return pad;
                                                              }());
  // A longer line stays whole; "£" is one character.
  const std::string wide = SettingsScript::ConvertToMapString(std::string(91, 'f') + "£");
  // 91 floors and one unknown character give 92 values. Counting the two UTF-8 bytes of "£"
  // separately would give 93.
  EXPECT_EQ(std::count(wide.begin(), wide.end(), ','), 92);
}

TEST_F(EditorTest, GoldCandlesAndZeroLoadAsFloorAndWriteBackAsF) {
  Setup s;
  s.width = s.height = 90;
  s.layers = 1;
  s.paletteSize = 27;
  LevelEditor& e = Open(s);
  SettingsScript script;
  script.levelEdit = &e;
  e.LoadLevelFromStringLayers(SettingsScript::ConvertToMapString("gc0>Z<"));
  for (int x = 0; x < 3; ++x) EXPECT_EQ(e.level.at(x, 0, 0), 0) << x;  // one line: the bottom row
  for (int x = 3; x < 6; ++x) EXPECT_EQ(e.level.at(x, 0, 0), 18) << x;
  e.LoadLevelFromStringLayers(SettingsScript::ConvertToMapString(std::string(89, '\n') + "gc0"));
  script.ConvertToPlayMap();
  // A line takes 91 characters with its line feed, so the last one starts at 89 * 91 = 8099.
  EXPECT_EQ(SettingsScript::CustomMap.substr(89 * 91, 3), "fff");
}

TEST_F(EditorTest, AStoredMapLoadedAndSavedAgainIsUnchanged) {
  Setup s;
  s.width = s.height = 90;
  s.layers = 1;
  s.paletteSize = 27;
  LevelEditor& e = Open(s);
  CustomMapScript* script = e.gameObject().AddComponent<CustomMapScript>();
  script->settings.levelEdit = &e;
  // A map reaching column 89 and the last line, force ends already worked out.
  std::vector<std::string> lines(90, std::string(90, ' '));
  // 80 spaces and ten characters fill the line exactly, with "X" in column 89.
  lines[5] = std::string(80, ' ') + "fffQfffffX";
  lines[89] = std::string(87, ' ') + "ffw";
  // The ends must already be where PlayMapText would put them, and "g", "c" and "0" must not
  // occur, or the saved text would differ from the stored one.
  lines[40].replace(10, 5, "f>Z<f");
  lines[41].replace(30, 3, "oyu");
  std::string stored;
  // Line feeds go between the lines only, as in PlayMapText's own output.
  for (size_t i = 0; i < lines.size(); ++i) stored += (i ? "\n" : "") + lines[i];
  ck::PlayerPrefs().SetString("CustomMap", stored);

  script->settings.LoadCustomMapData();
  EXPECT_EQ(e.level.at(89, 84, 0), 3);  // the exit in column 89, line 5
  EXPECT_EQ(e.undoStack.Count(), 0u);
  // Clearing the stored copy makes sure that the text compared below was written by the save.
  ck::PlayerPrefs().SetString("CustomMap", "");
  script->settings.SaveCustomMapData();
  EXPECT_EQ(ck::PlayerPrefs().GetString("CustomMap"), stored);
}

TEST_F(EditorTest, NoStoredMapLoadsAnEmptyGrid) {
  Setup s;
  s.width = s.height = 90;
  s.layers = 1;
  // Three tiles are on the grid before the load, so the empty layer below shows that loading
  // without a stored map clears what was there.
  s.startMap = "\t01,1,1,";
  LevelEditor& e = Open(s);
  SettingsScript script;
  script.levelEdit = &e;
  script.LoadCustomMapData();
  EXPECT_TRUE(e.EmptyLayer(0));
  script.ConvertToPlayMap();
  EXPECT_EQ(SettingsScript::CustomMap, SettingsScript::PlayMapText(Layer().cells.data()));
}

TEST_F(EditorTest, TheBuiltInMapsLoadIntoTheEditor) {
  Setup s;
  s.width = s.height = 90;
  s.layers = 1;
  s.paletteSize = 27;
  LevelEditor& e = Open(s);
  SettingsScript::LoadCustomMapDefault();
  // The default map is held in the editor's layer form, so it goes in without ConvertToMapString.
  e.LoadLevelFromStringLayers(SettingsScript::CustomMap);
  int starts = 0, exits = 0;
  // 2 is the start "Q" and 3 the exit "X" in the character table above.
  for (int v : e.level.cells) starts += v == 2, exits += v == 3;
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(exits, 1);
  SettingsScript script;
  script.levelEdit = &e;
  script.LoadCustomMapTutorialData();
  EXPECT_FALSE(e.EmptyLayer(0));
  EXPECT_EQ(e.level.at(0, 0, 0), -1);
}

TEST(CustomMapContent, BothStartingMapsPassTheCheckerAndTheExampleUsesEveryTile) {
  for (int level : {90, 100}) {
    SCOPED_TRACE(level);
    const std::string text = ContentLevel(level);
    ASSERT_FALSE(text.empty());
    // Each finding becomes a failure of its own with the checker's message, so one run lists them
    // all.
    for (const LevelFinding& f : CheckLevelText(text, true)) ADD_FAILURE() << f.message;
    for (char c : text) {
      if (c == '\n' || c == ' ') continue;  // a space is an empty cell
      EXPECT_NE(SettingsScript::ConvertToMapItem(std::string(1, c)), "-1") << "'" << c << "'";
    }
  }
  const std::string example = ContentLevel(100);
  for (const char* c : {"f", "F", "Q", "X", "o", "p", "y", "u", "1", "2", "3", "h", "m", "e",
                        "S", "a", "i", "n", "Z", "w", "g", "c", ">", "<", "'", ".", "0"})
    EXPECT_NE(example.find(c), std::string::npos) << c;
}

TEST_F(EditorTest, PlayChecksTheMapFirstAndStartsLevelHundred) {
  RegisterGameScenes();
  Setup s;
  s.width = s.height = 90;
  s.layers = 1;
  s.paletteSize = 27;
  LevelEditor& e = Open(s);
  // The custom map's bar is not in this scene; the checker's panel is all the script needs.
  ck::GameObject* panel = &ck::ui::AddPanel(ck::GameObject::Find("Canvas"), "CheckPanel", {})->gameObject();
  ck::ui::AddText(panel, "CheckText", "", {});
  panel->SetActive(false);
  auto* script = e.gameObject().AddComponent<CustomMapScript>();
  script->settings.levelEdit = &e;
  Frame();

  // A single floor tile leaves both the start and the exit missing, which gives the checker two
  // errors to report.
  e.CreateBlock(0, 40, 40, 0);  // a floor without start or exit
  script->TryPlay();
  EXPECT_FALSE(script->findings().empty());
  EXPECT_TRUE(panel->activeSelf());
  const std::string told = ck::ui::ReadText("CheckText");
  EXPECT_NE(told.find("Error: "), std::string::npos) << told;
  // In the palette's words, not the level file's letters.
  EXPECT_NE(told.find("the map has no Wizard start tile"), std::string::npos) << told;
  EXPECT_NE(told.find("the map has no Exit tile"), std::string::npos) << told;
  EXPECT_EQ(told.find("\"Q\""), std::string::npos) << told;
  // Editing is switched off while the findings are shown, and BackToMap switches it on again.
  EXPECT_FALSE(e.GetScriptEnabled());
  script->BackToMap();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(e.GetScriptEnabled());

  // A score left over from an earlier game, to show that starting play resets it.
  MapLoad::GetOrCreate()._score = 77;
  script->PlayAnyway();
  const MapState& state = *MapLoad::gMapState;
  EXPECT_EQ(state._score, 0);
  EXPECT_EQ(state._lv, 50);
  EXPECT_EQ(state._currentlevel, 100);
  EXPECT_EQ(state._firef, 1);
  EXPECT_EQ(PlatformerGame::levelIndex, 100);
  EXPECT_EQ(PlatformerGame::_gameMode, GameMode::Playing);
  EXPECT_EQ(SettingsScript::CustomMap.size(), 90u * 91u - 1u);
  EXPECT_EQ(SettingsScript::CustomMap[49 * 91 + 40], 'f');
  EXPECT_TRUE(SettingsScript::playedFromEditor);
  Frame();
  EXPECT_EQ(ck::SceneManager::ActiveSceneName(), "Inside");
  // Back in the editor, the map the player drew is there again.
  const std::string back = CustomMapScript::StartMap();
  // Checks only that the text starts with a tab and layer 0. substr throws if the text is shorter
  // than two characters.
  EXPECT_EQ(back, "\t0" + back.substr(2));
  EXPECT_NE(back.find("0,"), std::string::npos);
  // StartMap hands the map over once and forgets it, so a later start of the editor does not get
  // it again.
  EXPECT_TRUE(SettingsScript::editorMapInPlay.empty());
}

// Play and back: the editor's undo and redo history comes back with the map, and only with it;
// the editor opened afresh (from the menu) starts a new history.
TEST_F(EditorTest, TheHistoryComesBackWithTheMapAfterPlay) {
  RegisterGameScenes();
  Setup s;
  s.width = s.height = 90;
  s.layers = 1;
  s.paletteSize = 27;
  // StartMap is asked anew each time the scene loads, which is how the map from before play gets
  // back into a new editor.
  s.startWith = [] { return CustomMapScript::StartMap(); };
  LevelEditor* e = &Open(s);
  const LevelGrid before = e->level;
  e->SetSelectedTile(0);
  e->ClickedPosition(40, 40);
  e->ClickedPosition(41, 40);
  const LevelGrid twoCells = e->level;
  // Undoing one of the two steps leaves an entry on both stacks, so the return of each can be
  // checked.
  e->Undo();
  const LevelGrid oneCell = e->level;
  ASSERT_EQ(e->undoStack.Count(), 1u);
  ASSERT_EQ(e->redoStack.Count(), 1u);

  SettingsScript settings;
  settings.levelEdit = e;
  settings.PlayMap();
  Frame();
  ASSERT_EQ(ck::SceneManager::ActiveSceneName(), "Inside");
  ck::SceneManager::LoadSceneNow("EditorTest");
  Frame();
  // Loading the scene built a new editor, so the pointer has to be fetched again before it is
  // used.
  e = LevelEditor::instance;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->level, oneCell);
  EXPECT_EQ(e->undoStack.Count(), 1u);
  EXPECT_EQ(e->redoStack.Count(), 1u);
  // The restored entries must also work: one redo brings back the second cell, and two undos then
  // lead to the grid before the first.
  e->Redo();
  EXPECT_EQ(e->level, twoCells);
  e->Undo();
  e->Undo();
  EXPECT_EQ(e->level, before);

  // No play came before this load, so neither the map nor its history is handed over.
  ck::SceneManager::LoadSceneNow("EditorTest");
  Frame();
  e = LevelEditor::instance;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->level, before);  // the default map again
  EXPECT_EQ(e->undoStack.Count(), 0u);
  EXPECT_EQ(e->redoStack.Count(), 0u);
}

// The real editor scene in windows of any shape: the palette, the tools and the bar's five
// buttons are whole, inside the window, and clear of each other (at 4:3 the bar's last button
// was cut off at the right edge).
TEST_F(EditorTest, TheEditorsPanelsAndBarFitWindowsOfAnyShape) {
  content::RegisterAllContent();
  RegisterGameScenes();
  RegisterEditorScenes();
  const std::pair<int, int> sizes[] = {{1280, 720}, {800, 600}, {1024, 768}, {1280, 1024}, {2560, 1080}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    // The window size is set before the scene loads, so the layout is made and measured for this
    // shape.
    ck::InputFeed::SetScreenSize(w, h);
    ck::SceneManager::LoadSceneNow("CustomMap");
    Frame();
    auto rect = [](const char* name) {
      ck::GameObject* g = ck::ui::Find(name);
      EXPECT_NE(g, nullptr) << name;
      // A missing element is reported by name, and the empty rectangle lets the remaining checks
      // run on.
      return g ? g->GetComponent<ck::ui::RectTransform>()->pixelRect() : ck::Rect{};
    };
    auto inside = [&](const ck::Rect& r) {
      // Half a pixel of slack allows for rounding in the layout.
      return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= w + 0.5f && r.y + r.h <= h + 0.5f;
    };
    const ck::Rect palette = rect("PalettePanel"), tools = rect("ToolPanel");
    EXPECT_TRUE(inside(palette));
    EXPECT_TRUE(inside(tools));
    EXPECT_LT(palette.x + palette.w, tools.x);
    // The buttons are listed from left to right, and each must begin beyond the right edge of the
    // one before. Starting at -1 lets the first begin at 0.
    float right = -1;
    for (const char* b : {"PlayButton", "SaveMapButton", "LoadMapButton", "TutorialButton", "MenuButton"}) {
      const ck::Rect r = rect(b);
      EXPECT_TRUE(inside(r)) << b;
      EXPECT_GT(r.x, right) << b << " overlaps the button before it";
      right = r.x + r.w;
    }
  }
}
