/*
 * Plays keyframed clips on a tree of objects, either by name (Animation) or through a state
 * machine (Animator). Both keep AnimationState records with a time and a weight and hand the
 * enabled ones to a Blender. Each frame Advance moves times and weights, then Apply samples every
 * clip, mixes the results per object and writes local transforms. Where the weights add up to less
 * than 1, the rest pose fills the gap. Clips find their objects by path below the root, and the
 * Blender caches those lookups. States that have finished or faded out are switched off after the
 * pose is written.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace ck {

// ---- Clips ----

namespace {

// Keeps the keys sorted by time, which the binary searches in Segment and SampleCurve rely on. A
// key at exactly the same time is replaced, so no two neighbours share a time.
template <typename T>
void Insert(std::vector<Keyframe<T>>& keys, float time, const T& v) {
  auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Keyframe<T>& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == time)
    it->value = v;
  else
    keys.insert(it, {time, v});
}

// Index of the last key at or before t (keys not empty, t inside the range).
template <typename T>
size_t Segment(const std::vector<Keyframe<T>>& keys, float t) {
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe<T>& k) { return x < k.time; });
  return static_cast<size_t>(it - keys.begin()) - 1;
}

// The value of a curve at t: held at either end, blended by interpolate between the keys around t.
template <typename T, typename Interpolate>
bool SampleCurve(const std::vector<Keyframe<T>>& keys, float t, T& out, Interpolate interpolate) {
  if (keys.empty()) return false;
  if (t <= keys.front().time) {
    out = keys.front().value;
  } else if (t >= keys.back().time) {
    out = keys.back().value;
  } else {
    // Both ends are handled above, so t lies strictly inside and key i + 1 exists. With keys at 0,
    // 1 and 3 and t = 2, i is 1 and the blend factor is (2 - 1) / (3 - 1) = 0.5.
    size_t i = Segment(keys, t);
    const auto& a = keys[i];
    const auto& b = keys[i + 1];
    out = interpolate(a.value, b.value, (t - a.time) / (b.time - a.time));
  }
  return true;
}

// Weighted blend of two rotations: normalised lerp on the near hemisphere (weights change every
// frame, so the constant-speed of slerp buys nothing here and costs two trig calls).
Quaternion Nlerp(const Quaternion& a, Quaternion b, float t) {
  // q and -q are the same rotation; flipping the sign takes the shorter way round.
  if (glm::dot(a, b) < 0) b = -b;
  Quaternion q = a * (1 - t) + b * t;
  float len = glm::length(q);
  // A sum close to zero has no usable direction, so the first rotation is kept instead of dividing
  // by almost nothing.
  return len > 1e-9f ? q / len : a;
}

}  // namespace

// Finds the track for a path or appends an empty one. The order of tracks matters, because
// Blender::Bind pairs its parts with them by index.
TransformTrack& AnimationClip::Track(const std::string& path) {
  for (auto& t : tracks)
    if (t.path == path) return t;
  tracks.push_back({path, {}, {}, {}});
  return tracks.back();
}

AnimationClip& AnimationClip::Position(const std::string& path, float time, Vector3 p) {
  Insert(Track(path).position, time, p);
  // The length only grows, to the latest key added through these builders.
  length = std::max(length, time);
  return *this;
}

AnimationClip& AnimationClip::Rotation(const std::string& path, float time, Quaternion q) {
  // Normalised on entry, since the interpolation and blending expect unit quaternions.
  Insert(Track(path).rotation, time, glm::normalize(q));
  length = std::max(length, time);
  return *this;
}

AnimationClip& AnimationClip::RotationEuler(const std::string& path, float time, Vector3 degrees) {
  return Rotation(path, time, Euler(degrees));
}

AnimationClip& AnimationClip::Scale(const std::string& path, float time, Vector3 s) {
  Insert(Track(path).scale, time, s);
  length = std::max(length, time);
  return *this;
}

float AnimationClip::WrapTime(float t, WrapMode mode) const {
  // Written as a negation so that a length that is not a number also gives 0, and the divisions in
  // fmod below never see a zero length.
  if (!(length > 0.0f)) return 0.0f;
  if (!std::isfinite(t)) t = 0.0f;
  switch (mode) {
    case WrapMode::Loop: {
      float w = std::fmod(t, length);
      // fmod keeps the sign of t: for length 2 and t = -0.5 it gives -0.5, which becomes 1.5.
      return w < 0 ? w + length : w;
    }
    case WrapMode::PingPong: {
      float period = 2 * length;
      float w = std::fmod(t, period);
      if (w < 0) w += period;
      // The second half of the period runs backwards: for length 2, t = 3 maps to 4 - 3 = 1.
      return w <= length ? w : period - w;
    }
    case WrapMode::Once:
    // Both modes hold the end pose here; they differ in Animation::Update, which switches off a
    // finished Once state.
    case WrapMode::ClampForever:
      return Clamp(t, 0.0f, length);
  }
  return t;
}

bool AnimationClip::Sample(const std::vector<Keyframe<Vector3>>& keys, float t, Vector3& out) {
  return SampleCurve(keys, t, out, [](const Vector3& a, const Vector3& b, float u) { return Lerp(a, b, u); });
}

bool AnimationClip::Sample(const std::vector<Keyframe<Quaternion>>& keys, float t, Quaternion& out) {
  return SampleCurve(keys, t, out, [](const Quaternion& a, const Quaternion& b, float u) { return Slerp(a, b, u); });
}

// ---- Blending ----

namespace anim_detail {

// Returns the record for a path, capturing the object's local pose when it is first found. Later
// calls reuse that record while the object lives, so blending falls back to the captured pose and
// not to one animated since. Gives nullptr when the path leads nowhere.
Blender::Rest* Blender::Part(GameObject& root, const std::string& path) {
  auto it = rest_.find(path);
  if (it != rest_.end() && it->second.object) return &it->second;
  GameObject* g = path.empty() ? &root : root.FindChild(path);
  if (!g) return nullptr;
  Rest r;
  r.object = g;
  r.position = g->transform().localPosition();
  r.rotation = g->transform().localRotation();
  r.scale = g->transform().localScale();
  // Assigning into the existing entry lets other clips' cached pointers see the replacement
  // object.
  return &(rest_[path] = r);
}

// Gives one entry per track, in track order, with nullptr for a path that was not found. The list
// is cached by clip address and rebuilt when the track count changes or a bound object has died. A
// child that appears later under a missing path is therefore not picked up until such a rebuild.
const std::vector<Blender::Rest*>& Blender::Bind(GameObject& root, const AnimationClip& clip) {
  auto& parts = bound_[&clip];
  bool stale = parts.size() != clip.tracks.size();
  for (Rest* r : parts)
    if (r && !r->object) stale = true;
  if (stale) {
    parts.clear();
    for (const TransformTrack& tr : clip.tracks) parts.push_back(Part(root, tr.path));
  }
  return parts;
}

void Blender::Advance(std::vector<AnimationState*>& states, float dt) {
  for (AnimationState* s : states) {
    if (!s->enabled) continue;
    // fadeSpeed is weight per second: a fade of 0.25 s gives 4, so a step of 0.05 s moves the
    // weight by 0.2. A speed of zero means the weight jumps to its target.
    if (s->fadeSpeed > 0.0f)
      s->weight = MoveTowards(s->weight, s->targetWeight, s->fadeSpeed * dt);
    else
      s->weight = s->targetWeight;
    // The time is left to grow past the clip's length; WrapTime folds it when sampling, and the
    // end checks need the unfolded value.
    s->time += dt * s->speed;
  }
}

// Works in two passes: first it gathers weighted sums per object over all states, then it writes
// each object once. Position, rotation and scale carry separate weights, because a track may have
// keys for just some of them.
void Blender::Apply(GameObject& root, const std::vector<AnimationState*>& states) {
  std::vector<Acc>& acc = acc_;
  acc.clear();
  auto slot = [&](Rest* r) -> Acc& {
    for (auto& a : acc)
      if (a.part == r) return a;
    acc.push_back({r});
    return acc.back();
  };
  for (const AnimationState* s : states) {
    if (!s->enabled || s->weight <= 0.0f || !s->clip) continue;
    float t = s->clip->WrapTime(s->time, s->wrapMode);
    float w = s->weight;
    const std::vector<Rest*>& parts = Bind(root, *s->clip);
    for (size_t i = 0; i < parts.size(); ++i) {
      Rest* r = parts[i];
      if (!r) continue;
      const TransformTrack& tr = s->clip->tracks[i];
      // This reference is good until the next call of slot, which may grow the vector and move its
      // elements.
      Acc& a = slot(r);
      Vector3 v;
      Quaternion q;
      if (AnimationClip::Sample(tr.position, t, v)) {
        a.pos += v * w;
        a.posW += w;
      }
      if (AnimationClip::Sample(tr.rotation, t, q)) {
        // Each new rotation enters with its share of the weight so far. Weights 0.5, 0.25 and 0.25
        // give factors of 1/3 for the second and 1/4 for the third, so each ends up near its own
        // share.
        a.rot = a.rotW <= 0 ? q : Nlerp(a.rot, q, w / (a.rotW + w));
        a.rotW += w;
      }
      if (AnimationClip::Sample(tr.scale, t, v)) {
        a.scale += v * w;
        a.scaleW += w;
      }
    }
  }
  for (Acc& a : acc) {
    GameObject* g = a.part->object.get();
    if (!g) continue;
    Transform& tf = g->transform();
    // A total of 1 or more is divided out; a smaller one is topped up with the rest pose. With a
    // weight of 0.25 the result is a quarter clip and three quarters rest.
    if (a.posW > 0) tf.SetLocalPosition(a.posW >= 1 ? a.pos / a.posW : a.pos + a.part->position * (1 - a.posW));
    if (a.rotW > 0) tf.SetLocalRotation(a.rotW >= 1 ? a.rot : Nlerp(a.part->rotation, a.rot, a.rotW));
    if (a.scaleW > 0) tf.SetLocalScale(a.scaleW >= 1 ? a.scale / a.scaleW : a.scale + a.part->scale * (1 - a.scaleW));
  }
}

}  // namespace anim_detail

// ---- Animation ----

void Animation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
  if (!c) return;
  std::string n = name.empty() ? c->name : name;
  // A name enters the order once, so adding a clip again under it keeps its place in the blend.
  if (!states_.count(n)) order_.push_back(n);
  AnimationState& s = states_[n];
  // Replacing a clip drops its old time, weight and enabled flag, so a state that was playing
  // stops.
  s = AnimationState{};
  s.clip = std::move(c);
  s.name = n;
  s.wrapMode = s.clip->wrapMode;
}

void Animation::RemoveClip(const std::string& name) {
  states_.erase(name);
  // Both containers must lose the name: Playing looks states up with operator[], which would
  // create an empty state for a name left behind in order_.
  order_.erase(std::remove(order_.begin(), order_.end(), name), order_.end());
}

void Animation::SetDefaultClip(std::shared_ptr<AnimationClip> c) {
  clip = c;
  // An existing state of that name is kept with its own clip, so the default may then play a
  // different clip from the one passed in.
  if (c && !states_.count(c->name)) AddClip(c);
}

AnimationClip* Animation::GetClip(const std::string& name) const {
  auto it = states_.find(name);
  return it == states_.end() ? nullptr : it->second.clip.get();
}

AnimationState* Animation::State(const std::string& name) {
  auto it = states_.find(name);
  if (it != states_.end()) return &it->second;
  // Each missing name is logged once per component, so a call repeated every frame does not flood
  // the log. The const overload below stays silent.
  if (std::find(missingLogged_.begin(), missingLogged_.end(), name) == missingLogged_.end()) {
    missingLogged_.push_back(name);
    Log::Info("animation \"" + name + "\" not found on " + gameObject().name);
  }
  return nullptr;
}

const AnimationState* Animation::State(const std::string& name) const {
  auto it = states_.find(name);
  return it == states_.end() ? nullptr : &it->second;
}

bool Animation::Play() {
  if (!clip) return false;
  // Covers a `clip` assigned directly, without SetDefaultClip.
  if (!states_.count(clip->name)) AddClip(clip);
  return Play(clip->name);
}

bool Animation::Play(const std::string& name) {
  AnimationState* s = State(name);
  // The check comes before any change, so an unknown name leaves the current animation running.
  if (!s) return false;
  // Everything is cut off first, the wanted state included, and that one is then restarted from
  // time 0 at full weight.
  for (auto& [n, other] : states_) {
    other.enabled = false;
    other.weight = other.targetWeight = 0;
  }
  s->enabled = true;
  s->time = 0;
  s->weight = s->targetWeight = 1;
  s->fadeSpeed = 0;
  return true;
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
  // Zero, negative and not-a-number lengths all become a hard cut, which also avoids dividing by
  // zero below.
  if (!(fadeLength > 0.0f)) return Play(name);
  AnimationState* s = State(name);
  if (!s) return false;
  float rate = 1.0f / fadeLength;
  for (auto& [n, other] : states_) {
    if (&other == s || !other.enabled) continue;
    other.targetWeight = 0;
    other.fadeSpeed = rate;
  }
  // A state that is already playing keeps its time and weight, so calling this every frame does
  // not restart it.
  if (!s->enabled) {
    s->enabled = true;
    s->time = 0;
    s->weight = 0;
  }
  s->targetWeight = 1;
  s->fadeSpeed = rate;
  return true;
}

void Animation::Stop() {
  for (auto& [n, s] : states_) {
    s.enabled = false;
    s.weight = s.targetWeight = 0;
    s.time = 0;
  }
}

// Stops one state at once, without a fade; the pose it last wrote stays on the objects.
void Animation::Stop(const std::string& name) {
  auto it = states_.find(name);
  if (it == states_.end()) return;
  it->second.enabled = false;
  it->second.weight = it->second.targetWeight = 0;
  it->second.time = 0;
}

bool Animation::IsPlaying(const std::string& name) const {
  const AnimationState* s = State(name);
  return s && s->enabled;
}

bool Animation::isPlaying() const {
  for (auto& [n, s] : states_)
    if (s.enabled) return true;
  return false;
}

std::vector<AnimationState*>& Animation::Playing() {
  playing_.clear();
  // Walking order_ makes the blend order the order in which clips were added, which matters
  // because rotations are blended one after another.
  for (auto& n : order_) {
    AnimationState& s = states_[n];
    if (s.enabled) playing_.push_back(&s);
  }
  return playing_;
}

// Writes the pose for the current times and weights without moving them on, for callers that set a
// state by hand.
void Animation::Sample() {
  auto& playing = Playing();
  blender_.Apply(gameObject(), playing);
}

void Animation::Start() {
  // A state started before Start ran is not interrupted by the default clip.
  if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::Update() {
  auto& playing = Playing();
  if (playing.empty()) return;
  blender_.Advance(playing, Time::deltaTime);
  blender_.Apply(gameObject(), playing);
  for (AnimationState* s : playing) {
    // Checked after Apply, so the last pose has been written before the state goes off.
    // ClampForever never ends this way and holds its pose with full weight.
    bool ended = s->wrapMode == WrapMode::Once && s->time >= s->length();
    bool fadedOut = s->targetWeight <= 0 && s->weight <= 0;
    if (ended || fadedOut) {
      s->enabled = false;
      s->weight = s->targetWeight = 0;
      s->time = 0;
    }
  }
}

// ---- Animator controller ----

AnimatorController& AnimatorController::Parameter(const std::string& n, AnimatorParameterType type,
                                                  float defaultValue) {
  parameters.push_back({n, type, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::State(const std::string& n, std::shared_ptr<AnimationClip> clip, float speed) {
  states.push_back({n, std::move(clip), speed});
  return *this;
}

AnimatorController& AnimatorController::Transition(AnimatorTransition t) {
  transitions.push_back(std::move(t));
  return *this;
}

// Shorthand for a transition with a single condition. An empty `from` makes it an any-state
// transition in Animator::Step.
AnimatorController& AnimatorController::When(const std::string& from, const std::string& to,
                                             const std::string& parameter, AnimatorCondition::Mode mode,
                                             float threshold, float duration) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  t.conditions.push_back({parameter, mode, threshold});
  t.duration = duration;
  return Transition(std::move(t));
}

const AnimatorStateDef* AnimatorController::FindState(const std::string& n) const {
  for (auto& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

// ---- Animator ----

void Animator::EnsureInit() {
  // Runs once per controller: giving the animator another one starts the machine afresh, while
  // repeated calls cost two comparisons.
  if (initialised_ && initFor_ == controller.get()) return;
  initialised_ = true;
  initFor_ = controller.get();
  playing_.clear();
  blender_.Forget();
  current_.clear();
  if (!controller) return;
  for (auto& p : controller->parameters) {
    // Parameters that are already known keep their type and value, so what was set before a
    // controller arrived, or under the previous one, survives.
    if (!types_.count(p.name)) {
      types_[p.name] = p.type;
      values_[p.name] = p.defaultValue;
    }
  }
  std::string first = controller->defaultState;
  // Without a named default, the first state added is the one entered.
  if (first.empty() && !controller->states.empty()) first = controller->states.front().name;
  if (!first.empty()) Enter(first, 0);
}

float Animator::Value(const std::string& name) const {
  auto it = values_.find(name);
  // An unknown parameter reads as 0, hence also as false.
  return it == values_.end() ? 0.0f : it->second;
}

void Animator::SetInteger(const std::string& name, int value) {
  // Must come first, so that the controller's declared type is recorded; emplace then leaves it
  // alone, and a declared trigger stays a trigger whichever setter is used.
  EnsureInit();
  types_.emplace(name, AnimatorParameterType::Int);
  values_[name] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(Value(name)); }

void Animator::SetFloat(const std::string& name, float value) {
  EnsureInit();
  types_.emplace(name, AnimatorParameterType::Float);
  // Infinities and not-a-number values are stored as 0, so comparisons in Holds stay meaningful.
  values_[name] = std::isfinite(value) ? value : 0.0f;
}
float Animator::GetFloat(const std::string& name) const { return Value(name); }

void Animator::SetBool(const std::string& name, bool value) {
  EnsureInit();
  types_.emplace(name, AnimatorParameterType::Bool);
  values_[name] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const { return Value(name) != 0.0f; }

void Animator::SetTrigger(const std::string& name) {
  EnsureInit();
  types_.emplace(name, AnimatorParameterType::Trigger);
  values_[name] = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
  EnsureInit();
  values_[name] = 0.0f;
}
bool Animator::HasParameter(const std::string& name) const { return types_.count(name) != 0; }

// Tests one condition against the stored float. Since a missing parameter counts as 0, IfNot holds
// for it and If does not.
bool Animator::Holds(const AnimatorCondition& c) const {
  float v = Value(c.parameter);
  switch (c.mode) {
    case AnimatorCondition::Mode::If:
      return v != 0.0f;
    case AnimatorCondition::Mode::IfNot:
      return v == 0.0f;
    case AnimatorCondition::Mode::Greater:
      return v > c.threshold;
    case AnimatorCondition::Mode::Less:
      return v < c.threshold;
    case AnimatorCondition::Mode::Equals:
      // Exact comparison suits integers, which a float holds exactly up to 16777216.
      return v == c.threshold;
    case AnimatorCondition::Mode::NotEqual:
      return v != c.threshold;
  }
  return false;
}

float Animator::currentNormalizedTime() const {
  auto it = playing_.find(current_);
  if (it == playing_.end()) return 0.0f;
  // The time is not wrapped, so a looping clip passes 1: length 2 at time 5 gives 2.5. A state
  // without length counts as finished, which lets exit times up to 1 pass.
  return it->second.length() > 0 ? it->second.time / it->second.length() : 1.0f;
}

bool Animator::inTransition() const {
  for (auto& [n, s] : playing_)
    if (n != current_ && s.enabled && s.weight > 0) return true;
  return false;
}

// Makes a state current, either by a cut or by a fade. An unknown name is logged and changes
// nothing. Entering the state that is already current starts its clip again from 0.
void Animator::Enter(const std::string& state, float fade) {
  const AnimatorStateDef* def = controller ? controller->FindState(state) : nullptr;
  if (!def) {
    Log::Info("animator state \"" + state + "\" not found on " + gameObject().name);
    return;
  }
  current_ = state;
  AnimationState& s = playing_[state];
  s.clip = def->clip;
  s.name = state;
  // A state machine holds a finished clip's last pose until it moves on.
  s.wrapMode = def->clip && def->clip->wrapMode != WrapMode::Once ? def->clip->wrapMode : WrapMode::ClampForever;
  s.speed = def->speed;
  s.time = 0;
  s.enabled = true;
  if (fade > 0) {
    float rate = 1.0f / fade;
    for (auto& [n, other] : playing_) {
      if (&other == &s || !other.enabled) continue;
      other.targetWeight = 0;
      other.fadeSpeed = rate;
    }
    // A state caught while fading out keeps the weight it still has and climbs from there, which
    // avoids a jump in the pose.
    if (s.weight <= 0) s.weight = 0;
    s.targetWeight = 1;
    // Both sides fade at the same rate, so from a settled state the weights keep adding up to 1:
    // with a fade of 0.2 s the rate is 5, and after 0.1 s they are 0.5 and 0.5.
    s.fadeSpeed = rate;
  } else {
    for (auto& [n, other] : playing_) {
      if (&other == &s) continue;
      other.enabled = false;
      other.weight = other.targetWeight = 0;
    }
    s.weight = s.targetWeight = 1;
    s.fadeSpeed = 0;
  }
}

void Animator::Play(const std::string& stateName) {
  EnsureInit();
  Enter(stateName, 0);
}

// Runs one frame in a fixed order: pick a transition, use up its triggers, enter its target, then
// advance and apply. The new state thus already moves and contributes in the step that chose it.
void Animator::Step(float dt) {
  EnsureInit();
  if (!controller) return;
  // At most one transition per step: any-state transitions first, then the current state's.
  const AnimatorTransition* take = nullptr;
  for (int pass = 0; pass < 2 && !take; ++pass) {
    for (const AnimatorTransition& t : controller->transitions) {
      bool anyState = t.from.empty();
      if ((pass == 0) != anyState) continue;
      if (!anyState && t.from != current_) continue;
      // Without this, an any-state transition whose condition stays true would restart its own
      // target every step.
      if (anyState && t.to == current_ && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && currentNormalizedTime() < t.exitTime) continue;
      // A transition with neither a condition nor an exit time would fire at once, so it is never
      // taken.
      if (t.conditions.empty() && !t.hasExitTime) continue;
      bool ok = true;
      for (auto& c : t.conditions) ok = ok && Holds(c);
      if (ok) {
        take = &t;
        break;
      }
    }
  }
  if (take) {
    for (auto& c : take->conditions) {
      auto type = types_.find(c.parameter);
      if (type == types_.end()) continue;
      // Triggers are used up only by the transition that is taken; one that matched nothing stays
      // set for later steps.
      if (type->second == AnimatorParameterType::Trigger) values_[c.parameter] = 0;
      if (take->resetBools && type->second == AnimatorParameterType::Bool && c.mode == AnimatorCondition::Mode::If)
        values_[c.parameter] = 0;
    }
    Enter(take->to, take->duration);
  }
  std::vector<AnimationState*>& states = active_;
  states.clear();
  for (auto& [n, s] : playing_)
    if (s.enabled) states.push_back(&s);
  blender_.Advance(states, dt);
  blender_.Apply(gameObject(), states);
  // Faded states are switched off after the blend and can be entered again later; the current
  // state has target weight 1 and stays on.
  for (AnimationState* s : states)
    if (s->targetWeight <= 0 && s->weight <= 0) s->enabled = false;
}

void Animator::Start() { EnsureInit(); }

void Animator::OnDisable() {
  if (!initialised_ || !controller) return;
  // Puts the controller's parameters back to their defaults; values set under names it does not
  // declare are kept.
  for (auto& p : controller->parameters) values_[p.name] = p.defaultValue;
  std::string first = controller->defaultState;
  if (first.empty() && !controller->states.empty()) first = controller->states.front().name;
  // Cuts back to the first state, so the object does not resume halfway through an old one when it
  // is enabled again.
  if (!first.empty()) Enter(first, 0);
}

// Scaling dt makes `speed` act on the cross-fades as well as on the clips.
void Animator::Update() { Step(Time::deltaTime * speed); }

}  // namespace ck
