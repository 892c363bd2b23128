// Spiders and spider kings on small levels: the first direction before and after a respawn, a
// new axis when blocked, the strike, the king's guard around its home, its turn table and its
// health bar.
#include <gtest/gtest.h>

#include "MeleeFixture.h"

namespace {

using ck::Vector2;
using melee::Melee;

class Spiders : public Melee {};

TEST_F(Spiders, ASpiderSetsOffAlongTheRowAxisFirstAndAlongXAfterARespawn) {
  Spawn({"", "", "", "", "", "          i"});
  Spider& s = *state()._spider.at(0);
  Woken(s);  // its first active tick has run
  EXPECT_EQ(s.direction.x, 0.0f);
  EXPECT_EQ(std::abs(s.direction.y), 1.0f);
  // Killed and back: the put faced it along x.
  s.Hit(5);
  EXPECT_EQ(s._go->layer(), kLayerDyingMob);
  ASSERT_GT(TicksUntil([&] { return s.wobject_on() == 2; }, 600), 0);
  EXPECT_EQ(s.direction, Vector2(1, 0));
  EXPECT_GT(Wake(s), 0);
  EXPECT_EQ(s.direction.y, 0.0f);
  EXPECT_EQ(s.direction.x, 1.0f);
}

TEST_F(Spiders, ABlockedSpiderWaitsThenLeavesAlongEitherAxisAtRandom) {
  int alongX = 0, alongRows = 0;
  for (int run = 0; run < 12; ++run) {
    SCOPED_TRACE(run);
    Fresh();
    Spawn({"", "", "", "", "", "          i"});
    Spider& s = Woken(*state()._spider.at(0));
    s.direction = {1, 0};
    Wall({s.mapPosition.x + 3, s.mapPosition.y});
    ASSERT_GT(TicksUntil([&] { return s._stop == GameScreen::stopWait; }, 100), 0);
    const Vector2 turned = s.direction;
    EXPECT_EQ(std::abs(turned.x) + std::abs(turned.y), 1.0f);
    (turned.x != 0 ? alongX : alongRows) += 1;
    const Vector2 where = s.mapPosition;
    Tick(GameScreen::stopWait);
    EXPECT_EQ(s.mapPosition, where);  // it waits
  }
  EXPECT_GT(alongX, 0);
  EXPECT_GT(alongRows, 0);
}

TEST_F(Spiders, ASpiderBitesOnlyAWizardWhoRanIntoIt) {
  Spawn({"", "", "", "", "", "          i"});
  Spider& s = Woken(*state()._spider.at(0));
  state()._lv = 50;
  s.SetTouchingWiz(true);
  Tick(100);
  EXPECT_EQ(state()._lv, 50);
  s.SetAttackWiz(true);
  EXPECT_EQ(TicksUntil([&] { return state()._lv < 50; }, 100), 2 * GameScreen::stopWait);
  EXPECT_EQ(state()._lv, 40);
}

TEST_F(Spiders, TheKingHeadsForAWizardNearItsHomeLateInItsCycle) {
  struct Case {
    float fromHome;
    bool heads;
  };
  for (const Case c : {Case{25, true}, Case{35, false}}) {
    SCOPED_TRACE(c.fromHome);
    Fresh();
    Spawn({"", "", "", "", "", "          k"});
    SpiderKing& king = Woken(*state()._spiderKing.at(0));
    const Vector2 home = king.ordMapPosition;
    // The king has wandered 85 units off along the rows; the wizard stands near its home.
    king._go->transform().SetLocalPosition({home.x, king._go->transform().localPosition().y, home.y - 85});
    king.mapPosition = {home.x, home.y - 85};
    PutWizard(home.x, home.y - c.fromHome);
    king.direction = {1, 0};
    king.distance = 120;
    king._stop = 0;
    Tick();
    // Toward the wizard (up the rows), or on along its line.
    EXPECT_EQ(king.direction, c.heads ? Vector2(0, -1) : Vector2(1, 0));
    EXPECT_EQ(king.distance, 121);
  }
}

TEST_F(Spiders, TheCycleStartsAgainAfter151MovingTicks) {
  Spawn({"", "", "", "", "", "          k"});
  SpiderKing& king = Woken(*state()._spiderKing.at(0));
  king.distance = 150;
  king._stop = 0;
  Tick();
  EXPECT_EQ(king.distance, 151);
  Tick();
  EXPECT_EQ(king.distance, 1);  // reset to 0 before this tick's step
}

TEST_F(Spiders, ABlockedKingTurnsByItsTable) {
  const std::pair<Vector2, Vector2> table[] = {{{-1, 1}, {0, 1}},  {{-1, 0}, {0, 1}}, {{1, 1}, {0, -1}},
                                               {{1, -1}, {0, -1}}, {{0, 1}, {1, 0}},  {{0, -1}, {-1, 0}},
                                               {{0, 0}, {-1, 0}}};
  for (auto [before, after] : table) EXPECT_EQ(SpiderKing::TurnWhenBlocked(before), after);
  // Against a wall heading (1, 1) it turns to (0, -1) and waits.
  Spawn({"", "", "", "", "", "          k"});
  SpiderKing& king = Woken(*state()._spiderKing.at(0));
  Wall({king.mapPosition.x + 4, king.mapPosition.y});
  Wall({king.mapPosition.x, king.mapPosition.y - 4});
  Wall({king.mapPosition.x + 4, king.mapPosition.y - 4});
  king.direction = {1, 1};
  king._stop = 0;
  ASSERT_GT(TicksUntil([&] { return king._stop == GameScreen::stopWait; }, 200), 0);
  EXPECT_EQ(king.direction, Vector2(0, -1));
}

TEST_F(Spiders, TheKingsHealthBarShowsItsLifeAndFillsAgainAfterItsReset) {
  Spawn({"", "", "", "", "", "          k"});
  SpiderKing& king = Woken(*state()._spiderKing.at(0));
  ASSERT_TRUE(king._healthBar);
  EXPECT_EQ(king._healthBar->maxValue, 50.0f);
  king.Hit(20);
  EXPECT_EQ(king._healthBar->value(), 30.0f);
  EXPECT_EQ(BodyColour(king), ck::Color(1, 0, 0, 1));
  king.Hit(30);
  ASSERT_GT(TicksUntil([&] { return king.wobject_on() > 6; }, 100), 0);
  EXPECT_EQ(king._healthBar->value(), 50.0f);
  EXPECT_EQ(king._healthBar->maxValue, 50.0f);
  EXPECT_EQ(king.lv, 50);
}

}  // namespace
