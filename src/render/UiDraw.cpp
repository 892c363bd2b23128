/*
 * Paints the user interface and the frame-rate counter through ImGui draw lists. Draw is the
 * entry: it fetches the frame's items, paints them in list order so that later ones cover earlier
 * ones, and notes the names of the sticks and buttons they stand for. Those names keep
 * DrawControls from painting the same control twice, so the item loop has to run first. Items and
 * loose controls go to the background list, the counter to the foreground list above them. An
 * ImGui frame must have begun, with at least one font in the atlas.
 */
#include "render/UiDraw.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/ui/UI.h"
#include "render/Renderer.h"

namespace ck {

namespace {

ImU32 Col(const Color& c) { return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImU32 Col(const Color& c, float alpha) { return Col(Color(c.r, c.g, c.b, c.a * alpha)); }

ImFont* FontFor(bool bold) {
  ImFontAtlas* a = ImGui::GetIO().Fonts;
  // With three or more fonts, slot 1 serves regular text and slot 2 bold. With fewer, slot 0
  // serves both, so bold looks like regular.
  if (a->Fonts.Size >= 3) return a->Fonts[bold ? 2 : 1];
  return a->Fonts[0];
}

// Lays the text out in the rectangle by the alignment; wraps at the width when asked.
void DrawText(ImDrawList* dl, const ui::DrawItem& it, const std::string& text, float fontPx, ui::TextAnchor align,
              bool wrap, bool bold, ImU32 color) {
  ImFont* font = FontFor(bold);
  // ImGui takes a wrap width of 0 as no wrapping, so an empty rectangle still gets 1 to keep
  // wrapping on.
  float wrapWidth = wrap ? std::max(1.0f, it.rect.w) : 0.0f;
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  ImVec2 size = font->CalcTextSizeA(fontPx, FLT_MAX, wrapWidth, begin, end);
  // The anchor counts row by row through a 3 by 3 grid: value 5 gives column 2 and row 1, which is
  // right-aligned and vertically centred.
  int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
  // Text wider than the rectangle gets a negative offset: 120 in a width of 100 starts 10 to the
  // left when centred and 20 when right-aligned.
  float x = it.rect.x + (col == 0 ? 0.0f : col == 1 ? (it.rect.w - size.x) * 0.5f : it.rect.w - size.x);
  float y = it.rect.y + (row == 0 ? 0.0f : row == 1 ? (it.rect.h - size.y) * 0.5f : it.rect.h - size.y);
  ImVec4 clip(it.clip.x, it.clip.y, it.clip.x + it.clip.w, it.clip.y + it.clip.h);
  // AddText starts all wrapped lines at the same x, which suits only the left column; the other
  // columns are broken into lines here and placed one by one.
  if (wrap && col != 0) {
    // Centre or right-align each wrapped line on its own.
    const char* s = begin;
    float lineY = y;
    while (s < end) {
      const char* lineEnd = font->CalcWordWrapPositionA(fontPx / font->FontSize, s, end, wrapWidth);
      // Takes at least one byte per round, otherwise a width too narrow for a character would keep
      // the loop from ending.
      if (lineEnd == s) lineEnd = s + 1;
      const char* nl = static_cast<const char*>(memchr(s, '\n', static_cast<size_t>(lineEnd - s)));
      // A line break in the text comes before the wrap point and ends the line early.
      if (nl) lineEnd = nl;
      ImVec2 ls = font->CalcTextSizeA(fontPx, FLT_MAX, 0.0f, s, lineEnd);
      float lx = it.rect.x + (col == 1 ? (it.rect.w - ls.x) * 0.5f : it.rect.w - ls.x);
      // Whole-pixel positions keep the glyphs sharp. The wrap width is 0 because the line has
      // already been cut to fit.
      dl->AddText(font, fontPx, ImVec2(std::round(lx), std::round(lineY)), color, s, lineEnd, 0.0f, &clip);
      lineY += fontPx;
      s = lineEnd;
      while (s < end && (*s == ' ' || *s == '\n')) ++s;
    }
    return;
  }
  dl->AddText(font, fontPx, ImVec2(std::round(x), std::round(y)), color, begin, end, wrapWidth, &clip);
}

// The keys' selection: an ember ring a little outside the control, with a soft glow.
void DrawFocusRing(ImDrawList* dl, const ui::DrawItem& it, float rounding) {
  // At scale 1 the pad is 3: the bright ring runs 3 outside the control, and the glow, 6 outside
  // and 6 thick, covers from 3 to 9.
  const float pad = std::max(2.0f, 3.0f * it.scale);
  // Swings between 0.5 and 1, so the ring dims but doesn't vanish. The glow keeps a steady
  // strength.
  const float pulse = 0.75f + 0.25f * static_cast<float>(std::sin(Time::time * 5.0));
  ImVec2 a(it.rect.x - pad, it.rect.y - pad), b(it.rect.x + it.rect.w + pad, it.rect.y + it.rect.h + pad);
  // A square control keeps a square ring; a rounded one grows its radius with the distance, so
  // that the curves stay parallel.
  const float r = rounding > 0 ? rounding + pad : 0.0f;
  dl->AddRect(ImVec2(a.x - pad, a.y - pad), ImVec2(b.x + pad, b.y + pad),
              Col(Color(1.0f, 0.55f, 0.15f, 0.25f * it.alpha)), r > 0 ? r + pad : 0.0f, 0, pad * 2.0f);
  dl->AddRect(a, b, Col(Color(1.0f, 0.72f, 0.3f, pulse * it.alpha)), r, 0, std::max(2.0f, 2.5f * it.scale));
}

}  // namespace

void UiDrawer::Draw(int width, int /*height*/) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  ui::CollectDrawList(items_);
  std::set<std::string> drawnControls;
  for (const ui::DrawItem& it : items_) {
    // The clip is intersected with the one already in force. Each push needs its pop, or the
    // following items would be cut by this one's rectangle too.
    dl->PushClipRect(ImVec2(it.clip.x, it.clip.y), ImVec2(it.clip.x + it.clip.w, it.clip.y + it.clip.h), true);
    DrawItem(dl, it);
    dl->PopClipRect();
    // Recorded by name, since the name is all that DrawControls has to compare with.
    if (it.stick) drawnControls.insert(it.stick->stickName);
    if (it.object)
      if (auto* b = it.object->GetComponent<ui::OnScreenButton>()) drawnControls.insert(b->buttonName);
  }
  DrawControls(drawnControls);
  DrawFrameRate(width);
}

// The kind decides which of the item's pointers is read, so the image, text, slider, input or
// stick pointer must be set for its kind.
void UiDrawer::DrawItem(ImDrawList* dl, const ui::DrawItem& it) {
  ImVec2 a(it.rect.x, it.rect.y), b(it.rect.x + it.rect.w, it.rect.y + it.rect.h);
  switch (it.kind) {
    case ui::DrawKind::Panel:
      dl->AddRectFilled(a, b, Col(it.color));
      break;
    case ui::DrawKind::Image: {
      const ui::Image& im = *it.image;
      // A texture set directly wins over the sprite, and is then shown whole; the sprite's
      // rectangle cuts out a part only when the sprite supplies the texture.
      const Texture* tex = im.texture ? im.texture.get() : (im.sprite ? im.sprite->texture.get() : nullptr);
      Vector4 uv = im.sprite && !im.texture ? im.sprite->rect : Vector4(0, 0, 1, 1);
      // Without a picture the image is a plain box. Only this form uses the corner radius.
      if (!tex) {
        const float r = im.cornerRadius * it.scale;
        dl->AddRectFilled(a, b, Col(it.color), r);
        if (im.outlineWidth > 0 && im.outlineColor.a > 0)
          dl->AddRect(a, b, Col(im.outlineColor, it.alpha), r, 0, std::max(1.0f, im.outlineWidth * it.scale));
        if (it.selected) DrawFocusRing(dl, it, r);
        break;
      }
      if (im.preserveAspect && tex->width > 0 && tex->height > 0) {
        // Width over height of the part shown, in texels. A 200 by 100 part in a 100 by 100
        // rectangle gives 2, so the width stays 100, the height becomes 50, and the picture is
        // centred 25 down.
        float aspect = (uv.z - uv.x) * tex->width / std::max(1e-6f, (uv.w - uv.y) * tex->height);
        float w = it.rect.w, h = it.rect.h;
        if (w / std::max(h, 1e-6f) > aspect)
          w = h * aspect;
        else
          h = w / aspect;
        a = ImVec2(it.rect.x + (it.rect.w - w) * 0.5f, it.rect.y + (it.rect.h - h) * 0.5f);
        b = ImVec2(a.x + w, a.y + h);
      }
      // Textures keep their bottom row first; the screen goes top down.
      ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(renderer_.TextureName(tex)));
      dl->AddImage(id, a, b, ImVec2(uv.x, uv.w), ImVec2(uv.z, uv.y), Col(it.color));
      if (im.outlineWidth > 0 && im.outlineColor.a > 0)
        dl->AddRect(a, b, Col(im.outlineColor, it.alpha), 0, 0, std::max(1.0f, im.outlineWidth * it.scale));
      // The ring follows the item's whole rectangle, even when the picture was shrunk to keep its
      // aspect.
      if (it.selected) DrawFocusRing(dl, it, 0.0f);
      break;
    }
    case ui::DrawKind::Text: {
      const ui::Text& t = *it.text;
      if (t.shadowColor.a > 0) {
        // A thin rim all round and a drop shadow below right.
        const float o = std::max(1.0f, 1.2f * it.scale);
        const ImU32 shade = Col(t.shadowColor, it.color.a);  // fades with the text
        // At scale 1 the rim copies lie 1.2 away and the drop copy 2.16 right and down. All are
        // painted before the text, which has to end up on top.
        const ImVec2 offsets[] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}, {1.8f * o, 1.8f * o}};
        for (const ImVec2& d : offsets) {
          // Only the rectangle moves; the clip stays, so the shadow is cut at the same edges as
          // the text.
          ui::DrawItem moved = it;
          moved.rect.x += d.x;
          moved.rect.y += d.y;
          DrawText(dl, moved, t.text, t.fontSize * it.scale, t.alignment, t.wrap, t.bold, shade);
        }
      }
      DrawText(dl, it, t.text, t.fontSize * it.scale, t.alignment, t.wrap, t.bold, Col(it.color));
      break;
    }
    case ui::DrawKind::Slider: {
      const ui::Slider& s = *it.slider;
      float alpha = it.alpha * (it.interactable ? 1.0f : 0.5f);
      float h = std::max(4.0f, it.rect.h * 0.3f);
      float cy = it.rect.y + it.rect.h * 0.5f;
      float t = Clamp01(s.normalizedValue());
      // This is the handle's radius. The track is inset by half of it, so at either end the handle
      // reaches half a radius past the rectangle: with a height of 40 the radius is 18, the inset
      // 9 and the overhang 9.
      float knob = it.rect.h * 0.45f;
      float x0 = it.rect.x + knob * 0.5f, x1 = it.rect.x + it.rect.w - knob * 0.5f;
      // For a width of 200 and that inset the track runs from 9 to 191, and a value of 0.5 puts
      // the handle at 100.
      float hx = x0 + (x1 - x0) * t;
      dl->AddRectFilled(ImVec2(x0, cy - h * 0.5f), ImVec2(x1, cy + h * 0.5f), Col(s.trackColor, alpha), h * 0.5f);
      dl->AddRectFilled(ImVec2(x0, cy - h * 0.5f), ImVec2(hx, cy + h * 0.5f), Col(s.fillColor, alpha), h * 0.5f);
      if (it.selected) DrawFocusRing(dl, it, it.rect.h * 0.5f);
      if (s.showHandle) {
        Color hc = s.handleColor * it.color;
        dl->AddCircleFilled(ImVec2(hx, cy), knob, Col(hc, alpha), 24);
        dl->AddCircle(ImVec2(hx, cy), knob, Col(Color(0, 0, 0, 0.35f), alpha), 24, 1.5f);
      }
      break;
    }
    case ui::DrawKind::InputField: {
      const ui::InputField& f = *it.input;
      float r = std::min(6.0f, it.rect.h * 0.2f);
      dl->AddRectFilled(a, b, Col(it.color), r);
      dl->AddRect(a, b, Col(it.focused ? Color(1.0f, 0.65f, 0.2f, it.alpha) : Color(0, 0, 0, 0.35f * it.alpha)), r, 0,
                  it.focused ? 2.0f : 1.0f);
      // While the field is being typed in, its own orange border marks it and the ring is left
      // out.
      if (it.selected && !it.focused) DrawFocusRing(dl, it, r);
      bool empty = f.text.empty();
      std::string shown = empty ? f.placeholder : f.text;
      Color tc = empty ? Color(0.5f, 0.5f, 0.5f, 1) : f.textColor;
      float px = f.fontSize * it.scale;
      ui::DrawItem inner = it;
      float pad = std::max(4.0f, px * 0.3f);
      inner.rect = {it.rect.x + pad, it.rect.y, std::max(1.0f, it.rect.w - pad * 2), it.rect.h};
      // Narrows the clip to the padded area sideways, so long text is cut at the padding and
      // doesn't run over the border.
      inner.clip = {std::max(it.clip.x, inner.rect.x), it.clip.y,
                    std::min(it.clip.x + it.clip.w, inner.rect.x + inner.rect.w) - std::max(it.clip.x, inner.rect.x),
                    it.clip.h};
      if (!shown.empty()) DrawText(dl, inner, shown, px, ui::TextAnchor::MiddleLeft, false, false, Col(tc, it.alpha));
      // The caret shows for the first 0.6 of each whole step of the clock.
      if (it.focused && std::fmod(Time::time, 1.0) < 0.6) {
        ImFont* font = FontFor(false);
        // The placeholder doesn't count as text, so in an empty field the caret stands at the
        // start. Behind long text it stops at the right edge of the inner area.
        float w = empty ? 0.0f : font->CalcTextSizeA(px, FLT_MAX, 0.0f, f.text.c_str()).x;
        float cx = std::min(inner.rect.x + w + 1.0f, inner.rect.x + inner.rect.w);
        float cy = it.rect.y + it.rect.h * 0.5f;
        dl->AddLine(ImVec2(cx, cy - px * 0.5f), ImVec2(cx, cy + px * 0.5f), Col(f.textColor, it.alpha), 2.0f);
      }
      break;
    }
    case ui::DrawKind::Stick: {
      const ui::OnScreenStick& s = *it.stick;
      ImVec2 c(it.rect.x + it.rect.w * 0.5f, it.rect.y + it.rect.h * 0.5f);
      float r = std::min(it.rect.w, it.rect.h) * 0.5f;
      dl->AddCircleFilled(c, r, Col(it.color), 48);
      dl->AddCircle(c, r, Col(Color(1, 1, 1, 0.5f), it.alpha), 48, 2.0f);
      // The offset is already in screen pixels with y downward, unlike the stick position in
      // DrawControls.
      dl->AddCircleFilled(ImVec2(c.x + it.knobOffset.x, c.y + it.knobOffset.y), r * 0.42f, Col(s.knobColor, it.alpha),
                          32);
      break;
    }
  }
}

// Controls added in code, without a widget that draws them.
void UiDrawer::DrawControls(const std::set<std::string>& drawn) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  auto rgba = [](float r, float g, float b, float a) { return Col(Color(r, g, b, a)); };
  for (const auto& c : OnScreenControls::List()) {
    if (!c.enabled || drawn.count(c.name)) continue;
    ImVec2 center(c.pixels.x + c.pixels.w * 0.5f, c.pixels.y + c.pixels.h * 0.5f);
    if (c.stick) {
      Vector2 start, current;
      // Without a range of its own the stick uses 0.35 of its area's smaller side, e.g. 70 for 200
      // by 300.
      float range = c.rangePixels > 0 ? c.rangePixels : std::min(c.pixels.w, c.pixels.h) * 0.35f;
      if (OnScreenControls::StickTouch(c.name, &start, &current)) {
        Vector2 pos = OnScreenControls::StickPosition(c.name);
        // While touched, the stick is drawn around the point where the touch began, not around the
        // middle of its area.
        ImVec2 base(start.x, start.y);
        dl->AddCircleFilled(base, range, rgba(1, 1, 1, 0.12f), 48);
        dl->AddCircle(base, range, rgba(1, 1, 1, 0.45f), 48, 2.0f);
        // The position is in units of the range with y upward, so y is subtracted: (0, 1) with a
        // range of 50 puts the knob 50 above the base.
        dl->AddCircleFilled(ImVec2(base.x + pos.x * range, base.y - pos.y * range), range * 0.42f,
                            rgba(1, 0.85f, 0.5f, 0.6f), 32);
      } else {
        dl->AddCircleFilled(center, range, rgba(1, 1, 1, 0.07f), 48);
        dl->AddCircle(center, range, rgba(1, 1, 1, 0.3f), 48, 2.0f);
        dl->AddCircleFilled(center, range * 0.42f, rgba(1, 1, 1, 0.25f), 32);
      }
    } else {
      float r = std::min(c.pixels.w, c.pixels.h) * 0.5f;
      dl->AddCircleFilled(center, r, c.held ? rgba(1, 0.6f, 0.2f, 0.55f) : rgba(1, 1, 1, 0.15f), 40);
      dl->AddCircle(center, r, rgba(1, 1, 1, 0.5f), 40, 2.0f);
    }
  }
}

void UiDrawer::DrawFrameRate(int width) {
  if (!Application::showFrameRate()) return;
  char text[32];
  std::snprintf(text, sizeof text, "%.0f FPS", Application::frameRate());
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
  float px = 18.0f;
  ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0.0f, text);
  // Measured first so that the text ends 12 short of the right edge: at a width of 800, text 60
  // wide starts at 728, and its box ends at 794.
  ImVec2 at(static_cast<float>(width) - size.x - 12.0f, 8.0f);
  dl->AddRectFilled(ImVec2(at.x - 6, at.y - 3), ImVec2(at.x + size.x + 6, at.y + size.y + 3), Col(Color(0, 0, 0, 0.5f)),
                    4.0f);
  dl->AddText(font, px, at, Col(Color(1, 1, 0.6f, 1)), text);
}

}  // namespace ck
