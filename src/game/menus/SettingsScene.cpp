// The "Settings" scene: four pages (Graphics, Sound, Controls, Keys) behind tabs and arrows, the
// save button, and the window size's confirmation.
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "frontend/KeyBindings.h"
#include "frontend/Settings.h"
#include "game/Loading.h"
#include "game/SettingsScript.h"
#include "game/menus/MenuLook.h"

using ck::Color;
using ck::GameObject;
using ck::Handle;
namespace ui = ck::ui;

namespace {

constexpr float kRowH = 50;
// Controls run from 380 to 800 and the value texts start at 820, so a slider keeps 20 units clear
// of its number.
constexpr float kLabelX = 50, kControlX = 380, kControlW = 420, kValueX = 820;

// A cursor over one settings page: Row moves y down, so the order of the calls is the order on the
// screen. A Page lives only while the scene is built; the callbacks keep the screen's handle
// instead.
struct Page {
  GameObject* root;
  float y = 30;
  Handle<SettingsScript> screen;

  // A row: its label on the left; answers the row's y.
  float Row(const std::string& name, const std::string& label) {
    look::Words(root, "Label" + name, label, {ui::Anchor::TopLeft, {kLabelX, y}, {320, 40}}, 26, look::kBone,
                ui::TextAnchor::MiddleLeft);
    // The caller needs the y from before the step to put its control beside the label: the first
    // row answers 30, the next one 80.
    const float at = y;
    y += kRowH;
    return at;
  }
  // Puts a slider on a new row, with an empty text named after the slider plus "Value".
  // SettingsScreen::Labels fills that text by name, so a slider renamed here must be renamed there
  // too.
  ui::Slider* Slider(const std::string& name, const std::string& label, float min, float max, float value, bool whole,
                     bool valueText = true) {
    const float at = Row(name, label);
    ui::Slider* s =
        look::Slider(root, name, {ui::Anchor::TopLeft, {kControlX, at + 4}, {kControlW, 32}}, min, max, value, whole);
    if (valueText)
      look::Words(root, name + "Value", "", {ui::Anchor::TopLeft, {kValueX, at}, {160, 40}}, 24, look::kGold,
                  ui::TextAnchor::MiddleLeft);
    return s;
  }
  // The row carries the label, so the check's own label stays empty. Callers add their listener
  // afterwards, so the starting state reaches no handler.
  ui::Toggle* Check(const std::string& name, const std::string& label, bool on) {
    const float at = Row(name, label);
    return look::Check(root, name, "", {ui::Anchor::TopLeft, {kControlX, at + 4}, {40, 32}}, on);
  }
};

// A page's index is its place in levelpanels, so the pages must be made in the order of the tabs
// and of kPageNames: ShowPage(1) shows the second one made, Sound. They all stretch over the same
// plate, and ShowPage leaves one of them active.
Page MakePage(GameObject* plate, SettingsScript* screen, int n, const char* name) {
  ui::Panel* p = ui::AddPanel(plate, std::string("Page") + name, {ui::Anchor::Stretch, {0, 0}, {0, 0}});
  screen->levelpanels.push_back(&p->gameObject());
  (void)n;
  return Page{&p->gameObject(), 30, Handle<SettingsScript>(screen)};
}

// Runs f on the screen at each click. The handle is resolved at the click, not here, so nothing
// happens when it no longer leads to a screen.
template <typename F>
void OnClick(ui::Button* b, Handle<SettingsScript> h, F f) {
  b->onClick.AddListener([h, f] {
    if (SettingsScript* s = h.get()) f(*s);
  });
}

}  // namespace

// Builds the widgets and wires them to one SettingsScript. Quality, zoom, music, sound effects and
// the joystick start with fixed values that SettingsSetup::Start replaces from the store; the
// volume, mouse and stick widgets start from the live Settings.
void BuildSettingsScene(ck::Scene& scene) {
  look::Backdrop(scene, Color(1.0f, 0.45f, 0.2f));
  ui::Canvas* canvas = look::ScreenCanvas();
  GameObject* c = &canvas->gameObject();
  auto* screen = c->AddComponent<SettingsScript>();
  auto* setup = c->AddComponent<SettingsSetup>();
  c->AddComponent<LoadNextLevelQuick>();
  const Handle<SettingsScript> h(screen);
  ui::AddPanel(c, "Shade", {ui::Anchor::Stretch, {0, 0}, {0, 0}}, Color(0.01f, 0.005f, 0.01f, 0.45f));
  look::Heading(c, "Heading", "Settings", 16, 60, look::kEmber);

  // The tabs between the two arrows.
  const char* tabs[] = {"Graphics", "Sound", "Controls", "Keys"};
  for (int i = 0; i < 4; ++i) {
    // Offsets of -330, -110, 110 and 330 with a width of 200 leave 20 between the tabs.
    // UpdateArrows finds each tab by the name built here.
    ui::Button* t = look::Button(c, std::string("Tab") + tabs[i], tabs[i],
                                 {ui::Anchor::Top, {-330.0f + 220.0f * static_cast<float>(i), 104}, {200, 46}}, 24);
    OnClick(t, h, [i](SettingsScript& s) { s.ShowPage(i); });
  }
  ui::Button* prev = look::Button(c, "PrevButton", "<", {ui::Anchor::Top, {-500, 104}, {56, 46}}, 30);
  ui::Button* next = look::Button(c, "NextButton", ">", {ui::Anchor::Top, {500, 104}, {56, 46}}, 30);
  OnClick(prev, h, [](SettingsScript& s) { s.OnClickPrev(); });
  OnClick(next, h, [](SettingsScript& s) { s.OnClickNext(); });
  // UpdateArrows switches the arrows off at the first and the last page through these handles.
  screen->prevButton = prev;
  screen->nextButton = next;

  GameObject* plate = look::Plate(c, "Pages", {ui::Anchor::Top, {0, 166}, {1060, 466}});

  // Graphics
  Page g = MakePage(plate, screen, 0, "Graphics");
  // The value is an index into kQualityNames, so the range 0 to 5 must match its six names. The
  // starting 1 equals the default SettingsSetup reads when nothing is stored.
  ui::Slider* gfx = g.Slider("GfxSlider", "Quality", 0, 5, 1, true);
  gfx->onValueChanged.AddListener([h](float v) {
    if (SettingsScript* s = h.get()) s->OnClickGfx(v);
  });
  ui::Toggle* gfxAuto = g.Check("GfxAutoCheck", "Automatic quality", false);
  gfxAuto->onValueChanged.AddListener([h](bool v) {
    if (SettingsScript* s = h.get()) s->OnGfxAuto(v);
  });
  ui::Toggle* fps = g.Check("GfxFPSCheck", "Show the frame rate", false);
  fps->onValueChanged.AddListener([h](bool v) {
    if (SettingsScript* s = h.get()) s->OnGfxFPS(v);
  });
  // One step for each of the five kZoomNames; Labels clamps, so values above 4 would all read
  // "Large".
  ui::Slider* zoom = g.Slider("ZoomSlider", "Zoom", 0, 4, 0, true);
  zoom->onValueChanged.AddListener([h](float v) {
    if (SettingsScript* s = h.get()) s->OnZoom(v);
  });
  // The check starts from the window's real state, and a change is applied and stored at once,
  // without SettingsScript or the save button.
  ui::Toggle* full = g.Check("FullScreenCheck", "Full screen", ck::Application::fullScreen());
  full->onValueChanged.AddListener([](bool v) {
    ck::Application::SetFullScreen(v);
    Settings::StoreFullScreen(v);
  });
  // Only the label and the y come from Row here. The arrow buttons merely choose a size; the
  // window itself changes in TrySize.
  const float sizeY = g.Row("WindowSize", "Window size");
  ui::Button* smaller =
      look::Button(g.root, "ButtonSmaller", "<", {ui::Anchor::TopLeft, {kControlX, sizeY}, {48, 40}}, 26);
  // The text spans 436 to 636, with 8 units to the buttons on either side, which end at 428 and
  // begin at 644.
  look::Words(g.root, "WindowSizeValue", "", {ui::Anchor::TopLeft, {kControlX + 56, sizeY}, {200, 40}}, 24,
              look::kGold);
  ui::Button* larger =
      look::Button(g.root, "ButtonLarger", ">", {ui::Anchor::TopLeft, {kControlX + 264, sizeY}, {48, 40}}, 26);
  ui::Button* apply =
      look::Button(g.root, "ButtonApplySize", "Try it", {ui::Anchor::TopLeft, {kControlX + 330, sizeY}, {140, 40}}, 22);
  OnClick(smaller, h, [](SettingsScript& s) { s.ChooseSize(-1); });
  OnClick(larger, h, [](SettingsScript& s) { s.ChooseSize(+1); });
  OnClick(apply, h, [](SettingsScript& s) { s.TrySize(); });

  // Sound
  Page snd = MakePage(plate, screen, 1, "Sound");
  ui::Toggle* music = snd.Check("MusicOnCheck", "Music", true);
  music->onValueChanged.AddListener([h](bool v) {
    if (SettingsScript* s = h.get()) s->OnMusic(v);
  });
  ui::Toggle* sfx = snd.Check("SoundFxCheck", "Sound effects", true);
  sfx->onValueChanged.AddListener([h](bool v) {
    if (SettingsScript* s = h.get()) s->OnSfx(v);
  });
  // One row of the loop below: value is copied when the scene is built, and set is the function
  // that takes each new value.
  struct Volume {
    const char* name;
    const char* label;
    int value;
    void (*set)(int);
  };
  for (const Volume& v :
       {Volume{"MasterVolume", "Volume", Settings::MasterVolume, &Settings::SetMasterVolume},
        Volume{"MusicVolume", "Music volume", Settings::MusicVolume, &Settings::SetMusicVolume},
        Volume{"EffectsVolume", "Effects volume", Settings::EffectsVolume, &Settings::SetEffectsVolume}}) {
    ui::Slider* s = snd.Slider(v.name, v.label, 0, 100, static_cast<float>(v.value), false);
    // set is copied out of v because the array ends with the loop while the listener lives on. The
    // slider is not held to whole numbers, so 49.6 is rounded to 50, and Settings changes before
    // Labels prints it.
    s->onValueChanged.AddListener([h, set = v.set](float x) {
      set(static_cast<int>(std::lround(x)));
      if (SettingsScript* sc = h.get()) sc->Labels();
    });
  }

  // Controls
  Page ctl = MakePage(plate, screen, 2, "Controls");
  const float joyY = ctl.Row("Joystick", "On-screen joystick");
  // Two lines of choices: the second starts at 44 and is 34 high, so it ends at 78, inside the
  // height of 86.
  GameObject* modes = ui::CreateWidget("JoystickModes", ctl.root, {ui::Anchor::TopLeft, {kControlX, joyY}, {640, 86}});
  modes->AddComponent<ui::ToggleGroup>();
  struct Mode {
    const char* name;
    const char* label;
    int choice;
    float x, y;
  };
  // choice is the number OnJoy hands to Settings::SetJoystickMode, not the order on the screen:
  // "Right" is 3 and "None" is 1. Only x and y decide the layout.
  const Mode joyModes[] = {{"VJLeft", "Left", 0, 0, 0},
                           {"VJRight", "Right", 3, 150, 0},
                           {"VJDual", "Two sticks", 4, 300, 0},
                           {"VJFollow", "Follow finger", 2, 0, 44},
                           {"VJNone", "None", 1, 300, 44}};
  for (const Mode& m : joyModes) {
    ui::Toggle* t = look::Check(modes, m.name, m.label, {ui::Anchor::TopLeft, {m.x, m.y}, {140, 34}});
    // The two longer labels get 280 and still fit: "Follow finger" ends at 280, before "None" at
    // 300, and "Two sticks" ends at 580 of 640.
    if (m.choice == 2 || m.choice == 4) t->gameObject().GetComponent<ui::RectTransform>()->size.x = 280;
    // One of five: the boxes are round, as a choice of one is drawn.
    if (auto* box = dynamic_cast<ui::Image*>(t->targetGraphic.get())) box->cornerRadius = 17;
    if (auto* mark = dynamic_cast<ui::Image*>(t->graphic.get())) mark->cornerRadius = 10;
    // Choosing one mode switches another off, which reports false; only the one turned on may set
    // the mode.
    t->onValueChanged.AddListener([h, choice = m.choice](bool on) {
      if (SettingsScript* s = h.get(); s && on) s->OnJoy(choice);
    });
    // SettingsSetup ticks the stored mode through these handles. If VJLeft is not set, its Start
    // leaves the sliders and checks alone as well.
    if (std::string(m.name) == "VJLeft") setup->VJLeft = t;
    if (std::string(m.name) == "VJRight") setup->VJRight = t;
    if (std::string(m.name) == "VJDual") setup->VJDual = t;
    if (std::string(m.name) == "VJFollow") setup->VJFollow = t;
    if (std::string(m.name) == "VJNone") setup->VJNone = t;
  }
  // Row moved y from 30 to 80 for a single line; 44 more puts the next row at 124, below the
  // group's end at 116.
  ctl.y += 44;
  ui::Slider* mouse = ctl.Slider("MouseSensitivity", "Mouse sensitivity", 10, 300,
                                 static_cast<float>(Settings::MouseSensitivity), false);
  mouse->onValueChanged.AddListener([h](float x) {
    Settings::SetMouseSensitivity(static_cast<int>(std::lround(x)));
    if (SettingsScript* s = h.get()) s->Labels();
  });
  ui::Toggle* invert = ctl.Check("InvertY", "Invert mouse up and down", Settings::InvertY);
  invert->onValueChanged.AddListener([](bool v) { Settings::SetInvertY(v); });
  // The sticks' look matters only where there are sticks to touch.
  if (ck::Input::touchSupported()) {
    // Without touch the two stick sliders and their value texts do not exist. Labels names them
    // all the same, and SetText passes over a name it does not find.
    ui::Slider* size = ctl.Slider("StickSize", "Stick size", 50, 150, static_cast<float>(Settings::StickSize), false);
    size->onValueChanged.AddListener([h](float x) {
      Settings::SetStickSize(static_cast<int>(std::lround(x)));
      if (SettingsScript* s = h.get()) s->Labels();
    });
    ui::Slider* opacity =
        ctl.Slider("StickOpacity", "Stick opacity", 20, 100, static_cast<float>(Settings::StickOpacity), false);
    opacity->onValueChanged.AddListener([h](float x) {
      Settings::SetStickOpacity(static_cast<int>(std::lround(x)));
      if (SettingsScript* s = h.get()) s->Labels();
    });
  }

  // Keys: two keys and a pad button for every action.
  Page keys = MakePage(plate, screen, 3, "Keys");
  // The key table is tighter than the other pages and moves y itself: headings at 14, the first
  // action at 48, then steps of 38.
  keys.y = 14;
  look::Words(keys.root, "HeadKey1", "Key", {ui::Anchor::TopLeft, {330, keys.y}, {200, 30}}, 20, look::kDim);
  look::Words(keys.root, "HeadKey2", "Other key", {ui::Anchor::TopLeft, {540, keys.y}, {200, 30}}, 20, look::kDim);
  look::Words(keys.root, "HeadPad", "Game pad", {ui::Anchor::TopLeft, {750, keys.y}, {200, 30}}, 20, look::kDim);
  keys.y += 34;
  for (int a = 0; a < KeyBindings::kCount; ++a) {
    const auto action = static_cast<Action>(a);
    // RefreshBindings finds this text by its name to colour it when one of the action's keys
    // clashes.
    look::Words(keys.root, std::string("Label") + KeyBindings::Name(action), KeyBindings::Label(action),
                {ui::Anchor::TopLeft, {kLabelX, keys.y}, {260, 34}}, 24, look::kBone, ui::TextAnchor::MiddleLeft);
    for (int slot = 0; slot < 3; ++slot) {
      // SlotButtonName in SettingsScreen.cpp builds the same name to find the button again, so the
      // two must stay alike.
      const std::string name = std::string("Bind") + KeyBindings::Name(action) +
                               (slot == KeyBindings::kPadSlot ? "Pad" : "Key" + std::to_string(slot + 1));
      // The columns at 330, 540 and 750 stand under the three headings. RefreshBindings replaces
      // the blank with the bound key.
      ui::Button* b =
          look::Button(keys.root, name, " ",
                       {ui::Anchor::TopLeft, {330.0f + 210.0f * static_cast<float>(slot), keys.y}, {196, 34}}, 20);
      OnClick(b, h, [a, slot](SettingsScript& s) { s.BeginRebind(a, slot); });
    }
    keys.y += 38;
  }
  // The text ends at 740, before the reset button at 760, and wraps when several clashes make it
  // longer.
  ui::Text* conflicts = look::Words(keys.root, "Conflicts", "", {ui::Anchor::TopLeft, {kLabelX, keys.y + 4}, {690, 36}},
                                    20, look::kWarn, ui::TextAnchor::UpperLeft);
  conflicts->wrap = true;
  ui::Button* reset = look::Button(keys.root, "ButtonResetKeys", "Reset to defaults",
                                   {ui::Anchor::TopLeft, {760, keys.y + 4}, {250, 44}}, 22);
  OnClick(reset, h, [](SettingsScript& s) {
    KeyBindings::ResetToDefaults();
    s.RefreshBindings();
  });
  look::Words(keys.root, "KeysHint", "Choose a box, then press the key. Backspace clears it, Esc keeps it.",
              {ui::Anchor::BottomLeft, {kLabelX, -8}, {690, 26}}, 18, look::kDim, ui::TextAnchor::MiddleLeft);

  ui::Button* save = look::Button(c, "ButtonSaveSettings", "Save and back", {ui::Anchor::Bottom, {0, -22}, {300, 56}});
  OnClick(save, h, [](SettingsScript& s) { s.OnClickSaveSettings(); });

  // A new window size waits for the player's word.
  ui::Panel* confirm = ui::AddPanel(c, "SizeConfirm", {ui::Anchor::Stretch, {0, 0}, {0, 0}}, Color(0, 0, 0, 0.6f));
  confirm->blocksPointer = true;
  GameObject* box = look::DialogBox(&confirm->gameObject(), "Box", {ui::Anchor::Center, {0, 0}, {560, 240}});
  look::Words(box, "SizeQuestion", "Keep this window size?", {ui::Anchor::Top, {0, 26}, {520, 50}}, 32, look::kEmber);
  look::Words(box, "SizeCountdown", "", {ui::Anchor::Top, {0, 80}, {520, 36}}, 24, look::kDim);
  ui::Button* keep = look::Button(box, "ButtonKeepSize", "Keep", {ui::Anchor::Bottom, {-110, -28}, {190, 56}});
  ui::Button* back = look::Button(box, "ButtonRevertSize", "Go back", {ui::Anchor::Bottom, {110, -28}, {190, 56}});
  OnClick(keep, h, [](SettingsScript& s) { s.KeepSize(); });
  OnClick(back, h, [](SettingsScript& s) { s.RevertSize(); });

  // SettingsSetup::Start passes over a handle that is not set, so a widget left out here would
  // keep the value it was built with.
  setup->GfxSlider = gfx;
  setup->ZoomSlider = zoom;
  setup->GfxAutoCheck = gfxAuto;
  setup->GfxFPSCheck = fps;
  setup->SoundFxCheck = sfx;
  setup->MusicOnCheck = music;
}
