/*
 * Draws the scene's registered cameras, lights, meshes, sprites, grids and world canvases with
 * OpenGL. RenderFrame polls for static pieces, runs DrawCamera for each camera, those with a
 * target texture first, then brings a scaled or multisampled picture to the window and drops stale
 * uploads. Static opaque pieces live in chunks with lasting instance buffers; other pieces are
 * collected, sorted and streamed per camera. Gpu and Tex upload meshes and textures on first use
 * or change, and mv mirrors the mesh program's uniforms across variant switches. The same OpenGL
 * context must be current from construction to destruction.
 */
#include "render/Renderer.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Outline.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "render/OutlinePass.h"
#include "render/ParticlePass.h"
#include "render/Quality.h"
#include "render/Shaders.h"

namespace ck {

namespace {

// Size of the light arrays in mv and UploadLights; RenderFrame caps maxLights at it, so PickLights
// never hands out more.
constexpr int kMaxPointLights = 8;
constexpr float kChunkSize = 20.0f;  // four cells of five scene units

// Vertex layout of uploaded meshes, 36 bytes. Gpu points attributes 0 to 3 at these fields, so a
// change here must be matched there.
struct Vertex {
  float pos[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};

// Per-piece data for instanced draws. The model matrix is sent as its upper three rows, since the
// fourth is 0, 0, 0, 1 for the affine transforms used here.
struct Instance {
  float rows[3][4];
  float color[4];
  float emission[4];
};
static_assert(sizeof(Instance) == 80);

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

Instance MakeInstance(const Matrix4& m, const Color& c, const Color& e) {
  Instance in{};
  // glm stores columns first, so m[col][r] turns the matrix into rows; the translation ends up as
  // the fourth value of each row.
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 4; ++col) in.rows[r][col] = m[col][r];
  in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = c.a;
  in.emission[0] = e.r, in.emission[1] = e.g, in.emission[2] = e.b, in.emission[3] = 0.0f;
  return in;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint64_t version = 0;
  int64_t lastUsed = 0;
};

// An uploaded texture. fbo and depth stay 0 for ordinary pictures. Width 0 marks an entry nothing
// was uploaded to yet, which makes Tex send the pixels even when the picture's version is 0.
struct GpuTexture {
  GLuint tex = 0;
  GLuint fbo = 0, depth = 0;  // render textures
  int width = 0, height = 0;
  uint64_t version = 0;
  int anisotropy = 0;
  int64_t lastUsed = 0;
};

// Plane-based view culling.
struct Frustum {
  std::array<Vector4, 6> planes;
  // Takes the six clip planes from the rows of the view-projection matrix: -w <= x <= w becomes r3
  // + r0 >= 0 and r3 - r0 >= 0, likewise for y and z. Points inside give zero or more. The planes
  // are not normalised; an identity matrix gives (1,0,0,1) for the left one.
  explicit Frustum(const Matrix4& m) {
    Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  }
  bool Box(const Vector3& mn, const Vector3& mx) const {
    for (auto& p : planes) {
      // The corner furthest along the plane's normal: if even that one is outside, the whole box
      // is. For the plane (1,0,0,1) and a box from x = -3 to -2 it is x = -2, which gives -1, so
      // the box is rejected. A box outside the view but not wholly behind a single plane still
      // passes.
      Vector3 v(p.x >= 0 ? mx.x : mn.x, p.y >= 0 ? mx.y : mn.y, p.z >= 0 ? mx.z : mn.z);
      if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
    }
    return true;
  }
  bool Sphere(const Vector3& c, float r) const {
    for (auto& p : planes) {
      float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
      // The planes are not unit length, so the radius is scaled instead: plane (2,0,0,2), centre x
      // = -1.5 and radius 1 compare -1 with -2, and the sphere is kept.
      if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r * len) return false;
    }
    return true;
  }
};

// What makes pieces drawable with one instanced call.
struct DrawKey {
  // Mesh and texture are compared by address, so whoever stores a key has to keep both alive, as
  // Chunk::Group does.
  const Mesh* mesh = nullptr;
  const Texture* texture = nullptr;
  Vector4 uv{1, 1, 0, 0};
  bool unlit = false;
  bool doubleSided = false;
  int layer = 0;
  // Every field has to be listed here: ordering and equality both use this tuple, and pieces that
  // differ in a field left out would be merged into one instanced draw.
  auto Tuple() const { return std::make_tuple(mesh, texture, uv.x, uv.y, uv.z, uv.w, unlit, doubleSided, layer); }
  bool operator<(const DrawKey& o) const { return Tuple() < o.Tuple(); }
  bool operator==(const DrawKey& o) const { return Tuple() == o.Tuple(); }
};

bool ShaderIsUnlit(const Material& m) { return m.unlit || m.shader.rfind("Unlit", 0) == 0; }
// Decides both whether a piece may sit in a static chunk and whether a streamed one is drawn
// before the sky or blended after it.
bool IsOpaque(const Material& m) {
  return !m.transparent && m.color.a >= 0.999f && m.shader.find("Transparent") == std::string::npos;
}

DrawKey KeyOf(const MeshRenderer& r, const Material& m) {
  DrawKey k;
  k.mesh = r.mesh.get();
  k.texture = m.texture.get();
  k.uv = Vector4(m.textureScale, m.textureOffset);
  k.unlit = ShaderIsUnlit(m);
  k.doubleSided = m.doubleSided;
  k.layer = r.gameObject().layer();
  return k;
}

// A static piece and a copy of what it looked like when its chunk took it in; PollStatics compares
// the copy with the renderer to notice changes. The renderer's drawSlot is the index of its entry.
struct StaticEntry {
  MeshRenderer* renderer = nullptr;
  int chunk = -1;
  // Index within the chunk's entries list, so RemoveStatic can take the piece out without a
  // search.
  int posInChunk = -1;
  uint64_t pose = 0;
  const Material* material = nullptr;
  const Texture* texture = nullptr;
  Color color, emission;
  const Mesh* mesh = nullptr;
  uint64_t meshVersion = 0;
  int layer = 0;
};

// Static pieces whose origins lie in one 20 x 20 square of the xz plane, whatever their height.
// entries holds slots of Impl::entries; RebuildChunk turns them into one instance buffer, sorted
// so that each group is an unbroken run.
struct Chunk {
  int64_t key = 0;
  std::vector<int> entries;
  bool dirty = true;
  Vector3 min{0}, max{0};
  GLuint vbo = 0;
  size_t capacity = 0;
  struct Group {
    DrawKey key;
    std::shared_ptr<Mesh> mesh;  // kept alive while the chunk draws it
    std::shared_ptr<Texture> texture;
    int first = 0, count = 0;
  };
  std::vector<Group> groups;
};

struct LightPick {
  Vector4 posRange;  // xyz, 1 / range^2
  Vector3 color;
  float dist;
};

// A tiling value noise of the given octaves (lattice cells across the tile), 128 x 128, one
// channel, mipmapped: the sky's clouds and the close-up grain are read from two of these.
GLuint MakeNoiseTexture(std::initializer_list<int> octaves) {
  constexpr int n = 128;
  // Pseudo-random value from 0 to 1 for a lattice point. Coordinates wrap at the period, negatives
  // included, so the point at x = cells equals the one at 0 and the texture tiles without a seam.
  // The hash relies on unsigned overflow, which is defined to wrap.
  auto lattice = [](int x, int y, int period) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
  };
  std::vector<uint8_t> px(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Each octave counts half as much as the one before: three octaves weigh 0.6, 0.3 and 0.15,
      // and dividing by their sum of 1.05 brings the result back to 0 to 1.
      float v = 0, amp = 0.6f, total = 0;
      for (int cells : octaves) {
        // With 8 cells, x = 20 lies at 1.25: cell 1, a quarter across. The smoothing below turns
        // 0.25 into 0.156, which flattens the slope at the cell borders.
        const float fx = static_cast<float>(x * cells) / n, fy = static_cast<float>(y * cells) / n;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        const float a = lattice(ix, iy, cells), b = lattice(ix + 1, iy, cells);
        const float c = lattice(ix, iy + 1, cells), d = lattice(ix + 1, iy + 1, cells);
        const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
        v += amp * (top + (bottom - top) * ty);
        total += amp;
        amp *= 0.5f;
      }
      px[static_cast<size_t>(y * n + x)] = static_cast<uint8_t>(std::lround(v / total * 255.0f));
    }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, n, n, 0, GL_RED, GL_UNSIGNED_BYTE, px.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return tex;
}

// Middle groups of the blended order: grid overlays use -1 before these and world canvases 3 after
// them. Any other layer name shares group 0 with see-through meshes.
int SpriteGroupOrder(const std::string& layer) {
  if (layer == "Items") return 1;
  if (layer == "TopItems") return 2;
  return 0;
}

// What one camera sees: its viewport, matrices and culling.
struct CameraView {
  int vx = 0, vy = 0, vw = 0, vh = 0;
  float aspect = 1.0f;
  Vector3 camPos{0};
  Quaternion camRot{1, 0, 0, 0};
  Vector3 camFwd{0, 0, 1};
  Matrix4 proj{1.0f}, viewProj{1.0f};
  Frustum frustum{Matrix4(1.0f)};
  uint32_t mask = 0;
  bool fog = false;  // the scene's fog, unless the camera sees without it
  bool visibleLayer(int layer) const { return (mask >> layer) & 1u; }
  // Distance along the viewing direction rather than in a straight line; negative behind the
  // camera.
  float depthOf(const Vector3& p) const { return glm::dot(p - camPos, camFwd); }
};

// A piece drawn one by one, with what orders it: opaque ones by depth, see-through ones by
// group (grid lines, meshes and sprites by sorting layer, world canvases), order, then depth.
struct Draw {
  const Mesh* mesh;
  const SpriteRenderer* s;
  DrawKey key;
  Matrix4 model;
  Color color, emission;
  float dist;
  int group, order;
  Vector3 center;
  float radius;
  GLenum mode = GL_TRIANGLES;
};

}  // namespace

struct GLRenderer::Impl {
  GLuint meshProgram = 0, skyProgram = 0, emptyVao = 0;
  // Per-frame instance data of the pieces drawn one by one: a ring of buffers, so a frame never
  // writes into storage an earlier frame may still be drawing from, nor allocates anew.
  static constexpr int kStreamBuffers = 4;
  GLuint streamVbos[kStreamBuffers] = {};
  size_t streamCapacity[kStreamBuffers] = {};
  int streamIndex = 0;
  GLuint streamVbo = 0;
  struct MeshUniforms {
    // The constructor fills this struct by position, so the order here and there must match; the
    // same holds for SkyUniforms.
    GLint viewProj, uvTransform, camPos, ambient, dirToLight, dirColor, pointCount, pointPosRange, pointColor, fog,
        fogColor, fogRange, tex, alphaCut, grain, grainTex;
  };
  // The mesh program's variants (textured, grain, lit: bits 1, 2, 4; see MeshFragment) and the
  // uniform locations of each. `u` holds those of the variant in use.
  static constexpr int kMeshVariants = 8;
  GLuint meshPrograms[kMeshVariants] = {};
  MeshUniforms meshUniforms[kMeshVariants] = {};
  int meshVariant = 0;
  MeshUniforms u{};
  // What the mesh program's uniforms hold, so a variant taken up in the middle of a view gets the
  // same values as the one before it.
  struct {
    // A value sent to the program but not kept here would be lost at the next UseMeshVariant, so
    // setters write to both.
    Matrix4 viewProj{1.0f};
    Vector4 uvTransform{1, 1, 0, 0};
    Vector3 camPos{0}, ambient{0}, dirToLight{0, 1, 0}, dirColor{0}, fogColor{0};
    int fog = 0;
    Vector2 fogRange{0, 1};
    float alphaCut = -1.0f, grain = 0.0f;
    int pointCount = 0;
    Vector4 pointPosRange[kMaxPointLights] = {};
    Vector3 pointColor[kMaxPointLights] = {};
  } mv;
  // Textured and lit without grain is 1 + 4 = 5. Grain counts only together with a texture, so 2
  // and 6 are never returned.
  static int MeshVariantOf(bool textured, bool grain, bool lit) {
    return (textured ? 1 : 0) | (textured && grain ? 2 : 0) | (lit ? 4 : 0);
  }
  void UseMeshVariant(int variant);
  void UploadMeshUniforms();
  void SetAlphaCut(float cut);
  struct SkyUniforms {
    GLint viewProjRot, top, horizon, bottom, fog, fogColor, stars, moon, moonColor, glowDir, glowColor, clouds,
        cloudColor, cloudDrift, noise;
  };
  // The sky program's variants (glow, stars, moon, clouds: bits 1, 2, 4, 8; see SkyFragment) and
  // their uniform locations; `su` holds those of the sky being drawn.
  static constexpr int kSkyVariants = 16;
  GLuint skyPrograms[kSkyVariants] = {};
  SkyUniforms skyUniforms[kSkyVariants] = {};
  SkyUniforms su{};
  // Tiling noise: soft for the clouds and the moon's face, fine for the close-up grain.
  GLuint cloudNoise = 0, grainNoise = 0;
  float grain = 0.0f;  // strength of the close-up grain (the quality level's)
  GLuint skyVao = 0, skyVbo = 0, skyIbo = 0;
  GLsizei skyIndexCount = 0;
  // Keyed by mesh id. Map nodes do not move, so the pointers Gpu returns stay valid until the
  // sweep at the end of RenderFrame erases entries.
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  std::shared_ptr<Mesh> quad;
  GLuint whiteTex = 0;

  // Static pieces.
  std::vector<StaticEntry> entries;
  std::vector<int> freeEntries;
  std::vector<Chunk> chunks;
  std::unordered_map<int64_t, int> chunkByKey;
  size_t staticCount = 0;

  // Scene framebuffer (render scale and multisampling).
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  GLuint resolveFbo = 0, resolveColor = 0;
  // The picture of a scaled or multisampled frame as a texture (the scene's own colour without
  // samples, else what they resolve to), drawn over the window by a full-screen triangle: on the
  // software rasteriser that costs less than a scaling framebuffer blit.
  GLuint sceneTex = 0, upscaleProgram = 0;
  GLint upscaleInvSize = -1, upscaleTexUnit = -1;
  void DrawSceneTexture(int width, int height, bool linear);
  int sceneW = 0, sceneH = 0, sceneSamples = -1;

  int64_t frame = 0;
  bool software = false;
  bool msaaOnSoftware = false;
  int anisotropy = 1;
  float maxAnisotropy = 1.0f;

  // Per-camera state.
  std::vector<LightPick> pointLights;
  Vector3 dirToLight{0, 1, 0};
  Vector3 dirColor{0, 0, 0};
  int maxLights = 4;
  std::vector<Instance> stream;
  std::vector<ui::DrawItem> canvasItems;
  std::unordered_map<int64_t, std::shared_ptr<Mesh>> gridMeshes;
  RenderStats* stats = nullptr;

  GpuMesh* Gpu(const Mesh& m);
  GLuint Tex(const Texture* t);
  void EnsureSceneTarget(int w, int h, int samples);
  void BindInstances(GLuint buffer, size_t firstInstance);
  // A piece's key: its variant of the mesh program (the grain only when the box reaches within
  // its reach of the eye), texture, uv and culling.
  void ApplyKey(const DrawKey& k, const Vector3& boxMin, const Vector3& boxMax);
  void PickLights(const Vector3& boxMin, const Vector3& boxMax, std::vector<LightPick>& out) const;
  void UploadLights(const std::vector<LightPick>& picks);

  // Static chunks.
  void AddStatic(MeshRenderer& r);
  void RemoveStatic(MeshRenderer& r);
  int ChunkFor(const Vector3& p);
  void RebuildChunk(Chunk& c);
  void PollStatics();

  // The passes of one camera, in the order DrawCamera runs them.
  std::vector<LightPick> picks;  // lights of the piece being drawn
  bool BeginViewport(const Camera& cam, const RenderSettings& rs, int targetW, int targetH, CameraView& v);
  void SetUpView(Camera& cam, CameraView& v);
  void GatherLights();
  void SetUpMeshProgram(const RenderSettings& rs, const CameraView& v);
  void DrawStaticChunks(const CameraView& v);
  void CollectMeshes(const CameraView& v, std::vector<Draw>& opaque, std::vector<Draw>& blended);
  void CollectSprites(const CameraView& v, std::vector<Draw>& blended);
  void CollectGridOverlays(const CameraView& v, std::vector<Draw>& blended);
  void CollectWorldCanvases(const CameraView& v, std::vector<Draw>& blended);
  void UploadStream(const std::vector<Draw>& opaque, const std::vector<Draw>& blended);
  void DrawOne(const Draw& d, size_t index);
  void DrawSky(const Camera& cam, const RenderSettings& rs, const CameraView& v);
  void UploadSkyLook(const Skybox& sky);
  void DrawBlended(const std::vector<Draw>& blended, size_t firstIndex);
  // Particles and outlines, in passes of their own (ParticlePass.cpp, OutlinePass.cpp).
  std::unique_ptr<ParticlePass> particlePass;
  std::unique_ptr<OutlinePass> outlinePass;
  void DrawParticles(const RenderSettings& rs, const CameraView& v);
  void DrawOutlines(const CameraView& v);
  void DrawCamera(Camera& cam, Scene& scene, int targetW, int targetH);
};

// Finds or makes the GPU copy of a mesh; null when it has no corners or no indices. The attribute
// layout is set up once with the vertex array, the contents each time the version differs. A fresh
// entry has vao 0 and so uploads even at version 0.
GpuMesh* GLRenderer::Impl::Gpu(const Mesh& m) {
  if (m.indices.empty() || m.positions.empty()) return nullptr;
  GpuMesh& g = meshes[m.id];
  g.lastUsed = frame;
  if (g.vao && g.version == m.version) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    // Attributes 4 to 6 are the matrix rows, 7 the colour and 8 the emission. They advance once
    // per instance; BindInstances sets their pointers before each draw, because buffer and offset
    // change.
    for (int a = 4; a <= 8; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  std::vector<Vertex> verts(m.positions.size());
  // An optional list counts only if it has one value per position; otherwise the normal is up, the
  // uv zero and the colour white, so a partly filled list is never read past its end.
  bool hasNormals = m.normals.size() == m.positions.size();
  bool hasUvs = m.uvs.size() == m.positions.size();
  bool hasColors = m.colors.size() == m.positions.size();
  for (size_t i = 0; i < verts.size(); ++i) {
    Vertex& v = verts[i];
    std::memcpy(v.pos, &m.positions[i], sizeof v.pos);
    Vector3 n = hasNormals ? m.normals[i] : Vector3(0, 1, 0);
    std::memcpy(v.normal, &n, sizeof v.normal);
    Vector2 uv = hasUvs ? m.uvs[i] : Vector2(0);
    std::memcpy(v.uv, &uv, sizeof v.uv);
    Color c = hasColors ? m.colors[i] : Color::White();
    v.color[0] = ToByte(c.r), v.color[1] = ToByte(c.g), v.color[2] = ToByte(c.b), v.color[3] = ToByte(c.a);
  }
  // The array has to be bound first on the update path too: the index buffer bound below is stored
  // in whichever array is current.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(m.indices.size());
  g.version = m.version;
  return &g;
}

// Returns the texture's name after uploading what changed; null or incomplete pictures give the
// white texel. The name is not necessarily bound on return, so ApplyKey binds it itself. Setting
// lastUsed keeps the entry from the sweep in RenderFrame.
GLuint GLRenderer::Impl::Tex(const Texture* t) {
  if (!t) return whiteTex;
  GpuTexture& g = textures[t->id];
  g.lastUsed = frame;
  // A render texture has no pixels to upload: it gets storage, a depth buffer and a framebuffer,
  // and the storage is replaced when the size changes. Doing so leaves that framebuffer bound.
  auto* rt = dynamic_cast<const RenderTexture*>(t);
  if (rt) {
    if (g.tex && g.width == rt->width && g.height == rt->height) return g.tex;
    if (!g.tex) {
      glGenTextures(1, &g.tex);
      glGenFramebuffers(1, &g.fbo);
      glGenRenderbuffers(1, &g.depth);
    }
    g.width = std::max(1, rt->width);
    g.height = std::max(1, rt->height);
    glBindTexture(GL_TEXTURE_2D, g.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.width, g.height);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    return g.tex;
  }
  // The anisotropy is part of the test so that a new quality level sets the filters again; the
  // pixels themselves are sent below only when version or size changed.
  if (g.tex && g.version == t->version && g.anisotropy == anisotropy) return g.tex;
  // Four bytes per pixel: a 64 x 64 picture needs 16384. With fewer the upload would read past the
  // end of the data.
  if (t->width <= 0 || t->height <= 0 || t->rgba.size() < static_cast<size_t>(t->width) * t->height * 4)
    return whiteTex;
  if (!g.tex) glGenTextures(1, &g.tex);
  glBindTexture(GL_TEXTURE_2D, g.tex);
  if (g.version != t->version || g.width != t->width || g.height != t->height) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
    if (t->filter) glGenerateMipmap(GL_TEXTURE_2D);
  }
  GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Blending two mip levels costs software rendering dearly; the lower levels take the nearest.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  !t->filter       ? GL_NEAREST
                  : anisotropy > 1 ? GL_LINEAR_MIPMAP_LINEAR
                                   : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->filter ? GL_LINEAR : GL_NEAREST);
  // Stays at 1 without the anisotropic extension, and then the parameter is not touched. Otherwise
  // the level's value is cut to the driver's limit.
  if (maxAnisotropy > 1.0f)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                    t->filter ? std::min(maxAnisotropy, static_cast<float>(anisotropy)) : 1.0f);
  g.width = t->width;
  g.height = t->height;
  g.version = t->version;
  g.anisotropy = anisotropy;
  return g.tex;
}

// Makes the offscreen target that RenderFrame uses when the picture is scaled or multisampled; an
// unchanged size and sample count return at once. Storage is replaced under the same names. The
// resolve framebuffer is left bound, and RenderFrame binds its own target afterwards.
void GLRenderer::Impl::EnsureSceneTarget(int w, int h, int samples) {
  if (sceneFbo && sceneW == w && sceneH == h && sceneSamples == samples) return;
  if (!sceneFbo) {
    glGenFramebuffers(1, &sceneFbo);
    glGenRenderbuffers(1, &sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
    glGenFramebuffers(1, &resolveFbo);
    glGenRenderbuffers(1, &resolveColor);
    glGenTextures(1, &sceneTex);
  }
  sceneW = w, sceneH = h, sceneSamples = samples;
  glBindTexture(GL_TEXTURE_2D, sceneTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  // Depth takes the same sample count as the colour, as a framebuffer with differing counts is
  // incomplete; 0 means ordinary storage.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  // Samples need a multisampled renderbuffer, which cannot be read as a plain texture; without
  // them the scene is drawn straight into sceneTex and no resolve is needed.
  if (samples > 0) {
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex, 0);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  // The samples resolve into the texture.
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex, 0);
}

void GLRenderer::Impl::DrawSceneTexture(int width, int height, bool linear) {
  // Depth test, blending and culling are put back at the end as they were found; the scissor test
  // is left off.
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(upscaleProgram);
  glUniform2f(upscaleInvSize, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
  glUniform1i(upscaleTexUnit, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTex);
  const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // The core profile refuses to draw without a vertex array; this one has no attributes, because
  // the triangle's three corners come from no buffer.
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats->drawCalls;
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Passes that switch programs return to the mesh program, since UploadLights and SetAlphaCut
  // write to whichever program is current.
  glUseProgram(meshProgram);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (blend) glEnable(GL_BLEND);
  if (cull) glEnable(GL_CULL_FACE);
}

// Points the instance attributes at a starting instance, which OpenGL 3.3 draws cannot take as an
// argument. Instance 10 starts at byte 800, its colour at 848 and its emission at 864. The
// pointers are stored in the bound vertex array, so the mesh's array must be bound first.
void GLRenderer::Impl::BindInstances(GLuint buffer, size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  size_t base = firstInstance * sizeof(Instance);
  for (int r = 0; r < 3; ++r)
    glVertexAttribPointer(4 + r, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, rows) + r * 16));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, emission)));
}

// Sends all of mv to the program in use, which must be the one u belongs to. Unit 0 holds the
// piece's texture and unit 1 the grain noise.
void GLRenderer::Impl::UploadMeshUniforms() {
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &mv.viewProj[0][0]);
  glUniform4f(u.uvTransform, mv.uvTransform.x, mv.uvTransform.y, mv.uvTransform.z, mv.uvTransform.w);
  glUniform3fv(u.camPos, 1, &mv.camPos.x);
  glUniform3fv(u.ambient, 1, &mv.ambient.x);
  glUniform3fv(u.dirToLight, 1, &mv.dirToLight.x);
  glUniform3fv(u.dirColor, 1, &mv.dirColor.x);
  glUniform1i(u.fog, mv.fog);
  glUniform3fv(u.fogColor, 1, &mv.fogColor.x);
  glUniform2f(u.fogRange, mv.fogRange.x, mv.fogRange.y);
  glUniform1i(u.tex, 0);
  glUniform1f(u.alphaCut, mv.alphaCut);
  glUniform1i(u.grainTex, 1);
  glUniform1f(u.grain, mv.grain);
  glUniform1i(u.pointCount, mv.pointCount);
  if (mv.pointCount > 0) {
    glUniform4fv(u.pointPosRange, mv.pointCount, &mv.pointPosRange[0].x);
    glUniform3fv(u.pointColor, mv.pointCount, &mv.pointColor[0].x);
  }
}

// Uniforms belong to a program, not to the context: after the switch the new variant still holds
// the values of its last use, hence the full upload.
void GLRenderer::Impl::UseMeshVariant(int variant) {
  meshVariant = variant;
  meshProgram = meshPrograms[variant];
  u = meshUniforms[variant];
  glUseProgram(meshProgram);
  UploadMeshUniforms();
}

void GLRenderer::Impl::SetAlphaCut(float cut) {
  mv.alphaCut = cut;
  glUniform1f(u.alphaCut, cut);
}

void GLRenderer::Impl::ApplyKey(const DrawKey& k, const Vector3& boxMin, const Vector3& boxMax) {
  // The grain fades to nothing at its reach; a box wholly beyond it (with a step to spare) draws
  // the same without it.
  const bool nearEye =
      mv.grain > 0.0f && glm::length(glm::clamp(mv.camPos, boxMin, boxMax) - mv.camPos) < shaders::kGrainReach + 1.0f;
  // The distance above runs from the eye to the nearest point of the box: 5 for a box straight
  // ahead that begins 5 units away, 0 with the eye inside it. The switch comes before the uv
  // upload because it replaces u.
  const int variant = MeshVariantOf(k.texture != nullptr, nearEye, !k.unlit);
  if (variant != meshVariant) UseMeshVariant(variant);
  mv.uvTransform = k.uv;
  glUniform4f(u.uvTransform, k.uv.x, k.uv.y, k.uv.z, k.uv.w);
  glBindTexture(GL_TEXTURE_2D, Tex(k.texture));
  if (k.doubleSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
}

// The lights that reach the box, those that reach furthest into it first (a light inside the
// box before one beside it, a strong one before a weak one at the same distance).
void GLRenderer::Impl::PickLights(const Vector3& mn, const Vector3& mx, std::vector<LightPick>& out) const {
  out.clear();
  for (const LightPick& l : pointLights) {
    Vector3 p(l.posRange);
    // posRange.w is 1 / range^2, so 0.01 stands for a range of 10.
    float range = 1.0f / std::sqrt(l.posRange.w);
    float d = glm::length(glm::clamp(p, mn, mx) - p);
    if (d >= range) continue;
    LightPick pick = l;
    // Distance as a share of the range, less a little for brightness. Two lights inside the box
    // with colour sums of 6 and 3 score -0.006 and -0.003, so the brighter one is picked first.
    pick.dist = (d / range) - 0.001f * (l.color.r + l.color.g + l.color.b);
    out.push_back(pick);
  }
  if (static_cast<int>(out.size()) > maxLights) {
    std::partial_sort(out.begin(), out.begin() + maxLights, out.end(),
                      [](const LightPick& a, const LightPick& b) { return a.dist < b.dist; });
    out.resize(maxLights);
  }
}

// Sends the lights to the current program and copies them into mv. Callers run it before ApplyKey:
// if that switches the variant, UploadMeshUniforms sends the same lights to the new program. The
// list may hold up to kMaxPointLights.
void GLRenderer::Impl::UploadLights(const std::vector<LightPick>& picks) {
  Vector4 pr[kMaxPointLights];
  Vector3 pc[kMaxPointLights];
  int n = static_cast<int>(picks.size());
  for (int i = 0; i < n; ++i) pr[i] = picks[i].posRange, pc[i] = picks[i].color;
  glUniform1i(u.pointCount, n);
  if (n > 0) {
    glUniform4fv(u.pointPosRange, n, &pr[0].x);
    glUniform3fv(u.pointColor, n, &pc[0].x);
  }
  mv.pointCount = n;
  for (int i = 0; i < n; ++i) mv.pointPosRange[i] = pr[i], mv.pointColor[i] = pc[i];
}

int GLRenderer::Impl::ChunkFor(const Vector3& p) {
  // floor keeps the squares equal on both sides of zero: x = -5 gives -1 and x = 5 gives 0, where
  // a plain cast would put both in 0.
  int64_t cx = static_cast<int64_t>(std::floor(p.x / kChunkSize));
  int64_t cz = static_cast<int64_t>(std::floor(p.z / kChunkSize));
  // cx fills the upper 32 bits and cz the lower; the mask stops the sign bits of a negative cz
  // from spilling into cx.
  int64_t key = (cx << 32) ^ (cz & 0xffffffff);
  auto it = chunkByKey.find(key);
  if (it != chunkByKey.end()) return it->second;
  // Chunks are appended and never removed, so an index stays valid, but a reference into chunks
  // may not survive this call.
  int idx = static_cast<int>(chunks.size());
  chunks.emplace_back();
  chunks.back().key = key;
  chunkByKey[key] = idx;
  return idx;
}

// Takes a renderer into a chunk. Mesh and material must be set, which PollStatics has checked.
// Free slots are reused before the list grows, and the entry and chunk references are taken after
// the calls that may move their vectors.
void GLRenderer::Impl::AddStatic(MeshRenderer& r) {
  int slot;
  if (!freeEntries.empty()) {
    slot = freeEntries.back();
    freeEntries.pop_back();
  } else {
    slot = static_cast<int>(entries.size());
    entries.emplace_back();
  }
  StaticEntry& e = entries[slot];
  e.renderer = &r;
  const Material& m = *r.sharedMaterial;
  e.pose = r.transform().poseVersion();
  e.material = &m;
  e.texture = m.texture.get();
  e.color = m.color;
  e.emission = m.emission;
  e.mesh = r.mesh.get();
  e.meshVersion = r.mesh->version;
  e.layer = r.gameObject().layer();
  e.chunk = ChunkFor(r.transform().position());
  Chunk& c = chunks[e.chunk];
  e.posInChunk = static_cast<int>(c.entries.size());
  c.entries.push_back(slot);
  c.dirty = true;
  r.drawSlot = slot;
  ++staticCount;
}

// Takes a renderer out of its chunk, or just resets drawSlot when the slot does not belong to it.
// That also covers renderers in no chunk, whose slot is -1.
void GLRenderer::Impl::RemoveStatic(MeshRenderer& r) {
  int slot = r.drawSlot;
  if (slot < 0 || slot >= static_cast<int>(entries.size()) || entries[slot].renderer != &r) {
    r.drawSlot = -1;
    return;
  }
  StaticEntry& e = entries[slot];
  Chunk& c = chunks[e.chunk];
  // The last piece moves into the gap. Removing slot 4 from {4, 7, 9} leaves {9, 7} and sets the
  // position of 9 to 0; a piece that is itself the last is copied onto itself and popped.
  int last = c.entries.back();
  c.entries[e.posInChunk] = last;
  entries[last].posInChunk = e.posInChunk;
  c.entries.pop_back();
  c.dirty = true;
  // Cleared after the move, which still needs posInChunk; a null renderer also makes stale slot
  // numbers fail the check above.
  e = StaticEntry{};
  freeEntries.push_back(slot);
  r.drawSlot = -1;
  --staticCount;
}

// Rebuilds the chunk's instance buffer, groups and bounds from the renderers as they are now. An
// empty chunk ends up without groups and is then skipped when drawing.
void GLRenderer::Impl::RebuildChunk(Chunk& c) {
  c.dirty = false;
  c.groups.clear();
  if (c.entries.empty()) return;
  struct Item {
    DrawKey key;
    int entry;
  };
  std::vector<Item> items;
  items.reserve(c.entries.size());
  for (int slot : c.entries) {
    MeshRenderer& r = *entries[slot].renderer;
    items.push_back({KeyOf(r, *r.sharedMaterial), slot});
  }
  // Equal keys become neighbours, which the grouping loop needs: keys A, A, B give the runs (first
  // 0, count 2) and (first 2, count 1).
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  std::vector<Instance> data;
  data.reserve(items.size());
  c.min = Vector3(1e30f);
  c.max = Vector3(-1e30f);
  for (const Item& it : items) {
    MeshRenderer& r = *entries[it.entry].renderer;
    const Matrix4& m = r.transform().localToWorldMatrix();
    const Material& mat = *r.sharedMaterial;
    if (c.groups.empty() || !(c.groups.back().key == it.key)) {
      c.groups.push_back({it.key, r.mesh, mat.texture, static_cast<int>(data.size()), 0});
    }
    ++c.groups.back().count;
    data.push_back(MakeInstance(m, mat.color, mat.emission));
    const Bounds& b = r.mesh->bounds;
    // The bits of k choose the corner: 5 is binary 101, so max x, min y, max z. All eight are
    // transformed because a rotation can make any of them the extreme one.
    for (int k = 0; k < 8; ++k) {
      Vector3 corner((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z);
      Vector3 w = Vector3(m * Vector4(corner, 1.0f));
      c.min = glm::min(c.min, w);
      c.max = glm::max(c.max, w);
    }
  }
  if (!c.vbo) glGenBuffers(1, &c.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
  size_t bytes = data.size() * sizeof(Instance);
  if (bytes > c.capacity) {
    // Growing by half avoids a new allocation for each added piece: 100 instances fill 8000 bytes,
    // and the 101st raises the storage to 12000, enough for 150.
    c.capacity = std::max(bytes, c.capacity * 3 / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
  ++stats->chunksRebuilt;
}

// Finds static pieces that moved, changed colour or mesh, or stopped being static or opaque.
void GLRenderer::Impl::PollStatics() {
  // Runs once a frame before any camera, so that the two paths agree for the whole frame: a
  // renderer with drawSlot >= 0 is drawn by its chunk, the others by CollectMeshes.
  const auto& list = RenderRegistry::meshRenderers();
  for (size_t i = 0; i < list.size(); ++i) {
    MeshRenderer* r = list[i];
    bool wantStatic = r->gameObject().isStatic && r->mesh && r->sharedMaterial && IsOpaque(*r->sharedMaterial) &&
                      !r->mesh->indices.empty();
    if (r->drawSlot >= 0) {
      StaticEntry& e = entries[r->drawSlot];
      if (!wantStatic) {
        RemoveStatic(*r);
        continue;
      }
      const Material* m = r->sharedMaterial.get();
      if (e.material != m || e.texture != m->texture.get() || !(e.color == m->color) || !(e.emission == m->emission) ||
          e.mesh != r->mesh.get() || e.meshVersion != r->mesh->version || e.layer != r->gameObject().layer() ||
          e.pose != r->transform().poseVersion()) {
        // Removing and adding again, rather than patching the entry, marks the old chunk dirty and
        // finds the new one when the piece has moved to another square.
        RemoveStatic(*r);
        AddStatic(*r);
      }
    } else if (wantStatic) {
      AddStatic(*r);
    }
  }
}

GLRenderer::GLRenderer() : impl_(std::make_unique<Impl>()) {
  Impl& I = *impl_;
  I.stats = &stats_;
  for (int i = 0; i < Impl::kMeshVariants; ++i) {
    const std::string fs = shaders::MeshFragment((i & 1) != 0, (i & 2) != 0, (i & 4) != 0);
    const GLuint p = shaders::Link(shaders::kMeshVertex, fs.c_str());
    I.meshPrograms[i] = p;
    auto U = [p](const char* n) { return glGetUniformLocation(p, n); };
    I.meshUniforms[i] = {U("uViewProj"),   U("uUvTransform"), U("uCamPos"),     U("uAmbient"),
                         U("uDirToLight"), U("uDirColor"),    U("uPointCount"), U("uPointPosRange"),
                         U("uPointColor"), U("uFog"),         U("uFogColor"),   U("uFogRange"),
                         U("uTex"),        U("uAlphaCut"),    U("uGrain"),      U("uGrainTex")};
  }
  I.meshVariant = Impl::MeshVariantOf(true, true, true);
  I.meshProgram = I.meshPrograms[I.meshVariant];
  I.u = I.meshUniforms[I.meshVariant];
  for (int i = 0; i < Impl::kSkyVariants; ++i) {
    const std::string fs = shaders::SkyFragment((i & 1) != 0, (i & 2) != 0, (i & 4) != 0, (i & 8) != 0);
    const GLuint p = shaders::Link(shaders::kSkyVertex, fs.c_str());
    I.skyPrograms[i] = p;
    auto S = [p](const char* n) { return glGetUniformLocation(p, n); };
    I.skyUniforms[i] = {S("uViewProjRot"), S("uTop"),    S("uHorizon"),    S("uBottom"),     S("uFog"),
                        S("uFogColor"),    S("uStars"),  S("uMoon"),       S("uMoonColor"),  S("uGlowDir"),
                        S("uGlowColor"),   S("uClouds"), S("uCloudColor"), S("uCloudDrift"), S("uNoise")};
  }
  I.skyProgram = I.skyPrograms[Impl::kSkyVariants - 1];
  I.su = I.skyUniforms[Impl::kSkyVariants - 1];
  I.cloudNoise = MakeNoiseTexture({8, 16, 32});
  I.grainNoise = MakeNoiseTexture({16, 32, 64, 128});
  {
    // Ring heights of the sky dome in degrees, packed closely around the horizon. With 24 segments
    // each of the 15 rings has 25 points, the last repeating the first to close the circle, which
    // makes 375 points.
    const float elevations[] = {-90, -60, -35, -20, -12, -6, -3, 0, 3, 6, 12, 20, 35, 60, 90};
    const int rings = 15, segments = 24;
    std::vector<Vector3> dirs;
    for (int r = 0; r < rings; ++r)
      for (int k = 0; k <= segments; ++k) {
        float e = elevations[r] * kDeg2Rad, az = 2.0f * kPi * k / segments;
        dirs.emplace_back(std::cos(e) * std::sin(az), std::sin(e), std::cos(e) * std::cos(az));
      }
    std::vector<uint32_t> idx;
    for (int r = 0; r + 1 < rings; ++r)
      for (int k = 0; k < segments; ++k) {
        // a0 lies on one ring and b0 straight above it on the next: ring 1, segment 2 gives 27 and
        // 52. The 14 bands of 24 quads make 2016 indices.
        uint32_t a0 = r * (segments + 1) + k, b0 = a0 + segments + 1;
        idx.insert(idx.end(), {a0, b0, a0 + 1, a0 + 1, b0, b0 + 1});
      }
    glGenVertexArrays(1, &I.skyVao);
    glGenBuffers(1, &I.skyVbo);
    glGenBuffers(1, &I.skyIbo);
    glBindVertexArray(I.skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.skyVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dirs.size() * sizeof(Vector3)), dirs.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, I.skyIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    glBindVertexArray(0);
    I.skyIndexCount = static_cast<GLsizei>(idx.size());
  }
  glGenVertexArrays(1, &I.emptyVao);
  I.upscaleProgram = shaders::Link(shaders::kUpscaleVertex, shaders::kUpscaleFragment);
  I.upscaleInvSize = glGetUniformLocation(I.upscaleProgram, "uInvSize");
  I.upscaleTexUnit = glGetUniformLocation(I.upscaleProgram, "uScene");
  glGenBuffers(Impl::kStreamBuffers, I.streamVbos);
  glGenTextures(1, &I.whiteTex);
  glBindTexture(GL_TEXTURE_2D, I.whiteTex);
  uint32_t white = 0xffffffffu;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Multisampling costs software rasterisers ten times the frame; they draw without it.
  if (const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
    I.software = std::strstr(r, "llvmpipe") || std::strstr(r, "softpipe") || std::strstr(r, "swrast");
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &I.maxAnisotropy);

  // The sprite quad: one unit square facing -z (towards a camera that looks along +z).
  I.quad = std::make_shared<Mesh>();
  // Corners run bottom left, top left, top right, bottom right: clockwise for a camera looking
  // along +z, which matches the GL_CW front face set in SetUpMeshProgram.
  I.quad->positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  I.quad->normals.assign(4, Vector3(0, 0, -1));
  I.quad->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  I.quad->indices = {0, 1, 2, 0, 2, 3};
  I.quad->RecalculateBounds();

  I.particlePass = std::make_unique<ParticlePass>();
  I.outlinePass = std::make_unique<OutlinePass>();

  RenderRegistry::SetObserver(this);
  // Slots index this renderer's own entries; numbers left by another renderer would make
  // PollStatics read the wrong entry.
  for (MeshRenderer* r : RenderRegistry::meshRenderers()) r->drawSlot = -1;
}

GLRenderer::~GLRenderer() {
  if (RenderRegistry::observer() == this) RenderRegistry::SetObserver(nullptr);
  for (MeshRenderer* r : RenderRegistry::meshRenderers()) r->drawSlot = -1;
  Impl& I = *impl_;
  for (auto& [id, g] : I.meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  for (auto& [id, t] : I.textures) {
    glDeleteTextures(1, &t.tex);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  }
  for (auto& c : I.chunks)
    if (c.vbo) glDeleteBuffers(1, &c.vbo);
  if (I.sceneFbo) {
    glDeleteFramebuffers(1, &I.sceneFbo);
    glDeleteFramebuffers(1, &I.resolveFbo);
    glDeleteRenderbuffers(1, &I.sceneColor);
    glDeleteRenderbuffers(1, &I.sceneDepth);
    glDeleteRenderbuffers(1, &I.resolveColor);
    glDeleteTextures(1, &I.sceneTex);
  }
  glDeleteProgram(I.upscaleProgram);
  glDeleteTextures(1, &I.whiteTex);
  glDeleteTextures(1, &I.cloudNoise);
  glDeleteTextures(1, &I.grainNoise);
  glDeleteBuffers(Impl::kStreamBuffers, I.streamVbos);
  glDeleteVertexArrays(1, &I.emptyVao);
  glDeleteVertexArrays(1, &I.skyVao);
  glDeleteBuffers(1, &I.skyVbo);
  glDeleteBuffers(1, &I.skyIbo);
  I.particlePass.reset();
  I.outlinePass.reset();
  for (GLuint p : I.meshPrograms) glDeleteProgram(p);
  for (GLuint p : I.skyPrograms) glDeleteProgram(p);
}

size_t GLRenderer::staticPieces() const { return impl_->staticCount; }
void GLRenderer::SetMultisampleOnSoftware(bool on) { impl_->msaaOnSoftware = on; }

void GLRenderer::OnMeshRendererEnabled(MeshRenderer& r) { r.drawSlot = -1; }  // picked up by the next poll
// Done at once instead of at the next poll, because the entry keeps a bare pointer that
// RebuildChunk follows.
void GLRenderer::OnMeshRendererDisabled(MeshRenderer& r) { impl_->RemoveStatic(r); }

unsigned GLRenderer::TextureName(const Texture* t) { return t ? impl_->Tex(t) : 0; }

// The camera's viewport within the target, cleared as the camera asks; false when it is empty.
bool GLRenderer::Impl::BeginViewport(const Camera& cam, const RenderSettings& rs, int targetW, int targetH,
                                     CameraView& v) {
  Vector4 vr = cam.viewportRect;
  int vx = static_cast<int>(std::lround(Clamp01(vr.x) * targetW));
  int vy = static_cast<int>(std::lround(Clamp01(vr.y) * targetH));
  int vw = static_cast<int>(std::lround(Clamp01(vr.z) * targetW));
  int vh = static_cast<int>(std::lround(Clamp01(vr.w) * targetH));
  // Cut to what is left of the target: x = 0.75 and width = 0.5 on 1280 pixels give 960 and 640,
  // cut to 320.
  vw = std::min(vw, targetW - vx);
  vh = std::min(vh, targetH - vy);
  if (vw <= 0 || vh <= 0) return false;
  v.vx = vx, v.vy = vy, v.vw = vw, v.vh = vh;
  glViewport(vx, vy, vw, vh);
  // glClear ignores the viewport but obeys the scissor box; without it one camera would wipe the
  // pictures of the others on the same target. DrawCamera turns the test off again.
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);

  Color clear = cam.backgroundColor;
  // A camera that wants a sky in a scene without one clears to the fog colour, so that fogged
  // pieces blend into the background.
  if (cam.clearFlags == CameraClear::Skybox && !rs.skybox && rs.fog) clear = rs.fogColor;
  glDepthMask(GL_TRUE);
  if (cam.clearFlags == CameraClear::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  return true;
}

// Camera matrices: the engine's view space looks along +z; OpenGL's along -z.
void GLRenderer::Impl::SetUpView(Camera& cam, CameraView& v) {
  Transform& ct = cam.transform();
  v.camPos = ct.position();
  v.camRot = ct.rotation();
  Matrix4 camWorld = glm::translate(Matrix4(1.0f), v.camPos) * glm::mat4_cast(v.camRot);
  Matrix4 view = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(camWorld);
  // Needs the viewport from BeginViewport, which never lets a height of 0 through to this
  // division.
  v.aspect = static_cast<float>(v.vw) / static_cast<float>(v.vh);
  float aspect = v.aspect;
  // glm's projections divide by the span between the planes, and perspective also needs a near
  // plane above 0: near 0 becomes 0.001, and far is held at least 0.001 beyond near.
  float nearP = std::max(cam.nearClipPlane, 1e-3f), farP = std::max(cam.farClipPlane, nearP + 1e-3f);
  v.proj = cam.orthographic ? glm::ortho(-cam.orthographicSize * aspect, cam.orthographicSize * aspect,
                                         -cam.orthographicSize, cam.orthographicSize, nearP, farP)
                            : glm::perspective(cam.fieldOfView * kDeg2Rad, aspect, nearP, farP);
  v.viewProj = v.proj * view;
  v.frustum = Frustum(v.viewProj);
  v.camFwd = v.camRot * Vector3(0, 0, 1);
  v.mask = cam.cullingMask;
}

// Lights seen by this camera: the strongest directional light and every point light in range.
void GLRenderer::Impl::GatherLights() {
  pointLights.clear();
  dirColor = Vector3(0);
  dirToLight = Vector3(0, 1, 0);
  // Below any accepted intensity, so the first directional light counts; among equals the earlier
  // one stays.
  float strongest = -1.0f;
  for (Light* l : RenderRegistry::lights()) {
    if (l->intensity <= 0.0f) continue;  // lights light every layer, whatever the camera shows
    Vector3 col = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
    if (l->type == LightType::Directional) {
      if (l->intensity > strongest) {
        strongest = l->intensity;
        dirColor = col;
        // A light shines along its own +z; the negated direction points back towards it.
        dirToLight = -(l->transform().rotation() * Vector3(0, 0, 1));
      }
    } else if (l->range > 0.0f) {
      LightPick p;
      p.posRange = Vector4(l->transform().position(), 1.0f / (l->range * l->range));
      p.color = col;
      p.dist = 0;
      pointLights.push_back(p);
    }
  }
}

void GLRenderer::Impl::SetUpMeshProgram(const RenderSettings& rs, const CameraView& v) {
  mv.viewProj = v.viewProj;
  mv.camPos = v.camPos;
  mv.ambient = Vector3(rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
  mv.dirToLight = dirToLight;
  mv.dirColor = dirColor;
  mv.fog = v.fog ? 1 : 0;
  mv.fogColor = Vector3(rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
  // The floor avoids dividing by zero when fog ends where it starts; 20 to 120 gives 1 / 100 =
  // 0.01.
  float fogSpan = std::max(rs.fogEndDistance - rs.fogStartDistance, 1e-4f);
  mv.fogRange = Vector2(rs.fogStartDistance, 1.0f / fogSpan);
  mv.alphaCut = -1.0f;
  mv.grain = grain;
  mv.pointCount = 0;
  // Called even though the variant stays the same, to send the values just set to its program.
  UseMeshVariant(meshVariant);
  // Unit 0 is made active again afterwards because Tex and ApplyKey bind to the active unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, grainNoise);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
}

// Static chunks, nearest first, each group one instanced call.
void GLRenderer::Impl::DrawStaticChunks(const CameraView& v) {
  struct ChunkDraw {
    int chunk;
    float dist;
  };
  std::vector<ChunkDraw> order;
  for (int ci = 0; ci < static_cast<int>(chunks.size()); ++ci) {
    Chunk& c = chunks[ci];
    if (c.entries.empty() && !c.dirty) continue;
    // A dirty chunk is rebuilt before the view test, since its old bounds may no longer fit.
    if (c.dirty) RebuildChunk(c);
    if (c.groups.empty() || !v.frustum.Box(c.min, c.max)) continue;
    Vector3 center = (c.min + c.max) * 0.5f;
    order.push_back({ci, v.depthOf(center)});
  }
  std::sort(order.begin(), order.end(), [](const ChunkDraw& a, const ChunkDraw& b) { return a.dist < b.dist; });
  for (const ChunkDraw& cd : order) {
    Chunk& c = chunks[cd.chunk];
    // Lights are chosen once for the whole chunk, as its pieces share instanced draws; every group
    // gets the same list.
    PickLights(c.min, c.max, picks);
    UploadLights(picks);
    bool any = false;
    for (const Chunk::Group& g : c.groups) {
      if (!v.visibleLayer(g.key.layer)) continue;
      GpuMesh* gm = Gpu(*g.mesh);
      if (!gm) continue;
      ApplyKey(g.key, c.min, c.max);
      glBindVertexArray(gm->vao);
      BindInstances(c.vbo, static_cast<size_t>(g.first));
      glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr, g.count);
      ++stats->drawCalls;
      stats->instances += g.count;
      any = true;
    }
    if (any) ++stats->chunksDrawn;
  }
}

// Mesh renderers not in a static chunk, opaque or see-through by their material.
void GLRenderer::Impl::CollectMeshes(const CameraView& v, std::vector<Draw>& opaque, std::vector<Draw>& blended) {
  for (MeshRenderer* r : RenderRegistry::meshRenderers()) {
    if (r->drawSlot >= 0 || !r->mesh || !r->sharedMaterial || r->mesh->indices.empty()) continue;
    if (!v.visibleLayer(r->gameObject().layer())) continue;
    const Material& m = *r->sharedMaterial;
    if (m.color.a <= 0.0f && m.emission.r + m.emission.g + m.emission.b <= 0.0f && m.transparent) continue;
    const Matrix4& model = r->transform().localToWorldMatrix();
    const Bounds& b = r->mesh->bounds;
    Vector3 center = Vector3(model * Vector4(b.center(), 1.0f));
    Vector3 s = r->transform().lossyScale();
    // Half the diagonal times the largest scale, so uneven scaling cannot outgrow the sphere: a 2
    // x 2 x 1 box has 1.5, and a scale of (1, 3, 1) makes it 4.5.
    float radius = glm::length(b.size() * 0.5f) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    if (!v.frustum.Sphere(center, radius)) continue;
    // Group and order are 0, so see-through meshes sort by depth among sprites of the default
    // layer that have order 0.
    Draw d{r->mesh.get(), nullptr, KeyOf(*r, m), model, m.color, m.emission, v.depthOf(center), 0, 0, center, radius};
    (IsOpaque(m) ? opaque : blended).push_back(d);
  }
}

// Sprites: unlit quads, facing the camera when they are billboards.
void GLRenderer::Impl::CollectSprites(const CameraView& v, std::vector<Draw>& blended) {
  for (SpriteRenderer* s : RenderRegistry::spriteRenderers()) {
    if (!v.visibleLayer(s->gameObject().layer())) continue;
    Transform& t = s->transform();
    Vector3 pos = t.position();
    Vector3 ls = t.lossyScale();
    Vector2 size = s->size * Vector2(ls.x, ls.y);
    float radius = glm::length(size) * 0.5f;
    if (!v.frustum.Sphere(pos, radius)) continue;
    // A billboard takes the camera's rotation instead of turning towards the eye, so it stays
    // parallel to the screen.
    Quaternion rot = s->billboard ? v.camRot : t.rotation();
    Matrix4 model =
        glm::translate(Matrix4(1.0f), pos) * glm::mat4_cast(rot) * glm::scale(Matrix4(1.0f), Vector3(size, 1));
    DrawKey k;
    k.mesh = quad.get();
    Color col = s->color;
    if (s->sprite) {
      k.texture = s->sprite->texture.get();
      Vector4 rc = s->sprite->rect;
      // rect holds two corners, while the key's uv holds scale and offset: (0.25, 0.5, 0.5, 1)
      // becomes scale (0.25, 0.5) and offset (0.25, 0.5).
      k.uv = Vector4(rc.z - rc.x, rc.w - rc.y, rc.x, rc.y);
      col = col * s->sprite->color;
    }
    k.unlit = true;
    k.doubleSided = true;
    Draw d{quad.get(),      s,   k,     model, col, Color::Clear(), v.depthOf(pos), SpriteGroupOrder(s->sortingLayer),
           s->sortingOrder, pos, radius};
    blended.push_back(d);
  }
}

// Grid overlays: lines, after the opaque scene, over it where nothing is nearer.
void GLRenderer::Impl::CollectGridOverlays(const CameraView& v, std::vector<Draw>& blended) {
  for (GridOverlay* g : RenderRegistry::gridOverlays()) {
    if (!v.visibleLayer(g->gameObject().layer()) || g->width <= 0 || g->height <= 0 || g->color.a <= 0) continue;
    // Grids of equal size share one mesh in cell units; cellSize is applied by the model matrix,
    // so it is not part of the key.
    std::shared_ptr<Mesh>& lines =
        gridMeshes[(static_cast<int64_t>(g->width) << 32) | static_cast<uint32_t>(g->height)];
    if (!lines) {
      lines = std::make_shared<Mesh>();
      auto add = [&](Vector3 a, Vector3 b) {
        uint32_t i = static_cast<uint32_t>(lines->positions.size());
        lines->positions.insert(lines->positions.end(), {a, b});
        lines->indices.insert(lines->indices.end(), {i, i + 1});
      };
      // Half a cell of offset puts cell centres on whole numbers. A 10 x 8 grid gets 11 lines from
      // x = -0.5 to 9.5 and 9 across them: 20 lines with 40 corners.
      for (int x = 0; x <= g->width; ++x) add(Vector3(x - 0.5f, -0.5f, 0), Vector3(x - 0.5f, g->height - 0.5f, 0));
      for (int y = 0; y <= g->height; ++y) add(Vector3(-0.5f, y - 0.5f, 0), Vector3(g->width - 0.5f, y - 0.5f, 0));
      lines->RecalculateBounds();
    }
    Matrix4 model = g->transform().localToWorldMatrix() * glm::scale(Matrix4(1.0f), Vector3(g->cellSize));
    DrawKey k;
    k.mesh = lines.get();
    k.unlit = true;
    k.doubleSided = true;
    Vector3 center = Vector3(model * Vector4(lines->bounds.center(), 1.0f));
    // Group -1 sorts the grid before the other blended pieces, and GL_LINES reaches the draw call
    // through Draw::mode.
    Draw d{lines.get(),
           nullptr,
           k,
           model,
           g->color,
           Color::Clear(),
           v.depthOf(center),
           -1,
           0,
           center,
           glm::length(lines->bounds.size()) * g->cellSize,
           GL_LINES};
    blended.push_back(d);
  }
}

// World-space canvases (health bars over monsters): flat rectangles facing the camera, drawn
// after the sprites, farther canvases first, each canvas' items in their own order; a canvas at
// the eye fades away.
void GLRenderer::Impl::CollectWorldCanvases(const CameraView& v, std::vector<Draw>& blended) {
  for (ui::Canvas* canvas : ui::Canvas::All()) {
    if (canvas->renderMode != ui::RenderMode::WorldSpace || !v.visibleLayer(canvas->gameObject().layer())) continue;
    Vector3 pos = canvas->transform().position();
    Vector2 ws = canvas->worldSize;
    if (!v.frustum.Sphere(pos, glm::length(ws))) continue;
    ui::CollectWorldCanvas(*canvas, canvasItems);
    Rect ref = canvas->referenceRect();
    if (ref.w <= 0 || ref.h <= 0) continue;
    float dist = v.depthOf(pos);
    // Right at the eye a panel would cover the screen (a monster's bar at arm's length): it fades
    // out from 4 units in and is gone at 1.5.
    const float nearFade = Clamp01((dist - 1.5f) / 2.5f);
    // Also drops canvases behind the camera, whose distance is negative; at 2.75 units the fade is
    // 0.5.
    if (nearFade <= 0.0f) continue;
    Matrix4 base = glm::translate(Matrix4(1.0f), pos) * glm::mat4_cast(v.camRot);
    int itemOrder = 0;
    auto addRect = [&](const Rect& r, Color c) {
      c.a *= nearFade;
      if (c.a <= 0.0f || r.w <= 0 || r.h <= 0) return;
      // Canvas units run down from the top left; this gives the rectangle's centre measured from
      // the canvas centre, y up. A 50 x 20 rectangle at (0, 0) of a 100 x 20 canvas 2 units wide
      // lands at x = -0.5, y = 0.
      Vector3 local(((r.x + r.w * 0.5f) / ref.w - 0.5f) * ws.x, (0.5f - (r.y + r.h * 0.5f) / ref.h) * ws.y, 0);
      Matrix4 model = base * glm::translate(Matrix4(1.0f), local) *
                      glm::scale(Matrix4(1.0f), Vector3(r.w / ref.w * ws.x, r.h / ref.h * ws.y, 1));
      DrawKey k;
      k.mesh = quad.get();
      k.unlit = true;
      k.doubleSided = true;
      blended.push_back({quad.get(), nullptr, k, model, c, Color::Clear(), dist, 3, itemOrder++, pos, glm::length(ws)});
    };
    for (const ui::DrawItem& it : canvasItems) {
      switch (it.kind) {
        case ui::DrawKind::Panel:
        case ui::DrawKind::Image:
        case ui::DrawKind::InputField:
          addRect(it.rect, it.color);
          break;
        case ui::DrawKind::Slider: {
          const ui::Slider& sl = *it.slider;
          Color track = sl.trackColor, fill = sl.fillColor;
          track.a *= it.alpha;
          fill.a *= it.alpha;
          addRect(it.rect, track);
          addRect({it.rect.x, it.rect.y, it.rect.w * Clamp01(sl.normalizedValue()), it.rect.h}, fill);
          break;
        }
        default:
          break;
      }
    }
  }
}

// One instance per piece drawn one by one, opaque ones first, into the next buffer of the ring.
void GLRenderer::Impl::UploadStream(const std::vector<Draw>& opaque, const std::vector<Draw>& blended) {
  // An instance's place in the stream is its place in the lists: opaque[i] is at i and blended[i]
  // at opaque.size() + i, which DrawOne and DrawBlended count on. Both lists must therefore be
  // sorted before this.
  stream.clear();
  for (auto* list : {&opaque, &blended})
    for (const Draw& d : *list) stream.push_back(MakeInstance(d.model, d.color, d.emission));
  if (!stream.empty()) {
    streamIndex = (streamIndex + 1) % kStreamBuffers;
    streamVbo = streamVbos[streamIndex];
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    size_t bytes = stream.size() * sizeof(Instance);
    size_t& cap = streamCapacity[streamIndex];
    if (bytes > cap) {
      cap = std::max(bytes, cap * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), stream.data());
  }
}

// One piece from the stream (its instance at index), lit by the lights that reach it.
void GLRenderer::Impl::DrawOne(const Draw& d, size_t index) {
  GpuMesh* gm = Gpu(*d.mesh);
  if (!gm) return;
  if (d.key.unlit) {
    picks.clear();
  } else {
    PickLights(d.center - Vector3(d.radius), d.center + Vector3(d.radius), picks);
  }
  UploadLights(picks);
  ApplyKey(d.key, d.center - Vector3(d.radius), d.center + Vector3(d.radius));
  glBindVertexArray(gm->vao);
  BindInstances(streamVbo, index);
  glDrawElementsInstanced(d.mode, gm->indexCount, GL_UNSIGNED_INT, nullptr, 1);
  ++stats->drawCalls;
  ++stats->instances;
}

// The sky dome, behind everything drawn so far.
void GLRenderer::Impl::DrawSky(const Camera& cam, const RenderSettings& rs, const CameraView& v) {
  const Skybox& sb = *rs.skybox;
  // The parts this sky has: each left out adds nothing to the picture.
  const bool glow = sb.glowColor.r != 0.0f || sb.glowColor.g != 0.0f || sb.glowColor.b != 0.0f;
  // Glow and clouds without stars or moon give 1 + 8 = 9.
  const int variant =
      (glow ? 1 : 0) | (sb.stars > 0.0f ? 2 : 0) | (sb.moonSize > 0.0f ? 4 : 0) | (sb.clouds > 0.0f ? 8 : 0);
  skyProgram = skyPrograms[variant];
  su = skyUniforms[variant];
  glUseProgram(skyProgram);
  // Rotation alone, so the dome stays centred on the eye however far the camera goes. The
  // conjugate is the inverse of a unit quaternion.
  Matrix4 viewRot = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::mat4_cast(glm::conjugate(v.camRot));
  // Under an orthographic projection all view rays are parallel and would meet the sky in one
  // direction; a 60 degree perspective is used in its place.
  Matrix4 skyProj = cam.orthographic ? glm::perspective(60.0f * kDeg2Rad, v.aspect, 0.1f, 10.0f) : v.proj;
  Matrix4 vpr = skyProj * viewRot;
  glUniformMatrix4fv(su.viewProjRot, 1, GL_FALSE, &vpr[0][0]);
  glUniform3f(su.top, sb.top.r, sb.top.g, sb.top.b);
  glUniform3f(su.horizon, sb.horizon.r, sb.horizon.g, sb.horizon.b);
  glUniform3f(su.bottom, sb.bottom.r, sb.bottom.g, sb.bottom.b);
  glUniform1i(su.fog, v.fog ? 1 : 0);
  glUniform3f(su.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
  UploadSkyLook(sb);
  // No depth is written, so blended pieces and particles are tested against the scene alone.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao);
  glDrawElements(GL_TRIANGLES, skyIndexCount, GL_UNSIGNED_INT, nullptr);
  ++stats->drawCalls;
  glDepthMask(GL_TRUE);
  glUseProgram(meshProgram);
}

// Stars, moon, glow and clouds of the sky.
void GLRenderer::Impl::UploadSkyLook(const Skybox& sb) {
  glUniform1f(su.stars, sb.stars);
  const Vector3 moon = glm::length(sb.moonDirection) > 0 ? glm::normalize(sb.moonDirection) : Vector3(0, 1, 0);
  // Cosine of the moon's angular size, 0.996 for 5 degrees. With no moon 2 is sent, which no dot
  // product of unit vectors reaches.
  glUniform4f(su.moon, moon.x, moon.y, moon.z, sb.moonSize > 0 ? std::cos(sb.moonSize * kDeg2Rad) : 2.0f);
  glUniform3f(su.moonColor, sb.moonColor.r, sb.moonColor.g, sb.moonColor.b);
  const Vector3 glow = glm::length(sb.glowDirection) > 0 ? glm::normalize(sb.glowDirection) : Vector3(0, 0, 1);
  glUniform3f(su.glowDir, glow.x, glow.y, glow.z);
  glUniform3f(su.glowColor, sb.glowColor.r, sb.glowColor.g, sb.glowColor.b);
  glUniform1f(su.clouds, sb.clouds);
  glUniform3f(su.cloudColor, sb.cloudColor.r, sb.cloudColor.g, sb.cloudColor.b);
  const float drift = static_cast<float>(Time::time) * sb.cloudSpeed;
  glUniform2f(su.cloudDrift, drift, drift * 0.37f);
  glUniform1i(su.noise, 0);
  glBindTexture(GL_TEXTURE_2D, cloudNoise);
}

// See-through pieces, blended over the scene without writing depth; their stream instances
// follow the opaque ones.
void GLRenderer::Impl::DrawBlended(const std::vector<Draw>& blended, size_t firstIndex) {
  if (blended.empty()) return;
  glEnable(GL_BLEND);
  // Colour mixes by the source's alpha, while the alpha channel adds up coverage: 0.5 over an
  // opaque 1 gives 0.5 + 0.5 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  SetAlphaCut(0.004f);
  size_t index = firstIndex;
  for (const Draw& d : blended) {
    DrawOne(d, index++);
    if (d.s) ++stats->sprites;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  SetAlphaCut(-1.0f);
}

// Particles over everything drawn so far, additive, one draw per emitter.
void GLRenderer::Impl::DrawParticles(const RenderSettings& rs, const CameraView& v) {
  if (ParticleEmitter::All().empty()) return;
  ParticleView pv;
  pv.viewProj = v.viewProj;
  pv.camPos = v.camPos;
  pv.camRight = v.camRot * Vector3(1, 0, 0);
  pv.camUp = v.camRot * Vector3(0, 1, 0);
  pv.mask = v.mask;
  pv.fog = v.fog;
  pv.fogStart = rs.fogStartDistance;
  pv.fogInvSpan = 1.0f / std::max(rs.fogEndDistance - rs.fogStartDistance, 1e-4f);
  // Captures v by reference, which is enough because the pass uses it before this function
  // returns.
  pv.visible = [&v](const Vector3& mn, const Vector3& mx) { return v.frustum.Box(mn, mx); };
  particlePass->Draw(pv, stats->drawCalls, stats->particles);
  glUseProgram(meshProgram);
}

// The outline effect's lines, last: they leave marks in the depth buffer.
void GLRenderer::Impl::DrawOutlines(const CameraView& v) {
  if (OutlineEffect::Entries().empty()) return;
  OutlineView ov;
  ov.viewProj = v.viewProj;
  ov.mask = v.mask;
  ov.viewportW = v.vw;
  ov.viewportH = v.vh;
  outlinePass->Draw(ov, stats->drawCalls);
  glUseProgram(meshProgram);
}

// One camera: static chunks, opaque pieces front to back, the sky, then see-through pieces
// (meshes, sprites, grid lines, world canvases) back to front.
void GLRenderer::Impl::DrawCamera(Camera& cam, Scene& scene, int targetW, int targetH) {
  const RenderSettings& rs = scene.renderSettings;
  CameraView v;
  if (!BeginViewport(cam, rs, targetW, targetH, v)) return;
  bool sky = cam.clearFlags == CameraClear::Skybox && rs.skybox;
  SetUpView(cam, v);
  v.fog = rs.fog && cam.useFog;
  GatherLights();
  SetUpMeshProgram(rs, v);

  DrawStaticChunks(v);

  std::vector<Draw> opaque, blended;
  CollectMeshes(v, opaque, blended);
  CollectSprites(v, blended);
  CollectGridOverlays(v, blended);
  CollectWorldCanvases(v, blended);
  std::sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) { return a.dist < b.dist; });
  std::sort(blended.begin(), blended.end(), [](const Draw& a, const Draw& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.group == 3 && a.dist != b.dist) return a.dist > b.dist;  // canvases: far ones first
    if (a.order != b.order) return a.order < b.order;
    // Pieces of equal group and order: farther ones first, since blending needs what lies behind
    // to be drawn already.
    return a.dist > b.dist;
  });
  UploadStream(opaque, blended);

  for (size_t i = 0; i < opaque.size(); ++i) DrawOne(opaque[i], i);
  stats->dynamicMeshes += static_cast<int>(opaque.size());
  if (sky) DrawSky(cam, rs, v);
  DrawBlended(blended, opaque.size());
  DrawParticles(rs, v);
  DrawOutlines(v);

  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  ++stats->cameras;
}

void GLRenderer::RenderFrame(int width, int height) {
  Impl& I = *impl_;
  stats_ = {};
  ++I.frame;
  const QualityPreset& q = QualityPresetFor(QualitySettings::GetQualityLevel());
  I.maxLights = std::min(q.pointLights, kMaxPointLights);
  I.anisotropy = q.anisotropy;
  I.grain = q.closeGrain ? 1.0f : 0.0f;
  I.PollStatics();

  Scene& scene = SceneManager::ActiveScene();
  std::vector<Camera*> cams;
  for (Camera* c : RenderRegistry::cameras()) cams.push_back(c);
  // Cameras with a target texture go first, so a screen camera can show their picture from this
  // same frame; then lower depth first, and the stable sort keeps the registry's order among
  // equals.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });

  width = std::max(width, 1);
  height = std::max(height, 1);
  // 1280 x 720 at 0.67 gives 858 x 482; the floor of 1 keeps a tiny window from asking for empty
  // storage.
  int sw = std::max(1, static_cast<int>(std::lround(width * q.renderScale)));
  int sh = std::max(1, static_cast<int>(std::lround(height * q.renderScale)));
  int samples = I.software && !I.msaaOnSoftware ? 0 : q.msaa;
  if (samples > 0) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(samples, static_cast<int>(maxSamples));
  }
  // At full size without samples the cameras draw straight into the window's framebuffer.
  bool direct = sw == width && sh == height && samples == 0;
  if (!direct) I.EnsureSceneTarget(sw, sh, samples);
  GLuint screenFbo = direct ? 0 : I.sceneFbo;
  int screenW = direct ? width : sw, screenH = direct ? height : sh;

  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
  glViewport(0, 0, screenW, screenH);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  // Camera viewports need not cover the target, so the whole of it starts black.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (Camera* cam : cams) {
    if (cam->targetTexture) {
      // Creates or resizes the target, so it has to run before fbo and the size are read below; it
      // may leave another framebuffer bound, which is why the bind follows it.
      GLuint tex = I.Tex(cam->targetTexture.get());
      (void)tex;
      GpuTexture& g = I.textures[cam->targetTexture->id];
      glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
      I.DrawCamera(*cam, scene, g.width, g.height);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
      I.DrawCamera(*cam, scene, screenW, screenH);
    }
  }

  if (!direct) {
    // A blit from a multisampled framebuffer cannot scale, so the samples are resolved at the same
    // size here and DrawSceneTexture does the scaling.
    if (samples > 0) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, I.sceneFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, I.resolveFbo);
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    I.DrawSceneTexture(width, height, !(sw == width && sh == height));
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);

  // Drop the uploads of meshes and textures nobody used for a while (scenes come and go).
  if (I.frame % 600 == 0) {
    // The sweep runs every 600 frames, so an unused entry lasts 601 to 1200 frames: last used in
    // frame 599 it goes at 1200, last used in 600 it goes at 1800. Something needed again later
    // gets a fresh entry and upload.
    for (auto it = I.textures.begin(); it != I.textures.end();) {
      if (I.frame - it->second.lastUsed > 600) {
        glDeleteTextures(1, &it->second.tex);
        if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        it = I.textures.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = I.meshes.begin(); it != I.meshes.end();) {
      if (I.frame - it->second.lastUsed > 600) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = I.meshes.erase(it);
      } else {
        ++it;
      }
    }
  }
}

// Reads the window's framebuffer as RGBA rows from the top. Call it before the buffers are
// swapped, as the back buffer's contents are undefined after that.
std::vector<uint8_t> ReadFramebuffer(int width, int height) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // OpenGL's rows go bottom up; pictures go top down.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends; with an odd height the middle one stays put, so 5 rows swap 0 with
  // 4 and 1 with 3.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = px.data() + y * row;
    uint8_t* b = px.data() + (height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // The framebuffer's alpha is a by-product of blending; the picture is made opaque.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // The size is checked first because the writer reads width * height * 4 bytes whatever the
  // vector holds.
  if (rgba.size() < static_cast<size_t>(width) * height * 4 ||
      !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("could not write the picture " + path);
    return false;
  }
  return true;
}

}  // namespace ck
