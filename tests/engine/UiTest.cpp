/*
 * Checks a canvas' widgets from layout to drawing: where rectangles land, which widget a pointer
 * event reaches, which listeners then run and what the draw list reports. Tests build widgets in
 * code on a fresh canvas, feed device events through InputFeed or act by name through calls such
 * as Press and SetSlider, then read the widgets back. Pointer results are read straight after the
 * event, while fed text and wheel turns get a frame first. Scene, engine, input and UI state is
 * shared between tests, so the fixture resets it. At 1280 x 720 one reference unit is one pixel,
 * so pointer positions match layout numbers.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"

using namespace ck;
using namespace ck::ui;

namespace {

// Canvas and root are plain pointers into the scene, usable until TearDown resets it. Many tests
// add listeners that refer to their own locals; those are gone when TearDown runs, so nothing
// there may raise a widget event.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    Engine::Get().Reset();
    Input::Reset();
    ui::Reset();
    InputFeed::SetScreenSize(1280, 720);
    canvas = CreateCanvas();
    root = &canvas->gameObject();
  }
  void TearDown() override {
    SceneManager::Reset();
    Input::Reset();
  }
  static void Frame() { Engine::Get().Frame(0.02); }
  // Moves first, so that the button event happens at the new place. The default of -1 only moves,
  // 1 presses the left button and 0 releases it.
  static void Mouse(Vector2 p, int down = -1) {
    InputFeed::MouseMove(p);
    if (down >= 0) InputFeed::MouseButton(0, down != 0);
  }
  Canvas* canvas = nullptr;
  GameObject* root = nullptr;
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3);
  EXPECT_NEAR(r.y, y, 1e-3);
  EXPECT_NEAR(r.w, w, 1e-3);
  EXPECT_NEAR(r.h, h, 1e-3);
}

TEST_F(UiTest, AnchorsPlaceRectsOnTheReferenceScaledToTheWindow) {
  struct Case {
    const char* what;
    Layout layout;
    Rect expected;  // reference units
  };
  // The offset moves the anchored point and y grows downwards: the bottom right case gives x =
  // 1280 - 16 - 100 = 1164 and y = 720 - 8 - 50 = 662. Along a stretched axis the size is added to
  // the parent's, so -40 gives 1280 - 40 = 1240, centred with 20 on either side.
  const Case cases[] = {
      {"centre", {Anchor::Center, {0, 0}, {200, 100}}, {540, 310, 200, 100}},
      {"centre, offset down-right", {Anchor::Center, {10, 20}, {200, 100}}, {550, 330, 200, 100}},
      {"top left corner", {Anchor::TopLeft, {16, 8}, {100, 50}}, {16, 8, 100, 50}},
      {"bottom right corner", {Anchor::BottomRight, {-16, -8}, {100, 50}}, {1164, 662, 100, 50}},
      {"stretch across the top", {Anchor::StretchTop, {0, 0}, {-40, 60}}, {20, 0, 1240, 60}},
      {"stretch over everything", {Anchor::Stretch, {0, 0}, {0, 0}}, {0, 0, 1280, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* w = CreateWidget(c.what, root, c.layout);
    Rect r = w->GetComponent<RectTransform>()->rect();
    ExpectRect(r, c.expected.x, c.expected.y, c.expected.w, c.expected.h);
  }

  // Twice the window: the same layout in twice the pixels.
  GameObject* w = CreateWidget("W", root, {Anchor::BottomRight, {-16, -8}, {100, 50}});
  // No frame is needed after a resize; scale and rectangles follow at once. At scale 2 the corner
  // lands at 1164 * 2 = 2328 and 662 * 2 = 1324.
  InputFeed::SetScreenSize(2560, 1440);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  ExpectRect(w->GetComponent<RectTransform>()->pixelRect(), 2328, 1324, 200, 100);
  // A wider window widens the reference rectangle; the corner widget stays in its corner.
  InputFeed::SetScreenSize(2560, 720);
  Rect ref = canvas->referenceRect();
  EXPECT_GT(ref.w, 1280.0f);
  Rect px = w->GetComponent<RectTransform>()->pixelRect();
  // The scale for this shape of window is not fixed by the test; only the margin of 16 reference
  // units to the right edge is, at whatever scale the canvas picks.
  EXPECT_NEAR(px.x + px.w, 2560.0f - 16.0f * canvas->scaleFactor(), 1e-2);
}

// A canvas that fits its reference keeps all of the 1280 x 720 rectangle in any window: the
// smaller ratio scales it, and the spare width or height goes to the canvas' rectangle.
TEST_F(UiTest, AFittingCanvasKeepsTheWholeReferenceInAnyWindow) {
  canvas->fitReference = true;
  struct Case {
    int w, h;
    float scale, refW, refH;
  };
  // For 1024 x 768 the ratios are 0.8 and 1.067; the smaller one wins, and the height becomes 768
  // / 0.8 = 960. For 2560 x 1080 the height decides with 1.5, and the width grows to about 1706.7.
  const Case cases[] = {
      {1280, 720, 1.0f, 1280, 720},         {1920, 1080, 1.5f, 1280, 720},  {1024, 768, 0.8f, 1280, 960},
      {800, 600, 0.625f, 1280, 960},        {1280, 1024, 1.0f, 1280, 1024}, {2560, 1080, 1.5f, 2560 / 1.5f, 720},
      {720, 1280, 0.5625f, 1280, 2275.55f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    InputFeed::SetScreenSize(c.w, c.h);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
    const Rect ref = canvas->referenceRect();
    EXPECT_NEAR(ref.w, c.refW, 0.1);
    EXPECT_NEAR(ref.h, c.refH, 0.1);
  }
}

TEST_F(UiTest, NestedRectsUsePivotAndStretchMargins) {
  GameObject* panel = CreateWidget("Panel", root, {Anchor::TopLeft, {100, 100}, {400, 300}});
  GameObject* inner = CreateWidget("Inner", panel, {Anchor::Stretch, {0, 0}, {0, 0}});
  // The margins are left, top, right and bottom: x = 100 + 10, y = 100 + 20, width = 400 - 10 - 30
  // = 360 and height = 300 - 20 - 40 = 240.
  inner->GetComponent<RectTransform>()->Stretch(10, 20, 30, 40);
  ExpectRect(inner->GetComponent<RectTransform>()->rect(), 110, 120, 360, 240);
  auto* rt = CreateWidget("Pivot", panel, {Anchor::Center, {0, 0}, {100, 100}})->GetComponent<RectTransform>();
  // The panel's centre is (100 + 200, 100 + 150) = (300, 250). With the pivot at zero the widget
  // starts there instead of being centred on it.
  rt->pivot = {0, 0};  // the anchor point is now its top-left corner
  ExpectRect(rt->rect(), 300, 250, 100, 100);
}

TEST_F(UiTest, GridLayoutPlacesActiveChildrenInCells) {
  // Cells of 100 x 50, gaps of 10 and 5, three columns. The grid sets the size of its children
  // too, as they are created with an empty layout.
  auto* grid = AddGrid(root, "Levels", {Anchor::TopLeft, {0, 0}, {400, 400}}, {100, 50}, {10, 5}, 3);
  std::vector<GameObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(CreateWidget("Cell" + std::to_string(i), &grid->gameObject(), {}));
  cells[1]->SetActive(false);  // skipped: the next one takes its cell
  ExpectRect(cells[0]->GetComponent<RectTransform>()->rect(), 0, 0, 100, 50);
  ExpectRect(cells[2]->GetComponent<RectTransform>()->rect(), 110, 0, 100, 50);
  ExpectRect(cells[3]->GetComponent<RectTransform>()->rect(), 220, 0, 100, 50);
  // The fourth active child wraps to the second row, at y = 50 + 5.
  ExpectRect(cells[4]->GetComponent<RectTransform>()->rect(), 0, 55, 100, 50);
}

TEST_F(UiTest, WidgetsAreFoundByNameAndPathAndReadByName) {
  GameObject* panel = &AddPanel(root, "Panel1", {})->gameObject();
  AddButton(panel, "ButtonLevel3", "3", {});
  AddText(root, "UIScore", "120", {});
  AddInputField(root, "Name", {})->SetText("Merlin");
  EXPECT_NE(canvas->Find("ButtonLevel3"), nullptr);
  EXPECT_EQ(canvas->Find("Panel1/ButtonLevel3"), canvas->Find("ButtonLevel3"));
  // Every part of a path has to match; a right last name under a wrong parent finds nothing.
  EXPECT_EQ(canvas->Find("Panel2/ButtonLevel3"), nullptr);
  EXPECT_NE(canvas->Find<Button>("ButtonLevel3"), nullptr);
  EXPECT_EQ(ui::Find("Panel1/ButtonLevel3"), canvas->Find("ButtonLevel3"));
  EXPECT_EQ(GameObject::Find("UIScore")->GetComponent<Text>()->text, "120");
  EXPECT_EQ(ReadText("UIScore"), "120");
  // Reading by name works across kinds: a button gives its label, a field its content. An unknown
  // name gives an empty string, so the result alone does not tell a missing widget from an empty
  // one.
  EXPECT_EQ(ReadText("ButtonLevel3"), "3");
  EXPECT_EQ(ReadText("Name"), "Merlin");
  EXPECT_EQ(ReadText("Nothing"), "");
}

TEST_F(UiTest, PressByNameRunsOnClickOnlyWhenUsableAndShown) {
  auto* b = AddButton(root, "Start", "Start", {});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  // The result tells whether a usable, shown widget of that name was pressed, which lets a caller
  // notice a wrong name.
  EXPECT_TRUE(Press("Start"));
  EXPECT_EQ(clicks, 1);

  b->interactable = false;
  EXPECT_FALSE(Press("Start"));
  b->interactable = true;
  // The panel sits on the canvas' own object, so switching it off makes everything below unusable
  // although the button's own flag stays true.
  auto* group = root->AddComponent<Panel>();
  group->interactable = false;
  EXPECT_FALSE(Press("Start"));
  group->interactable = true;
  b->gameObject().SetActive(false);
  EXPECT_FALSE(Press("Start"));
  EXPECT_FALSE(Press("NoSuchButton"));
  // Still the one click from the start: a refused press must not reach the listener.
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, PointerClickIsPressAndReleaseInsideTheSameButton) {
  auto* b = AddButton(root, "OK", "OK", {Anchor::TopLeft, {100, 100}, {200, 80}});
  AddButton(root, "Other", "", {Anchor::TopLeft, {400, 100}, {200, 80}});
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });

  Mouse({150, 140}, 1);
  Mouse({160, 150}, 0);  // moved a little, still inside
  EXPECT_EQ(clicks, 1);

  Mouse({150, 140}, 1);
  Mouse({700, 500}, 0);  // released outside
  EXPECT_EQ(clicks, 1);

  // Press and release have to hit the same widget, so neither of the two buttons is clicked here.
  Mouse({450, 140}, 1);  // pressed on the other button
  Mouse({150, 140}, 0);  // released over this one
  EXPECT_EQ(clicks, 1);

  // An unusable button ignores the whole press, with the pointer inside it from start to end.
  b->interactable = false;
  Mouse({150, 140}, 1);
  Mouse({150, 140}, 0);
  EXPECT_EQ(clicks, 1);

  b->interactable = true;
  EXPECT_TRUE(Click("OK"));
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, FocusLostDuringAPressClicksNothing) {
  int clicks = 0;
  AddButton(root, "Quit", "", {Anchor::Center, {0, 0}, {200, 80}})->onClick.AddListener([&] { ++clicks; });
  Mouse({640, 360}, 1);
  // Dropping the held button also forgets which widget was pressed, so the release that follows
  // over the same button has no press to complete.
  InputFeed::ReleaseAll();
  EXPECT_FALSE(Input::GetMouseButton(0));
  Mouse({640, 360}, 0);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, TopMostWidgetTakesThePress) {
  int back = 0, front = 0, overlay = 0;
  // Both buttons are centred on the same point, and the one added later lies on top. The pointer
  // stays there throughout the test, so only the order decides who is hit.
  AddButton(root, "Back", "", {Anchor::Center, {0, 0}, {300, 300}})->onClick.AddListener([&] { ++back; });
  AddButton(root, "Front", "", {Anchor::Center, {0, 0}, {100, 100}})->onClick.AddListener([&] { ++front; });
  Mouse({640, 360}, 1);
  Mouse({640, 360}, 0);
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  // Moving the back one in front changes who is hit.
  canvas->Find("Back")->transform().SetAsLastSibling();
  Mouse({640, 360}, 1);
  Mouse({640, 360}, 0);
  EXPECT_EQ(back, 1);
  // A canvas with a higher sorting order lies on top of this one.
  Canvas* top = CreateCanvas("Overlay");
  // The order between canvases counts before the order of siblings within one.
  top->sortingOrder = 5;
  AddButton(&top->gameObject(), "Quit", "", {Anchor::Center, {0, 0}, {50, 50}})->onClick.AddListener([&] {
    ++overlay;
  });
  Mouse({640, 360}, 1);
  Mouse({640, 360}, 0);
  EXPECT_EQ(overlay, 1);
  // Unchanged, since a press goes to one widget and does not pass through to those below.
  EXPECT_EQ(back, 1);
}

TEST_F(UiTest, SliderClampsRoundsAndTellsChangesOnce) {
  // The last argument makes the slider round to whole numbers, inside its range of 0 to 10.
  auto* s = AddSlider(root, "ZoomSlider", {Anchor::TopLeft, {100, 100}, {400, 20}}, 0, 10, 5, true);
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  EXPECT_TRUE(SetSlider("ZoomSlider", 7.4f));
  EXPECT_FLOAT_EQ(s->value(), 7.0f);
  SetSlider("ZoomSlider", 7.2f);  // rounds to the same value: no event
  SetSlider("ZoomSlider", 25.0f);
  SetSlider("ZoomSlider", -3.0f);
  // 7.4 becomes 7, 25 is clamped to 10 and -3 to 0. The event carries the value after rounding and
  // clamping, not the one asked for.
  EXPECT_EQ(seen, (std::vector<float>{7, 10, 0}));
  EXPECT_FALSE(SetSlider("Missing", 1.0f));
  s->interactable = false;
  // False covers both a missing slider and one that cannot be used.
  EXPECT_FALSE(SetSlider("ZoomSlider", 3.0f));
  s->interactable = true;

  // Dragging across the track sets the value from the pointer.
  seen.clear();
  // The track runs from x = 100 to 500, so a quarter of the way is 0.25 * 10 = 2.5.
  Mouse({100 + 400 * 0.25f, 110}, 1);
  EXPECT_FLOAT_EQ(s->value(), 3.0f);  // 2.5 rounds half away from zero
  Mouse({100 + 400 * 0.9f, 110});
  EXPECT_FLOAT_EQ(s->value(), 9.0f);
  // The pointer has left the slider, but the press still belongs to it, so the drag goes on and
  // the value stops at its maximum.
  Mouse({900, 110});  // beyond the end
  EXPECT_FLOAT_EQ(s->value(), 10.0f);
  Mouse({900, 110}, 0);
  Mouse({100, 300});  // after release moves do nothing
  EXPECT_FLOAT_EQ(s->value(), 10.0f);
  EXPECT_EQ(seen, (std::vector<float>{3, 9, 10}));
  EXPECT_FLOAT_EQ(s->normalizedValue(), 1.0f);
}

TEST_F(UiTest, HealthSliderTakesItsRangeBeforeItsValue) {
  auto* s = AddSlider(root, "UIHeartSlider", {}, 0, 1, 1);
  // The range has to grow first: with the old maximum of 1 the value 50 would be clamped to 1.
  // Afterwards 37 / 50 gives 0.74.
  s->maxValue = 50;
  s->SetValue(50);
  EXPECT_FLOAT_EQ(s->value(), 50.0f);
  s->SetValue(37);
  EXPECT_NEAR(s->normalizedValue(), 0.74f, 1e-6);
}

TEST_F(UiTest, InputFieldTakesFocusTypesAndEndsTheEdit) {
  auto* f = AddInputField(root, "NameInput", {Anchor::TopLeft, {100, 100}, {300, 40}}, "Your name");
  f->characterLimit = 5;
  std::vector<std::string> ended;
  f->onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });

  Mouse({150, 120}, 1);
  Mouse({150, 120}, 0);
  EXPECT_TRUE(f->isFocused());
  // Focusing a field also asks for the device's keyboard, and the request ends with the edit
  // below.
  EXPECT_TRUE(Input::keyboardRequested());
  InputFeed::Text("Merlin");  // the limit keeps five characters
  Frame();
  EXPECT_EQ(f->text, "Merli");
  // Key and text are fed within one frame and have to be handled in that order: at five characters
  // the new one would not fit until the backspace has made room. The limit counts characters, not
  // bytes, as the accented letter takes two in UTF-8.
  InputFeed::KeyDown("backspace");
  InputFeed::KeyUp("backspace");
  InputFeed::Text("é");
  Frame();
  EXPECT_EQ(f->text, "Merlé");
  // Typing alone is not the end of an edit; that event waits for return or for the loss of focus.
  EXPECT_TRUE(ended.empty());
  InputFeed::KeyDown("return");
  Frame();
  EXPECT_FALSE(f->isFocused());
  EXPECT_FALSE(Input::keyboardRequested());
  EXPECT_EQ(ended, std::vector<std::string>{"Merlé"});

  // A press elsewhere ends the edit too; typing then goes nowhere.
  Mouse({150, 120}, 1);
  Mouse({150, 120}, 0);
  Mouse({900, 600}, 1);
  Mouse({900, 600}, 0);
  EXPECT_EQ(ended.size(), 2u);
  InputFeed::Text("x");
  Frame();
  EXPECT_EQ(f->text, "Merlé");

  // The field has no focus at this point, so EnterText has to bring its own. Two backspaces leave
  // "Mer", "ab" is added and the newline ends the edit.
  EXPECT_TRUE(EnterText("NameInput", "\b\bab\n"));
  EXPECT_EQ(ended.back(), "Merab");
}

TEST_F(UiTest, IntegerFieldKeepsOnlyANumber) {
  auto* f = AddInputField(root, "Level", {});
  f->contentType = ContentType::Integer;
  f->Focus();
  // A minus is kept only at the start, so the letter and the second minus are dropped.
  f->Type("-1a2-3");
  EXPECT_EQ(f->text, "-123");
}

TEST_F(UiTest, ToggleFlipsAndAGroupKeepsOneOn) {
  auto* groupObj = CreateWidget("Joy", root, {Anchor::Stretch, {0, 0}, {0, 0}});
  // The group sits on the parent object, and the toggles below it join without being registered by
  // hand.
  groupObj->AddComponent<ToggleGroup>();
  auto* left = AddToggle(groupObj, "VJLeft", "Left", {Anchor::TopLeft, {0, 0}, {200, 40}}, true);
  auto* right = AddToggle(groupObj, "VJRight", "Right", {Anchor::TopLeft, {0, 50}, {200, 40}});
  std::vector<bool> leftSeen;
  left->onValueChanged.AddListener([&](bool on) { leftSeen.push_back(on); });
  EXPECT_TRUE(Press("VJRight"));
  EXPECT_TRUE(right->isOn());
  EXPECT_FALSE(left->isOn());
  // Switching the right one on switches the left one off, and that indirect change is reported to
  // listeners as well, once.
  EXPECT_EQ(leftSeen, std::vector<bool>{false});
  EXPECT_TRUE(Press("VJRight"));  // the one on stays on in its group
  EXPECT_TRUE(right->isOn());
  EXPECT_NE(right->gameObject().FindChild("Background/Checkmark"), nullptr);
  EXPECT_TRUE(right->graphic->enabled());
  EXPECT_FALSE(left->graphic->enabled());

  // Empty sprites are enough, as only the pointers are compared.
  auto onPic = std::make_shared<Sprite>();
  auto offPic = std::make_shared<Sprite>();
  auto* sfx = AddToggle(root, "SoundFxCheck", "", {});
  // With a picture for each state the toggle swaps the sprite on its own Image, instead of only
  // showing or hiding a check mark.
  sfx->onSprite = onPic;
  sfx->offSprite = offPic;
  SetToggle("SoundFxCheck", true);
  EXPECT_EQ(sfx->gameObject().GetComponent<Image>()->sprite, onPic);
  Press("SoundFxCheck");
  EXPECT_FALSE(sfx->isOn());
  EXPECT_EQ(sfx->gameObject().GetComponent<Image>()->sprite, offPic);
}

TEST_F(UiTest, PanelOpacityMultipliesDownTheTree) {
  auto* outer = AddPanel(root, "Outer", {Anchor::Stretch, {0, 0}, {0, 0}});
  auto* inner = AddPanel(&outer->gameObject(), "Inner", {Anchor::Stretch, {0, 0}, {0, 0}}, Color(0, 0, 0, 0.5f));
  auto* img = AddImage(&inner->gameObject(), "Pic", {Anchor::Center, {0, 0}, {64, 64}}, nullptr, Color(1, 1, 1, 0.8f));
  (void)img;
  outer->alpha = 0.5f;
  inner->alpha = 0.5f;
  std::vector<DrawItem> items;
  CollectDrawList(items);
  // The outer panel was given no colour and adds no item of its own, yet its opacity still counts
  // for what lies inside.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, DrawKind::Panel);
  // Both opacities multiply to 0.5 * 0.5 = 0.25, then with the item's own alpha: 0.5 * 0.25 =
  // 0.125 for the panel and 0.8 * 0.25 = 0.2 for the picture.
  EXPECT_FLOAT_EQ(items[0].color.a, 0.5f * 0.25f);
  EXPECT_EQ(items[1].kind, DrawKind::Image);
  EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
  EXPECT_FLOAT_EQ(items[1].color.a, 0.8f * 0.25f);
  // Centred: (1280 - 64) / 2 = 608 and (720 - 64) / 2 = 328.
  ExpectRect(items[1].rect, 608, 328, 64, 64);

  // Fully transparent: nothing drawn, nothing pressed, not visible.
  AddButton(&inner->gameObject(), "Yes", "", {});
  outer->alpha = 0.0f;
  // Collecting replaces what the vector held, so one vector can be used again and again.
  CollectDrawList(items);
  EXPECT_TRUE(items.empty());
  EXPECT_FALSE(IsVisible("Yes"));
  EXPECT_EQ(HitTest({640, 360}), nullptr);
  outer->alpha = 1.0f;
  EXPECT_TRUE(IsVisible("Yes"));
}

TEST_F(UiTest, DrawListIsBackToFrontWithStateTints) {
  auto* b = AddButton(root, "Play", "Play", {Anchor::Center, {0, 0}, {200, 60}});
  AddSlider(root, "Health", {Anchor::TopLeft, {10, 10}, {300, 20}}, 0, 50, 25);
  std::vector<DrawItem> items;
  CollectDrawList(items);
  // The button gives two items, its picture and then its label on top, while the slider is a
  // single item that the renderer draws from its values.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].kind, DrawKind::Image);
  EXPECT_EQ(items[1].kind, DrawKind::Text);
  EXPECT_EQ(items[1].text->text, "Play");
  EXPECT_EQ(items[2].kind, DrawKind::Slider);
  EXPECT_FLOAT_EQ(items[2].slider->normalizedValue(), 0.5f);
  // Copied by value, because the next collection refills the vector.
  Color normal = items[0].color;
  b->interactable = false;
  CollectDrawList(items);
  // The two states tint differently: an unusable button fades through its alpha, a pressed one
  // darkens in colour.
  EXPECT_LT(items[0].color.a, normal.a);
  EXPECT_FALSE(items[0].interactable);
  b->interactable = true;
  Mouse({640, 360}, 1);
  CollectDrawList(items);
  EXPECT_TRUE(items[0].pressed);
  EXPECT_LT(items[0].color.r, normal.r);
}

TEST_F(UiTest, OnScreenStickWidgetFollowsItsLayoutAndYieldsToButtons) {
  // At scale 2 the stick's radius of 100 reference units is 200 pixels; touches are given in
  // pixels.
  InputFeed::SetScreenSize(2560, 1440);
  AddStick(root, "LJoy1", {Anchor::BottomLeft, {0, 0}, {400, 400}}, 100);
  auto* fire = AddButton(root, "Fire", "", {Anchor::BottomLeft, {0, 0}, {100, 100}});
  int fired = 0;
  fire->onClick.AddListener([&] { ++fired; });
  AddScreenButton(root, "LButton1", {Anchor::BottomRight, {0, 0}, {200, 200}});
  Frame();
  // The stick's region is its rectangle: bottom-left 400 × 400 reference = 800 × 800 pixels.
  InputFeed::TouchDown(1, {600, 1000});
  InputFeed::TouchMove(1, {700, 1000});
  // The stick measures from where the finger went down, not from the middle of its region: 100
  // pixels of 200 give 0.5.
  EXPECT_NEAR(OnScreenControls::StickPosition("LJoy1").x, 0.5f, 1e-5);
  std::vector<DrawItem> items;
  CollectDrawList(items);
  auto stick = std::find_if(items.begin(), items.end(), [](const DrawItem& d) { return d.kind == DrawKind::Stick; });
  ASSERT_NE(stick, items.end());
  // The knob's offset is in pixels, ready for drawing, unlike the position in the range -1 to 1.
  EXPECT_NEAR(stick->knobOffset.x, 100.0f, 1e-3);
  InputFeed::TouchUp(1, {700, 1000});
  // A UI button inside the stick's region takes the press; the stick stays still.
  InputFeed::TouchDown(2, {50, 1400});
  // The button covers x 0 to 200 and y 1240 to 1440 in pixels. The finger leaves it into the
  // stick's region, but it belongs to the button until it lifts.
  InputFeed::TouchMove(2, {300, 1400});
  EXPECT_EQ(OnScreenControls::StickPosition("LJoy1"), Vector2(0, 0));
  InputFeed::TouchUp(2, {300, 1400});
  EXPECT_EQ(fired, 0);  // released outside the button
  InputFeed::TouchDown(4, {50, 1400});
  InputFeed::TouchUp(4, {60, 1400});
  EXPECT_EQ(fired, 1);
  // The button in the other corner covers x 2160 to 2560 and y 1040 to 1440.
  InputFeed::TouchDown(3, {2500, 1400});
  EXPECT_TRUE(OnScreenControls::ButtonPressed("LButton1"));
  InputFeed::TouchUp(3, {2500, 1400});
  // Hidden layouts stop their controls.
  canvas->Find("LJoy1")->SetActive(false);
  // Hiding the widget takes effect without a frame in between.
  EXPECT_FALSE(OnScreenControls::Exists("LJoy1"));
}

TEST_F(UiTest, ScrollViewScrollsItsContentWithinItsExtent) {
  GameObject* view = CreateWidget("Palette", root, {Anchor::TopLeft, {0, 0}, {300, 200}});
  auto* sv = view->AddComponent<ScrollView>();
  auto* grid = AddGrid(view, "Content", {Anchor::TopLeft, {0, 0}, {300, 100}}, {100, 100}, {0, 0}, 3);
  for (int i = 0; i < 9; ++i) AddButton(&grid->gameObject(), "Tile" + std::to_string(i), "", {});
  // 3 rows of 100: 100 beyond the view.
  InputFeed::MouseMove({150, 100});
  // The wheel reaches the view because the pointer is over it. A negative y scrolls down, by 60
  // units a notch.
  InputFeed::Wheel({0, -1});
  Frame();
  EXPECT_FLOAT_EQ(sv->offset.y, 60.0f);
  InputFeed::Wheel({0, -5});
  Frame();
  // Five more notches would give 60 + 300 = 360; the offset stops at 300 - 200 = 100. The 300
  // comes from the three rows of cells, not from the grid's own layout height of 100.
  EXPECT_FLOAT_EQ(sv->offset.y, 100.0f);
  // The third row starts at 200 in the content and moves up by the offset: 200 - 100 = 100.
  ExpectRect(canvas->Find("Tile6")->GetComponent<RectTransform>()->rect(), 0, 100, 100, 100);
  // Items scrolled out of the view are clipped.
  std::vector<DrawItem> items;
  CollectDrawList(items);
  EXPECT_EQ(items.front().clip.h, 200.0f);
  EXPECT_EQ(HitTest({50, 250}), nullptr);  // outside the view
}

TEST_F(UiTest, PointerOverUiCoversPicturesAndHeldControls) {
  AddImage(root, "Palette", {Anchor::Right, {0, 0}, {300, 720}}, nullptr, Color(0.2f, 0.2f, 0.2f, 1));
  AddText(root, "Hint", "Draw here", {Anchor::Center, {0, 0}, {300, 50}});
  auto* zoom = AddSlider(root, "Zoom", {Anchor::TopLeft, {0, 0}, {200, 30}}, 0, 1, 0);
  (void)zoom;
  // The picture is anchored to the right edge and covers x 980 to 1280.
  EXPECT_TRUE(IsPointerOverUI(Vector2{1200, 360}));
  EXPECT_FALSE(IsPointerOverUI(Vector2{640, 360}));  // a text alone does not cover the world
  EXPECT_FALSE(ControlHoldsPointer());
  Mouse({100, 15}, 1);
  EXPECT_TRUE(ControlHoldsPointer());
  Mouse({640, 360});  // dragged off the slider: still held by it
  EXPECT_TRUE(ControlHoldsPointer());
  // Without an argument the current pointer is used. Covering and holding are separate questions:
  // here nothing but a text lies under the pointer, yet the slider still owns the drag, so code
  // that acts on the world has to ask both.
  EXPECT_FALSE(IsPointerOverUI());
  Mouse({640, 360}, 0);
  EXPECT_FALSE(ControlHoldsPointer());
}

TEST_F(UiTest, OnScreenKeyboardTypesIntoTheFocusedFieldWithoutTakingFocus) {
  // The on-screen keyboard shows only with touch support, a setting outside the canvas, so the end
  // of the test switches it back off.
  InputFeed::SetTouchSupported(true);
  auto* field = AddInputField(root, "HighScoreName", {Anchor::Top, {0, 40}, {400, 50}});
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });
  auto* kb = AddOnScreenKeyboard(root, {Anchor::StretchBottom, {0, 0}, {0, 300}});
  Frame();
  // The keyboard object itself stays active and hides only its child with the keys, so it can
  // still notice when a field gets the focus.
  EXPECT_FALSE(kb->gameObject().FindChild("Keys")->activeSelf());
  Click("HighScoreName");
  Frame();
  ASSERT_TRUE(kb->gameObject().FindChild("Keys")->activeSelf());
  // Letters start as capitals, shift turns the next one small, and the last key removes the 7
  // again: "AB", "ABc", "ABc ", "ABc 7", "ABc ".
  for (const char* k : {"KeyA", "KeyB", "KeyShift", "KeyC", "KeySpace", "Key7", "KeyBack"}) EXPECT_TRUE(Click(k)) << k;
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->text, "ABc ");
  // This key ends the edit at once, while the keys disappear with the next frame.
  Click("KeyOK");
  EXPECT_EQ(ended, std::vector<std::string>{"ABc "});
  Frame();
  EXPECT_FALSE(kb->gameObject().FindChild("Keys")->activeSelf());
  InputFeed::SetTouchSupported(false);
}

TEST_F(UiTest, DescribeListsWhatIsShown) {
  auto* panel = AddPanel(root, "Panel1", {Anchor::Stretch, {0, 0}, {0, 0}});
  AddButton(&panel->gameObject(), "ButtonLevel3", "3", {})->interactable = false;
  AddSlider(root, "UIHeartSlider", {}, 0, 50, 37, true);
  AddText(root, "UIScore", "120", {});
  AddToggle(root, "MusicOnCheck", "Music", {}, true);
  AddText(root, "Hidden", "x", {})->gameObject().SetActive(false);
  // The plain panel shows up only as part of a path and the hidden text not at all. Lines follow
  // the order of the tree, with a toggle's pictures listed after it.
  EXPECT_EQ(Describe(),
            "Canvas/Panel1/ButtonLevel3 button \"3\" unusable\n"
            "Canvas/UIHeartSlider slider 37\n"
            "Canvas/UIScore text \"120\"\n"
            "Canvas/MusicOnCheck toggle on\n"
            "Canvas/MusicOnCheck/Background image\n"
            "Canvas/MusicOnCheck/Background/Checkmark image\n");
}

TEST_F(UiTest, HandlerFailureIsLoggedNotThrown) {
  // A throwing listener must not take the caller down with it, so the exception has to end inside
  // the click. Only that is checked here, not the log entry.
  AddButton(root, "Bad", "", {})->onClick.AddListener([] { throw std::runtime_error("boom"); });
  EXPECT_NO_THROW(Click("Bad"));
}

}  // namespace
