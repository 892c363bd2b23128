// The title screen's backdrop, rendered offscreen: a torch-lit corridor fading into the dark.
#include "engine/scene/Scene.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "render/OffscreenFixture.h"

namespace {

using cktest::OffscreenTest;

TEST_F(OffscreenTest, TitleCorridorIsTorchLitAndEndsInDarkness) {
  ResetGameStatics();
  RegisterGameScenes();
  ck::SceneManager::LoadSceneNow("Title");
  Render();

  const cktest::Rgb farEnd = At(0.5f, 0.38f);
  EXPECT_LT(farEnd.r + farEnd.g + farEnd.b, 40) << farEnd.r << " " << farEnd.g << " " << farEnd.b;

  long r = 0, g = 0, b = 0;
  bool flame = false;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    r += pixels[i];
    g += pixels[i + 1];
    b += pixels[i + 2];
    if (pixels[i] > 200 && pixels[i + 1] > 70 && pixels[i + 1] < 200 && pixels[i + 2] < 90) flame = true;
  }
  const long n = static_cast<long>(pixels.size() / 4);
  EXPECT_GT(r / n, 25);  // not a black picture
  EXPECT_GT(r, g);       // warm: torch light on stone
  EXPECT_GT(g, b);
  EXPECT_TRUE(flame) << "no torch flame in the picture";
  ResetGameStatics();
}

}  // namespace
