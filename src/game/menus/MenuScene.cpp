// The "Menu" scene: the main menu's buttons on the left, the level select on the right, over the
// title's torch-lit corridor.
#include "engine/scene/Scene.h"
#include "game/Loading.h"
#include "game/menus/MenuLook.h"
#include "game/menus/MenuScript.h"
#include "world/Map.h"

using ck::Color;
using ck::GameObject;
using ck::Handle;
namespace ui = ck::ui;

namespace {

constexpr float kTileW = 124, kTileH = 168, kTileGap = 14;

ui::Button* LevelTile(GameObject* panel, int level) {
  ui::Button* b = ui::AddButton(panel, "ButtonLevel" + std::to_string(level), "", {});
  auto* im = b->gameObject().GetComponent<ui::Image>();
  im->color = look::kParchment;
  im->cornerRadius = 12;
  im->outlineColor = look::kEdge;
  im->outlineWidth = 1.5f;
  b->colors.highlighted = Color(1.0f, 0.93f, 0.8f, 1);
  b->colors.pressed = Color(0.8f, 0.7f, 0.6f, 1);
  b->colors.disabled = Color(0.42f, 0.4f, 0.38f, 0.95f);
  // The pictures in the order the level setup reads them: the plate, the lock, the stars.
  auto* lock = ui::AddImage(&b->gameObject(), "Lock", {ui::Anchor::Center, {0, -14}, {70, 70}});
  lock->preserveAspect = true;
  auto* stars = ui::AddImage(&b->gameObject(), "Stars", {ui::Anchor::Bottom, {0, -14}, {104, 40}});
  stars->preserveAspect = true;
  auto* label = ui::AddText(&b->gameObject(), "Text", std::to_string(level), {ui::Anchor::Top, {0, 14}, {110, 80}}, 64);
  label->bold = true;
  label->color = Color(0, 0, 0, 1);
  return b;
}

// A widget placed by a point anchor on the 1280 x 720 reference, anchored instead to the middle
// at the same place, its pivot kept (so a plate that fits its contents still grows from its top):
// it stays with the rest when the canvas is taller or wider than the reference.
void AnchorToMiddle(GameObject& g) {
  auto* t = g.GetComponent<ui::RectTransform>();
  const ck::Vector2 anchor{t->anchorMin.x * 1280.0f, t->anchorMin.y * 720.0f};
  t->anchorMin = t->anchorMax = {0.5f, 0.5f};
  t->position = t->position + anchor - ck::Vector2(640.0f, 360.0f);
}

}  // namespace

void BuildMenuScene(ck::Scene& scene) {
  look::Backdrop(scene, Color(1.0f, 0.45f, 0.2f));
  ui::Canvas* canvas = look::ScreenCanvas();
  GameObject* c = &canvas->gameObject();
  auto* menu = c->AddComponent<MenuScript>();
  auto* setup = c->AddComponent<MainSetup>();
  c->AddComponent<LoadNextLevelQuick>();
  const Handle<MenuScript> m(menu);

  ui::AddPanel(c, "Shade", {ui::Anchor::Stretch, {0, 0}, {0, 0}}, Color(0.01f, 0.005f, 0.01f, 0.35f));
  // The two plates side by side need the reference's whole width: in a window narrower than
  // 16:9 (4:3, 5:4, 16:10) the canvas scales by the width, in a wider one by the height, and
  // the title and plates keep their 1280 x 720 places about the middle of the window.
  canvas->fitReference = true;
  look::Heading(c, "GameName", "CINDERKEEP", 26, 84, look::kEmber);
  for (const char* name : {"GameName", "GameNameShadow"})
    if (GameObject* g = c->FindChild(name)) AnchorToMiddle(*g);

  // The main menu's buttons, one under the other (a hidden one leaves no gap).
  GameObject* left = look::Plate(c, "MainButtons", {ui::Anchor::TopLeft, {60, 172}, {360, 420}});
  AnchorToMiddle(*left);
  GameObject* list =
      &ui::AddGrid(left, "List", {ui::Anchor::Stretch, {0, 0}, {0, 0}}, {320, 50}, {0, 9}, 1)->gameObject();
  list->GetComponent<ui::GridLayout>()->padding = {20, 20};
  struct Entry {
    const char* name;
    const char* label;
    void (MenuScript::*op)();
  };
  const Entry entries[] = {
      {"ButtonTutorial", "Tutorial", &MenuScript::OnClickStartTutorial},
      {"ButtonCustomMap", "Custom map", &MenuScript::OnClickCustomMap},
      {"ButtonSettings", "Settings", &MenuScript::OnClickSettings},
      {"ButtonHighScore", "High scores", &MenuScript::OnClickHighScore},
      {"ButtonCredits", "Credits", &MenuScript::OnClickCredits},
      {"ButtonWeb", "Our web page", &MenuScript::OnClickHtml},
      {"ButtonExit", "Exit", &MenuScript::OnClickExit},
  };
  for (const Entry& e : entries) {
    ui::Button* b = look::Button(list, e.name, e.label, {}, 26);
    b->onClick.AddListener([m, op = e.op] {
      if (MenuScript* s = m.get()) (s->*op)();
    });
    if (std::string(e.name) == "ButtonExit") menu->exitButton = b;
  }

  // The level select: four panels of five levels between the arrows.
  GameObject* right = look::Plate(c, "LevelSelect", {ui::Anchor::TopRight, {-60, 172}, {780, 488}});
  AnchorToMiddle(*right);
  look::Words(right, "ChooseLevel", "Choose a level", {ui::Anchor::Top, {0, 22}, {700, 44}}, 34, look::kBone);
  look::Words(right, "PanelPage", "Levels 1 to 5", {ui::Anchor::Top, {0, 68}, {700, 30}}, 22, look::kDim);
  const float rowW = 5 * kTileW + 4 * kTileGap;
  GameObject* panels = ui::CreateWidget("Panels", right, {ui::Anchor::Top, {0, 120}, {rowW, kTileH}});
  for (int p = 0; p < 4; ++p) {
    ui::Panel* panel = ui::AddPanel(panels, "Panel" + std::to_string(p), {ui::Anchor::Stretch, {0, 0}, {0, 0}});
    panel->gameObject().AddComponent<ui::GridLayout>()->cellSize = {kTileW, kTileH};
    panel->gameObject().GetComponent<ui::GridLayout>()->spacing = {kTileGap, 0};
    panel->gameObject().GetComponent<ui::GridLayout>()->columns = 5;
    panel->gameObject().AddComponent<PanelFade>()->SetEnabled(false);
    menu->levelpanels.push_back(&panel->gameObject());
    for (int i = 1; i <= 5; ++i) {
      const int level = p * 5 + i;
      ui::Button* b = LevelTile(&panel->gameObject(), level);
      b->onClick.AddListener([m, level] {
        if (MenuScript* s = m.get()) s->OnClickLevel(level);
      });
      setup->levelButton.push_back(b);
      setup->SettingsName.push_back(std::to_string(level));
    }
  }
  ui::Button* prev = look::Button(right, "PrevButton", "<", {ui::Anchor::Top, {-(rowW / 2 + 36), 144}, {48, 120}}, 40);
  ui::Button* next = look::Button(right, "NextButton", ">", {ui::Anchor::Top, {rowW / 2 + 36, 144}, {48, 120}}, 40);
  prev->onClick.AddListener([m] {
    if (MenuScript* s = m.get()) s->OnClickPrev();
  });
  next->onClick.AddListener([m] {
    if (MenuScript* s = m.get()) s->OnClickNext();
  });
  menu->prevButton = prev;
  menu->nextButton = next;
  look::Words(right, "StarTotal", "", {ui::Anchor::Top, {0, 304}, {700, 30}}, 22, look::kDim);
  ui::Button* start = look::Button(right, "ButtonStart", "Play level 1", {ui::Anchor::Top, {0, 350}, {380, 66}}, 34);
  if (ui::Text* l = start->label()) l->color = look::kGold;
  start->onClick.AddListener([m] {
    if (MenuScript* s = m.get()) s->OnClickStart();
  });
  menu->startButton = start;
  look::Words(right, "Keys", "Arrows or Tab move   Return chooses   Page up / down turn pages   Esc quits",
              {ui::Anchor::Bottom, {0, -20}, {740, 28}}, 18, look::kDim);
}
