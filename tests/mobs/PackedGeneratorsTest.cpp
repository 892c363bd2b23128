// A level packed with generators, played headless: 90 lines of 90 skull generators (and the same
// with king skulls and fire generators) must play on at the pace of any level, its monsters
// each at their own cell, and its trigger contacts must not grow from tick to tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/physics/Physics.h"
#include "game/PlayFixture.h"
#include "game/Replay.h"
#include "mobs/Ball.h"
#include "mobs/Skulls.h"

namespace {

struct Packed {
  const char* letter;
  size_t (*count)(const MapState&);
};
void PrintTo(const Packed& p, std::ostream* os) { *os << '"' << p.letter << '"'; }

class PackedGenerators : public ::testing::TestWithParam<Packed> {
 protected:
  void SetUp() override { ClearReplayState(); }
  void TearDown() override { ClearReplayState(); }
};

TEST_P(PackedGenerators, PlayOnWithoutTheirContactsGrowing) {
  const Packed& p = GetParam();
  std::string text;
  for (int row = 0; row < 90; ++row) text += std::string(90, p.letter[0]) + "\n";
  ReplayOptions o;
  o.levelText = text;
  o.ticks = 40;
  size_t contactsAt20 = 0, collidersAt20 = 0, mostContacts = 0;
  o.afterTick = [&](int64_t tick) {
    mostContacts = std::max(mostContacts, ck::Physics::ContactCount());
    if (tick == 20) {
      contactsAt20 = ck::Physics::ContactCount();
      collidersAt20 = ck::Physics::ColliderCount();
    }
  };
  RunReplay(o);
  ASSERT_TRUE(MapLoad::gMapState);
  EXPECT_EQ(p.count(*MapLoad::gMapState), 90u * 90u) << p.letter;
  // A generator at each cell: no monster's trigger reaches a neighbour's, so the contacts are
  // the few around the wizard, never the monsters touching one another.
  EXPECT_LT(mostContacts, 50u) << p.letter;
  EXPECT_EQ(ck::Physics::ContactCount(), contactsAt20) << p.letter;
  EXPECT_EQ(ck::Physics::ColliderCount(), collidersAt20) << p.letter;
  EXPECT_NE(DumpState().find("\"mode\": \"Playing\""), std::string::npos) << p.letter;
}

INSTANTIATE_TEST_SUITE_P(Letters, PackedGenerators,
                         ::testing::Values(Packed{"l", [](const MapState& s) { return s._skull.size(); }},
                                           Packed{"L", [](const MapState& s) { return s._skull.size(); }},
                                           Packed{",", [](const MapState& s) { return s._Ball.size(); }}),
                         [](const ::testing::TestParamInfo<Packed>& info) {
                           return std::string(info.param.letter[0] == ','   ? "FireGenerators"
                                              : info.param.letter[0] == 'L' ? "BlueSkulls"
                                                                            : "Skulls");
                         });

}  // namespace
