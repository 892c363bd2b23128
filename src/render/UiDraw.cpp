#include "render/UiDraw.h"

#include <imgui.h>

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "render/Renderer.h"

namespace ck {

namespace {
ImU32 Rgba(float r, float g, float b, float a) { return ImGui::GetColorU32(ImVec4(r, g, b, a)); }
}  // namespace

void UiDrawer::Draw(int width, int /*height*/) {
  (void)renderer_;
  DrawControls();
  DrawFrameRate(width);
}

void UiDrawer::DrawControls() {
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  for (const auto& c : OnScreenControls::List()) {
    if (!c.enabled) continue;
    ImVec2 center(c.pixels.x + c.pixels.w * 0.5f, c.pixels.y + c.pixels.h * 0.5f);
    if (c.stick) {
      Vector2 start, current;
      float range = c.rangePixels > 0 ? c.rangePixels : std::min(c.pixels.w, c.pixels.h) * 0.35f;
      if (OnScreenControls::StickTouch(c.name, &start, &current)) {
        Vector2 pos = OnScreenControls::StickPosition(c.name);
        ImVec2 base(start.x, start.y);
        dl->AddCircleFilled(base, range, Rgba(1, 1, 1, 0.12f), 48);
        dl->AddCircle(base, range, Rgba(1, 1, 1, 0.45f), 48, 2.0f);
        dl->AddCircleFilled(ImVec2(base.x + pos.x * range, base.y - pos.y * range), range * 0.42f,
                            Rgba(1, 0.85f, 0.5f, 0.6f), 32);
      } else {
        dl->AddCircleFilled(center, range, Rgba(1, 1, 1, 0.07f), 48);
        dl->AddCircle(center, range, Rgba(1, 1, 1, 0.3f), 48, 2.0f);
        dl->AddCircleFilled(center, range * 0.42f, Rgba(1, 1, 1, 0.25f), 32);
      }
    } else {
      float r = std::min(c.pixels.w, c.pixels.h) * 0.5f;
      dl->AddCircleFilled(center, r, c.held ? Rgba(1, 0.6f, 0.2f, 0.55f) : Rgba(1, 1, 1, 0.15f), 40);
      dl->AddCircle(center, r, Rgba(1, 1, 1, 0.5f), 40, 2.0f);
    }
  }
}

void UiDrawer::DrawFrameRate(int width) {
  if (!Application::showFrameRate()) return;
  char text[32];
  std::snprintf(text, sizeof text, "%.0f FPS", Application::frameRate());
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  ImVec2 size = ImGui::CalcTextSize(text);
  ImVec2 at(static_cast<float>(width) - size.x - 12.0f, 8.0f);
  dl->AddRectFilled(ImVec2(at.x - 6, at.y - 3), ImVec2(at.x + size.x + 6, at.y + size.y + 3), Rgba(0, 0, 0, 0.5f), 4.0f);
  dl->AddText(at, Rgba(1, 1, 0.6f, 1), text);
}

}  // namespace ck
