// The renderer's GLSL programs: the lit, instanced mesh program and the sky dome.
#pragma once

#include <epoxy/gl.h>

namespace ck::shaders {

// Pieces of the scene: per-vertex position, normal, uv and colour, per-instance model rows,
// tint and emission; ambient, one directional and up to eight point lights, linear fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

// The sky: a dome of rings around the camera, its gradient worked out per vertex, stars, moon,
// glow and clouds per pixel.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

// Compiles and links a program; failures are logged (the program then draws nothing).
GLuint Link(const char* vertexSource, const char* fragmentSource);

}  // namespace ck::shaders
