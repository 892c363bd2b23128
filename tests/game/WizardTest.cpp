// The wizard's body and controls: the movement kit, the tick's reading-back, the fall reset,
// the cool-downs, the sounds, the joystick modes, the input flags and the trigger dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "frontend/Settings.h"
#include "frontend/VirtualJoystickRegion.h"
#include "game/FirstPersonController.h"
#include "game/GameControl.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "game/WizardController.h"
#include "game/XNATest.h"
#include "world/GameScreen.h"
#include "world/Level.h"
#include "world/Map.h"

namespace {

using ck::GameObject;
using ck::Input;
using ck::InputFeed;
using ck::Vector2;
using ck::Vector3;
using ck::VirtualInput;
using VJ = VirtualJoystickRegion;

// A clip under a sound's resource name, so the wizard has something to play.
void RegisterSound(const std::string& name) {
  // 441 samples of a constant value make a short clip that is not empty. The name put on the clip
  // is the one the null mixer records, so Played() gives back the same words that are registered
  // here.
  auto clip = std::make_shared<ck::AudioClip>();
  clip->name = name;
  clip->samples.assign(441, 1000);
  ck::Resources::RegisterAsset("Content/Sounds/" + name, clip);
}

// The bare wizard: a body with an eye camera, the kit and the controller in an empty scene, with
// no colliders and no PlatformerGame. Tests either call the wizard's methods directly or let
// engine frames run the components. The state they touch is mostly static, which is why both SetUp
// and TearDown reset it.
class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    for (const char* s : {"HIT", "DOOR", "FIRE", "STAR", "PICK", "TELE", "WIND", "PLAT", "THUNDER", "ROAR"})
      RegisterSound(s);
    ck::SceneManager::Register("Empty", [](ck::Scene&) {});
    ck::SceneManager::LoadSceneNow("Empty");
    body = GameObject::Create("Wizard");
    GameObject::Create("Eye", &body->transform())->AddComponent<ck::Camera>();
    kit = body->AddComponent<FirstPersonController>();
    controller = body->AddComponent<WizardController>();
    MapState& state = MapLoad::GetOrCreate();
    state._lv = 50;
    state._wizard = std::make_shared<Wizard>(state);
    wizard = state._wizard.get();
    wizard->ResetValues();
    // Comes last, so that Played() lists only what the test itself sets off.
    ck::ResetNullMixer();
    PlatformerGame::_gameMode = GameMode::Playing;  // outside play the controller lets go of the axes
  }
  void TearDown() override { ResetGameStatics(); }
  // One frame carries one fixed step, so counts of frames here are counts of steps; fifty of them
  // make a second.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) ck::Engine::Get().FrameWithOneTick();
  }
  // The names of the clips in the order they were played, repeats included.
  static std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (auto& r : ck::GetNullMixer()->played()) out.push_back(r.clip);
    return out;
  }
  // The four flags together choose the joystick mode. All of them false means no joystick at all,
  // and the keys drive him.
  static void SetMode(bool enabled, bool right, bool follow, bool dual) {
    VJ::VJEnabled = enabled;
    VJ::VJRight = right;
    VJ::VJFollow = follow;
    VJ::VJDual = dual;
  }
  // Packs the three axes in the order turn, forward, sideways; the expected vectors in the tests
  // below use that order too.
  static Vector3 Axes() {
    return {VirtualInput::GetAxis("Mouse X"), VirtualInput::GetAxis("Vertical"), VirtualInput::GetAxis("Horizontal")};
  }

  // Plain pointers that own nothing: the body and its components belong to the scene, the wizard
  // to the map state's shared pointer. They dangle once a test loads another scene or resets the
  // statics.
  GameObject* body = nullptr;
  FirstPersonController* kit = nullptr;
  WizardController* controller = nullptr;
  Wizard* wizard = nullptr;
};

// ---- the kit

TEST_F(WizardTest, KitWalksTwoCellsASecondAndRunsTwiceAsFast) {
  Frames(1);  // starts
  VirtualInput::SetAxis("Vertical", 1);
  Frames(50);
  // He starts at z = 0, so his position is also the distance walked.
  const float walked = body->transform().position().z;
  EXPECT_NEAR(walked, 10.0f, 0.6f);  // facing +z at yaw 0; a tenth of a second to get going
  kit->walk = false;
  const float before = body->transform().position().z;
  Frames(50);
  // He is already at walking speed when the run begins, so the tolerance only has to cover the
  // gain from 10 to 20 units a second.
  EXPECT_NEAR(body->transform().position().z - before, 20.0f, 0.6f);
  EXPECT_NEAR(body->transform().position().x, 0.0f, 1e-4f);
}

TEST_F(WizardTest, KitStopsShortAndStepsSidewaysNoFasterOnTheDiagonal) {
  Frames(1);
  VirtualInput::SetAxis("Vertical", 1);
  VirtualInput::SetAxis("Horizontal", 1);
  Frames(50);
  const Vector3 p = body->transform().position();
  // The length of the step counts, not its parts: two full axes simply added would give about 14.1
  // instead of 10. Shared evenly, 10 leaves about 7.1 for x, hence the bound of 6 below.
  EXPECT_NEAR(std::hypot(p.x, p.z), 10.0f, 0.6f);
  EXPECT_GT(p.x, 6.0f);  // right is +x when facing +z
  VirtualInput::SetAxis("Vertical", 0);
  VirtualInput::SetAxis("Horizontal", 0);
  Frames(10);
  const Vector3 q = body->transform().position();
  // At full walking speed these ten frames would carry him 2 units.
  EXPECT_LT(glm::length(q - p), 0.6f);  // comes to rest within a few frames
}

TEST_F(WizardTest, KitTurnsBrisklyButATapTurnsLittle) {
  Frames(1);
  VirtualInput::SetAxis("Mouse X", 1);
  Frames(1);
  const float tap = kit->yaw();
  EXPECT_GT(tap, 0.0f);
  // The turn has to build up: more than 125 degrees in fifty frames is over 2.5 a frame on
  // average, while the first frame stays below 2.
  EXPECT_LT(tap, 2.0f);
  Frames(49);
  EXPECT_GT(kit->yaw(), 125.0f);  // most of a half turn in a second
  EXPECT_LT(kit->yaw(), 150.0f);
  VirtualInput::SetAxis("Mouse X", 0);
  const float held = kit->yaw();
  Frames(1);
  // Compared exactly, since even a slight coasting on would count as a turn.
  EXPECT_EQ(kit->yaw(), held);  // letting go stops the turn at once
  // The body turns about the up axis only.
  EXPECT_NEAR(body->transform().up().y, 1.0f, 1e-5f);
}

TEST_F(WizardTest, KitTakesOverARotationSetFromOutside) {
  Frames(1);
  body->transform().LookAt(Vector3(-10, 0, 0));
  // The kit keeps a yaw of its own, and this call reads it anew from the body. Facing -x is -90,
  // because yaw 0 looks along +z and +x lies to the right.
  kit->TakeOverRotation();
  EXPECT_NEAR(kit->yaw(), -90.0f, 1e-3f);
  VirtualInput::SetAxis("Vertical", 1);
  Frames(20);
  EXPECT_LT(body->transform().position().x, -2.0f);  // walks the way it was turned
}

TEST_F(WizardTest, KitPlaysFootstepsOnlyWithItsSwitchOn) {
  Frames(1);
  kit->footsteps = false;
  VirtualInput::SetAxis("Vertical", 1);
  Frames(50);
  // The steps are counted with the switch off as well; only their sound is held back.
  EXPECT_GT(kit->footstepCount(), 1);
  EXPECT_TRUE(Played().empty());
  kit->footsteps = true;
  Frames(50);
  // Checked first, because the loop below would pass on an empty list.
  EXPECT_FALSE(Played().empty());
  for (auto& name : Played()) EXPECT_EQ(name, "Footstep");
}

TEST_F(WizardTest, ControllerSetsTheFootstepSwitchFromTheSoundSetting) {
  for (bool soundfx : {false, true}) {
    Settings::Soundfx = soundfx;
    GameObject* other = GameObject::Create("Wizard2");
    auto* k = other->AddComponent<FirstPersonController>();
    // Starts as the opposite of what is expected, so a switch left untouched shows up. No frame
    // runs before the check: adding the controller is enough to set it.
    k->footsteps = !soundfx;
    other->AddComponent<WizardController>();
    EXPECT_EQ(k->footsteps, soundfx);
  }
}

// ---- the kit on a body among colliders

class KitPhysicsTest : public WizardTest {
 protected:
  // The floor box is 1 thick and centred at -0.5, so its top lies at y = 0. The capsule is 3.25
  // high and rests with its centre at 1.625; he is put down at 1.7 and drops the last bit during
  // the ten frames.
  void SetUp() override {
    WizardTest::SetUp();
    capsule = body->AddComponent<ck::CharacterController>();
    capsule->height = 3.25f;
    capsule->radius = 0.7f;
    Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    body->transform().SetPosition({0, 1.7f, 0});
    Frames(10);  // starts, settles on the floor
  }
  // The position is the centre of the box and the size its full extent: the floor's 60 reaches
  // from -30 to 30.
  static ck::BoxCollider* Box(const std::string& name, Vector3 at, Vector3 size) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(at);
    auto* b = g->AddComponent<ck::BoxCollider>();
    b->size = size;
    return b;
  }
  ck::CharacterController* capsule = nullptr;
};

TEST_F(KitPhysicsTest, StandsOnTheFloorAndStopsAtAWall) {
  EXPECT_TRUE(kit->grounded());
  EXPECT_NEAR(body->transform().position().y, 1.625f, 0.1f);
  Box("Wall", {0, 2, 6}, {10, 4, 1});  // its face at z = 5.5
  VirtualInput::SetAxis("Vertical", 1);
  kit->walk = false;
  Frames(50);
  // He stops one capsule radius, 0.7, short of the wall's face, at z = 4.8.
  EXPECT_NEAR(body->transform().position().z, 5.5f - 0.7f, 0.1f);
  EXPECT_NEAR(body->transform().position().y, 1.625f, 0.1f);
  // Sliding along it sideways still works, and pushing builds up no speed.
  VirtualInput::SetAxis("Horizontal", 1);
  Frames(10);
  EXPECT_GT(body->transform().position().x, 1.0f);
  // The run speed is 20, so 21 leaves a little slack. A push against the wall that added up from
  // frame to frame would soon pass it.
  EXPECT_LT(glm::length(kit->velocity()), 21.0f);
}

TEST_F(KitPhysicsTest, WalksOffALedgeAndFalls) {
  // Large enough to catch him: with the forward axis held, the 240 frames below cover at most
  // about 96 units at a run, and the pit reaches to z = 100. Its top is at -19.5.
  Box("Pit", {0, -20, 0}, {200, 1, 200});  // far below
  VirtualInput::SetAxis("Vertical", 1);
  kit->walk = false;
  // 90 frames at 20 units a second are about 36 units, past the edge at 30.
  Frames(90);  // off the floor's edge at z = 30 and down
  EXPECT_FALSE(kit->grounded());
  EXPECT_LT(body->transform().position().y, 1.5f);
  Frames(150);
  EXPECT_TRUE(kit->grounded());
  EXPECT_NEAR(body->transform().position().y, -19.5f + 1.625f, 0.15f);
}

TEST_F(KitPhysicsTest, ClimbsStairsAndSmallSteps) {
  // A stair ramp rising 2.25 over one cell along +z, a raised floor behind it.
  GameObject* stairs = GameObject::Create("Stairs");
  stairs->transform().SetPosition({0, 1.125f, 7.5f});
  auto* ramp = stairs->AddComponent<ck::RampCollider>();
  ramp->size = {5, 2.25f, 5};
  // The ramp covers z from 5 to 10 and y from 0 to 2.25. This floor starts at z = 10 with its top
  // at 2.25, so the two meet without a gap or a lip.
  Box("Raised", {0, 1.125f, 20}, {5, 2.25f, 20});
  VirtualInput::SetAxis("Vertical", 1);
  // Two seconds of walking are about 20 units, which takes him over the ramp but not yet to z =
  // 22, where the ledge put down below begins.
  Frames(100);
  EXPECT_GT(body->transform().position().z, 12.0f);
  EXPECT_NEAR(body->transform().position().y, 2.25f + 1.625f, 0.15f);
  // A ledge below the step height is walked up; a wall-high one stops him.
  Box("Ledge", {0, 2.25f + 0.3f, 23}, {5, 0.6f, 2});
  // Another 6 units or so, enough to carry him across the ledge's middle at z = 23.
  Frames(30);
  EXPECT_GT(body->transform().position().z, 23.0f);
}

// ---- the wizard's tick

TEST_F(WizardTest, UpdateReadsThePlaceBackAndCountsTheCoolDownsDown) {
  SetMode(false, false, false, false);
  wizard->SetStart({3 * 32 + 6.5f, 4 * 32 + 6.5f});
  wizard->height = 100;
  // Puts the body where the start and the height say, so that the tick has a place to read back.
  wizard->Draw();
  wizard->_teleported = 20;
  wizard->_pickeupkey = 10;
  wizard->_roarCount = 2;
  wizard->Update({0, 0, 0});
  const Vector3 p = body->transform().localPosition();
  // After a tick mapPosition holds the body's own x and z, no longer the 32-to-a-cell units that
  // SetStart was given.
  EXPECT_FLOAT_EQ(wizard->mapPosition.x, p.x);
  EXPECT_FLOAT_EQ(wizard->mapPosition.y, p.z);
  EXPECT_NEAR(wizard->height, 100, 1);  // the ground floor
  EXPECT_EQ(wizard->_teleported, 19);
  EXPECT_EQ(wizard->_pickeupkey, 9);
  EXPECT_EQ(wizard->_roarCount, 1);
  // The body has not been turned, and yaw 0 looks along +z.
  EXPECT_FLOAT_EQ(wizard->direction.z, 1.0f);
  // More ticks than the 19 still left on the longest counter, to show that all three stop at 0 and
  // do not run below it.
  for (int i = 0; i < 30; ++i) wizard->Update({0, 0, 0});
  EXPECT_EQ(wizard->_teleported, 0);
  EXPECT_EQ(wizard->_pickeupkey, 0);
  EXPECT_EQ(wizard->_roarCount, 0);
}

TEST_F(WizardTest, FallingOutOfTheMazePutsTheWizardBackAtTheStartInTheSameTick) {
  const Vector2 start{2 * 32 + 6.5f, 7 * 32 + 6.5f};
  wizard->SetStart(start);
  // Half a unit under the line at which he counts as fallen out; the second half of the test
  // stands just above it, at -9.9.
  body->transform().SetLocalPosition({40, -10.5f, -60});
  wizard->Update({0, 0, 0});
  EXPECT_EQ(wizard->height, 125);
  // The start is given back in its own map units here, unlike the body coordinates an ordinary
  // tick reads back.
  EXPECT_EQ(wizard->mapPosition, start);
  // A second object sent through the same MoveWizard call yields the expected place, so the
  // conversion from map units is not written out again here.
  GameObject probe("Probe");
  GameScreen::MoveWizard(&probe, start.x, start.y, 125);
  EXPECT_EQ(body->transform().localPosition(), probe.transform().localPosition());
  // Just above the line nothing happens.
  body->transform().SetLocalPosition({40, -9.9f, -60});
  wizard->Update({0, 0, 0});
  EXPECT_FLOAT_EQ(wizard->mapPosition.x, 40.0f);
}

TEST_F(WizardTest, KeysDriveTheKitOnlyInTheFollowAndNoJoystickModes) {
  struct Mode {
    const char* name;
    bool enabled, right, follow, dual, keysMove;
  };
  const Mode modes[] = {
      {"left joystick", true, false, false, false, false},  {"no joystick", false, false, false, false, true},
      {"follow", false, false, true, false, true},          {"right joystick", true, true, false, false, false},
      {"dual joysticks", false, false, false, true, false},
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.name);
    SetMode(m.enabled, m.right, m.follow, m.dual);
    EXPECT_EQ(Wizard::KeysMove(), m.keysMove);
    // Wipes what the mode before left on the axes; otherwise a mode that writes nothing could seem
    // to move him.
    VirtualInput::Clear();
    // No engine frame runs in this loop, so the step's length is set by hand.
    ck::Time::deltaTime = ck::Time::fixedDeltaTime;
    // The forward part changes its sign on the way: -1 goes in and the Vertical axis reads +1.
    wizard->Update({-1, -1, 1});  // turn left, forward, step right
    if (m.keysMove)
      EXPECT_EQ(Axes(), Vector3(-1, 1, 1));
    else
      EXPECT_EQ(Axes(), Vector3(0, 0, 0));
  }
}

TEST_F(WizardTest, SticksDriveTheKitPerFrameByTheJoystickMode) {
  // Sticks filling the screen's quarters; a mouse drag deflects the one it starts in.
  ck::OnScreenControls::AddStick("Joy1", {0, 360, 640, 360}, {});
  ck::OnScreenControls::AddStick("Joy2", {640, 360, 640, 360}, {});
  ck::OnScreenControls::AddStick("LJoy1", {0, 0, 640, 360}, {});
  ck::OnScreenControls::AddStick("RJoy1", {640, 0, 640, 360}, {});
  // The pointer moves first and presses afterwards, because the stick under the press is the one
  // that is deflected. A drag of 100 pixels is full deflection, and up on the screen counts as
  // positive: 80 pixels up give 0.8.
  auto drag = [](Vector2 from, Vector2 by) {
    InputFeed::MouseMove(from);
    InputFeed::MouseButton(0, true);
    InputFeed::MouseMove(from + by);
  };
  auto letGo = [] { InputFeed::MouseButton(0, false); };

  SetMode(false, false, false, true);  // dual: Joy1 moves and steps, Joy2 turns
  drag({300, 500}, {40, -80});         // right a little, up most of the way
  wizard->UpdateMove();
  const Vector2 j1 = ck::OnScreenControls::StickPosition("Joy1");
  EXPECT_FLOAT_EQ(j1.y, 0.8f);
  EXPECT_EQ(Axes(), Vector3(0, j1.y, j1.x));
  EXPECT_FALSE(kit->walk);  // pushed past half way: runs
  letGo();
  drag({900, 500}, {-50, 0});
  wizard->UpdateMove();
  // Turning is scaled by 1.1: 50 pixels to the left are -0.5, which makes -0.55.
  EXPECT_FLOAT_EQ(Axes().x, -0.5f * 1.1f);
  // Joy1 has been let go, so nothing is pushed past half way any more and he drops back to a walk.
  EXPECT_TRUE(kit->walk);
  letGo();

  SetMode(true, true, false, false);  // right: RJoy1 turns and walks
  drag({900, 200}, {100, 40});
  wizard->UpdateMove();
  // 100 pixels are a full 1.0, times 1.1. The two directions are limited separately: together they
  // are longer than 1, yet the 0.4 below arrives unshortened.
  EXPECT_FLOAT_EQ(Axes().x, 1.1f);
  EXPECT_FLOAT_EQ(Axes().y, -0.4f);
  EXPECT_FLOAT_EQ(Axes().z, 0.0f);
  EXPECT_TRUE(kit->walk);
  letGo();

  SetMode(true, false, false, false);  // left: LJoy1
  drag({300, 200}, {0, -60});
  wizard->UpdateMove();
  EXPECT_EQ(Axes(), Vector3(0, 0.6f, 0));
  EXPECT_FALSE(kit->walk);
  letGo();

  SetMode(false, false, true, false);  // follow: the sticks leave the axes alone
  // The left-joystick case above left 0.6 on the Vertical axis. It has to go first, since in this
  // mode UpdateMove does not overwrite it.
  VirtualInput::Clear();
  drag({300, 200}, {0, -60});
  wizard->UpdateMove();
  EXPECT_EQ(Axes(), Vector3(0, 0, 0));
}

TEST_F(WizardTest, RunningOutOfTimeInARaceKillsTheWizardWithTheHitSound) {
  MapState& state = *MapLoad::gMapState;
  state._map = std::make_shared<Map>();
  // One past the limit of 60 that is handed to the call below.
  state._startTime = 61.0f;
  state.UpdateStarProgress("T", 60);
  EXPECT_LE(state._lv, 0);
  // Running out of time costs 10000 at one stroke, and the value is not held at zero: 50 becomes
  // -9950.
  EXPECT_EQ(state._lv, 50 - 10000);
  EXPECT_EQ(Played(), std::vector<std::string>{"HIT"});
  state.UpdateStarProgress("T", 60);  // once only: the goal is marked
  EXPECT_EQ(state._lv, 50 - 10000);
}

// ---- sounds

TEST_F(WizardTest, SoundsPlayOnceEachAndNotAtAllWithSoundEffectsOff) {
  Settings::Soundfx = true;
  wizard->Hit(7);
  EXPECT_EQ(MapLoad::gMapState->_lv, 43);
  wizard->CloseDoorSound();
  wizard->FireSound();
  wizard->StarSound();
  wizard->PickupSound();
  wizard->TeleportSound();
  wizard->DeadSound();
  wizard->PlatformSound();
  wizard->Thunder();
  wizard->Roar();
  wizard->Roar();  // within its cool-down: silent
  // Eleven calls leave ten names, because the second roar is swallowed. DeadSound is the one that
  // plays WIND.
  EXPECT_EQ(Played(), (std::vector<std::string>{"HIT", "DOOR", "FIRE", "STAR", "PICK", "TELE", "WIND", "PLAT",
                                                "THUNDER", "ROAR"}));
  const auto& rec = ck::GetNullMixer()->played();
  EXPECT_FLOAT_EQ(rec[0].volume, 1.0f);
  // Entries 8 and 9 are the thunder and the roar, both played at half volume.
  EXPECT_FLOAT_EQ(rec[8].volume, 0.5f);
  EXPECT_FLOAT_EQ(rec[9].volume, 0.5f);
  // The roar that sounded set this, and Update counts it down by one a tick, so the next one can
  // be heard 100 ticks later.
  EXPECT_EQ(wizard->_roarCount, 100);

  ck::ResetNullMixer();
  Settings::Soundfx = false;
  // With the cool-down out of the way, a silent roar can only come from the setting.
  wizard->_roarCount = 0;
  wizard->Hit(3);
  wizard->FireSound();
  wizard->Thunder();
  wizard->Roar();
  EXPECT_EQ(MapLoad::gMapState->_lv, 40);  // the hit still counts
  EXPECT_TRUE(Played().empty());
}

// ---- the trigger dispatcher

TEST_F(WizardTest, GetCoorReadsTwoDigitsEach) {
  struct Case {
    const char* name;
    int x, y;
  };
  // Characters 0 and 1 give x, 2 and 3 give y, and anything after them is ignored. A part that is
  // missing or not a number gives 0, and a blank before a digit does no harm.
  const Case cases[] = {{"0512", 5, 12}, {"8977", 89, 77}, {"0512tail", 5, 12}, {"ab12", 0, 12},
                        {"05xy", 5, 0},  {"5", 5, 0},      {"", 0, 0},          {" 7 3", 7, 3}};
  for (const Case& c : cases) {
    // Starts from values no name can yield, so a part that was left unwritten would be noticed.
    int x = -1, y = -1;
    WizardController::GetCoor(c.name, x, y);
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
  }
}

TEST_F(WizardTest, DispatcherReadsTheCallAndTheCellFromTheNames) {
  using Call = WizardController::Call;
  // N is the name of the object touched, P that of its parent.
  struct Case {
    const char* N;
    const char* P;
    bool exited;
    Call call;
    int x, y;
  };
  // Exits, doors, teleports and the Up and Down triggers carry the cell in their own name, right
  // after the word. Items and keys carry it in the parent's name: Bottle1003 is read from
  // character 6, Coin2233 from character 4. Up and Down lead to the same call as a key does.
  const Case cases[] = {
      {"Exit0912", "", false, Call::ReachedExit, 9, 12},
      {"Exit0912", "", true, Call::None, 0, 0},  // a second exit contact counts for nothing
      {"Bottle", "Bottle1003", false, Call::PickUpItem, 10, 3},
      {"Key_gold_1", "Key0307", false, Call::PickUpKey, 3, 7},  // from character 3 of the parent
      {"Coin", "Coin2233", false, Call::PickUpItem, 22, 33},
      {"Star", "Star0102", false, Call::PickUpItem, 1, 2},
      {"Door0512", "Cell", false, Call::OpenDoor, 5, 12},
      {"Tele0512", "Cell", false, Call::Teleport, 5, 12},
      {"Up4005", "", false, Call::PickUpKey, 40, 5},
      {"Down4005", "", false, Call::PickUpKey, 40, 5},
      {"TriggerLight", "Lamp", false, Call::TriggerLight, 0, 0},
      {"Wall0101", "Cell", false, Call::None, 0, 0},
      {"DoorXY12", "", false, Call::OpenDoor, 0, 12},  // not digits: 0 for that part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.N);
    const auto got = WizardController::Classify(c.N, c.P, c.exited);
    EXPECT_EQ(got.call, c.call);
    EXPECT_EQ(got.x, c.x);
    EXPECT_EQ(got.y, c.y);
  }
}

TEST_F(WizardTest, TheExitEndsTheLevelOnceAndOnlyOnTheExitCell) {
  MapState& state = *MapLoad::gMapState;
  auto level = std::make_shared<Level>();
  std::string text;
  for (int y = 0; y < 90; ++y) {
    std::string line(90, ' ');
    // Row 12 gets floor in columns 8 and 9 and the exit in column 10, so (9, 12) is the cell just
    // before the exit.
    if (y == 12) line.replace(8, 3, "ffX");
    text += line + "\n";
  }
  level->ParseFile(text);
  state._level = level;
  state._map = std::make_shared<Map>();
  state._map->_level = level;
  // Both numbers have to agree for the exit to count. Reaching it raises only _currentlevel, and
  // that difference is what turns the last contact below away.
  PlatformerGame::levelIndex = 4;
  state._currentlevel = 4;
  wizard->ReachedExit(9, 12);  // floor: nothing
  EXPECT_EQ(state._currentlevel, 4);
  GameObject* exit = GameObject::Create("Exit1012");
  controller->OnTouched(*exit);
  EXPECT_EQ(state._currentlevel, 5);
  controller->OnTouched(*exit);  // the latch: the second contact counts for nothing
  EXPECT_EQ(state._currentlevel, 5);
  WizardController::Exited = false;  // even when open again, the level is already ahead
  controller->OnTouched(*exit);
  EXPECT_EQ(state._currentlevel, 5);
}

TEST_F(WizardTest, LightTriggerWakesTheLastChildAndGoesOut) {
  GameObject* lamp = GameObject::Create("Lamp");
  GameObject* first = GameObject::Create("Child", &lamp->transform());
  // Sits between the two children, so waking the last child cannot be confused with waking the
  // first.
  GameObject* trigger = GameObject::Create("TriggerLight", &lamp->transform());
  GameObject* last = GameObject::Create("Child", &lamp->transform());
  first->SetActive(false);
  last->SetActive(false);
  controller->OnTouched(*trigger);
  EXPECT_TRUE(last->activeSelf());
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(trigger->activeSelf());
}

// ---- input flags and the player's input step

class ControlsTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    game = std::make_unique<PlatformerGame>();
    PlatformerGame::_gameMode = GameMode::Playing;
    PlatformerGame::levelIndex = 1;
    MapLoad::gMapState->_currentlevel = 1;
    SetMode(false, false, false, false);
  }
  // The game goes before the statics are reset. In the test that has handed it to XNATest the
  // pointer is already empty, and the reset does nothing.
  void TearDown() override {
    game.reset();
    WizardTest::TearDown();
  }
  // One game tick inside a fixed step, as the host runs it.
  void Tick() {
    // Has to come before the update: it gathers the presses since the last step, which is how a
    // key tapped and released in between still reaches the game.
    Input::BeginTick();
    ck::Time::deltaTime = ck::Time::fixedDeltaTime;
    game->Update();
  }
  // Tick() needs it, so a test that moves it into XNATest::game has to run engine frames from then
  // on.
  std::unique_ptr<PlatformerGame> game;
};

TEST_F(ControlsTest, ArrowsTurnAndWalkQAndEStep) {
  struct Case {
    std::vector<const char*> keys;
    Vector3 axes;  // turn, forward, sideways
  };
  // Turning and walking combine freely, but up and down do not cancel out: with both held, forward
  // wins.
  const Case cases[] = {
      {{"up"}, {0, 1, 0}},          {{"down"}, {0, -1, 0}},      {{"left"}, {-1, 0, 0}},
      {{"right"}, {1, 0, 0}},       {{"q"}, {0, 0, -1}},         {{"e"}, {0, 0, 1}},
      {{"up", "left"}, {-1, 1, 0}}, {{"up", "down"}, {0, 1, 0}}, {{}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Lets go of the keys held by the case before.
    Input::Reset();
    for (auto* k : c.keys) InputFeed::KeyDown(k);
    Tick();
    EXPECT_EQ(Axes(), c.axes) << (c.keys.empty() ? "none" : c.keys[0]);
  }
}

// A move key tapped between two ticks (down and up before the step reads it) moves the wizard
// for that one step, then he stands again.
TEST_F(ControlsTest, AMoveKeyTappedBetweenTwoTicksMovesForOneTick) {
  struct Case {
    const char* key;
    Vector3 axes;  // turn, forward, sideways
  };
  const Case cases[] = {{"up", {0, 1, 0}}, {"w", {0, 1, 0}}, {"left", {-1, 0, 0}}, {"e", {0, 0, 1}}};
  for (const Case& c : cases) {
    Input::Reset();
    Tick();
    InputFeed::Tap(c.key);
    Tick();
    EXPECT_EQ(Axes(), c.axes) << c.key;
    // The tap was used up by the tick before, so nothing is left for this one.
    Tick();
    EXPECT_EQ(Axes(), Vector3(0, 0, 0)) << c.key;
  }
}

TEST_F(ControlsTest, ThePadWalksWithTheLeftStickAndTurnsWithTheRight) {
  InputFeed::GamepadConnected(true);
  InputFeed::GamepadAxisValue(ck::GamepadAxis::LeftY, -1.0f);   // pushed away: forward
  // The travel beyond the dead zone is stretched back to the full range. With a dead zone of 0.19
  // this gives (0.595 - 0.19) / 0.81 = 0.5.
  InputFeed::GamepadAxisValue(ck::GamepadAxis::LeftX, 0.595f);  // half way past the dead zone
  InputFeed::GamepadAxisValue(ck::GamepadAxis::RightX, -1.0f);
  Tick();
  const Vector3 a = Axes();
  EXPECT_FLOAT_EQ(a.x, -1.0f);
  EXPECT_FLOAT_EQ(a.y, 1.0f);
  EXPECT_NEAR(a.z, 0.5f, 1e-4f);
  EXPECT_FALSE(kit->walk);  // the stick past half way runs
  // Inside the dead zone the stick says nothing.
  InputFeed::GamepadAxisValue(ck::GamepadAxis::LeftY, -0.15f);
  InputFeed::GamepadAxisValue(ck::GamepadAxis::LeftX, 0.1f);
  InputFeed::GamepadAxisValue(ck::GamepadAxis::RightX, 0.0f);
  Tick();
  EXPECT_EQ(Axes(), Vector3(0, 0, 0));
  EXPECT_TRUE(kit->walk);
}

TEST_F(ControlsTest, ShiftRunsWithTheKeys) {
  InputFeed::KeyDown("up");
  Tick();
  EXPECT_TRUE(kit->walk);
  InputFeed::KeyDown("left shift");
  Tick();
  EXPECT_FALSE(kit->walk);
}

TEST_F(ControlsTest, KeysDoNotMoveTheWizardInTheJoystickModes) {
  SetMode(true, false, false, false);
  InputFeed::KeyDown("up");
  InputFeed::KeyDown("q");
  Tick();
  EXPECT_EQ(Axes(), Vector3(0, 0, 0));
}

TEST_F(ControlsTest, FireFlagsMakeSpace) {
  GameControl c;
  // The argument says whether the game is being played. Space is worked out anew at each poll from
  // the held button, the one-shot request and the fire keys.
  c.GetState(true);
  EXPECT_FALSE(c.Space);
  c.Fire = true;  // the on-screen fire button is held
  c.GetState(true);
  EXPECT_TRUE(c.Space);
  c.Fire = false;
  VJ::Fire = true;  // a one-shot request waits for a playing poll
  c.GetState(false);
  EXPECT_FALSE(c.Space);
  EXPECT_TRUE(VJ::Fire);
  // This poll takes the request and clears it, so the next one finds nothing and Space drops
  // again.
  c.GetState(true);
  EXPECT_TRUE(c.Space);
  EXPECT_FALSE(VJ::Fire);
  c.GetState(true);
  EXPECT_FALSE(c.Space);
  InputFeed::KeyDown("left alt");  // "Fire2"
  c.GetState(true);
  EXPECT_TRUE(c.Space);
}

TEST_F(ControlsTest, FireButtonHoldsTheFireFlagFromPressToRelease) {
  ck::OnScreenControls::AddButton("LButton1", {1000, 500, 200, 200});
  GameObject* b = GameObject::Create("FireButton");
  b->AddComponent<ButtonHit>();  // watches the button of the mode: "LButton1" here
  // ButtonHit reports to the game held by XNATest, so the fixture's own one is handed over before
  // the first frame.
  XNATest::game = std::move(game);
  InputFeed::MouseMove({1100, 600});
  InputFeed::MouseButton(0, true);
  Frames(1);
  EXPECT_TRUE(XNATest::game->_control.Fire);
  // No new press arrives in these frames; the flag stays up because the button is still down.
  Frames(3);
  EXPECT_TRUE(XNATest::game->_control.Fire);
  InputFeed::MouseButton(0, false);
  Frames(1);
  EXPECT_FALSE(XNATest::game->_control.Fire);
}

TEST_F(ControlsTest, FireButtonNameFollowsTheJoystickMode) {
  SetMode(false, false, false, true);
  EXPECT_EQ(ButtonHit::CurrentButtonName(), "Button1");
  SetMode(true, true, false, false);
  EXPECT_EQ(ButtonHit::CurrentButtonName(), "RButton1");
  SetMode(true, false, false, false);
  EXPECT_EQ(ButtonHit::CurrentButtonName(), "LButton1");
  // Without the dual or the right-hand layout the left button's name is the fallback, here as in
  // the mode with no joystick.
  SetMode(false, false, true, false);
  EXPECT_EQ(ButtonHit::CurrentButtonName(), "LButton1");
}

TEST_F(ControlsTest, AClickCapturesThePointerForMouseLookAndEscapeLetsItGo) {
  InputFeed::MouseMove({640, 360});
  Frames(1);
  EXPECT_FALSE(Input::cursorLocked());
  InputFeed::MouseButton(0, true);
  Frames(1);
  EXPECT_TRUE(Input::cursorLocked());
  EXPECT_TRUE(kit->mouseLook);
  // Releasing the button does not release the pointer; that takes the escape key.
  InputFeed::MouseButton(0, false);
  const float yaw = kit->yaw();
  InputFeed::MouseMotion({100, 0});
  Frames(1);
  EXPECT_NEAR(kit->yaw() - yaw, 100 * kit->mouseSensitivity, 1e-3f);
  InputFeed::KeyDown("escape");
  Frames(1);
  EXPECT_FALSE(Input::cursorLocked());
  EXPECT_FALSE(kit->mouseLook);
  // In a joystick mode the pointer belongs to the sticks.
  InputFeed::KeyUp("escape");
  SetMode(true, false, false, false);
  InputFeed::MouseButton(0, true);
  Frames(1);
  EXPECT_FALSE(Input::cursorLocked());
}

TEST_F(ControlsTest, TheWizardStopsWhenPlayStops) {
  for (GameMode m : {GameMode::Paused, GameMode::NextLevel, GameMode::Dead}) {
    // The turn before left another mode behind, and the walk has to start from play again.
    PlatformerGame::_gameMode = GameMode::Playing;
    InputFeed::KeyDown("up");
    Tick();
    EXPECT_EQ(Axes(), Vector3(0, 1, 0));
    PlatformerGame::_gameMode = m;  // the quit panel opens, a level loads, he dies
    // The game is not hosted by XNATest here, so this frame runs the controller and the kit but
    // not the game's own update. The up key is still down, so the axes fall to zero because of the
    // mode and not because of a release.
    Frames(1);
    EXPECT_EQ(Axes(), Vector3(0, 0, 0)) << GameModeName(m);
    InputFeed::KeyUp("up");
  }
}

TEST_F(ControlsTest, LayoutsCarryTheNamedSticksAndButtons) {
  GameObject* canvas = &ck::ui::CreateCanvas("Controls")->gameObject();
  JoystickLayouts j = BuildJoystickLayouts(canvas);
  ASSERT_TRUE(j.LeftJ && j.RightJ && j.DualJ);
  EXPECT_EQ(j.LeftJ->name, "LeftJ");
  EXPECT_FALSE(j.LeftJ->activeSelf());
  // The controls sign on and off as frames run, so a change of layout can be seen only after one.
  Frames(1);
  EXPECT_FALSE(ck::OnScreenControls::Exists("Joy1"));  // hidden layouts take no touches
  j.DualJ->SetActive(true);
  Frames(1);
  EXPECT_TRUE(ck::OnScreenControls::Exists("Joy1"));
  EXPECT_TRUE(ck::OnScreenControls::Exists("Joy2"));
  EXPECT_TRUE(ck::OnScreenControls::Exists("Button1"));
  // LeftJ is still hidden; showing one layout does not bring up the sticks of another.
  EXPECT_FALSE(ck::OnScreenControls::Exists("LJoy1"));
}

}  // namespace
