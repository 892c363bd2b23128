// Trigger contacts: begin and end once each, to both sides, after each fixed step.
#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    MakeFloor("MapTile", -30, 30, -30, 30, kGroundTop);
  }
  // One fixed step in which the controller moves by `motion`, then the trigger pass.
  static void Step(CharacterController* cc, const Vector3& motion) {
    cc->Move(motion + Vector3(0, kGravityStep, 0));
    Engine::Get().Tick();
  }
  static GameObject* DoorTrigger(const std::string& name, float x) {
    GameObject* door = MakeBox(name, {x, kGroundTop + 1.5f, 0}, {1.0f, 3.0f, kCell}, /*trigger=*/true);
    door->AddComponent<ContactLog>();
    return door;
  }
};

TEST_F(TriggerTest, WalkingThroughATriggerBeginsAndEndsOnceOnBothSides) {
  GameObject* door = DoorTrigger("Door0512", 5.0f);
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  auto* wizLog = wiz->gameObject().AddComponent<ContactLog>();
  for (int i = 0; i < 40; ++i) Step(wiz, {0.25f, 0, 0});
  auto* doorLog = door->GetComponent<ContactLog>();
  EXPECT_EQ(wizLog->Triggers(), (std::vector<std::string>{"enter Door0512", "exit Door0512"}));
  EXPECT_EQ(doorLog->Triggers(), (std::vector<std::string>{"enter Wizard", "exit Wizard"}));
  // Contact began when the capsule first reached the box (x = 4.5 − 0.9) and ended after it left.
  int64_t enterTick = -1, exitTick = -1;
  for (auto& e : wizLog->entries) {
    if (e.kind == "enter") enterTick = e.tick;
    if (e.kind == "exit") exitTick = e.tick;
  }
  EXPECT_EQ(enterTick, 14);  // after the 15th move: x = 3.75 > 3.6
  EXPECT_EQ(exitTick, 25);   // after the 26th move: x = 6.5 > 6.4
  EXPECT_EQ(Physics::ContactCount(), 0u);
}

TEST_F(TriggerTest, InactiveObjectsAndDisabledBehavioursHearNothing) {
  GameObject* door = DoorTrigger("Door0512", 0.0f);
  door->SetActive(false);
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  auto* wizLog = wiz->gameObject().AddComponent<ContactLog>();
  for (int i = 0; i < 3; ++i) Step(wiz, {0, 0, 0});
  EXPECT_TRUE(wizLog->Triggers().empty());
  // Switched on while the wizard stands in it: the contact begins at the next pass.
  door->SetActive(true);
  wizLog->SetEnabled(false);
  Step(wiz, {0, 0, 0});
  EXPECT_TRUE(wizLog->Triggers().empty());
  EXPECT_EQ(door->GetComponent<ContactLog>()->Triggers(), (std::vector<std::string>{"enter Wizard"}));
  wizLog->SetEnabled(true);
  for (int i = 0; i < 3; ++i) Step(wiz, {0, 0, 0});
  EXPECT_TRUE(wizLog->Triggers().empty());  // begun already: no second begin
}

TEST_F(TriggerTest, SwitchingOffATriggerMidOverlapEndsTheContact) {
  GameObject* door = DoorTrigger("Door0512", 0.0f);
  auto* doorLog = door->GetComponent<ContactLog>();
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  auto* wizLog = wiz->gameObject().AddComponent<ContactLog>();
  Step(wiz, {0, 0, 0});
  ASSERT_EQ(wizLog->Triggers(), (std::vector<std::string>{"enter Door0512"}));

  // Deactivated: the wizard hears the end, the inactive door nothing.
  door->SetActive(false);
  Step(wiz, {0, 0, 0});
  EXPECT_EQ(wizLog->Triggers(), (std::vector<std::string>{"enter Door0512", "exit Door0512"}));
  EXPECT_EQ(doorLog->Triggers(), (std::vector<std::string>{"enter Wizard"}));
  // Back on: begins again.
  door->SetActive(true);
  Step(wiz, {0, 0, 0});
  EXPECT_EQ(wizLog->Count("enter"), 2);
  // Only the collider disabled: the door's object is still active, so both sides hear the end.
  door->GetComponent<BoxCollider>()->SetEnabled(false);
  Step(wiz, {0, 0, 0});
  EXPECT_EQ(wizLog->Count("exit"), 2);
  EXPECT_EQ(doorLog->Triggers(), (std::vector<std::string>{"enter Wizard", "enter Wizard", "exit Wizard"}));
}

TEST_F(TriggerTest, DestroyedTriggerEndsItsContactsSilently) {
  GameObject* door = DoorTrigger("Door0512", 0.0f);
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  auto* wizLog = wiz->gameObject().AddComponent<ContactLog>();
  Step(wiz, {0, 0, 0});
  ASSERT_EQ(Physics::ContactCount(), 1u);
  GameObject::DestroyImmediate(door);
  EXPECT_EQ(Physics::ContactCount(), 0u);
  Step(wiz, {0, 0, 0});
  EXPECT_EQ(wizLog->Triggers(), (std::vector<std::string>{"enter Door0512"}));
}

TEST_F(TriggerTest, TwoTriggersMeetOnlyWhenOneBelongsToAMovingBody) {
  GameObject* a = MakeBox("TriggerLight", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* b = MakeBox("Exit0101", {1, 0, 0}, {2, 2, 2}, true);
  auto* la = a->AddComponent<ContactLog>();
  auto* lb = b->AddComponent<ContactLog>();
  Engine::Get().Tick();
  EXPECT_TRUE(la->entries.empty());
  EXPECT_TRUE(lb->entries.empty());
  // A monster: controller plus a larger trigger sphere on its object.
  GameObject* mob = GameObject::Create("MobS0");
  mob->transform().SetPosition({0.5f, 0, 3});
  auto* mc = mob->AddComponent<CharacterController>();
  mc->radius = 0.5f;
  mc->height = 1.0f;
  auto* sense = mob->AddComponent<SphereCollider>();
  sense->radius = 1.5f;
  sense->isTrigger = true;
  auto* lm = mob->AddComponent<ContactLog>();
  Engine::Get().Tick();
  EXPECT_TRUE(lm->entries.empty());
  mob->transform().SetPosition({0.5f, 0, 2.0f});  // the sphere reaches both boxes, the capsule neither
  Engine::Get().Tick();
  EXPECT_EQ(la->Triggers(), (std::vector<std::string>{"enter MobS0"}));
  EXPECT_EQ(lb->Triggers(), (std::vector<std::string>{"enter MobS0"}));
  EXPECT_EQ(lm->Triggers(), (std::vector<std::string>{"enter TriggerLight", "enter Exit0101"}));
  EXPECT_TRUE(la->entries.size() == 1 && lb->entries.size() == 1);
  // A Rigidbody marker makes a plain trigger object a mover too.
  GameObject* key = MakeBox("Key0303", {20, 0, 20}, {1, 1, 1}, true);
  key->AddComponent<Rigidbody>();
  auto* lk = key->AddComponent<ContactLog>();
  key->transform().SetPosition({0.25f, 0, -0.5f});
  Engine::Get().Tick();
  EXPECT_EQ(lk->Triggers(), (std::vector<std::string>{"enter TriggerLight", "enter Exit0101"}));
}

TEST_F(TriggerTest, MonsterTriggerTouchingTheWizardTellsBothAndItsOwnCapsuleNever) {
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  auto* wizLog = wiz->gameObject().AddComponent<ContactLog>();
  GameObject* mob = GameObject::Create("MobA2");
  mob->transform().SetPosition({6, kGroundTop, 0});
  auto* mc = mob->AddComponent<CharacterController>();
  mc->radius = 0.8f;
  mc->height = 2.0f;
  mc->center = {0, 1, 0};
  auto* sense = mob->AddComponent<SphereCollider>();
  sense->center = {0, 1, 0};
  sense->radius = 2.0f;
  sense->isTrigger = true;
  auto* mobLog = mob->AddComponent<ContactLog>();
  for (int i = 0; i < 30; ++i) {
    mc->Move({-0.2f, kGravityStep, 0});
    Engine::Get().Tick();
  }
  EXPECT_EQ(mobLog->Triggers(), (std::vector<std::string>{"enter Wizard"}));
  EXPECT_EQ(wizLog->Triggers(), (std::vector<std::string>{"enter MobA2"}));
  EXPECT_GT(mobLog->Count("hit", "Wizard"), 0);  // it ran into him: the attack flag's cue
  // Walking away ends it for both.
  for (int i = 0; i < 20; ++i) {
    mc->Move({0.3f, kGravityStep, 0});
    Engine::Get().Tick();
  }
  EXPECT_EQ(mobLog->Count("exit", "Wizard"), 1);
  EXPECT_EQ(wizLog->Count("exit", "MobA2"), 1);
}

TEST_F(TriggerTest, LayerMatrixFiltersTriggerContacts) {
  GameObject* door = DoorTrigger("Door0512", 0.0f);
  door->SetLayer(10);
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  wiz->gameObject().SetLayer(8);
  auto* wizLog = wiz->gameObject().AddComponent<ContactLog>();
  Physics::IgnoreLayerCollision(8, 10);
  Step(wiz, {0, 0, 0});
  EXPECT_TRUE(wizLog->Triggers().empty());
  Physics::IgnoreLayerCollision(8, 10, false);
  Step(wiz, {0, 0, 0});
  EXPECT_EQ(wizLog->Triggers(), (std::vector<std::string>{"enter Door0512"}));
  // Changing the matrix while in contact ends it at the next pass.
  Physics::IgnoreLayerCollision(10, 8);
  Step(wiz, {0, 0, 0});
  EXPECT_EQ(wizLog->Triggers(), (std::vector<std::string>{"enter Door0512", "exit Door0512"}));
}

TEST_F(TriggerTest, ChildColliderTellsItsObjectAndTheBodyNotTheObjectsBetween) {
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  auto* wizLog = wiz->gameObject().AddComponent<ContactLog>();
  GameObject* arm = GameObject::Create("Arm", &wiz->transform());
  auto* armLog = arm->AddComponent<ContactLog>();
  GameObject* hand = MakeBox("Hand", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true, &arm->transform());
  hand->transform().SetLocalPosition({0, 1.5f, 2.0f});  // out in front, beyond the capsule
  auto* handLog = hand->AddComponent<ContactLog>();
  GameObject* post = MakeBox("Post", {0, kGroundTop + 1.5f, 2.5f}, {0.6f, 3, 0.6f}, true);
  auto* postLog = post->AddComponent<ContactLog>();
  Engine::Get().Tick();
  // The capsule itself (radius 0.9) reaches z = 0.9; the post's box starts at 2.2: only the hand.
  EXPECT_EQ(handLog->Triggers(), (std::vector<std::string>{"enter Post"}));
  EXPECT_EQ(wizLog->Triggers(), (std::vector<std::string>{"enter Post"}));
  EXPECT_TRUE(armLog->entries.empty());
  EXPECT_EQ(postLog->Triggers(), (std::vector<std::string>{"enter Hand"}));
}

TEST_F(TriggerTest, PlatformTriggerKeepsItsContactWhileCarryingTheWizard) {
  GameObject* platform = GameObject::Create("Platform");
  platform->transform().SetPosition({40, kRaisedTop, 0});  // over a pit, off the fixture's floor
  GameObject* col = MakeBox("PlatCol", {0, 0, 0}, {kCell, 0.5f, kCell}, false, &platform->transform());
  col->transform().SetLocalPosition({0, -0.75f, 0});
  GameObject* pad = MakeBox("Up1002", {0, 0, 0}, {2, 1, 2}, true, &col->transform());
  pad->transform().SetLocalPosition({0, 0.75f, 0});
  CharacterController* wiz = MakeWizard({40, kRaisedTop, 0});
  auto* wizLog = wiz->gameObject().AddComponent<ContactLog>();
  Settle(wiz);
  const float startFeet = Feet(wiz).y;
  for (int tick = 0; tick < 12; ++tick) {
    Vector3 p = col->transform().localPosition();
    col->transform().SetLocalPosition(p - Vector3(0, 0.4f, 0));
    Step(wiz, {0, 0, 0});
    EXPECT_TRUE(wiz->isGrounded());
  }
  EXPECT_EQ(wizLog->Triggers(), (std::vector<std::string>{"enter Up1002"}));
  EXPECT_NEAR(Feet(wiz).y, startFeet - 12 * 0.4f, 0.01f);
}

// A callback that switches off another trigger whose contact was about to begin in the same pass.
struct SwitchOff : Behaviour {
  GameObject* target = nullptr;
  void OnTriggerEnter(Collider& other) override {
    if (other.gameObject().name == "First" && target) target->SetActive(false);
  }
};

TEST_F(TriggerTest, ContactSwitchedOffByAnEarlierCallbackOfThePassNeverBegins) {
  GameObject* first = MakeBox("First", {0, kGroundTop + 1, 0}, {1, 2, 1}, true);
  GameObject* second = MakeBox("Second", {0.5f, kGroundTop + 1, 0}, {1, 2, 1}, true);
  auto* secondLog = second->AddComponent<ContactLog>();
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  auto* off = wiz->gameObject().AddComponent<SwitchOff>();
  off->target = second;
  auto* wizLog = wiz->gameObject().AddComponent<ContactLog>();
  (void)first;
  Step(wiz, {0, 0, 0});
  EXPECT_EQ(wizLog->Triggers(), (std::vector<std::string>{"enter First"}));
  second->SetActive(true);
  Step(wiz, {0, 0, 0});
  EXPECT_EQ(wizLog->Triggers(), (std::vector<std::string>{"enter First", "enter Second"}));
  EXPECT_TRUE(secondLog->Triggers() == (std::vector<std::string>{"enter Wizard"}));
}

TEST_F(TriggerTest, ThePassRunsAfterEveryFixedStepAndSurvivesAnEngineReset) {
  GameObject* door = DoorTrigger("Door0512", 0.0f);
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  Engine::Get().Reset();
  Engine::Get().FrameWithOneTick();
  EXPECT_EQ(door->GetComponent<ContactLog>()->Triggers(), (std::vector<std::string>{"enter Wizard"}));
  (void)wiz;
}

}  // namespace

namespace {

// Behaviours that destroy things from inside their contact callbacks, as pickups and bursting
// shots do; nothing may be told about an object after it is gone.
struct DestroyOnEnter : Behaviour {
  bool destroyOther = true;
  void OnTriggerEnter(Collider& other) override {
    if (destroyOther)
      GameObject::DestroyImmediate(&other.gameObject());
    else
      GameObject::DestroyImmediate(&gameObject());
  }
};

struct DestroySelfOnHit : Behaviour {
  int hits = 0;
  void OnControllerColliderHit(const ControllerColliderHit&) override {
    ++hits;
    GameObject::DestroyImmediate(&gameObject());
  }
};

TEST_F(TriggerTest, DestroyingFromInsideACallbackTellsNoOneAboutTheDeadObject) {
  // Two pickups touched in the same pass; the first callback destroys the wizard himself.
  GameObject* a = MakeBox("Coin", {0, kGroundTop + 1, 0}, {1, 2, 1}, true);
  GameObject* b = MakeBox("Star", {0.5f, kGroundTop + 1, 0}, {1, 2, 1}, true);
  auto* la = a->AddComponent<ContactLog>();
  auto* lb = b->AddComponent<ContactLog>();
  auto* killer = a->AddComponent<DestroyOnEnter>();
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  wiz->Move({0, kGravityStep, 0});
  Engine::Get().Tick();
  EXPECT_EQ(la->Triggers(), (std::vector<std::string>{"enter Wizard"}));
  EXPECT_TRUE(lb->entries.empty());  // the wizard was gone before its turn
  EXPECT_EQ(Physics::ContactCount(), 0u);
  Engine::Get().Tick();
  EXPECT_TRUE(lb->entries.empty());
  // A pickup destroying itself when touched: it hears the begin first (it is the older of the
  // two), and the wizard cannot be handed a collider that is gone, so he hears only the star.
  killer->destroyOther = false;
  CharacterController* wiz2 = MakeWizard({0, kGroundTop, 0}, "Wizard2");
  auto* log2 = wiz2->gameObject().AddComponent<ContactLog>();
  wiz2->Move({0, kGravityStep, 0});
  Engine::Get().Tick();
  EXPECT_EQ(log2->Triggers(), (std::vector<std::string>{"enter Star"}));
  Engine::Get().Tick();
  EXPECT_EQ(log2->Triggers(), (std::vector<std::string>{"enter Star"}));
}

TEST_F(TriggerTest, AShotDestroyingItselfOnItsFirstHitIsNotToldOfMore) {
  MakeBox("Wall", {3, kGroundTop + 2, 0}, {1, 4, 10});
  MakeBox("Wall2", {3, kGroundTop + 2, 0.5f}, {1, 4, 10});
  GameObject* shot = GameObject::Create("Fire01");
  shot->transform().SetPosition({0, kGroundTop + 1, 0});
  auto* fc = shot->AddComponent<CharacterController>();
  fc->radius = 0.3f;
  fc->height = 0.6f;
  auto* d = shot->AddComponent<DestroySelfOnHit>();
  Handle<GameObject> handle(shot);
  EXPECT_EQ(d->hits, 0);
  fc->Move({5, 0, 0});  // runs into both walls in one move; the first hit destroys it
  EXPECT_TRUE(handle.empty());
  Engine::Get().Tick();
}

TEST_F(TriggerTest, ASceneSwitchWithContactsOpenTellsNoOneAndLeavesNoContacts) {
  DoorTrigger("Door0512", 0.0f);
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  wiz->gameObject().AddComponent<ContactLog>();
  Step(wiz, {0, 0, 0});
  ASSERT_EQ(Physics::ContactCount(), 1u);
  SceneManager::Reset();
  EXPECT_EQ(Physics::ContactCount(), 0u);
  EXPECT_EQ(Physics::ColliderCount(), 0u);
  Engine::Get().Tick();
}

}  // namespace
