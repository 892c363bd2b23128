/*
 * Runs the settings screen: widget changes arrive at handlers that either hold a pending copy
 * until the save (quality, zoom) or change the live settings at once. SettingsSetup::Start reads
 * the store and sends the values through the widgets, so they reach the same handlers as a
 * player's choice. Many widgets are looked up by name, so the names must match those
 * BuildSettingsScene gives. Update is in one of three states, waiting for a key, waiting for an
 * answer about the window size, or plain navigation, and the first two return early so that one
 * key press is not used twice.
 */
#include "game/menus/SettingsScreen.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "frontend/KeyBindings.h"
#include "frontend/Settings.h"
#include "frontend/VirtualJoystickRegion.h"
#include "game/Loading.h"
#include "game/SettingsScript.h"
#include "game/menus/MenuLook.h"
#include "game/menus/MenuScript.h"

using ck::Color;
using ck::GameObject;
using ck::Handle;
namespace ui = ck::ui;

namespace {

constexpr float kConfirmSeconds = 10.0f;
const char* const kQualityNames[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
const char* const kZoomNames[] = {"Automatic", "Tiny", "Small", "Medium", "Large"};
// Same order as the pages in levelpanels, because UpdateArrows compares an index into this list
// with selectedPanel.
const char* const kPageNames[] = {"Graphics", "Sound", "Controls", "Keys"};
constexpr int kPages = 4;

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// A name that is not found is passed over, which lets Labels name texts that exist only on touch
// devices.
void SetText(const std::string& name, const std::string& text) {
  if (ui::Text* t = ui::Find<ui::Text>(name)) t->text = text;
}

std::string SlotButtonName(int action, int slot) {
  return std::string("Bind") + KeyBindings::Name(static_cast<Action>(action)) +
         (slot == KeyBindings::kPadSlot ? "Pad" : "Key" + std::to_string(slot + 1));
}

}  // namespace

// Sorted from small to large, as the size buttons step by index. Start falls back to index 2, 1280
// x 720, so an entry put before it would shift that choice.
const std::vector<WindowSize>& WindowSizes() {
  static const std::vector<WindowSize> sizes = {{960, 540},  {1024, 576},  {1280, 720},
                                                {1600, 900}, {1920, 1080}, {2560, 1440}};
  return sizes;
}

// ---- SettingsScript: the seed's settings

void SettingsScreen::OnClickGfx(float value) {
  // Only the pending copy changes; OnClickSaveSettings makes it the game's quality. The slider
  // moves in whole steps, so the cast drops nothing.
  Gfx = static_cast<int>(value);
  Labels();
}
void SettingsScreen::OnZoom(float value) {
  Zoom = static_cast<int>(value);
  Labels();
}
void SettingsScreen::OnJoy(int value) { Settings::SetJoystickMode(value); }
void SettingsScreen::OnMusic(bool value) {
  // Keeps a repeated value from starting the song again. MusicOn is false at first, so a stored
  // true reported through the check gets past this and starts the music.
  if (value == MusicOn) return;
  // Sets the live setting and also the screen's own copy, which is the one SaveSettings writes.
  MusicOn = Settings::MusicOn = value;
  // Heard (or silenced) at once.
  if (value) {
    MediaPlayer::SetIsRepeating(true);
    MediaPlayer::Play(MediaPlayer::LoadSong("Sounds/Music"));
  } else {
    MediaPlayer::SetIsRepeating(false);
    MediaPlayer::Stop();
  }
}
void SettingsScreen::OnGfxAuto(bool value) {
  if (value == GfxAuto) return;
  GfxAuto = Settings::GfxAuto = value;
}
void SettingsScreen::OnGfxFPS(bool value) {
  if (value == GfxFPS) return;
  GfxFPS = Settings::GfxFPS = value;
}
void SettingsScreen::OnSfx(bool value) { Soundfx = Settings::Soundfx = value; }

// SettingsSetup::Start reads these ten entries back, so the key strings must match there. The
// joystick flags come from VirtualJoystickRegion, because this class holds no copy of the mode.
void SettingsScreen::SaveSettings() {
  ck::KeyValueStore& store = ck::PlayerPrefs();
  Settings::WriteFlag(store, "JoyEnabled", VirtualJoystickRegion::VJEnabled);
  Settings::WriteFlag(store, "VJRight", VirtualJoystickRegion::VJRight);
  Settings::WriteFlag(store, "VJFollow", VirtualJoystickRegion::VJFollow);
  Settings::WriteFlag(store, "VJDual", VirtualJoystickRegion::VJDual);
  Settings::WriteFlag(store, "MusicOn", MusicOn);
  Settings::WriteFlag(store, "Soundfx", Soundfx);
  Settings::WriteNumber(store, "Zoom", Zoom);
  Settings::WriteNumber(store, "GfxNew", Gfx);
  Settings::WriteFlag(store, "GfxAuto", GfxAuto);
  Settings::WriteFlag(store, "GfxFPS", GfxFPS);
}

// Puts the pending quality and zoom into effect as well as storing them; OnClickHighScore only
// stores them.
void SettingsScreen::OnClickSaveSettings() {
  SaveSettings();
  // The quality chosen is the game's from now on (it also loads with the next level).
  Settings::Gfx = Gfx;
  Settings::Zoom = Zoom;
  ck::QualitySettings::SetQualityLevel(Gfx);
  ck::SceneManager::LoadScene("Menu");
}
void SettingsScreen::OnClickHighScore() {
  SaveSettings();
  ck::SceneManager::LoadScene("HighScore");
}
void SettingsScreen::OnClickSettings() { ck::SceneManager::LoadScene("Settings"); }
void SettingsScreen::OnClickMainMenu() { ck::SceneManager::LoadScene("Menu"); }
void SettingsScreen::OnClickHtml() {
  const std::string page = MenuScript::WebPage();
  if (!page.empty()) ck::Application::OpenURL(page);
}
void SettingsScreen::OnClickExit() { ck::Application::Quit(); }

void SettingsScreen::ShowPage(int n) {
  // Indexes outside the pages are ignored, so the arrows stop at the ends and do not wrap: on page
  // 3 OnClickNext asks for 4 and nothing changes.
  if (n < 0 || n >= static_cast<int>(levelpanels.size())) return;
  for (int i = 0; i < static_cast<int>(levelpanels.size()); ++i)
    if (GameObject* p = levelpanels[static_cast<size_t>(i)].get()) p->SetActive(i == n);
  selectedPanel = n;
  UpdateArrows();
}
void SettingsScreen::OnClickNext() { ShowPage(selectedPanel + 1); }
void SettingsScreen::OnClickPrev() { ShowPage(selectedPanel - 1); }

void SettingsScreen::UpdateArrows() {
  if (ui::Button* p = prevButton.get()) p->interactable = selectedPanel > 0;
  // The size is cast before the 1 is taken off, so an empty list gives -1 and not a huge unsigned
  // number.
  if (ui::Button* n = nextButton.get()) n->interactable = selectedPanel < static_cast<int>(levelpanels.size()) - 1;
  for (int i = 0; i < kPages; ++i)
    if (auto* tab = ui::Find<ui::Button>(std::string("Tab") + kPageNames[i]))
      if (auto* im = tab->gameObject().GetComponent<ui::Image>()) {
        im->outlineColor = i == selectedPanel ? look::kGold : look::kEdge;
        im->outlineWidth = i == selectedPanel ? 3.0f : 1.5f;
      }
}

// ---- our own settings

void SettingsScreen::Labels() {
  // The clamp keeps an odd stored number inside the names: a Gfx of 9 reads "Fantastic". These two
  // lines show the pending choice, the percentages below the live settings.
  SetText("GfxSliderValue", kQualityNames[std::clamp(Gfx, 0, 5)]);
  SetText("ZoomSliderValue", kZoomNames[std::clamp(Zoom, 0, 4)]);
  SetText("MasterVolumeValue", std::to_string(Settings::MasterVolume) + "%");
  SetText("MusicVolumeValue", std::to_string(Settings::MusicVolume) + "%");
  SetText("EffectsVolumeValue", std::to_string(Settings::EffectsVolume) + "%");
  SetText("MouseSensitivityValue", std::to_string(Settings::MouseSensitivity) + "%");
  SetText("StickSizeValue", std::to_string(Settings::StickSize) + "%");
  SetText("StickOpacityValue", std::to_string(Settings::StickOpacity) + "%");
  const WindowSize& s = WindowSizes()[static_cast<size_t>(sizeIndex_)];
  SetText("WindowSizeValue", SizeText(s.width, s.height));
  if (auto* b = ui::Find<ui::Button>("ButtonSmaller")) b->interactable = sizeIndex_ > 0;
  // SizeFits is false past the last size, so this also switches the button off at the end of the
  // list.
  if (auto* b = ui::Find<ui::Button>("ButtonLarger")) b->interactable = SizeFits(sizeIndex_ + 1);
}

void SettingsScreen::RefreshBindings() {
  for (int a = 0; a < KeyBindings::kCount; ++a) {
    for (int slot = 0; slot < 3; ++slot) {
      auto* b = ui::Find<ui::Button>(SlotButtonName(a, slot));
      if (!b || !b->label()) continue;
      // Without a wait both fields are -1, which matches no box.
      const bool waiting = a == rebindAction_ && slot == rebindSlot_;
      const bool clash = !KeyBindings::ConflictsOf(static_cast<Action>(a), slot).empty();
      b->label()->text = waiting ? (slot == KeyBindings::kPadSlot ? "Press a pad button" : "Press a key")
                                 : KeyBindings::KeyLabel(KeyBindings::Get(static_cast<Action>(a)).slot(slot));
      b->label()->color = waiting ? look::kGold : clash ? look::kWarn : look::kBone;
    }
    if (auto* label = ui::Find<ui::Text>(std::string("Label") + KeyBindings::Name(static_cast<Action>(a)))) {
      bool clash = false;
      // One clash among the three slots is enough to colour the action's name.
      for (int slot = 0; slot < 3; ++slot)
        clash = clash || !KeyBindings::ConflictsOf(static_cast<Action>(a), slot).empty();
      label->color = clash ? look::kWarn : look::kBone;
    }
  }
  const std::string conflicts = KeyBindings::ConflictText();
  SetText("Conflicts", conflicts.empty() ? "" : "Used twice - " + conflicts);
}

// Starts a wait that Update passes to CaptureKey each frame. There is one action and one slot to
// remember, so choosing another box moves the wait there.
void SettingsScreen::BeginRebind(int action, int slot) {
  rebindAction_ = action;
  rebindSlot_ = slot;
  ui::SetNavigationHeld(true);  // the next key is the binding, not a move
  RefreshBindings();
}

// Ends the wait with the first key of this frame that counts. Escape, Backspace and Delete are
// tested before the kind of device, so they also work for the pad column, and none of them can be
// bound here.
void SettingsScreen::CaptureKey() {
  if (rebindAction_ < 0) return;
  const bool pad = rebindSlot_ == KeyBindings::kPadSlot;
  for (const std::string& key : ck::Input::keysDownThisFrame()) {
    if (key.rfind("mouse", 0) == 0) continue;  // the click that began the wait
    const bool isPad = key.rfind("joystick button", 0) == 0;
    if (key == "escape") {  // cancels
    } else if (key == "backspace" || key == "delete") {
      KeyBindings::Set(static_cast<Action>(rebindAction_), rebindSlot_, "");
    } else if (isPad != pad) {
      // Wrong device for this column: while a pad button is awaited, the key "a" is passed over
      // and the wait goes on.
      continue;
    } else {
      KeyBindings::Set(static_cast<Action>(rebindAction_), rebindSlot_, key);
    }
    // Built before the two fields are cleared, since it depends on them; the selection returns to
    // this box below.
    const std::string name = SlotButtonName(rebindAction_, rebindSlot_);
    rebindAction_ = rebindSlot_ = -1;
    // Escape may still be held in the next frames; Update ignores it until it is let go, so ending
    // the wait does not also leave the screen.
    escapeBlocked_ = true;
    ui::SetNavigationHeld(false);
    RefreshBindings();
    if (auto* b = ui::Find<ui::Button>(name)) ui::Select(b);
    return;
  }
}

// Only sizes that fit the display are offered: a larger window would hang off the screen.
bool SettingsScreen::SizeFits(int index) {
  if (index < 0 || index >= static_cast<int>(WindowSizes().size())) return false;
  const int dw = ck::Application::displayWidth(), dh = ck::Application::displayHeight();
  const WindowSize& s = WindowSizes()[static_cast<size_t>(index)];
  // A display size of zero or less counts as unknown and rules nothing out. On a 1366 x 768
  // display 1280 x 720 fits and 1600 x 900 does not.
  return dw <= 0 || dh <= 0 || (s.width <= dw && s.height <= dh);
}

void SettingsScreen::ChooseSize(int step) {
  const int n = static_cast<int>(WindowSizes().size());
  const int next = std::clamp(sizeIndex_ + step, 0, n - 1);
  // Going down needs no check, so a player whose size is too large for the display can still step
  // to a smaller one.
  if (step < 0 || SizeFits(next)) sizeIndex_ = next;
  Labels();
}

void SettingsScreen::TrySize() {
  const WindowSize& s = WindowSizes()[static_cast<size_t>(sizeIndex_)];
  // The size to return to is noted only while no question is open; a second try during the
  // countdown would otherwise record the unconfirmed size as the old one.
  if (confirmLeft <= 0.0f) {
    oldWidth_ = ck::Application::screenWidth();
    oldHeight_ = ck::Application::screenHeight();
  }
  ck::Application::SetWindowSize(s.width, s.height);
  confirmLeft = kConfirmSeconds;
  if (GameObject* c = ui::Find("SizeConfirm")) c->SetActive(true);
  if (auto* keep = ui::Find<ui::Button>("ButtonKeepSize")) ui::Select(keep);
}

// The window already has this size, so it is only stored and the countdown stopped. The selection
// moves to "Try it" because the Keep button is hidden with its panel.
void SettingsScreen::KeepSize() {
  const WindowSize& s = WindowSizes()[static_cast<size_t>(sizeIndex_)];
  Settings::StoreWindowSize(s.width, s.height);
  confirmLeft = 0.0f;
  if (GameObject* c = ui::Find("SizeConfirm")) c->SetActive(false);
  if (auto* b = ui::Find<ui::Button>("ButtonApplySize")) ui::Select(b);
}

void SettingsScreen::RevertSize() {
  ck::Application::SetWindowSize(oldWidth_, oldHeight_);
  confirmLeft = 0.0f;
  // Moves the choice back to the restored size, so that the text and the next step start from it.
  // A size missing from the list leaves the index as it was.
  for (size_t i = 0; i < WindowSizes().size(); ++i)
    if (WindowSizes()[i].width == oldWidth_ && WindowSizes()[i].height == oldHeight_) sizeIndex_ = static_cast<int>(i);
  Labels();
  if (GameObject* c = ui::Find("SizeConfirm")) c->SetActive(false);
  if (auto* b = ui::Find<ui::Button>("ButtonApplySize")) ui::Select(b);
}

void SettingsScreen::Start() {
  SettingsScript::LoadCustomMapDefault();  // every SettingsScript starts with the default custom map
  const int w = Settings::WindowWidth > 0 ? Settings::WindowWidth : ck::Application::screenWidth();
  const int h = Settings::WindowHeight > 0 ? Settings::WindowHeight : ck::Application::screenHeight();
  // Used when the window matches no entry, for example 1300 x 700.
  sizeIndex_ = 2;
  for (size_t i = 0; i < WindowSizes().size(); ++i)
    if (WindowSizes()[i].width == w && WindowSizes()[i].height == h) sizeIndex_ = static_cast<int>(i);
  ShowPage(0);
  Labels();
  RefreshBindings();
  if (GameObject* c = ui::Find("SizeConfirm")) c->SetActive(false);
  if (auto* t = ui::Find<ui::Button>("TabGraphics")) ui::Select(t);
}

void SettingsScreen::Update() {
  // The wait for a key comes before all else, so Page Down pressed during it is bound and does not
  // turn the page.
  if (rebindAction_ >= 0) {
    CaptureKey();  // the key that ends the wait (Escape too) does nothing else this frame
    return;
  }
  if (confirmLeft > 0.0f) {
    // Escape (or the pad's B) answers the question with "Go back" and does not also leave.
    const std::string padB = "joystick button " + std::to_string(static_cast<int>(ck::GamepadButton::B));
    if (ck::Input::GetKeyDown("escape") || ck::Input::GetKeyDown(padB)) {
      RevertSize();
      escapeBlocked_ = true;
      return;
    }
    // Real time is counted, so a slowed game clock does not stretch the 10 seconds; scaled time
    // serves only when the unscaled step is zero.
    confirmLeft -= ck::Time::unscaledDeltaTime > 0 ? ck::Time::unscaledDeltaTime : ck::Time::deltaTime;
    // Rounded up, so 9.2 seconds left read as 10 and 0.3 as 1.
    SetText("SizeCountdown",
            "Going back in " + std::to_string(static_cast<int>(std::ceil(std::max(0.0f, confirmLeft)))) + " seconds");
    if (confirmLeft <= 0.0f) RevertSize();
    return;
  }
  // Escape held: back to the menu (on the menu itself it would quit). The Escape that ended a
  // wait for a key counts only once it was let go.
  if (escapeBlocked_ && !ck::Input::GetKey("escape")) escapeBlocked_ = false;
  const bool escape = ck::Input::GetKey("escape") || ck::Input::GetKeyDown("escape");  // a quick tap counts
  if (escape && !escapeBlocked_) {
    if (ck::SceneManager::ActiveSceneName() == "Menu")
      ck::Application::Quit();
    else
      ck::SceneManager::LoadScene("Menu");
  }
  using ck::Input;
  const auto pad = [](ck::GamepadButton b) { return "joystick button " + std::to_string(static_cast<int>(b)); };
  // Unlike Escape above, B stores the settings before it goes to the menu.
  if (Input::GetKeyDown(pad(ck::GamepadButton::B))) OnClickSaveSettings();
  if (Input::GetKeyDown(pad(ck::GamepadButton::RightShoulder)) || Input::GetKeyDown("page down")) OnClickNext();
  if (Input::GetKeyDown(pad(ck::GamepadButton::LeftShoulder)) || Input::GetKeyDown("page up")) OnClickPrev();
}

// ---- SettingsSetup

void SettingsSetup::Start() {
  const ck::KeyValueStore& store = ck::PlayerPrefs();
  Gfx = Settings::ReadNumber(store, "GfxNew", 1);
  GfxAuto = Settings::ReadFlag(store, "GfxAuto", false);
  GfxFPS = Settings::ReadFlag(store, "GfxFPS", false);
  Zoom = Settings::ReadNumber(store, "Zoom", 0);
  Soundfx = Settings::ReadFlag(store, "Soundfx", true);
  MusicOn = Settings::ReadFlag(store, "MusicOn", true);
  // Absent joystick keys read as the live mode (a desktop's "no joystick" until one is stored).
  VJFollowValue = Settings::ReadFlag(store, "VJFollow", VirtualJoystickRegion::VJFollow);
  VJRightValue = Settings::ReadFlag(store, "VJRight", VirtualJoystickRegion::VJRight);
  VJEnabledValue = Settings::ReadFlag(store, "JoyEnabled", VirtualJoystickRegion::VJEnabled);
  VJDualValue = Settings::ReadFlag(store, "VJDual", VirtualJoystickRegion::VJDual);
  // Without the joystick toggles only the fields above are filled and no widget is touched.
  if (!VJLeft) return;
  // Each slider reports its value even when it already shows it.
  for (auto [slider, value] : {std::pair{GfxSlider.get(), Gfx}, std::pair{ZoomSlider.get(), Zoom}})
    if (slider) {
      // The quality slider is built at 1, which is also the default. If it reported changes only,
      // SettingsScreen::Gfx would stay at 0 and the next save would store that. Setting it
      // silently and then invoking gives one report in either case.
      slider->SetValueWithoutNotify(static_cast<float>(value));
      slider->onValueChanged.Invoke(slider->value());
    }
  // The first true flag wins, since several can be stored together: JoyEnabled with VJDual gives
  // "Two sticks". "Left" has no flag of its own; it is JoyEnabled with the other three false.
  ui::Toggle* mode = VJRightValue     ? VJRight.get()
                     : VJFollowValue  ? VJFollow.get()
                     : VJDualValue    ? VJDual.get()
                     : VJEnabledValue ? VJLeft.get()
                                      : VJNone.get();
  if (mode) mode->SetIsOn(true);
  // The music and sound checks are built ticked, so ticking them again would change nothing.
  // Cleared first, a stored true becomes a real change that their handlers can hear.
  for (auto* t : {SoundFxCheck.get(), MusicOnCheck.get(), GfxAutoCheck.get(), GfxFPSCheck.get()})
    if (t) t->SetIsOn(false);
  if (Soundfx && SoundFxCheck) SoundFxCheck->SetIsOn(true);
  if (MusicOn && MusicOnCheck) MusicOnCheck->SetIsOn(true);
  if (GfxAuto && GfxAutoCheck) GfxAutoCheck->SetIsOn(true);
  if (GfxFPS && GfxFPSCheck) GfxFPSCheck->SetIsOn(true);
}
