/*
 * Puts the goal wording on screen from the running level's state. CountsOf copies the world
 * state's counters into the plain struct the wording functions take, and both the goal sentence
 * and the per-frame HUD line go through it. The banner is built hidden; Show fills its texts and
 * marks it pending, then Update waits for the loading view to go, counts down and hides the card.
 * With an empty loadingView or mapCamera handle it does not wait or give way.
 */
#include "game/GoalView.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/XNATest.h"
#include "world/Map.h"

using ck::Color;
using ck::GameObject;
namespace ui = ck::ui;

namespace {

void SetText(GameObject* root, const char* name, const std::string& text) {
  if (GameObject* g = root ? root->FindDeep(name) : nullptr)
    if (auto* t = g->GetComponent<ui::Text>()) t->text = text;
}

void SetAlpha(GameObject* card, float alpha) {
  if (auto* p = card->GetComponent<ui::Panel>()) p->alpha = alpha;
}

}  // namespace

GoalCounts CountsOf(const MapState& s) {
  GoalCounts c;
  c.starCount = s.starCount;
  c.goldCount = s.goldCount;
  c.bossCount = s.bossCount;
  c.mobCount = s.mobCount;
  c.lifePoints = s._lv;
  // Serves as elapsed time, despite the name: the countdowns subtract it from the target.
  c.seconds = s._startTime;
  // Without a map the totals stay 0, which the 'X' wording takes as a level without stars.
  if (s._map) {
    c.totalStars = s._map->totalStars;
    c.totalGold = s._map->totalGold;
    c.totalBoss = s._map->totalBoss;
  }
  return c;
}

std::string CurrentGoalText() {
  const MapState* s = MapLoad::gMapState.get();
  const PlatformerGame* game = XNATest::game.get();
  if (!s || !game || !s->_map) return "";
  return GoalText(game->_levelType, game->_Target, CountsOf(*s));
}

std::string LevelTitle(int level, const std::string& tableName) {
  if (level == 99) return "Tutorial";
  if (level == 100) return "Your own map";
  const std::string number = "Level " + std::to_string(level);
  return tableName.empty() ? number : number + ": " + tableName;
}

void LevelBanner::Show(const std::string& title, const std::string& goal) {
  SetText(&gameObject(), "BannerTitle", title);
  SetText(&gameObject(), "BannerGoal", goal);
  pending_ = true;
  left_ = 0;
}

void LevelBanner::Update() {
  GameObject* root = &gameObject();
  if (pending_) {
    const GameObject* loading = loadingView.get();
    // The countdown has not begun yet, so a long load takes nothing from showFor.
    if (loading && loading->activeInHierarchy()) return;  // told once the level can be seen
    pending_ = false;
    left_ = showFor;
  }
  if (left_ <= 0) {
    if (GameObject* card = root->FindChild("BannerCard"); card && card->activeSelf()) card->SetActive(false);
    return;
  }
  // Counted down before the map check, so time spent with the map open uses up the banner's time
  // too.
  left_ -= ck::Time::deltaTime;
  GameObject* card = root->FindChild("BannerCard");
  if (!card) return;
  const ck::Camera* map = mapCamera.get();
  const bool show = !(map && map->isActiveAndEnabled());
  if (card->activeSelf() != show) card->SetActive(show);
  // Full until 0.8 seconds remain, then 0.4 left gives 0.5; the clamp also covers the last step,
  // which can take left_ below 0.
  SetAlpha(card, std::clamp(left_ / 0.8f, 0.0f, 1.0f));  // fades out over its last moments
}

void GoalProgressText::Update() {
  auto* text = gameObject().GetComponent<ui::Text>();
  const MapState* s = MapLoad::gMapState.get();
  const PlatformerGame* game = XNATest::game.get();
  if (!text) return;
  // Clearing the text keeps the last progress line from staying up while paused or in a menu.
  if (!s || !game || !s->_map || PlatformerGame::_gameMode != GameMode::Playing) {
    text->text.clear();
    return;
  }
  text->text = GoalProgress(game->_levelType, game->_Target, CountsOf(*s));
}

LevelBanner* BuildLevelBanner() {
  ui::Canvas* canvas = ui::CreateCanvas("LevelBanner");
  canvas->sortingOrder = 4;
  GameObject* root = &canvas->gameObject();
  ui::Panel* card =
      ui::AddPanel(root, "BannerCard", {ui::Anchor::Center, {0, -150}, {820, 130}}, Color(0.03f, 0.02f, 0.03f, 0.6f));
  ui::Text* title = ui::AddText(&card->gameObject(), "BannerTitle", "", {ui::Anchor::Top, {0, 12}, {800, 60}}, 44);
  title->color = Color(1.0f, 0.62f, 0.25f, 1);
  title->bold = true;
  title->shadowColor = Color(0.02f, 0.01f, 0.02f, 0.8f);
  ui::Text* goal = ui::AddText(&card->gameObject(), "BannerGoal", "", {ui::Anchor::Top, {0, 76}, {800, 40}}, 26);
  goal->color = Color(0.93f, 0.88f, 0.78f, 1);
  // Only the card is hidden; the behaviour sits on the canvas root, so its Update can bring the
  // card back.
  card->gameObject().SetActive(false);
  return root->AddComponent<LevelBanner>();
}

void AddGoalProgress(GameObject* hudCanvas) {
  ui::Text* t = ui::AddText(hudCanvas, "GoalProgress", "", {ui::Anchor::Top, {0, 70}, {520, 30}}, 22);
  t->color = Color(1.0f, 0.9f, 0.7f, 1);
  t->bold = true;
  t->shadowColor = Color(0.02f, 0.01f, 0.02f, 0.9f);  // readable with the moon behind it
  // The behaviour looks for a Text on its own object, so it goes on the label and not on the
  // canvas.
  t->gameObject().AddComponent<GoalProgressText>();
}
