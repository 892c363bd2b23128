// The monsters of a parsed level into the world state: the wizard's start and one monster per
// generator cell, appended to its kind's list in reading order.
#include "game/MapState.h"
#include "game/Wizard.h"
#include "mobs/Ball.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"
#include "world/Level.h"

namespace {

template <typename T, typename... Args>
void Append(std::vector<std::shared_ptr<T>>& list, Args&&... args) {
  const int index = static_cast<int>(list.size());
  list.push_back(std::make_shared<T>(std::forward<Args>(args)..., index));
}

}  // namespace

void MapState::Populate(const Level& level) {
  const std::shared_ptr<Wizard>& wizard = _wizard;
  const std::shared_ptr<GameScreen>& screen = _gameScreen;
  const std::shared_ptr<Map>& map = _map;
  if (level.startPosition && wizard) wizard->SetStart(*level.startPosition);
  for (const SpawnRecord& s : level.spawns) {
    const ck::Vector2 start(static_cast<float>(s.x), static_cast<float>(s.y));
    FireList* fire = &_fire;
    switch (s.kind) {
      case MobKind::Acid:
        Append(_acid, map, screen, start, wizard, fire, s.height);
        break;
      case MobKind::Boss:
        Append(_Boss, map, screen, start, fire, s.height);
        break;
      case MobKind::Spider:
        Append(_spider, screen, start, fire, s.height);
        break;
      case MobKind::Skull:
        Append(_skull, map, screen, start, fire, s.height);
        break;
      case MobKind::SpiderKing:
        Append(_spiderKing, map, screen, start, fire, s.height);
        break;
      case MobKind::Knight:
        Append(_knight, map, screen, start, fire, s.height);
        break;
      case MobKind::SmallSkull:
        Append(_smallskull, map, screen, start, wizard, fire, s.height);
        break;
      case MobKind::KingSkull:
        Append(_KingSkull, map, screen, start, wizard, fire, s.height);
        break;
      case MobKind::Ball:
        Append(_Ball, screen, start, fire, s.height);
        break;
    }
  }
}
