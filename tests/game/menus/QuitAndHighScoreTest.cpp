// The quit panel of the play scene, and the high-score screens it can lead to.
#include <gtest/gtest.h>

#include "frontend/HighScore.h"
#include "game/menus/MenuFixture.h"
#include "world/Map.h"

namespace {

namespace ui = ck::ui;
using PG = PlatformerGame;

// Drives the play scene frame by frame and answers its quit panel by key, pad or direct press.
// PlayLevelOne has to come first, as the tests expect the panel to open over a level in the
// Playing mode.
class QuitPanelTest : public MenuFixture {
 protected:
  // Level 1 from the menu's start, played until the wizard can move.
  void PlayLevelOne() {
    BeginGame(1);
    // The limit of 40 frames turns a level that never starts into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 40 && PG::_gameMode != GameMode::Playing; ++i) Frames();
    ASSERT_EQ(PG::_gameMode, GameMode::Playing);
    ASSERT_EQ(Scene(), "Inside");
  }
  static bool PanelShown() { return ui::IsVisible("QuitPanel"); }
};

TEST_F(QuitPanelTest, EscapePausesOnThePanelAndNoOrEscapeResumes) {
  PlayLevelOne();
  EXPECT_FALSE(PanelShown());
  Tap("escape");
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(PG::_gameMode, GameMode::Paused);
  EXPECT_EQ(SelectedName(), "ButtonNo");  // the safe answer is where the keys are
  ASSERT_TRUE(ui::Press("ButtonNo"));
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(PG::_gameMode, GameMode::Playing);
  // The first tap opens the panel and the second closes it, so the mode goes Playing, Paused,
  // Playing.
  Tap("escape");
  Tap("escape");
  EXPECT_EQ(PG::_gameMode, GameMode::Playing);
  // Going to the background pauses on the panel too.
  ck::Engine::Get().SetPaused(true);
  // No frame runs between the two calls, yet the next frame must show the panel: even the shortest
  // trip to the background has to leave the game paused.
  ck::Engine::Get().SetPaused(false);
  Frames();
  EXPECT_EQ(PG::_gameMode, GameMode::Paused);
  EXPECT_TRUE(PanelShown());
  // The keys stay on the panel while it is up.
  Tap("left");
  EXPECT_EQ(SelectedName(), "ButtonYes");
}

TEST_F(QuitPanelTest, ThePadOpensThePanelWithStartAndAnswersIt) {
  const auto pad = [](ck::GamepadButton b) { return "joystick button " + std::to_string(static_cast<int>(b)); };
  ck::InputFeed::GamepadConnected(true);
  PlayLevelOne();
  Tap(pad(ck::GamepadButton::Start));
  EXPECT_TRUE(PanelShown());
  Tap(pad(ck::GamepadButton::B));  // back into the level
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(PG::_gameMode, GameMode::Playing);
  Tap(pad(ck::GamepadButton::Start));
  Tap(pad(ck::GamepadButton::DpadLeft));
  EXPECT_EQ(SelectedName(), "ButtonYes");
  Tap(pad(ck::GamepadButton::A));
  // The level was played without setting a score, so Yes leads to the menu here; the name entry is
  // covered by the next test.
  Frames(2);
  EXPECT_EQ(Scene(), "Menu");
  ck::InputFeed::GamepadConnected(false);
}

TEST_F(QuitPanelTest, YesEndsTheLevelAtOnceAndLeadsToTheMenuOrTheNameEntry) {
  struct Case {
    const char* what;
    int score;
    GameMode mode;
    const char* scene;
  } cases[] = {
      {"no score: to the menu", 0, GameMode::LevelSelect, "Menu"},
      {"a score for the table: the name entry", 450, GameMode::NewHighScore, "NewHighScore"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole test, not once per row, so each row repeats it by hand.
    // Otherwise the second row would start from the scene and statics the first one left.
    ResetGameStatics();
    ck::Input::Reset();
    RegisterGameScenes();
    PlayLevelOne();
    // The score must be in place before Yes is pressed, since it decides the way out: 0 goes to
    // the menu, 450 earns a place in a table of zeros.
    MapLoad::GetOrCreate()._score = c.score;
    Tap("escape");
    ASSERT_TRUE(ui::Press("ButtonYes"));
    EXPECT_EQ(PG::_gameMode, c.mode);  // at once, not after the 150 ticks of the death screen
    EXPECT_FALSE(PanelShown());
    // The mode changes within the press itself, but the scene follows only when frames run.
    Frames(2);
    EXPECT_EQ(Scene(), c.scene);
  }
}

// Brings a run to the name entry and reads the table back through HighScoreTable, so the checks
// see what was stored and not just what a screen displays.
class HighScoreScreenTest : public MenuFixture {
 protected:
  // A run that ends with a score for the table, on the name entry.
  void EndARunWith(int score) {
    BeginGame(1);
    for (int i = 0; i < 40 && PG::_gameMode != GameMode::Playing; ++i) Frames();
    MapLoad::GetOrCreate()._score = score;
    // Sets the death screen up directly with its counter already past the 150 ticks it lasts, so
    // two frames are enough to reach the name entry.
    PG::_Counter = 200;
    PG::_gameMode = GameMode::DeadMenu;
    Frames(2);
    ASSERT_EQ(Scene(), "NewHighScore");
    ASSERT_EQ(PG::_gameMode, GameMode::NewHighScore);
  }
  // Counts the slots holding exactly this score, so 1 means stored once and 2 a double entry. Ask
  // only for a nonzero score, because unused slots hold 0.
  static int CountScore(int score) {
    int n = 0;
    for (int i = 0; i < HighScoreTable::kSlots; ++i) {
      std::string name;
      int s = 0, d = 0;
      HighScoreTable::GetScore(i, name, s, d);
      n += s == score ? 1 : 0;
    }
    return n;
  }
  // Slots count from 0 with the best score first, so slot 0 is the line shown as "1)".
  static std::string NameIn(int slot) {
    std::string name;
    int s = 0, d = 0;
    HighScoreTable::GetScore(slot, name, s, d);
    return name;
  }
};

TEST_F(HighScoreScreenTest, TheTypedNameGoesInOnceWhicheverWayTheEntryIsConfirmed) {
  struct Case {
    const char* what;
    const char* typed;
    bool returnKey;  // else the Save button (or the pad, where it says so)
    const char* stored;
  } cases[] = {
      {"typed, then Return", "Ann", true, "Ann"},     {"typed, then Save", "Bo", false, "Bo"},
      {"nothing typed, Save", "", false, "UNK"},      {"nothing typed, Return", "", true, "UNK"},
      {"typed, then the pad's A", "Cy", false, "Cy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGameStatics();
    ck::Input::Reset();
    RegisterGameScenes();
    EndARunWith(640);
    EXPECT_EQ(ui::ReadText("HighScore"), "640");
    ASSERT_NE(ui::FocusedField(), nullptr);  // the name can be typed at once
    ck::InputFeed::Text(c.typed);
    Frames();
    // The row's description takes part in the choice: when returnKey is false, the word "pad" in
    // it selects the pad's A, and otherwise Save is pressed. Rewording a row can therefore change
    // what it tests.
    if (c.returnKey)
      Tap("return");
    else if (std::string(c.what).find("pad") != std::string::npos)
      Tap("joystick button 0");
    else
      ASSERT_TRUE(ui::Press("ButtonSave"));
    Frames(3);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_EQ(CountScore(640), 1);
    EXPECT_EQ(NameIn(0), c.stored);
    // A second entry of the same run would have pushed a copy into slot 1; the default name there
    // shows that it is still unused.
    EXPECT_EQ(NameIn(1), "UNK");
  }
}

TEST_F(HighScoreScreenTest, ADeathWithAScoreForTheTableAsksForTheNameAndTheTableShowsIt) {
  BeginGame(1);
  for (int i = 0; i < 40 && PG::_gameMode != GameMode::Playing; ++i) Frames();
  ASSERT_EQ(PG::_gameMode, GameMode::Playing);
  MapLoad::GetOrCreate()._score = 700;
  ck::InputFeed::KeyDown("space");  // firing as he falls
  // Without life the game goes through its own death, unlike EndARunWith, which sets the mode
  // itself. The 400 frames below leave room for the fall and the death screen.
  MapLoad::GetOrCreate()._lv = 0;
  for (int i = 0; i < 400 && Scene() != "NewHighScore"; ++i) Frames();
  ASSERT_EQ(Scene(), "NewHighScore");
  // Fire is still held when the name field takes the focus, so its repeats arrive as typed spaces.
  // They must not end up in the name; after the release, typing counts.
  ck::InputFeed::Text("  ");  // the held key repeating
  Frames();
  EXPECT_EQ(ui::Find<ui::InputField>("Name")->text, "");
  ck::InputFeed::KeyUp("space");
  Frames();
  ck::InputFeed::Text("Ida");
  Frames();
  Tap("return");
  Frames(3);
  ASSERT_EQ(Scene(), "Menu");
  ASSERT_TRUE(ui::Press("ButtonHighScore"));
  Frames(2);
  ASSERT_EQ(Scene(), "HighScore");
  EXPECT_EQ(ui::ReadText("HighScore0"), "1) Ida = 700");
  EXPECT_EQ(CountScore(700), 1);
}

TEST_F(HighScoreScreenTest, TheHiddenNameUnlocksEveryLevel) {
  EndARunWith(90);
  ASSERT_TRUE(ui::EnterText("Name", "Zub"));
  ASSERT_TRUE(ui::Press("ButtonSave"));
  Frames(3);
  // The default of 0 makes a missing key fail here as well.
  EXPECT_EQ(Store().GetInt("MaxLevel", 0), Map::MaxLevel);
  // The special name is still entered in the table like any other.
  EXPECT_EQ(NameIn(0), "Zub");
  EXPECT_EQ(CountScore(90), 1);
}

TEST_F(HighScoreScreenTest, TheTableShowsTenLinesAndClearsAfterAskingFirst) {
  HighScore table;
  // The scores go in before the screen opens, so its first lines already show them.
  table.AddScore("ANN", 1200, 0);
  table.AddScore("BOB", 300, 0);
  Open("HighScore");
  EXPECT_EQ(ui::ReadText("HighScore0"), "1) ANN = 1200");
  EXPECT_EQ(ui::ReadText("HighScore1"), "2) BOB = 300");
  EXPECT_EQ(ui::ReadText("HighScore9"), "10) UNK = 0");
  ASSERT_TRUE(ui::Press("ButtonReset"));
  EXPECT_TRUE(ui::IsVisible("ResetConfirm"));
  // The selection starts on the answer that keeps the table, so a second careless confirm clears
  // nothing.
  EXPECT_EQ(SelectedName(), "ButtonResetNo");
  ASSERT_TRUE(ui::Press("ButtonResetNo"));
  EXPECT_EQ(ui::ReadText("HighScore0"), "1) ANN = 1200");
  ASSERT_TRUE(ui::Press("ButtonReset"));
  ASSERT_TRUE(ui::Press("ButtonResetYes"));
  EXPECT_EQ(ui::ReadText("HighScore0"), "1) UNK = 0");
  // Clearing puts default entries back instead of removing the slots: the tenth, slot 9, must
  // still exist.
  EXPECT_TRUE(HighScoreTable::SlotExists(9));
  ASSERT_TRUE(ui::Press("ButtonBack"));
  Frames();
  EXPECT_EQ(Scene(), "Menu");
}

}  // namespace
