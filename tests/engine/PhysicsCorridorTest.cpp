// A headless walk down a corridor of the level's pieces, tick by tick through the engine: a coin
// to pick up, a sliding door that opens on its trigger, stairs up to a raised floor and the exit.
// It shows the contacts the game relies on, in the order it gets them.
#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The door's two leaves slide apart into the walls once it is told to open.
struct SlidingDoor : Behaviour {
  GameObject* door1 = nullptr;
  GameObject* door2 = nullptr;
  bool opening = false;
  void FixedUpdate() override {
    if (!opening || door2->transform().localPosition().z >= 3.75f) return;
    door1->transform().SetLocalPosition(door1->transform().localPosition() - Vector3(0, 0, 0.05f));
    door2->transform().SetLocalPosition(door2->transform().localPosition() + Vector3(0, 0, 0.05f));
  }
};

// The wizard walking straight on with gravity, reacting to its contacts the way the game does.
struct Walker : Behaviour {
  CharacterController* cc = nullptr;
  SlidingDoor* door = nullptr;
  float speed = 0.25f;
  float vy = 0;
  std::vector<std::string> contacts;
  int doorLeafHits = 0;
  int blockedTicks = 0;
  bool reachedExit = false;
  bool leftCorridor = false;
  bool everUngroundedOnStairs = false;
  float highest = -100;
  void FixedUpdate() override {
    vy = cc->isGrounded() ? kGravityStep : vy + kGravityStep * 0.25f;
    float xBefore = transform().position().x;
    CollisionFlags f = cc->Move({speed, vy, 0});
    Vector3 p = transform().position();
    if (HasFlag(f, CollisionFlags::Sides) && p.x - xBefore < speed * 0.5f && speed > 0) ++blockedTicks;
    if (std::fabs(p.z) > 2.5f - kWizardRadius + 1e-3f) leftCorridor = true;
    if (p.x > 30.5f && p.x < 34.5f && !cc->isGrounded()) everUngroundedOnStairs = true;
    highest = std::max(highest, p.y);
  }
  void OnTriggerEnter(Collider& other) override {
    const std::string& n = other.gameObject().name;
    contacts.push_back("enter " + n);
    if (StartsWith(n, "Coin")) other.gameObject().parentObject()->SetActive(false);  // picked up
    if (StartsWith(n, "Door")) door->opening = true;
    if (StartsWith(n, "Exit")) {
      reachedExit = true;
      speed = 0;
    }
  }
  void OnTriggerExit(Collider& other) override { contacts.push_back("exit " + other.gameObject().name); }
  void OnControllerColliderHit(const ControllerColliderHit& hit) override {
    if (StartsWith(hit.gameObject->name, "Door")) ++doorLeafHits;
  }
};

class CorridorTest : public PhysicsTest {};

TEST_F(CorridorTest, WizardWalksTheCorridorAndGetsTheContactsTheGameReliesOn) {
  const float rise = kRaisedTop - kGroundTop;
  // Cells 0–5 ground floor, 6 stairs up toward +x, 7–8 raised floor; walls on both sides.
  for (int cell = 0; cell < 6; ++cell) MakeFloor("MapTile", cell * kCell, (cell + 1) * kCell, -2.5f, 2.5f, kGroundTop);
  GameObject* stairs = GameObject::Create("Stairs");
  stairs->transform().SetPosition({32.5f, kGroundTop + rise * 0.5f, 0});
  stairs->transform().SetLocalEulerAngles({0, 90, 0});
  stairs->AddComponent<RampCollider>()->size = {kCell, rise, kCell};
  MakeBox("MapTile", {40, kGroundTop + rise * 0.5f - 0.25f, 0}, {10, rise + 0.5f, 5});
  MakeBox("Wall", {22.5f, kGroundTop + 3, 3}, {47, 12, 1});
  MakeBox("Wall", {22.5f, kGroundTop + 3, -3}, {47, 12, 1});
  MakeBox("Wall", {45.5f, kGroundTop + 3, 0}, {1, 12, 5});

  // A coin in cell 1: the trigger "Coin" under its cell-named parent.
  GameObject* coinItem = GameObject::Create("Coin0100");
  coinItem->transform().SetPosition({7.5f, kGroundTop, 0});
  MakeBox("Coin", {0, 0, 0}, {1, 1, 1}, true, &coinItem->transform())->transform().SetLocalPosition({0, 0.5f, 0});

  // The door piece of cell 3: two leaves across the corridor and the opening trigger.
  GameObject* piece = GameObject::Create("MapTile");
  piece->isStatic = true;
  piece->transform().SetPosition({17.5f, kGroundTop, 0});
  GameObject* doorGroup = GameObject::Create("Door", &piece->transform());
  GameObject* door1 = MakeBox("Door1", {0, 0, 0}, {0.5f, 3, 2.5f}, false, &doorGroup->transform());
  GameObject* door2 = MakeBox("Door2", {0, 0, 0}, {0.5f, 3, 2.5f}, false, &doorGroup->transform());
  door1->transform().SetLocalPosition({0, 1.5f, -1.25f});
  door2->transform().SetLocalPosition({0, 1.5f, 1.25f});
  GameObject* doorOpen = MakeBox("Door0300", {0, 0, 0}, {kCell, 3, kCell}, true, &piece->transform());
  doorOpen->transform().SetLocalPosition({0, 1.5f, 0});
  auto* doorLog = doorOpen->AddComponent<ContactLog>();
  auto* sliding = piece->AddComponent<SlidingDoor>();
  sliding->door1 = door1;
  sliding->door2 = door2;

  // The exit on the raised floor of cell 8.
  MakeBox("Exit0800", {42.5f, kRaisedTop + 1.5f, 0}, {kCell, 3, kCell}, true);

  CharacterController* cc = MakeWizard({2.5f, kGroundTop, 0});
  auto* wiz = cc->gameObject().AddComponent<Walker>();
  wiz->cc = cc;
  wiz->door = sliding;

  float xWhileClosed = -1;
  for (int tick = 0; tick < 400 && !wiz->reachedExit; ++tick) {
    Engine::Get().Tick();
    float gap = door2->transform().localPosition().z - door1->transform().localPosition().z - 2.5f;
    if (gap < 2 * kWizardRadius) xWhileClosed = std::max(xWhileClosed, Feet(cc).x);
  }

  EXPECT_TRUE(wiz->reachedExit);
  EXPECT_EQ(wiz->contacts,
            (std::vector<std::string>{"enter Coin", "exit Coin", "enter Door0300", "exit Door0300", "enter Exit0800"}));
  EXPECT_EQ(doorLog->Triggers(), (std::vector<std::string>{"enter Wizard", "exit Wizard"}));
  EXPECT_FALSE(coinItem->activeSelf());
  // The leaves held the wizard back (he pushed against them) until the gap let him by.
  EXPECT_GT(wiz->blockedTicks, 3);
  EXPECT_GT(wiz->doorLeafHits, 3);
  // Never past the leaves' face while the gap was narrower than the capsule.
  EXPECT_LE(xWhileClosed, 17.25f + 0.01f);
  EXPECT_FALSE(wiz->leftCorridor);
  // Up the stairs without ever leaving the ground, and standing on the raised floor at the end.
  EXPECT_FALSE(wiz->everUngroundedOnStairs);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(Feet(cc).y, kRaisedTop, 0.01f);
  EXPECT_NEAR(wiz->highest, kRaisedTop, 0.01f);
  EXPECT_GT(Feet(cc).x, 40.0f - kWizardRadius);
}

}  // namespace
