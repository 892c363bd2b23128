/*
 * Pauses a level behind a "leave this level?" panel and carries out the answer, with a second
 * panel of the same build for rating the game. BuildQuitPanel makes the widgets and fills the
 * scripts' handles, which their Start methods then use to hide both panels. From there QuitScript
 * keeps the panel in step with the shared PlatformerGame::_gameMode: opening sets Paused, No sets
 * Playing, and Yes sets DeadMenu and has the game act on it at once.
 */
#include "game/menus/QuitScript.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/store/Store.h"
#include "engine/ui/UI.h"
#include "frontend/VirtualJoystickRegion.h"
#include "game/PlatformerGame.h"
#include "game/XNATest.h"
#include "game/menus/MenuLook.h"

using ck::Color;
using ck::GameObject;
using ck::Handle;
namespace ui = ck::ui;

namespace {
std::string PadKey(ck::GamepadButton b) { return "joystick button " + std::to_string(static_cast<int>(b)); }
}  // namespace

// ---- QuitScript

void QuitScript::Start() {
  // Shares the handle with the game code through a static, so it must already be filled in when
  // Start runs.
  PlatformerGame::QuitPanel = panel;
  if (GameObject* p = panel.get()) p->SetActive(false);
}

bool QuitScript::Shown() const {
  const GameObject* p = panel.get();
  return p && p->activeSelf();
}

// Escape and Start open the panel during play and close it when it is up; B only closes it. In
// other modes, such as a level still loading, they do nothing here.
void QuitScript::Update() {
  // The mode can also become Paused without OpenQuitPanel; the panel then follows it on the next
  // update.
  if (PlatformerGame::_gameMode == GameMode::Paused && !Shown()) {
    if (GameObject* p = panel.get()) p->SetActive(true);
  }
  using ck::Input;
  const bool back = Input::GetKeyDown("escape") || Input::GetKeyDown(PadKey(ck::GamepadButton::Start));
  if (back) {
    if (Shown())
      OnClickNo();
    else if (PlatformerGame::_gameMode == GameMode::Playing)
      OpenQuitPanel();
  } else if (Shown() && Input::GetKeyDown(PadKey(ck::GamepadButton::B))) {
    OnClickNo();
  }
}

// Coming back to the game does not resume it: the panel stays until the player answers.
void QuitScript::OnApplicationPause(bool paused) {
  // Only a level being played pauses: a level still loading carries on when the game comes back.
  if (paused && PlatformerGame::_gameMode == GameMode::Playing) OpenQuitPanel();
}

void QuitScript::OpenQuitPanel() {
  if (GameObject* p = panel.get()) p->SetActive(true);
  PlatformerGame::_gameMode = GameMode::Paused;
  ck::Input::SetCursorLocked(false);
  ck::Log::Info("the game is paused on the quit panel");
  // The focus goes to the harmless answer, so a stray press of Return keeps the level. The panel
  // is already active by now.
  if (GameObject* no = noButton.get())
    if (auto* b = no->GetComponent<ui::Button>()) ui::Select(b);
}

void QuitScript::OnClickNo() {
  if (GameObject* p = panel.get()) p->SetActive(false);
  PlatformerGame::_gameMode = GameMode::Playing;
}

// The counter and mode are set before HandleInput is called, so that call already finds the level
// over. With no game object the two values simply stay set.
void QuitScript::OnClickYes() {
  if (GameObject* p = panel.get()) p->SetActive(false);
  PlatformerGame::_Counter = 200;
  PlatformerGame::_gameMode = GameMode::DeadMenu;
  if (XNATest::game) XNATest::game->HandleInput();  // the level ends now, not 150 ticks later
}

void QuitScript::FireButtonPress() { VirtualJoystickRegion::Fire = true; }

// ---- RateScript

void RateScript::Start() {
  if (GameObject* p = panel.get()) p->SetActive(false);
}

void RateScript::OnClickRate() {
  if (GameObject* p = panel.get()) p->SetActive(false);
  ck::PlayerPrefs().SetInt("Rated", 1);
}

// Quits without writing "Rated", unlike the other two answers, which both store 1.
void RateScript::OnClickNotNow() { ck::Application::Quit(); }

void RateScript::OpenQuitNoThanks() {
  ck::PlayerPrefs().SetInt("Rated", 1);
  ck::Application::Quit();
}

// ---- the panels

namespace {

// A shade stretched over the whole parent darkens the screen and takes the pointer, so clicks
// outside the box do not reach the widgets below.
GameObject* Modal(GameObject* parent, const std::string& name) {
  ui::Panel* shade = ui::AddPanel(parent, name, {ui::Anchor::Stretch, {0, 0}, {0, 0}}, Color(0, 0, 0, 0.55f));
  shade->blocksPointer = true;
  return &shade->gameObject();
}

}  // namespace

void BuildQuitPanel() {
  ui::Canvas* canvas = look::ScreenCanvas("QuitCanvas");
  canvas->sortingOrder = 60;
  GameObject* c = &canvas->gameObject();
  // The script sits on the canvas, not on the panel it hides, so hiding the panel does not switch
  // off the script that must show it again.
  auto* quit = c->AddComponent<QuitScript>();
  // The button callbacks hold this handle instead of the raw pointer and do nothing once the
  // script is gone.
  const Handle<QuitScript> q(quit);

  GameObject* panel = Modal(c, "QuitPanel");
  GameObject* box = look::DialogBox(panel, "Box", {ui::Anchor::Center, {0, 0}, {560, 250}});
  ui::Text* question =
      look::Words(box, "Question", "Leave this level?", {ui::Anchor::Top, {0, 30}, {520, 56}}, 40, look::kEmber);
  question->bold = true;
  look::Words(box, "Detail", "The game is paused. What you found here is lost.", {ui::Anchor::Top, {0, 92}, {520, 34}},
              22, look::kDim);
  // Centres at -125 and 125 with a width of 220 leave 30 between the buttons and 45 to each side
  // of the 560 wide box.
  ui::Button* yes = look::Button(box, "ButtonYes", "Leave", {ui::Anchor::Bottom, {-125, -32}, {220, 60}});
  ui::Button* no = look::Button(box, "ButtonNo", "Keep playing", {ui::Anchor::Bottom, {125, -32}, {220, 60}}, 26);
  yes->onClick.AddListener([q] {
    if (QuitScript* s = q.get()) s->OnClickYes();
  });
  no->onClick.AddListener([q] {
    if (QuitScript* s = q.get()) s->OnClickNo();
  });
  quit->panel = panel;
  quit->noButton = &no->gameObject();

  // The rating prompt, kept for the day the game asks.
  GameObject* rate = Modal(c, "RatePanel");
  auto* rating = c->AddComponent<RateScript>();
  rating->panel = rate;
  const Handle<RateScript> r(rating);
  GameObject* rbox = look::DialogBox(rate, "Box", {ui::Anchor::Center, {0, 0}, {620, 260}});
  look::Words(rbox, "Question", "Enjoying Cinderkeep? Tell others what you think.",
              {ui::Anchor::Top, {0, 34}, {580, 60}}, 28);
  struct B {
    const char* name;
    const char* label;
    float x;
    void (RateScript::*op)();
  };
  // Three buttons 180 wide at steps of 200 leave gaps of 20, and 20 at each side of the 620 wide
  // box.
  for (const B& b : {B{"ButtonRate", "Rate it", -200, &RateScript::OnClickRate},
                     B{"ButtonNotNow", "Not now", 0, &RateScript::OnClickNotNow},
                     B{"ButtonNoThanks", "No thanks", 200, &RateScript::OpenQuitNoThanks}}) {
    ui::Button* btn = look::Button(rbox, b.name, b.label, {ui::Anchor::Bottom, {b.x, -34}, {180, 56}}, 24);
    // The method pointer is copied into the callback, because b refers to a list that is gone
    // after the loop.
    btn->onClick.AddListener([r, op = b.op] {
      if (RateScript* s = r.get()) (s->*op)();
    });
  }
}
