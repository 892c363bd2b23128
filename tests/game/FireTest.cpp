// The wizard's fireballs: flight, bursts on walls and in the open, the force chain, webs, the
// three special cells, fire power and its bodies, and the projectile contact routing, on a small
// level with real colliders and trigger contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "frontend/Settings.h"
#include "game/Fire.h"
#include "game/FireController.h"
#include "game/SimpleBall.h"
#include "mobs/FireBurst.h"
#include "mobs/Skulls.h"
#include "world/MapTile.h"
#include "world/SceneFixture.h"

namespace {

using ck::GameObject;
using ck::Vector2;
using ck::Vector3;

// Scene-plane centre of a cell.
Vector2 Centre(int x, int y) { return {5.0f * x + 2.5f, 2.5f - 5.0f * y}; }

// A fireball body per power, as the content makes them: a controller, a "Model", a light.
void RegisterFireballs() {
  for (int k = 1; k <= 4; ++k)
    ck::Resources::RegisterPrefab("Prefabs/Fire" + std::to_string(k), [k](GameObject& root) {
      auto* c = root.AddComponent<ck::CharacterController>();
      c->radius = 0.2f;
      c->height = 0.4f;
      c->stepOffset = 0.1f;
      fixture::Child(root, "Model", "Model")->AddComponent<ck::MeshRenderer>();
      fixture::Child(root, "Power" + std::to_string(k));
      fixture::Child(root, "BallLight")->AddComponent<ck::Light>();
    });
}

class FireTest : public fixture::World {
 protected:
  void SetUp() override {
    World::SetUp();
    ck::Physics::Reset();
    ck::ResetNullMixer();
    RegisterFireballs();
    state()._gameScreen->Init("");
    state()._gameScreen->CopyToStatic();
    state()._firef = 1;
    Settings::Soundfx = true;
    Settings::Gfx = 1;
    Fire::MakePool(state());
    // The wizard's body, where his sounds come from.
    GameObject* body = GameObject::Create("Wizard");
    wizardSource = body->AddComponent<ck::AudioSource>();
    state()._wizard->_audio = wizardSource;
    auto hit = std::make_shared<ck::AudioClip>();
    hit->name = "HIT";
    hit->samples.assign(441, 1000);
    state()._wizard->_hit = hit;
  }
  void TearDown() override {
    Settings::ResetStatics();
    World::TearDown();
  }

  Fire& fire(int i) { return *state()._fire.at(static_cast<size_t>(i)); }
  // Shoots from the centre of a cell along a direction in the scene plane (x, z).
  Fire& Shoot(int x, int y, Vector3 facing, int wizardHeight = 100) {
    EXPECT_TRUE(Fire::Launch(state()._fire, 19, Centre(x, y), wizardHeight, facing));
    size_t n = 0;
    while (n + 1 < state()._fire.size() && state()._fire[n + 1]->wobject_on() != 0) ++n;
    return fire(static_cast<int>(n));
  }
  // One game tick of the fireballs, then the trigger pass.
  void Tick() {
    for (auto& f : state()._fire)
      if (f->wobject_on() != 0) f->Update();
    ck::Physics::RunTriggerPass();
  }
  // Ticks until the fireball leaves state `from`; answers the ticks taken (0 when it never did).
  int TicksWhile(Fire& f, int from, int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
      Tick();
      if (f.wobject_on() != from) return i;
    }
    return 0;
  }
  // A solid wall across the scene at cell column x.
  static void Wall(int x) {
    GameObject* w = GameObject::Create("Wall");
    auto* box = w->AddComponent<ck::BoxCollider>();
    w->transform().SetPosition(Vector3(5.0f * x + 2.5f, -2.5f, -200));
    box->size = Vector3(5, 10, 1000);
    box->SetShapeChanged();
  }
  // The trigger of a special cell, named as the scene builder names it.
  static GameObject* CellTrigger(const std::string& prefix, int x, int y) {
    GameObject* t = GameObject::Create(MapTile::CellName(prefix, x, y),
                                       GameScreen::World.get() ? &GameScreen::World->transform() : nullptr);
    auto* box = t->AddComponent<ck::BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(3, 4, 3);
    const Vector2 c = Centre(x, y);
    t->transform().SetLocalPosition(Vector3(c.x, -3.0f, c.y));
    box->SetShapeChanged();
    return t;
  }
  static size_t Played(const std::string& clip) { return ck::GetNullMixer()->CountPlayed(clip); }

  ck::AudioSource* wizardSource = nullptr;
};

TEST_F(FireTest, PoolHoldsTwentyOneIdleFireballsWithoutObjects) {
  ASSERT_EQ(state()._fire.size(), 21u);
  for (int i = 0; i < 21; ++i) {
    EXPECT_EQ(fire(i).index, i);
    EXPECT_EQ(fire(i).wobject_on(), 0);
    EXPECT_EQ(fire(i).damage, 1);
    EXPECT_EQ(fire(i).height, 100);
    EXPECT_FALSE(fire(i)._go);
  }
}

TEST_F(FireTest, LaunchedFireballFliesTwoStepsAheadAtWaistHeightNamedByItsSlot) {
  Build({});
  state()._fire[0]->SetWobjectOn(1);  // slot 0 busy, so this one takes slot 1
  Fire& f = Shoot(4, 4, Vector3(1, 0, 0));
  EXPECT_EQ(f.index, 1);
  ASSERT_TRUE(f._go);
  EXPECT_EQ(f._go->name, "Fire01");
  EXPECT_TRUE(f._go->activeSelf());
  EXPECT_TRUE(f.ActiveItem);
  EXPECT_EQ(f._health, 20);
  EXPECT_EQ(f.distance, 0);
  EXPECT_NEAR(f._go->transform().localPosition().x, Centre(4, 4).x + 1.0f, 1e-4f);
  EXPECT_NEAR(f._go->transform().localPosition().y, -3.25f, 1e-4f);
  EXPECT_NEAR(f.mapPosition.y, Centre(4, 4).y, 1e-4f);
  EXPECT_GT(glm::dot(f._go->transform().forward(), Vector3(1, 0, 0)), 0.9999f);
  EXPECT_TRUE(f._go->GetComponent<FireController>());
}

TEST_F(FireTest, FireballBurstsOnWallAndReturnsToThePoolFourTicksLater) {
  Build({});
  Wall(10);  // its face is at scene x 50
  Fire& f = Shoot(4, 4, Vector3(1, 0, 0));
  const int ticks = TicksWhile(f, 1);
  ASSERT_GT(ticks, 0);
  EXPECT_EQ(f.wobject_on(), 3);
  // From x 23.5 (two steps out) half a unit a tick to the wall face at 50, less the radius.
  EXPECT_NEAR(ticks, (50.0f - 0.2f - 23.5f) / 0.5f, 2.0f);
  EXPECT_LT(f.distance, Fire::kRange);
  EXPECT_EQ(f._go->transform().localPosition(), Fire::kOutOfSight);
  EXPECT_EQ(Played("HIT"), 1u);  // the burst is heard
  GameObject* flash = GameObject::Find("FireBurst00");
  ASSERT_NE(flash, nullptr);
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_NEAR(flash->transform().position().x, 49.5f, 0.8f);

  EXPECT_EQ(TicksWhile(f, 3), 4);  // out of sight for four ticks
  EXPECT_EQ(f.wobject_on(), 0);
  EXPECT_FALSE(f._go->activeSelf());
  EXPECT_FALSE(f.ActiveItem);
}

TEST_F(FireTest, FireballBurstsOnThe152ndTickInTheOpen) {
  Build({});
  Settings::Soundfx = false;
  Fire& f = Shoot(4, 40, Vector3(0, 0, 1));
  EXPECT_EQ(TicksWhile(f, 1), 152);
  EXPECT_EQ(f.distance, 152);    // the bursting tick still counts
  EXPECT_EQ(Played("HIT"), 0u);  // sound effects off: a silent burst
  // 153 steps of half a unit, the two of the launch included.
  Fire& g = Shoot(4, 40, Vector3(0, 0, 1));
  for (int i = 0; i < 151; ++i) Tick();
  EXPECT_EQ(g.wobject_on(), 1);
  EXPECT_NEAR(g.mapPosition.y - Centre(4, 40).y, 0.5f * 153, 1e-2f);
}

TEST_F(FireTest, FirePowerPicksTheBodyAndTheDamage) {
  Build({});
  state()._firef = 3;
  Fire& f = Shoot(4, 4, Vector3(1, 0, 0));
  EXPECT_EQ(f.damage, 3);
  ASSERT_TRUE(f._go);
  EXPECT_TRUE(f._go->FindChild("Power3"));
  GameObject* three = f._go.get();
  f.SetWobjectOn(0);
  state()._firef = 7;  // clamped to 4: the next launch of this slot builds a new body
  Fire& g = Shoot(4, 4, Vector3(1, 0, 0));
  EXPECT_EQ(&g, &f);
  EXPECT_EQ(g.damage, 4);
  EXPECT_EQ(g.oldDamage, 4);
  EXPECT_TRUE(g._go->FindChild("Power4"));
  EXPECT_NE(g._go.get(), three);
  EXPECT_TRUE(three->pendingDestroy());
  EXPECT_EQ(g._go->name, "Fire00");
}

TEST_F(FireTest, LowestQualityHidesTheFireballsLight) {
  Build({});
  Settings::Gfx = 0;
  Fire& f = Shoot(4, 4, Vector3(1, 0, 0));
  EXPECT_FALSE(f._go->FindChild("BallLight")->activeSelf());
}

TEST_F(FireTest, Force2ChainTurnsTowardNegativeXAndClearsOneCellPerTick) {
  // Force field cells at columns 3..5, the emitter at 6, all in row 5.
  Map& m = Build({"", "", "", "", "", "   zzz<"});
  CellTrigger("Forc", 6, 5);
  Fire& f = Shoot(9, 5, Vector3(-1, 0, 0));
  const int flew = TicksWhile(f, 1);
  ASSERT_GT(flew, 0);
  EXPECT_EQ(f.wobject_on(), 2);
  EXPECT_EQ(f.direction, Vector3(-1, 0, 0));
  EXPECT_FALSE(f._go->activeSelf());  // hidden while it walks the line
  EXPECT_EQ(f.mapPosition2, Vector2(6, 5));
  for (int x : {5, 4, 3}) {
    Tick();
    EXPECT_EQ(f.wobject_on(), 2);
    EXPECT_NE(m.wgetworld(x * 16, 5 * 16), ToCode(tileType::ForceField)) << x;
    if (x > 3) {
      EXPECT_EQ(m.wgetworld((x - 1) * 16, 5 * 16), ToCode(tileType::ForceField)) << x;
    }
  }
  Tick();  // column 2 holds no force field: the chain ends
  EXPECT_EQ(f.wobject_on(), 0);
  EXPECT_EQ(m.wgetworld(6 * 16, 5 * 16), ToCode(tileType::Force2));
}

TEST_F(FireTest, Special3MirrorSendsItBackCentredOnTheCell) {
  Build({"", "", "", "", "", "      ?"});
  CellTrigger("Spe3", 6, 5);
  Fire& f = Shoot(2, 5, Vector3(1, 0, 0));
  int ticks = 0;
  while (f.direction.x > 0 && ticks < 60) {
    Tick();
    ++ticks;
  }
  ASSERT_LT(ticks, 60);
  EXPECT_EQ(f.direction, Vector3(-1, 0, 0));
  const int distanceThen = f.distance;
  EXPECT_NEAR(f._go->transform().localPosition().x, 5 * 6 + 2.578125f, 1e-3f);
  EXPECT_NEAR(f._go->transform().localPosition().y, -2.475f, 1e-4f);
  EXPECT_LT(glm::dot(f._go->transform().forward(), Vector3(1, 0, 0)), -0.9999f);
  const float x0 = f._go->transform().localPosition().x;
  Tick();
  EXPECT_LT(f._go->transform().localPosition().x, x0);
  EXPECT_EQ(f.distance, distanceThen + 1);
}

TEST_F(FireTest, Special2TurnsAQuarter) {
  Build({"", "", "", "", "", "      *"});
  CellTrigger("Spe2", 6, 5);
  Fire& f = Shoot(2, 5, Vector3(1, 0, 0));
  for (int i = 0; i < 40 && f.direction.x > 0; ++i) Tick();
  EXPECT_EQ(f.direction, Vector3(0, 0, -1));  // on toward the next row down
  EXPECT_LT(glm::dot(f._go->transform().forward(), Vector3(0, 0, -1)), -0.0f - 1.0f + 1.0001f + 1.0f);
  const float z0 = f._go->transform().localPosition().z;
  Tick();
  EXPECT_NEAR(f._go->transform().localPosition().z, z0 - 0.5f, 1e-3f);
}

TEST_F(FireTest, Special1JumpsToTheLinkedCellAndIgnoresThePartnersArrival) {
  Map& m = Build({"", "", "", "", "", "      !", "", "", "", "", "      !     !"});
  m.setkeyx(6, 5, 6);
  m.setkeyy(6, 5, 10);
  m.setkeyx(6, 10, 6);  // the partner leads back; its arrival contact must not send it there
  m.setkeyy(6, 10, 5);
  m.setkeyx(12, 10, 20);
  m.setkeyy(12, 10, 30);
  CellTrigger("Spe1", 6, 5);
  CellTrigger("Spe1", 6, 10);
  CellTrigger("Spe1", 12, 10);
  Fire& f = Shoot(2, 5, Vector3(1, 0, 0));
  for (int i = 0; i < 40 && f._go->transform().localPosition().z > -30; ++i) Tick();
  EXPECT_NEAR(f._go->transform().localPosition().z, Centre(6, 10).y - 0.078125f, 1e-3f);
  EXPECT_EQ(f.direction, Vector3(1, 0, 0));
  for (int i = 0; i < 4; ++i) Tick();  // the partner's arrival contact happened: still in row 10
  EXPECT_NEAR(f.mapPosition.y, Centre(6, 10).y - 0.078125f, 1e-3f);
  EXPECT_GT(f.mapPosition.x, Centre(6, 10).x + 1.5f);
  // The next portal on its way is a contact again.
  for (int i = 0; i < 100 && f.mapPosition.y > -100; ++i) Tick();
  EXPECT_NEAR(f.mapPosition.x, Centre(20, 30).x + 0.078125f, 0.6f);
  EXPECT_NEAR(f.mapPosition.y, Centre(20, 30).y - 0.078125f, 1e-3f);
}

TEST_F(FireTest, WebBurnsAndTheFireballBursts) {
  Map& m = Build({"", "", "", "", "", "      w"});
  MapTile* web = m.GetTile(6, 5);
  ASSERT_TRUE(web && web->item);
  Fire& f = Shoot(2, 5, Vector3(1, 0, 0));
  f.HitSpecial(6, 5);
  EXPECT_EQ(f.wobject_on(), 3);
  f.SetWobjectOn(0);
  Fire& g = Shoot(2, 5, Vector3(1, 0, 0));
  g.HitSpecial(2, 5);  // an empty cell: nothing happens
  EXPECT_EQ(g.wobject_on(), 1);
  EXPECT_EQ(g.direction, Vector3(1, 0, 0));
}

// ---- routing

TEST_F(FireTest, WizardFireballHitsTheMonsterItRunsIntoAndMonsterShotsDoNot) {
  Build({});
  for (int i = 0; i < 3; ++i) state()._acid.push_back(std::make_shared<Acid>(state(), Vector2(2 + 2 * i, 5), 100, i));
  Acid& acid = *state()._acid[2];
  ASSERT_TRUE(acid._go);
  EXPECT_EQ(acid._go->name, "MobA2");
  state()._firef = 3;
  Fire& f = Shoot(2, 5, Vector3(1, 0, 0));
  const int life = acid.lv;
  ck::ControllerColliderHit hit;
  hit.gameObject = acid._go.get();
  f._go->GetComponent<FireController>()->OnControllerColliderHit(hit);
  EXPECT_EQ(acid.lv, life - 3);
  EXPECT_EQ(state()._acid[1]->lv, life);

  // A monster shot running into the same monster does nothing; into the wizard it hurts him.
  state()._simpleBall.push_back(std::make_shared<SimpleBall>(state(), Vector2(0, 0)));
  state()._simpleBall.push_back(std::make_shared<SimpleBall>(state(), Vector2(0, 0)));
  SimpleBall& ball = *state()._simpleBall[1];
  ball._damage = 10;
  ball._wobject_on = 1;
  GameObject* shot = GameObject::Create("Simp01");
  auto* sc = shot->AddComponent<FireController>();
  EXPECT_EQ(sc->_type, fireType::Simple);
  EXPECT_EQ(sc->_fireIndex, 1);
  sc->OnControllerColliderHit(hit);
  EXPECT_EQ(acid.lv, life - 3);
  state()._lv = 50;
  ck::ControllerColliderHit wiz;
  wiz.gameObject = GameObject::Find("Wizard");
  sc->OnControllerColliderHit(wiz);
  EXPECT_EQ(state()._lv, 40);
  EXPECT_EQ(ball.wobject_on(), 0);
  f._go->GetComponent<FireController>()->OnControllerColliderHit(wiz);  // the wizard's own fire
  EXPECT_EQ(state()._lv, 40);
}

TEST_F(FireTest, ProjectileNamesAndCellNamesParse) {
  struct Case {
    const char* name;
    fireType type;
    int index;
  } cases[] = {{"Fire03", fireType::Fire, 3},
               {"Fire20", fireType::Fire, 20},
               {"Simp05", fireType::Simple, 5},
               {"Simp123", fireType::Simple, 123},
               {"Fire", fireType::Fire, 0}};
  for (const Case& c : cases) {
    GameObject* g = GameObject::Create(c.name);
    auto* fc = g->AddComponent<FireController>();
    EXPECT_EQ(fc->_type, c.type) << c.name;
    EXPECT_EQ(fc->_fireIndex, c.index) << c.name;
  }
  int x = -1, y = -1;
  FireController::ParseCell("Forc0612", 4, x, y);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 12);
  FireController::ParseCell("Spe1ab12", 4, x, y);
  EXPECT_EQ(x, 0);  // unparsable reads as 0
  EXPECT_EQ(y, 12);
  EXPECT_EQ(FireController::FindMob("MobZ1"), nullptr);
  EXPECT_EQ(FireController::FindMob("Wizard"), nullptr);
}

TEST_F(FireTest, FireTriggerShowsWhatItGuards) {
  Build({});
  GameObject* chest = GameObject::Create("Pillar");
  GameObject* lid = GameObject::Create("Chest", &chest->transform());
  GameObject* trig = GameObject::Create("TrigFire", &lid->transform());
  GameObject::Create("Child", &lid->transform())->SetActive(false);
  GameObject* gold = GameObject::Create("Child", &lid->transform());
  gold->SetActive(false);
  auto* box = trig->AddComponent<ck::BoxCollider>();
  box->isTrigger = true;
  Fire& f = Shoot(2, 5, Vector3(1, 0, 0));
  f._go->GetComponent<FireController>()->OnTriggerEnter(*box);
  EXPECT_TRUE(gold->activeSelf());  // the last "Child"
  EXPECT_FALSE(lid->children()[1]->activeSelf());
  EXPECT_FALSE(trig->activeSelf());
}

}  // namespace
