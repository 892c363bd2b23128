/*
 * Device events go in through InputFeed, and the tests read the result back through Input,
 * VirtualInput and OnScreenControls. An event shows at once, even before a frame runs. Frame edges
 * then last until the frame ends, while tick edges wait for the next fixed step and are used up by
 * it. Input and the engine are shared static state, so the fixture resets them around the tests,
 * and tables of cases reset Input again for each row. Device positions have y downwards from the
 * top, but the positions read back have y upwards from the bottom.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

using namespace ck;

namespace {

// Records what a behaviour saw of a key in each fixed step and each frame.
struct KeyWatcher : Behaviour {
  std::string key = "space";
  std::vector<int64_t> tickDowns, tickUps, frameDowns;
  // Uses the tick queries, because a frame edge would hold for every step of a frame that runs
  // several.
  void FixedUpdate() override {
    if (Input::GetKeyDownTick(key)) tickDowns.push_back(Time::tickCount);
    if (Input::GetKeyUpTick(key)) tickUps.push_back(Time::tickCount);
  }
  void Update() override {
    if (Input::GetKeyDown(key)) frameDowns.push_back(Time::frameCount);
  }
};

class InputTest : public ::testing::Test {
 protected:
  // Each test starts with tick and frame numbers at 0 and no key held; the numbers expected below
  // count from there.
  void SetUp() override {
    SceneManager::Reset();
    Engine::Get().Reset();
    Input::Reset();
  }
  void TearDown() override {
    SceneManager::Reset();
    Input::Reset();
  }
  // The default of 0.02 s is exactly one fixed step, so each plain Frame() runs one tick.
  static void Frame(double dt = 0.02) { Engine::Get().Frame(dt); }
  // No time passes, so no fixed step is due, but the frame still ends and clears the frame edges.
  static void FrameNoTick() { Engine::Get().Frame(0.0); }
};

// The queries between two FrameNoTick calls all belong to the same frame, so an edge can be asked
// for repeatedly without being used up.
TEST_F(InputTest, KeyIsHeldUntilReleasedAndEdgesLastOneFrame) {
  InputFeed::KeyDown("left");
  EXPECT_TRUE(Input::GetKey("left"));
  EXPECT_TRUE(Input::GetKeyDown("left"));
  EXPECT_FALSE(Input::GetKeyUp("left"));
  FrameNoTick();
  EXPECT_TRUE(Input::GetKey("left"));
  EXPECT_FALSE(Input::GetKeyDown("left"));
  InputFeed::KeyDown("left");  // a second down while held is no new press
  EXPECT_FALSE(Input::GetKeyDown("left"));
  InputFeed::KeyUp("left");
  EXPECT_FALSE(Input::GetKey("left"));
  EXPECT_TRUE(Input::GetKeyUp("left"));
  FrameNoTick();
  EXPECT_FALSE(Input::GetKeyUp("left"));
}

// Frame 1 has no tick and frame 2 runs tick 1, so the same press is recorded under frame 1 and
// tick 1. The two lists are numbered independently.
TEST_F(InputTest, PressBetweenTicksIsSeenByExactlyOneTick) {
  auto* w = GameObject::Create("W")->AddComponent<KeyWatcher>();
  Frame();  // tick 0
  InputFeed::KeyDown("space");
  FrameNoTick();  // a frame without a tick: the press waits for the next tick
  EXPECT_TRUE(w->tickDowns.empty());
  EXPECT_EQ(w->frameDowns, std::vector<int64_t>{1});
  Frame();  // tick 1 sees it
  Frame();  // tick 2 does not
  EXPECT_EQ(w->tickDowns, std::vector<int64_t>{1});
  // Ticks 0 to 2 have run by now, so the release belongs to tick 3.
  InputFeed::KeyUp("space");
  Frame();
  EXPECT_EQ(w->tickUps, std::vector<int64_t>{3});
}

// The key is already up when the frame starts, so only the stored edges can show the tap. Both its
// press and its release must land in tick 1, and tick 2 must see neither.
TEST_F(InputTest, TwoTicksInOneFrameOnlyTheFirstSeesThePress) {
  auto* w = GameObject::Create("W")->AddComponent<KeyWatcher>();
  Frame();  // tick 0
  InputFeed::KeyDown("space");
  InputFeed::KeyUp("space");  // a tap that is over before the frame
  Frame(0.04);                // ticks 1 and 2
  EXPECT_EQ(w->tickDowns, std::vector<int64_t>{1});
  EXPECT_EQ(w->tickUps, std::vector<int64_t>{1});
  EXPECT_EQ(w->frameDowns, std::vector<int64_t>{1});
}

// Most names are only put in lower case, but "PageUp" gains a space and keypad digits go in
// brackets. Keypad Enter becomes "enter", which stays distinct from the main "return" key.
TEST_F(InputTest, DeviceKeyNamesBecomeOurNames) {
  const std::pair<const char*, const char*> cases[] = {{"Left Shift", "left shift"},
                                                       {"Return", "return"},
                                                       {"Space", "space"},
                                                       {"Q", "q"},
                                                       {"Up", "up"},
                                                       {"PageUp", "page up"},
                                                       {"Keypad 7", "[7]"},
                                                       {"Keypad Enter", "enter"},
                                                       {"F11", "f11"},
                                                       {"Escape", "escape"},
                                                       {"Left Ctrl", "left ctrl"}};
  for (auto& [device, ours] : cases) EXPECT_EQ(InputFeed::KeyNameFromDevice(device), ours) << device;
}

TEST_F(InputTest, KeyRepeatTypesButMakesNoEdge) {
  InputFeed::KeyDown("backspace");
  FrameNoTick();
  // The second argument marks the event as a key repeat.
  InputFeed::KeyDown("backspace", true);
  EXPECT_FALSE(Input::GetKeyDown("backspace"));
  // The text of the first press went with its frame, so this single backspace comes from the
  // repeat.
  EXPECT_EQ(Input::inputString(), "\b");
  InputFeed::Text("ab");
  InputFeed::KeyDown("return");
  // Text collects in the order of the events within a frame, and the return key adds a newline
  // without a Text event.
  EXPECT_EQ(Input::inputString(), "\bab\n");
  FrameNoTick();
  EXPECT_EQ(Input::inputString(), "");
}

// GetAxisRaw follows the keys at once, while GetAxis moves towards that value by a limited amount
// per frame.
TEST_F(InputTest, KeyAxisGlidesSnapsOnReversalAndFallsBack) {
  InputFeed::KeyDown("right");
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  Frame(0.1);  // 3 per second: 0.3 after 0.1 s
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5);
  // 0.3 plus 0.5 s at 3 per second would be 1.8; the axis stops at 1.
  Frame(0.5);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  InputFeed::KeyUp("right");
  InputFeed::KeyDown("a");  // reversal snaps through zero
  // The value drops from 1 to 0 and then glides 0.3 the other way. Without the snap it would still
  // be at 0.7.
  Frame(0.1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  InputFeed::KeyUp("a");
  // -0.3 plus 0.01 s at 20 per second is -0.1.
  Frame(0.01);  // falls back at 20 per second
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.1f, 1e-5);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  // A full second would carry the value far past zero, so this checks that it stops there.
  Frame(1.0);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, AxesComeFromArrowsWasdPadStickAndDpad) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*press)();
    const char* axis;
    float raw;
  };
  const Case cases[] = {
      {"up arrow", [] { InputFeed::KeyDown("up"); }, "Vertical", 1.0f},
      {"s key", [] { InputFeed::KeyDown("s"); }, "Vertical", -1.0f},
      {"d key", [] { InputFeed::KeyDown("d"); }, "Horizontal", 1.0f},
      {"left and right cancel",
       [] {
         InputFeed::KeyDown("left");
         InputFeed::KeyDown("right");
       },
       "Horizontal", 0.0f},
      {"dpad left", [] { InputFeed::GamepadButtonState(GamepadButton::DpadLeft, true); }, "Horizontal", -1.0f},
      {"stick pushed up (y down is positive on the pad)",
       [] { InputFeed::GamepadAxisValue(GamepadAxis::LeftY, -1.0f); }, "Vertical", 1.0f},
      {"stick inside its dead zone", [] { InputFeed::GamepadAxisValue(GamepadAxis::LeftX, 0.15f); }, "Horizontal",
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the keys of earlier rows would still be held and add to the axis: "up" from the
    // first row would cancel "s" in the second.
    Input::Reset();
    c.press();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw(c.axis), c.raw);
  }
  // A stick counts at once, without the keys' glide.
  Input::Reset();
  InputFeed::GamepadAxisValue(GamepadAxis::LeftX, 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputTest, MouseAxesFollowRelativeMotionOfTheFrame) {
  InputFeed::MouseMotion({12, -5});
  InputFeed::MouseMotion({8, 0});
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.5f);  // up is positive
  FrameNoTick();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  Input::SetCursorLocked(true);
  EXPECT_TRUE(Input::cursorLocked());
}

TEST_F(InputTest, MousePositionIsBottomLeftAndButtonsAreKeys) {
  InputFeed::SetScreenSize(800, 600);
  InputFeed::MouseMove({100, 50});
  // The y is flipped against the screen height: 600 - 50 = 550. The height must therefore be set
  // before the position is read.
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 550));
  // One button event has to answer under three names: mouse button 0, the key "mouse 0" and the
  // named button Fire1.
  InputFeed::MouseButton(0, true);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKey("mouse 0"));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  InputFeed::Wheel({0, 1});
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 1));
  FrameNoTick();
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
  InputFeed::MouseButton(0, false);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetButton("Fire1"));
}

TEST_F(InputTest, NamedButtonsCollectTheirKeysAndPadButtons) {
  const std::pair<const char*, void (*)()> cases[] = {
      {"Fire1", [] { InputFeed::KeyDown("left ctrl"); }},
      {"Fire1", [] { InputFeed::GamepadButtonState(GamepadButton::A, true); }},
      {"Fire2", [] { InputFeed::MouseButton(1, true); }},
      {"Fire2", [] { InputFeed::KeyDown("left alt"); }},
      {"Fire2", [] { InputFeed::GamepadButtonState(GamepadButton::B, true); }},
  };
  for (auto& [button, press] : cases) {
    SCOPED_TRACE(button);
    Input::Reset();
    // Shows that the reset cleared the previous row, so the check after the press proves this
    // row's input and not a leftover.
    EXPECT_FALSE(Input::GetButton(button));
    press();
    EXPECT_TRUE(Input::GetButton(button));
  }
}

// No screen size is set here, so the height is the default 720 and a touch at y 700 reads as 20.
TEST_F(InputTest, TouchPhasesAdvanceFrameByFrame) {
  InputFeed::TouchDown(3, {10, 700});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
  FrameNoTick();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  InputFeed::TouchMove(3, {30, 690});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The device y falls from 700 to 690, which is 10 upwards once flipped.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 10));
  FrameNoTick();
  // An ended touch stays in the list for the rest of its frame, so that code can see the Ended
  // phase, and is gone one frame later.
  InputFeed::TouchUp(3, {30, 690});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  FrameNoTick();
  EXPECT_EQ(Input::touchCount(), 0);

  // A tap inside one frame still shows Began, then Ended on the next frame.
  InputFeed::TouchDown(4, {1, 1});
  // The release is held back for a frame; otherwise the touch would go straight to Ended and code
  // waiting for Began would miss the tap.
  InputFeed::TouchUp(4, {1, 1});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  FrameNoTick();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  FrameNoTick();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FirstFingerWorksTheMouseButNotItsMotion) {
  InputFeed::SetScreenSize(1280, 720);
  InputFeed::TouchDown(5, {100, 200});
  InputFeed::TouchDown(6, {900, 200});  // a second finger leaves the mouse alone
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 520));
  InputFeed::TouchMove(5, {150, 200});
  EXPECT_EQ(Input::mousePosition(), Vector2(150, 520));
  // The finger moved 50 pixels and took the mouse position with it, but the motion axis stays at
  // zero.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  // Lifting the second finger must not release the button, which belongs to the first finger down.
  InputFeed::TouchUp(6, {900, 200});
  EXPECT_TRUE(Input::GetMouseButton(0));
  InputFeed::TouchUp(5, {150, 200});
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  Input::simulateMouseWithTouches = false;
  InputFeed::TouchDown(7, {10, 10});
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Set back by hand, so that later tests with touches do not depend on a reset to do it.
  Input::simulateMouseWithTouches = true;
}

// Reading an axis that was never set gives 0 and is no error.
TEST_F(InputTest, VirtualAxesAndButtonsAreSetAndReadByCode) {
  EXPECT_FALSE(VirtualInput::AxisExists("Mouse X"));
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse X"), 0.0f);
  VirtualInput::SetAxis("Mouse X", 0.75f);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse X"), 0.75f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // the device axis is separate
  std::vector<bool> ticks;
  // Reads the edge at the end of each tick, while that tick still counts as the current one.
  Engine::Get().AddHook(EnginePhase::TickEnd, [&] { ticks.push_back(VirtualInput::GetButtonDownTick("Jump")); });
  VirtualInput::SetButtonDown("Jump");
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
  // Tick() runs fixed steps without a frame around them. The tick edge is used up by the first of
  // the two, and the frame edge goes with the frame below.
  Engine::Get().Tick();
  Engine::Get().Tick();
  EXPECT_EQ(ticks, (std::vector<bool>{true, false}));
  FrameNoTick();
  EXPECT_FALSE(VirtualInput::GetButtonDown("Jump"));
  VirtualInput::SetButtonUp("Jump");
  EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));
}

TEST_F(InputTest, OnScreenStickFollowsAScriptedDrag) {
  InputFeed::SetScreenSize(2560, 1440);  // twice the reference size
  // The region and the range of 100 are in reference units with y from the top, so here the range
  // is 200 pixels on the screen. The two names are the virtual axes that the stick writes.
  OnScreenControls::AddStick("LJoy1", {0, 360, 640, 360}, {100, "Horizontal", "Vertical"});
  // Start the drag at (200, 600) reference = (400, 1200) pixels.
  InputFeed::TouchDown(1, {400, 1200});
  EXPECT_EQ(OnScreenControls::StickPosition("LJoy1"), Vector2(0, 0));
  // 100 pixels each way out of 200 gives 0.5. The stick's y points up, so moving from 1200 to 1100
  // is positive.
  InputFeed::TouchMove(1, {500, 1100});  // 50 reference px right and up: half way
  EXPECT_NEAR(OnScreenControls::StickPosition("LJoy1").x, 0.5f, 1e-5);
  EXPECT_NEAR(OnScreenControls::StickPosition("LJoy1").y, 0.5f, 1e-5);
  EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), 0.5f, 1e-5);
  // 300 pixels left is -1.5, cut to -1. Each axis is clamped on its own, so a diagonal can reach
  // (-1, -1) and is not limited to a circle. The stick also keeps its finger after it leaves the
  // region.
  InputFeed::TouchMove(1, {100, 1900});  // far beyond: clamped, and outside the region
  EXPECT_EQ(OnScreenControls::StickPosition("LJoy1"), Vector2(-1, -1));
  InputFeed::TouchUp(1, {100, 1900});
  EXPECT_EQ(OnScreenControls::StickPosition("LJoy1"), Vector2(0, 0));
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);

  // A press outside the region does not move it; the mouse drives it like a finger.
  InputFeed::MouseMove({2000, 100});
  InputFeed::MouseButton(0, true);
  InputFeed::MouseMove({2100, 100});
  EXPECT_EQ(OnScreenControls::StickPosition("LJoy1"), Vector2(0, 0));
  InputFeed::MouseButton(0, false);
  // (200, 1000) pixels is (100, 500) reference, inside the region. The following 200 pixels to the
  // right are exactly the full range.
  InputFeed::MouseMove({200, 1000});
  InputFeed::MouseButton(0, true);
  InputFeed::MouseMove({400, 1000});
  EXPECT_EQ(OnScreenControls::StickPosition("LJoy1"), Vector2(1, 0));
}

// The screen is twice as wide as the reference but equally high, so the scale is not obvious. The
// test takes the range from List() and checks that half of it moves the stick half way.
TEST_F(InputTest, StickRangeIsTheSameForDrawingAndForThePosition) {
  InputFeed::SetScreenSize(2560, 720);  // wider than the reference
  OnScreenControls::AddStick("RJoy1", {640, 0, 640, 720});
  auto list = OnScreenControls::List();
  // Fatal, because list[0] is read next and must exist.
  ASSERT_EQ(list.size(), 1u);
  float range = list[0].rangePixels;
  InputFeed::TouchDown(1, {2000, 360});
  InputFeed::TouchMove(1, {2000 + range * 0.5f, 360});
  EXPECT_NEAR(OnScreenControls::StickPosition("RJoy1").x, 0.5f, 1e-4);
}

// Each finger moves 100 pixels, enough for full deflection, one up and the other left. A stick
// that followed the wrong finger, or both, would show a different direction.
TEST_F(InputTest, TwoSticksTakeOneFingerEach) {
  OnScreenControls::AddStick("Joy1", {0, 0, 640, 720});
  OnScreenControls::AddStick("Joy2", {640, 0, 640, 720});
  InputFeed::TouchDown(1, {300, 400});
  InputFeed::TouchDown(2, {900, 400});
  InputFeed::TouchMove(1, {300, 300});
  InputFeed::TouchMove(2, {800, 400});
  EXPECT_EQ(OnScreenControls::StickPosition("Joy1"), Vector2(0, 1));
  EXPECT_EQ(OnScreenControls::StickPosition("Joy2"), Vector2(-1, 0));
}

TEST_F(InputTest, OnScreenButtonReportsPressAndReleaseOnTheirFrames) {
  // The rectangle is x, y, width and height, covering 1100 to 1250 by 540 to 690, so the touches
  // at (1150, 600) fall inside.
  OnScreenControls::AddButton("RButton1", {1100, 540, 150, 150});
  InputFeed::TouchDown(7, {1150, 600});
  EXPECT_TRUE(OnScreenControls::ButtonPressed("RButton1"));
  EXPECT_TRUE(OnScreenControls::ButtonHeld("RButton1"));
  FrameNoTick();
  EXPECT_FALSE(OnScreenControls::ButtonPressed("RButton1"));
  EXPECT_TRUE(OnScreenControls::ButtonHeld("RButton1"));
  InputFeed::TouchUp(7, {10, 10});  // let go anywhere
  EXPECT_TRUE(OnScreenControls::ButtonReleased("RButton1"));
  EXPECT_FALSE(OnScreenControls::ButtonHeld("RButton1"));
  FrameNoTick();
  EXPECT_FALSE(OnScreenControls::ButtonReleased("RButton1"));

  // Disabling a held button lets it go.
  InputFeed::TouchDown(8, {1150, 600});
  OnScreenControls::SetEnabled("RButton1", false);
  EXPECT_TRUE(OnScreenControls::ButtonReleased("RButton1"));
  // The old finger is lifted and a new one put down, so the last check is about a fresh press on a
  // disabled button.
  InputFeed::TouchUp(8, {1150, 600});
  InputFeed::TouchDown(9, {1150, 600});
  EXPECT_FALSE(OnScreenControls::ButtonHeld("RButton1"));
}

// The on-screen button is held through the mouse here, so releasing the mouse button has to reach
// it as well.
TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
  OnScreenControls::AddButton("Button1", {0, 0, 100, 100});
  InputFeed::KeyDown("w");
  InputFeed::MouseMove({50, 50});
  InputFeed::MouseButton(0, true);
  EXPECT_TRUE(OnScreenControls::ButtonHeld("Button1"));
  InputFeed::ReleaseAll();
  EXPECT_FALSE(Input::GetKey("w"));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(OnScreenControls::ButtonHeld("Button1"));
}

// The fixture resets the engine before Input. Here the engine is reset last, with no Input reset
// after it, and a key pressed afterwards must still reach the next tick.
TEST_F(InputTest, TickEdgesWorkAfterEngineReset) {
  Engine::Get().Reset();
  InputFeed::KeyDown("q");
  bool seen = false;
  // The earlier result is kept with ||, so a later tick without the edge cannot clear it.
  Engine::Get().AddHook(EnginePhase::TickEnd, [&] { seen = seen || Input::GetKeyDownTick("q"); });
  Engine::Get().Tick();
  EXPECT_TRUE(seen);
}

}  // namespace
