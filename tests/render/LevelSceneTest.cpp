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
#include "game/PlayFixture.h"
#include "game/XNATest.h"
#include "render/OffscreenFixture.h"
#include "world/GameScreen.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/Map.h"
#include "world/MapTile.h"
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

// The colour layer tints the pieces: seen from above, the floors of level 1's red and dark-yellow
// rooms show their colour, while white cells keep the grey of the stone.
TEST_F(LevelScene, CellColourTintsThePiecesInTheOverview) {
  LoadMap::overview = true;
  StartLevel();
  Render();
  ck::GameObject* camGo = ck::GameObject::Find("OverviewCamera");
  ASSERT_NE(camGo, nullptr);
  auto* cam = camGo->GetComponent<ck::Camera>();
  ASSERT_NE(cam, nullptr);
  const ck::Vector3 eye = camGo->transform().position();
  const float aspect = static_cast<float>(window->drawableWidth()) / window->drawableHeight();
  Map& map = *MapLoad::gMapState->_map;

  struct Mean {
    long r = 0, g = 0, b = 0, n = 0;
  };
  // The mean picture colour over the empty cells of one colour whose eight neighbours share it
  // (away from walls and items).
  auto meanOver = [&](const ck::Color& colour) {
    Mean m;
    for (int x = 1; x < Level::Columns - 1; ++x)
      for (int y = 1; y < Level::Rows - 1; ++y) {
        bool inside = true;
        for (int dx = -1; dx <= 1 && inside; ++dx)
          for (int dy = -1; dy <= 1 && inside; ++dy) inside = ColoursEqual(map.CellColour(x + dx, y + dy), colour);
        MapTile* t = inside ? map.GetTile(x, y) : nullptr;
        if (!t || !t->go || t->item) continue;
        const ck::Vector3 p = t->go->transform().position();
        const float sx = 0.5f + (p.x - eye.x) / (2 * cam->orthographicSize * aspect);
        const float sy = 0.5f - (p.z - eye.z) / (2 * cam->orthographicSize);
        if (sx < 0 || sx > 1 || sy < 0 || sy > 1) continue;
        const cktest::Rgb c = At(sx, sy);
        m.r += c.r, m.g += c.g, m.b += c.b, ++m.n;
      }
    if (m.n) m.r /= m.n, m.g /= m.n, m.b /= m.n;
    return m;
  };
  const Mean red = meanOver(ck::Color(1, 0, 0, 1));
  const Mean darkYellow = meanOver(GameScreen::_darkyellow);
  const Mean white = meanOver(ck::Color::White());
  ASSERT_GT(red.n, 0) << "level 1 has no red room";
  ASSERT_GT(darkYellow.n, 0) << "level 1 has no dark-yellow room";
  ASSERT_GT(white.n, 0);
  EXPECT_GT(red.r, red.g + 50) << red.r << " " << red.g << " " << red.b;
  EXPECT_GT(red.r, red.b + 50) << red.r << " " << red.g << " " << red.b;
  EXPECT_GT(darkYellow.r, darkYellow.b + 30) << darkYellow.r << " " << darkYellow.g << " " << darkYellow.b;
  EXPECT_GT(darkYellow.g, darkYellow.b + 30) << darkYellow.r << " " << darkYellow.g << " " << darkYellow.b;
  // White cells keep the stone's own cool grey: neither red nor yellow.
  EXPECT_LT(white.r, white.g + 25) << white.r << " " << white.g << " " << white.b;
  EXPECT_LT(white.r, white.b + 10) << white.r << " " << white.g << " " << white.b;
  EXPECT_GT(white.r + white.g + white.b, 3 * 90) << "white cells are too dark to show a tint";
}

}  // namespace
