#include "mobs/Spiders.h"

#include "engine/core/Random.h"
#include "engine/ui/UI.h"
#include "world/GameScreen.h"

namespace {
constexpr int kStopWait = GameScreen::stopWait;

// −1 or 1.
float RandomSign() { return static_cast<float>(2 * ck::GameRandom().Range(1, 3) - 3); }
}  // namespace

void Spider::Update() {
  if (DeathStep()) return;
  ColourFlash();
  if (AttackCountdown()) return;
  if (BeginAttack()) return;
  // Fresh from its generator it sets off along the row axis; after a respawn the put has faced
  // it along x.
  if (direction.x == 0 && direction.y == 0) direction = ck::Vector2(0, RandomSign());
  TurnModel();
  if (_stop > 0) {
    --_stop;
    return;
  }
  if (MoveStep(_traits.divisor)) {
    PlayClip(animWalk);
    return;
  }
  // Blocked: a new axis (x half the time), a new sign, and a breath before it goes.
  const int c = ck::GameRandom().Range(1, 5);
  const float s = RandomSign();
  direction = c <= 2 ? ck::Vector2(s, 0) : ck::Vector2(0, s);
  _stop = kStopWait;
  PlayClip(animWalk);
}

ck::Vector2 SpiderKing::TurnWhenBlocked(const ck::Vector2& d) {
  if (d.x == -1) return {0, 1};
  if (d.x == 1) return {0, -1};
  if (d.x == 0 && d.y == 1) return {1, 0};
  return {-1, 0};
}

void SpiderKing::Update() {
  if (DeathStep()) return;
  ColourFlash();
  if (AttackCountdown()) return;
  if (BeginAttack()) return;
  if (direction.x == 0 && direction.y == 0) direction = ck::Vector2(0, RandomSign());
  TurnModel();
  if (_stop > 0) {
    --_stop;
    return;
  }
  // The guard: late in every cycle it heads for a wizard who comes near its home.
  if (distance > 100) {
    if (!GameScreen::OverDistanceFromWiz2(ordMapPosition)) DirectionTowardWizard();
    if (distance > 150) distance = 0;
  }
  const bool moved = MoveStep(_traits.divisor);
  ++distance;
  if (moved) {
    PlayClip("walk");
    return;
  }
  direction = TurnWhenBlocked(direction);
  _stop = kStopWait;
  PlayClip("walk");
}

void SpiderKing::Hit(int damage) {
  lv -= damage;
  if (lv <= 0) {
    Die();
    return;
  }
  if (_healthBar) _healthBar->SetValue(static_cast<float>(lv));
  Wound();
}

void SpiderKing::ShowHealth() {
  if (!_healthBar) return;
  _healthBar->maxValue = static_cast<float>(kLife);
  _healthBar->SetValue(static_cast<float>(kLife));
}
