// Loading a level into the world state: the parse, the wizard's start and one monster per
// generator cell, appended to its kind's list in reading order.
#include <istream>
#include <iterator>

#include "game/Wizard.h"
#include "mobs/Ball.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"
#include "world/Level.h"

namespace {

// Bundles the caller's objects by reference for one call of Populate and owns nothing. It is
// filled by position, so the order of the members must match the braces in both Load methods.
struct Targets {
  const std::shared_ptr<Wizard>& wizard;
  const std::shared_ptr<GameScreen>& gameScreen;
  const std::shared_ptr<Map>& map;
  Level::List<Acid>& acid;
  Level::List<Spider>& spider;
  Level::List<Fire>& fire;
  Level::List<Skull>& skull;
  Level::List<SpiderKing>& spiderKing;
  Level::List<SmallSkull>& smallSkull;
  Level::List<Ball>& ball;
  Level::List<Knight>& knight;
  Level::List<KingSkull>& kingSkull;
  Level::List<Boss>& boss;
};

// Passes the new monster its own place in the list as the last constructor argument. The size is
// read before the push, so the first monster gets 0 and the third gets 2.
template <typename T, typename... Args>
void Append(Level::List<T>& list, Args&&... args) {
  const int index = static_cast<int>(list.size());
  list.push_back(std::make_shared<T>(std::forward<Args>(args)..., index));
}

// Reads startPosition and spawns, so the level must be parsed before. The lists are appended to
// and not cleared: what they held before stays, and the new indices go on from there.
void Populate(const Level& level, const Targets& t) {
  // Without a start in the level, or without a wizard, the start is left alone and the monsters
  // are still made.
  if (level.startPosition && t.wizard) t.wizard->SetStart(*level.startPosition);
  for (const SpawnRecord& s : level.spawns) {
    const ck::Vector2 start(static_cast<float>(s.x), static_cast<float>(s.y));
    // Monsters receive the address of the caller's fire list, not a copy of it.
    FireList* fire = &t.fire;
    // The argument lists differ by kind: Acid, SmallSkull and KingSkull also take the wizard,
    // while Spider and Ball take no map.
    switch (s.kind) {
      case MobKind::Acid: Append(t.acid, t.map, t.gameScreen, start, t.wizard, fire, s.height); break;
      case MobKind::Boss: Append(t.boss, t.map, t.gameScreen, start, fire, s.height); break;
      case MobKind::Spider: Append(t.spider, t.gameScreen, start, fire, s.height); break;
      case MobKind::Skull: Append(t.skull, t.map, t.gameScreen, start, fire, s.height); break;
      case MobKind::SpiderKing: Append(t.spiderKing, t.map, t.gameScreen, start, fire, s.height); break;
      case MobKind::Knight: Append(t.knight, t.map, t.gameScreen, start, fire, s.height); break;
      case MobKind::SmallSkull: Append(t.smallSkull, t.map, t.gameScreen, start, t.wizard, fire, s.height); break;
      case MobKind::KingSkull: Append(t.kingSkull, t.map, t.gameScreen, start, t.wizard, fire, s.height); break;
      case MobKind::Ball: Append(t.ball, t.gameScreen, start, fire, s.height); break;
    }
  }
}

}  // namespace

// Reads the stream from its current position to its end. The level index is not used.
void Level::Load(std::istream& fileStream, int /*levelIndex*/, const std::shared_ptr<Wizard>& wizard,
                 const std::shared_ptr<GameScreen>& gameScreen, const std::shared_ptr<Map>& map, List<Acid>& listAcid,
                 List<Spider>& listSpider, List<Fire>& fire, List<Skull>& listSkull, List<SpiderKing>& listSpiderKing,
                 List<SmallSkull>& listSmallSkull, List<Ball>& listBall, List<Knight>& listKnight,
                 List<KingSkull>& listKingSkull, List<Boss>& listBoss) {
  const std::string text((std::istreambuf_iterator<char>(fileStream)), std::istreambuf_iterator<char>());
  ParseFile(text);
  Populate(*this, {wizard, gameScreen, map, listAcid, listSpider, fire, listSkull, listSpiderKing, listSmallSkull,
                   listBall, listKnight, listKingSkull, listBoss});
}

// Differs from the stream form only in the parser: the text is read as a custom map, and the
// monsters are then placed the same way.
void Level::Load(const std::string& mapData, int /*levelIndex*/, const std::shared_ptr<Wizard>& wizard,
                 const std::shared_ptr<GameScreen>& gameScreen, const std::shared_ptr<Map>& map, List<Acid>& listAcid,
                 List<Spider>& listSpider, List<Fire>& fire, List<Skull>& listSkull, List<SpiderKing>& listSpiderKing,
                 List<SmallSkull>& listSmallSkull, List<Ball>& listBall, List<Knight>& listKnight,
                 List<KingSkull>& listKingSkull, List<Boss>& listBoss) {
  ParseCustomMap(mapData);
  Populate(*this, {wizard, gameScreen, map, listAcid, listSpider, fire, listSkull, listSpiderKing, listSmallSkull,
                   listBall, listKnight, listKingSkull, listBoss});
}
