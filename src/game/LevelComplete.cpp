/*
 * Puts up two overlays that the player can dismiss: the result card of a finished level and a
 * short notice with a time limit. The card is built once, hidden; ShowPending fills it from
 * `result` and shows it, Update waits for a press, and Continue hides it, while Waiting lets other
 * code ask whether it is still up. The notice is built on the first ShowNotice and reused after
 * that, with NoticeTimer hiding it. Both find their texts by object name, so the names given when
 * building must match those used when filling.
 */
#include "game/LevelComplete.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/GoalText.h"

using ck::Color;
using ck::GameObject;
namespace ui = ck::ui;

namespace {

const Color kEmber{1.0f, 0.62f, 0.25f, 1.0f};
const Color kBone{0.93f, 0.88f, 0.78f, 1.0f};
constexpr float kMinShown = 0.6f;  // a key still held from play does not skip the view

ck::Handle<LevelCompleteView> gView;
ck::Handle<GameObject> gNotice;
void ForgetViews() {
  gView = nullptr;
  gNotice = nullptr;
}
// Drops the two handles only; the objects themselves are not destroyed here.
ck::RunReset gViewsReset{"LevelCompleteView views", &ForgetViews};

// Does nothing when the root, the named object or its Text is absent, so a misspelt name goes
// unnoticed.
void SetText(GameObject* root, const char* name, const std::string& text) {
  if (GameObject* g = root ? root->FindDeep(name) : nullptr)
    if (auto* t = g->GetComponent<ui::Text>()) t->text = text;
}

// The box is one and a half times the text size high: the title, size 46 at y 28, takes 69 and
// ends at 97.
ui::Text* Line(GameObject* parent, const std::string& name, const std::string& text, float y, float size,
               const Color& colour, bool bold = false) {
  ui::Text* t = ui::AddText(parent, name, text, {ui::Anchor::Top, {0, y}, {640, size * 1.5f}}, size);
  t->color = colour;
  t->bold = bold;
  return t;
}

// The star picture of the head-up display, n of 3 stars lit.
void ShowStars(GameObject* root, const char* name, int n) {
  GameObject* g = root->FindDeep(name);
  auto* img = g ? g->GetComponent<ui::Image>() : nullptr;
  if (!img) return;
  // The clamp keeps the name within Score0 to Score3: 5 stars would load Score3.
  img->sprite = ck::Resources::Load<ck::Sprite>("Prefabs/Score" + std::to_string(std::clamp(n, 0, 3)));
  img->color = img->sprite ? Color::White() : Color::Clear();
}

// The pad button counts only on the change from up to down, which is worked out from the caller's
// `padAHeld`. It must therefore be called every frame, even when the answer is not wanted.
bool ContinuePressed(bool& padAHeld) {
  const bool padA = ck::Input::GetGamepadButton(ck::GamepadButton::A);
  const bool padPressed = padA && !padAHeld;
  padAHeld = padA;
  return ck::Input::GetKeyDown("space") || ck::Input::GetKeyDown("return") || ck::Input::GetKeyDown("enter") ||
         ck::Input::GetMouseButtonDown(0) || padPressed;
}

// The notice's behaviour: counts its time down and goes on a key or click.
class NoticeTimer : public ck::Behaviour {
 public:
  float left = 0;
  float shown = 0;
  // Starts as held, so a button already down does not count as a new press.
  bool padAHeld = true;
  void Update() override {
    if (!gameObject().activeSelf()) return;
    shown += ck::Time::unscaledDeltaTime > 0 ? ck::Time::unscaledDeltaTime : ck::Time::deltaTime;
    left -= ck::Time::unscaledDeltaTime > 0 ? ck::Time::unscaledDeltaTime : ck::Time::deltaTime;
    // ContinuePressed stands first so that it runs even during the first 0.6 s and keeps
    // `padAHeld` up to date.
    const bool pressed = ContinuePressed(padAHeld) && shown > kMinShown;
    if (left <= 0 || pressed) gameObject().SetActive(false);
  }
  std::string DebugName() const override { return "NoticeTimer"; }
};

}  // namespace

bool LevelCompleteView::Waiting() {
  const LevelCompleteView* v = gView.get();
  return v && v->showing_;
}

// Takes a result once: `pending` is cleared, so a second call returns false until it is set again.
bool LevelCompleteView::ShowPending() {
  if (!result.pending) return false;
  result.pending = false;
  GameObject* root = &gameObject();
  SetText(root, "CompleteTitle", "Level " + std::to_string(result.level) + " complete");
  ShowStars(root, "CompleteStarsPicture", result.stars);
  SetText(
      root, "CompleteStars",
      "Stars this time: " + std::to_string(result.stars) + " of 3      Best: " + std::to_string(result.best) + " of 3");
  SetText(root, "CompleteScore", "Score " + std::to_string(result.score));
  SetText(root, "CompleteGold", "Gold " + std::to_string(result.gold));
  SetText(root, "CompleteTime", "Time " + Clock(result.seconds));
  root->SetActive(true);
  showing_ = true;
  shownFor_ = 0;
  // An A button still down from play must be let go and pressed again to continue.
  padAHeld_ = ck::Input::GetGamepadButton(ck::GamepadButton::A);
  return true;
}

void LevelCompleteView::Continue() {
  showing_ = false;
  gameObject().SetActive(false);
}

void LevelCompleteView::Update() {
  if (!showing_) return;
  shownFor_ += ck::Time::deltaTime;
  // A press that comes too early is dropped, not kept: one at 0.4 s does nothing, and another is
  // needed from 0.6 s on.
  if (ContinuePressed(padAHeld_) && shownFor_ >= kMinShown) Continue();
}

void LevelCompleteView::OnDestroy() { showing_ = false; }

LevelCompleteView* BuildLevelCompleteView() {
  ui::Canvas* canvas = ui::CreateCanvas("LevelComplete");
  canvas->sortingOrder = 60;  // over the loading view
  GameObject* root = &canvas->gameObject();
  ui::AddPanel(root, "CompleteShade", {ui::Anchor::Stretch, {0, 0}, {0, 0}}, Color(0.02f, 0.015f, 0.02f, 0.96f));
  ui::Panel* card =
      ui::AddPanel(root, "CompleteCard", {ui::Anchor::Center, {0, 0}, {660, 460}}, Color(0.09f, 0.06f, 0.07f, 1));
  GameObject* c = &card->gameObject();
  Line(c, "CompleteTitle", "Level complete", 28, 46, kEmber, true);
  ui::AddImage(c, "CompleteStarsPicture", {ui::Anchor::Top, {0, 96}, {270, 90}}, nullptr, Color::Clear())
      ->preserveAspect = true;
  Line(c, "CompleteStars", "", 196, 24, kBone);

  Line(c, "CompleteScore", "", 256, 28, Color(1.0f, 0.82f, 0.3f, 1), true);
  Line(c, "CompleteGold", "", 300, 24, kBone);
  Line(c, "CompleteTime", "", 336, 24, kBone);
  Line(c, "CompleteHint", "Space, Return, a click or A: on to the next level", 398, 20, Color(0.8f, 0.76f, 0.7f, 1));
  root->SetActive(false);
  auto* view = root->AddComponent<LevelCompleteView>();
  gView = view;
  return view;
}

// A notice that comes while another is up replaces its text and restarts its time.
void ShowNotice(const std::string& title, const std::string& line, float seconds) {
  GameObject* root = gNotice.get();
  if (!root) {
    ui::Canvas* canvas = ui::CreateCanvas("Notice");
    canvas->sortingOrder = 100;
    root = &canvas->gameObject();
    // Keeps the notice across scene changes, so one raised just before a load can still be read
    // after it.
    GameObject::DontDestroyOnLoad(root);
    ui::Panel* card =
        ui::AddPanel(root, "NoticeCard", {ui::Anchor::Bottom, {0, -40}, {900, 130}}, Color(0.12f, 0.05f, 0.04f, 0.95f));
    Line(&card->gameObject(), "NoticeTitle", "", 14, 30, kEmber, true);
    ui::Text* l = ui::AddText(&card->gameObject(), "NoticeLine", "", {ui::Anchor::Top, {0, 62}, {860, 56}}, 20);
    l->color = kBone;
    root->AddComponent<NoticeTimer>();
    gNotice = root;
  }
  SetText(root, "NoticeTitle", title);
  // A reason passed on from elsewhere starts a sentence of its own here.
  std::string sentence = line;
  // Only a plain a to z is raised: "disk full" becomes "Disk full", while a digit or an accented
  // letter stays as it is.
  if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z')
    sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
  SetText(root, "NoticeLine", sentence);
  if (auto* t = root->GetComponent<NoticeTimer>()) {
    t->left = seconds;
    t->shown = 0;
    t->padAHeld = ck::Input::GetGamepadButton(ck::GamepadButton::A);
  }
  root->SetActive(true);
}

// Gives title and line parted by a line break, or an empty string when no notice is showing.
std::string NoticeText() {
  GameObject* root = gNotice.get();
  if (!root || !root->activeSelf()) return "";
  std::string out;
  for (const char* n : {"NoticeTitle", "NoticeLine"})
    if (GameObject* g = root->FindDeep(n))
      if (auto* t = g->GetComponent<ui::Text>()) out += (out.empty() ? "" : "\n") + t->text;
  return out;
}
