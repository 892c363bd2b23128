#pragma once
// The scene's outline effect: renderers handed to it are drawn with a line of one colour around
// their silhouette, after the rest of the picture. Each entry says whether walls hide its line.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RunReset.h"
#include "engine/scene/Object.h"

namespace ck {

class MeshRenderer;

enum class OutlineDepth {
  Tested = 0,  // the line is hidden where something stands in front of the object
  Always = 1,  // the line shows through walls too (the object itself does not)
};

struct OutlineEntry {
  int id = 0;
  Handle<MeshRenderer> renderer;  // reads empty once the renderer is gone
  Color color = Color::White();
  OutlineDepth depth = OutlineDepth::Tested;
};

class OutlineEffect {
 public:
  // Outlines the renderer from now on; the answer names the entry for Remove.
  static int Add(MeshRenderer& renderer, const Color& color, OutlineDepth depth);
  static void Remove(int id);
  // The entries whose renderer still exists (those of destroyed renderers are dropped here).
  static const std::vector<OutlineEntry>& Entries();
  // Width of the line in pixels of a 720-line picture (scaled with the picture's height).
  static constexpr float kWidth = 3.0f;

 private:
  static void Reset();
  static inline std::vector<OutlineEntry> entries_;
  static inline int nextId_ = 1;
  static inline RunReset runReset_{"OutlineEffect", &OutlineEffect::Reset, ResetPhase::Engine};
};

}  // namespace ck
