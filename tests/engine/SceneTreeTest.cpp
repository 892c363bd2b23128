// Object trees: look-ups by name, path, tag and component; handles after destroy and scene
// switch; objects that survive switches.
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/Render.h"

using namespace ck;

namespace {
// Builds a tree from "name(child, child(grandchild))" and returns the root.
GameObject* Build(const std::string& shape, Transform* parent = nullptr) {
  // The lambda calls below all share this position, so each one carries on where the last stopped.
  // Names are taken verbatim, so a space in the shape would become part of a name.
  size_t pos = 0;
  std::function<GameObject*(Transform*)> node = [&](Transform* p) -> GameObject* {
    // With no delimiter left, end is npos. The substr then takes the rest of the string, and the
    // size check below stops the call before it reads shape[npos].
    size_t end = shape.find_first_of("(),", pos);
    GameObject* g = GameObject::Create(shape.substr(pos, end - pos), p);
    pos = end;
    if (pos < shape.size() && shape[pos] == '(') {
      // Each pass steps over the '(' or ',' and builds one child, which leaves pos on the
      // delimiter after it. In "Root(A(B),C)" A's pass ends at index 9, the comma, so the loop
      // goes on with C, then finds ')' at 11 and leaves pos at 12, the end. Parentheses must
      // balance, because the loop condition reads shape[pos] without a bounds check.
      do {
        ++pos;
        node(&g->transform());
      } while (shape[pos] == ',');
      ++pos;  // ')'
    }
    return g;
  };
  return node(parent);
}

// A behaviour whose only job is to be found.
struct Marker : Behaviour {
  // The id tells the tests which marker a search returned and, in lists, in what order.
  explicit Marker(int id_ = 0) : id(id_) {}
  int id;
};
}  // namespace

TEST_F(SceneTest, FindsChildrenByNamePathAndDepthFirst) {
  // Names repeat on purpose: Slider sits under Panel and under Canvas, X under A and under Root,
  // and Root has a child called Root. A search that walks in the wrong order therefore finds a
  // real but different object.
  GameObject* root = Build("Root(Canvas(Panel(Slider),Slider),A(X(Deep)),X,Root)");
  Transform& t = root->transform();
  struct Case {
    const char* path;
    const char* parentName;  // name of the found object's parent; nullptr: nothing found
  };
  // A path starts at the direct children, so "Slider" finds nothing although two exist further
  // down. An empty path or an empty part, as in "Canvas//Slider", matches nothing either.
  for (Case c : {Case{"Canvas", "Root"}, Case{"Canvas/Slider", "Canvas"}, Case{"Canvas/Panel/Slider", "Panel"},
                 Case{"A/X/Deep", "X"}, Case{"Slider", nullptr}, Case{"Canvas/Missing", nullptr},
                 Case{"Missing/Slider", nullptr}, Case{"", nullptr}, Case{"Canvas//Slider", nullptr}}) {
    SCOPED_TRACE(c.path);
    Transform* found = t.Find(c.path);
    if (!c.parentName) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    // The parent's name tells objects of the same name apart, such as the Slider in Canvas and the
    // one in Panel.
    EXPECT_EQ(found->parent()->gameObject().name, c.parentName);
  }
  EXPECT_EQ(root->FindChild("Canvas/Slider"), &t.Find("Canvas")->GetChild(1)->gameObject());
  // Depth first, the object itself first, then each child in order.
  EXPECT_EQ(root->FindDeep("Root"), root);
  // The X inside A wins over the X directly under Root, because A's whole subtree is searched
  // before its next sibling. A breadth-first search would return the other one.
  EXPECT_EQ(root->FindDeep("X"), &t.Find("A/X")->gameObject());
  EXPECT_EQ(root->FindDeep("Slider"), &t.Find("Canvas/Panel/Slider")->gameObject());
  EXPECT_EQ(root->FindDeep("Deep"), &t.Find("A/X/Deep")->gameObject());
  EXPECT_EQ(root->FindDeep("Nothing"), nullptr);
  // Panel is not a root object, so the scene's own search has to descend as well.
  EXPECT_EQ(SceneManager::ActiveScene().Find("Panel"), &t.Find("Canvas/Panel")->gameObject());
  EXPECT_EQ(t.Find("Canvas")->GetSiblingIndex(), 0);
  // The children of Root are Canvas 0, A 1, X 2 and Root 3.
  EXPECT_EQ(t.Find("X")->GetSiblingIndex(), 2);
}

TEST_F(SceneTest, FindsByTagAndOnlyActiveObjectsGlobally) {
  GameObject* root = Build("Level(Door1,Door2,Hidden(Door3),Key)");
  for (const char* n : {"Door1", "Door2", "Door3"}) root->FindDeep(n)->tag = "Door";
  // Only Hidden is switched off. Door3 keeps its own flag, so the global searches below must take
  // its parent's state into account to leave it out.
  root->FindChild("Hidden")->SetActive(false);
  std::vector<std::string> names;
  for (GameObject* g : GameObject::FindGameObjectsWithTag("Door")) names.push_back(g->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Door1", "Door2"}));
  EXPECT_EQ(GameObject::FindWithTag("Door")->name, "Door1");
  EXPECT_EQ(GameObject::FindWithTag("Nothing"), nullptr);
  EXPECT_EQ(GameObject::Find("Door3"), nullptr);  // inside an inactive object
  EXPECT_EQ(GameObject::Find("Key"), root->FindChild("Key"));
  EXPECT_EQ(root->FindDeep("Door3")->name, "Door3");  // the tree search sees everything
}

TEST_F(SceneTest, FindsComponentsInChildrenIncludingInactiveWhenAsked) {
  GameObject* root = Build("Root(A(B),C)");
  root->FindDeep("B")->AddComponent<Marker>(1);
  root->FindDeep("C")->AddComponent<Marker>(2);
  root->FindDeep("C")->AddComponent<MeshRenderer>();
  // The root's marker is added last but expected first in the list below: the order comes from the
  // tree, not from when components were added.
  root->AddComponent<Marker>(0);
  auto ids = [](const std::vector<Marker*>& ms) {
    std::vector<int> out;
    for (auto* m : ms) out.push_back(m->id);
    return out;
  };
  EXPECT_EQ(ids(root->GetComponentsInChildren<Marker>()), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 0);
  EXPECT_EQ(root->FindChild("A")->GetComponentInChildren<Marker>()->id, 1);
  EXPECT_EQ(root->GetComponentInChildren<MeshRenderer>(), root->FindDeep("C")->GetComponent<MeshRenderer>());
  // The search upwards starts at the object itself, so B's own marker 1 is found before the root's
  // 0.
  EXPECT_EQ(root->FindDeep("B")->GetComponentInParent<Marker>()->id, 1);
  root->FindChild("A")->SetActive(false);
  EXPECT_EQ(ids(root->GetComponentsInChildren<Marker>()), (std::vector<int>{0, 2}));
  EXPECT_EQ(ids(root->GetComponentsInChildren<Marker>(true)), (std::vector<int>{0, 1, 2}));
  // Starting the search at the inactive object changes nothing: the marker below it stays hidden
  // unless inactive ones are asked for.
  EXPECT_EQ(root->FindChild("A")->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->FindChild("A")->GetComponentInChildren<Marker>(true)->id, 1);
  // GetComponents looks at this one object, so markers 1 and 2 further down do not count.
  EXPECT_EQ(root->GetComponents<Marker>().size(), 1u);
}

TEST_F(SceneTest, HandlesReadEmptyOnceTheirObjectIsGone) {
  SceneManager::Register("Inside", [](Scene&) { GameObject::Create("Door0512")->AddComponent<MeshRenderer>(); });
  SceneManager::Register("Menu", [](Scene&) {});
  SceneManager::LoadSceneNow("Inside");
  Handle<GameObject> door = GameObject::Find("Door0512");
  Handle<MeshRenderer> mesh = door->GetComponent<MeshRenderer>();
  GameObject* parent = Build("Parent(Child)");
  Handle<GameObject> child = parent->FindChild("Child");
  Handle<GameObject> loose = GameObject::Create("Loose");

  // Destroy waits for the end of the frame.
  GameObject::Destroy(parent);
  EXPECT_TRUE(child);
  // A frame of zero length still carries out the pending destroy, and the child goes with its
  // parent.
  Engine::Get().Frame(0.0);
  EXPECT_FALSE(child);
  // At once.
  GameObject::DestroyImmediate(loose.get());
  EXPECT_TRUE(loose.empty());
  // A scene switch takes every object of the old scene, components too.
  ASSERT_TRUE(door && mesh);
  SceneManager::LoadScene("Menu");
  // LoadScene only asks for the switch. The old scene and its handles stay valid until the next
  // frame carries it out.
  EXPECT_TRUE(door);
  Engine::Get().Frame(0.0);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  EXPECT_FALSE(door);
  EXPECT_FALSE(mesh);

  // Using an empty handle throws, naming what was missing.
  struct Case {
    std::function<void()> use;
    std::string names;
  };
  // A handle that once held something must still name it after it is gone, and a component's
  // handle names the object it sat on. One that never held anything can only say that it is empty.
  const Case cases[] = {
      {[&] { door->SetActive(true); }, "GameObject \"Door0512\""},
      {[&] { (void)child->name; }, "GameObject \"Child\""},
      {[&] { (void)mesh->mesh; }, "\"Door0512\""},
      {[] {
         Handle<GameObject> never;
         (void)never->name;
       },
       "empty handle"},
  };
  for (const Case& c : cases) {
    try {
      c.use();
      ADD_FAILURE() << "no MissingObject for " << c.names;
    } catch (const MissingObject& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
    }
  }
}

TEST_F(SceneTest, SurvivingObjectsStayAcrossSwitchesNowAndInTheBackground) {
  std::vector<std::string> loaded;
  SceneManager::Register("Title", [](Scene&) { GameObject::Create("TitleThing"); });
  SceneManager::Register("Inside", [](Scene&) { GameObject::Create("World"); });
  SceneManager::OnSceneLoaded([&](const std::string& n) { loaded.push_back(n); });
  SceneManager::LoadSceneNow("Title");
  // Built after Title was loaded, the host would go with that scene if it were not marked.
  // TitleThing, left unmarked, is the control.
  GameObject* host = Build("XNATest(Music)");
  GameObject::DontDestroyOnLoad(host->FindChild("Music"));  // a child takes its root along
  Handle<GameObject> music = host->FindChild("Music");
  Handle<GameObject> titleThing = GameObject::Find("TitleThing");

  SceneManager::LoadScene("Inside");
  Engine::Get().Frame(0.02);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Inside");
  EXPECT_TRUE(music);
  EXPECT_FALSE(titleThing);
  EXPECT_EQ(GameObject::Find("XNATest"), host);  // global look-ups see the survivors
  EXPECT_NE(GameObject::Find("World"), nullptr);

  // In the background: still the old scene after this frame, the new one after the next.
  Handle<GameObject> world = GameObject::Find("World");
  SceneManager::LoadSceneAsync("Title");
  EXPECT_TRUE(SceneManager::IsLoading());
  Engine::Get().Frame(0.02);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Inside");
  EXPECT_TRUE(world);
  Engine::Get().Frame(0.02);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
  EXPECT_FALSE(world);
  EXPECT_FALSE(SceneManager::IsLoading());
  EXPECT_TRUE(music);
  // Two switches later the child still hangs under the same host, so the surviving tree was kept
  // whole and not rebuilt or taken apart.
  EXPECT_EQ(music->transform().parent(), &host->transform());
  EXPECT_EQ(loaded, (std::vector<std::string>{"Title", "Inside", "Title"}));

  // An unknown scene keeps the current one and says so.
  SceneManager::LoadSceneNow("Nowhere");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
}

TEST_F(SceneTest, InstantiatesPrefabsUnderAParent) {
  // The builder gets a root that already exists and adds what belongs below it. The instance is
  // named after the last part of the path, here "floor47".
  Resources::RegisterPrefab("Prefabs/Tiles1/red/floor47", [](GameObject& root) {
    GameObject* model = GameObject::Create("Model", &root.transform());
    model->AddComponent<MeshRenderer>();
    GameObject::Create("Trigger", &model->transform());
  });
  GameObject* world = GameObject::Create("World");
  GameObject* tile = Resources::Instantiate("Prefabs/Tiles1/red/floor47", &world->transform());
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->name, "floor47");
  EXPECT_EQ(tile->parentObject(), world);
  EXPECT_NE(world->FindChild("floor47/Model/Trigger"), nullptr);
  EXPECT_TRUE(Resources::Exists("Prefabs/Tiles1/red/floor47"));
  EXPECT_FALSE(Resources::Exists("Prefabs/Tiles1/red/floor48"));
  // An unregistered path gives nullptr and does not throw, so callers have to check the result.
  EXPECT_EQ(Resources::Instantiate("Prefabs/Tiles1/red/floor48", &world->transform()), nullptr);
}
