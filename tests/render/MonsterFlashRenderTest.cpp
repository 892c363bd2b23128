// A monster drawn for real (offscreen, pixels read back): the acid monster's green body in front
// of the camera, invisible while its fade-in starts, red while wounded, green again after.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/Time.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "game/MapState.h"
#include "mobs/Skulls.h"
#include "render/OffscreenFixture.h"
#include "world/GameScreen.h"

namespace {

class MonsterFlashRender : public cktest::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    ck::Resources::Clear();
    content::RegisterAllContent();
    GameScreen::ResetStatics();
    Load([](ck::Scene& scene) {
      scene.renderSettings.ambientLight = ck::Color(0.6f, 0.6f, 0.6f, 1);
      scene.renderSettings.fog = false;
      ck::GameObject* cam = ck::GameObject::Create("Camera");
      auto* c = cam->AddComponent<ck::Camera>();
      c->clearFlags = ck::CameraClear::SolidColor;
      c->backgroundColor = ck::Color(0, 0, 0, 1);
      cam->transform().SetPosition(ck::Vector3(0, -3.3f, -4));
      ck::GameObject* sun = ck::GameObject::Create("Sun");
      auto* l = sun->AddComponent<ck::Light>();
      l->type = ck::LightType::Directional;
      l->intensity = 1.0f;
      sun->transform().SetRotation(ck::Euler(30, 20, 0));
    });
    GameScreen::Acid = "Prefabs/Acid";
    world = std::make_unique<MapState>();
    acid = std::make_unique<Acid>(*world, ck::Vector2(0, 0), 100, 0);
  }
  void TearDown() override {
    acid.reset();
    world.reset();
    GameScreen::ResetStatics();
    ck::Resources::Clear();
    OffscreenTest::TearDown();
  }
  // Where the monster stands: in front of the camera, on its floor line.
  void Place() { acid->_go->transform().SetLocalPosition(ck::Vector3(0, -2.5f, 0)); }
  // The centre of the picture, where the body is.
  cktest::Rgb Body() {
    Render();
    return At(0.5f, 0.55f);
  }

  std::unique_ptr<MapState> world;
  std::unique_ptr<Acid> acid;
};

TEST_F(MonsterFlashRender, TheAcidFadesInShowsGreenFlashesRedWhenWoundedAndTurnsGreenAgain) {
  acid->Start();
  Place();
  const cktest::Rgb faded = Body();  // the fade starts from nothing
  EXPECT_LT(faded.r + faded.g + faded.b, 30) << faded.r << "," << faded.g << "," << faded.b;
  for (int i = 0; i < 20 && acid->wobject_on() != 1; ++i) acid->Creat();
  ASSERT_EQ(acid->wobject_on(), 1);
  const cktest::Rgb green = Body();
  EXPECT_GT(green.g, green.r + 30) << green.r << "," << green.g << "," << green.b;
  EXPECT_GT(green.g, green.b + 30);

  acid->Hit(1);
  const cktest::Rgb red = Body();
  EXPECT_GT(red.r, red.g + 30) << red.r << "," << red.g << "," << red.b;

  ck::Time::deltaTime = ck::Time::fixedDeltaTime;
  for (int i = 0; i < 25; ++i) acid->Update();  // the flash runs out (it waits, then walks)
  ck::Time::deltaTime = 0;
  Place();
  const cktest::Rgb back = Body();
  EXPECT_GT(back.g, back.r + 30) << back.r << "," << back.g << "," << back.b;
}

}  // namespace
