// Monsters made by the level parser at their generator cells, into the world state's lists.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/MapState.h"
#include "game/Wizard.h"
#include "mobs/Ball.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"
#include "world/GameScreen.h"
#include "world/LevelFixture.h"
#include "world/Map.h"

namespace {

// Distinct from white, so comparing a monster's _orgColour with it tells a colour read from the
// template apart from the white that the variant 1 skull keeps.
const ck::Color kModelColour(0.2f, 0.4f, 0.6f, 1);

// A monster template: a "Model" child with a coloured mesh and a clip player, and a health bar.
void MonsterPrefab(ck::GameObject& root) {
  root.AddComponent<ck::CharacterController>();
  ck::GameObject* model = ck::GameObject::Create("Body", &root.transform());
  // The object's name differs from its tag, so the later check that _model is called "Body" shows
  // that the model is not looked up by the name "Model".
  model->tag = "Model";
  auto* mesh = model->AddComponent<ck::MeshRenderer>();
  // Each call makes a new material, so a colour written to one object's material cannot reach
  // another object built here.
  mesh->sharedMaterial = std::make_shared<ck::Material>();
  mesh->sharedMaterial->color = kModelColour;
  model->AddComponent<ck::Animation>();
  ck::GameObject* canvas = ck::GameObject::Create("Canvas", &root.transform());
  ck::GameObject::Create("Slider", &canvas->transform())->AddComponent<ck::ui::Slider>();
  // Left as created, so when the variants test finds a knight's flames switched off, that comes
  // from making the knight and not from the template.
  ck::GameObject* flames = ck::GameObject::Create("Flames", &root.transform());
  flames->tag = "Flames";
}

// Each test gets an empty "Inside" scene and a new MapState, with engine, resource and GameScreen
// statics cleared on both sides so nothing leaks between tests. No template is registered by
// default: a test that needs bodies, models or bars calls UseTemplates first, then Load.
class MobConstruction : public ::testing::Test {
 protected:
  void SetUp() override {
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
    ck::Resources::Clear();
    GameScreen::ResetStatics();
    ck::SceneManager::Register("Inside", [](ck::Scene&) {});
    ck::SceneManager::LoadSceneNow("Inside");
    state = std::make_unique<MapState>();
    // The wizard is built from a reference to the state that owns it, so the state has to exist
    // first.
    state->_wizard = std::make_shared<Wizard>(*state);
    state->_gameScreen = std::make_shared<GameScreen>();
    state->_map = std::make_shared<Map>();
    state->_level = std::make_shared<Level>();
    // The map and the state share one Level, so text parsed through state->_level is also what the
    // map sees.
    state->_map->_level = state->_level;
  }
  void TearDown() override {
    // The state goes first, so its monsters are released while the scene and engine they were made
    // in are still up.
    state.reset();
    GameScreen::ResetStatics();
    ck::Resources::Clear();
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
  }

  // Has to run before Load, because monsters are made from the templates during Populate.
  // "knight_7" is deliberately absent from the list; the variants test counts on that name having
  // no template.
  void UseTemplates() {
    for (const char* name :
         {"Acid", "Skull", "Skull2", "KingSkull", "SmallSkull", "Spider", "KingSpider", "Boss", "knight", "knight_4"})
      ck::Resources::RegisterPrefab(std::string("Prefabs/") + name, MonsterPrefab);
    ck::GameObject::Create("World");
    state->_gameScreen->Init("");
    state->_gameScreen->CopyToStatic();
  }

  // Parsing comes before populating, so a text that makes ParseFile throw never reaches Populate
  // and leaves the monster lists as they were.
  void Load(const std::string& text) {
    state->_level->ParseFile(text);
    state->Populate(*state->_level);
  }

  std::unique_ptr<MapState> state;
};

}  // namespace

TEST_F(MobConstruction, EveryGeneratorMakesItsMonsterInReadingOrder) {
  Load(LevelFixture().Set(1, 1, "iaI").Set(0, 3, "lr,tJnkL").Set(5, 5, "Q").Text());
  const MapState& s = *state;
  ASSERT_EQ(s._spider.size(), 2u);
  EXPECT_EQ(s._spider[0]->name(), "MobS0");
  EXPECT_EQ(s._spider[1]->name(), "MobS1");
  // "iaI" starts at column 1, so 'I' stands in cell (3, 1). It joins the same list as 'i', and the
  // index in a name counts within one kind: the acid monster between them is MobA0.
  EXPECT_EQ(s._spider[1]->startCell(), ck::Vector2(3, 1));
  ASSERT_EQ(s._acid.size(), 1u);
  EXPECT_EQ(s._acid[0]->name(), "MobA0");
  ASSERT_EQ(s._skull.size(), 2u);
  EXPECT_EQ(s._skull[1]->name(), "MobK1");
  EXPECT_EQ(s._KingSkull.at(0)->name(), "MobQ0");
  EXPECT_EQ(s._Ball.at(0)->name(), "MobB0");
  EXPECT_EQ(s._smallskull.at(0)->name(), "MobM0");
  EXPECT_EQ(s._Boss.at(0)->name(), "MobX0");
  EXPECT_EQ(s._knight.at(0)->name(), "MobN0");
  EXPECT_EQ(s._spiderKing.at(0)->name(), "MobO0");
  // The wizard's start uses 32 units a cell plus 6.5, so cell (5, 5) gives (166.5, 166.5), not the
  // 5-unit scene plane the monsters are placed on.
  EXPECT_EQ(s._wizard->StartMapPosition, ck::Vector2(5 * 32 + 6.5f, 5 * 32 + 6.5f));
  EXPECT_EQ(s._wizard->mapPosition, s._wizard->StartMapPosition);

  // Names, spawn heights and the shared starting state.
  struct Row {
    MobCommon* mob;
    // The capital letters 'I', 'L' and 'J' give a height of 200, the lower-case generators here
    // 100; life depends on the kind and not on the height.
    int height, life;
    // Skulls and the ball are visible and active from the start although their state is 2 like the
    // others'; the remaining kinds begin hidden.
    bool shown;
  } rows[] = {
      {s._spider[0].get(), 100, 5, false},      {s._spider[1].get(), 200, 5, false},
      {s._acid[0].get(), 100, 3, false},        {s._skull[0].get(), 100, 10, true},
      {s._skull[1].get(), 200, 10, true},       {s._KingSkull[0].get(), 100, 80, false},
      {s._Ball[0].get(), 100, 10, true},        {s._smallskull[0].get(), 100, 5, false},
      {s._Boss[0].get(), 200, 200, false},      {s._knight[0].get(), 100, 5, false},
      {s._spiderKing[0].get(), 100, 50, false},
  };
  for (const Row& r : rows) {
    ASSERT_TRUE(r.mob->_go) << r.mob->name();
    EXPECT_EQ(r.mob->_go->name, r.mob->name());
    EXPECT_EQ(r.mob->height, r.height) << r.mob->name();
    EXPECT_EQ(r.mob->lv, r.life) << r.mob->name();
    EXPECT_EQ(r.mob->wobject_on(), 2) << r.mob->name();
    EXPECT_EQ(r.mob->_go->activeSelf(), r.shown) << r.mob->name();
    EXPECT_EQ(r.mob->ActiveItem, r.shown) << r.mob->name();
    EXPECT_EQ(r.mob->ordMapPosition, r.mob->mapPosition) << r.mob->name();
  }
  // Walking and guarding monsters are on the monster layer.
  for (MobCommon* m : {static_cast<MobCommon*>(s._spider[0].get()), static_cast<MobCommon*>(s._spiderKing[0].get()),
                       static_cast<MobCommon*>(s._knight[0].get()), static_cast<MobCommon*>(s._Boss[0].get())})
    EXPECT_EQ(m->_go->layer(), kLayerMob) << m->name();
  EXPECT_EQ(s._acid[0]->_go->layer(), 0);
}

TEST_F(MobConstruction, StartPositionsOnTheScenePlane) {
  Load(LevelFixture().Set(4, 9, "i,l").Text());
  const MapState& s = *state;
  // (cell + 0.05, cell − 0.11) for most kinds, (cell + 0.2, cell + 0.2) for skulls and generators.
  EXPECT_NEAR(s._spider[0]->mapPosition.x, 5 * 4 + 1.8125f, 1e-4f);
  // Scene y falls as the row grows. With the offsets above, x = 5 * (cell + dx) + 1.5625 and y =
  // 3.4375 - 5 * (cell + dy), so the spider in cell (4, 9) stands at (21.8125, -41.0125) and the
  // ball in cell (5, 9) at (27.5625, -42.5625).
  EXPECT_NEAR(s._spider[0]->mapPosition.y, 3.9875f - 5 * 9, 1e-4f);
  EXPECT_NEAR(s._Ball[0]->mapPosition.x, 5 * 5 + 2.5625f, 1e-4f);
  EXPECT_NEAR(s._Ball[0]->mapPosition.y, 2.4375f - 5 * 9, 1e-4f);
  EXPECT_NEAR(s._skull[0]->mapPosition.x, 5 * 6 + 2.5625f, 1e-4f);
  // These keep the generator's cell indices, not scene units.
  EXPECT_EQ(s._Ball[0]->_startx, 5);
  EXPECT_EQ(s._Ball[0]->_starty, 9);
  EXPECT_EQ(s._Ball[0]->_fireCounter, 100);
  EXPECT_EQ(s._skull[0]->_fireCounter, 100);
}

TEST_F(MobConstruction, VariantsComeFromTheNumberAboveTheGenerator) {
  UseTemplates();
  // A column is written downwards, so the digit is in row 10 and the generator in row 11. A blank
  // above it means variant 0.
  Load(LevelFixture()
           .Column(10, 10, "4nf")
           .Column(11, 10, " nf")
           .Column(12, 10, "7nf")
           .Column(20, 10, "1lf")
           .Column(21, 10, "2lf")
           .Text());
  const MapState& s = *state;
  struct Row {
    int index, variant, life, damage;
    const char* resource;
  } rows[] = {{0, 4, 80, 15, "Prefabs/knight_4"}, {1, 0, 5, 2, "Prefabs/knight"}, {2, 7, 5, 1, "Prefabs/knight_7"}};
  for (const Row& r : rows) {
    const Knight& k = *s._knight.at(r.index);
    EXPECT_EQ(k._type, r.variant);
    EXPECT_EQ(k.lv, r.life);
    EXPECT_EQ(k.damage, r.damage);
    EXPECT_EQ(Knight::ResourceOf(r.variant), r.resource);
    EXPECT_EQ(k.ordStartPosition, k.startCell());
  }
  // A knight made from its resource finds its clip player and hides its flames; a resource that
  // does not exist leaves an empty object.
  EXPECT_TRUE(s._knight[0]->_anim);
  EXPECT_TRUE(s._knight[0]->_flames);
  EXPECT_FALSE(s._knight[0]->_flames->activeSelf());
  // Nothing is registered under "Prefabs/knight_7", so code using a knight must cope with a null
  // clip player.
  EXPECT_FALSE(s._knight[2]->_anim);
  EXPECT_EQ(s._knight[2]->_go->children().size(), 0u);

  EXPECT_EQ(s._skull.at(0)->_type, 1);
  EXPECT_EQ(s._skull.at(1)->_type, 2);
}

TEST_F(MobConstruction, TemplatesGiveObjectsUnderTheWorldRoot) {
  UseTemplates();
  Load(LevelFixture().Set(1, 1, "iraj").Column(5, 5, "1lf").Text());
  const MapState& s = *state;
  const Spider& spider = *s._spider[0];
  EXPECT_EQ(spider._go->parentObject(), GameScreen::World.get());
  ASSERT_TRUE(spider._model);
  EXPECT_EQ(spider._model->name, "Body");
  EXPECT_EQ(spider._rend.size(), 1u);
  EXPECT_TRUE(ColoursEqual(spider._orgColour, kModelColour));
  EXPECT_TRUE(spider._anim);
  ASSERT_TRUE(spider._control);
  // The controller belongs to the monster's own root object, not to its model child.
  EXPECT_EQ(&spider._control->gameObject(), spider._go.get());

  // Health bars start full.
  ASSERT_TRUE(s._KingSkull[0]->_healthBar);
  EXPECT_FLOAT_EQ(s._KingSkull[0]->_healthBar->maxValue, 80);
  EXPECT_FLOAT_EQ(s._KingSkull[0]->_healthBar->value(), 80);
  EXPECT_FLOAT_EQ(s._Boss[0]->_healthBar->value(), 200);
  EXPECT_TRUE(s._Boss[0]->_anim->playAutomatically);
  EXPECT_EQ(s._Boss[0]->_currentState, Boss::moodState::Idle);
  EXPECT_EQ(s._Boss[0]->_oldState, Boss::moodState::None);
  // Together the three checks accept only 500, 550 and so on up to 950, without fixing which of
  // these ten values the boss gets.
  EXPECT_EQ(s._Boss[0]->_moodDistance % 50, 0);
  EXPECT_GE(s._Boss[0]->_moodDistance, 500);
  EXPECT_LT(s._Boss[0]->_moodDistance, 1000);

  // A skull of variant 1 is made from the second skull template and never reads its colour.
  const Skull& skull = *s._skull[0];
  EXPECT_EQ(skull._type, 1);
  // The template's mesh has kModelColour, so white here means the colour was not taken from it,
  // although the renderer itself was still collected.
  EXPECT_TRUE(ColoursEqual(skull._orgColour, ck::Color::White()));
  EXPECT_EQ(skull._rend.size(), 1u);
}

TEST_F(MobConstruction, WithoutTemplatesMonstersGetEmptyObjects) {
  Load(LevelFixture().Set(1, 1, "ir").Text());
  const MapState& s = *state;
  EXPECT_TRUE(s._spider[0]->_go);
  EXPECT_FALSE(s._spider[0]->_model);
  // The object exists but the parts looked up in it are null, so code that handles a monster
  // cannot assume a model, controller or health bar.
  EXPECT_FALSE(s._spider[0]->_control);
  EXPECT_FALSE(s._KingSkull[0]->_healthBar);
  EXPECT_TRUE(s._spider[0]->_rend.empty());
}

TEST_F(MobConstruction, RejectedTextMakesNoMonsters) {
  EXPECT_THROW(Load(LevelFixture(90, 91).Set(1, 1, "i").Text()), LevelFormatError);
  EXPECT_TRUE(state->_spider.empty());
  // The wizard's start is still (0, 0) because the exception left Load before Populate.
  EXPECT_EQ(state->_wizard->StartMapPosition, ck::Vector2(0, 0));
}

TEST_F(MobConstruction, CustomMapTextLoadsTheSameWay) {
  MapState& s = *state;
  // Calls the custom parser directly, since Load goes through ParseFile. 'Q' lands in cell (3, 2),
  // which gives a wizard start of (102.5, 70.5).
  s._level->ParseCustomMap(LevelFixture(90, 30).Set(2, 2, "iQ").Text("\n", false));
  s.Populate(*s._level);
  EXPECT_EQ(s._spider.size(), 1u);
  EXPECT_EQ(s._wizard->StartMapPosition, ck::Vector2(3 * 32 + 6.5f, 2 * 32 + 6.5f));
}
