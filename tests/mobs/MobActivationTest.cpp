// The activation protocol and the shared steps of the monsters, through the game tick's walk of
// the lists on small levels: waking by distance, the fade-in's timing, strikes and their
// contacts, the colour flash, death, the respawn countdowns, "W" levels, the contact behaviour.
#include <gtest/gtest.h>

#include "MobFixture.h"
#include "effects/ParticlePresets.h"
#include "engine/core/Random.h"
#include "engine/scene/Particles.h"
#include "game/Fire.h"

namespace {

using ck::Vector2;
using ck::Vector3;
using mobfixture::Mobs;

class MobActivation : public Mobs {
 protected:
  // A clean world for the next case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }
};

TEST_F(MobActivation, AWaitingMonsterWakesWithin200UnitsAndFadesInOnEveryThirdTick) {
  struct Case {
    float distance;
    bool wakes;
  };
  // The distance is truncated: 200.9 is within 200.
  for (const Case c : {Case{205, false}, Case{201, false}, Case{200.9f, true}, Case{200, true}}) {
    SCOPED_TRACE(c.distance);
    Fresh();
    Spawn({"", "", "", "", "", "          a"});
    Acid& acid = *state()._acid.at(0);
    PutWizard(acid.ordMapPosition.x + c.distance, acid.ordMapPosition.y);
    Tick();
    if (!c.wakes) {
      Tick(50);
      EXPECT_EQ(acid.wobject_on(), 2);
      EXPECT_FALSE(acid.ActiveItem);
      EXPECT_FALSE(acid._go->activeSelf());
      continue;
    }
    // It starts on this tick (6, counted down to 5 at once) and shows itself, transparent.
    EXPECT_EQ(acid.wobject_on(), 5);
    EXPECT_TRUE(acid.ActiveItem);
    EXPECT_TRUE(acid._go->activeSelf());
    EXPECT_FLOAT_EQ(BodyColour(acid).a, 0.0f);
    Tick(2);
    EXPECT_EQ(acid.wobject_on(), 3);
    Tick();  // the first fade step, three ticks after the start
    EXPECT_FLOAT_EQ(BodyColour(acid).a, 0.0f);
    EXPECT_NEAR(acid._fade, 0.1f, 1e-6f);
    Tick(29);
    EXPECT_NE(acid.wobject_on(), 1);
    EXPECT_NEAR(BodyColour(acid).a, 0.9f, 1e-5f);
    Tick();  // thirty ticks after the first step it is opaque and active
    EXPECT_EQ(acid.wobject_on(), 1);
    EXPECT_EQ(BodyColour(acid), mobfixture::kBodyColour);
    // Its eyes (layer 13) were never faded.
    EXPECT_EQ(acid._model->FindChild("Eyes")->GetComponent<ck::MeshRenderer>()->sharedMaterial->color.a, 1.0f);
  }
}

TEST_F(MobActivation, AMonsterOnAPlainFloorOfRowZeroNeverWakes) {
  // The floor test reads the grid at the scene-plane values themselves: row 0, column x / 16.
  Spawn({"ffff", "", "", "", "", "  a"});
  Acid& acid = *state()._acid.at(0);
  PutWizard(acid.ordMapPosition.x, acid.ordMapPosition.y);
  Tick(5);
  EXPECT_EQ(acid.wobject_on(), -1);
  EXPECT_FALSE(acid._go->activeSelf());
}

TEST_F(MobActivation, KilledMonstersSinkAndComeBackAfterTheirCountdowns) {
  struct Case {
    const char* row;
    int backAfter;  // ticks from the reset to waiting at the generator
  };
  for (const Case c : {Case{"   a", 394}, Case{"   r", 994}, Case{"   t", 394}}) {
    SCOPED_TRACE(c.row);
    Fresh();
    Spawn({"", "", "", "", "", c.row});
    MobCommon* m = !state()._acid.empty()        ? static_cast<MobCommon*>(state()._acid[0].get())
                   : !state()._KingSkull.empty() ? static_cast<MobCommon*>(state()._KingSkull[0].get())
                                                 : static_cast<MobCommon*>(state()._smallskull[0].get());
    PutWizard(m->ordMapPosition.x + 30, m->ordMapPosition.y);
    ASSERT_GT(Wake(*m), 0);
    const float y0 = m->_go->transform().localPosition().y;
    m->Hit(1000);
    EXPECT_EQ(m->_go->layer(), kLayerDyingMob);
    const int dying = m->_death;
    Tick(dying);
    EXPECT_EQ(m->_death, 0);
    EXPECT_LT(m->_go->transform().localPosition().y, y0 - 1.0f);  // sunk into the floor
    // The wizard walks off, so the monster stays put once it is back.
    PutWizard(m->ordMapPosition.x + 1000, m->ordMapPosition.y);
    Tick();  // the reset
    EXPECT_GT(m->wobject_on(), 7);
    EXPECT_FALSE(m->_go->activeSelf());
    EXPECT_EQ(m->_go->layer(), kLayerMob);
    EXPECT_EQ(m->lv, m->traits().life);
    Tick(c.backAfter - 1);
    EXPECT_EQ(m->wobject_on(), 7);
    Tick();
    EXPECT_EQ(m->wobject_on(), 2);
    EXPECT_EQ(m->mapPosition, m->ordMapPosition);
    // Once the wizard is near again it fades in from its generator.
    PutWizard(m->ordMapPosition.x + 30, m->ordMapPosition.y);
    Tick();
    EXPECT_EQ(m->wobject_on(), 5);
    EXPECT_NEAR(m->_go->transform().localPosition().y, -2.5f, 1e-4f);
  }
}

TEST_F(MobActivation, InAWLevelTheDeadStayWhereTheyFell) {
  Spawn({"", "", "", "", "", "   a"});
  state().currentleveltype = "W";
  Acid& acid = *state()._acid.at(0);
  PutWizard(acid.ordMapPosition.x + 30, acid.ordMapPosition.y);
  ASSERT_GT(Wake(acid), 0);
  acid.Hit(5);
  Tick(GameScreen::stopWait);
  const Vector3 lying = acid._go->transform().localPosition();
  Tick(1200);
  EXPECT_EQ(acid.wobject_on(), 1);
  EXPECT_LE(acid.lv, 0);
  EXPECT_EQ(acid._go->transform().localPosition(), lying);
  EXPECT_EQ(state().mobCount, 1);
}

TEST_F(MobActivation, AMonsterStrikesOnlyWithBothContactFlagsAndLeavingCancelsTheBlow) {
  Spawn({"", "", "", "", "", "   a"});
  Acid& acid = *state()._acid.at(0);
  PutWizard(acid.ordMapPosition.x, acid.ordMapPosition.y);  // on the spot: it does not walk
  ASSERT_GT(Wake(acid), 0);

  // Inside its volume but never run into: no strike, however long.
  acid.TouchingWiz = true;
  Tick(200);
  EXPECT_EQ(state()._lv, 50);
  EXPECT_EQ(acid._hit, 0);

  // Run into as well: the blow lands 2 x stopWait - 1 ticks after the attack starts.
  acid.AttackWiz = true;
  Tick();
  EXPECT_EQ(acid._hit, 2 * GameScreen::stopWait);
  EXPECT_TRUE(acid._anim->IsPlaying("Attack1h1"));
  Tick(2 * GameScreen::stopWait - 2);
  EXPECT_EQ(state()._lv, 50);
  Tick();
  EXPECT_EQ(state()._lv, 40);
  EXPECT_EQ(acid._stop, GameScreen::stopWait);

  // The countdown runs out on the next tick, then the next attack starts; the wizard leaves the
  // volume half way and the blow is skipped.
  Tick(2);
  ASSERT_EQ(acid._hit, 2 * GameScreen::stopWait);
  Tick(10);
  MobController* contacts = acid._go->GetComponent<MobController>();
  ck::GameObject* wizard = ck::GameObject::Create("Wizard");
  auto* capsule = wizard->AddComponent<ck::CharacterController>();
  contacts->OnTriggerExit(*capsule);
  EXPECT_FALSE(acid.TouchingWiz);
  EXPECT_FALSE(acid.AttackWiz);
  Tick(2 * GameScreen::stopWait);
  EXPECT_EQ(state()._lv, 40);
  EXPECT_EQ(acid._hit, 0);
}

TEST_F(MobActivation, TwoWoundsThreeTicksApartLeaveTheMonsterRedUntilFiveTicksAfterTheSecond) {
  Spawn({"", "", "", "", "", "   r", "", "", "", "", "", "", "", "", "", "   r"});
  KingSkull& king = *state()._KingSkull.at(0);
  KingSkull& other = *state()._KingSkull.at(1);
  PutWizard(king.ordMapPosition.x, king.ordMapPosition.y);
  ASSERT_GT(Wake(king), 0);
  Tick(40);
  king.Hit(1);
  EXPECT_EQ(BodyColour(king), ck::Color(1, 0, 0, 1));
  Tick(3);
  king.Hit(1);
  Tick(4);
  EXPECT_EQ(BodyColour(king), ck::Color(1, 0, 0, 1));
  EXPECT_NE(BodyColour(other), ck::Color(1, 0, 0, 1));  // each monster has a colour of its own
  Tick();
  EXPECT_EQ(BodyColour(king), mobfixture::kBodyColour);
  // The bar shows what is left, and is full again after the reset.
  king.Hit(48);
  EXPECT_FLOAT_EQ(king._healthBar->value(), 30.0f);
  EXPECT_FLOAT_EQ(king._healthBar->maxValue, 80.0f);
  king.Hit(30);
  Tick(GameScreen::stopWait + 1);
  EXPECT_FLOAT_EQ(king._healthBar->value(), 80.0f);
}

TEST_F(MobActivation, KillsCreditTheirScoreAndCount) {
  struct Case {
    const char* row;
    int score, kills;
  };
  for (const Case c :
       {Case{"   a", 1, 1}, Case{"   t", 1, 1}, Case{"   r", 20, 1}, Case{"   l", 5, 0}, Case{"   ,", 2, 1}}) {
    SCOPED_TRACE(c.row);
    Fresh();
    Spawn({"", "", "", "", "", c.row});
    IMob* mob = state().FindMob(c.row[3] == 'a'   ? 'A'
                                : c.row[3] == 't' ? 'M'
                                : c.row[3] == 'r' ? 'Q'
                                : c.row[3] == 'l' ? 'K'
                                                  : 'B',
                                0);
    ASSERT_NE(mob, nullptr);
    auto& m = dynamic_cast<MobCommon&>(*mob);
    PutWizard(m.ordMapPosition.x + 30, m.ordMapPosition.y);
    ASSERT_GT(Wake(m), 0);
    m.Hit(100);
    EXPECT_EQ(state()._score, c.score);
    EXPECT_EQ(state().mobCount, c.kills);
  }
}

TEST_F(MobActivation, TheContactBehaviourKnowsOnlyTheMeleeKindsByName) {
  std::vector<std::string> rows(6, "");
  rows.push_back("llll");
  rows.push_back("iiiiiiiiiiiii");
  Spawn(rows);
  ASSERT_EQ(state()._skull.size(), 4u);
  ASSERT_EQ(state()._spider.size(), 13u);
  MobController* onSkull = state()._skull[3]->_go->GetComponent<MobController>();
  ASSERT_NE(onSkull, nullptr);
  EXPECT_EQ(onSkull->Mob(), nullptr);
  EXPECT_TRUE(onSkull->_MobType.empty());
  MobController* onSpider = state()._spider[12]->_go->GetComponent<MobController>();
  EXPECT_EQ(onSpider->_MobType, "S");
  EXPECT_EQ(onSpider->_MobIndex, 12);
  EXPECT_EQ(onSpider->Mob(), state()._spider[12].get());

  // The wizard's capsule entering the spider's volume, and a controller hit while it moves.
  ck::GameObject* wizard = ck::GameObject::Create("Wizard");
  auto* capsule = wizard->AddComponent<ck::CharacterController>();
  onSpider->OnTriggerEnter(*capsule);
  EXPECT_TRUE(state()._spider[12]->TouchingWiz);
  EXPECT_FALSE(state()._spider[12]->AttackWiz);
  ck::ControllerColliderHit hit;
  hit.gameObject = wizard;
  onSpider->OnControllerColliderHit(hit);
  EXPECT_TRUE(state()._spider[12]->AttackWiz);
  onSkull->OnTriggerEnter(*capsule);
  EXPECT_FALSE(state()._skull[3]->TouchingWiz);

  struct Name {
    const char* name;
    bool known;
    int index;
  };
  for (const Name n : {Name{"MobA7", true, 7}, Name{"MobX0", true, 0}, Name{"MobK3", false, -1},
                       Name{"MobB1", false, -1}, Name{"Wizard", false, -1}, Name{"Mob", false, -1}}) {
    std::string type;
    int index = 0;
    EXPECT_EQ(MobController::ParseName(n.name, type, index), n.known) << n.name;
    EXPECT_EQ(index, n.index) << n.name;
  }
}

TEST_F(MobActivation, ATriggerAMonsterWalksIntoShowsWhatItGuardsAndIsSpent) {
  Spawn({"", "", "", "", "", "   a"});
  ck::GameObject* parent = ck::GameObject::Create("Piece");
  ck::GameObject* first = fixture::Child(*parent, "Child");
  ck::GameObject* last = fixture::Child(*parent, "Child");
  first->SetActive(false);
  last->SetActive(false);
  ck::GameObject* trigger = fixture::Child(*parent, "TriggerDoor");
  auto* box = trigger->AddComponent<ck::BoxCollider>();
  box->isTrigger = true;
  state()._acid[0]->_go->GetComponent<MobController>()->OnTriggerEnter(*box);
  EXPECT_TRUE(last->activeSelf());
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(trigger->activeSelf());
}

TEST_F(MobActivation, AChaserWalksOnlyAlongTheAxisItIsOffAndWaitsWhenItHasArrived) {
  Spawn({"", "", "", "", "", "   r", "", "", "", "", "", "", "", "", "", "   a"});
  KingSkull& king = *state()._KingSkull.at(0);
  PutWizard(king.ordMapPosition.x + 0.5f, king.ordMapPosition.y - 20);
  ASSERT_GT(Wake(king), 0);
  const Vector2 from = king.mapPosition;
  Tick(50);
  // The wizard lies 20 units down scene z, within a unit across: it walks straight down.
  EXPECT_EQ(king.direction, Vector2(0, 1));
  EXPECT_NEAR(king.mapPosition.x, from.x, 1e-4f);
  EXPECT_NEAR(king.mapPosition.y, from.y - 50.0f / 50.0f, 0.05f);  // 1/50 of a unit a tick
  EXPECT_TRUE(king._anim->IsPlaying("Walk"));

  Acid& acid = *state()._acid.at(0);
  PutWizard(acid.ordMapPosition.x + 0.5f, acid.ordMapPosition.y + 0.5f);
  ASSERT_GT(Wake(acid), 0);  // its first update runs on the tick it becomes active
  EXPECT_EQ(acid.direction, Vector2(0, 0));
  EXPECT_TRUE(acid._anim->IsPlaying("Idle1"));
  EXPECT_EQ(acid._stop, GameScreen::stopWait);
}

TEST_F(MobActivation, TheModelTurnsTowardTheHeadingOfItsDirection) {
  struct Case {
    Vector2 d;
    float yawDeg;
  };
  for (const Case c :
       {Case{{1, -1}, 45}, Case{{1, 0}, 90}, Case{{1, 1}, 135}, Case{{0, 1}, 180}, Case{{-1, 1}, 225},
        Case{{-1, 0}, 270}, Case{{-1, -1}, 315}, Case{{0, -1}, 360}, Case{{0, 0}, 0}, Case{{0.5f, 0}, 0}})
    EXPECT_NEAR(MobCommon::HeadingYaw(c.d) * ck::kRad2Deg, c.yawDeg, 1e-3f) << c.d.x << "," << c.d.y;
  // Facing the heading, a model looks the way it goes: (1, 0) is along +x.
  const ck::Quaternion q = ck::AngleAxis(MobCommon::HeadingYaw({1, 0}) * ck::kRad2Deg, Vector3(0, 1, 0));
  const Vector3 f = q * Vector3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-5f);
  EXPECT_NEAR(f.z, 0, 1e-5f);
}

TEST_F(MobActivation, ADyingMonsterOnLayer12LetsEverythingThrough) {
  Spawn({"", "", "", "", "", "   a"});
  Acid& acid = *state()._acid.at(0);
  PutWizard(acid.ordMapPosition.x + 30, acid.ordMapPosition.y);
  ASSERT_GT(Wake(acid), 0);
  // A body flying at a fireball's height straight through the monster.
  auto flyThrough = [&] {
    ck::GameObject* shot = ck::GameObject::Create("Fire00");
    auto* c = shot->AddComponent<ck::CharacterController>();
    c->radius = 0.2f;
    c->height = 0.4f;
    c->SetShapeChanged();
    const Vector3 at = acid._go->transform().position();
    shot->transform().SetPosition(Vector3(at.x - 3, -3.25f, at.z));
    const ck::CollisionFlags f = c->Move(Vector3(6, 0, 0));
    ck::GameObject::DestroyImmediate(shot);
    return ck::HasFlag(f, ck::CollisionFlags::Sides);
  };
  EXPECT_TRUE(flyThrough());
  acid.Hit(3);
  ASSERT_EQ(acid._go->layer(), kLayerDyingMob);
  EXPECT_FALSE(flyThrough());
  EXPECT_EQ(state()._score, 1);
  EXPECT_EQ(state().mobCount, 1);
}

TEST_F(MobActivation, AWizardFireballFliesThroughADyingMonsterSoItsKillIsCreditedOnce) {
  // Fireballs with a body each, as the content makes them.
  for (int k = 1; k <= 4; ++k)
    ck::Resources::RegisterPrefab("Prefabs/Fire" + std::to_string(k), [](ck::GameObject& root) {
      auto* c = root.AddComponent<ck::CharacterController>();
      c->radius = 0.2f;
      c->height = 0.4f;
      c->stepOffset = 0.1f;
      fixture::Child(root, "Model", "Model");
    });
  state()._gameScreen->Init("");
  state()._gameScreen->CopyToStatic();
  Fire::MakePool(state());
  state()._firef = 3;  // one fireball kills an acid monster
  Spawn({"", "", "", "", "", "   a"});
  Acid& acid = *state()._acid.at(0);
  PutWizard(acid.ordMapPosition.x - 40, acid.ordMapPosition.y);
  ASSERT_GT(Wake(acid), 0);
  const Vector2 at = acid.mapPosition;
  auto shoot = [&](float from) {
    EXPECT_TRUE(Fire::Launch(state()._fire, Fire::kMaxShots, Vector2(at.x - from, at.y), 100, Vector3(1, 0, 0)));
    for (auto& f : state()._fire)
      if (f->wobject_on() == 1) return f.get();
    return static_cast<Fire*>(nullptr);
  };
  Fire* first = shoot(8);
  ASSERT_NE(first, nullptr);
  ASSERT_GT(TicksUntil([&] { return acid.lv <= 0; }, 60), 0);
  EXPECT_EQ(first->wobject_on(), 3);  // it burst on the monster
  ASSERT_EQ(acid._go->layer(), kLayerDyingMob);
  const int dying = acid._death;

  // A second fireball at once, while the monster sinks: it flies on through it.
  Fire* second = shoot(2);
  ASSERT_NE(second, nullptr);
  Tick(16);
  EXPECT_EQ(second->wobject_on(), 1);
  EXPECT_GT(second->mapPosition.x, at.x + 1);
  EXPECT_EQ(acid.lv, 0);
  EXPECT_EQ(acid._death, dying - 16);
  EXPECT_EQ(state()._score, 1);
  EXPECT_EQ(state().mobCount, 1);
}

}  // namespace

// A monster that falls leaves a puff of dark embers where it fell.
TEST_F(MobActivation, AFallenMonsterLeavesAPuffOfEmbers) {
  RegisterParticlePresets();
  Spawn({"", "", "", "", "", "   a"});
  Acid& acid = *state()._acid.at(0);
  PutWizard(acid.ordMapPosition.x + 30, acid.ordMapPosition.y);
  ASSERT_GT(Wake(acid), 0);
  EXPECT_TRUE(ck::ParticleEmitter::All().empty());
  const ck::Vector3 where = acid._go->transform().position();
  acid.Hit(1000);
  ASSERT_EQ(ck::ParticleEmitter::All().size(), 1u);
  const ck::ParticleEmitter& puff = *ck::ParticleEmitter::All()[0];
  EXPECT_EQ(static_cast<int>(puff.particles().size()), ck::ParticlePresets::Find("MonsterDeath")->burst);
  EXPECT_LT(glm::length(puff.transform().position() - where), 1e-4f);
}
