// Keys and the gamepad moving the selection over a canvas' controls.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiDump.h"

using namespace ck;
using namespace ck::ui;

namespace {

// Buttons are named by row and column, B00 to B12. Their centres lie at x 180, 380 and 580 and y
// 130 and 230, and the slider's centre is at (380, 340), right under the middle column. The
// expected selections follow from these positions, so moving a widget changes the results.
class UiNavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    Engine::Get().Reset();
    Input::Reset();
    ui::Reset();
    InputFeed::SetScreenSize(1280, 720);
    canvas = CreateCanvas();
    canvas->navigation = true;
    root = &canvas->gameObject();
    // A grid of three by two buttons, and a slider under them.
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col) {
        const std::string name = "B" + std::to_string(row) + std::to_string(col);
        Button* b = AddButton(root, name, name, {Anchor::TopLeft, {100.0f + 200 * col, 100.0f + 100 * row}, {160, 60}});
        // The name is copied into the listener because the loop variable is gone by the time of a
        // click. The trailing space separates entries, so "B12 " means exactly one click.
        b->onClick.AddListener([this, name] { clicked += name + " "; });
      }
    slider = AddSlider(root, "Volume", {Anchor::TopLeft, {100, 320}, {560, 40}}, 0, 10, 5, true);
  }
  void TearDown() override {
    SceneManager::Reset();
    Input::Reset();
  }
  static void Frame() { Engine::Get().Frame(0.02); }
  // The frame between press and release lets navigation see the key as down, and the one after it
  // lets the key be seen as up, so that two taps count as two presses and not as one held key.
  static void Tap(const std::string& key) {
    InputFeed::KeyDown(key);
    Frame();
    InputFeed::KeyUp(key);
    Frame();
  }
  static std::string Sel() { return Selected() ? Selected()->gameObject().name : "(none)"; }
  Canvas* canvas = nullptr;
  GameObject* root = nullptr;
  Slider* slider = nullptr;
  std::string clicked;
};

TEST_F(UiNavigationTest, ArrowsMoveToTheNearestControlThatWayAndReturnActivates) {
  Tap("down");  // nothing selected yet: the first press shows the first control
  EXPECT_EQ(Sel(), "B00");
  Tap("right");
  Tap("right");
  EXPECT_EQ(Sel(), "B02");
  Tap("right");  // nothing further right
  EXPECT_EQ(Sel(), "B02");
  Tap("down");
  EXPECT_EQ(Sel(), "B12");
  Tap("return");
  EXPECT_EQ(clicked, "B12 ");
  Tap("down");
  EXPECT_EQ(Sel(), "Volume");
  Tap("left");  // a selected slider steps its value instead
  Tap("left");
  // The slider holds whole numbers and each press steps by one: 5, 4, 3.
  EXPECT_EQ(slider->value(), 3.0f);
  EXPECT_EQ(Sel(), "Volume");
  Tap("up");
  EXPECT_EQ(Sel(), "B11");  // the nearest above the slider's middle
}

TEST_F(UiNavigationTest, TabCyclesThePadMovesAndHiddenOrUnusableControlsAreSkipped) {
  Find<Button>("B01")->interactable = false;
  Find("B02")->SetActive(false);
  Select(Find<Button>("B00"));
  Tap("tab");
  // B01 and B02 are passed over, so the next control after B00 is the first of the second row.
  EXPECT_EQ(Sel(), "B10");
  // Shift stays down across the whole tap, which turns the cycle round.
  InputFeed::KeyDown("left shift");
  Tap("tab");
  InputFeed::KeyUp("left shift");
  EXPECT_EQ(Sel(), "B00");
  Tap("right");  // B01 is not usable and B02 is hidden: the nearest that way is a row down
  // From B00, B11 is 200 right and 100 down, while B12 is 400 right and 100 down.
  EXPECT_EQ(Sel(), "B11");
  Select(Find<Button>("B00"));
  InputFeed::GamepadConnected(true);
  Tap("joystick button 12");  // d-pad down
  EXPECT_EQ(Sel(), "B10");
  InputFeed::GamepadAxisValue(GamepadAxis::LeftX, 0.9f);  // the stick, pushed right
  Frame();
  // The stick returns to rest and gets a frame of its own, so the push counts as a single move
  // from B10 to B11.
  InputFeed::GamepadAxisValue(GamepadAxis::LeftX, 0.0f);
  Frame();
  EXPECT_EQ(Sel(), "B11");
  Tap("joystick button 0");  // A
  // Only the activating button added to the text; none of the moves before it clicked anything.
  EXPECT_EQ(clicked, "B11 ");
}

TEST_F(UiNavigationTest, HeldKeysRepeatAndAModalPanelKeepsTheSelectionInside) {
  Select(Find<Button>("B00"));
  InputFeed::KeyDown("right");
  Frame();
  EXPECT_EQ(Sel(), "B01");
  for (int i = 0; i < 10; ++i) Frame();  // 0.2 s: no repeat yet
  EXPECT_EQ(Sel(), "B01");
  // Together with the ten frames above this makes 0.5 s of holding. B02 ends the row, so further
  // repeats could not move the selection.
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_EQ(Sel(), "B02");
  InputFeed::KeyUp("right");
  Frame();

  Panel* modal = AddPanel(root, "Modal", {Anchor::Stretch, {0, 0}, {0, 0}}, Color(0, 0, 0, 0.5f));
  // This flag makes the panel modal: the grid and slider behind it stop being candidates.
  modal->blocksPointer = true;
  AddButton(&modal->gameObject(), "Yes", "Yes", {Anchor::Center, {-100, 0}, {160, 60}});
  AddButton(&modal->gameObject(), "No", "No", {Anchor::Center, {100, 0}, {160, 60}});
  Tap("left");  // the old selection is outside: the first press lands inside
  EXPECT_EQ(Sel(), "Yes");
  Tap("right");
  EXPECT_EQ(Sel(), "No");
  Tap("up");
  // Buttons of the grid do lie above, but outside the modal panel, so the selection stays.
  EXPECT_EQ(Sel(), "No");
}

TEST_F(UiNavigationTest, NothingMovesWhileAFieldIsEditedOrNavigationIsHeld) {
  InputField* f = AddInputField(root, "Name", {Anchor::TopLeft, {100, 420}, {400, 60}});
  Select(f);
  Tap("return");  // starts the edit
  EXPECT_TRUE(f->isFocused());
  Tap("up");
  EXPECT_EQ(Sel(), "Name");
  // The newline ends the edit just as the return key would, and is not kept in the text.
  InputFeed::Text("Ann\n");
  Frame();
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(f->text, "Ann");
  // The hold is set through a free function and not on the canvas, so it lasts until it is
  // released again below.
  SetNavigationHeld(true);
  Tap("up");
  EXPECT_EQ(Sel(), "Name");
  SetNavigationHeld(false);
  Tap("up");
  EXPECT_EQ(Sel(), "Volume");
}

TEST_F(UiNavigationTest, TheWidgetDumpListsEveryWidgetInDrawingOrder) {
  Find("B02")->SetActive(false);
  Find<Button>("B01")->interactable = false;
  const Json widgets = WidgetsJson();
  ASSERT_TRUE(widgets.is_array());
  std::vector<std::string> paths;
  for (const Json& w : widgets) paths.push_back(w["path"].get<std::string>());
  // A lower bound only, since labels are listed as widgets of their own besides the buttons and
  // the slider.
  ASSERT_GE(paths.size(), 8u);
  EXPECT_EQ(paths[0], "Canvas/B00");
  EXPECT_EQ(paths[1], "Canvas/B00/Text");
  // The lambda returns a reference, so the fallback for an unknown path is static and outlives the
  // call.
  auto find = [&](const std::string& p) -> const Json& {
    for (const Json& w : widgets)
      if (w["path"] == p) return w;
    static const Json none;
    return none;
  };
  EXPECT_EQ(find("Canvas/B01")["kind"], "button");
  EXPECT_EQ(find("Canvas/B01")["text"], "B01");
  EXPECT_EQ(find("Canvas/B01")["usable"], false);
  EXPECT_EQ(find("Canvas/B01")["shown"], true);
  EXPECT_EQ(find("Canvas/B02")["shown"], false);  // hidden widgets are listed too
  EXPECT_EQ(find("Canvas/Volume")["kind"], "slider");
  EXPECT_EQ(find("Canvas/Volume")["value"], 5.0f);
  // A button has no value to report, and the entry reads as null instead of zero.
  EXPECT_TRUE(find("Canvas/B00")["value"].is_null());
}

}  // namespace
