/*
 * Gives render tests a GoogleTest fixture that opens a hidden 320 by 180 window and compares
 * single pixels with expected colours. A test calls Load to build its scene, Render to draw it and
 * copy the framebuffer into pixels, then At to look up a colour in that copy. Later scene changes
 * show only after another Render. Near and ToRgb turn expected colours into checks with some
 * tolerance.
 */
#pragma once
// An offscreen window (SDL's offscreen driver: OpenGL through EGL, no display) with the renderer,
// and a clean engine; tests build a scene, render it and read pixels back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "platform/Window.h"
#include "render/Renderer.h"

namespace cktest {

struct Rgb {
  int r, g, b;
};

// Each channel is judged alone: with the default 6, 249 passes for 255 and 248 does not.
inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 6) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") is not near ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

inline Rgb ToRgb(float r, float g, float b) {
  // Clamped before scaling, so 1.2 gives 255; 0.5 gives 128.
  auto c = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {c(r), c(g), c(b)};
}

class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;
  void SetUp() override {
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
    ck::Input::Reset();
    ck::WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    window = ck::Window::Open(o, &error);
    ASSERT_TRUE(window) << error;
    renderer = std::make_unique<ck::GLRenderer>();
  }
  void TearDown() override {
    // The scene goes first, then the renderer while its window's OpenGL context still exists, and
    // the window last.
    ck::SceneManager::Reset();
    renderer.reset();
    window.reset();
  }
  void Load(std::function<void(ck::Scene&)> fn) {
    ck::SceneManager::Register("Test", std::move(fn));
    ck::SceneManager::LoadSceneNow("Test");
  }
  void Render() {
    renderer->RenderFrame(window->drawableWidth(), window->drawableHeight());
    pixels = ck::ReadFramebuffer(window->drawableWidth(), window->drawableHeight());
  }
  // x, y in 0..1 of the picture, y down.
  Rgb At(float x, float y) const {
    int w = window->drawableWidth(), h = window->drawableHeight();
    // The min keeps x or y of exactly 1 on the last pixel: 320 becomes 319. Negative values are
    // not caught.
    int px = std::min(w - 1, static_cast<int>(x * w)), py = std::min(h - 1, static_cast<int>(y * h));
    const uint8_t* p = &pixels[(static_cast<size_t>(py) * w + px) * 4];
    return {p[0], p[1], p[2]};
  }
  std::unique_ptr<ck::Window> window;
  std::unique_ptr<ck::GLRenderer> renderer;
  // Four bytes a pixel, row by row from the top; empty until the first Render.
  std::vector<uint8_t> pixels;
};

}  // namespace cktest
