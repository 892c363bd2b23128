// The glow at the edge of the view that shows where a wound came from: which edge lights for a
// blow from each side, how it follows the wizard's turning and how it fades.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/GameStatics.h"
#include "game/Hud.h"
#include "game/HurtCue.h"

namespace {

using ck::Vector2;
namespace ui = ck::ui;

TEST(HurtCueEdges, EachSideOfTheWizardLightsItsOwnEdge) {
  const float h = 0.70710678f;
  struct Case {
    Vector2 forward, toSource;
    float left, right, top, bottom;
  } cases[] = {
      {{0, 1}, {0, 3}, 0, 0, 0, 1},    // ahead, at his feet: the bottom edge
      {{0, 1}, {0, -3}, 0, 0, 1, 0},   // behind: over the shoulder
      {{0, 1}, {4, 0}, 0, 1, 0, 0},    // +x is his right when he faces +z
      {{0, 1}, {-4, 0}, 1, 0, 0, 0},   //
      {{1, 0}, {0, -2}, 0, 1, 0, 0},   // facing +x, his right is -z
      {{0, 1}, {2, 2}, 0, h, 0, h},    // ahead and to the right: shared
      {{0, 1}, {-2, -2}, h, 0, h, 0},  //
      {{0, 2}, {0, 0}, 0, 0, 0, 1},    // on top of him: counts as ahead
      {{0, 0}, {1, 0}, 0, 0, 0, 1},    // no heading yet: the same
  };
  for (const Case& c : cases) {
    const hurtcue::Edges e = hurtcue::EdgesFor(c.forward, c.toSource);
    SCOPED_TRACE(testing::Message() << "forward " << c.forward.x << "," << c.forward.y << " to " << c.toSource.x << ","
                                    << c.toSource.y);
    EXPECT_NEAR(e.left, c.left, 1e-5f);
    EXPECT_NEAR(e.right, c.right, 1e-5f);
    EXPECT_NEAR(e.top, c.top, 1e-5f);
    EXPECT_NEAR(e.bottom, c.bottom, 1e-5f);
  }
}

class HurtCue : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    ck::SceneManager::Register("HurtCueScene", [](ck::Scene&) { BuildHud(); });
    ck::SceneManager::LoadSceneNow("HurtCueScene");
    left = ui::Find<ui::Image>("HurtCueLeft");
    right = ui::Find<ui::Image>("HurtCueRight");
    top = ui::Find<ui::Image>("HurtCueTop");
    bottom = ui::Find<ui::Image>("HurtCueBottom");
    ASSERT_TRUE(left && right && top && bottom);
  }
  void TearDown() override { ResetGameStatics(); }
  ui::Image *left = nullptr, *right = nullptr, *top = nullptr, *bottom = nullptr;
};

TEST_F(HurtCue, ABlowFromTheRightLightsTheRightEdgeAndFollowsTheTurnThenFades) {
  for (ui::Image* g : {left, right, top, bottom}) {
    EXPECT_FALSE(g->raycastTarget);
    EXPECT_EQ(g->color.a, 0.0f);
  }
  const Vector2 wizard(40, -20), north(0, 1), east(1, 0);
  hurtcue::Step(wizard, north);
  EXPECT_EQ(right->color.a, 0.0f);  // nothing noted: clear

  hurtcue::NoteBlowFrom(wizard + Vector2(3, 0));
  hurtcue::Step(wizard, north);
  EXPECT_FLOAT_EQ(right->color.a, hurtcue::kAlpha);
  EXPECT_GT(right->color.r, 0.5f);
  EXPECT_LT(right->color.g, 0.1f);
  EXPECT_EQ(left->color.a, 0.0f);
  EXPECT_EQ(top->color.a, 0.0f);
  EXPECT_EQ(bottom->color.a, 0.0f);

  // He turns to face it: the glow moves to the bottom edge, the monster now ahead at his feet.
  hurtcue::Step(wizard, east);
  EXPECT_NEAR(right->color.a, 0.0f, 1e-6f);
  EXPECT_GT(bottom->color.a, 0.0f);
  EXPECT_LT(bottom->color.a, hurtcue::kAlpha);

  for (int i = 0; i < hurtcue::kTicks; ++i) hurtcue::Step(wizard, east);
  for (ui::Image* g : {left, right, top, bottom}) EXPECT_EQ(g->color.a, 0.0f);
}

TEST_F(HurtCue, ANewBlowRestartsTheGlowFromItsOwnSideAndALevelStartClearsIt) {
  const Vector2 wizard(0, 0), north(0, 1);
  hurtcue::NoteBlowFrom(Vector2(-5, 0));
  for (int i = 0; i < 10; ++i) hurtcue::Step(wizard, north);
  EXPECT_GT(left->color.a, 0.0f);
  hurtcue::NoteBlowFrom(Vector2(0, -5));  // a shot from behind
  hurtcue::Step(wizard, north);
  EXPECT_EQ(left->color.a, 0.0f);
  EXPECT_FLOAT_EQ(top->color.a, hurtcue::kAlpha);

  hurtcue::NoteBlowFrom(Vector2(5, 0));
  hurtcue::Clear();  // the blow noted before the level started is forgotten
  hurtcue::Step(wizard, north);
  for (ui::Image* g : {left, right, top, bottom}) EXPECT_EQ(g->color.a, 0.0f);
}

}  // namespace
