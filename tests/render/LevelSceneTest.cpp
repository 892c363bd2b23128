// Level 1 rendered offscreen: from the wizard's eyes a lit dungeon fading into the fog, and the
// authors' overview of the whole level from above.
#include <cmath>
#include <cstdlib>

#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/XNATest.h"
#include "game/PlayFixture.h"
#include "render/OffscreenFixture.h"
#include "world/Map.h"
#if __has_include("content/Content.h")
#include "content/Content.h"
#define CK_HAS_CONTENT 1
#endif

namespace {

using cktest::OffscreenTest;

#ifndef CK_HAS_CONTENT
// Plain stone slabs with a wall along every side without a neighbour, in case the game's own
// tile sets are not there.
void RegisterPlainTiles() {
  auto slab = [](ck::GameObject& root) {
    ck::GameObject* floor = ck::GameObject::Create("Floor", &root.transform());
    ck::GameObject* part = ck::GameObject::Create("_Combined", &floor->transform());
    auto* r = part->AddComponent<ck::MeshRenderer>();
    auto m = std::make_shared<ck::Mesh>();
    const float h = 2.5f;
    m->positions = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {-h, 0, h}, {h, 0, h}, {h, 3.3f, h}, {-h, 3.3f, h}};
    m->indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7};
    m->RecalculateNormals();
    m->RecalculateBounds();
    r->mesh = m;
    r->sharedMaterial = std::make_shared<ck::Material>();
    r->sharedMaterial->color = ck::Color(0.6f, 0.55f, 0.5f, 1);
    r->sharedMaterial->doubleSided = true;
    auto* box = root.AddComponent<ck::BoxCollider>();
    box->center = ck::Vector3(0, -0.3f, 0);  // walked at the piece's origin
    box->size = ck::Vector3(5, 0.6f, 5);
  };
  for (int n = 1; n < 100; ++n)
    for (const char* set : {"Tiles1", "Tiles2"})
      ck::Resources::RegisterPrefab(std::string("Prefabs/") + set + "/floor" + std::to_string(n), slab);
}
#endif

class LevelScene : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    ResetGameStatics();
#ifdef CK_HAS_CONTENT
    content::RegisterAllContent();
#else
    RegisterPlainTiles();
#endif
    NewGameAtLevel(1);
  }
  void TearDown() override {
    ResetGameStatics();
    OffscreenTest::TearDown();
  }
  // Runs the level start until play has begun and the loading view is gone.
  void StartLevel() {
    ck::SceneManager::LoadSceneNow("Inside");
    for (int i = 0; i < 120; ++i) ck::Engine::Get().Frame(0.02);
    ASSERT_EQ(PlatformerGame::_gameMode, GameMode::Playing);
  }
  static long Brightness(cktest::Rgb c) { return c.r + c.g + c.b; }
};

TEST_F(LevelScene, LevelOneFromTheWizardsEyesIsLitAndFadesIntoTheFog) {
  StartLevel();
  Render();
  if (const char* dir = std::getenv("CK_TEST_PICTURES"))
    ck::WritePng(std::string(dir) + "/level1-eyes.png", window->drawableWidth(), window->drawableHeight(), pixels);
  const ck::Color fog = ck::SceneManager::ActiveScene().renderSettings.fogColor;
  const cktest::Rgb fogRgb = cktest::ToRgb(fog.r, fog.g, fog.b);
  // High up, past every wall, there is only the fog.
  EXPECT_TRUE(cktest::Near(At(0.5f, 0.03f), fogRgb, 8));
  // Nearer, the dungeon is lit: the picture is far from a single colour.
  long lit = 0, fogged = 0;
  const long n = static_cast<long>(pixels.size() / 4);
  for (long i = 0; i < n; ++i) {
    cktest::Rgb p{pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2]};
    if (cktest::Near(p, fogRgb, 8))
      ++fogged;
    else if (Brightness(p) > Brightness(fogRgb) + 60)
      ++lit;
  }
  EXPECT_GT(lit, n / 20) << "hardly anything lit";
  EXPECT_GT(fogged, n / 50) << "no fog in the distance";
}

TEST_F(LevelScene, OverviewShowsTheWholeLevelFromAbove) {
  LoadMap::overview = true;
  StartLevel();
  ASSERT_FALSE(MapLoad::gMapState->_map->fogCulling);
  Render();
  if (const char* dir = std::getenv("CK_TEST_PICTURES"))
    ck::WritePng(std::string(dir) + "/level1-overview.png", window->drawableWidth(), window->drawableHeight(), pixels);
  // Level 1 spans the middle of the picture; the corners beyond it are background.
  long drawn = 0;
  const long n = static_cast<long>(pixels.size() / 4);
  for (long i = 0; i < n; ++i)
    if (pixels[i * 4] + pixels[i * 4 + 1] + pixels[i * 4 + 2] > 90) ++drawn;
  EXPECT_GT(drawn, n / 6) << "the level is missing from the overview";
  // Both the start hall (left) and the exit hall (right) are in view.
  auto column = [&](float x) {
    long c = 0;
    for (float y = 0.05f; y < 0.95f; y += 0.02f) c += Brightness(At(x, y)) > 90;
    return c;
  };
  EXPECT_GT(column(0.12f), 3);
  EXPECT_GT(column(0.85f), 3);
}

}  // namespace
