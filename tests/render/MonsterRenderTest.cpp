// The melee monsters' models rendered offscreen in a row: each one stands where it is put, lit,
// readable against the dark, and a wounded one shows red.
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "render/OffscreenFixture.h"
#include "render/Renderer.h"

using namespace ck;

namespace {

class MonsterRender : public cktest::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // Prefabs are registered afresh for each test, so nothing loaded by an earlier one remains.
    ck::Resources::Clear();
    content::RegisterAllContent();
  }
  void TearDown() override {
    ck::Resources::Clear();
    OffscreenTest::TearDown();
  }
  // Renders the prefabs side by side, 4 units apart, seen from the front; answers their objects.
  std::vector<GameObject*> Gallery(const std::vector<std::string>& paths, float distance) {
    // Holds only the prefabs that could be made, so it can be shorter than paths and its indexes
    // may then shift.
    std::vector<GameObject*> made;
    Load([&](Scene& s) {
      s.renderSettings.ambientLight = Color(0.45f, 0.45f, 0.5f);
      s.renderSettings.fog = false;
      GameObject* l = GameObject::Create("Light");
      l->transform().SetEulerAngles({35, 20, 0});  // from behind the camera
      auto* light = l->AddComponent<Light>();
      light->type = LightType::Directional;
      light->intensity = 1.0f;
      // Distance from the first to the last model, which centres the row on x = 0: six models give
      // 20, so they stand from -10 to 10.
      const float w = 4.0f * static_cast<float>(paths.size() - 1);
      for (size_t i = 0; i < paths.size(); ++i) {
        GameObject* g = Resources::Instantiate(paths[i]);
        EXPECT_NE(g, nullptr) << paths[i];
        // A missing prefab has already failed the test; its place in the row stays empty and the
        // others keep theirs.
        if (!g) continue;
        g->transform().SetPosition({-w / 2 + 4.0f * static_cast<float>(i), 0, 0});
        g->transform().SetEulerAngles({0, 180, 0});  // facing the camera
        made.push_back(g);
      }
      GameObject* cam = GameObject::Create("Camera");
      cam->transform().SetPosition({0, 0.5f, -distance});
      auto* c = cam->AddComponent<Camera>();
      c->clearFlags = CameraClear::SolidColor;
      c->backgroundColor = Color(0.05f, 0.05f, 0.08f);
      c->fieldOfView = 60.0f;
    });
    // Half a second of game time passes before the picture is taken.
    for (int i = 0; i < 10; ++i) Engine::Get().Frame(0.05);
    return made;
  }
  // Pixels in a column band (0..1) that are not the background.
  long Drawn(float x0, float x1) const {
    // The background comes to about 13 + 13 + 20 = 46, so a sum above 60 means something was drawn
    // there. The band runs the full height of the picture.
    long n = 0;
    const int w = window->drawableWidth(), h = window->drawableHeight();
    for (int y = 0; y < h; ++y)
      for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
        if (p[0] + p[1] + p[2] > 60) ++n;
      }
    return n;
  }
  // Counts strongly red pixels over the whole picture, so it is only useful as a before and after
  // comparison.
  long Red() const {
    long n = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
      if (pixels[i] > 120 && pixels[i + 1] < 60 && pixels[i + 2] < 60) ++n;
    return n;
  }
  // Writes a PNG only when CK_TEST_PICTURES names a folder; otherwise it does nothing, and no
  // check depends on it.
  void Save(const std::string& name) {
    if (const char* dir = std::getenv("CK_TEST_PICTURES"))
      WritePng(std::string(dir) + "/" + name, window->drawableWidth(), window->drawableHeight(), pixels);
  }
};

}  // namespace

TEST_F(MonsterRender, EveryKnightVariantStandsInViewAndAWoundShowsRed) {
  const std::vector<std::string> paths = {"Prefabs/knight",   "Prefabs/knight_1", "Prefabs/knight_2",
                                          "Prefabs/knight_3", "Prefabs/knight_4", "Prefabs/knight_7"};
  std::vector<GameObject*> knights = Gallery(paths, 11.0f);
  Render();
  Save("knights.png");
  // Six columns, each with a knight in it.
  for (size_t i = 0; i < paths.size(); ++i) {
    // Centre of column i: 0.083 for the first of six, giving a band from 0.043 to 0.123. At
    // distance 11 the knight at x = -10 lands near 0.057, inside it.
    const float c = (static_cast<float>(i) + 0.5f) / static_cast<float>(paths.size());
    EXPECT_GT(Drawn(c - 0.04f, c + 0.04f), 200) << paths[i];
  }
  const long redBefore = Red();
  // Must come before knights[2] is used, as Gallery leaves out prefabs it could not make.
  ASSERT_EQ(knights.size(), paths.size());
  // The wound is imitated by painting every mesh red, so this checks the drawing and not the
  // monsters' own hit code.
  for (MeshRenderer* r : knights[2]->GetComponentsInChildren<MeshRenderer>(true))
    r->material().color = Color(1, 0, 0, 1);
  Engine::Get().Frame(0.02);
  Render();
  Save("knight-wounded.png");
  EXPECT_GT(Red(), redBefore + 300);
}

TEST_F(MonsterRender, SpidersAndTheBossStandInView) {
  const std::vector<std::string> paths = {"Prefabs/Spider", "Prefabs/KingSpider", "Prefabs/Boss"};
  Gallery(paths, 7.5f);
  Render();
  Save("spiders-boss.png");
  for (size_t i = 0; i < paths.size(); ++i) {
    // Three models seen from nearer get wider bands: the first stands near 0.24, within 0.087 to
    // 0.247.
    const float c = (static_cast<float>(i) + 0.5f) / static_cast<float>(paths.size());
    EXPECT_GT(Drawn(c - 0.08f, c + 0.08f), 300) << paths[i];
  }
}
