// The renderer's GLSL programs and how they are built.
#include "render/Shaders.h"

#include <string>

#include "engine/core/Log.h"

namespace ck::shaders {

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

const char* const kMeshFragment = R"(#version 330 core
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
uniform int uUnlit;
uniform int uTextured;
uniform sampler2D uTex;
uniform float uAlphaCut;
out vec4 outColor;
void main() {
  vec4 base = vColor;
  if (uTextured != 0) base *= texture(uTex, vUv);
  if (base.a < uAlphaCut) discard;
  vec3 col = base.rgb;
  if (uUnlit == 0) {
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
  col += vEmission;
  if (uFog != 0) {
    float f = clamp((length(vWorld - uCamPos) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    col = mix(col, uFogColor, f);
  }
  outColor = vec4(col, base.a);
}
)";

// The sky: a dome of rings around the camera with the gradient worked out per vertex (denser
// rings near the horizon), so each sky pixel only interpolates a colour.
const char* const kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aDir;
uniform mat4 uViewProjRot;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform int uFog;
uniform vec3 uFogColor;
out vec3 vColor;
void main() {
  float y = aDir.y;
  vec3 col = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uBottom, pow(-y, 0.6));
  if (uFog != 0) col = mix(col, uFogColor, 1.0 - smoothstep(0.0, 0.45, abs(y)));
  vColor = col;
  vec4 p = uViewProjRot * vec4(aDir, 1.0);
  gl_Position = p.xyww;  // on the far plane: drawn only where nothing else is
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)";

namespace {

GLuint Compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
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
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

}  // namespace ck::shaders
