#pragma once
// Draws the scene's user interface with ImGui over the 3D picture: the widget tree, the
// on-screen sticks and buttons where they are, and the frame-rate counter when it is shown.
// Input never goes through ImGui here: the engine's widgets take the pointer themselves, so this
// only paints what they are.
#include <set>
#include <string>
#include <vector>

#include "engine/ui/UI.h"

struct ImDrawList;

namespace ck {

class GLRenderer;

class UiDrawer {
 public:
  explicit UiDrawer(GLRenderer& renderer) : renderer_(renderer) {}
  // Window size in window coordinates (the UI's layout space).
  void Draw(int width, int height);

 private:
  void DrawItem(ImDrawList* dl, const ui::DrawItem& item);
  void DrawControls(const std::set<std::string>& drawnByWidgets);
  void DrawFrameRate(int width);
  GLRenderer& renderer_;
  std::vector<ui::DrawItem> items_;
};

}  // namespace ck
