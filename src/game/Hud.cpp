#include "game/Hud.h"

#include <string>

#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UI.h"
#include "game/HurtCue.h"
#include "world/GameScreen.h"
#include "world/LevelColour.h"
#include "world/TileType.h"

using ck::Color;
using ck::GameObject;
namespace ui = ck::ui;

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

// The picture a resource shows with its sprite renderer. Throws when there is no such resource.
std::shared_ptr<ck::Sprite> PictureOf(const std::string& path) {
  if (auto sprite = ck::Resources::Load<ck::Sprite>(path)) return sprite;
  if (ck::Resources::IsPrefab(path)) {
    GameObject* probe = ck::Resources::Instantiate(path);
    std::shared_ptr<ck::Sprite> sprite;
    if (probe) {
      if (auto* r = probe->GetComponentInChildren<ck::SpriteRenderer>(true)) sprite = r->sprite;
      GameObject::DestroyImmediate(probe);
    }
    return sprite;
  }
  throw ck::MissingObject("picture \"" + path + "\"");
}

template <typename T>
T* Widget(ck::Handle<T>& slot, const char* name, bool required) {
  if (!slot) {
    GameObject* g = GameObject::Find(name);
    T* w = g ? g->GetComponent<T>() : nullptr;
    if (!w && required) throw ck::MissingObject(std::string("widget \"") + name + "\"");
    slot = w;
  }
  return slot.get();
}

}  // namespace

std::string GameScreen::KeyPicturePath(int inventory, const Color& invColor, const std::string& invName) {
  const bool key =
      inventory == ToCode(tileType::Key1) || inventory == ToCode(tileType::Key2) || inventory == ToCode(tileType::Key3);
  if (!key) return "";
  if (EndsWith(invName, "key_gold_1") || EndsWith(invName, "key_silver_1") || EndsWith(invName, "key_gold_2") ||
      EndsWith(invName, "key_silver_2")) {
    if (EndsWith(invName, "key_gold_1")) return "Prefabs/Tiles2/Inv_key_gold_1";
    if (EndsWith(invName, "key_gold_2")) return "Prefabs/Tiles2/Inv_key_gold_2";
    if (EndsWith(invName, "key_silver_1")) return "Prefabs/Tiles2/Inv_key_silver_1";
    return "Prefabs/Tiles2/Inv_key_silver_2";
  }
  std::string path = "Prefabs/";
  if (ColoursEqual(invColor, kYellow)) path += "yellow/";
  if (ColoursEqual(invColor, kGrey)) path += "gray/";
  if (ColoursEqual(invColor, _darkred)) path += "darkred/";
  if (inventory == ToCode(tileType::Key1)) return path + "Key1";
  if (inventory == ToCode(tileType::Key2)) return path + "Key2";
  return path + "Key3";
}

void GameScreen::Draw(int health, int score, int inventory, int starScore, const Color& invColor,
                      const std::string& invName) {
  ui::Slider* hearts = Widget(_hearts, "UIHeartSlider", true);
  ui::Text* scoreText = Widget(_score, "UIScore", true);
  ui::Image* inv = Widget(_inv, "Inventory", true);
  ui::Image* stars = Widget(_starScore, "StarScore", false);

  hearts->SetValue(static_cast<float>(health));
  scoreText->text = std::to_string(score);

  // A wound shows at once all over the screen, not only on the bar, and fades in a quarter of a
  // second; life that rises (a potion, a new level) does not flash.
  if (_lastHealth != kHealthUnknown && health < _lastHealth)
    _hurtTicks = kHurtFlashTicks;
  else if (_hurtTicks > 0)
    --_hurtTicks;
  _lastHealth = health;
  if (ui::Image* hurt = Widget(_hurt, "HurtFlash", false))
    hurt->color = Color(0.75f, 0.02f, 0.0f, 0.4f * static_cast<float>(_hurtTicks) / kHurtFlashTicks);

  if (inventory != _invNo) {
    _invNo = inventory;
    const std::string path = KeyPicturePath(inventory, invColor, invName);
    if (!path.empty()) {
      inv->sprite = PictureOf(path);
      inv->color = Color::White();
    } else {
      inv->sprite = nullptr;
      inv->color = Color::Clear();
    }
  }

  if (stars && starScore != _starScoreValue) {
    _starScoreValue = starScore;
    const int m = starScore > 3 ? 3 : starScore;
    if (m < 0) {
      stars->sprite = nullptr;
      stars->color = Color::Clear();
    } else {
      const Template* pictures[4] = {&_Score0, &_Score1, &_Score2, &_Score3};
      const Template& t = *pictures[m];
      stars->sprite = PictureOf(t.empty() ? "Prefabs/Score" + std::to_string(m) : t);
      stars->color = Color::White();
    }
  }
}

// ---------------------------------------------------------------- the widgets

GameObject* BuildHud() {
  ui::Canvas* canvas = ui::CreateCanvas("HUD");
  canvas->sortingOrder = 2;
  GameObject* root = &canvas->gameObject();

  // The red of a wound over the whole view, clear until the wizard is hit; it never takes presses.
  ui::Image* hurt = ui::AddImage(root, "HurtFlash", {ui::Anchor::Stretch, {0, 0}, {0, 0}}, nullptr, Color::Clear());
  hurt->raycastTarget = false;
  // Over it, the glow at the edge on the side the blow came from.
  hurtcue::Build(root);

  // Top left, under the frame-rate line: a dark plate with the health bar and the score.
  ui::Panel* plate =
      ui::AddPanel(root, "HudPlate", {ui::Anchor::TopLeft, {14, 36}, {312, 96}}, Color(0.04f, 0.03f, 0.05f, 0.55f));
  GameObject* p = &plate->gameObject();
  // The bar's frame: a bright rim around a dark inset.
  ui::AddPanel(p, "HeartFrame", {ui::Anchor::TopLeft, {10, 10}, {292, 30}}, Color(0.85f, 0.7f, 0.45f, 0.95f));
  ui::AddPanel(p, "HeartInset", {ui::Anchor::TopLeft, {12, 12}, {288, 26}}, Color(0.08f, 0.02f, 0.02f, 1));
  // The renderer draws a slider's track at 0.3 of its height, inset by the (hidden) knob: this
  // rect gives a pill 20 high across the inset.
  ui::Slider* hearts =
      ui::AddSlider(p, "UIHeartSlider", {ui::Anchor::TopLeft, {-1.0f, -8.3f}, {314, 66.7f}}, 0, 50, 50, true);
  hearts->showHandle = false;
  hearts->trackColor = Color(0.25f, 0.04f, 0.04f, 1);
  hearts->fillColor = Color(0.88f, 0.1f, 0.08f, 1);
  // A sheen over the top of the bar; it also takes presses, so the bar cannot be dragged.
  ui::Image* glass =
      ui::AddImage(p, "HeartGlass", {ui::Anchor::TopLeft, {16, 15}, {280, 8}}, nullptr, Color(1, 1, 1, 0.14f));
  glass->raycastTarget = true;
  ui::Image* blocker =
      ui::AddImage(p, "HeartCover", {ui::Anchor::TopLeft, {10, 10}, {292, 30}}, nullptr, Color(0, 0, 0, 0));
  blocker->raycastTarget = true;
  ui::Text* label = ui::AddText(p, "HeartLabel", "LIFE", {ui::Anchor::TopLeft, {18, 14}, {80, 22}}, 15);
  label->color = Color(1, 0.92f, 0.85f, 0.9f);
  label->alignment = ui::TextAnchor::MiddleLeft;
  label->bold = true;

  ui::Text* score = ui::AddText(p, "UIScore", "0", {ui::Anchor::TopLeft, {14, 46}, {200, 44}}, 36);
  score->color = Color(1.0f, 0.82f, 0.3f, 1);
  score->alignment = ui::TextAnchor::MiddleLeft;
  score->bold = true;
  score->shadowColor = Color(0.02f, 0.01f, 0.02f, 0.8f);

  // The carried key at the right end of the plate, in a slot of its own: a faint rounded frame
  // that reads as an empty place for a key, not as a missing picture.
  ui::Image* well =
      ui::AddImage(p, "InventoryWell", {ui::Anchor::TopLeft, {250, 44}, {50, 48}}, nullptr, Color(0, 0, 0, 0.12f));
  well->cornerRadius = 8;
  well->outlineColor = Color(0.85f, 0.7f, 0.45f, 0.3f);
  well->outlineWidth = 1.5f;
  ui::Image* inv = ui::AddImage(p, "Inventory", {ui::Anchor::TopLeft, {250, 44}, {50, 48}}, nullptr, Color::Clear());
  inv->preserveAspect = true;

  // The stars of this level, top middle.
  ui::Image* stars = ui::AddImage(root, "StarScore", {ui::Anchor::Top, {0, 12}, {168, 56}}, nullptr, Color::Clear());
  stars->preserveAspect = true;
  return root;
}
