#pragma once
// The six graphics quality levels as presets of the renderer. Software rendering is bound by
// fill rate, so the low levels draw fewer pixels and fewer lights per piece.
namespace ck {

struct QualityPreset {
  const char* name;
  float renderScale;  // share of the window's pixels the 3D picture is drawn at
  int pointLights;    // nearest point lights that light one piece
  int anisotropy;     // texture filtering (1 = off)
  int msaa;           // samples per pixel (0 = off; always off on a software rasteriser)
  bool closeGrain;    // a fine grain over textured surfaces near the eye (one more texture read)
};

const QualityPreset& QualityPresetFor(int level);

}  // namespace ck
