// The procedural resources: every name the game looks up exists, pieces carry the children the
// game relies on, and heights agree with the game's height conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"

using namespace content;

namespace {

class ProceduralContent : public ::testing::Test {
 protected:
  void SetUp() override {
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
    ck::Resources::Clear();
    RegisterAllContent();
  }
  void TearDown() override {
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
    ck::Resources::Clear();
  }
  static ck::GameObject* Make(const std::string& path) {
    ck::GameObject* g = ck::Resources::Instantiate(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
};

// World-space bounds of every mesh under an object.
ck::Bounds WorldBounds(ck::GameObject& root, const std::string& only = "") {
  ck::Bounds b{Vector3(1e9f), Vector3(-1e9f)};
  root.ForEach([&](ck::GameObject& g) {
    if (!only.empty() && g.name != only) return;
    auto* r = g.GetComponent<ck::MeshRenderer>();
    if (!r || !r->mesh) return;
    const ck::Matrix4& m = g.transform().localToWorldMatrix();
    for (const Vector3& p : r->mesh->positions) {
      Vector3 w = Vector3(m * ck::Vector4(p, 1));
      b.min = glm::min(b.min, w);
      b.max = glm::max(b.max, w);
    }
  });
  return b;
}

// Calls visit(a, b, c, height) for every world-space triangle of a mesh under an object that
// covers the point (x, z), with the triangle's height over that point.
template <typename Visit>
void ForEachTriangleOver(ck::GameObject& root, float x, float z, Visit visit) {
  root.ForEach([&](ck::GameObject& g) {
    auto* r = g.GetComponent<ck::MeshRenderer>();
    if (!r || !r->mesh || !g.activeInHierarchy()) return;
    const ck::Matrix4& m = g.transform().localToWorldMatrix();
    const auto& pos = r->mesh->positions;
    const auto& idx = r->mesh->indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      Vector3 a = Vector3(m * ck::Vector4(pos[idx[i]], 1)), b = Vector3(m * ck::Vector4(pos[idx[i + 1]], 1)),
              c = Vector3(m * ck::Vector4(pos[idx[i + 2]], 1));
      float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
      if (std::fabs(d) < 1e-8f) continue;
      float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
      float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
      float w = 1 - u - v;
      if (u < -1e-5f || v < -1e-5f || w < -1e-5f) continue;
      visit(a, b, c, u * a.y + v * b.y + w * c.y);
    }
  });
}

// Highest surface over the point (x, z) in world space, from the triangles of every mesh under
// an object (-1e9 when nothing covers it).
float TopAt(ck::GameObject& root, float x, float z) {
  float top = -1e9f;
  ForEachTriangleOver(root, x, z,
                      [&](const Vector3&, const Vector3&, const Vector3&, float h) { top = std::max(top, h); });
  return top;
}

// Whether an upward-facing surface covers (x, z) at height y.
bool SurfaceAt(ck::GameObject& root, float x, float z, float y) {
  bool found = false;
  ForEachTriangleOver(root, x, z, [&](const Vector3& a, const Vector3& b, const Vector3& c, float h) {
    if (glm::cross(b - a, c - a).y > 0 && std::fabs(h - y) < 2e-3f) found = true;
  });
  return found;
}

// The highest surface over a few points of a region.
float TopIn(ck::GameObject& root, float x0, float x1, float z0, float z1) {
  float top = -1e9f;
  for (float fx : {0.1f, 0.5f, 0.9f})
    for (float fz : {0.1f, 0.5f, 0.9f}) top = std::max(top, TopAt(root, x0 + (x1 - x0) * fx, z0 + (z1 - z0) * fz));
  return top;
}

// The height value the game reads for an object at scene height y.
int HeightValue(float y) { return static_cast<int>(std::nearbyint((y + 2.5f) / 2.229f * 100.0f + 100.0f)); }

}  // namespace

TEST_F(ProceduralContent, EveryPieceNameOfBothTileSetsExists) {
  std::vector<std::string> names{"lower",      "lower2",      "Stairs",   "bridge1",   "bridge2",   "CandleLight",
                                 "NewDoor1",   "NewDoor2",    "NewDoor3", "ForceWall", "WallSpec1", "WallSpec2",
                                 "WallSpec3",  "floor300",    "Pillar",   "Pillar2",   "Pillar3",   "platform",
                                 "Tree",       "Tree1",       "Tree2",    "Tree3",     "Tree4",     "exit",
                                 "flat",       "base",        "floor",    "miniMap",   "miniMap2",  "floor61",
                                 "cyan/lower", "cyan/lower2", "Plinth"};
  for (int s = 1; s <= 47; ++s) {
    names.push_back("floor" + std::to_string(s));
    names.push_back("wall/floor" + std::to_string(s));
    names.push_back("black/floor" + std::to_string(s));
  }
  for (int w : {59, 62, 63, 64, 65, 66, 80, 81, 82, 83, 84}) names.push_back("floor" + std::to_string(w));
  for (const std::string& sub : ColourFolders()) names.push_back(sub + "/base");
  for (const std::string& set : TileSetNames())
    for (const std::string& n : names)
      EXPECT_TRUE(ck::Resources::IsPrefab("Prefabs/" + set + "/" + n)) << set << "/" << n;
}

TEST_F(ProceduralContent, EveryItemAndPictureNameExists) {
  const char* prefabs[] = {"gold_coins",
                           "Bottle1",
                           "Bottle2",
                           "Bottle3",
                           "AcidGen",
                           "SpiderGen",
                           "skull_gen",
                           "knight_gen",
                           "Web",
                           "key_gold",
                           "key_gold_1",
                           "key_gold_2",
                           "key_silver",
                           "key_silver_1",
                           "key_silver_2",
                           "Teleport",
                           "Force1",
                           "Force2",
                           "Force3",
                           "Force4",
                           "Down",
                           "Up",
                           "Star",
                           "MapIndicator",
                           "Score0",
                           "Score1",
                           "Score2",
                           "Score3",
                           "Key1",
                           "Key2",
                           "Key3",
                           "yellow/Key1",
                           "gray/Key3",
                           "darkred/Key2",
                           "Locked",
                           "Tiles2/Inv_key_gold_1",
                           "Tiles2/Inv_key_gold_2",
                           "Tiles2/Inv_key_silver_1",
                           "Tiles2/Inv_key_silver_2",
                           "Fire1",
                           "Fire2",
                           "Fire3",
                           "Fire4"};
  for (const char* p : prefabs) EXPECT_TRUE(ck::Resources::IsPrefab(std::string("Prefabs/") + p)) << p;
}

TEST_F(ProceduralContent, ShapeNumbersFollowTheNeighbourRules) {
  struct Case {
    bool n, w, e, s, nw, ne, sw, se;
    int shape;
  };
  const Case cases[] = {
      {false, false, false, false, false, false, false, false, 1},  // isolated
      {true, true, true, true, true, true, true, true, 47},         // surrounded
      {false, true, false, true, false, false, true, false, 20},    // west, south and the south-west corner
      {false, true, false, true, false, false, false, false, 9},    // west and south only
      {false, false, false, true, true, true, true, true, 2},       // diagonals alone do not count
      {true, false, true, false, false, true, false, false, 17},    // north, east and the corner between
      {true, true, true, true, false, false, false, false, 16},     // a crossing of four corridors
  };
  for (const Case& c : cases) EXPECT_EQ(GroundShapeNumber(c.n, c.w, c.e, c.s, c.nw, c.ne, c.sw, c.se), c.shape);
  std::set<int> seen;
  for (int m = 0; m < 256; ++m)
    seen.insert(GroundShapeNumber(m & 1, m & 2, m & 4, m & 8, m & 16, m & 32, m & 64, m & 128));
  EXPECT_EQ(seen.size(), 47u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 47);
}

TEST_F(ProceduralContent, FloorShapesHaveWallsOnlyWhereNoNeighbourIs) {
  // Shape -> which sides (N, S, E, W) carry a wall, and which corners a post.
  struct Case {
    int shape;
    bool n, s, e, w;
  };
  // From the neighbour rules: 1 none, 2 S, 3 E, 4 N, 5 W, 10 N+S, 11 W+E, 16 all four, 47 all eight.
  const Case cases[] = {
      {1, true, true, true, true},    {2, true, false, true, true},     {3, true, true, false, true},
      {4, false, true, true, true},   {5, true, true, true, false},     {10, false, false, true, true},
      {11, true, true, false, false}, {16, false, false, false, false}, {47, false, false, false, false}};
  const float wallTop = kFloorTop + kWallHeight - 0.3f;
  for (const std::string& set : TileSetNames())
    for (const Case& c : cases) {
      ck::GameObject* g = Make("Prefabs/" + set + "/floor" + std::to_string(c.shape));
      ASSERT_NE(g, nullptr);
      // The middle of each edge: tall geometry there means a wall.
      EXPECT_EQ(TopIn(*g, -1.0f, 1.0f, 2.2f, 2.5f) > wallTop, c.n) << set << " floor" << c.shape << " north";
      EXPECT_EQ(TopIn(*g, -1.0f, 1.0f, -2.5f, -2.2f) > wallTop, c.s) << set << " floor" << c.shape << " south";
      EXPECT_EQ(TopIn(*g, 2.2f, 2.5f, -1.0f, 1.0f) > wallTop, c.e) << set << " floor" << c.shape << " east";
      EXPECT_EQ(TopIn(*g, -2.5f, -2.2f, -1.0f, 1.0f) > wallTop, c.w) << set << " floor" << c.shape << " west";
      ck::GameObject::DestroyImmediate(g);
    }
}

TEST_F(ProceduralContent, CornerPostsStandWhereTheDiagonalIsRock) {
  // Tall corners: 16 (four neighbours, no diagonals) has posts in all four; 47 none; 17 (N, E and NE)
  // only the three its walls fill; 6 (N and E, NE rock) those three and a post.
  struct Case {
    int shape;
    int posts;
  };
  const float postTop = kFloorTop + kWallHeight - 0.3f;
  for (const Case& c : {Case{16, 4}, Case{47, 0}, Case{17, 3}, Case{6, 4}, Case{41, 3}, Case{33, 2}}) {
    ck::GameObject* g = Make("Prefabs/Tiles1/floor" + std::to_string(c.shape));
    int n = 0;
    for (float x : {-2.4f, 2.4f})
      for (float z : {-2.4f, 2.4f}) n += TopIn(*g, x - 0.05f, x + 0.05f, z - 0.05f, z + 0.05f) > postTop;
    EXPECT_EQ(n, c.posts) << "floor" << c.shape;
    ck::GameObject::DestroyImmediate(g);
  }
}

TEST_F(ProceduralContent, GroundAndRaisedFloorsAreWalkedAtTheHeightsTheGameReads) {
  EXPECT_NEAR(kLevelStep, 2.2275f, 1e-4f);
  EXPECT_NEAR(kGroundSurfaceY, -4.125f, 1e-4f);
  // A wizard whose 3.25-unit capsule is centred on its object stands 1.625 above the floor.
  const float half = 3.25f / 2;
  EXPECT_EQ(HeightValue(kGroundSurfaceY + half), 100);
  EXPECT_EQ(HeightValue(kRaisedSurfaceY + half), 200);
  EXPECT_GT(HeightValue(kRaisedSurfaceY + half), 169);  // the doors' test for the upper floor
  EXPECT_LE(HeightValue(kGroundSurfaceY + half), 169);
  for (const std::string& set : TileSetNames())
    for (const char* piece : {"floor47", "floor1", "wall/floor47", "floor", "exit"}) {
      ck::GameObject* ground = Make("Prefabs/" + set + "/" + piece);
      ground->transform().SetLocalPosition({0, kGroundPieceY, 0});
      EXPECT_TRUE(SurfaceAt(*ground, 0.7f, 0.3f, kGroundSurfaceY)) << set << "/" << piece;
      ground->transform().SetLocalPosition({0, kRaisedPieceY, 0});
      EXPECT_TRUE(SurfaceAt(*ground, 0.7f, 0.3f, kRaisedSurfaceY)) << set << "/" << piece;
      ck::GameObject::DestroyImmediate(ground);
    }
  // Falling off the maze means dropping below -10: nothing of a level stands that low.
  struct Placed {
    const char* piece;
    float y;
  };
  for (const Placed& p :
       {Placed{"cyan/lower", 1.2f * -7.5f}, Placed{"cyan/lower2", 1.2f * -7.5f}, Placed{"lower", 0.88f * -7.5f},
        Placed{"platform", kGroundPieceY}, Placed{"base", kRaisedPieceY}}) {
    ck::GameObject* g = Make(std::string("Prefabs/Tiles1/") + p.piece);
    g->transform().SetLocalPosition({0, p.y, 0});
    EXPECT_GT(WorldBounds(*g).min.y, -10.0f) << p.piece;
    ck::GameObject::DestroyImmediate(g);
  }
}

TEST_F(ProceduralContent, PiecesMeetAtTheLevelsTheyJoin) {
  // A raised cell's base fills down to the ground floor.
  ck::GameObject* base = Make("Prefabs/Tiles1/wall/base");
  base->transform().SetLocalPosition({0, kRaisedPieceY, 0});
  EXPECT_LE(WorldBounds(*base).min.y, kGroundSurfaceY);
  EXPECT_NEAR(WorldBounds(*base).max.y, kRaisedPieceY - kSlabDepth, 1e-3f);  // meets the slab of the piece above
  // Bridges (placed at 0.23) carry the wizard at the raised floor's height.
  for (const char* b : {"bridge1", "bridge2"}) {
    ck::GameObject* g = Make(std::string("Prefabs/Tiles2/") + b);
    g->transform().SetLocalPosition({0, kUpperPieceY, 0});
    EXPECT_TRUE(SurfaceAt(*g, 0.3f, 0.2f, kRaisedSurfaceY)) << b;
  }
  // Stairs climb from the ground floor to the raised floor.
  ck::GameObject* st = Make("Prefabs/Tiles1/Stairs");
  st->transform().SetLocalPosition({0, kGroundPieceY, 0});
  EXPECT_TRUE(SurfaceAt(*st, 0.3f, 2.3f, kRaisedSurfaceY));
  EXPECT_LT(TopIn(*st, -0.5f, 0.5f, -2.5f, -2.2f), kGroundSurfaceY + 0.5f);
  // A key's plinth (placed 0.3 above the floor piece) stands on the floor, under the key.
  ck::GameObject* plinth = Make("Prefabs/Tiles1/Plinth");
  plinth->transform().SetLocalPosition({0, (0.55f - 0.3f) * -7.5f, 0});
  ck::Bounds pb = WorldBounds(*plinth);
  EXPECT_NEAR(pb.min.y, kGroundSurfaceY, 1e-3f);
  ck::GameObject* key = Make("Prefabs/key_gold_1");
  key->transform().SetLocalPosition({0, kItemGroundY, 0});
  EXPECT_LT(pb.max.y, WorldBounds(*key).min.y);
  EXPECT_GT(pb.max.y, kGroundSurfaceY + 0.2f);
}

TEST_F(ProceduralContent, PlatformPartsTravelOneFloorBetweenItsTwoHeights) {
  for (const std::string& set : TileSetNames()) {
    ck::GameObject* g = Make("Prefabs/" + set + "/platform");
    g->transform().SetLocalPosition({0, kGroundPieceY, 0});
    ck::GameObject* plat = g->FindChild("Floor/Plat");
    ck::GameObject* col = g->FindChild("Colliders/PlatCol");
    ASSERT_NE(plat, nullptr);
    ASSERT_NE(col, nullptr);
    // At rest the platform is down (h = 50 -> local -5).
    EXPECT_FLOAT_EQ(plat->transform().localPosition().y, -5.0f);
    EXPECT_FLOAT_EQ(col->transform().localPosition().y, -5.0f);
    EXPECT_TRUE(SurfaceAt(*plat, 0.7f, 0.3f, kGroundSurfaceY));
    for (ck::GameObject* part : {plat, col}) part->transform().SetLocalPosition({0, 5 / -10.0f, 0});
    EXPECT_TRUE(SurfaceAt(*plat, 0.7f, 0.3f, kRaisedSurfaceY));
    // No merged geometry in its group: that would take the moving part away when the tile is made.
    for (auto& ch : g->FindChild("Floor")->children()) EXPECT_NE(ch->name.rfind("_Combined", 0), 0u) << ch->name;
  }
}

TEST_F(ProceduralContent, PiecesCarryTheChildrenTheGameLooksFor) {
  struct Case {
    std::string path;
    std::vector<std::string> children;
  };
  const std::vector<Case> cases = {
      {"Prefabs/Tiles1/floor47", {"Floor/_Combined", "Colliders"}},
      {"Prefabs/Tiles1/floor2", {"Floor/_Combined", "Floor/_CombinedGlow", "Light/Torch", "Colliders"}},
      {"Prefabs/Tiles1/NewDoor1", {"Door/Door1/DoorObj", "Door/Door2/DoorObj", "DoorOpen", "Floor/_Combined"}},
      {"Prefabs/Tiles2/NewDoor2", {"Door/Door1/DoorObj", "Door/Door2/DoorObj", "DoorOpen"}},
      {"Prefabs/Tiles1/NewDoor3", {"Door/Door1/DoorObj", "Door/Door2/DoorObj", "DoorOpen"}},
      {"Prefabs/Tiles1/platform", {"Floor/Plat", "Colliders/PlatCol"}},
      {"Prefabs/Tiles2/exit", {"Colliders/Exit", "Light", "Floor/_Combined"}},
      {"Prefabs/Tiles1/WallSpec1", {"Colliders/Spec1_collider"}},
      {"Prefabs/Tiles1/WallSpec2", {"Colliders/Spec2_collider"}},
      {"Prefabs/Tiles2/WallSpec3", {"Colliders/Spec3_collider"}},
      {"Prefabs/Tiles1/CandleLight", {"Light/Candle", "Floor/_Combined"}},
      {"Prefabs/Tiles1/Pillar", {"Chest/TrigFire", "Chest/Child"}},
      {"Prefabs/Tiles1/ForceWall", {"Floor/_CombinedField", "Colliders"}},
      {"Prefabs/Tiles1/floor62", {"Floor/_CombinedWater"}},
      {"Prefabs/gold_coins", {"Floor/Coins", "Coin"}},
      {"Prefabs/Bottle1", {"Floor/Bottle", "Bottle"}},
      {"Prefabs/Bottle3", {"Floor/Bottle", "Bottle"}},
      {"Prefabs/key_gold_2", {"Floor/Key", "Key"}},
      {"Prefabs/key_silver_1", {"Floor/Key", "Key"}},
      {"Prefabs/Star", {"Floor/Star", "Star"}},
      {"Prefabs/Teleport", {"Floor/Tele", "TeleCollider"}},
      {"Prefabs/Down", {"Lamp", "Floor/Down", "Floor/On", "Floor/Off", "DownCollider"}},
      {"Prefabs/Up", {"Lamp", "Floor/Up", "Floor/On", "Floor/Off", "UpCollider"}},
      {"Prefabs/Web", {"Floor/WebW", "WebCollider"}},
      {"Prefabs/Force1", {"Floor", "Collider/Force_collider1", "Collider/Force_collider2"}},
      {"Prefabs/Force4", {"Floor", "Collider/Force_collider1", "Collider/Force_collider2"}},
      {"Prefabs/AcidGen", {"Floor/Cauldron"}},
      {"Prefabs/SpiderGen", {"Floor/EggSac"}},
      {"Prefabs/skull_gen", {"Floor/Bones"}},
      {"Prefabs/knight_gen", {"Floor/Tomb"}},
  };
  for (const Case& c : cases) {
    ck::GameObject* g = Make(c.path);
    ASSERT_NE(g, nullptr) << c.path;
    for (const std::string& ch : c.children) EXPECT_NE(g->FindChild(ch), nullptr) << c.path << " lacks " << ch;
    ck::GameObject::DestroyImmediate(g);
  }
}

TEST_F(ProceduralContent, ItemsShowAModelAndNameTheirTriggersForTheDispatcher) {
  // CreateItem names the item "<prefix>xxyy"; the wizard reads the cell from the parent of the
  // trigger it touched, after the prefix.
  struct Case {
    std::string resource, prefix, trigger;
  };
  const Case cases[] = {{"gold_coins", "Coin", "Coin"},
                        {"Bottle2", "Bottle", "Bottle"},
                        {"Star", "Star", "Star"},
                        {"key_gold_1", "Key", "Key"},
                        {"key_silver", "Key", "Key"}};
  for (const Case& c : cases) {
    ck::GameObject* g = Make("Prefabs/" + c.resource);
    g->name = c.prefix + "0512";
    ck::GameObject* t = g->FindChild(c.trigger);
    ASSERT_NE(t, nullptr) << c.resource;
    EXPECT_EQ(t->name.rfind(c.prefix, 0), 0u);
    EXPECT_EQ(t->parentObject()->name.substr(c.prefix.size(), 4), "0512");
    bool model = false;
    for (auto& ch : g->FindChild("Floor")->children())
      model |= ch->tag == "Model" && ch->GetComponent<ck::MeshRenderer>();
    EXPECT_TRUE(model) << c.resource;
  }
  for (const char* r : {"Teleport", "Down", "Up", "Web", "Force2", "AcidGen", "SpiderGen", "skull_gen", "knight_gen"}) {
    ck::GameObject* g = Make(std::string("Prefabs/") + r);
    bool model = false;
    for (auto& ch : g->FindChild("Floor")->children()) model |= ch->tag == "Model";
    EXPECT_TRUE(model) << r;
  }
  // The switch's first child is its lamp, which setItemOn / setItemOff switch.
  ck::GameObject* sw = Make("Prefabs/Up");
  EXPECT_NE(sw->children().front()->GetComponent<ck::Light>(), nullptr);
}

// A floor lever shows that it was used: its handle leans toward its arrow while the lever is lit
// (ready to move its platform) and swings over once its lamp goes dark, and back when lit again.
TEST_F(ProceduralContent, ALeversHandleSwingsOverWhenItIsThrownAndBackWhenReady) {
  for (const char* r : {"Prefabs/Up", "Prefabs/Down"}) {
    ck::GameObject* sw = Make(r);
    ck::GameObject* handle = sw->FindChild("Floor/Lever/Handle");
    ck::GameObject* on = sw->FindChild("Floor/On");
    ck::GameObject* off = sw->FindChild("Floor/Off");
    ASSERT_TRUE(handle && on && off) << r;
    auto lean = [&] {
      const Vector3 up = handle->transform().localRotation() * Vector3(0, 1, 0);
      return up.z;  // forward or back of upright
    };
    auto frames = [](int n) {
      for (int i = 0; i < n; ++i) ck::Engine::Get().Frame(1.0 / 60.0);
    };
    frames(2);
    const float ready = lean();
    EXPECT_GT(std::fabs(ready), 0.3f) << r << ": the handle leans one way";
    on->SetActive(false);  // the switch's lamp goes dark, as setItemOff does
    off->SetActive(true);
    frames(3);
    const float swinging = lean();
    EXPECT_TRUE(std::fabs(swinging - ready) > 0.05f && std::fabs(swinging + ready) > 0.05f)
        << r << ": it swings, not jumps (" << ready << " -> " << swinging << ")";
    frames(30);
    EXPECT_NEAR(lean(), -ready, 0.02f) << r << ": thrown over to the other side";
    on->SetActive(true);
    off->SetActive(false);
    frames(30);
    EXPECT_NEAR(lean(), ready, 0.02f) << r << ": back when lit again";
  }
}

TEST_F(ProceduralContent, DoorsHaveTwoLeavesThatClearTheWayBothWays) {
  for (int k = 1; k <= 2; ++k) {
    ck::GameObject* d = Make("Prefabs/Tiles1/NewDoor" + std::to_string(k));
    d->transform().SetLocalPosition({0, kUpperPieceY, 0});
    ck::GameObject* l1 = d->FindChild("Door/Door1");
    ck::GameObject* l2 = d->FindChild("Door/Door2");
    ASSERT_NE(l1, nullptr);
    ASSERT_NE(l2, nullptr);
    EXPECT_EQ(l1->transform().localPosition(), Vector3(0));
    EXPECT_EQ(l2->transform().localPosition(), Vector3(0));
    // Closed, the leaves fill the doorway from the floor up past the wizard's head.
    ck::Bounds closed = WorldBounds(*d->FindChild("Door"));
    EXPECT_NEAR(closed.min.y, kGroundSurfaceY, 0.02f);
    EXPECT_GT(closed.max.y, kGroundSurfaceY + 3.3f);
    EXPECT_GT(closed.max.x - closed.min.x, 3.5f);
    // Sliding (local z by 1 each way) puts both leaves out of the wizard's way.
    l1->transform().SetLocalPosition({0, 0, 1});
    l2->transform().SetLocalPosition({0, 0, -1});
    EXPECT_GT(WorldBounds(*l1).min.y, kGroundSurfaceY + 3.3f);
    EXPECT_LE(WorldBounds(*l2).max.y, kGroundSurfaceY + 0.05f);
    // Swinging (both leaves turned 90 degrees about their z) leaves them edge-on in the middle.
    l1->transform().SetLocalPosition({0, 0, 0});
    l2->transform().SetLocalPosition({0, 0, 0});
    for (ck::GameObject* l : {l1, l2}) l->transform().Rotate({0, 0, 90});
    ck::Bounds open = WorldBounds(*d->FindChild("Door"));
    EXPECT_LT(open.max.x - open.min.x, 0.6f);
    // A door across an east-west corridor: the builder turns the piece about its forward axis.
    l1->transform().SetLocalRotation(ck::IdentityRotation());
    l2->transform().SetLocalRotation(ck::IdentityRotation());
    d->transform().Rotate({0, 0, 90});
    ck::Bounds turned = WorldBounds(*d->FindChild("Door"));
    EXPECT_LT(turned.max.x - turned.min.x, 0.6f);
    EXPECT_GT(turned.max.z - turned.min.z, 3.5f);
    EXPECT_NEAR(turned.min.y, kGroundSurfaceY, 0.02f);
  }
}

TEST_F(ProceduralContent, CandlesAndTorchesCarryLitPointLights) {
  for (const char* p :
       {"Prefabs/Tiles1/CandleLight", "Prefabs/Tiles2/CandleLight", "Prefabs/Tiles1/floor3", "Prefabs/Tiles2/floor5"}) {
    ck::GameObject* g = Make(p);
    ck::GameObject* lights = g->FindChild("Light");
    ASSERT_NE(lights, nullptr) << p;
    auto all = lights->GetComponentsInChildren<ck::Light>();
    ASSERT_FALSE(all.empty()) << p;
    for (ck::Light* l : all) {
      EXPECT_EQ(l->type, ck::LightType::Point);
      EXPECT_TRUE(l->enabled());
      EXPECT_GT(l->intensity, 0.5f);
    }
  }
  EXPECT_EQ(Make("Prefabs/Tiles1/floor47")->FindChild("Light"), nullptr);
}

TEST_F(ProceduralContent, MeadowCellsOfTheRuinAreTurfWithTheWallsAndFloorOfTheirShape) {
  // Whether any face of a piece takes its texture from the flagstone region of the atlas.
  auto flagstones = [](ck::GameObject& root) {
    bool any = false;
    root.ForEach([&](ck::GameObject& g) {
      auto* r = g.GetComponent<ck::MeshRenderer>();
      if (!r || !r->mesh) return;
      for (const Vector2& uv : r->mesh->uvs)
        if (uv.x < Atlas::kFloor.z - 1e-4f && uv.y < Atlas::kFloor.w - 1e-4f) any = true;
    });
    return any;
  };
  const float wallTop = kFloorTop + kWallHeight - 0.3f;
  for (int shape : {1, 10, 16, 47}) {
    const std::string name = "floor" + std::to_string(shape);
    ck::GameObject* stone = Make("Prefabs/Tiles2/" + name);
    ck::GameObject* turf = Make("Prefabs/Tiles2/green/" + name);
    ASSERT_NE(turf, nullptr) << name;
    EXPECT_TRUE(flagstones(*stone)) << name;
    EXPECT_FALSE(flagstones(*turf)) << name;
    // The same walls, and walked at the same height (blades of grass do not count as floor).
    EXPECT_EQ(TopIn(*turf, -1.0f, 1.0f, 2.2f, 2.5f) > wallTop, TopIn(*stone, -1.0f, 1.0f, 2.2f, 2.5f) > wallTop)
        << name;
    EXPECT_EQ(TopIn(*turf, 2.2f, 2.5f, -1.0f, 1.0f) > wallTop, TopIn(*stone, 2.2f, 2.5f, -1.0f, 1.0f) > wallTop)
        << name;
    EXPECT_TRUE(SurfaceAt(*turf, 0.7f, 0.3f, kFloorTop)) << name;
    ck::GameObject::DestroyImmediate(stone);
    ck::GameObject::DestroyImmediate(turf);
  }
  // The stone dungeon keeps its flagstones on green cells (they mark a lesson, not a lawn).
  EXPECT_FALSE(ck::Resources::IsPrefab("Prefabs/Tiles1/green/floor16"));
}

TEST_F(ProceduralContent, PiecesShareTheirMeshesAcrossInstances) {
  ck::GameObject* a = Make("Prefabs/Tiles1/floor12");
  ck::GameObject* b = Make("Prefabs/Tiles1/floor12");
  ck::GameObject* c = Make("Prefabs/Tiles1/black/floor12");
  auto mesh = [](ck::GameObject* g) { return g->FindChild("Floor/_Combined")->GetComponent<ck::MeshRenderer>()->mesh; };
  EXPECT_EQ(mesh(a), mesh(b));
  EXPECT_EQ(mesh(a), mesh(c));
  EXPECT_NE(mesh(a), mesh(Make("Prefabs/Tiles2/floor12")));
  EXPECT_NE(mesh(a), mesh(Make("Prefabs/Tiles1/wall/floor12")));
}

TEST_F(ProceduralContent, PicturesAreSpritesWithDrawnTextures) {
  std::vector<std::shared_ptr<ck::Sprite>> scores;
  for (int i = 0; i <= 3; ++i) {
    std::string path = "Prefabs/Score" + std::to_string(i);
    auto s = ck::Resources::Load<ck::Sprite>(path);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->texture, nullptr);
    ck::GameObject* g = Make(path);
    ASSERT_NE(g->GetComponent<ck::SpriteRenderer>(), nullptr);
    EXPECT_EQ(g->GetComponent<ck::SpriteRenderer>()->sprite, s);
    scores.push_back(s);
  }
  // More stars, more gold: count warm bright pixels.
  auto gold = [](const ck::Sprite& s) {
    int n = 0;
    for (size_t i = 0; i < s.texture->rgba.size(); i += 4)
      n += s.texture->rgba[i] > 200 && s.texture->rgba[i + 1] > 150 && s.texture->rgba[i + 2] < 120 &&
           s.texture->rgba[i + 3] > 200;
    return n;
  };
  EXPECT_EQ(gold(*scores[0]), 0);
  EXPECT_LT(gold(*scores[1]), gold(*scores[2]));
  EXPECT_LT(gold(*scores[2]), gold(*scores[3]));
  for (const char* k :
       {"Prefabs/Tiles2/Inv_key_gold_1", "Prefabs/Tiles2/Inv_key_silver_2", "Prefabs/Key1", "Prefabs/yellow/Key2"}) {
    auto s = ck::Resources::Load<ck::Sprite>(k);
    ASSERT_NE(s, nullptr) << k;
    int opaque = 0;
    for (size_t i = 3; i < s->texture->rgba.size(); i += 4) opaque += s->texture->rgba[i] > 128;
    EXPECT_GT(opaque, 200) << k;
  }
}

TEST_F(ProceduralContent, FireballsGrowWithTheirPowerAndGlow) {
  float lastRadius = 0, lastRange = 0;
  for (int k = 1; k <= 4; ++k) {
    ck::GameObject* f = Make("Prefabs/Fire" + std::to_string(k));
    ASSERT_NE(f, nullptr);
    ck::GameObject* model = f->FindChild("Model");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->tag, "Model");
    ck::GameObject* light = f->FindChild("BallLight");
    ASSERT_NE(light, nullptr);
    ASSERT_NE(light->GetComponent<ck::Light>(), nullptr);
    auto* core = model->GetComponent<ck::MeshRenderer>();
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(core->sharedMaterial->unlit);
    float radius = core->mesh->bounds.size().x * 0.5f;
    EXPECT_GT(radius, lastRadius);
    EXPECT_GT(light->GetComponent<ck::Light>()->range, lastRange);
    lastRadius = radius;
    lastRange = light->GetComponent<ck::Light>()->range;
  }
}

TEST_F(ProceduralContent, RegisteringTwiceChangesNothing) {
  size_t n = ck::Resources::Count();
  RegisterAllContent();
  EXPECT_EQ(ck::Resources::Count(), n);
}

TEST_F(ProceduralContent, SolidsBlockAndTriggersReport) {
  // Which object (by child path) carries solid boxes and which carries triggers.
  struct Case {
    std::string path, child;
    bool trigger;
  };
  const std::vector<Case> cases = {
      {"Prefabs/Tiles1/floor1", "Colliders", false},
      {"Prefabs/Tiles2/wall/base", "Colliders", false},
      {"Prefabs/Tiles1/NewDoor1", "Door/Door1/DoorObj", false},
      {"Prefabs/Tiles1/NewDoor1", "Door/Door2/DoorObj", false},
      {"Prefabs/Tiles1/NewDoor1", "DoorOpen", true},
      {"Prefabs/Tiles1/platform", "Colliders/PlatCol", false},
      {"Prefabs/Tiles1/exit", "Colliders/Exit", true},
      {"Prefabs/Tiles1/WallSpec2", "Colliders/Spec2_collider", true},
      {"Prefabs/Tiles1/ForceWall", "Colliders", false},
      {"Prefabs/Tiles1/Pillar", "Chest/TrigFire", true},
      {"Prefabs/gold_coins", "Coin", true},
      {"Prefabs/Star", "Star", true},
      {"Prefabs/Teleport", "TeleCollider", true},
      {"Prefabs/Down", "DownCollider", true},
      {"Prefabs/Web", "WebCollider", true},
      {"Prefabs/Web", "WebBlock", false},
      {"Prefabs/Force3", "Collider/Force_collider1", true},
      {"Prefabs/Force3", "Collider/Force_collider2", true},
  };
  for (const Case& c : cases) {
    ck::GameObject* g = Make(c.path);
    ck::GameObject* holder = g->FindChild(c.child);
    ASSERT_NE(holder, nullptr) << c.path << " " << c.child;
    auto boxes = holder->GetComponents<ck::BoxCollider>();
    ASSERT_FALSE(boxes.empty()) << c.path << " " << c.child;
    for (auto* b : boxes) EXPECT_EQ(b->isTrigger, c.trigger) << c.path << " " << c.child;
  }
  // Stairs are a ramp from the ground floor up to the raised floor.
  ck::GameObject* st = Make("Prefabs/Tiles1/Stairs");
  auto* ramp = st->FindChild("Colliders")->GetComponent<ck::RampCollider>();
  ASSERT_NE(ramp, nullptr);
  EXPECT_NEAR(ramp->size.y, kLevelStep, 1e-4f);
  // Fireballs fly as bodies.
  EXPECT_NE(Make("Prefabs/Fire2")->GetComponent<ck::CharacterController>(), nullptr);
}

TEST_F(ProceduralContent, AWizardStandsOnTheFloorsAtTheHeightsTheGameReadsAndWallsHoldHim) {
  struct Case {
    const char* piece;
    float pieceY;
    int height;
  };
  for (const Case& c :
       {Case{"Prefabs/Tiles1/floor47", kGroundPieceY, 100}, Case{"Prefabs/Tiles2/wall/floor47", kRaisedPieceY, 200}}) {
    ck::GameObject* floor = Make(c.piece);
    floor->transform().SetLocalPosition({0, c.pieceY, 0});
    ck::GameObject* wiz = ck::GameObject::Create("Wizard");
    auto* body = wiz->AddComponent<ck::CharacterController>();
    body->height = 3.25f;
    body->radius = 0.7f;
    wiz->transform().SetLocalPosition({0.3f, c.pieceY + 3.0f, 0.2f});
    for (int i = 0; i < 20; ++i) body->Move({0, -0.5f, 0});
    EXPECT_TRUE(body->isGrounded()) << c.piece;
    EXPECT_NEAR(HeightValue(wiz->transform().position().y), c.height, 2) << c.piece;
    ck::GameObject::DestroyImmediate(wiz);
    ck::GameObject::DestroyImmediate(floor);
  }
  // A cell with no neighbours is walled in on every side.
  ck::GameObject* cell = Make("Prefabs/Tiles1/floor1");
  cell->transform().SetLocalPosition({0, kGroundPieceY, 0});
  ck::GameObject* wiz = ck::GameObject::Create("Wizard");
  auto* body = wiz->AddComponent<ck::CharacterController>();
  body->height = 3.25f;
  body->radius = 0.7f;
  wiz->transform().SetLocalPosition({0, -2.4f, 0});
  for (int i = 0; i < 10; ++i) body->Move({0, -0.3f, 0});
  for (const Vector3& dir : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)}) {
    wiz->transform().SetLocalPosition({0, wiz->transform().localPosition().y, 0});
    for (int i = 0; i < 20; ++i) body->Move(dir * 0.4f);
    Vector3 p = wiz->transform().position();
    EXPECT_LT(std::fabs(p.x) + std::fabs(p.z), 2.5f - kWallThick - 0.6f) << dir.x << "," << dir.z;
  }
}

TEST_F(ProceduralContent, TorchFlamesBreathe) {
  ck::GameObject* g = Make("Prefabs/Tiles1/floor3");
  ck::Light* torch = g->FindChild("Light/Torch")->GetComponent<ck::Light>();
  const float base = torch->intensity;
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 60; ++i) {
    ck::Engine::Get().Frame(1.0 / 60.0);
    lo = std::min(lo, torch->intensity);
    hi = std::max(hi, torch->intensity);
  }
  EXPECT_GT(hi - lo, 0.02f * base);
  EXPECT_GE(lo, 0.8f * base);
  EXPECT_LE(hi, 1.2f * base);
}
