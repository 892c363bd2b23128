#pragma once
// What every monster kind carries and the steps they share: the activation protocol of
// wobject_on (wait at the generator, fade in, act, die, sink, come back after a countdown), the
// contact flags and the strike timing, the colour flash, heading, the movement step, the kill
// credit, death and reset, and the model's visibility near the wizard.
//
// A kind fills in its MobTraits (life, blow, divisor, clip names, score, countdowns) and
// overrides only what its rules change: Start / Creat / Put (the activation steps), Update (one
// tick while active), Hit, DoFire (the shooters) and Draw.
//
// wobject_on: 0 never set; 2 waiting at the start; 6, 5, 4 fading in; 3 a fade step is due;
// 1 active; 8..400 (1000) the respawn countdown; 7 respawn due; -1 switched off for good.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"
#include "mobs/IMob.h"
#include "mobs/MobWorld.h"
#include "world/Level.h"

class Map;
class GameScreen;

namespace ck {
class CharacterController;
class Animation;
class Animator;
}  // namespace ck
namespace ck::ui {
class Slider;
}

// Physics layers of monsters: a living or waiting monster, a dying one (which nothing meets: the
// wizard's fireballs pass it, and it sinks through the floor), and parts never recoloured.
inline constexpr int kLayerMob = 9;
inline constexpr int kLayerDyingMob = 12;
inline constexpr int kLayerNeverRecoloured = 13;

// The rules that differ between kinds. Clip names are empty for a kind without that clip.
struct MobTraits {
  int life = 1;
  int meleeDamage = 0;
  int divisor = 10;  // the movement step moves direction / divisor a tick
  const char* walk = "";
  const char* idle = "";
  const char* attack = "";
  const char* wounded = "";
  const char* death = "";
  int respawn = 400;               // wobject_on after a reset
  int score = 1;                   // added to the world state's score on a kill
  int deathTicks = 20;             // the death countdown
  float sink = 0.1f;               // sinking per tick while dying
  bool sinksObject = false;        // lowers the object itself (turrets) rather than moving its body
  int woundedWait = 20;            // _stop after a wound
  bool countsKill = true;          // WizardKillMob on a kill
  bool dyingLayer = true;          // goes to layer 12 on a kill (and back to 9 at the reset)
  bool keepsDeadInW = true;        // in a "W" level the dead stay where they fall
  bool putStoresDirectly = false;  // Put writes 2 without showing the object
};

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

  // IMob: the contact flags, and a wizard fireball's hit (the kind's own reactions).
  bool GetTouchingWiz() const override { return TouchingWiz; }
  void SetTouchingWiz(bool on) override { TouchingWiz = on; }
  bool GetAttackWiz() const override { return AttackWiz; }
  void SetAttackWiz(bool on) override { AttackWiz = on; }
  void Hit(int damage) override;

  // The activation steps the tick calls (the kinds' StartAcid, CreatSpider, PutSkull ...).
  // Start: activate at the start position and begin the fade-in.
  virtual void Start();
  // Creat: one fade-in step.
  virtual void Creat();
  // Put: back to waiting at the start position.
  virtual void Put();
  // One tick of the kind's behaviour while wobject_on is 1.
  virtual void Update() {}
  // Whether to shoot this tick (the shooters); the tick launches the shot.
  virtual bool DoFire() { return false; }
  // Once per tick from the display step: the model is shown while the monster is active and the
  // wizard is within 50 units, hidden otherwise.
  virtual void Draw();

  // The activation state. Writing a value of 1 to 6 completes the object's setup once and
  // shows it; any other value hides it. Kinds that store the value without these effects
  // write _wobject_on.
  int wobject_on() const { return _wobject_on; }
  void SetWobjectOn(int value);
  int _wobject_on = 0;

  const MobTraits& traits() const { return _traits; }

  // The scene object's transform; nullptr once the object is gone.
  ck::Transform* _trans() const { return _go ? &_go->transform() : nullptr; }

  // The scene object's name: "Mob" + kind letter + index in the kind's list.
  const std::string& name() const { return _name; }
  MobKind kind() const { return _kind; }
  // The generator cell.
  ck::Vector2 startCell() const { return _startCell; }

  // The yaw (radians) of the heading table for a direction of -1 / 0 / 1 components.
  static float HeadingYaw(const ck::Vector2& d);

  MobWorld& _world;
  Map* _map = nullptr;

 protected:
  struct Spawn {
    MobWorld& world;
    ck::Vector2 start;  // the generator cell (column, row)
    int height = 100;
    int index = 0;  // the kind's list size before the append
  };

  MobCommon(MobKind kind, const Spawn& spawn, const MobTraits& traits);

  // The shared construction step: makes the scene object from the template (GameScreen's, or a
  // resource path; an empty object when there is none) under the level's world root, names it,
  // gives it its contact behaviour and takes its first character controller and its "Model"
  // child. The kinds then set wobject_on, hide it and set its layer as theirs require.
  void CreateObject(const std::string& templatePath);
  void Hide();
  void SetLayer(int layer);
  // Takes the first animation player under the object.
  void TakeAnimation();
  // Gathers the renderers (each with a material of its own) and the normal colour once.
  void GatherRenderers();
  void CompleteSetup();
  // A skull of variant 1 and the fire generators never change colour.
  virtual bool Recolours() const { return true; }
  // The health bar under "Canvas/Slider", given its maximum and value; none without one.
  ck::ui::Slider* SetUpHealthBar(float maximum);
  // The health bar's value (kinds with one).
  virtual void ShowHealth() {}

  // ---- building blocks of the kinds' updates
  // Plays a clip by cross-fading into it (a clip already playing runs on).
  void PlayClip(const char* name);
  // Every gathered renderer not on layer 13 takes the colour.
  void SetColours(const ck::Color& c);
  // The colour flash at the start of a live update: back to normal when hit reaches 1.
  void ColourFlash();
  // The attack countdown: while _hit is above 0 nothing else happens; on the tick it goes from
  // 2 to 1 the blow lands if both contact flags are still set, then the idle clip and a wait.
  // Answers whether the update ends here.
  bool AttackCountdown();
  // Both contact flags set: the attack clip and a countdown of 2 x stopWait. Answers whether the
  // update ends here.
  bool BeginAttack();
  // The model turns toward the heading of direction (slerp by 4 x the frame time).
  void TurnModel();
  void TurnModelToward(const ck::Quaternion& target);
  // One step of direction / divisor (and a fall while not grounded); answers whether the
  // object's x or z changed.
  bool MoveStep(int divisor);
  // direction := toward the wizard, each component -1, 0 or 1 (0 within 1 unit).
  void DirectionTowardWizard();
  // The dying and dead branch of the update: sinks while _death runs, then resets (or stays, in
  // a "W" level for the kinds that keep their dead). Answers whether the update ends here.
  bool DeathStep();
  // A kill: death clip, countdown, score, layer 12, the kill counted.
  void Die();
  // A wound: hurt clip, red, flash countdown, a wait.
  void Wound();
  // Back to the start, hidden, full life, and the respawn countdown.
  virtual void ResetAfterDeath();
  // Places the object at the start position's height level (Start's last step).
  void PlaceAtStart();

  bool _setupDone = false;
  MobTraits _traits;

 private:
  MobKind _kind;
  std::string _name;
  ck::Vector2 _startCell;
};

// The scene object a monster is made under: the level's world root (GameScreen::World) when
// there is one, else the scene root.
ck::Transform* MobWorldRoot();

// The collision matrix of the monster layers: a dying monster (layer 12) meets nothing, so a
// second fireball cannot strike it (and credit its kill again), the wizard walks through it, and
// it sinks through the floor. Physics::Reset clears the matrix; the level start sets it again.
void ConfigureMobLayers();
