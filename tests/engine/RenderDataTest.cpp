// Renderer-facing data: shared and per-object materials, colour properties by name.
#include "SceneFixture.h"
#include "engine/scene/Render.h"

using namespace ck;

TEST_F(SceneTest, MaterialIsSharedUntilOneObjectAsksForItsOwn) {
  auto shared = std::make_shared<Material>();
  MeshRenderer* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
  MeshRenderer* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  a->sharedMaterial = b->sharedMaterial = shared;

  shared->SetColor("_BaseColor", Color(1, 0, 0));  // a shared change reaches both
  EXPECT_EQ(a->sharedMaterial->color, Color(1, 0, 0));
  EXPECT_EQ(b->sharedMaterial->GetColor("_Color"), Color(1, 0, 0));

  Material& own = a->material();  // a copy, with what the shared one had
  own.SetColor("_BaseColor", Color(0, 1, 0));
  EXPECT_EQ(b->sharedMaterial->color, Color(1, 0, 0));
  EXPECT_EQ(a->sharedMaterial->color, Color(0, 1, 0));
  // The same copy on every later call, even while someone else holds on to it.
  std::shared_ptr<Material> heldByRenderer = a->sharedMaterial;
  EXPECT_EQ(&a->material(), &own);
  a->material().SetColor("_EmissionColor", Color(0, 0, 1));
  EXPECT_EQ(heldByRenderer->emission, Color(0, 0, 1));
  EXPECT_EQ(heldByRenderer->color, Color(0, 1, 0));
  // A renderer that is the only user of its material changes it in place.
  MeshRenderer* c = GameObject::Create("C")->AddComponent<MeshRenderer>();
  Material* before = c->sharedMaterial.get();
  EXPECT_EQ(&c->material(), before);
}
