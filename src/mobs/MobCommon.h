#pragma once
// What every monster kind carries: its scene-plane position, activation state, life and
// countdowns, contact flags, and its scene object with the parts the behaviour drives.
// Each kind (Acid.h, Spider.h, ...) adds its own fields and starting values.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"
#include "mobs/IMob.h"
#include "world/Level.h"

class Map;
class GameScreen;
class Wizard;
class Fire;

namespace ck {
class CharacterController;
class Animation;
class Animator;

}  // namespace ck
namespace ck::ui {
class Slider;
}

// The world state's list of wizard fireballs, which every monster is handed.
using FireList = std::vector<std::shared_ptr<Fire>>;

// Physics layers of monsters.
inline constexpr int kLayerMob = 9;
inline constexpr int kLayerDyingMob = 12;
inline constexpr int kLayerNeverRecoloured = 13;

class MobCommon : public IMob {
 public:
  ~MobCommon() override;
  MobCommon(const MobCommon&) = delete;
  MobCommon& operator=(const MobCommon&) = delete;

  ck::Vector2 mapPosition{0, 0};     // scene-plane position (scene x, scene z)
  ck::Vector2 ordMapPosition{0, 0};  // start position; resets and respawns return here
  ck::Vector2 direction{0, 0};
  int height = 100;  // spawn height, later read back from the object
  bool ActiveItem = false;
  int lv = 0;
  int _death = 0;
  int _stop = 0;
  int _hit = 0;
  int hit = 0;
  bool TouchingWiz = false;
  bool AttackWiz = false;
  float _fade = 0.0f;
  ck::Color _orgColour = ck::Color::White();
  std::vector<ck::Handle<ck::MeshRenderer>> _rend;
  ck::Handle<ck::GameObject> _go;
  ck::Handle<ck::GameObject> _model;  // the child tagged "Model"
  ck::Handle<ck::CharacterController> _control;
  ck::Handle<ck::Animation> _anim;

  // IMob: the contact flags, and a wizard fireball's hit. The shared hit only takes the life
  // points; each kind adds its own reactions (death, wound, score) by overriding it.
  bool GetTouchingWiz() const override { return TouchingWiz; }
  void SetTouchingWiz(bool on) override { TouchingWiz = on; }
  bool GetAttackWiz() const override { return AttackWiz; }
  void SetAttackWiz(bool on) override { AttackWiz = on; }
  void Hit(int damage) override { lv -= damage; }

  // Once per tick from the display step: the model is shown while the monster is active and the
  // wizard is within 50 units, hidden otherwise. Kinds that show themselves otherwise override it.
  virtual void Draw();

  // The activation state. Writing a value of 1 to 6 completes the object's setup once and
  // shows it; any other value hides it. Kinds that store the value without these effects
  // write _wobject_on.
  int wobject_on() const { return _wobject_on; }
  void SetWobjectOn(int value);
  int _wobject_on = 0;

  // The scene object's transform; nullptr once the object is gone.
  ck::Transform* _trans() const { return _go ? &_go->transform() : nullptr; }

  // The scene object's name: "Mob" + kind letter + index in the kind's list.
  const std::string& name() const { return _name; }
  MobKind kind() const { return _kind; }
  // The generator cell.
  ck::Vector2 startCell() const { return _startCell; }

  std::shared_ptr<Map> _map;
  std::shared_ptr<GameScreen> _gameScreen;
  std::shared_ptr<Wizard> _wizard;
  FireList* _fire = nullptr;

 protected:
  struct Spawn {
    std::shared_ptr<Map> map;
    std::shared_ptr<GameScreen> gameScreen;
    ck::Vector2 start;  // the generator cell (column, row)
    std::shared_ptr<Wizard> wizard;
    FireList* fire = nullptr;
    int height = 100;
    int index = 0;  // the kind's list size before the append
  };

  MobCommon(MobKind kind, const Spawn& spawn);

  // The shared construction step: makes the scene object from the template (GameScreen's, or a
  // resource path; an empty object when there is none) under the level's world root, names it
  // and takes its first character controller and its "Model" child. The kinds then set wobject_on, hide it and set its
  // layer as theirs require.
  void CreateObject(const std::string& templatePath);
  void Hide();
  void SetLayer(int layer);
  // Takes the first animation player under the object.
  void TakeAnimation();
  // Gathers the renderers and the normal colour (from the first renderer) once.
  void GatherRenderers();
  // A skull of variant 1 never changes colour and never reads its normal colour.
  virtual bool ReadsNormalColour() const { return true; }
  // The health bar under "Canvas/Slider", given its maximum and value; none without one.
  ck::ui::Slider* SetUpHealthBar(float maximum);

  bool _setupDone = false;

 private:
  MobKind _kind;
  std::string _name;
  ck::Vector2 _startCell;
};

// The scene object a monster is made under: the level's world root (GameScreen::World) when
// there is one, else the scene root.
ck::Transform* MobWorldRoot();
