// The "Credits" scene: who made the game and the libraries it stands on, with their licences.
#include "game/menus/Credits.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/Loading.h"
#include "game/menus/MenuLook.h"
#include "game/menus/MenuScript.h"

using ck::Color;
using ck::GameObject;
namespace ui = ck::ui;

namespace {

// One row of the roll. The size is the font size and also sets the row's height; heading picks
// bold gold over plain bone.
struct Line {
  const char* text;
  float size;
  bool heading;
};

// Rows appear from top to bottom in this order. A row with empty text is only a gap: size 14 gives
// 14 * 1.45 = 20.3 units of space.
const Line kLines[] = {
    {"Made by", 30, true},
    {"The Cinderkeep team: code, levels, pictures, sounds and music", 24, false},
    {"Every mesh, texture, sound and tune is made by the game's own code", 20, false},
    {"", 14, false},
    {"Built with", 30, true},
    {"SDL 2 - windows, input, sound device (zlib licence)", 22, false},
    {"SDL_mixer 2 - mixing and decoding sound (zlib licence)", 22, false},
    {"Dear ImGui - drawing the screens (MIT licence)", 22, false},
    {"libepoxy - OpenGL function loading (MIT licence)", 22, false},
    {"OpenGL Mathematics, GLM - vectors and matrices (MIT licence)", 22, false},
    {"stb - images and noise (MIT licence or public domain)", 22, false},
    {"SQLite - the store of settings, progress and scores (public domain)", 22, false},
    {"JSON for Modern C++ - the dumps for tests and bug reports (MIT licence)", 22, false},
    {"DejaVu fonts - the letters on every screen (Bitstream Vera licence, public domain changes)", 22, false},
    {"", 14, false},
    {"Tested with", 30, true},
    {"GoogleTest (BSD 3-clause licence) and Google Benchmark (Apache licence 2.0)", 22, false},
    {"", 14, false},
    {"Thank you for playing", 30, true},
};

// The credits roll slowly up after a moment; the arrow keys, Page up / down, the wheel and the
// pad's stick scroll them by hand (the only control, Back, keeps the keys' selection).
class CreditsRoll : public ck::Behaviour {
 public:
  ck::Handle<ui::ScrollView> view;
  void Update() override {
    // The view is held by handle and looked up every frame, so the roll simply stops once the view
    // is gone.
    ui::ScrollView* v = view.get();
    if (!v) return;
    using ck::Input;
    // Speeds are in units per second; multiplying by the frame's time keeps them the same at any
    // frame rate.
    const float dt = ck::Time::deltaTime;
    float by = 0;
    if (Input::GetKey("down") || Input::GetKey("page down")) by += 320 * dt;
    if (Input::GetKey("up") || Input::GetKey("page up")) by -= 320 * dt;
    by += 320 * dt * Input::GetGamepadStick(ck::GamepadAxis::LeftY);
    // The first frame with a hand movement ends the automatic roll for good, since nothing clears
    // manual_ again. Up and down held together cancel to 0 and count as no input.
    if (by != 0) {
      manual_ = true;
    } else if (!manual_) {
      // The wait runs from 2 seconds down past zero and is never reset. From then on the text
      // rolls at 28 units a second, against 320 by key.
      wait_ -= dt;
      if (wait_ <= 0) by = 28 * dt;
    }
    if (by != 0) v->ScrollBy({0, by});
  }
  std::string DebugName() const override { return "CreditsRoll"; }

 private:
  float wait_ = 2.0f;
  bool manual_ = false;
};

}  // namespace

void BuildCreditsScene(ck::Scene& scene) {
  look::Backdrop(scene, Color(1.0f, 0.45f, 0.2f));
  ui::Canvas* canvas = look::ScreenCanvas();
  GameObject* c = &canvas->gameObject();
  auto* menu = c->AddComponent<MenuScript>();
  c->AddComponent<LoadNextLevelQuick>();
  // The button's listener keeps a handle, not the bare pointer, and checks it at the click.
  const ck::Handle<MenuScript> m(menu);
  ui::AddPanel(c, "Shade", {ui::Anchor::Stretch, {0, 0}, {0, 0}}, Color(0.01f, 0.005f, 0.01f, 0.4f));
  look::Heading(c, "Heading", "Credits", 30, 72, look::kEmber);
  GameObject* plate = look::Plate(c, "CreditsPlate", {ui::Anchor::Top, {0, 140}, {1040, 470}});
  GameObject* view = ui::CreateWidget("Scroll", plate, {ui::Anchor::Stretch, {0, 0}, {0, 0}});
  view->GetComponent<ui::RectTransform>()->Stretch(20, 16, 20, 16);
  auto* scroll = view->AddComponent<ui::ScrollView>();
  c->AddComponent<CreditsRoll>()->view = scroll;
  GameObject* content = ui::CreateWidget("Content", view, {ui::Anchor::StretchTop, {0, 0}, {0, 0}});
  float y = 0;
  int n = 0;
  for (const Line& l : kLines) {
    // Line height is 1.45 times the font size: a heading of 30 takes 43.5 units, a row of 22 takes
    // 31.9.
    const float h = l.size * 1.45f;
    ui::Text* t = look::Words(content, "Line" + std::to_string(n++), l.text, {ui::Anchor::StretchTop, {0, y}, {0, h}},
                              l.size, l.heading ? look::kGold : look::kBone);
    t->bold = l.heading;
    y += h;
  }
  // The content was created with no height, because its rows were not yet summed. The total is
  // about 618 units, more than the 470 of the plate, which leaves the view something to scroll.
  content->GetComponent<ui::RectTransform>()->size.y = y;
  ui::Button* back = look::Button(c, "ButtonBack", "Back", {ui::Anchor::Bottom, {0, -36}, {260, 58}});
  back->onClick.AddListener([m] {
    if (MenuScript* s = m.get()) s->OnClickMainMenu();
  });
  ui::Select(back);
}
