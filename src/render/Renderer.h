#pragma once
// The OpenGL 3.3 renderer of the engine's scenes. It draws every enabled camera (render textures
// first, then by depth) with the active scene's fog, ambient light and sky:
//  - static pieces (GameObject::isStatic, opaque) go into chunks of the ground plane, one instance
//    buffer per chunk, rebuilt only when a piece of the chunk appears, disappears, moves or
//    changes colour; chunks are culled against the view and drawn front to back;
//  - other opaque meshes are drawn one by one, front to back, each with its nearest point lights;
//  - the sky fills what is left; then transparent meshes and sprites, back to front, the sprites
//    in their drawing groups ("Default", "Items", "TopItems");
//  - then the particles, additive, one draw per emitter, and last the outline effect's lines.
// The world is left-handed (+z forward); the view matrix flips z into OpenGL's convention.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Render.h"

namespace ck {

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int chunksDrawn = 0;
  int chunksRebuilt = 0;
  int dynamicMeshes = 0;
  int sprites = 0;
  int cameras = 0;
  int particles = 0;  // particles drawn (each emitter's in one draw call)
};

class GLRenderer : public RenderObserver {
 public:
  // Needs a current OpenGL 3.3 core context.
  GLRenderer();
  ~GLRenderer() override;
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // Draws the cameras into the bound window framebuffer of width x height pixels (the quality
  // level's render scale and MSAA are applied here). Leaves framebuffer 0 bound.
  void RenderFrame(int width, int height);

  // The OpenGL texture name of a texture (uploaded when new or changed) or a render texture,
  // for the UI's images. 0 for nullptr.
  unsigned TextureName(const Texture* texture);

  const RenderStats& stats() const { return stats_; }
  // Software rasterisers draw without multisampling (it costs them ten times the frame); tests
  // switch it back on to draw through the multisampled path.
  void SetMultisampleOnSoftware(bool on);
  size_t staticPieces() const;

  void OnMeshRendererEnabled(MeshRenderer& r) override;
  void OnMeshRendererDisabled(MeshRenderer& r) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

// The window's framebuffer as RGBA rows, top row first.
std::vector<uint8_t> ReadFramebuffer(int width, int height);
// Writes RGBA pixels (top row first) as a PNG; false (with a log line) when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace ck
