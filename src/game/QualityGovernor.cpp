// The frame-rate governor: with automatic quality on, the renderer's quality level steps up
// after a run of fast frames and down after a run of slow ones. A run must be longer than the
// switch threshold, so one odd frame never changes the picture, and after a change the counter
// starts below zero so the next change waits a little longer.
#include "engine/core/Time.h"
#include "engine/scene/Render.h"
#include "frontend/Settings.h"
#include "game/PlatformerGame.h"

void PlatformerGame::UpdateQuality() {
  if (!Settings::GfxAuto) return;
  using ck::QualitySettings;
  // Frames per second from the smoothed frame time (a zero time reads as very fast).
  const float fps = 1.0f / ck::Time::smoothDeltaTime;

  if (fps > maxFrameRate) {
    upCounter += 1;
    if (Settings::Gfx <= 4 && upCounter > switchThreshold) {
      QualitySettings::IncreaseLevel();
      Settings::Gfx = QualitySettings::GetQualityLevel();
      upCounter = -3;
    }
  } else {
    upCounter = 0;
  }

  if (Settings::Gfx >= 1 && fps < minFrameRate) {
    downCounter += 1;
    if (downCounter > switchThreshold) {
      QualitySettings::DecreaseLevel();
      Settings::Gfx = QualitySettings::GetQualityLevel();
      downCounter = -3;
    }
  } else {
    downCounter = 0;
  }

  // The lowest level is kept for the player's own choice.
  if (Settings::Gfx < 1) Settings::Gfx = 1;
}
