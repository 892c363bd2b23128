/*
 * Turns what the wizard's body touches into calls on the wizard, and runs the pointer capture and
 * the on-screen controls. A contact goes from the physics callback through a table of name
 * prefixes, which also yields a map cell, to a call on the wizard held by the map state. A static
 * flag shared by all controllers makes exit contacts count for nothing once it is set. Each frame
 * the controller settles mouse look and the fire buttons write the game's fire flag.
 */
#include "game/WizardController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Render.h"
#include "engine/ui/UI.h"
#include "frontend/Settings.h"
#include "frontend/VirtualJoystickRegion.h"
#include "game/FirstPersonController.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "game/XNATest.h"
#if __has_include("engine/physics/Physics.h")
#include "engine/physics/Physics.h"
#define CK_HAS_PHYSICS 1
#endif

using ck::GameObject;

namespace {

// The fire buttons' face: at rest and while held.
const ck::Color kFireIdle{1.0f, 0.5f, 0.15f, 0.5f};
const ck::Color kFireHeld{1.0f, 0.7f, 0.3f, 0.9f};

// substr clamps the length, so a string shorter than the prefix compares unequal and needs no
// check of its own.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// substr throws when the start lies past the end, so a name that is too short gives an empty view,
// which later reads as cell 0, 0.
std::string_view After(std::string_view s, size_t n) { return n < s.size() ? s.substr(n) : std::string_view(); }

// A decimal number of up to two characters: spaces around it and a sign are allowed, anything
// else (or nothing) reads as 0.
int TwoCharNumber(std::string_view part) {
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  // from_chars accepts a minus but not a plus, so the plus is dropped by hand.
  if (!part.empty() && part.front() == '+') part.remove_prefix(1);
  int v = 0;
  auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
  // from_chars stops quietly at the first character that is no digit: "1a" would give 1. Comparing
  // p with the end turns such a part into 0.
  if (part.empty() || ec != std::errc() || p != part.data() + part.size()) return 0;
  return v;
}

}  // namespace

// "0512" gives 5 and 12, "123" gives 12 and 3. Characters after the fourth are ignored.
void WizardController::GetCoor(std::string_view name, int& x, int& y) {
  x = TwoCharNumber(name.substr(0, std::min<size_t>(2, name.size())));
  y = TwoCharNumber(name.size() > 2 ? name.substr(2, 2) : std::string_view());
}

// The first matching prefix wins, and case counts. Pick-ups named Bottle, Key, Coin or Star take
// their cell from the parent's name, the rest from their own: "Door0512" gives OpenDoor with cell
// 5, 12.
WizardController::Contact WizardController::Classify(std::string_view N, std::string_view P, bool exited) {
  Contact c;
  auto from = [&c](Call call, std::string_view text) {
    c.call = call;
    GetCoor(text, c.x, c.y);
  };
  if (StartsWith(N, "Exit")) {
    // A repeated exit contact leaves the call at None, so OnTouched drops it.
    if (!exited) from(Call::ReachedExit, After(N, 4));
  } else if (StartsWith(N, "Bottle")) {
    // Without a parent P is empty: the pick-up is still reported, with cell 0, 0.
    from(Call::PickUpItem, After(P, 6));
  } else if (StartsWith(N, "Key")) {
    from(Call::PickUpKey, After(P, 3));
  } else if (StartsWith(N, "Coin") || StartsWith(N, "Star")) {
    from(Call::PickUpItem, After(P, 4));
  } else if (StartsWith(N, "Door")) {
    from(Call::OpenDoor, After(N, 4));
  } else if (StartsWith(N, "Tele")) {
    from(Call::Teleport, After(N, 4));
  } else if (StartsWith(N, "Up")) {
    from(Call::PickUpKey, After(N, 2));
  } else if (StartsWith(N, "Down")) {
    from(Call::PickUpKey, After(N, 4));
  } else if (StartsWith(N, "TriggerLight")) {
    c.call = Call::TriggerLight;
  }
  return c;
}

void WizardController::OnTriggerEnter(ck::Collider& other) {
#ifdef CK_HAS_PHYSICS
  OnTouched(other.gameObject());
#else
  (void)other;
#endif
}

void WizardController::OnTouched(GameObject& touched) {
  GameObject* parent = touched.parentObject();
  const Contact c = Classify(touched.name, parent ? std::string_view(parent->name) : std::string_view(), Exited);
  if (c.call == Call::None) return;
  if (c.call == Call::TriggerLight) {
    // Handled before the wizard is looked up, since a light trigger needs neither the map state
    // nor a cell.
    LightTrigger(touched);
    return;
  }
  // Set before ReachedExit is called, so another exit contact arriving during that call is already
  // classified as None.
  if (c.call == Call::ReachedExit) Exited = true;
  MapState* state = MapLoad::gMapState.get();
  Wizard* wizard = state ? state->_wizard.get() : nullptr;
  if (!wizard) return;
  // Cell 5, 12 becomes position 80, 192. ReachedExit alone is given the cell itself.
  const ck::Vector2 pos(static_cast<float>(c.x * 16), static_cast<float>(c.y * 16));
  switch (c.call) {
    case Call::ReachedExit:
      wizard->ReachedExit(c.x, c.y);
      break;
    case Call::PickUpItem:
      wizard->PickUpItem(pos);
      break;
    case Call::PickUpKey:
      wizard->PickUpKey(pos);
      break;
    case Call::OpenDoor:
      wizard->OpenDoor(pos);
      break;
    case Call::Teleport:
      wizard->Teleport(pos);
      break;
    default:
      break;
  }
}

void WizardController::LightTrigger(GameObject& touched) {
  if (GameObject* parent = touched.parentObject()) {
    // The loop does not stop at a match, so with several children of that name the last one is
    // lit.
    GameObject* child = nullptr;
    for (auto& ch : parent->children())
      if (ch->name == "Child") child = ch.get();
    if (child && !child->activeSelf()) child->SetActive(true);
  }
  touched.SetActive(false);
}

// The sound setting is copied to the kit on the first enable only; enabling again does not read it
// anew.
void WizardController::OnEnable() {
  if (footstepsTold_) return;
  footstepsTold_ = true;
  if (auto* kit = gameObject().GetComponentInChildren<FirstPersonController>(true)) kit->footsteps = Settings::Soundfx;
}

void WizardController::Update() {
  UpdateMouseLook();
  // Outside play (loading, paused, dead) nobody sets the kit's axes: they are let go, so the
  // wizard does not walk on with the last keys held.
  if (PlatformerGame::_gameMode != GameMode::Playing) {
    for (const char* axis : {"Mouse X", "Vertical", "Horizontal"}) ck::VirtualInput::SetAxis(axis, 0);
  }
}

void WizardController::UpdateMouseLook() {
  using ck::Input;
  auto* kit = gameObject().GetComponentInChildren<FirstPersonController>(true);
  // The mouse looks around only where the keys move the wizard (no on-screen stick takes the
  // pointer) and while a level is played.
  const bool allowed = Wizard::KeysMove() && PlatformerGame::_gameMode == GameMode::Playing && Input::mousePresent();
  // Release is tested before capture, so a click in the same frame as the escape key does not take
  // the pointer.
  if (!allowed || Input::GetKeyDown("escape")) {
    if (Input::cursorLocked()) Input::SetCursorLocked(false);
  } else if (!Input::cursorLocked() && Input::GetMouseButtonDown(0) && !ck::ui::IsPointerOverUI()) {
    Input::SetCursorLocked(true);
  }
  // The lock is read again here, so looking around follows the actual pointer state after the step
  // above.
  if (kit) kit->mouseLook = allowed && Input::cursorLocked();
}

// ---- the fire button

std::string ButtonHit::CurrentButtonName() {
  using VJ = VirtualJoystickRegion;
  if (VJ::VJDual) return "Button1";
  if (VJ::VJRight) return "RButton1";
  return "LButton1";
}

void ButtonHit::Update() {
  if (!XNATest::game) return;
  // Looked up each frame, so a button without a name follows a change of joystick mode.
  const std::string name = buttonName.empty() ? CurrentButtonName() : buttonName;
  if (ck::OnScreenControls::ButtonPressed(name)) XNATest::game->_control.Fire = true;
  // Tested after the press, so a tap that begins and ends in one frame leaves Fire false. In
  // frames with neither event the flag is not touched.
  if (ck::OnScreenControls::ButtonReleased(name)) XNATest::game->_control.Fire = false;
  // The button glows while a finger holds it.
  if (auto* face = gameObject().GetComponent<ck::ui::Image>(); face && face->sprite)
    face->color = ck::OnScreenControls::ButtonHeld(name) ? kFireHeld : kFireIdle;
}

// ---- the on-screen layouts

namespace {

// A soft disc with a brighter rim, drawn once: the face of the fire buttons.
std::shared_ptr<ck::Sprite> DiscSprite() {
  // Built on the first call and kept, so the fire buttons share one texture.
  static std::shared_ptr<ck::Sprite> sprite;
  if (sprite) return sprite;
  auto tex = std::make_shared<ck::Texture>();
  const int n = 96;
  tex->width = tex->height = n;
  tex->repeat = false;
  tex->rgba.resize(static_cast<size_t>(n * n * 4));
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Pixel centres are mapped to the range -1 to 1: column 0 gives about -0.99, column 95 about
      // 0.99.
      const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      // Half the width is 48 pixels, so this is the distance to the rim in pixels, clamped: the
      // disc fades over its last pixel and the corners, where r exceeds 1, stay clear.
      const float edge = ck::Clamp01((1.0f - r) * n * 0.5f);  // anti-aliased rim
      // Peaks at r = 0.9 and reaches 0 about 0.083 to either side.
      const float rim = ck::Clamp01(1.0f - std::fabs(r - 0.9f) * 12.0f);
      // The middle gets 0.55, stored as 140, and the peak of the rim gets 1, stored as 255.
      const float a = edge * (0.55f + 0.45f * rim);
      uint8_t* p = &tex->rgba[static_cast<size_t>((y * n + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255.0f);
    }
  }
  sprite = std::make_shared<ck::Sprite>();
  sprite->name = "FireDisc";
  sprite->texture = tex;
  return sprite;
}

GameObject* Layout(GameObject* canvas, const std::string& name) {
  GameObject* g = ck::ui::CreateWidget(name, canvas, {ck::ui::Anchor::Stretch, {0, 0}, {0, 0}});
  g->SetActive(false);
  return g;
}

void Stick(GameObject* layout, const std::string& name, ck::ui::Anchor corner, float dx) {
  // A generous region in the lower corner: the thumb lands anywhere there and drags. Its size
  // and how solid it is drawn are the player's (settings).
  const float scale = static_cast<float>(Settings::StickSize) / 100.0f;
  // Both settings are percentages: a StickSize of 150 makes the region 450 by 450, a StickOpacity
  // of 50 halves the alphas.
  const float solid = static_cast<float>(Settings::StickOpacity) / 100.0f;
  ck::ui::OnScreenStick* stick =
      ck::ui::AddStick(layout, name, {corner, {dx, -40}, {300 * scale, 300 * scale}}, 90.0f * scale);
  // Scaling the alphas already set, rather than replacing them, keeps the base and knob in
  // proportion.
  stick->baseColor.a *= solid;
  stick->knobColor.a *= solid;
}

void FireButton(GameObject* layout, const std::string& name, ck::ui::Anchor corner, ck::Vector2 at) {
  ck::ui::OnScreenButton* button = ck::ui::AddScreenButton(layout, name, {corner, at, {150, 150}});
  GameObject& g = button->gameObject();
  if (auto* face = g.GetComponent<ck::ui::Image>()) {
    face->sprite = DiscSprite();
    face->color = kFireIdle;
  }
  auto* label = ck::ui::AddText(&g, "Label", "FIRE", {ck::ui::Anchor::Center, {0, 0}, {150, 40}}, 26);
  label->color = ck::Color(1, 0.95f, 0.85f, 0.85f);
  label->bold = true;
  // The widget and its watcher must share one name, because ButtonHit polls the controls by it.
  g.AddComponent<ButtonHit>()->buttonName = name;
}

}  // namespace

JoystickLayouts BuildJoystickLayouts(GameObject* canvas) {
  using ck::ui::Anchor;
  JoystickLayouts j;
  j.LeftJ = Layout(canvas, "LeftJ");
  Stick(j.LeftJ, "LJoy1", Anchor::BottomLeft, 40);
  // The button names in these layouts must match those CurrentButtonName returns.
  FireButton(j.LeftJ, "LButton1", Anchor::BottomRight, {-70, -90});

  j.RightJ = Layout(canvas, "RightJ");
  Stick(j.RightJ, "RJoy1", Anchor::BottomRight, -40);
  FireButton(j.RightJ, "RButton1", Anchor::BottomLeft, {70, -90});

  j.DualJ = Layout(canvas, "DualJ");
  Stick(j.DualJ, "Joy1", Anchor::BottomLeft, 40);
  Stick(j.DualJ, "Joy2", Anchor::BottomRight, -40);
  FireButton(j.DualJ, "Button1", Anchor::BottomRight, {-110, -380});
  return j;
}
