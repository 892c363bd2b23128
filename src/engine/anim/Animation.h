#pragma once
// Animation: clips of keyframed transforms for the named parts of a model, a legacy clip player
// (`Animation`: play by name from the start, cross-fade, is-playing) and a parameter-driven
// state machine (`Animator`: integer, float, boolean and trigger parameters; states with a clip
// each; transitions on parameter conditions).
//
// Clips are defined in code with the model that owns them. A track names a part by its child
// path below the animated object ("" is the object itself, "Model/ArmL" a grandchild) and keys
// its local position, rotation and scale; sampling interpolates linearly (rotations by slerp)
// and holds the first and last keys outside their range. Parts that no track of a playing clip
// keys are left alone.
//
// Both players advance by Time::deltaTime in Update (once per rendered frame) and then pose the
// parts. Blending: each playing clip has a weight; a cross-fade moves the new clip's weight to 1
// and every other clip's to 0 over the fade time, and a clip whose weight reaches 0 stops. Where
// the weights sum to less than 1 the rest of the pose is the part's pose from before any clip
// moved it. Calls from the fixed step (CrossFade in a game tick) take effect at the next frame.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"

namespace ck {

enum class WrapMode {
  Once,          // plays to the end, then stops (the last pose stays)
  Loop,          // starts again at the end
  PingPong,      // back and forth
  ClampForever,  // holds the last pose and keeps counting as playing
};

template <typename T>
struct Keyframe {
  float time;
  T value;
};

struct TransformTrack {
  std::string path;
  std::vector<Keyframe<Vector3>> position;
  std::vector<Keyframe<Quaternion>> rotation;
  std::vector<Keyframe<Vector3>> scale;
};

struct AnimationClip : Asset {
  std::string name;
  WrapMode wrapMode = WrapMode::Once;
  float length = 0.0f;  // seconds; grows with the keys added
  std::vector<TransformTrack> tracks;

  AnimationClip() = default;
  AnimationClip(std::string n, WrapMode w) : name(std::move(n)), wrapMode(w) {}

  TransformTrack& Track(const std::string& path);
  // Keys may be added in any order; each list is kept sorted by time.
  AnimationClip& Position(const std::string& path, float time, Vector3 p);
  AnimationClip& Rotation(const std::string& path, float time, Quaternion q);
  AnimationClip& RotationEuler(const std::string& path, float time, Vector3 degrees);
  AnimationClip& Scale(const std::string& path, float time, Vector3 s);

  // The clip's own time for a playing time under a wrap mode.
  float WrapTime(float t, WrapMode mode) const;
  float WrapTime(float t) const { return WrapTime(t, wrapMode); }
  static bool Sample(const std::vector<Keyframe<Vector3>>& keys, float t, Vector3& out);
  static bool Sample(const std::vector<Keyframe<Quaternion>>& keys, float t, Quaternion& out);
};

// The playing state of one clip on a player.
struct AnimationState {
  std::shared_ptr<AnimationClip> clip;
  std::string name;
  WrapMode wrapMode = WrapMode::Once;  // the clip's, unless changed here
  float time = 0.0f;
  float speed = 1.0f;
  float weight = 0.0f;
  bool enabled = false;  // playing
  float length() const { return clip ? clip->length : 0.0f; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }

  // Fading (the player's business).
  float targetWeight = 0.0f;
  float fadeSpeed = 0.0f;  // weight per second; 0: jump
};

namespace anim_detail {
// Plays a set of states on the parts below one object; shared by Animation and Animator.
class Blender {
 public:
  void Advance(std::vector<AnimationState*>& states, float dt);
  void Apply(GameObject& root, const std::vector<AnimationState*>& states);
  void Forget() {
    rest_.clear();
    bound_.clear();
  }

 private:
  struct Rest {
    Handle<GameObject> object;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
  };
  struct Acc {
    Rest* part;
    float posW = 0, rotW = 0, scaleW = 0;
    Vector3 pos{0}, scale{0};
    Quaternion rot{1, 0, 0, 0};
  };
  Rest* Part(GameObject& root, const std::string& path);
  // The parts of each clip's tracks, looked up once.
  const std::vector<Rest*>& Bind(GameObject& root, const AnimationClip& clip);
  std::unordered_map<std::string, Rest> rest_;
  std::unordered_map<const AnimationClip*, std::vector<Rest*>> bound_;
  std::vector<Acc> acc_;  // kept between frames: no allocation once warm
};
}  // namespace anim_detail

// The legacy clip player.
class Animation : public Behaviour {
 public:
  // The clip Play() plays; added to the clips when set through SetDefaultClip.
  std::shared_ptr<AnimationClip> clip;
  bool playAutomatically = true;

  void AddClip(std::shared_ptr<AnimationClip> c, const std::string& name = "");
  void RemoveClip(const std::string& name);
  void SetDefaultClip(std::shared_ptr<AnimationClip> c);
  AnimationClip* GetClip(const std::string& name) const;
  size_t GetClipCount() const { return states_.size(); }
  AnimationState* State(const std::string& name);
  const AnimationState* State(const std::string& name) const;

  // From the start, alone at full weight; false when there is no such clip.
  bool Play();
  bool Play(const std::string& name);
  // Fades this clip in (from the start unless it is playing) and every other one out.
  bool CrossFade(const std::string& name, float fadeLength = 0.3f);
  void Stop();
  void Stop(const std::string& name);
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;
  // Poses the parts for the current times now (without advancing).
  void Sample();

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "Animation"; }

 private:
  std::vector<AnimationState*>& Playing();
  std::map<std::string, AnimationState> states_;
  std::vector<AnimationState*> playing_;
  std::vector<std::string> order_;
  anim_detail::Blender blender_;
  std::vector<std::string> missingLogged_;
};

// ---- Parameter animator ----

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  float duration = 0.1f;                      // cross-fade seconds
  bool hasExitTime = false;                   // also waits for the state's normalised time
  float exitTime = 1.0f;
  bool canTransitionToSelf = false;  // any-state transitions only
  bool resetBools = false;           // switches the bools it tested back off
};

struct AnimatorStateDef {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // may be empty (a pose-less state)
  float speed = 1.0f;
};

struct AnimatorParameterDef {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Int;
  float defaultValue = 0.0f;
};

// The state machine as a model defines it; shared by every animator of that model.
struct AnimatorController : Asset {
  std::string name;
  std::vector<AnimatorParameterDef> parameters;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // the first state when empty

  AnimatorController& Parameter(const std::string& n, AnimatorParameterType type, float defaultValue = 0.0f);
  AnimatorController& State(const std::string& n, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
  AnimatorController& Transition(AnimatorTransition t);
  // Shorthands: from a state (or any state with from ""), when one condition holds.
  AnimatorController& When(const std::string& from, const std::string& to, const std::string& parameter,
                           AnimatorCondition::Mode mode, float threshold = 0.0f, float duration = 0.1f);
  const AnimatorStateDef* FindState(const std::string& n) const;
};

class Animator : public Behaviour {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1.0f;

  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // The state playing now (the one faded to during a transition).
  const std::string& GetCurrentState() const { return current_; }
  bool IsInState(const std::string& name) const { return current_ == name; }
  float currentNormalizedTime() const;
  bool inTransition() const;
  // Jumps to a state now.
  void Play(const std::string& stateName);
  // One step: transitions, then the clips advance by dt and pose the parts. Update calls it.
  void Step(float dt);

  void Start() override;
  void Update() override;
  // Switched off, it starts over: parameters back to their defaults, the default state (the
  // pose of the parts stays until the default state's clip moves them).
  void OnDisable() override;
  std::string DebugName() const override { return "Animator"; }

 private:
  void EnsureInit();
  bool Holds(const AnimatorCondition& c) const;
  void Enter(const std::string& state, float fade);
  float Value(const std::string& name) const;
  std::unordered_map<std::string, float> values_;
  std::unordered_map<std::string, AnimatorParameterType> types_;
  std::map<std::string, AnimationState> playing_;
  std::vector<AnimationState*> active_;
  std::string current_;
  bool initialised_ = false;
  const AnimatorController* initFor_ = nullptr;
  anim_detail::Blender blender_;
};

}  // namespace ck
