/*
 * Runs the main menu once its scene is built: it restores the stored progress, keeps one chosen
 * level and one visible panel, and turns clicks, swipes, keys and pad buttons into scene loads or
 * a new run. Widgets are reached by name or through handles the scene builder filled in, and a
 * missing one is mostly just skipped. Arrows, swipes and page keys all end in ChangePanel, after
 * which PanelFade brings the new panel up to full opacity. MainSetup locks cards by clearing their
 * interactable flag, and the focus and padlock code reads that flag back.
 */
#include "game/menus/MenuScript.h"

#include <algorithm>
#include <charconv>

#include "audio/Sound.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "frontend/Settings.h"
#include "frontend/VirtualJoystickRegion.h"
#include "game/Loading.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/menus/MenuLook.h"
#include "world/Map.h"

using ck::Color;
using ck::GameObject;
using ck::Handle;
namespace ui = ck::ui;

namespace {

// The scene builder makes the same four panels of five, and level n lies on panel (n - 1) / 5; a
// count changed here must change in its loops too.
constexpr int kPanels = 4;
constexpr int kLevelsPerPanel = 5;
const Color kLabelBlack{0, 0, 0, 1};
const Color kLabelBlue{0.1f, 0.3f, 0.95f, 1};

// Has to match the names the scene builder gives the cards, because highlight, label and padlock
// note all find a card by this name.
std::string ButtonName(int level) { return "ButtonLevel" + std::to_string(level); }

ui::Text* LevelLabel(int level) {
  if (auto* b = ui::Find<ui::Button>(ButtonName(level))) return b->label();
  return nullptr;
}

std::shared_ptr<ck::Sprite> Picture(const std::string& path) { return ck::Resources::Load<ck::Sprite>(path); }

}  // namespace

// ---- MenuScript

int MenuScript::StoredMaxLevel() {
  ck::KeyValueStore& store = ck::PlayerPrefs();
  const int m = store.HasKey("MaxLevel") ? store.GetInt("MaxLevel", 1) : 1;
  return std::clamp(m, 1, Map::MaxLevel);
}

std::string MenuScript::WebPage() { return ck::PlayerPrefs().GetString("WebPage", ""); }

// Each step feeds the next: the stored level gives the selected panel, and UpdateArrows reads that
// panel, so the order has to stay.
void MenuScript::Start() {
  _escapePressed = ck::Input::GetKey("escape");  // a press held over from the last screen is not a new one
  // Music on the menu follows the setting alone.
  if (Settings::MusicOn) {
    MediaPlayer::SetIsRepeating(true);
    MediaPlayer::Play(MediaPlayer::LoadSong("Sounds/Music"));
  } else {
    MediaPlayer::SetIsRepeating(false);
    MediaPlayer::Stop();
  }
  for (int n = 1; n <= Map::MaxLevel; ++n)
    if (ui::Text* l = LevelLabel(n)) l->color = kLabelBlack;
  const int level = StoredMaxLevel();
  // The level is also handed to the shared MapLoad object, so that it agrees with the card marked
  // here.
  MapLoad::GetOrCreate()._currentlevel = level;
  SetLevel(level);
  // Level 5 gives (5 - 1) / 5 = 0 and level 6 gives 1; the clamp holds a level past the twentieth
  // on the last panel.
  selectedPanel = std::clamp((level - 1) / kLevelsPerPanel, 0, kPanels - 1);
  UpdateArrows();
  for (int i = 0; i < static_cast<int>(levelpanels.size()); ++i) {
    if (GameObject* p = levelpanels[static_cast<size_t>(i)].get()) {
      // The first panel appears at full opacity without a fade; the others wait hidden until
      // ChangePanel brings them in.
      p->SetActive(i == selectedPanel);
      if (auto* panel = p->GetComponent<ui::Panel>()) panel->alpha = 1.0f;
    }
  }
  if (ui::Button* web = ui::Find<ui::Button>("ButtonWeb")) web->gameObject().SetActive(!WebPage().empty());
  // A screen that is not in this build has no button.
  for (auto [button, scene] : {std::pair{"ButtonCustomMap", "CustomMap"}, std::pair{"ButtonSettings", "Settings"}})
    if (ui::Button* b = ui::Find<ui::Button>(button)) b->gameObject().SetActive(ck::SceneManager::IsRegistered(scene));
  // The plate of the main buttons fits the ones shown.
  if (GameObject* list = ui::Find("MainButtons/List")) {
    // Counted only after the web, custom map and settings buttons have been shown or hidden above,
    // or the plate would be sized for the wrong number.
    int shown = 0;
    for (auto& ch : list->children()) shown += ch->activeSelf() ? 1 : 0;
    // 40 is the list's padding of 20 at top and bottom, 59 a button of 50 plus its gap of 9, and
    // the last button has no gap after it: six buttons give 40 + 354 - 9 = 385.
    if (auto* rt = list->parentObject()->GetComponent<ui::RectTransform>()) rt->size.y = 40.0f + 59.0f * shown - 9.0f;
  }
  if (ui::Text* total = ui::Find<ui::Text>("StarTotal")) {
    total->text = "Stars won: " + std::to_string(PlatformerGame::TotalStarCount(PlatformerGame::GetStars())) + " of " +
                  std::to_string(3 * Map::MaxLevel);
    // Kept so that LockedLevelClick can put the line back after its note.
    starTotal_ = total->text;
  }
  // Gives the keys and the pad a starting point: Return at once plays the chosen level.
  if (ui::Button* s = startButton.get()) ui::Select(s);
}

// Marks one card as chosen by resetting every card and then colouring the one, so no earlier
// choice has to be remembered. It does not ask whether the level is open; a locked card is kept
// out by its button taking no click.
void MenuScript::SetLevel(int level) {
  // OnClickStart reads the level number back out of this string, so the five letters before the
  // digits must stay.
  _selectedLevel = "Level" + std::to_string(level);
  for (int n = 1; n <= Map::MaxLevel; ++n) {
    if (ui::Text* l = LevelLabel(n)) l->color = kLabelBlack;
    if (auto* b = ui::Find<ui::Button>(ButtonName(n)))
      if (auto* im = b->gameObject().GetComponent<ui::Image>()) {
        im->outlineColor = n == level ? look::kGold : look::kEdge;
        im->outlineWidth = n == level ? 4.0f : 1.5f;
      }
  }
  if (ui::Text* l = LevelLabel(level)) l->color = kLabelBlue;
  _selectedLevelIndex = level;
  if (ui::Button* s = startButton.get())
    if (ui::Text* t = s->label()) t->text = "Play level " + std::to_string(level);
}

// Sets the arrows' interactable flags, which the swipe, page keys and shoulder buttons also test
// before they turn a page. Panel 1 reads "Levels 6 to 10", and the first and last panels each lose
// one arrow.
void MenuScript::UpdateArrows() {
  if (ui::Button* p = prevButton.get()) p->interactable = selectedPanel > 0;
  if (ui::Button* n = nextButton.get()) n->interactable = selectedPanel < kPanels - 1;
  if (ui::Text* page = ui::Find<ui::Text>("PanelPage")) {
    const int first = selectedPanel * kLevelsPerPanel + 1;
    page->text = "Levels " + std::to_string(first) + " to " + std::to_string(first + kLevelsPerPanel - 1);
  }
}

// Swaps the visible panel for its neighbour; a step past either end changes nothing. The new panel
// is prepared at opacity 0 before it is shown, so it never flashes up at full strength before the
// fade.
void MenuScript::ChangePanel(int step) {
  const int next = selectedPanel + step;
  if (next < 0 || next >= static_cast<int>(levelpanels.size())) return;
  GameObject* current = levelpanels[static_cast<size_t>(selectedPanel)].get();
  GameObject* incoming = levelpanels[static_cast<size_t>(next)].get();
  if (current) {
    current->SetActive(true);
    if (auto* p = current->GetComponent<ui::Panel>()) p->alpha = 1.0f;
  }
  if (incoming) {
    incoming->SetActive(false);
    if (auto* p = incoming->GetComponent<ui::Panel>()) p->alpha = 0.0f;
  }
  // The old panel goes to the end first and the new one after it, which leaves the new one last
  // among its siblings.
  if (current) current->transform().SetAsLastSibling();
  if (incoming) {
    incoming->transform().SetAsLastSibling();
    incoming->SetActive(true);
    if (auto* fade = incoming->GetComponent<PanelFade>()) fade->SetEnabled(true);
  }
  // Where the keys were on a level of the old panel, they go on to the same place of the new one.
  const bool onLevel = ui::Selected() && ui::Selected()->gameObject().parentObject() == current;
  // Must be set before UpdateArrows, which works out the arrows and the page text from it.
  selectedPanel = next;
  if (current) {
    current->SetActive(false);
    if (auto* p = current->GetComponent<ui::Panel>()) p->alpha = 0.0f;
  }
  UpdateArrows();
  if (onLevel && incoming) {
    auto buttons = incoming->GetComponentsInChildren<ui::Button>();
    // Going forward the focus lands on the first open card of the new panel, going back on the
    // last one. If all its cards are locked, no card is selected here.
    for (ui::Button* b : step > 0 ? buttons : std::vector<ui::Button*>(buttons.rbegin(), buttons.rend()))
      if (b->interactable) {
        ui::Select(b);
        break;
      }
  }
  // Reaching an end disables the arrow that was just used. If the focus was on it, it moves to the
  // opposite arrow: stepping onto panel 3 disables next, so prev takes over.
  if (ui::Selected() && !ui::Selected()->IsInteractable()) {
    ui::Button* arrow = step > 0 ? prevButton.get() : nextButton.get();
    if (arrow) ui::Select(arrow);
  }
}

void MenuScript::OnClickNext() { ChangePanel(+1); }
void MenuScript::OnClickPrev() { ChangePanel(-1); }

void MenuScript::OnClickStart() {
  int level = 0;
  // "Level12" leaves "12" and so level 12. The min keeps substr from throwing on a string shorter
  // than five characters, and without digits from_chars leaves level at 0.
  const std::string digits = _selectedLevel.substr(std::min<size_t>(5, _selectedLevel.size()));
  std::from_chars(digits.data(), digits.data() + digits.size(), level);
  StartNewGame(level);
}

void MenuScript::OnClickStartTutorial() { StartNewGame(99); }
void MenuScript::OnClickSettings() { ck::SceneManager::LoadScene("Settings"); }
void MenuScript::OnClickHighScore() {
  SaveSettings();
  ck::SceneManager::LoadScene("HighScore");
}
void MenuScript::OnClickCredits() { ck::SceneManager::LoadScene("Credits"); }
void MenuScript::OnClickMainMenu() { ck::SceneManager::LoadScene("Menu"); }
void MenuScript::OnClickSaveSettings() {
  SaveSettings();
  ck::SceneManager::LoadScene("Menu");
}
void MenuScript::OnClickHtml() {
  const std::string page = WebPage();
  if (!page.empty()) ck::Application::OpenURL(page);
}
void MenuScript::OnClickExit() { ck::Application::Quit(); }
void MenuScript::OnClickCustomMap() {
  if (ck::SceneManager::IsRegistered("CustomMap")) ck::SceneManager::LoadScene("CustomMap");
}

void MenuScript::SaveSettings() {
  ck::KeyValueStore& store = ck::PlayerPrefs();
  // The four joystick flags are written together, and from the joystick region's own static
  // values, not from fields of this class.
  if (joyReported) {
    Settings::WriteFlag(store, "JoyEnabled", VirtualJoystickRegion::VJEnabled);
    Settings::WriteFlag(store, "VJRight", VirtualJoystickRegion::VJRight);
    Settings::WriteFlag(store, "VJFollow", VirtualJoystickRegion::VJFollow);
    Settings::WriteFlag(store, "VJDual", VirtualJoystickRegion::VJDual);
  }
  if (MusicOn) Settings::WriteFlag(store, "MusicOn", *MusicOn);
  if (Soundfx) Settings::WriteFlag(store, "Soundfx", *Soundfx);
  if (Zoom) Settings::WriteNumber(store, "Zoom", *Zoom);
  if (Gfx) Settings::WriteNumber(store, "GfxNew", *Gfx);
}

// Follows the first finger from touch to release and turns one page at most per stroke. With the
// default of 100 pixels, a stroke from x 200 to 320 gives dx 120 and the next panel; exactly 100
// does nothing.
void MenuScript::Swipe() {
  if (ck::Input::touchCount() == 0) return;
  const ck::Touch t = ck::Input::GetTouch(0);
  if (t.phase == ck::TouchPhase::Began) {
    startPos = t.position;
    // Without this flag, the end of a touch that began before this screen would be measured from a
    // stale startPos.
    touching_ = true;
  } else if ((t.phase == ck::TouchPhase::Ended || t.phase == ck::TouchPhase::Canceled) && touching_) {
    touching_ = false;
    const float dx = t.position.x - startPos.x;
    if (dx > minSwipeDistX && nextButton && nextButton->interactable)
      OnClickNext();
    else if (dx < -minSwipeDistX && prevButton && prevButton->interactable)
      OnClickPrev();
  }
}

void MenuScript::Escape() {
  // A tap that goes down and up between two frames is a press too.
  const bool down = ck::Input::GetKey("escape") || ck::Input::GetKeyDown("escape");
  // A key held over from the last screen has _escapePressed set and no new key-down, so it does
  // nothing until it is released and pressed again.
  if (down && (!_escapePressed || ck::Input::GetKeyDown("escape"))) {
    if (ck::SceneManager::ActiveSceneName() == "Menu")
      ck::Application::Quit();
    else
      ck::SceneManager::LoadScene("Menu");
  }
  _escapePressed = down;
}

// A padlocked card takes no click; one on it says, in the star line for a moment, what opens it.
void MenuScript::LockedLevelClick() {
  ui::Text* total = ui::Find<ui::Text>("StarTotal");
  if (!total) return;
  // -1 means no note is showing; once the time is up the saved star line returns. This runs before
  // the click test, so it needs no click.
  if (lockedNoteUntil_ >= 0 && ck::Time::time >= lockedNoteUntil_) {
    total->text = starTotal_;
    lockedNoteUntil_ = -1;
  }
  if (!ck::Input::GetMouseButtonDown(0)) return;
  const ck::Vector2 m = ck::Input::mousePosition();
  // The mouse's y is turned over to match the cards' rectangles: in a window 720 high, a y of 700
  // becomes 20.
  const ck::Vector2 at{m.x, static_cast<float>(ck::Input::screenHeight()) - m.y};  // window pixels, top left
  // Starts at 2 because StoredMaxLevel is at least 1, so level 1 is open and has no level before
  // it to name.
  for (int n = 2; n <= Map::MaxLevel; ++n) {
    auto* b = ui::Find<ui::Button>(ButtonName(n));
    // Cards of hidden panels share the same places, levels 2, 7, 12 and 17 for example, so only a
    // card on the visible panel may answer.
    if (!b || b->interactable || !b->gameObject().activeInHierarchy()) continue;
    if (!b->gameObject().GetComponent<ui::RectTransform>()->pixelRect().Contains(at)) continue;
    total->text = "Level " + std::to_string(n) + " opens when you finish level " + std::to_string(n - 1) + ".";
    // Another click on a locked card restarts the time. starTotal_ is left alone, so the note is
    // never taken for the star line.
    lockedNoteUntil_ = ck::Time::time + kLockedNoteSeconds;
    return;
  }
}

void MenuScript::Update() {
  Swipe();
  Escape();
  LockedLevelClick();
  using ck::Input;
  // The pad's Back (B) steps back: on the main menu to the exit button, elsewhere to the menu.
  if (Input::GetKeyDown("joystick button " + std::to_string(static_cast<int>(ck::GamepadButton::B)))) {
    if (ck::SceneManager::ActiveSceneName() == "Menu") {
      // B only moves the focus to the exit button, so leaving the game still takes a second,
      // deliberate press.
      if (ui::Button* e = exitButton.get()) ui::Select(e);
    } else {
      ck::SceneManager::LoadScene("Menu");
    }
  }
  // Shoulder buttons and page keys flip the level panels.
  const auto pad = [](ck::GamepadButton b) { return "joystick button " + std::to_string(static_cast<int>(b)); };
  if ((Input::GetKeyDown("page down") || Input::GetKeyDown(pad(ck::GamepadButton::RightShoulder))) && nextButton &&
      nextButton->IsInteractable())
    OnClickNext();
  if ((Input::GetKeyDown("page up") || Input::GetKeyDown(pad(ck::GamepadButton::LeftShoulder))) && prevButton &&
      prevButton->IsInteractable())
    OnClickPrev();
}

// ---- MainSetup

void MainSetup::Start() {
  const int m = MenuScript::StoredMaxLevel();
  // The character at index n holds level n's stars, and index 0 is not read.
  std::string stars = ck::PlayerPrefs().GetString("Stars", "");
  if (stars.empty()) stars = std::string(200, ' ');
  for (int n = 1; n <= static_cast<int>(levelButton.size()); ++n) {
    ui::Button* b = levelButton[static_cast<size_t>(n - 1)].get();
    if (!b) continue;  // a missing button is skipped
    // A string too short for this level counts as no stars, as does any character that is not a
    // digit; a digit above 3 is cut to 3.
    const char c = static_cast<size_t>(n) < stars.size() ? stars[static_cast<size_t>(n)] : ' ';
    const int k = std::min(3, c >= '0' && c <= '9' ? c - '0' : 0);
    // Relies on the order in which LevelTile adds its pictures: plate, lock, stars. With only two
    // pictures the second is taken as the stars and there is no lock.
    std::vector<ui::Image*> pictures = b->gameObject().GetComponentsInChildren<ui::Image>(true);
    ui::Image* lock = pictures.size() >= 3 ? pictures[1] : nullptr;
    ui::Image* star = pictures.size() >= 3 ? pictures[2] : pictures.size() == 2 ? pictures[1] : nullptr;
    if (lock) {
      lock->gameObject().SetActive(n > m);
      if (n > m) {
        lock->sprite = Picture("Prefabs/Locked");
        lock->color = Color::White();
      }
    }
    if (star) {
      star->sprite = Picture("Prefabs/Score" + std::to_string(k));
      star->color = Color::White();
    }
    if (ui::Text* label = b->label()) {
      // A locked card shows the padlock in place of its number.
      label->gameObject().SetActive(n <= m);
      label->text = std::to_string(n);
    }
    // This flag is what bars the click and what LockedLevelClick looks for.
    b->interactable = n <= m;
  }
}

// ---- PanelFade, LevelGUIScript

void PanelFade::Update() {
  auto* p = gameObject().GetComponent<ui::Panel>();
  if (!p) return;
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  // At speed 2 and 60 frames a second each frame adds about 0.033, so the fade takes some 30
  // frames; the min stops a long frame from overshooting 1.
  p->alpha = std::min(1.0f, p->alpha + speed * ck::Time::deltaTime);
  // Switches itself off when done; ChangePanel enables it again for the next fade.
  if (p->alpha >= 1.0f) SetEnabled(false);
}

void LevelGUIScript::ExitOnClick() { ck::SceneManager::LoadScene("Menu"); }
