// A long seeded run of mixed device events against a screen of every kind of widget, while
// widgets come and go: nothing may crash or dangle (the sanitizers watch), sticks stay inside
// their range, and letting go of everything leaves nothing held.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"

using namespace ck;
using namespace ck::ui;

namespace {

// The soak test looks these widgets up by name, so a name changed here must change in its target
// list too; a name that is not found just turns that event into one at a random point. Each click
// listener keeps the root it was built with and a reference to the caller's counter, which
// therefore has to outlive the screen.
void BuildScreen(GameObject* root, int& clicks) {
  AddStick(root, "Joy1", {Anchor::BottomLeft, {0, 0}, {500, 400}}, 100);
  AddStick(root, "Joy2", {Anchor::BottomRight, {0, 0}, {500, 400}}, 100);
  AddScreenButton(root, "Button1", {Anchor::BottomRight, {-20, -20}, {120, 120}});
  auto* panel = AddPanel(root, "Panel", {Anchor::Center, {0, 0}, {600, 400}}, Color(0, 0, 0, 0.5f));
  for (int i = 0; i < 4; ++i)
    AddButton(&panel->gameObject(), "B" + std::to_string(i), "b", {Anchor::TopLeft, {20.0f + 140 * i, 20}, {120, 60}})
        ->onClick.AddListener([&clicks, root, i] {
          ++clicks;
          // The slider comes back only when the whole screen is rebuilt, so later steps run with
          // and without it.
          if (i == 3) GameObject::Destroy(root->FindChild("Panel/S"));  // a handler removes a widget
        });
  AddSlider(&panel->gameObject(), "S", {Anchor::TopLeft, {20, 120}, {400, 30}}, 0, 10, 5, true);
  AddInputField(&panel->gameObject(), "F", {Anchor::TopLeft, {20, 180}, {400, 40}})->characterLimit = 8;
  AddToggle(&panel->gameObject(), "T", "t", {Anchor::TopLeft, {20, 240}, {200, 40}});
  GameObject* view = CreateWidget("View", &panel->gameObject(), {Anchor::TopLeft, {20, 290}, {500, 100}});
  view->AddComponent<ScrollView>();
  auto* grid = AddGrid(view, "Grid", {Anchor::TopLeft, {0, 0}, {500, 100}}, {100, 50}, {0, 0}, 5);
  // Twenty cells in five columns of 100 x 50 make four rows, 200 high in a view of 100, so half of
  // the content starts outside the view.
  for (int i = 0; i < 20; ++i) AddButton(&grid->gameObject(), "G" + std::to_string(i), "", {});
}

TEST(UiInputSoak, MixedEventsWhileWidgetsComeAndGo) {
  SceneManager::Reset();
  Engine::Get().Reset();
  Input::Reset();
  ui::Reset();
  InputFeed::SetScreenSize(1280, 720);
  const char* seedText = std::getenv("CK_SOAK_SEED");
  // The same seed repeats a run of the same build; a text that is not a number gives seed 0.
  std::mt19937 rng(seedText ? static_cast<unsigned>(std::atoi(seedText)) : 1234u);
  auto rnd = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int clicks = 0;
  GameObject* root = &CreateCanvas()->gameObject();
  // Half the events land on a widget, the rest anywhere (also just off the window).
  const char* targets[] = {"B0", "B1", "B2", "B3", "S", "F", "T", "G7", "Joy1", "Joy2", "Button1"};
  // Root is captured by reference, so the lookup follows a rebuilt screen. A widget that is gone
  // falls through to the random point, x from -10 to 1289 and y from -10 to 729.
  auto pos = [&] {
    if (rnd(2) == 0)
      if (GameObject* g = root->FindDeep(targets[rnd(11)]))
        if (auto* rt = g->GetComponent<RectTransform>()) return rt->pixelRect().center();
    return Vector2(static_cast<float>(rnd(1300) - 10), static_cast<float>(rnd(740) - 10));
  };
  BuildScreen(root, clicks);
  const char* keys[] = {"a", "space", "return", "backspace", "left", "up", "escape"};

  // Events are deliberately unpaired: a finger can move or lift without having gone down, and a
  // key can go down twice. Moves own two of the sixteen cases, so they come twice as often as
  // presses.
  for (int step = 0; step < 4000; ++step) {
    switch (rnd(16)) {
      case 0:
        InputFeed::TouchDown(rnd(4), pos());
        break;
      case 1:
      case 2:
        InputFeed::TouchMove(rnd(4), pos());
        break;
      case 3:
        InputFeed::TouchUp(rnd(4), pos());
        break;
      case 4:
        InputFeed::MouseMove(pos());
        break;
      case 5:
        InputFeed::MouseButton(rnd(2), rnd(2) == 0);
        break;
      case 6:
        InputFeed::KeyDown(keys[rnd(7)], rnd(4) == 0);
        break;
      case 7:
        InputFeed::KeyUp(keys[rnd(7)]);
        break;
      case 8:
        InputFeed::Text(rnd(2) ? "x" : "\xc3\xa9");
        break;
      case 9:
        InputFeed::Wheel({0, static_cast<float>(rnd(3) - 1)});
        break;
      case 10:
        Engine::Get().Frame(0.02);
        break;
      case 11: {
        GameObject* p = root->FindChild("Panel");
        // Hides the panel one time in three, possibly while a finger or the mouse is still holding
        // something in it.
        if (p) p->SetActive(rnd(3) != 0);
        break;
      }
      case 12:
        // One step in 320 on average, so about a dozen rebuilds in a run. Root has to be replaced
        // at once, because the next step's lookups start from it.
        if (rnd(20) == 0) {
          GameObject::DestroyImmediate(root);
          root = &CreateCanvas()->gameObject();
          BuildScreen(root, clicks);
        }
        break;
      case 13:
        InputFeed::SetScreenSize(640 + rnd(1400), 360 + rnd(800));
        break;
      case 14: {
        std::vector<DrawItem> items;
        // The list is thrown away; the point is that collecting it works in whatever state the
        // events have left.
        CollectDrawList(items);
        break;
      }
      case 15:
        if (rnd(50) == 0) InputFeed::ReleaseAll();
        break;
    }
    if (step % 100 == 99) {  // now and then a clean tap on a button, so handlers run too
      Vector2 p = pos();
      // Finger 9 is outside the 0 to 3 used by the random events, so this press and release always
      // belong together.
      InputFeed::TouchDown(9, p);
      InputFeed::TouchUp(9, p);
    }
    for (const char* s : {"Joy1", "Joy2"}) {
      Vector2 p = OnScreenControls::StickPosition(s);
      ASSERT_LE(std::abs(p.x), 1.0f);
      ASSERT_LE(std::abs(p.y), 1.0f);
    }
    if (auto* f = Find<InputField>("F")) {
      ASSERT_LE(f->text.size(), 16u);  // 8 characters, 2 bytes at most
    }
  }
  // Fingers, keys and mouse buttons may still be down from the random steps, so everything is
  // released before the final checks.
  InputFeed::ReleaseAll();
  for (int i = 0; i < 4; ++i) InputFeed::TouchUp(i, {0, 0});
  Engine::Get().Frame(0.02);
  EXPECT_FALSE(Input::anyKey());
  EXPECT_FALSE(ControlHoldsPointer());
  // Without a click the run would have proved nothing about handlers that change the screen.
  EXPECT_GT(clicks, 0);
  EXPECT_EQ(OnScreenControls::StickPosition("Joy1"), Vector2(0, 0));
  EXPECT_FALSE(OnScreenControls::ButtonHeld("Button1"));
  // The listeners refer to the local click counter, so the scene is reset before that goes out of
  // scope.
  SceneManager::Reset();
}

}  // namespace
