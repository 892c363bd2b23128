// The level editor through the real engine: painting, history, fill, erasing, zoom, swipes,
// the interface checks and the single-instance rule.
#include <filesystem>
#include <fstream>
#include <random>

#include "EditorFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Application.h"
#include "engine/ui/FileDialog.h"

using ck::Vector2;

namespace {

// Counts over all layers of the grid, not just the selected one.
int CountTiles(const LevelGrid& g) {
  return static_cast<int>(std::count_if(g.cells.begin(), g.cells.end(), [](int v) { return v != -1; }));
}

// Looks for a part of a line, so a test need not repeat the whole message.
bool Logged(const std::vector<ck::Log::Line>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_F(EditorTest, StartsWithTheClampsTheCameraOnTheMiddleAndPencilMode) {
  // Zero and negative sizes are both raised to 1, so the grid has at least one cell.
  Setup s;
  s.width = 0;
  s.height = -3;
  s.layers = 0;
  LevelEditor& e = Open(s);
  EXPECT_EQ(e.WIDTH, 1);
  EXPECT_EQ(e.HEIGHT, 1);
  EXPECT_EQ(e.LAYERS, 1);
  EXPECT_EQ(e.errorCounter, 0);
  EXPECT_FALSE(e.fillMode);
  // -1 stands for no tile: the pencil then erases and fill does nothing.
  EXPECT_EQ(e.selectedTileIndex, -1);
  EXPECT_EQ(e.selectedLayer, 0);
  EXPECT_TRUE(e.scriptEnabled);
  EXPECT_TRUE(ck::ui::IsVisible("LevelEditorPanel"));
  EXPECT_FALSE(ck::ui::IsVisible("OpenButton"));
  EXPECT_TRUE(ck::ui::IsVisible("GridClosedEyeImage"));
  EXPECT_FALSE(ck::ui::IsVisible("GridEyeImage"));
}

TEST_F(EditorTest, TheCameraStartsOverTheGridsMiddleInWholeCells) {
  LevelEditor& e = Open();
  // Half of the fixture's 16 by 14 grid. The depth of -10 is the one the fixture gave the camera.
  EXPECT_EQ(e.camera()->transform().position(), ck::Vector3(8, 7, -10));
  EXPECT_FLOAT_EQ(e.mainCameraInitialSize, kCameraSize);
}

TEST_F(EditorTest, PaletteHasTheEraserFirstAndOneButtonPerTile) {
  Open();
  EXPECT_NE(ck::ui::Find("del"), nullptr);
  EXPECT_NE(ck::ui::Find("Tile0"), nullptr);
  EXPECT_NE(ck::ui::Find("Tile29"), nullptr);
  // The fixture's last template, "Delete", appears in the palette as "del" and not under its own
  // name.
  EXPECT_EQ(ck::ui::Find("Delete"), nullptr);
  ASSERT_TRUE(ck::ui::Press("Tile3"));
  EXPECT_EQ(LevelEditor::instance->selectedTileIndex, 3);
  // The preview exists only while a tile is selected, so choosing the eraser removes it.
  EXPECT_TRUE(LevelEditor::instance->previewTile);
  ASSERT_TRUE(ck::ui::Press("del"));
  EXPECT_EQ(LevelEditor::instance->selectedTileIndex, -1);
  EXPECT_FALSE(LevelEditor::instance->previewTile);
}

TEST_F(EditorTest, PencilHistoryKeepsTheTenNewestSteps) {
  LevelEditor& e = Open();
  e.SetSelectedTile(4);
  e.ClickedPosition(0, 0);
  const LevelGrid afterFirst = e.level;
  e.ClickedPosition(0, 0);  // the same tile again: no step
  EXPECT_EQ(e.undoStack.Count(), 1u);
  // With the first click this makes eleven changes, one more than the history holds, so the copy
  // of the empty grid is dropped.
  for (int i = 1; i <= 10; ++i) e.ClickedPosition(i, 0);
  EXPECT_EQ(e.undoStack.Count(), 10u);
  for (int i = 0; i < 10; ++i) e.Undo();
  // The oldest copy left is the grid with (0, 0) painted, so ten undos lead there and not to the
  // empty grid.
  EXPECT_EQ(e.level, afterFirst);
  EXPECT_EQ(e.undoStack.Count(), 0u);
  e.Undo();  // the eleventh does nothing
  EXPECT_EQ(e.level, afterFirst);
  // The undo that found nothing to restore added nothing here either.
  EXPECT_EQ(e.redoStack.Count(), 10u);
  // What is shown follows the grid.
  EXPECT_NE(e.TileObject(0, 0, 0), nullptr);
  EXPECT_EQ(e.TileObject(1, 0, 0), nullptr);
}

TEST_F(EditorTest, UndoAndRedoLookSpentWithNothingToTakeBackOrDoAgain) {
  LevelEditor& e = Open();
  const auto usable = [](const char* name) {
    auto* b = ck::ui::Find<ck::ui::Button>(name);
    // A button that is not found also counts as unusable. The expectations that each is usable at
    // some point rule that case out.
    return b && b->interactable;
  };
  Frame();
  EXPECT_FALSE(usable("UndoButton"));  // a fresh map has no history
  EXPECT_FALSE(usable("RedoButton"));
  e.SetSelectedTile(2);
  e.ClickedPosition(3, 3);
  // A frame is run after each change, before the buttons are read.
  Frame();
  EXPECT_TRUE(usable("UndoButton"));
  EXPECT_FALSE(usable("RedoButton"));
  e.Undo();
  Frame();
  EXPECT_FALSE(usable("UndoButton"));
  EXPECT_TRUE(usable("RedoButton"));
}

TEST_F(EditorTest, RedoAfterANewEditBringsBackTheGridFromBeforeTheUndo) {
  LevelEditor& e = Open();
  e.SetSelectedTile(1);
  e.ClickedPosition(1, 1);
  e.ClickedPosition(2, 2);
  const LevelGrid beforeUndo = e.level;
  // This puts the grid with both cells on the redo stack, where it outlasts the new edit below.
  e.Undo();
  const LevelGrid beforeNewEdit = e.level;
  e.SetSelectedTile(7);
  e.ClickedPosition(5, 5);
  const LevelGrid withNewEdit = e.level;
  EXPECT_EQ(e.redoStack.Count(), 1u);  // a new edit leaves the redo stack alone
  // Redo swaps whole grids and does not replay edits, so the tile at (5, 5) disappears. The grid
  // that had it goes onto the undo stack.
  e.Redo();
  EXPECT_EQ(e.level, beforeUndo);
  ASSERT_GE(e.undoStack.Count(), 2u);
  // Top down: the grid that the redo replaced, then the one from before the tile at (5, 5).
  EXPECT_EQ(e.undoStack.FromTop(0), withNewEdit);
  EXPECT_EQ(e.undoStack.FromTop(1), beforeNewEdit);
}

TEST_F(EditorTest, ThePencilWithNothingSelectedErasesAndCanBeUndone) {
  LevelEditor& e = Open();
  e.SetSelectedTile(2);
  e.ClickedPosition(3, 3);
  e.SetSelectedTile(-1);
  // Erasing with the pencil is a history step like painting, unlike erasing with the secondary
  // button.
  e.ClickedPosition(3, 3);
  EXPECT_EQ(e.level.at(3, 3, 0), -1);
  EXPECT_EQ(e.TileObject(3, 3, 0), nullptr);
  e.Undo();
  EXPECT_EQ(e.level.at(3, 3, 0), 2);
  EXPECT_NE(e.TileObject(3, 3, 0), nullptr);
}

TEST_F(EditorTest, FillRules) {
  struct Case {
    const char* what;
    int selected;
    bool startOnTile;
    int expectChanged;
    size_t expectSteps;
  };
  // Fill works only from an empty cell with a tile selected. From (0, 0) it reaches 16 * 14 - 1 =
  // 223 cells, all but the one that is already painted.
  const Case cases[] = {
      {"on an empty cell", 5, false, 16 * 14 - 1, 1},
      {"on a tile", 5, true, 0, 0},
      {"with nothing selected", -1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelEditor& e = Open();
    e.SetSelectedTile(9);
    e.ClickedPosition(4, 4);
    // Drops the step of the click above, so that the count below is the fill's own.
    e.undoStack.Clear();
    const LevelGrid before = e.level;
    e.SetSelectedTile(c.selected);
    e.Fill(c.startOnTile ? 4 : 0, c.startOnTile ? 4 : 0, true);
    int changed = 0;
    for (size_t i = 0; i < before.cells.size(); ++i) changed += before.cells[i] != e.level.cells[i];
    EXPECT_EQ(changed, c.expectChanged);
    EXPECT_EQ(e.undoStack.Count(), c.expectSteps);
    // In every case the tile that was there before keeps its number.
    EXPECT_EQ(e.level.at(4, 4, 0), 9);
  }
}

TEST_F(EditorTest, FillOfAnEmptyLayerFillsItAllAndIsOneUndo) {
  Setup s;
  s.width = s.height = 90;
  s.layers = 1;
  LevelEditor& e = Open(s);
  e.SetSelectedTile(0);
  e.Fill(45, 45, true);  // 8,100 cells: no recursion that deep
  EXPECT_EQ(CountTiles(e.level), 8100);
  // The whole flood is one step, so a single undo empties the grid again.
  EXPECT_EQ(e.undoStack.Count(), 1u);
  e.Undo();
  EXPECT_EQ(CountTiles(e.level), 0);
}

// The cells a fill sets, in the order a fill that calls itself per cell sets them.
void RecursiveFill(LevelGrid& g, int x, int y, std::vector<std::pair<int, int>>& order) {
  // The border, walls and cells already filled all end a branch.
  if (!g.Valid(x, y, 0) || g.at(x, y, 0) != -1) return;
  // The cell must be set before the calls below. Otherwise two neighbours would keep calling each
  // other without end.
  g.at(x, y, 0) = 1;
  order.emplace_back(x, y);
  // Right, left, up, down: this order decides the sequence that the editor's fill is compared
  // with, so it must not be rearranged.
  RecursiveFill(g, x + 1, y, order);
  RecursiveFill(g, x - 1, y, order);
  RecursiveFill(g, x, y + 1, order);
  RecursiveFill(g, x, y - 1, order);
}

TEST_F(EditorTest, FillStaysInsideWallsAndSetsCellsInTheRecursiveOrder) {
  LevelEditor& e = Open();
  e.SetSelectedTile(3);
  // A wall across the grid with a gap, and a closed pocket in the corner.
  for (int y = 0; y < 14; ++y)
    if (y != 6) e.CreateBlock(3, 8, y, 0);
  // The fill moves in four directions only, so (1, 13) and (0, 12) are enough to shut off (0, 13).
  e.CreateBlock(3, 1, 13, 0), e.CreateBlock(3, 0, 12, 0), e.CreateBlock(3, 1, 12, 0);
  // The reference fill runs on a copy taken after the walls are built, so both fills start from
  // the same grid.
  LevelGrid reference = e.level;
  std::vector<std::pair<int, int>> expected;
  RecursiveFill(reference, 2, 2, expected);

  ck::GameObject* layer = e.GetLayerParent(0);
  // The walls are children of the layer too. Remembering their number lets the check below look
  // only at the tiles the fill made.
  const size_t already = layer->children().size();
  e.SetSelectedTile(1);
  e.Fill(2, 2, true);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 14; ++y) EXPECT_EQ(e.level.at(x, y, 0) != -1, reference.at(x, y, 0) != -1) << x << "," << y;
  EXPECT_EQ(e.level.at(0, 13, 0), -1);  // the pocket stays empty
  std::vector<std::pair<int, int>> made;
  // New tiles are appended to the layer's children, so the order of the children is the order in
  // which the cells were set.
  for (size_t i = already; i < layer->children().size(); ++i) {
    // A tile's local position within its layer is its cell.
    const ck::Vector3 p = layer->children()[i]->transform().localPosition();
    made.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  EXPECT_EQ(made, expected);
}

TEST_F(EditorTest, SecondaryButtonErasesWithoutHistory) {
  LevelEditor& e = Open();
  e.SetSelectedTile(2);
  e.ClickedPosition(6, 6);
  e.ClickedPosition(7, 7);
  const size_t steps = e.undoStack.Count();
  e.EraseAt(7, 7);
  EXPECT_EQ(e.level.at(7, 7, 0), -1);
  EXPECT_EQ(e.TileObject(7, 7, 0), nullptr);
  EXPECT_EQ(e.undoStack.Count(), steps);
  // The undo restores the last pushed copy: the grid before (7, 7) was painted.
  e.Undo();
  EXPECT_EQ(e.level.at(6, 6, 0), 2);
  // The erased tile stays away: the copy restored was taken before (7, 7) was painted, and the
  // erasing itself left no copy.
  EXPECT_EQ(e.level.at(7, 7, 0), -1);
  // On an empty cell the secondary button drops the selection and its preview.
  e.ButtonClick(2);
  ASSERT_TRUE(e.previewTile);
  // The same call that erases a painted cell acts as a way to put the tool down when there is
  // nothing to erase.
  e.EraseAt(10, 10);
  EXPECT_EQ(e.selectedTileIndex, -1);
  EXPECT_FALSE(e.previewTile);
}

// The map's only exit (or start) is not painted over or erased, whichever tool reaches it; the
// status line names the tile as the palette does and says how to move it. A second copy frees
// the first.
TEST_F(EditorTest, TheLastStartOrExitIsNotPaintedOverOrErased) {
  constexpr int kStart = 2, kExit = 3;
  LevelEditor& e = Open();
  // The palette names carry the level file's letter in brackets. The status line is expected to
  // leave it out, as the check for "(X)" below shows.
  e.tiles[kStart].name = "Wizard start (Q)";
  e.tiles[kExit].name = "Exit (X)";
  // The protection applies only to the tile numbers listed here; without an entry the last copy
  // can be erased.
  e.keepLastOf = {kStart, kExit};
  e.SetSelectedTile(kStart);
  e.ClickedPosition(1, 1);
  e.SetSelectedTile(kExit);
  e.ClickedPosition(8, 1);
  const LevelGrid drawn = e.level;
  const size_t steps = e.undoStack.Count();
  struct Case {
    const char* what;
    int x, y;
    std::function<void()> act;
    const char* told;
  };
  // Each case tries to remove the only copy in another way. The last one shows that a protected
  // tile does not give way to another protected one.
  const Case cases[] = {
      {"floor over the exit", 8, 1, [&] { e.SetSelectedTile(0), e.ClickedPosition(8, 1); }, "only Exit stays"},
      {"the pencil's eraser on the exit", 8, 1, [&] { e.SetSelectedTile(-1), e.ClickedPosition(8, 1); },
       "only Exit stays"},
      {"the secondary button on the exit", 8, 1, [&] { e.EraseAt(8, 1); }, "only Exit stays"},
      {"the exit over the start", 1, 1, [&] { e.SetSelectedTile(kExit), e.ClickedPosition(1, 1); },
       "only Wizard start stays"},
  };
  for (const Case& c : cases) {
    // Cleared each time, so the text found below must come from this case and not the one before.
    e.status.clear();
    c.act();
    EXPECT_EQ(e.level, drawn) << c.what;
    EXPECT_NE(e.TileObject(c.x, c.y, 0), nullptr) << c.what;
    // A refused edit must not leave a step, or the next undo would appear to do nothing.
    EXPECT_EQ(e.undoStack.Count(), steps) << c.what;
    EXPECT_NE(e.status.find(c.told), std::string::npos) << c.what << ": " << e.status;
    EXPECT_NE(e.status.find("paint a new"), std::string::npos) << e.status;
    EXPECT_EQ(e.status.find("(X)"), std::string::npos) << e.status;
  }
  // Moved the other way round: a new exit first, then the old one can go.
  e.SetSelectedTile(kExit);
  // With exits at (8, 1) and (12, 1) neither is the last. Once (8, 1) is floor, the one at (12, 1)
  // is protected in turn.
  e.ClickedPosition(12, 1);
  e.SetSelectedTile(0);
  e.ClickedPosition(8, 1);
  EXPECT_EQ(e.level.at(8, 1, 0), 0);
  e.ClickedPosition(12, 1);
  EXPECT_EQ(e.level.at(12, 1, 0), kExit);
  // Other tiles are painted over as before.
  e.SetSelectedTile(5);
  e.ClickedPosition(8, 1);
  EXPECT_EQ(e.level.at(8, 1, 0), 5);
}

// A stroke dragged across the only exit paints every cell but that one.
TEST_F(EditorTest, AStrokeAcrossTheOnlyExitPaintsAroundIt) {
  LevelEditor& e = Open();
  e.keepLastOf = {3};
  e.SetSelectedTile(3);
  e.ClickedPosition(7, 5);
  e.SetSelectedTile(6);
  ck::InputFeed::MouseMove(CellPixel(e, 5, 5));
  ck::InputFeed::MouseButton(0, true);
  // The pointer rests for two frames on each cell from 5 to 9, including the exit at 7.
  for (int x = 5; x <= 9; ++x) {
    ck::InputFeed::MouseMove(CellPixel(e, static_cast<float>(x), 5));
    Frame();
    Frame();
  }
  ck::InputFeed::MouseButton(0, false);
  Frame();
  for (int x = 5; x <= 9; ++x) EXPECT_EQ(e.level.at(x, 5, 0), x == 7 ? 3 : 6) << x;
  // The message is still shown after cells 8 and 9 have been painted, so later successful edits do
  // not wipe it.
  EXPECT_NE(ck::ui::ReadText("StatusText").find("only"), std::string::npos) << ck::ui::ReadText("StatusText");
}

TEST_F(EditorTest, ZoomInStopsAtOneZoomOutHasNoLimitDefaultRestores) {
  LevelEditor& e = Open();
  for (int i = 0; i < 40; ++i) e.ZoomIn();
  // The zoom is the camera's orthographic size, so smaller is closer and 1 is the closest view.
  EXPECT_FLOAT_EQ(e.CameraZoom(), 1.0f);
  for (int i = 0; i < 40; ++i) e.ZoomOut();
  EXPECT_GT(e.CameraZoom(), 1000.0f);
  // Goes back to the size the camera had when the editor started, however far the zoom has moved.
  e.ZoomDefault();
  EXPECT_FLOAT_EQ(e.CameraZoom(), kCameraSize);
}

TEST_F(EditorTest, KeysUndoRedoZoomAndSwitchTheMode) {
  LevelEditor& e = Open();
  e.SetSelectedTile(1);
  e.ClickedPosition(2, 2);
  // Keys are read during the frame, so each tap is followed by one before its effect is checked.
  ck::InputFeed::Tap("z");
  Frame();
  EXPECT_EQ(e.level.at(2, 2, 0), -1);
  ck::InputFeed::Tap("y");
  Frame();
  EXPECT_EQ(e.level.at(2, 2, 0), 1);
  ck::InputFeed::Tap("=");
  Frame();
  // Zooming in makes the orthographic size smaller.
  EXPECT_LT(e.CameraZoom(), kCameraSize);
  ck::InputFeed::Tap("0");
  Frame();
  EXPECT_FLOAT_EQ(e.CameraZoom(), kCameraSize);
  ck::InputFeed::Tap("f");
  Frame();
  EXPECT_TRUE(e.fillMode);
  ck::InputFeed::Tap("f");
  Frame();
  EXPECT_FALSE(e.fillMode);
}

TEST_F(EditorTest, PanButtonsMoveTheCameraOneCell) {
  LevelEditor& e = Open();
  const ck::Vector3 start = e.camera()->transform().position();
  ASSERT_TRUE(ck::ui::Press("GridRightButton"));
  ASSERT_TRUE(ck::ui::Press("GridUpButton"));
  ASSERT_TRUE(ck::ui::Press("GridUpButton"));
  // One press right and two up. The presses left and down then take one cell off each, leaving
  // only one cell up.
  EXPECT_EQ(e.camera()->transform().position(), start + ck::Vector3(1, 2, 0));
  ASSERT_TRUE(ck::ui::Press("GridLeftButton"));
  ASSERT_TRUE(ck::ui::Press("GridDownButton"));
  EXPECT_EQ(e.camera()->transform().position(), start + ck::Vector3(0, 1, 0));
}

TEST_F(EditorTest, SwipeAnglesAndSpeeds) {
  LevelEditor& e = Open();
  // Builds the movement from an angle with y pointing up, the way SwipeDirection takes its points.
  auto at = [](float deg, float d) {
    const float r = deg * 3.14159265f / 180.0f;
    return Vector2(d * std::cos(r), d * std::sin(r));
  };
  struct Case {
    const char* what;
    float degrees, distance, seconds;
    int expect;
  };
  // The results are 0 for none, 1 left, 2 right, 3 top and 4 bottom. The refused swipes fail on
  // one property each: the short one covers 45 pixels in 0.01 s, a higher speed than the accepted
  // 200 in 0.05 s, so it is the distance that rules it out.
  const Case cases[] = {
      {"29 degrees, fast and long: right", 29, 200, 0.05f, 2},
      {"45 degrees: nothing", 45, 200, 0.05f, 0},
      {"too slow", 29, 200, 0.2f, 0},
      {"too short", 29, 45, 0.01f, 0},
      {"left", 180, 200, 0.05f, 1},
      {"up the screen: top", 90, 200, 0.05f, 3},
      {"down the screen: bottom", -95, 200, 0.05f, 4},
      {"no movement", 0, 0, 0.05f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(e.SwipeDirection({400, 300}, Vector2(400, 300) + at(c.degrees, c.distance), c.seconds), c.expect);
  }
}

TEST_F(EditorTest, AFastSwipePansOneCellAndPaintsNothingOnItsReleaseFrame) {
  LevelEditor& e = Open();
  e.SetSelectedTile(3);
  const ck::Vector3 start = e.camera()->transform().position();
  // Press on cell (8, 7), move 120 pixels to the right along 29 degrees within one frame, release.
  const Vector2 p0 = CellPixel(e, 8, 7);
  // 0.506 radians are about 29 degrees, still a swipe to the right. The sine is subtracted because
  // window pixels count downwards. The pointer ends about 105 pixels right and 58 up, at 72 pixels
  // a cell.
  const Vector2 p1 = p0 + Vector2(120 * std::cos(0.506f), -120 * std::sin(0.506f));
  ck::InputFeed::MouseMove(p0);
  ck::InputFeed::MouseButton(0, true);
  Frame();  // the press paints its cell (a stroke starts)
  EXPECT_EQ(e.level.at(8, 7, 0), 3);
  // Movement and release reach the editor in the same frame, 1/60 s after the press, so the
  // gesture is fast enough for a swipe.
  ck::InputFeed::MouseMove(p1);
  ck::InputFeed::MouseButton(0, false);
  Frame();
  EXPECT_EQ(e.camera()->transform().position(), start + ck::Vector3(1, 0, 0));
  // The pointer was released over a different cell, so a second tile here would mean that the
  // release had painted.
  EXPECT_EQ(CountTiles(e.level), 1);  // the release frame painted nothing
}

TEST_F(EditorTest, DraggingThePointerPaintsAStrokeAndTheSecondaryButtonErases) {
  LevelEditor& e = Open();
  e.SetSelectedTile(6);
  ck::InputFeed::MouseMove(CellPixel(e, 5, 5));
  ck::InputFeed::MouseButton(0, true);
  // The button stays down throughout, and every cell the pointer comes to is painted without a new
  // press.
  for (int x = 5; x <= 9; ++x) {
    ck::InputFeed::MouseMove(CellPixel(e, static_cast<float>(x), 5));
    Frame();
    Frame();
  }
  ck::InputFeed::MouseButton(0, false);
  Frame();
  for (int x = 5; x <= 9; ++x) EXPECT_EQ(e.level.at(x, 5, 0), 6) << x;
  // The second frame on a cell changes nothing and so adds no step.
  EXPECT_EQ(e.undoStack.Count(), 5u);  // one step per changed cell
  ck::InputFeed::MouseMove(CellPixel(e, 7, 5));
  ck::InputFeed::MouseButton(1, true);
  Frame();
  ck::InputFeed::MouseButton(1, false);
  Frame();
  EXPECT_EQ(e.level.at(7, 5, 0), -1);
  // Erasing with the secondary button leaves the five steps as they were.
  EXPECT_EQ(e.undoStack.Count(), 5u);
}

// A quick click, its press and release arriving in the same frame, paints (or erases) its cell
// as a held one does.
TEST_F(EditorTest, AClickPressedAndReleasedWithinOneFrameCounts) {
  LevelEditor& e = Open();
  e.SetSelectedTile(6);
  const auto quickClick = [&](int button, float x, float y) {
    ck::InputFeed::MouseMove(CellPixel(e, x, y));
    // Both events are queued before any frame runs, so the editor never sees the button held at
    // the start of a frame.
    ck::InputFeed::MouseButton(button, true);
    ck::InputFeed::MouseButton(button, false);
    Frame();
    Frame();
  };
  quickClick(0, 7, 5);
  EXPECT_EQ(e.level.at(7, 5, 0), 6);
  // The second frame after the click must not paint or record anything further.
  EXPECT_EQ(e.undoStack.Count(), 1u);
  quickClick(1, 7, 5);
  EXPECT_EQ(e.level.at(7, 5, 0), -1);
  ASSERT_TRUE(ck::ui::Press("FillButton"));
  // The erased cell left the grid empty, so the flood reaches all 224 cells with the tile still
  // selected.
  quickClick(0, 8, 7);
  EXPECT_EQ(CountTiles(e.level), 16 * 14);
}

TEST_F(EditorTest, FillModeFloodsWhereThePointerPresses) {
  LevelEditor& e = Open();
  ASSERT_TRUE(ck::ui::Press("FillButton"));
  EXPECT_TRUE(e.fillMode);
  // Choosing a tile leaves fill mode on, so the press on the grid below floods.
  ASSERT_TRUE(ck::ui::Press("Tile2"));
  ck::InputFeed::MouseMove(CellPixel(e, 8, 7));
  ck::InputFeed::MouseButton(0, true);
  Frame();
  ck::InputFeed::MouseButton(0, false);
  Frame();
  EXPECT_EQ(CountTiles(e.level), 16 * 14);
  // The press floods once and makes one step, although the button is released only in the next
  // frame.
  EXPECT_EQ(e.undoStack.Count(), 1u);
  ASSERT_TRUE(ck::ui::Press("PencilButton"));
  EXPECT_FALSE(e.fillMode);
}

TEST_F(EditorTest, PressesOverTheInterfacePaintNothing) {
  LevelEditor& e = Open();
  e.SetSelectedTile(1);
  // The tool panel on the right covers this cell of the grid.
  const Vector2 p = CellPixel(e, 15, 7);
  // The cell lies near x = 1144 in a window 1280 wide. The check makes sure that the press really
  // lands in the right quarter, where the panel is.
  ASSERT_GT(p.x, 960.0f);
  ck::InputFeed::MouseMove(p);
  ck::InputFeed::MouseButton(0, true);
  Frame();
  ck::InputFeed::MouseButton(0, false);
  Frame();
  EXPECT_EQ(CountTiles(e.level), 0);
}

TEST_F(EditorTest, LayersShowOneOrAll) {
  LevelEditor& e = Open();
  e.SetSelectedTile(1);
  e.ClickedPosition(1, 1);
  e.LayerUp();
  e.LayerUp();
  EXPECT_EQ(e.selectedLayer, 2);
  e.ClickedPosition(1, 1);
  // More steps than there are layers: the selection stops at 9 and, on the way down, at 0 instead
  // of wrapping round.
  for (int i = 0; i < 20; ++i) e.LayerUp();
  EXPECT_EQ(e.selectedLayer, 9);
  for (int i = 0; i < 20; ++i) e.LayerDown();
  EXPECT_EQ(e.selectedLayer, 0);
  e.LayerUp();
  e.LayerUp();
  e.ToggleOnlyShowCurrentLayer(true);
  // Hiding applies to the parent object of a whole layer. The numbers stay in the grid, and
  // switching back shows the layer again.
  EXPECT_FALSE(e.GetLayerParent(0)->activeSelf());
  EXPECT_TRUE(e.GetLayerParent(2)->activeSelf());
  EXPECT_EQ(e.GetLayerParent(2)->name, "Layer 2");
  // Layer 2 holds the tile from the second click, which went to the layer selected at the time.
  EXPECT_FALSE(e.EmptyLayer(2));
  EXPECT_TRUE(e.EmptyLayer(3));
  e.ToggleOnlyShowCurrentLayer(false);
  EXPECT_TRUE(e.GetLayerParent(0)->activeSelf());
}

TEST_F(EditorTest, ClosingThePanelStopsInputAndTheOpenButtonBringsItBack) {
  LevelEditor& e = Open();
  ASSERT_TRUE(ck::ui::Press("CloseButton"));
  EXPECT_FALSE(e.GetScriptEnabled());
  EXPECT_TRUE(ck::ui::IsVisible("OpenButton"));
  // Selecting through a direct call still works with the panel closed; it is the key below that
  // must be ignored.
  e.SetSelectedTile(1);
  ck::InputFeed::Tap("f");
  Frame();
  EXPECT_FALSE(e.fillMode);
  ASSERT_TRUE(ck::ui::Press("OpenButton"));
  EXPECT_TRUE(e.GetScriptEnabled());
  EXPECT_FALSE(ck::ui::IsVisible("OpenButton"));
}

TEST_F(EditorTest, ASecondEditorRemovesItself) {
  LevelEditor& first = Open();
  ck::GameObject* second = ck::GameObject::Create("Another editor");
  second->AddComponent<LevelEditor>();
  // The second editor needs a frame to start and take itself away.
  Frame();
  EXPECT_EQ(LevelEditor::instance, &first);
  // The whole object goes, not just its component, and the first editor remains the instance.
  EXPECT_EQ(ck::GameObject::Find("Another editor"), nullptr);
}

TEST_F(EditorTest, MissingPiecesAreLoggedAndStopAllInput) {
  // The capture has to begin before the editor opens, as the messages are logged while it starts.
  ck::Log::StartCapture();
  Setup s;
  s.camera = false;
  s.overlay = false;
  LevelEditor& e = Open(s);
  const auto lines = ck::Log::StopCapture();
  EXPECT_TRUE(Logged(lines, "Object with tag MainCamera not found"));
  EXPECT_TRUE(Logged(lines, "Make sure GridOverlay is present"));
  // One for each missing piece. Any count above zero makes the editor ignore input.
  EXPECT_EQ(e.errorCounter, 2);
  e.SetSelectedTile(1);
  // A direct call still paints. That gives the "z" below something to undo, so a key that got
  // through would be noticed.
  e.ClickedPosition(1, 1);
  ck::InputFeed::Tap("z");
  Frame();
  EXPECT_EQ(e.level.at(1, 1, 0), 1);  // the key did nothing

  ResetGameStatics();
  RegisterEditorScenes();
  ck::Log::StartCapture();
  Setup noCanvas;
  noCanvas.canvas = false;
  LevelEditor& e2 = Open(noCanvas);
  // Camera and overlay are present this time, so the canvas is the only error.
  EXPECT_TRUE(Logged(ck::Log::StopCapture(), "Canvas must be present"));
  EXPECT_EQ(e2.errorCounter, 1);
}

TEST_F(EditorTest, TheStartMapIsLoaded) {
  Setup s;
  // A tab, the layer number 0, then the cells of its one row: 3 and an empty one.
  s.startMap = "\t03,-1,";
  LevelEditor& e = Open(s);
  EXPECT_EQ(e.level.at(0, 0, 0), 3);
  EXPECT_NE(e.TileObject(0, 0, 0), nullptr);
}

// ---- Text and file through the editor --------------------------------------------------------

TEST_F(EditorTest, LayeredTextOfTheSmallExample) {
  Setup s;
  s.width = 3;
  s.height = 2;
  LevelEditor& e = Open(s);
  e.CreateBlock(5, 0, 1, 0);
  e.CreateBlock(3, 2, 0, 0);
  // Rows are written from the top, so the 5 at (0, 1) comes first and the 3 at (2, 0) ends the
  // second row. The 0 before the 5 is the layer; layers without tiles are left out.
  EXPECT_EQ(LayeredLevelText(e.level), "\t05,-1,-1,\n-1,-1,3,");
  e.ResetBeforeLoad();
  // With every layer empty there is nothing left to write, not even a layer number.
  EXPECT_EQ(LayeredLevelText(e.level), "");
}

TEST_F(EditorTest, EveryValueOfLayersZeroToNineSurvivesTheText) {
  LevelEditor& e = Open();
  // A fixed seed gives the same grid on every run, so a failure can be repeated.
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> value(-1, 29);
  for (int z = 0; z < 10; ++z)
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 14; ++y) e.CreateBlock(z == 4 ? -1 : value(rng), x, y, z);
  const LevelGrid drawn = e.level;
  const std::string text = LayeredLevelText(drawn);
  // Each layer opens with a tab and its number, so a text starting with "\t9" begins with layer 9.
  EXPECT_EQ(text.rfind("\t9", 0), 0u);             // the highest layer first
  EXPECT_EQ(text.find("\t4"), std::string::npos);  // the empty layer is left out
  e.LoadLevelFromStringLayers(text);
  EXPECT_EQ(e.level, drawn);
  // Loading a whole level is not an edit that can be undone.
  EXPECT_EQ(e.undoStack.Count(), 0u);
}

TEST_F(EditorTest, BlocksAboveTheLayersAndCellsBeyondTheGridAreSkipped) {
  Setup s;
  s.width = 3;
  s.height = 2;
  s.layers = 2;
  LevelEditor& e = Open(s);
  // Layer 5 does not exist here; row 0 of layer 0 is four cells wide; three rows for two.
  e.LoadLevelFromStringLayers("\t51,1,1,\n1,1,1,\t07,7,7,\n1,2,3,4,\n8,8,8,");
  // Rows are counted from the last line up: the 8s are row 0 and 1, 2, 3 are row 1. The 7s would
  // be row 2 and are dropped, as is the 4 in column 3.
  EXPECT_EQ(e.level.at(0, 1, 0), 1);
  EXPECT_EQ(e.level.at(2, 1, 0), 3);
  EXPECT_EQ(e.level.at(0, 0, 0), 8);
  // Layer 1 exists but is not in the text. The block for layer 5 must not end up in it.
  EXPECT_EQ(e.level.at(0, 1, 1), -1);
  EXPECT_EQ(CountTiles(e.level), 6);
}

TEST_F(EditorTest, SaveAndLoadThroughTheFileDialog) {
  auto* dialog = dynamic_cast<ck::ScriptedFileDialog*>(&ck::Application::fileDialog());
  // The test needs the scripted dialog, which answers without a window; with any other kind it
  // stops here.
  ASSERT_NE(dialog, nullptr);
  const std::string path = ::testing::TempDir() + "/editor_save_load.lvl";
  LevelEditor& e = Open();
  e.SetSelectedTile(12);
  e.ClickedPosition(3, 4);
  e.LayerUp();
  e.ClickedPosition(5, 6);
  const LevelGrid drawn = e.level;

  // The answer has to be queued before the press, because the dialog is asked and answered within
  // it.
  dialog->QueueAnswer(path);
  ASSERT_TRUE(ck::ui::Press("SaveButton"));
  EXPECT_TRUE(dialog->requests().back().save);
  EXPECT_EQ(dialog->requests().back().defaultName, "Level");
  EXPECT_EQ(dialog->requests().back().extension, "lvl");
  EXPECT_TRUE(e.GetScriptEnabled());
  // The pending text is dropped once it has been written.
  EXPECT_FALSE(e.levelToSave);

  // Empties the grid first, so whatever is compared below must have come from the file.
  e.ResetBeforeLoad();
  dialog->QueueAnswer(path);
  ASSERT_TRUE(ck::ui::Press("LoadButton"));
  EXPECT_EQ(e.level, drawn);
  EXPECT_NE(e.TileObject(5, 6, 1), nullptr);
  std::filesystem::remove(path);
}

TEST_F(EditorTest, AClosedDialogChangesNothing) {
  LevelEditor& e = Open();
  e.SetSelectedTile(1);
  e.ClickedPosition(1, 1);
  const LevelGrid drawn = e.level;
  ck::Log::StartCapture();
  // No answer was queued for either press, which is what closing the dialog looks like to the
  // editor.
  ASSERT_TRUE(ck::ui::Press("SaveButton"));  // the scripted dialog answers with an empty path
  ASSERT_TRUE(ck::ui::Press("LoadButton"));
  const auto lines = ck::Log::StopCapture();
  // One message for the save and one for the load.
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](const ck::Log::Line& l) { return l.text == "Invalid path given"; }),
      2);
  EXPECT_EQ(e.level, drawn);
  EXPECT_TRUE(e.GetScriptEnabled());
  EXPECT_TRUE(e.levelToSave);  // the text stays pending
}

TEST_F(EditorTest, SavingAnEmptyGridWritesAnEmptyTextAndLoadsAnEmptyGrid) {
  const std::string path = ::testing::TempDir() + "/editor_empty.lvl";
  LevelEditor& e = Open();
  e.SaveLevelUsingPath(path);
  std::string text, reason;
  // Reads the file without the editor, so the check does not depend on the editor's own loading.
  ASSERT_TRUE(ReadLevelFile(path, text, reason)) << reason;
  EXPECT_EQ(text, "");
  e.SetSelectedTile(1);
  // Paints a tile so that loading the empty file has something to clear.
  e.ClickedPosition(0, 0);
  e.LoadLevelUsingPath(path);
  EXPECT_EQ(CountTiles(e.level), 0);
  std::filesystem::remove(path);
}

TEST_F(EditorTest, ARefusedFileIsLoggedOnceAndLeavesTheMapAlone) {
  const std::string path = ::testing::TempDir() + "/editor_refused.lvl";
  {
    // Binary mode keeps the encoded bytes unchanged. The stream lives in its own block so that the
    // file is closed before the editor reads it.
    std::ofstream out(path, std::ios::binary);
    out << EncodeLevelFile("\t01,") << "tail";
  }
  LevelEditor& e = Open();
  e.SetSelectedTile(4);
  e.ClickedPosition(2, 2);
  const LevelGrid drawn = e.level;
  ck::Log::StartCapture();
  e.LoadLevelUsingPath(path);
  const auto lines = ck::Log::StopCapture();
  ASSERT_EQ(lines.size(), 1u);
  // The four bytes are the letters of "tail", written after a complete level.
  EXPECT_NE(lines[0].text.find("4 bytes follow the end of the stream"), std::string::npos) << lines[0].text;
  EXPECT_EQ(e.level, drawn);
  std::filesystem::remove(path);
}

TEST_F(EditorTest, TwoFingersPanAndPinchWithoutPainting) {
  LevelEditor& e = Open();
  e.SetSelectedTile(2);
  const ck::Vector3 start = e.camera()->transform().position();
  // The fingers start four cells apart, 288 pixels, on either side of column 8.
  const Vector2 a = CellPixel(e, 6, 7), b = CellPixel(e, 10, 7);
  ck::InputFeed::TouchDown(0, a);
  ck::InputFeed::TouchDown(1, b);
  Frame();
  const int painted = CountTiles(e.level);  // at most the first finger's cell, before the second came
  EXPECT_LE(painted, 1);
  // Both fingers move one cell to the left: the grid follows them, the camera goes one cell right.
  const float cell = CellPixel(e, 1, 0).x - CellPixel(e, 0, 0).x;
  ck::InputFeed::TouchMove(0, a - Vector2(cell, 0));
  ck::InputFeed::TouchMove(1, b - Vector2(cell, 0));
  Frame();
  // The camera moves against the fingers, which keeps the same cells under them.
  EXPECT_NEAR(e.camera()->transform().position().x, start.x + 1, 1e-3);
  // Spreading them twice as far apart zooms in twice.
  ck::InputFeed::TouchMove(0, a - Vector2(cell + 2 * cell, 0));
  // The fingers go from four cells apart to eight about an unchanged midpoint, so only the zoom
  // changes, from 5 to 2.5.
  ck::InputFeed::TouchMove(1, b - Vector2(cell - 2 * cell, 0));
  Frame();
  EXPECT_NEAR(e.CameraZoom(), kCameraSize / 2, 1e-3);
  // The fingers leave one at a time. The one still down must not be taken for a new stroke, so the
  // count stays as it was.
  ck::InputFeed::TouchUp(1, b);
  Frame();
  ck::InputFeed::TouchUp(0, a);
  Frame();
  EXPECT_EQ(CountTiles(e.level), painted);
}
