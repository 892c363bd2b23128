// The renderer's GLSL programs and how they are built.
#include "render/Shaders.h"

#include <string>

#include "engine/core/Log.h"

namespace ck::shaders {

// Holds shader sources as text and turns a vertex and a fragment source into an OpenGL program.
// The mesh and sky fragment bodies carry no version line, so MeshFragment and SkyFragment must
// complete them before Link, which compiles both stages through Compile and needs a current
// context. Stages meet by the names and types of their in and out variables, and vertex buffers by
// the fixed locations, so a change on one side needs the other. In this first source the three
// iRow vectors are the rows of an affine matrix with the translation in w; normals use only xyz,
// so moving a piece leaves them alone.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
void main() {
  vec4 p = vec4(aPos, 1.0);
  vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
  vNormal = vec3(dot(iRow0.xyz, aNormal), dot(iRow1.xyz, aNormal), dot(iRow2.xyz, aNormal));
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor * iColor;
  vEmission = iEmission.rgb;
  gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// The pieces' fragment program, built in variants (MeshFragment): the software rasteriser runs
// both sides of every branch, so what a piece does not need is left out of its program instead of
// skipped by a uniform at run time.
const char* const kMeshFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
uniform vec3 uCamPos;
uniform vec3 uAmbient;
uniform vec3 uDirToLight;
uniform vec3 uDirColor;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform sampler2D uTex;
uniform float uAlphaCut;
uniform float uGrain;
uniform sampler2D uGrainTex;
out vec4 outColor;
void main() {
  vec4 base = vColor;
#if TEXTURED
  base *= texture(uTex, vUv);
#if GRAIN
  // Close up a fine grain over the texture, so a wall at arm's length reads as stone and not
  // as a smear of a few magnified texels; it fades out a few steps away (kGrainReach).
  if (uGrain > 0.0) {
    float near = uGrain * (1.0 - smoothstep(1.5, 6.0, length(vWorld - uCamPos)));
    base.rgb *= 1.0 + near * (texture(uGrainTex, vUv * 23.0).r - 0.5) * 0.9;
  }
#endif
#endif
  if (base.a < uAlphaCut) discard;
  vec3 col = base.rgb;
#if LIT
  {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient + uDirColor * max(dot(n, uDirToLight), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPosRange[i].xyz - vWorld;
      float dd = dot(d, d);
      float att = clamp(1.0 - dd * uPointPosRange[i].w, 0.0, 1.0);
      light += uPointColor[i] * (att * att * max(dot(n, d * inversesqrt(dd + 1e-6)), 0.0));
    }
    col *= light;
  }
#endif
  col += vEmission;
  if (uFog != 0) {
    float f = clamp((length(vWorld - uCamPos) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    col = mix(col, uFogColor, f);
  }
  outColor = vec4(col, base.a);
}
)";

// The sky: a dome of rings around the camera with the gradient worked out per vertex (denser
// rings near the horizon); per pixel it adds what the sky holds: stars (a hash of the
// direction), the moon (a disc and its halo), a low sun's glow, and clouds (two reads of a
// tiling noise projected on a flat ceiling), then fades to the fog at the horizon.
const char* const kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aDir;
uniform mat4 uViewProjRot;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform int uFog;
out vec3 vColor;
out vec3 vDir;
out float vFog;
void main() {
  float y = aDir.y;
  vColor = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uBottom, pow(-y, 0.6));
  vFog = uFog != 0 ? 1.0 - smoothstep(0.0, 0.45, abs(y)) : 0.0;
  vDir = aDir;
  vec4 p = uViewProjRot * vec4(aDir, 1.0);
  gl_Position = p.xyww;  // on the far plane: drawn only where nothing else is
}
)";

// Built in variants too (SkyFragment): a sky leaves out the parts its look does not have.
const char* const kSkyFragmentBody = R"(
in vec3 vColor;
in vec3 vDir;
in float vFog;
uniform vec3 uFogColor;
uniform float uStars;
uniform vec4 uMoon;  // direction, cosine of its radius (above 1: no moon)
uniform vec3 uMoonColor;
uniform vec3 uGlowDir;
uniform vec3 uGlowColor;
uniform float uClouds;
uniform vec3 uCloudColor;
uniform vec2 uCloudDrift;
uniform sampler2D uNoise;
out vec4 outColor;
void main() {
  vec3 d = normalize(vDir);
  vec3 col = vColor;
  float g = max(dot(d, uGlowDir), 0.0);
#if GLOW
  col += uGlowColor * (0.55 * pow(g, 6.0) + pow(g, 90.0));
#endif
#if STARS
  if (uStars > 0.0 && d.y > 0.0) {
    vec3 p = d * 240.0;
    float h = fract(sin(dot(floor(p), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    float s = step(1.0 - 0.035 * uStars, h) * smoothstep(0.5, 0.15, length(fract(p) - 0.5));
    col += vec3(0.85, 0.88, 1.0) * s * (0.45 + 0.55 * fract(h * 97.0)) * smoothstep(0.0, 0.3, d.y);
  }
#endif
#if MOON
  if (uMoon.w <= 1.0) {
    float m = dot(d, uMoon.xyz);
    float r = 1.0 - uMoon.w;
    col += uMoonColor * 0.18 * smoothstep(1.0 - r * 9.0, 1.0, m);
    float disc = smoothstep(uMoon.w - r * 0.08, uMoon.w + r * 0.08, m);
    col = mix(col, uMoonColor * (0.82 + 0.18 * texture(uNoise, d.xy * 9.0).r), disc);
  }
#endif
#if CLOUDS
  if (uClouds > 0.0 && d.y > 0.0) {
    vec2 uv = d.xz / (d.y + 0.12) * 0.22 + uCloudDrift;
    float n = texture(uNoise, uv).r * 0.62 + texture(uNoise, uv * 2.9 + 0.37).r * 0.38;
    float c = smoothstep(1.0 - uClouds, 1.25 - uClouds * 0.6, n) * smoothstep(0.0, 0.18, d.y);
    col = mix(col, uCloudColor * (0.8 + 0.35 * n), c * 0.9);
  }
#endif
  outColor = vec4(mix(col, uFogColor, vFog), 1.0);
}
)";

// Needs no vertex buffer: draw three vertices and the corners come from gl_VertexID. Ids 0, 1 and
// 2 give p = (0,0), (2,0) and (0,2), which become (-1,-1), (3,-1) and (-1,3) in clip space. That
// triangle contains the whole -1 to 1 square, and what sticks out is clipped.
const char* const kUpscaleVertex = R"(#version 330 core
void main() {
  // One triangle over the whole view.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// gl_FragCoord counts pixels of the target, so uInvSize has to be one over the target's size, not
// the scene texture's, for the picture to fill the view. On a target 800 wide the first pixel
// centre, 0.5, reads at u = 0.000625. The texture's own filter does the scaling.
const char* const kUpscaleFragment = R"(#version 330 core
uniform sampler2D uScene;
uniform vec2 uInvSize;
out vec4 outColor;
void main() { outColor = texture(uScene, gl_FragCoord.xy * uInvSize); }
)";

// Draw four vertices as a triangle strip: ids 0 to 3 give the corners (-1,-1), (1,-1), (-1,1) and
// (1,1). Both attributes must advance per instance, since the four corners share one centre and
// colour. With unit uRight and uUp, iPosSize.w is the full edge length: size 2 puts each corner 1
// unit from the centre along each axis.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec2 c = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  vec3 w = iPosSize.xyz + (uRight * c.x + uUp * c.y) * (iPosSize.w * 0.5);
  vCorner = c;
  vColor = iColor;
  vWorld = w;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Cuts the square to a disc and fades it smoothly to zero at the rim: halfway in r2, at 0.5, k is
// 0.25 of the alpha. The colour is already multiplied by k, so the blend must take the source with
// factor one; multiplying by alpha again would darken it. Fog shrinks k instead of mixing in the
// fog colour, because added fog colour would make far particles glow. uFogRange is the start and
// one over the length: (10, 0.05) removes a particle completely at distance 30.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCamPos;
uniform int uFog;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
  float r2 = dot(vCorner, vCorner);
  if (r2 >= 1.0) discard;
  float k = (1.0 - r2) * (1.0 - r2) * vColor.a;
  if (uFog != 0) k *= 1.0 - clamp((length(vWorld - uCamPos) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  outColor = vec4(vColor.rgb * k, k);
}
)";

// Pushes each vertex along its normal's direction on screen. The shift is multiplied by p.w so
// that the perspective divide cancels it, which keeps the line equally wide at every distance:
// with uPixel.x = 2/800 and uWidth = 3, a sideways normal moves the vertex 0.0075 in device
// coordinates, or 3 pixels. A normal pointing straight along the view has no screen direction, so
// the length test leaves that vertex in place rather than dividing by zero. Locations 0 and 1
// match the mesh program's position and normal.
const char* const kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uPixel;
uniform float uWidth;
void main() {
  vec4 p = uViewProj * (uModel * vec4(aPos, 1.0));
  vec4 n = uViewProj * vec4(mat3(uModel) * aNormal, 0.0);
  float l = length(n.xy);
  vec2 d = l > 1e-6 ? n.xy / l : vec2(0.0);
  p.xy += d * uPixel * uWidth * p.w;
  gl_Position = p;
}
)";

// Neither light nor fog is applied, so a line keeps its colour at any distance.
const char* const kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor; }
)";

// Each switch is defined as 0 or 1, never left out, because GLSL treats an undefined name in #if
// as an error, not as 0. Grain sits inside the textured block, so asking for it without a texture
// changes nothing in the drawing.
std::string MeshFragment(bool textured, bool grain, bool lit) {
  // The version directive has to come before everything but comments and white space, so the
  // defines follow it.
  std::string src = "#version 330 core\n";
  src += textured ? "#define TEXTURED 1\n" : "#define TEXTURED 0\n";
  src += grain ? "#define GRAIN 1\n" : "#define GRAIN 0\n";
  src += lit ? "#define LIT 1\n" : "#define LIT 0\n";
  return src + kMeshFragmentBody;
}

// The four switches are independent, giving 16 possible programs. Stars, moon and clouds also keep
// a run-time test on their uniforms, but glow has none and needs a black uGlowColor to vanish. The
// moon and the clouds both read uNoise, so either one needs that texture bound.
std::string SkyFragment(bool glow, bool stars, bool moon, bool clouds) {
  std::string src = "#version 330 core\n";
  src += glow ? "#define GLOW 1\n" : "#define GLOW 0\n";
  src += stars ? "#define STARS 1\n" : "#define STARS 0\n";
  src += moon ? "#define MOON 1\n" : "#define MOON 0\n";
  src += clouds ? "#define CLOUDS 1\n" : "#define CLOUDS 0\n";
  return src + kSkyFragmentBody;
}

namespace {

// Returns the shader's name even when compiling fails; the error is logged here and the link that
// follows fails too.
GLuint Compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  // A null length array means the source ends at its zero byte. OpenGL copies the text, so a
  // string built by MeshFragment or SkyFragment only has to live until Link returns.
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("shader does not compile: ") + log);
  }
  return s;
}

}  // namespace

// The caller owns the returned program. A failed link is only logged, and the name still comes
// back nonzero, so the result does not tell success from failure.
GLuint Link(const char* vs, const char* fs) {
  GLuint p = glCreateProgram();
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("shader does not link: ") + log);
  }
  // Deleting an attached shader only marks it; it goes away with the program, so the caller has
  // just one object to delete.
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

}  // namespace ck::shaders
