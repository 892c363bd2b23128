/*
 * Runs the level editor as a scene component. The grid of tile numbers in level is the master
 * copy; gameObjects and shown_ mirror it cell by cell as scene objects. Start wires the interface,
 * builds the palette and loads a map, and an error it counts keeps Update idle. Update turns
 * pointer, keys and touches into painting, erasing, panning and zooming; painting pushes the whole
 * grid on the undo stack before CreateBlock changes a cell. Undo and Redo swap whole grids and
 * leave RebuildLevel to bring the objects into line.
 */
#include "editor/LevelEditor.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Resources.h"
#include "engine/ui/FileDialog.h"
#include "engine/ui/UI.h"
#include "game/SettingsScript.h"

using ck::GameObject;
using ck::Input;
using ck::Vector2;
using ck::Vector3;

namespace {

// Depth of the preview tile, off the grid plane z = 0. An unrotated camera looks along +z, so the
// preview lies nearer to it than the plane does.
constexpr float kPreviewDepth = -1.0f;
// Factor of one zoom step: a size of 5 becomes 4 zooming in and 6.25 zooming out. One step each
// way cancels out unless a limit in ZoomIn or ZoomOut cuts in.
constexpr float kZoomStep = 1.25f;
const ck::Color kChosen{1.0f, 0.62f, 0.25f, 1.0f};
const ck::Color kUnchosen{0.16f, 0.13f, 0.11f, 1.0f};

// Unsigned angle in degrees, 0 to 180: (1, 0) against (0, 1) gives 90, against (-1, 0) gives 180.
float AngleBetween(Vector2 a, Vector2 b) {
  const float la = std::sqrt(a.x * a.x + a.y * a.y), lb = std::sqrt(b.x * b.x + b.y * b.y);
  if (la < 1e-15f || lb < 1e-15f) return 0.0f;  // as the engines answer for a zero vector
  // Rounding can push the quotient just past 1 or -1, where acos would return NaN; the clamp
  // prevents that.
  const float c = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * 180.0f / 3.14159265358979f;
}

// The window pixel (origin top left) of a screen pixel (origin bottom left).
Vector2 WindowPixel(Vector2 screen) { return {screen.x, static_cast<float>(Input::screenHeight()) - screen.y}; }

}  // namespace

// ---- Life cycle ------------------------------------------------------------------------------

void LevelEditor::Awake() {
  // The first editor to wake keeps the instance pointer. A later one marks itself as a duplicate,
  // so that Start and Update return at once if they still run on it, and has its object destroyed.
  if (instance && instance != this) {
    duplicate_ = true;
    GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
}

void LevelEditor::OnDestroy() {
  // A duplicate on its way out must not clear the pointer to the editor that stays.
  if (instance == this) instance = nullptr;
  if (cursorIsFill_) Input::SetCursor(nullptr);
}

// Runs first in Start, because the grid overlay, the camera position and the palette are all set
// up from these values. An extension that is empty or only spaces becomes "lvl".
void LevelEditor::ClampSettings() {
  WIDTH = std::max(WIDTH, 1);
  HEIGHT = std::max(HEIGHT, 1);
  LAYERS = std::max(LAYERS, 1);
  buttonSize = std::max(buttonSize, 1.0f);
  buttonImageScale = std::clamp(buttonImageScale, 0.0f, 1.0f);
  if (fileExtension.find_first_not_of(' ') == std::string::npos) fileExtension = "lvl";
}

// Looks up a mandatory interface element. One that is missing is logged and counted, and a single
// count is enough to keep Update idle; the caller still has to handle the null.
GameObject* LevelEditor::Require(const std::string& name) {
  GameObject* g = ck::ui::Find(name);
  if (!g) {
    ck::Log::Error("Make sure " + name + " is present");
    ++errorCounter;
  }
  return g;
}

// Attaches a click action to a named button. The listener checks its handle before it runs fn,
// because fn captures the raw editor pointer and the button may outlive the editor.
void LevelEditor::Bind(const std::string& name, std::function<void()> fn) {
  GameObject* g = Require(name);
  if (!g) return;
  if (auto* b = g->GetComponent<ck::ui::Button>()) {
    ck::Handle<LevelEditor> self(this);
    b->onClick.AddListener([self, fn] {
      if (self) fn();
    });
  }
}

// The order matters: settings before anything sized by them, the interface before the palette, the
// palette before SetSelectedTile colours its entries, and the empty grid before a map is loaded
// into it.
void LevelEditor::Start() {
  if (duplicate_) return;
  ClampSettings();

  if (GameObject* g = GameObject::Find("GridOverlay"); g && g->GetComponent<ck::GridOverlay>()) {
    grid_ = g;
    auto* overlay = g->GetComponent<ck::GridOverlay>();
    overlay->width = WIDTH;
    overlay->height = HEIGHT;
  } else {
    ck::Log::Error("Make sure GridOverlay is present");
    ++errorCounter;
  }

  if (ck::Camera* cam = camera()) {
    ck::Transform& t = cam->transform();
    // Integer halves: a 90 x 90 map puts the camera at (45, 45), a 5 x 5 map at (2, 2), the centre
    // of its middle cell, since cells are centred on whole numbers. The depth set in the scene is
    // kept.
    t.SetPosition(Vector3(static_cast<float>(WIDTH / 2), static_cast<float>(HEIGHT / 2), t.position().z));
    // Remembered for ZoomDefault, which writes it back to the same field: half the view height for
    // an orthographic camera, the field of view for a perspective one.
    mainCameraInitialSize = cam->orthographic ? cam->orthographicSize : cam->fieldOfView;
  } else {
    ck::Log::Error("Object with tag MainCamera not found");
    ++errorCounter;
  }

  GameObject* root = GameObject::Find("TileLevel");
  if (!root) root = GameObject::Create("TileLevel");
  root_ = root;

  // level.cells, gameObjects and shown_ must have the same size, as Slot indexes the last two by
  // the cell's position. Code that replaces level has to resize them too, as RebuildLevel and
  // ResetBeforeLoad do.
  level = CreateEmptyLevel();
  gameObjects.assign(level.cells.size(), nullptr);
  shown_.assign(level.cells.size(), EMPTY);
  undoStack.Clear();
  redoStack.Clear();

  FindInterface();
  if (palette_) BuildPalette();
  DisableFillMode();
  ToggleGrid(true);
  SetSelectedTile(-1);

  std::string map;
  if (startMap) {
    map = startMap();
  } else {
    SettingsScript::LoadCustomMapDefault();
    map = SettingsScript::CustomMap;
  }
  // Has to come before the kept history is put back, because loading clears both stacks.
  LoadLevelFromStringLayers(map);
  // Back from playing this very map: its history comes back with it.
  if (keptHistory_ && keptHistory_->map == LayeredLevelText(level)) {
    undoStack = std::move(keptHistory_->undo);
    redoStack = std::move(keptHistory_->redo);
  }
  // Kept history gets one chance: it is dropped even when the map turned out to be a different
  // one.
  keptHistory_.reset();
}

// Stores both stacks with the map's text as their key. Start restores them only if the map it has
// loaded yields exactly the same text, so old steps are not applied to another map.
void LevelEditor::KeepHistoryForPlay() {
  if (!instance) return;
  keptHistory_ = KeptHistory{LayeredLevelText(instance->level), instance->undoStack, instance->redoStack};
}

void LevelEditor::ForgetKeptHistory() { keptHistory_.reset(); }

// Tells whether writing value into the cell would remove the last tile of a kind listed in
// keepLastOf. If the list holds 3 and the grid has one 3, painting 5 over it gives true; with two
// 3s, or when painting 3 over 3, it gives false. The text is filled in only when the answer is
// true.
bool LevelEditor::WouldLoseLast(int x, int y, int z, int value, std::string* text) const {
  if (!ValidPosition(x, y, z)) return false;
  const int old = level.at(x, y, z);
  if (old == value || std::find(keepLastOf.begin(), keepLastOf.end(), old) == keepLastOf.end()) return false;
  // Counts over all layers and includes the cell itself, so a count of 1 means that this cell
  // holds the last one.
  if (std::count(level.cells.begin(), level.cells.end(), old) > 1) return false;
  if (text) {
    // The palette's name without its level letter: "Exit (X)" -> "Exit".
    std::string name = old >= 0 && static_cast<size_t>(old) < tiles.size() ? tiles[static_cast<size_t>(old)].name : "";
    if (const size_t paren = name.find(" ("); paren != std::string::npos) name.erase(paren);
    *text = "The map's only " + name + " stays: to move it, paint a new " + name + " first.";
  }
  return true;
}

// Finds or creates the interface and connects it. The early returns leave palette_ unset, and
// Start then skips BuildPalette; the error they count stops Update as well.
void LevelEditor::FindInterface() {
  GameObject* canvasObject = GameObject::Find("Canvas");
  if (!canvasObject || !canvasObject->GetComponent<ck::ui::Canvas>()) {
    ck::Log::Error("A Canvas must be present in the scene for the level editor");
    ++errorCounter;
    return;
  }
  // The prefab is added only when the scene does not already hold the panel, and before the
  // lookups below, which need its children.
  if (!ck::ui::Find("LevelEditorPanel")) {
    if (ck::Resources::IsPrefab("LevelEditorUI")) {
      ck::Resources::Instantiate("LevelEditorUI", &canvasObject->transform());
    } else {
      ck::Log::Error("Make sure LevelEditorUI is present");
      ++errorCounter;
      return;
    }
  }
  panel_ = Require("LevelEditorPanel");
  Bind("SaveButton", [this] { SaveLevel(); });
  Bind("LoadButton", [this] { LoadLevel(); });
  Bind("UndoButton", [this] { Undo(); });
  Bind("RedoButton", [this] { Redo(); });
  Bind("PencilButton", [this] { DisableFillMode(); });
  Bind("FillButton", [this] { EnableFillMode(); });
  Bind("ZoomInButton", [this] { ZoomIn(); });
  Bind("ZoomOutButton", [this] { ZoomOut(); });
  Bind("ZoomDefaultButton", [this] { ZoomDefault(); });
  Bind("GridUpButton", [this] { MoveCamera(0, 1); });
  Bind("GridDownButton", [this] { MoveCamera(0, -1); });
  Bind("GridLeftButton", [this] { MoveCamera(-1, 0); });
  Bind("GridRightButton", [this] { MoveCamera(1, 0); });
  Bind("CloseButton", [this] { CloseLevelEditorPanel(); });
  Bind("OpenButton", [this] { OpenLevelEditorPanel(); });
  // Plain lookups here, since Bind has already required these three names and a second Require
  // would count the same missing button twice.
  pencilButton_ = ck::ui::Find("PencilButton");
  fillButton_ = ck::ui::Find("FillButton");
  openButton_ = ck::ui::Find("OpenButton");
  if (openButton_) openButton_->SetActive(false);

  if (GameObject* t = Require("GridEyeToggle")) {
    gridToggle_ = t;
    if (auto* toggle = t->GetComponent<ck::ui::Toggle>()) {
      ck::Handle<LevelEditor> self(this);
      toggle->onValueChanged.AddListener([self](bool on) {
        if (self) self->ToggleGrid(on);
      });
    }
  }
  gridEyeImage_ = Require("GridEyeImage");
  gridClosedEyeImage_ = Require("GridClosedEyeImage");
  Require("SelectedTile");
  selectedTileImage_ = Require("SelectedTileImage");
  // These two texts are optional: a missing one is no error, and the code that writes them checks
  // for null.
  hoverName_ = ck::ui::Find("TileNameText");
  statusText_ = ck::ui::Find("StatusText");

  GameObject* palette = ck::ui::Find("Prefabs");
  if (!palette || !palette->GetComponent<ck::ui::GridLayout>()) {
    ck::Log::Error("The palette panel Prefabs must be present and laid out as a grid");
    ++errorCounter;
    return;
  }
  palette_ = palette;
}

// Builds the palette with the eraser first, as index -1, then the tiles from 0 on. Button slot is
// therefore tile index + 1, which SetSelectedTile and ShowHoveredTileName rely on.
void LevelEditor::BuildPalette() {
  for (auto& b : paletteButtons_)
    if (b) GameObject::DestroyImmediate(b.get());
  paletteButtons_.clear();
  auto* grid = palette_->GetComponent<ck::ui::GridLayout>();
  grid->cellSize = Vector2(buttonSize, buttonSize);
  ck::Handle<LevelEditor> self(this);
  auto add = [&](const std::string& name, const std::shared_ptr<ck::Sprite>& picture, int index) {
    ck::ui::Button* b =
        ck::ui::AddButton(palette_.get(), name, "", {ck::ui::Anchor::TopLeft, {0, 0}, {buttonSize, buttonSize}});
    b->gameObject().GetComponent<ck::ui::Image>()->color = kUnchosen;
    const float edge = buttonSize * buttonImageScale;
    ck::ui::AddImage(&b->gameObject(), "Picture", {ck::ui::Anchor::Center, {0, 0}, {edge, edge}}, picture);
    // Captures the handle and the index by value, because the listener lives on after this
    // function returns.
    b->onClick.AddListener([self, index] {
      if (self) self->ButtonClick(index);
    });
    paletteButtons_.push_back(&b->gameObject());
  };
  add("del", tiles.empty() ? nullptr : tiles.back().picture, -1);
  int made = 0;
  for (const TileTemplate& t : tiles) {
    // Skipped entries do not advance made, so a button's index matches its place in tiles only
    // while "Delete" is the last entry. For A, B, Delete the buttons get -1 (eraser), 0 and 1.
    if (t.name == "Delete") continue;
    add(t.name, t.picture, made++);
  }
}

// ---- Frame -----------------------------------------------------------------------------------

bool LevelEditor::InDrawingArea(Vector2 p, int w, int h) {
  // Leaves out the margins at the left, right and bottom; there is no limit at the top. In a 1000
  // x 600 window x must lie between 200 and 750 and y, measured from the bottom, above 90. The
  // tenths are integer divisions, so a width of 1009 also gives 100.
  return p.x > 2.0f * static_cast<float>(w / 10) && p.x < static_cast<float>(w) - 2.5f * static_cast<float>(w / 10) &&
         p.y > 1.5f * static_cast<float>(h / 10);
}

void LevelEditor::Update() {
  // An idle editor must not leave the fill cursor behind, so it is handed back before the return.
  if (duplicate_ || !scriptEnabled || errorCounter != 0) {
    if (cursorIsFill_) {
      Input::SetCursor(nullptr);
      cursorIsFill_ = false;
    }
    return;
  }
  // Set each frame so that a change of buttonSize at run time reaches the layout. FindInterface
  // accepts a palette only with a GridLayout, hence no null check.
  if (palette_) palette_->GetComponent<ck::ui::GridLayout>()->cellSize = Vector2(buttonSize, buttonSize);
  // Undo and redo look spent when there is nothing to take back or do again (a map that comes
  // back from play starts a fresh history).
  if (auto* b = ck::ui::Find<ck::ui::Button>("UndoButton")) b->interactable = undoStack.Count() > 0;
  if (auto* b = ck::ui::Find<ck::ui::Button>("RedoButton")) b->interactable = redoStack.Count() > 0;
  const Vector2 mouse = Input::mousePosition();
  Vector2 gridPoint{0, 0};
  const bool onPlane = GridPointAt(mouse, gridPoint);
  // Steers only the preview and the fill cursor; painting below rounds to a cell and checks it
  // separately.
  const bool overGrid = onPlane && level.Valid(static_cast<int>(gridPoint.x), static_cast<int>(gridPoint.y), 0) &&
                        gridPoint.x > -1.0f && gridPoint.y > -1.0f;
  UpdatePreviewAndCursor(overGrid && !ck::ui::IsPointerOverUI(), gridPoint);
  ShowHoveredTileName();
  CheckKeys();
  // Placed before the swipe test and the painting so that the return skips both while a gesture
  // lasts.
  if (TwoFingerGesture()) {
    mMessageIndex = 0;
    return;
  }
  SwipeTest();

  // A middle-button drag moves the view with the pointer.
  if (Input::GetMouseButtonDown(2)) {
    middleDragging_ = true;
    middleLast_ = mouse;
  }
  if (!Input::GetMouseButton(2)) middleDragging_ = false;
  // The camera moves against the pointer so that the grabbed point stays under it: a drag from
  // grid x 10 to 12 shifts the camera by -2. Both points are worked out with the camera as it
  // stands before the move.
  if (middleDragging_ && onPlane) {
    Vector2 before{0, 0};
    if (GridPointAt(middleLast_, before)) {
      // Not null here: GridPointAt has just succeeded, and it fails without a camera.
      ck::Camera* cam = camera();
      ck::Transform& t = cam->transform();
      t.SetPosition(t.position() - Vector3(gridPoint.x - before.x, gridPoint.y - before.y, 0.0f));
    }
    middleLast_ = mouse;
  }

  // A nonzero mMessageIndex is a pan to be carried out by the switch below, and nothing is painted
  // in that frame. The reset after the switch limits it to one cell.
  if (mMessageIndex == 0 && onPlane && InDrawingArea(mouse, Input::screenWidth(), Input::screenHeight())) {
    // Nearest cell centre, halves going up: 2.4 gives 2, 2.5 gives 3, and -0.6 gives -1, which
    // ValidPosition then refuses.
    const int x = static_cast<int>(std::floor(gridPoint.x + 0.5f));
    const int y = static_cast<int>(std::floor(gridPoint.y + 0.5f));
    if (ValidPosition(x, y, selectedLayer)) HandleInput(x, y);
  }
  switch (mMessageIndex) {
    case 1:
      MoveCamera(-1, 0);
      break;
    case 2:
      MoveCamera(1, 0);
      break;
    case 3:
      MoveCamera(0, -1);
      break;
    case 4:
      MoveCamera(0, 1);
      break;
    default:
      break;
  }
  mMessageIndex = 0;
  if (statusText_)
    if (auto* t = statusText_->GetComponent<ck::ui::Text>()) t->text = status;
}

// Two fingers move the view with them and pinch to zoom; nothing is painted from the moment the
// second finger lands until every finger has lifted.
bool LevelEditor::TwoFingerGesture() {
  const int touches = Input::touchCount();
  if (touches < 2) {
    if (touches == 0) pinching_ = false;
    return pinching_;
  }
  const Vector2 a = Input::GetTouch(0).position, b = Input::GetTouch(1).position;
  const Vector2 centre = (a + b) * 0.5f;
  // At least one pixel, so that two touches on the same spot cannot cause a division by zero in
  // the zoom below.
  const float distance = std::max(1.0f, std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)));
  ck::Camera* cam = camera();
  // The first frame of a gesture has no earlier centre or distance to compare with, so it only
  // records them. A perspective camera is neither moved nor zoomed here.
  if (pinching_ && cam && cam->orthographic && Input::screenHeight() > 0) {
    // orthographicSize is half the view height: size 5 on a 1000-pixel-high screen makes 0.01
    // units per pixel, so fingers moving 50 pixels right shift the camera 0.5 units left.
    const float unitsPerPixel = 2.0f * cam->orthographicSize / static_cast<float>(Input::screenHeight());
    const Vector2 moved = centre - pinchCentre_;
    cam->transform().Translate(Vector3(-moved.x * unitsPerPixel, -moved.y * unitsPerPixel, 0.0f));
    // Spreading the fingers from 100 to 200 pixels halves the size, say from 10 to 5, which zooms
    // in. The floor of 1 is the same as in ZoomIn.
    cam->orthographicSize = std::max(1.0f, cam->orthographicSize * pinchDistance_ / distance);
  }
  pinching_ = true;
  pinchDistance_ = distance;
  pinchCentre_ = centre;
  return true;
}

void LevelEditor::CheckKeys() {
  if (ck::ui::FocusedField()) return;  // typing in a field is not a command
  if (Input::GetKeyDown("z")) Undo();
  if (Input::GetKeyDown("y")) Redo();
  if (Input::GetKeyDown("=") || Input::GetKeyDown("[+]")) ZoomIn();
  if (Input::GetKeyDown("-") || Input::GetKeyDown("[-]")) ZoomOut();
  if (Input::GetKeyDown("0")) ZoomDefault();
  if (Input::GetKeyDown("f")) ToggleFillMode();
  // The arrow keys pan a cell at a time; the wheel zooms.
  if (Input::GetKeyDown("left")) MoveCamera(-1, 0);
  if (Input::GetKeyDown("right")) MoveCamera(1, 0);
  if (Input::GetKeyDown("up")) MoveCamera(0, 1);
  if (Input::GetKeyDown("down")) MoveCamera(0, -1);
  // Only the sign counts, so a frame gives one zoom step however far the wheel turned. Over the
  // interface the wheel does not zoom.
  const float wheel = Input::mouseScrollDelta().y;
  if (wheel > 0 && !ck::ui::IsPointerOverUI()) ZoomIn();
  if (wheel < 0 && !ck::ui::IsPointerOverUI()) ZoomOut();
}

// Classifies a drag: 1 left, 2 right, 3 up, 4 down, 0 for no swipe. It must be longer than
// mMinSwipeDist and faster than mMinVelocity; 300 pixels in 0.5 s count as 600 per second. With no
// measurable time only the length decides. A direction outside mAngleRange of both axes gives 0,
// and the x axis is tried first, so it wins where the ranges overlap.
int LevelEditor::SwipeDirection(Vector2 from, Vector2 to, float seconds) const {
  const Vector2 move = to - from;
  const float d = std::sqrt(move.x * move.x + move.y * move.y);
  if (!(d > mMinSwipeDist) || !(seconds > 0.0f ? d / seconds > mMinVelocity : true)) return 0;
  const Vector2 u = d > 0.00001f ? move / d : Vector2(0, 0);
  const float a = AngleBetween(u, mXAxis);
  if (a < mAngleRange) return 2;
  // The angle to the opposite direction: 170 degrees from the axis is 10 degrees from its reverse.
  if (180.0f - a < mAngleRange) return 1;
  const float b = AngleBetween(u, mYAxis);
  if (b < mAngleRange) return 3;
  if (180.0f - b < mAngleRange) return 4;
  return 0;
}

void LevelEditor::SwipeTest() {
  if (Input::GetMouseButtonDown(0)) {
    mStartPosition = Input::mousePosition();
    mSwipeStartTime = static_cast<float>(ck::Time::time);
  }
  if (Input::GetMouseButtonUp(0)) {
    // A swipe is judged only on release, against the position and time stored at the press.
    const float t = static_cast<float>(ck::Time::time) - mSwipeStartTime;
    switch (SwipeDirection(mStartPosition, Input::mousePosition(), t)) {
      case 1:
        OnSwipeLeft();
        break;
      case 2:
        OnSwipeRight();
        break;
      case 3:
        OnSwipeTop();
        break;
      case 4:
        OnSwipeBottom();
        break;
      default:
        break;
    }
  }
}

void LevelEditor::HandleInput(int posX, int posY) {
  // A pointer over the interface, or held by one of its controls, must not paint the cells
  // beneath.
  if (ck::ui::ControlHoldsPointer() || ck::ui::IsPointerOverUI()) return;
  // Held, or pressed this frame: a click whose press and release arrive in one frame counts.
  auto pressed = [](int button) { return Input::GetMouseButton(button) || Input::GetMouseButtonDown(button); };
  if (pressed(0)) {
    // Pencil mode passes -1 on as well, so the eraser entry clears cells by clicking; a fill is
    // skipped with nothing selected.
    if (!fillMode)
      ClickedPosition(posX, posY);
    else if (selectedTileIndex != -1)
      Fill(posX, posY, true);
  }
  if (pressed(1)) EraseAt(posX, posY);
}

// On an occupied cell this clears the cell, unless it holds the last of a kept kind. On an empty
// cell it puts down the chosen tile instead: the preview goes and the selection returns to -1.
void LevelEditor::EraseAt(int posX, int posY) {
  if (!ValidPosition(posX, posY, selectedLayer)) return;
  if (std::string why; WouldLoseLast(posX, posY, selectedLayer, EMPTY, &why)) {
    SetStatus(why);
    return;
  }
  if (level.at(posX, posY, selectedLayer) != EMPTY) {
    RemoveObject(posX, posY, selectedLayer);
    level.at(posX, posY, selectedLayer) = EMPTY;
  } else if (previewTile) {
    GameObject::Destroy(previewTile.get());
    previewTile.reset();
    SetSelectedTile(-1);
  }
}

void LevelEditor::UpdatePreviewAndCursor(bool overGrid, Vector2 gridPoint) {
  if (GameObject* p = previewTile.get()) {
    p->SetActive(overGrid);
    if (overGrid) {
      // The nearest cell centre; a point exactly half way goes to the even neighbour.
      const int old = std::fegetround();
      // nearbyint follows the current rounding mode, so the mode is set for these two calls and
      // then put back for the rest of the program.
      std::fesetround(FE_TONEAREST);
      const float x = std::nearbyint(gridPoint.x), y = std::nearbyint(gridPoint.y);
      std::fesetround(old);
      p->transform().SetPosition(Vector3(x, y, kPreviewDepth));
    }
  }
  const bool wantFill = fillMode && overGrid && fillCursorPicture;
  // The cursor is touched only when the wanted state changes, not every frame.
  if (wantFill != cursorIsFill_) {
    Input::SetCursor(wantFill ? fillCursorPicture : nullptr, Vector2(30, 25));
    cursorIsFill_ = wantFill;
  }
}

void LevelEditor::ShowHoveredTileName() {
  if (!hoverName_) return;
  auto* text = hoverName_->GetComponent<ck::ui::Text>();
  if (!text) return;
  std::string name;
  if (GameObject* hit = ck::ui::HitTest(WindowPixel(Input::mousePosition()))) {
    for (size_t i = 0; i < paletteButtons_.size(); ++i) {
      GameObject* b = paletteButtons_[i].get();
      // The hit may be the button or the picture inside it, so the parent is compared as well.
      if (!b || (hit != b && hit->parentObject() != b)) continue;
      name = i == 0 ? "Delete" : b->name;
    }
  }
  if (name.empty()) {
    const int sel = selectedTileIndex;
    // Slot 0 is the eraser, so tile 2 sits in slot 3.
    const size_t slot = static_cast<size_t>(sel) + 1;
    if (sel == -1 || slot >= paletteButtons_.size() || !paletteButtons_[slot])
      name = "Nothing selected";
    else
      name = "Painting: " + paletteButtons_[slot]->name;
  }
  text->text = name;
}

// ---- Cells -----------------------------------------------------------------------------------

int LevelEditor::PaletteCount() const {
  // Also the upper limit for cell values in a level text: with 10 tiles, 0 to 9 are valid, and the
  // eraser has no number of its own.
  return static_cast<int>(
      std::count_if(tiles.begin(), tiles.end(), [](const TileTemplate& t) { return t.name != "Delete"; }));
}

GameObject* LevelEditor::TileObject(int x, int y, int z) const {
  return level.Valid(x, y, z) && !gameObjects.empty() ? gameObjects[Slot(x, y, z)] : nullptr;
}

// Removes only the picture of a cell; the caller updates level. The position must already be
// checked, since Slot is used here without a test. Hiding the object first takes it out of view
// even if its destruction comes later.
void LevelEditor::RemoveObject(int x, int y, int z) {
  if (gameObjects.empty()) return;
  GameObject*& obj = gameObjects[Slot(x, y, z)];
  if (obj) {
    obj->SetActive(false);
    GameObject::Destroy(obj);
    obj = nullptr;
  }
  shown_[Slot(x, y, z)] = EMPTY;
}

void LevelEditor::RemoveAllObjects() {
  // Clearing the pointers is enough: the tile objects are children of the layer groups destroyed
  // below and go with them. level itself is left alone.
  for (GameObject*& obj : gameObjects) obj = nullptr;
  std::fill(shown_.begin(), shown_.end(), EMPTY);
  for (auto& [layer, group] : layerParents)
    if (GameObject* g = group.get()) {
      g->SetActive(false);
      GameObject::Destroy(g);
    }
  layerParents.clear();
}

// Writes the value to the grid and replaces the object shown there. It neither records undo nor
// protects the last of a kind; callers such as ClickedPosition do that first. Positions outside
// the grid are ignored.
void LevelEditor::CreateBlock(int value, int xPos, int yPos, int zPos) {
  if (!ValidPosition(xPos, yPos, zPos)) return;
  level.at(xPos, yPos, zPos) = value;
  if (gameObjects.size() != level.cells.size()) {
    gameObjects.assign(level.cells.size(), nullptr);
    shown_.assign(level.cells.size(), EMPTY);
  }
  if (gameObjects[Slot(xPos, yPos, zPos)]) RemoveObject(xPos, yPos, zPos);
  // A value without a tile stays in the grid but gets no object; RemoveObject has already marked a
  // replaced cell as EMPTY in shown_.
  if (value == EMPTY || value < 0 || value >= static_cast<int>(tiles.size())) return;
  const TileTemplate& t = tiles[static_cast<size_t>(value)];
  GameObject* obj = GameObject::Create(t.name, &GetLayerParent(zPos)->transform());
  // The layer only selects the parent group; the depth comes from the tile template.
  obj->transform().SetLocalPosition(Vector3(static_cast<float>(xPos), static_cast<float>(yPos), t.depth));
  if (t.mesh) {
    auto* r = obj->AddComponent<ck::MeshRenderer>();
    r->mesh = t.mesh;
    if (t.material) r->sharedMaterial = t.material;
  }
  gameObjects[Slot(xPos, yPos, zPos)] = obj;
  shown_[Slot(xPos, yPos, zPos)] = value;
}

// Brings the objects into line after Undo or Redo has replaced the whole grid. CreateBlock writes
// each value back to where it was read, so level does not change.
void LevelEditor::RebuildLevel() {
  // With another grid size, Slot would point at different cells, so the old objects cannot be
  // matched and all are dropped.
  if (gameObjects.size() != level.cells.size()) {
    RemoveAllObjects();
    gameObjects.assign(level.cells.size(), nullptr);
    shown_.assign(level.cells.size(), EMPTY);
  }
  // Only the cells that differ from what is shown are made again: an undo on a full 90 x 90
  // map stays quick.
  for (int x = 0; x < level.width; ++x)
    for (int y = 0; y < level.height; ++y)
      for (int z = 0; z < level.layers; ++z)
        if (shown_[Slot(x, y, z)] != level.at(x, y, z) || (!gameObjects[Slot(x, y, z)] && level.at(x, y, z) != EMPTY))
          CreateBlock(level.at(x, y, z), x, y, z);
  UpdateLayerVisibility();
}

void LevelEditor::ClickedPosition(int posX, int posY) {
  if (!ValidPosition(posX, posY, selectedLayer)) return;
  // A held button calls this every frame. Without this return each frame would push another copy
  // of the grid; as it is, a stroke over five cells that change makes five undo steps.
  if (level.at(posX, posY, selectedLayer) == selectedTileIndex) return;
  if (std::string why; WouldLoseLast(posX, posY, selectedLayer, selectedTileIndex, &why)) {
    SetStatus(why);
    return;
  }
  // Pushed before the change, so that Undo gets the grid as it was.
  undoStack.Push(level);
  if (level.at(posX, posY, selectedLayer) != EMPTY) RemoveObject(posX, posY, selectedLayer);
  CreateBlock(selectedTileIndex, posX, posY, selectedLayer);
}

void LevelEditor::Fill(int posX, int posY, bool undoPush) {
  // Filling with EMPTY would never end, because a cell counts as done once it is no longer EMPTY.
  if (selectedTileIndex == EMPTY) return;
  // Only empty cells are ever filled, so no existing tile is lost and WouldLoseLast need not be
  // asked.
  if (!ValidPosition(posX, posY, selectedLayer) || level.at(posX, posY, selectedLayer) != EMPTY) return;
  // One push for the whole area, so a single Undo takes the entire fill back.
  if (undoPush) undoStack.Push(level);
  // Depth first with a stack of our own, in the order a recursive fill would visit the cells
  // (east, west, north, south), so a 90 x 90 empty layer needs no 8,100 calls deep.
  struct Cell {
    int x, y;
  };
  std::vector<Cell> todo{{posX, posY}};
  while (!todo.empty()) {
    const Cell c = todo.back();
    todo.pop_back();
    // A cell can be on the stack several times, put there by different neighbours; this test drops
    // the repeats as well as cells outside the grid.
    if (!ValidPosition(c.x, c.y, selectedLayer) || level.at(c.x, c.y, selectedLayer) != EMPTY) continue;
    CreateBlock(selectedTileIndex, c.x, c.y, selectedLayer);
    // Pushed in reverse, since the last one in, the east neighbour, is the first one out.
    todo.push_back({c.x, c.y - 1});
    todo.push_back({c.x, c.y + 1});
    todo.push_back({c.x - 1, c.y});
    todo.push_back({c.x + 1, c.y});
  }
}

// Moves one step back: with A on the undo stack and B shown, A becomes the grid and B goes on the
// redo stack. B has to be pushed before level is overwritten. An empty stack changes nothing.
void LevelEditor::Undo() {
  LevelGrid previous;
  if (!undoStack.Pop(previous)) return;
  redoStack.Push(level);
  level = std::move(previous);
  RebuildLevel();
}

void LevelEditor::Redo() {
  LevelGrid next;
  if (!redoStack.Pop(next)) return;
  undoStack.Push(level);
  level = std::move(next);
  RebuildLevel();
}

// ---- View ------------------------------------------------------------------------------------

ck::Camera* LevelEditor::camera() const {
  GameObject* g = GameObject::FindWithTag("MainCamera");
  return g ? g->GetComponent<ck::Camera>() : nullptr;
}

float LevelEditor::CameraZoom() const {
  ck::Camera* cam = camera();
  if (!cam) return 0.0f;
  return cam->orthographic ? cam->orthographicSize : cam->fieldOfView;
}

void LevelEditor::ZoomIn() {
  ck::Camera* cam = camera();
  if (!cam) return;
  // A reference to whichever field sets the zoom for this camera type, so that the next line
  // changes the camera directly.
  float& z = cam->orthographic ? cam->orthographicSize : cam->fieldOfView;
  z = std::max(1.0f, z / kZoomStep);
}

void LevelEditor::ZoomOut() {
  ck::Camera* cam = camera();
  if (!cam) return;
  float& z = cam->orthographic ? cam->orthographicSize : cam->fieldOfView;
  z *= kZoomStep;
  // A field of view of 180 degrees has no finite tangent, which GridPointAt needs; an orthographic
  // size has no upper limit here.
  if (!cam->orthographic) z = std::min(z, 179.0f);
}

void LevelEditor::ZoomDefault() {
  ck::Camera* cam = camera();
  if (!cam) return;
  (cam->orthographic ? cam->orthographicSize : cam->fieldOfView) = mainCameraInitialSize;
}

void LevelEditor::MoveCamera(int dx, int dy) {
  if (ck::Camera* cam = camera())
    cam->transform().Translate(Vector3(static_cast<float>(dx), static_cast<float>(dy), 0));
}

// Converts a screen pixel, origin bottom left, to a point on the grid plane. On false, out is left
// unchanged: there is no camera, no window size, or the ray does not meet the plane in front of
// the camera.
bool LevelEditor::GridPointAt(Vector2 p, Vector2& out) const {
  ck::Camera* cam = camera();
  const int w = Input::screenWidth(), h = Input::screenHeight();
  if (!cam || w <= 0 || h <= 0) return false;
  const ck::Transform& t = cam->transform();
  // Maps the screen to -1 through 1 on both axes, with 0 in the middle: pixel 1500 of 2000 gives
  // 0.5.
  const float nx = p.x / static_cast<float>(w) * 2.0f - 1.0f, ny = p.y / static_cast<float>(h) * 2.0f - 1.0f;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  if (cam->orthographic) {
    const Vector3 c = t.position();
    // With the camera at x 45, size 5 and a 2000 x 1000 screen, nx 0.5 gives 45 + 0.5 * 5 * 2 =
    // 50. Rotation is not considered, so the orthographic camera has to look straight along z.
    out = Vector2(c.x + nx * cam->orthographicSize * aspect, c.y + ny * cam->orthographicSize);
    return true;
  }
  // A perspective camera: where the pointer's ray meets the grid plane z = 0.
  const float tanHalf = std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f);
  const Vector3 dir = t.rotation() * Vector3(nx * tanHalf * aspect, ny * tanHalf, 1.0f);
  const Vector3 o = t.position();
  if (std::abs(dir.z) < 1e-6f) return false;
  // From z -10 with a ray direction of z 1 this gives s = 10. Zero or less would mean the plane is
  // at or behind the camera.
  const float s = -o.z / dir.z;
  if (s <= 0) return false;
  out = Vector2(o.x + dir.x * s, o.y + dir.y * s);
  return true;
}

// ---- Palette and modes -----------------------------------------------------------------------

void LevelEditor::SetSelectedTile(int tileIndex) {
  selectedTileIndex = tileIndex;
  // The chosen palette entry glows; the eraser stands for "nothing selected".
  for (size_t i = 0; i < paletteButtons_.size(); ++i)
    if (GameObject* b = paletteButtons_[i].get())
      if (auto* img = b->GetComponent<ck::ui::Image>())
        img->color = static_cast<int>(i) - 1 == tileIndex ? kChosen : kUnchosen;
  if (!selectedTileImage_) return;
  if (auto* img = selectedTileImage_->GetComponent<ck::ui::Image>()) {
    // Stays in use for -1 and for an index beyond the tiles.
    std::shared_ptr<ck::Sprite> pic = noSelectionPicture;
    if (tileIndex >= 0 && tileIndex < static_cast<int>(tiles.size()))
      pic = tiles[static_cast<size_t>(tileIndex)].picture;
    img->sprite = pic;
  }
}

void LevelEditor::ButtonClick(int tileIndex) {
  SetSelectedTile(tileIndex);
  // The old preview goes before the early return, so choosing the eraser also leaves no tile under
  // the pointer.
  if (previewTile) {
    GameObject::Destroy(previewTile.get());
    previewTile.reset();
  }
  if (tileIndex == -1 || tileIndex >= static_cast<int>(tiles.size())) return;
  const TileTemplate& t = tiles[static_cast<size_t>(tileIndex)];
  GameObject* p = GameObject::Create("Preview " + t.name);
  if (t.mesh) {
    auto* r = p->AddComponent<ck::MeshRenderer>();
    r->mesh = t.mesh;
    r->sharedMaterial = t.material;
  }
  p->transform().SetPosition(Vector3(-1000, -1000, kPreviewDepth));  // placed by the next frame
  previewTile = p;
}

// Colours the labels and inner pictures but not the button's own background image, which sits on
// the button object itself.
void LevelEditor::SetButtonTint(GameObject* button, const ck::Color& c) {
  if (!button) return;
  for (auto* text : button->GetComponentsInChildren<ck::ui::Text>()) text->color = c;
  for (auto* img : button->GetComponentsInChildren<ck::ui::Image>())
    if (&img->gameObject() != button) img->color = c;
}

// The cursor is not changed here: UpdatePreviewAndCursor swaps it once the pointer is over the
// grid.
void LevelEditor::EnableFillMode() {
  fillMode = true;
  SetButtonTint(fillButton_.get(), ck::Color::Black());
  SetButtonTint(pencilButton_.get(), DisabledColor);
}

void LevelEditor::DisableFillMode() {
  fillMode = false;
  SetButtonTint(pencilButton_.get(), ck::Color::Black());
  SetButtonTint(fillButton_.get(), DisabledColor);
  if (cursorIsFill_) {
    Input::SetCursor(nullptr);
    cursorIsFill_ = false;
  }
}

void LevelEditor::ToggleFillMode() {
  if (fillMode)
    DisableFillMode();
  else
    EnableFillMode();
}

void LevelEditor::ToggleGrid(bool enabled) {
  if (grid_) grid_->SetActive(enabled);
  if (gridClosedEyeImage_) gridClosedEyeImage_->SetActive(enabled);
  if (gridEyeImage_) gridEyeImage_->SetActive(!enabled);
  // Set without notifying, because the toggle's listener calls this very method.
  if (gridToggle_)
    if (auto* t = gridToggle_->GetComponent<ck::ui::Toggle>()) t->SetIsOnWithoutNotify(enabled);
}

// ---- Layers ----------------------------------------------------------------------------------

void LevelEditor::LayerUp() {
  selectedLayer = std::min(selectedLayer + 1, LAYERS - 1);
  UpdateLayerVisibility();
}

void LevelEditor::LayerDown() {
  selectedLayer = std::max(selectedLayer - 1, 0);
  UpdateLayerVisibility();
}

void LevelEditor::ToggleOnlyShowCurrentLayer(bool onlyShow) {
  onlyShowCurrentLayer = onlyShow;
  UpdateLayerVisibility();
}

void LevelEditor::UpdateLayerVisibility() {
  if (onlyShowCurrentLayer)
    OnlyShowCurrentLayer();
  else
    ShowAllLayers();
}

// Hides all groups, then shows the selected one. GetLayerParent creates that group if the layer
// has none yet, which is why it is called after the loop has ended.
void LevelEditor::OnlyShowCurrentLayer() {
  for (auto& [layer, group] : layerParents)
    if (group) group->SetActive(false);
  GetLayerParent(selectedLayer)->SetActive(true);
}

void LevelEditor::ShowAllLayers() {
  for (auto& [layer, group] : layerParents)
    if (group) group->SetActive(true);
}

// A layer outside the grid counts as empty, because none of its cells is valid.
bool LevelEditor::EmptyLayer(int layer) const {
  for (int x = 0; x < level.width; ++x)
    for (int y = 0; y < level.height; ++y)
      if (level.Valid(x, y, layer) && level.at(x, y, layer) != EMPTY) return false;
  return true;
}

// Layer groups are made on first use, so a layer without tiles may have none.
GameObject* LevelEditor::GetLayerParent(int layer) {
  auto& h = layerParents[layer];
  if (!h) {
    if (!root_) {
      GameObject* root = GameObject::Find("TileLevel");
      root_ = root ? root : GameObject::Create("TileLevel");
    }
    GameObject* g = GameObject::Create("Layer " + std::to_string(layer), &root_->transform());
    // A group made while only one layer is shown starts hidden, so tiles loaded into other layers
    // do not appear.
    if (onlyShowCurrentLayer && layer != selectedLayer) g->SetActive(false);
    h = g;
  }
  return h.get();
}

// ---- Panel and file dialog -------------------------------------------------------------------

void LevelEditor::CloseLevelEditorPanel() {
  // Stops Update, and with it painting and the keys, until the open button calls
  // OpenLevelEditorPanel.
  scriptEnabled = false;
  if (panel_) panel_->SetActive(false);
  if (openButton_) openButton_->SetActive(true);
}

void LevelEditor::OpenLevelEditorPanel() {
  if (panel_) panel_->SetActive(true);
  if (openButton_) openButton_->SetActive(false);
  scriptEnabled = true;
}

void LevelEditor::ToggleLevelEditor(bool enabled) {
  scriptEnabled = enabled;
  // The grid returns only if the player's toggle is on; without a toggle it counts as on.
  if (grid_)
    grid_->SetActive(enabled && (!gridToggle_ || !gridToggle_->GetComponent<ck::ui::Toggle>() ||
                                 gridToggle_->GetComponent<ck::ui::Toggle>()->isOn()));
  if (panel_) panel_->SetActive(enabled);
  if (previewTile) previewTile->SetActive(false);
}

void LevelEditor::SaveLevel() {
  // The text is taken before the dialog opens, so the file gets the map as it was when Save was
  // pressed.
  levelToSave = LayeredLevelText(level);
  preFileBrowserState = scriptEnabled;
  ToggleLevelEditor(false);
  OpenFileBrowser(0);
}

void LevelEditor::LoadLevel() {
  // Must be read before ToggleLevelEditor overwrites scriptEnabled; LoadLevelUsingPath restores it
  // afterwards.
  preFileBrowserState = scriptEnabled;
  ToggleLevelEditor(false);
  OpenFileBrowser(1);
}

// Mode 0 asks where to save, any other value which file to open. The callbacks check the handle in
// case the editor is gone by the time a path arrives.
void LevelEditor::OpenFileBrowser(int fileBrowserMode) {
  ck::Handle<LevelEditor> self(this);
  if (fileBrowserMode == 0)
    ck::Application::fileDialog().ShowSave("Level", fileExtension, [self](const std::string& path) {
      if (self) self->SaveLevelUsingPath(path);
    });
  else
    ck::Application::fileDialog().ShowOpen(fileExtension, [self](const std::string& path) {
      if (self) self->LoadLevelUsingPath(path);
    });
}

void LevelEditor::SetStatus(std::string text) { status = std::move(text); }

void LevelEditor::SaveLevelUsingPath(const std::string& path) {
  // Done before the path is examined, so the editor also comes back after an empty path or a
  // failed write.
  ToggleLevelEditor(preFileBrowserState);
  if (path.empty()) {
    ck::Log::Info("Invalid path given");
    return;
  }
  std::string error;
  if (!WriteLevelFile(path, levelToSave.value_or(LayeredLevelText(level)), error)) {
    ck::Log::Error("The level was not saved: " + error);
    SetStatus("Not saved: " + error);
    return;
  }
  levelToSave.reset();
  ck::Log::Info("Saved the level to " + path);
  SetStatus("Saved " + path);
}

void LevelEditor::LoadLevelUsingPath(const std::string& path) {
  ToggleLevelEditor(preFileBrowserState);
  if (path.empty()) {
    ck::Log::Info("Invalid path given");
    return;
  }
  // The file is read and checked before the grid is touched: a file that is not a level file
  // leaves the player's map as it was.
  std::string text, reason;
  if (!ReadLevelFile(path, text, reason)) {
    ck::Log::Error("The level file " + path + " is refused: " + reason);
    SetStatus("Not loaded: " + reason);
    return;
  }
  ResetBeforeLoad();
  LoadLevelFromStringLayers(text);
  ck::Log::Info("Loaded the level from " + path);
  SetStatus("Loaded " + path);
}

void LevelEditor::LoadLevelFromStringLayers(const std::string& content) {
  ResetBeforeLoad();
  int badElements = 0, badLayers = 0;
  const int palette = PaletteCount();
  auto apply = [&](int value, int x, int y, int layer) {
    // Values that are not tiles are counted and their cells stay EMPTY: with 10 tiles, a 10 is
    // refused. The parser's own count of unreadable cells is added below, so one message covers
    // both.
    if (value < EMPTY || value >= palette) {
      ++badElements;
      return;
    }
    CreateBlock(value, x, y, layer);
  };
  const LayeredTextReport r = ReadLayeredLevelText(content, apply);
  badElements += r.badElements;
  badLayers = r.badLayers;
  if (badElements || badLayers)
    ck::Log::Error("The level text has " + std::to_string(badElements) + " cell values that are not tiles and " +
                   std::to_string(badLayers) + " blocks without a layer digit; those stay empty");
  UpdateLayerVisibility();
}

// Writes one layer's rows over the present grid without resetting it or the history; values that
// are not tiles are passed over without a message.
void LevelEditor::LoadLevelFromString(int layer, const std::string& content) {
  const int palette = PaletteCount();
  ReadLayerRows(content, layer, [&](int value, int x, int y, int z) {
    if (value >= EMPTY && value < palette) CreateBlock(value, x, y, z);
  });
  UpdateLayerVisibility();
}

// Gives a load a blank grid and blank mirrors to write into. Both histories go too, so a load
// cannot be undone.
void LevelEditor::ResetBeforeLoad() {
  RemoveAllObjects();
  level = CreateEmptyLevel();
  gameObjects.assign(level.cells.size(), nullptr);
  shown_.assign(level.cells.size(), EMPTY);
  undoStack.Clear();
  redoStack.Clear();
}
