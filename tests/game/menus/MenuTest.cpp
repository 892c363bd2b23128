// The main menu and its level select, from the stored progress.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/Render.h"
#include "game/menus/MenuFixture.h"
#include "game/menus/MenuScript.h"

namespace {

namespace ui = ck::ui;

class MenuTest : public MenuFixture {
 protected:
  static MenuScript& Menu() { return *ui::Find("Canvas")->GetComponent<MenuScript>(); }
  static bool PanelShown(int p) { return ui::IsVisible("Panel" + std::to_string(p)); }
  static ck::GameObject* Part(int level, const char* part) {
    return ui::Find("ButtonLevel" + std::to_string(level))->FindChild(part);
  }
  static std::string StarPicture(int level) {
    auto* im = Part(level, "Stars")->GetComponent<ui::Image>();
    return im && im->sprite ? im->sprite->name : "";
  }
  static bool Locked(int level) { return Part(level, "Lock")->activeSelf(); }
  static bool Usable(const std::string& b) { return ui::Find<ui::Button>(b)->IsInteractable(); }
  static void SwipeRight(float pixels) {
    // Along the strip under the plates, where no button is.
    ck::InputFeed::TouchDown(3, {600, 700});
    Frames();
    ck::InputFeed::TouchMove(3, {600 + pixels / 2, 700});
    Frames();
    ck::InputFeed::TouchUp(3, {600 + pixels, 705});
    Frames();
  }
};

TEST_F(MenuTest, LevelSelectFollowsTheStoredProgress) {
  struct Case {
    const char* what;
    int maxLevel;  // -1: not stored
    int selected, panel;
    bool prevUsable, nextUsable;
  } cases[] = {
      {"fresh install", -1, 1, 0, false, true},
      {"MaxLevel 7", 7, 7, 1, true, true},
      {"MaxLevel 35 counts as 20", 35, 20, 3, true, false},
      {"MaxLevel below 1 counts as 1", -4, 1, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGameStatics();
    ck::Input::Reset();
    RegisterGameScenes();
    if (c.maxLevel != -1 || std::string(c.what).find("below") != std::string::npos)
      Store().SetInt("MaxLevel", c.maxLevel);
    Open("Menu");
    EXPECT_EQ(Menu()._selectedLevel, "Level" + std::to_string(c.selected));
    EXPECT_EQ(Menu().selectedPanel, c.panel);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(PanelShown(p), p == c.panel) << "panel " << p;
    EXPECT_EQ(Usable("PrevButton"), c.prevUsable);
    EXPECT_EQ(Usable("NextButton"), c.nextUsable);
    EXPECT_EQ(ui::ReadText("ButtonStart"), "Play level " + std::to_string(c.selected));
    EXPECT_EQ(MapLoad::GetOrCreate()._currentlevel, c.selected);
    for (int n = 1; n <= 20; ++n) {
      const bool open = n <= c.selected;
      EXPECT_EQ(Locked(n), !open) << "level " << n;
      EXPECT_EQ(ui::Find<ui::Button>("ButtonLevel" + std::to_string(n))->interactable, open) << "level " << n;
      EXPECT_EQ(Part(n, "Text")->activeSelf(), open) << "level " << n;
      EXPECT_EQ(StarPicture(n), "Score0") << "level " << n;
    }
    // The chosen level's number is blue, the others black.
    EXPECT_EQ(Part(c.selected, "Text")->GetComponent<ui::Text>()->color.b, 0.95f);
  }
}

// In any window shape the menu's buttons and the level select sit side by side, whole and
// inside the window: 4:3 and 5:4 screens no longer have the level select over the buttons.
TEST_F(MenuTest, TheButtonsAndTheLevelSelectNeverOverlapWhateverTheWindowShape) {
  const std::pair<int, int> sizes[] = {{1280, 720},  {1920, 1080}, {1024, 768},  {800, 600},
                                       {1280, 1024}, {1280, 800},  {2560, 1080}, {640, 480}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    ck::InputFeed::SetScreenSize(w, h);
    Open("Menu");
    const ck::Rect window{0, 0, static_cast<float>(w), static_cast<float>(h)};
    auto inside = [&](const ck::Rect& r) {
      return r.x >= window.x - 0.5f && r.y >= window.y - 0.5f && r.x + r.w <= window.w + 0.5f &&
             r.y + r.h <= window.h + 0.5f;
    };
    const ck::Rect buttons = ui::Find("MainButtons")->GetComponent<ui::RectTransform>()->pixelRect();
    const ck::Rect levels = ui::Find("LevelSelect")->GetComponent<ui::RectTransform>()->pixelRect();
    EXPECT_LT(buttons.x + buttons.w, levels.x);
    EXPECT_TRUE(inside(buttons));
    EXPECT_TRUE(inside(levels));
    for (const char* part : {"GameName", "PrevButton", "NextButton", "ButtonStart", "ButtonExit"})
      EXPECT_TRUE(inside(ui::Find(part)->GetComponent<ui::RectTransform>()->pixelRect())) << part;
    // The "<" arrow stays clear of the buttons it used to cover.
    const ck::Rect prev = ui::Find("PrevButton")->GetComponent<ui::RectTransform>()->pixelRect();
    EXPECT_LT(buttons.x + buttons.w, prev.x);
    // A 16:9 window shows the layout as drawn on the reference.
    if (w * 9 == h * 16) {
      const float s = static_cast<float>(w) / 1280.0f;
      // (The buttons' plate is as tall as its shown buttons.)
      EXPECT_EQ((ck::Rect{buttons.x, buttons.y, buttons.w, 0}), (ck::Rect{60 * s, 172 * s, 360 * s, 0}));
      EXPECT_EQ(levels, (ck::Rect{440 * s, 172 * s, 780 * s, 488 * s}));
    }
  }
}

// A click on a padlocked card chooses nothing but says, in the star line for a few seconds, which
// level opens it; a click on an open card says nothing of the kind.
TEST_F(MenuTest, AClickOnALockedLevelSaysWhatOpensIt) {
  Store().SetInt("MaxLevel", 2);
  Open("Menu");
  const std::string stars = ui::ReadText("StarTotal");
  ASSERT_EQ(stars.rfind("Stars won:", 0), 0u) << stars;
  auto click = [](const std::string& button) {
    const ck::Rect r = ui::Find(button)->GetComponent<ui::RectTransform>()->pixelRect();
    ck::InputFeed::MouseMove(r.center());
    ck::InputFeed::MouseButton(0, true);
    Frames();
    ck::InputFeed::MouseButton(0, false);
    Frames();
  };
  click("ButtonLevel4");
  EXPECT_EQ(ui::ReadText("StarTotal"), "Level 4 opens when you finish level 3.");
  EXPECT_EQ(Menu()._selectedLevel, "Level2");
  Frames(static_cast<int>(MenuScript::kLockedNoteSeconds / ck::Time::fixedDeltaTime) + 2);
  EXPECT_EQ(ui::ReadText("StarTotal"), stars);
  click("ButtonLevel1");
  EXPECT_EQ(Menu()._selectedLevel, "Level1");
  EXPECT_EQ(ui::ReadText("StarTotal"), stars);
}

TEST_F(MenuTest, StarPicturesComeFromTheStarsTextAndStopAtThree) {
  Store().SetInt("MaxLevel", 6);
  Store().SetString("Stars", " 12x5" + std::string(20, ' '));
  Open("Menu");
  EXPECT_EQ(StarPicture(1), "Score1");
  EXPECT_EQ(StarPicture(2), "Score2");
  EXPECT_EQ(StarPicture(3), "Score0");  // not a digit
  EXPECT_EQ(StarPicture(4), "Score3");  // a "5" shows three stars
  EXPECT_EQ(ui::ReadText("StarTotal"), "Stars won: 8 of 60");
}

TEST_F(MenuTest, ChoosingALevelAndPlayingItStartsANewRun) {
  Store().SetInt("MaxLevel", 9);
  Open("Menu");
  MapLoad::GetOrCreate()._score = 321;
  ASSERT_TRUE(ui::Press("ButtonLevel8"));
  EXPECT_EQ(Menu()._selectedLevel, "Level8");
  EXPECT_EQ(ui::ReadText("ButtonStart"), "Play level 8");
  EXPECT_FALSE(ui::Press("ButtonLevel10"));  // locked
  ASSERT_TRUE(ui::Press("ButtonLevel7"));
  ASSERT_TRUE(ui::Press("ButtonStart"));
  EXPECT_EQ(PlatformerGame::_gameMode, GameMode::NextLevel);
  EXPECT_EQ(PlatformerGame::levelIndex, 7);
  EXPECT_EQ(MapLoad::GetOrCreate()._score, 0);
  EXPECT_EQ(MapLoad::GetOrCreate()._lv, 50);
  for (int i = 0; i < 10 && Scene() != "Inside"; ++i) Frames();
  EXPECT_EQ(Scene(), "Inside");
}

TEST_F(MenuTest, PanelsFlipWithArrowsAndSwipesAndFadeInOverHalfASecond) {
  Store().SetInt("MaxLevel", 20);
  Open("Menu");
  ASSERT_EQ(Menu().selectedPanel, 3);
  SwipeRight(120);  // the next arrow is not usable on the last panel
  EXPECT_EQ(Menu().selectedPanel, 3);
  ASSERT_TRUE(ui::Press("PrevButton"));
  EXPECT_EQ(Menu().selectedPanel, 2);
  EXPECT_TRUE(ui::Find("Panel2")->activeSelf());
  EXPECT_FALSE(ui::Find("Panel3")->activeSelf());
  auto* panel = ui::Find<ui::Panel>("Panel2");
  Frames(1);
  EXPECT_NEAR(panel->alpha, 2.0f * ck::Time::fixedDeltaTime, 1e-4f);  // rising by 2 a second
  Frames(12);
  EXPECT_LT(panel->alpha, 1.0f);
  Frames(13);
  EXPECT_FLOAT_EQ(panel->alpha, 1.0f);  // half a second at 50 frames a second

  SwipeRight(80);  // too short
  EXPECT_EQ(Menu().selectedPanel, 2);
  SwipeRight(120);
  EXPECT_EQ(Menu().selectedPanel, 3);
  SwipeRight(-120);
  EXPECT_EQ(Menu().selectedPanel, 2);
  Tap("page down");
  EXPECT_EQ(Menu().selectedPanel, 3);
  EXPECT_EQ(ui::ReadText("PanelPage"), "Levels 16 to 20");
}

TEST_F(MenuTest, EscapeQuitsOnTheMenuAndGoesBackFromTheOtherScreens) {
  Open("Credits");
  ck::InputFeed::KeyDown("escape");
  Frames(3);  // held over into the menu: that is no new press there
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_FALSE(ck::Engine::Get().quitRequested());
  ck::InputFeed::KeyUp("escape");
  Frames();
  Tap("escape");
  EXPECT_TRUE(ck::Engine::Get().quitRequested());
}

TEST_F(MenuTest, AnEscapeTappedBetweenTwoFramesStillCounts) {
  struct Case {
    const char* scene;
    bool quits;
  };
  for (const Case& c :
       {Case{"Menu", true}, Case{"Settings", false}, Case{"HighScore", false}, Case{"Credits", false}}) {
    SCOPED_TRACE(c.scene);
    ResetGameStatics();
    ck::Input::Reset();
    RegisterGameScenes();
    Open(c.scene);
    QuickTap("escape");
    Frames();
    EXPECT_EQ(ck::Engine::Get().quitRequested(), c.quits);
    EXPECT_EQ(Scene(), "Menu");
  }
}

TEST_F(MenuTest, KeysMoveAVisibleSelectionOverTheMenu) {
  Store().SetInt("MaxLevel", 20);
  Open("Menu");
  EXPECT_EQ(SelectedName(), "ButtonStart");
  Tap("up");  // from Play up to the row of levels
  EXPECT_EQ(SelectedName().rfind("ButtonLevel", 0), 0u) << SelectedName();
  EXPECT_EQ(SelectedName(), "ButtonLevel18");  // straight above
  for (int i = 0; i < 3; ++i) Tap("left");
  EXPECT_EQ(SelectedName(), "PrevButton");
  Tap("return");  // flips the panel back
  EXPECT_EQ(Menu().selectedPanel, 2);
  Tap("left");  // on to the main buttons
  EXPECT_EQ(ui::Selected()->gameObject().parentObject()->name, "List");
  // The pad's B steps to Exit; A there would quit.
  ck::InputFeed::GamepadConnected(true);
  Tap("joystick button 1");
  EXPECT_EQ(SelectedName(), "ButtonExit");
  Tap("joystick button 0");
  EXPECT_TRUE(ck::Engine::Get().quitRequested());
}

std::string Pad(ck::GamepadButton b) { return "joystick button " + std::to_string(static_cast<int>(b)); }

TEST_F(MenuTest, ThePadMovesChoosesAndStepsBackOnTheOtherScreens) {
  using PB = ck::GamepadButton;
  ck::InputFeed::GamepadConnected(true);
  Open("HighScore");
  EXPECT_EQ(SelectedName(), "ButtonBack");
  Tap(Pad(PB::DpadRight));
  EXPECT_EQ(SelectedName(), "ButtonReset");
  Tap(Pad(PB::A));
  EXPECT_TRUE(ui::IsVisible("ResetConfirm"));
  Tap(Pad(PB::A));  // on "Keep"
  EXPECT_FALSE(ui::IsVisible("ResetConfirm"));
  Tap(Pad(PB::B));
  Frames();
  EXPECT_EQ(Scene(), "Menu");

  Open("Settings");
  EXPECT_EQ(SelectedName(), "TabGraphics");
  Tap(Pad(PB::DpadRight));
  Tap(Pad(PB::A));
  EXPECT_TRUE(ui::IsVisible("MusicOnCheck"));  // the sound page
  Tap(Pad(PB::B));
  Frames();
  EXPECT_EQ(Scene(), "Menu");

  Open("Credits");
  Tap(Pad(PB::B));
  Frames();
  EXPECT_EQ(Scene(), "Menu");
  ck::InputFeed::GamepadConnected(false);
}

TEST_F(MenuTest, TheMenusSaveWritesOnlyWhatItsWidgetsReported) {
  Store().SetInt("MusicOn", 0);
  Store().SetInt("GfxNew", 4);
  Open("Menu");
  const size_t keys = Store().KeyCount();
  ASSERT_TRUE(ui::Press("ButtonHighScore"));  // saves first, with nothing reported
  EXPECT_EQ(Store().KeyCount(), keys);
  EXPECT_EQ(Store().GetInt("MusicOn", -1), 0);
  EXPECT_EQ(Store().GetInt("GfxNew", -1), 4);
  EXPECT_FALSE(Store().HasKey("VJDual"));
  Menu().OnZoom(3.7f);
  Menu().SaveSettings();
  EXPECT_EQ(Store().GetInt("Zoom", -1), 3);
  EXPECT_EQ(Store().KeyCount(), keys + 1);
}

TEST_F(MenuTest, WebPageButtonShowsOnlyWithAStoredAddress) {
  Open("Menu");
  EXPECT_FALSE(ui::IsVisible("ButtonWeb"));
  Store().SetString("WebPage", "https://example.org/cinderkeep");
  Open("Menu");
  EXPECT_TRUE(ui::IsVisible("ButtonWeb"));
}

TEST_F(MenuTest, MenuMusicFollowsTheSetting) {
  Open("Menu");
  EXPECT_TRUE(XNATest::soungGo->activeSelf());  // music on by default
  Settings::MusicOn = false;
  Open("Menu");
  EXPECT_FALSE(XNATest::soungGo->activeSelf());
}

}  // namespace
