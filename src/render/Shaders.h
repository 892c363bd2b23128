// The renderer's GLSL programs: the lit, instanced mesh program and the sky dome.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace ck::shaders {

// Pieces of the scene: per-vertex position, normal, uv and colour, per-instance model rows,
// tint and emission; ambient, one directional and up to eight point lights, linear fog.
extern const char* const kMeshVertex;
// The pieces' fragment program: with the texture read (and the close-up grain over it) or without,
// lit or unlit.
std::string MeshFragment(bool textured, bool grain, bool lit);
// How far from the eye the close-up grain still shows (it is nothing from here on).
constexpr float kGrainReach = 6.0f;

// The sky: a dome of rings around the camera, its gradient worked out per vertex, stars, moon,
// glow and clouds per pixel.
extern const char* const kSkyVertex;
// With the ember glow, the stars, the moon and the clouds, or without each (a sky that has none
// of a part draws the same without it).
std::string SkyFragment(bool glow, bool stars, bool moon, bool clouds);

// The scene's picture drawn over the window (scaled up, or copied as it is).
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;

// Particles: camera-facing quads made in the vertex shader from per-instance position, size
// and colour; a soft round spot, added to the picture and faded by the fog.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

// Outlines: a mesh pushed out along its smoothed normals by a width in pixels, in one colour.
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;

// Compiles and links a program; failures are logged (the program then draws nothing).
GLuint Link(const char* vertexSource, const char* fragmentSource);

}  // namespace ck::shaders
