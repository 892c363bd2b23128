// The monsters of a parsed level into the world state: the wizard's start and one monster per
// generator cell, appended to its kind's list in reading order; and what the monsters ask of
// the world state (MobWorld).
#include "game/HurtCue.h"
#include "game/MapState.h"
#include "game/SimpleBall.h"
#include "game/Wizard.h"
#include "mobs/Ball.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"
#include "world/Level.h"

namespace {

// Hands the monster its own position in the list as the last constructor argument, taken before
// the push: the third acid cell gets index 2. FindMob counts the same way, so removing or
// reordering entries would make stored indexes point at other monsters.
template <typename T, typename... Args>
void Append(std::vector<std::shared_ptr<T>>& list, Args&&... args) {
  const int index = static_cast<int>(list.size());
  list.push_back(std::make_shared<T>(std::forward<Args>(args)..., index));
}

}  // namespace

// Only adds to the lists; BuildNew empties them first. A level without a start cell leaves the
// wizard's start as it was.
void MapState::Populate(const Level& level) {
  if (level.startPosition && _wizard) _wizard->SetStart(*level.startPosition);
  for (const SpawnRecord& s : level.spawns) {
    const ck::Vector2 start(static_cast<float>(s.x), static_cast<float>(s.y));
    switch (s.kind) {
      case MobKind::Acid:
        Append(_acid, *this, start, s.height);
        break;
      case MobKind::Boss:
        Append(_Boss, *this, start, s.height);
        break;
      case MobKind::Spider:
        Append(_spider, *this, start, s.height);
        break;
      case MobKind::Skull:
        Append(_skull, *this, start, s.height);
        break;
      case MobKind::SpiderKing:
        Append(_spiderKing, *this, start, s.height);
        break;
      case MobKind::Knight:
        Append(_knight, *this, start, s.height);
        break;
      case MobKind::SmallSkull:
        Append(_smallskull, *this, start, s.height);
        break;
      case MobKind::KingSkull:
        Append(_KingSkull, *this, start, s.height);
        break;
      case MobKind::Ball:
        Append(_Ball, *this, start, s.height);
        break;
    }
  }
}

namespace {

// A negative index or one past the end gives null: with three monsters, 0 to 2 are valid. The list
// keeps ownership, so the pointer lasts only as long as the monster does.
template <typename T>
IMob* At(const std::vector<std::shared_ptr<T>>& list, int i) {
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<size_t>(i)].get();
}

}  // namespace

// The letter chooses the list and the index counts within it, so 'A' 0 and 'K' 0 are two different
// monsters. The letters are not always initials: 'K' is the skull, 'Q' the king skull and 'N' the
// knight.
IMob* MapState::FindMob(char letter, int index) const {
  switch (letter) {
    case 'A':
      return At(_acid, index);
    case 'B':
      return At(_Ball, index);
    case 'M':
      return At(_smallskull, index);
    case 'O':
      return At(_spiderKing, index);
    case 'N':
      return At(_knight, index);
    case 'K':
      return At(_skull, index);
    case 'Q':
      return At(_KingSkull, index);
    case 'S':
      return At(_spider, index);
    case 'X':
      return At(_Boss, index);
    default:
      return nullptr;
  }
}

// Without a wizard, out keeps whatever the caller had in it.
bool MapState::WizardPosition(ck::Vector2& out) const {
  if (!_wizard) return false;
  out = _wizard->mapPosition;
  return true;
}

ck::GameObject* MapState::WizardBody() const { return _wizard ? _wizard->_go.get() : nullptr; }

void MapState::HurtWizard(int damage) {
  if (_wizard) _wizard->Hit(damage);
}

// The direction is noted before the hit lands, so it is already there for whatever Hit sets off.
void MapState::HurtWizardFrom(int damage, const ck::Vector2& from) {
  if (!_wizard) return;
  hurtcue::NoteBlowFrom(from);
  _wizard->Hit(damage);
}

void MapState::WizardRoar() {
  if (_wizard) _wizard->Roar();
}

// The pool also holds idle fireballs, so its size says nothing here; only entries in state 1 or 2
// count.
int MapState::ShotsInFlight() const {
  int n = 0;
  for (const auto& b : _simpleBall)
    if (b && (b->wobject_on() == 1 || b->wobject_on() == 2)) ++n;
  return n;
}
