#include "game/menus/HighScoreScreens.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "frontend/HighScore.h"
#include "game/Loading.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/XNATest.h"
#include "game/menus/MenuLook.h"
#include "game/menus/MenuScript.h"

using ck::Color;
using ck::GameObject;
using ck::Handle;
namespace ui = ck::ui;

// ---- the table

void SetupHighScoreScript::Start() {
  Refresh();
  if (GameObject* c = resetConfirm.get()) c->SetActive(false);
}

void SetupHighScoreScript::Refresh() {
  for (size_t i = 0; i < HighScores.size(); ++i)
    if (ui::Text* t = HighScores[i].get()) t->text = HighScoreTable::DisplayLine(static_cast<int>(i));
  if (ui::Text* t = NewHighScore.get()) t->text = std::to_string(MapLoad::gMapState ? MapLoad::gMapState->_score : 0);
}

void SetupHighScoreScript::OnResetHighScore() {
  HighScore table;
  table.ResetHighScore();
  Refresh();
}

// ---- the name entry

void NewHighScoreScript::Start() {
  if (ui::Text* t = HighScore.get()) t->text = std::to_string(MapLoad::gMapState ? MapLoad::gMapState->_score : 0);
  hostEnters_ = XNATest::game && PlatformerGame::_gameMode == GameMode::NewHighScore;
  if (XNATest::game) XNATest::game->_newHighScore._name = HighScoreTable::kUnknownName;
  if (ui::InputField* f = Name.get()) {
    const Handle<ui::InputField> field(f);
    f->onValueChanged.AddListener([](const std::string& text) {
      if (XNATest::game) XNATest::game->_newHighScore._name = text.empty() ? HighScoreTable::kUnknownName : text;
    });
    ui::Select(f);
    // The keyboard types the name at once, but not the keys still held from play (Space
    // held for firing would fill the field with spaces): the field takes the keys once they
    // are let go.
    if (ck::Input::anyKey())
      focusPending_ = true;
    else
      f->Focus();
  }
}

void NewHighScoreScript::Update() {
  if (focusPending_ && !ck::Input::anyKey()) {
    focusPending_ = false;
    if (ui::InputField* f = Name.get()) f->Focus();
  }
  // Return (in the field or not) confirms; the host's step adds the entry on the same release.
  // Escape keeps the score too, under the name typed so far.
  // The pad cannot type: its A confirms like Return, its B does what Escape does.
  const auto pad = [](ck::GamepadButton b) { return "joystick button " + std::to_string(static_cast<int>(b)); };
  if (ck::Input::GetKeyUp("return") || ck::Input::GetKeyUp("enter") || ck::Input::GetKeyDown("escape") ||
      ck::Input::GetKeyDown(pad(ck::GamepadButton::A)) || ck::Input::GetKeyDown(pad(ck::GamepadButton::B)))
    SaveHighScore();
}

void NewHighScoreScript::SaveHighScore() {
  if (saved_) return;
  saved_ = true;
  ui::InputField* f = Name.get();
  const std::string name = HighScoreTable::EnteredName(f ? f->text : std::string());
  if (XNATest::game && hostEnters_) {
    // The host adds it, once, on its next tick and returns to the menu (or did already, when
    // Return was let go in this frame).
    NewHighScore& entry = XNATest::game->_newHighScore;
    entry._name = name;
    if (PlatformerGame::_gameMode == GameMode::NewHighScore) entry.SelectedItem = 2;
    return;
  }
  // Without a host waiting for the name (a screen on its own) the screen adds the entry itself.
  HighScoreTable::SaveEnteredScore(name, HighScore ? HighScore->text : std::string());
  ck::SceneManager::LoadScene("Menu");
}

// ---- scenes

namespace {

ui::Canvas* ScreenWithMenuRules(ck::Scene& scene, MenuScript** menuOut = nullptr) {
  look::Backdrop(scene, Color(1.0f, 0.45f, 0.2f));
  ui::Canvas* canvas = look::ScreenCanvas();
  ui::AddPanel(&canvas->gameObject(), "Shade", {ui::Anchor::Stretch, {0, 0}, {0, 0}},
               Color(0.01f, 0.005f, 0.01f, 0.4f));
  if (menuOut) *menuOut = canvas->gameObject().AddComponent<MenuScript>();
  canvas->gameObject().AddComponent<LoadNextLevelQuick>();
  return canvas;
}

}  // namespace

void BuildHighScoreScene(ck::Scene& scene) {
  MenuScript* menu = nullptr;
  GameObject* c = &ScreenWithMenuRules(scene, &menu)->gameObject();
  auto* setup = c->AddComponent<SetupHighScoreScript>();
  const Handle<MenuScript> m(menu);
  const Handle<SetupHighScoreScript> h(setup);
  look::Heading(c, "Heading", "High scores", 34, 72, look::kEmber);
  GameObject* plate = look::Plate(c, "Table", {ui::Anchor::Top, {0, 150}, {620, 440}});
  for (int i = 0; i < 10; ++i) {
    ui::Text* line = look::Words(plate, "HighScore" + std::to_string(i), "",
                                 {ui::Anchor::TopLeft, {60, 22.0f + 40.0f * static_cast<float>(i)}, {500, 38}}, 28,
                                 i == 0 ? look::kGold : look::kBone, ui::TextAnchor::MiddleLeft);
    line->bold = i == 0;
    setup->HighScores.push_back(line);
  }
  ui::Button* back = look::Button(c, "ButtonBack", "Back", {ui::Anchor::Bottom, {-130, -40}, {240, 58}});
  back->onClick.AddListener([m] {
    if (MenuScript* s = m.get()) s->OnClickMainMenu();
  });
  ui::Button* reset =
      look::Button(c, "ButtonReset", "Clear the table", {ui::Anchor::Bottom, {130, -40}, {240, 58}}, 24);

  // Clearing asks first.
  ui::Panel* confirm = ui::AddPanel(c, "ResetConfirm", {ui::Anchor::Stretch, {0, 0}, {0, 0}}, Color(0, 0, 0, 0.6f));
  confirm->blocksPointer = true;
  GameObject* box = look::DialogBox(&confirm->gameObject(), "Box", {ui::Anchor::Center, {0, 0}, {520, 220}});
  look::Words(box, "Question", "Clear every score from the table?", {ui::Anchor::Top, {0, 30}, {480, 50}}, 28);
  ui::Button* yes = look::Button(box, "ButtonResetYes", "Clear", {ui::Anchor::Bottom, {-110, -30}, {180, 56}});
  ui::Button* no = look::Button(box, "ButtonResetNo", "Keep", {ui::Anchor::Bottom, {110, -30}, {180, 56}});
  setup->resetConfirm = &confirm->gameObject();
  const Handle<GameObject> confirmObj(&confirm->gameObject());
  const Handle<ui::Button> noButton(no), resetButton(reset);
  reset->onClick.AddListener([confirmObj, noButton] {
    if (GameObject* g = confirmObj.get()) g->SetActive(true);
    if (ui::Button* b = noButton.get()) ui::Select(b);
  });
  auto close = [confirmObj, resetButton] {
    if (GameObject* g = confirmObj.get()) g->SetActive(false);
    if (ui::Button* b = resetButton.get()) ui::Select(b);
  };
  yes->onClick.AddListener([h, close] {
    if (SetupHighScoreScript* s = h.get()) s->OnResetHighScore();
    close();
  });
  no->onClick.AddListener(close);
  ui::Select(back);
}

void BuildNewHighScoreScene(ck::Scene& scene) {
  GameObject* c = &ScreenWithMenuRules(scene)->gameObject();
  auto* entry = c->AddComponent<NewHighScoreScript>();
  const Handle<NewHighScoreScript> e(entry);
  look::Heading(c, "Heading", "A new high score!", 40, 72, look::kGold);
  GameObject* plate = look::Plate(c, "Entry", {ui::Anchor::Top, {0, 170}, {640, 300}});
  look::Words(plate, "ScoreLabel", "Your score", {ui::Anchor::Top, {0, 20}, {600, 34}}, 26, look::kDim);
  ui::Text* score = look::Words(plate, "HighScore", "0", {ui::Anchor::Top, {0, 56}, {600, 70}}, 60, look::kEmber);
  score->bold = true;
  look::Words(plate, "NameLabel", "Write your name in the table", {ui::Anchor::Top, {0, 140}, {600, 34}}, 24,
              look::kDim);
  ui::InputField* name = look::Field(plate, "Name", {ui::Anchor::Top, {0, 186}, {440, 64}}, "Your name");
  entry->Name = name;
  entry->HighScore = score;
  ui::Button* save = look::Button(c, "ButtonSave", "Save", {ui::Anchor::Top, {0, 500}, {260, 60}});
  save->onClick.AddListener([e] {
    if (NewHighScoreScript* s = e.get()) s->SaveHighScore();
  });
  // On a touch screen the keys come up under the field while it is being written.
  ui::AddOnScreenKeyboard(c, {ui::Anchor::Bottom, {0, -10}, {900, 200}});
}
