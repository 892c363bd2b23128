#pragma once
// The tile editor: a grid of WIDTH x HEIGHT cells in LAYERS layers, each cell EMPTY (-1) or a
// palette index, drawn as one copy of the tile's template per cell (cell (x, y) at scene
// (x, y, depth)) under the root group "TileLevel", seen from above by the main camera.
//
// The player picks a tile from the palette and paints with the pencil or floods an empty region
// (fill), erases with the secondary button, undoes and redoes up to ten steps, zooms, pans with
// four buttons, the arrow keys, a fast swipe, a middle-button drag or two fingers (which pinch to
// zoom), shows or hides the grid
// overlay, and saves or loads the grid as a level file through the file dialog.
//
// The interface comes from the prefab "LevelEditorUI" under the canvas "Canvas"; its elements
// are found by name (see Start). A missing element is logged once and counted in errorCounter;
// while errorCounter is not 0 the editor takes no input.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/LevelFile.h"
#include "engine/core/Math.h"
#include "engine/core/RunReset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"

namespace ck {
class Camera;
class GridOverlay;
namespace ui {
class Button;
class Image;
class Text;
class Toggle;
class GridLayout;
}  // namespace ui
}  // namespace ck

class LevelEditor : public ck::Behaviour {
 public:
  static constexpr int EMPTY = -1;
  static inline LevelEditor* instance = nullptr;

  // A palette entry: its name, picture and scene depth, and what a placed copy draws.
  struct TileTemplate {
    std::string name;
    std::shared_ptr<ck::Sprite> picture;
    float depth = 0.0f;
    std::shared_ptr<ck::Mesh> mesh;
    std::shared_ptr<ck::Material> material;
  };

  // ---- Set by the scene (the start clamps them) ----
  int WIDTH = 16, HEIGHT = 14, LAYERS = 10;
  float buttonSize = 100.0f;
  float buttonImageScale = 0.8f;
  float selectedTileSize = 100.0f;
  float paletteWidth = 300.0f;
  std::string fileExtension = "lvl";
  ck::Color DisabledColor{150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1.0f};
  float mAngleRange = 30.0f;
  float mMinSwipeDist = 50.0f;
  float mMinVelocity = 2000.0f;
  // The palette, the eraser entry "Delete" last.
  std::vector<TileTemplate> tiles;
  std::shared_ptr<ck::Sprite> noSelectionPicture;
  std::shared_ptr<ck::Texture> fillCursorPicture;
  // Where the map at start comes from: the layered text to load (the custom map by default).
  std::function<std::string()> startMap;
  // Palette entries a map cannot do without (a start, an exit): the last copy of one is not
  // painted over or erased; the status line says why and how to move it instead.
  std::vector<int> keepLastOf;

  // ---- State ----
  LevelGrid level;
  std::vector<ck::GameObject*> gameObjects;  // [x][y][layer] like level
  int selectedTileIndex = -1;
  int selectedLayer = 0;
  std::map<int, ck::Handle<ck::GameObject>> layerParents;
  ck::Handle<ck::GameObject> previewTile;
  bool fillMode = false;
  bool onlyShowCurrentLayer = false;
  bool scriptEnabled = true;
  int errorCounter = 0;
  BoundedStack<LevelGrid> undoStack{10}, redoStack{10};
  float mainCameraInitialSize = 0.0f;
  std::optional<std::string> levelToSave;
  bool preFileBrowserState = true;
  ck::Vector2 mStartPosition{0, 0};
  float mSwipeStartTime = 0.0f;
  int mMessageIndex = 0;
  ck::Vector2 mXAxis{1, 0}, mYAxis{0, 1};
  // The last thing worth telling the player (saved, refused, ...), shown in "StatusText".
  std::string status;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- Operations ----
  LevelGrid CreateEmptyLevel() const { return LevelGrid(WIDTH, HEIGHT, LAYERS); }
  bool ValidPosition(int x, int y, int z) const { return level.Valid(x, y, z); }
  void CreateBlock(int value, int xPos, int yPos, int zPos);
  void RebuildLevel();
  void ClickedPosition(int posX, int posY);
  void Fill(int posX, int posY, bool undoPush);
  void HandleInput(int posX, int posY);
  // The secondary button on a cell: erases it without history (or drops the selection).
  void EraseAt(int posX, int posY);
  void Undo();
  void Redo();
  void ZoomIn();
  void ZoomOut();
  void ZoomDefault();
  void SetSelectedTile(int tileIndex);
  void ButtonClick(int tileIndex);
  void EnableFillMode();
  void DisableFillMode();
  void ToggleFillMode();
  void ToggleGrid(bool enabled);
  void LayerUp();
  void LayerDown();
  void ToggleOnlyShowCurrentLayer(bool onlyShow);
  void UpdateLayerVisibility();
  void OnlyShowCurrentLayer();
  void ShowAllLayers();
  bool EmptyLayer(int layer) const;
  ck::GameObject* GetLayerParent(int layer);
  void CloseLevelEditorPanel();
  void OpenLevelEditorPanel();
  void ToggleLevelEditor(bool enabled);
  bool GetScriptEnabled() const { return scriptEnabled; }
  void SaveLevel();
  void LoadLevel();
  void OpenFileBrowser(int fileBrowserMode);
  void SaveLevelUsingPath(const std::string& path);
  void LoadLevelUsingPath(const std::string& path);
  void LoadLevelFromStringLayers(const std::string& content);
  void LoadLevelFromString(int layer, const std::string& content);
  void ResetBeforeLoad();
  void OnSwipeLeft() { mMessageIndex = 1; }
  void OnSwipeRight() { mMessageIndex = 2; }
  void OnSwipeTop() { mMessageIndex = 3; }
  void OnSwipeBottom() { mMessageIndex = 4; }
  // Moves the main camera by whole cells.
  void MoveCamera(int dx, int dy);

  // The undo and redo history stays with the map while it is played: KeepHistoryForPlay before
  // the map goes into play, and a later Start that loads the same map takes it back.
  static void KeepHistoryForPlay();
  static void ForgetKeptHistory();
  // Whether painting `value` over cell (x, y, z) would take away the map's last copy of an entry
  // of keepLastOf; then `text` says so in the palette's words.
  bool WouldLoseLast(int x, int y, int z, int value, std::string* text = nullptr) const;

  // ---- For the scene and tests ----
  // Number of paintable palette entries (the templates but "Delete").
  int PaletteCount() const;
  // The swipe a press-move-release makes: 0 none, 1 left, 2 right, 3 top, 4 bottom.
  int SwipeDirection(ck::Vector2 from, ck::Vector2 to, float seconds) const;
  // The grid cell under a screen pixel (origin bottom left), through the main camera.
  bool GridPointAt(ck::Vector2 screenPixel, ck::Vector2& gridPoint) const;
  // Whether a screen pixel (origin bottom left) lies in the drawing area.
  static bool InDrawingArea(ck::Vector2 p, int w, int h);
  ck::Camera* camera() const;
  float CameraZoom() const;
  ck::GameObject* TileObject(int x, int y, int z) const;

 private:
  size_t Slot(int x, int y, int z) const { return (static_cast<size_t>(x) * HEIGHT + y) * LAYERS + z; }
  void RemoveObject(int x, int y, int z);
  void RemoveAllObjects();
  void ClampSettings();
  void FindInterface();
  void BuildPalette();
  void Bind(const std::string& name, std::function<void()> fn);
  ck::GameObject* Require(const std::string& name);
  void UpdatePreviewAndCursor(bool overGrid, ck::Vector2 gridPoint);
  void CheckKeys();
  void SwipeTest();
  void ShowHoveredTileName();
  bool TwoFingerGesture();
  void SetStatus(std::string text);
  void SetButtonTint(ck::GameObject* button, const ck::Color& c);

  struct KeptHistory {
    std::string map;  // the layered text the history belongs to
    BoundedStack<LevelGrid> undo{10}, redo{10};
  };
  static inline std::optional<KeptHistory> keptHistory_;
  static inline ck::RunReset runReset_{"LevelEditor", [] { keptHistory_.reset(); }};

  bool duplicate_ = false;
  bool middleDragging_ = false;
  bool pinching_ = false;
  float pinchDistance_ = 0.0f;
  ck::Vector2 pinchCentre_{0, 0};
  ck::Vector2 middleLast_{0, 0};
  ck::Vector2 panRemainder_{0, 0};
  ck::Handle<ck::GameObject> root_;
  ck::Handle<ck::GameObject> grid_;
  ck::Handle<ck::GameObject> panel_, openButton_, pencilButton_, fillButton_;
  ck::Handle<ck::GameObject> gridEyeImage_, gridClosedEyeImage_, gridToggle_;
  ck::Handle<ck::GameObject> selectedTileImage_, palette_, hoverName_, statusText_;
  std::vector<ck::Handle<ck::GameObject>> paletteButtons_;
  std::vector<int> shown_;  // the value each cell's object shows
  bool cursorIsFill_ = false;
};
