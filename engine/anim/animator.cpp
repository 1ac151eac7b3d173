/*
 * Plays one controller on a game object: each Advance moves the playback clock on, queues the clip
 * events passed, picks at most one transition, writes bone rotations and root motion, and only
 * then calls the event handlers. SetController must come first, because it sizes the parameter
 * values and the pose arrays, which are indexed like the controller's parameter and bone tables.
 * The setters only store values; they take effect when the next Advance tests transitions or reads
 * a speed parameter. Without a controller, queries return neutral values and Advance does nothing.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace dash {

using Notice = AnimatorController::Notice;

namespace {

// GetCurrentStateName returns a reference, so the case without a state needs a string that
// outlives the call.
const std::string kNoState;

// Fills `out` in parallel with `names`, looking only at descendants, so the object passed in is
// never matched itself. The name loop has no early exit: a name listed twice fills both slots from
// the same child.
void FindBones(Transform& under, const std::vector<std::string>& names, std::vector<Ref<Transform>>& out) {
  for (Transform* child : under.Children()) {
    const std::string& name = child->GetGameObject().Name();
    for (size_t b = 0; b < names.size(); ++b) {
      if (!out[b] && names[b] == name) out[b] = child;  // the first in depth-first order wins
    }
    FindBones(*child, names, out);
  }
}

}  // namespace

// --- controller ------------------------------------------------------------------------------

void Animator::Awake() { EnsureController(); }

void Animator::OnEnable() {
  if (!module) module = GetEngine().GetModule<Animation>();
  if (module) {
    module->Add(*this);
  } else {
    // The flag is shared by all Animators, so a missing module gives one message in total rather
    // than one per object.
    static bool told = false;
    if (!told) Log::Error("Animator on \"" + GetGameObject().Name() + "\": the engine has no Animation module; animators do not play");
    told = true;
  }
  EnsureController();
}

void Animator::OnDisable() {
  if (module) module->Remove(*this);
}

// Makes one load attempt at most. `loadTried` is set before the loader is looked up, so a failed
// attempt is not repeated by a later OnEnable; an empty path returns before that and leaves the
// attempt open.
void Animator::EnsureController() {
  if (asset || loadTried || controller.empty()) return;
  loadTried = true;
  Animation* loader = module ? module : GetEngine().GetModule<Animation>();
  if (!loader) return;
  if (auto loaded = loader->Load(GetEngine(), controller)) SetController(std::move(loaded));
}

bool Animator::SetControllerPath(const std::string& path) {
  controller = path;
  loadTried = true;
  Animation* loader = module ? module : GetEngine().GetModule<Animation>();
  if (!loader) {
    Log::Error("Animator on \"" + GetGameObject().Name() + "\": no Animation module to load \"" + path + "\"");
    return false;
  }
  auto loaded = loader->Load(GetEngine(), path);
  // On a failed load this passes null, which drops the previous controller too. The pointer is
  // copied, not moved, because the return value still tests it.
  SetController(loaded);
  return loaded != nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
  asset = std::move(value);
  loadTried = true;
  // Values and queued events belong to the old controller: value indices follow its parameter
  // table, and the events point into its clips.
  values.clear();
  queuedEvents.clear();
  if (!asset) {
    boneTransforms.clear();
    return;
  }
  for (const AnimatorParameter& p : asset->Parameters()) {
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // Only a bool takes its default flag; a trigger starts unset whatever `defaultBool` holds.
    v.b = p.type == ParameterType::Bool && p.defaultBool;
    values.push_back(v);
  }
  queuedEvents.reserve(16);
  RebindBones();
  ResetPlayback();
}

// The rest pose is the local rotation each bone has when this runs. A bone that is not found keeps
// the identity rotation, and its slot remains so that indices still match the controller's bone
// table.
void Animator::RebindBones() {
  if (!asset) return;
  const auto& names = asset->Bones();
  boneTransforms.assign(names.size(), Ref<Transform>());
  FindBones(GetTransform(), names, boneTransforms);
  restPose.assign(names.size(), Quat(1, 0, 0, 0));
  for (size_t b = 0; b < names.size(); ++b) {
    if (Transform* t = boneTransforms[b].Get()) {
      restPose[b] = t->LocalRotation();
    } else if (asset->FirstNotice(Notice::MissingBone, names[b])) {
      Log::Error("Animator on \"" + GetGameObject().Name() + "\": no bone named \"" + names[b] + "\" below it (" +
                 asset->File() + " animates it)");
    }
  }
  pose = restPose;
  sourcePose = restPose;
  frozenPose = restPose;
}

void Animator::ResetPlayback() {
  // With `firstUpdate` true, events at time 0 of the default state fire in the first update.
  current = Playing{asset ? asset->DefaultState() : -1, 0, true};
  source = Playing{};
  blending = false;
  sourceFrozen = false;
  blendElapsed = 0;
  blendDuration = 0;
}

// --- parameters ------------------------------------------------------------------------------

int Animator::Parameter(std::string_view name, const char* request) const {
  if (!asset) return -1;
  const int index = asset->FindParameter(name);
  if (index < 0 && asset->FirstNotice(Notice::MissingParameter, name)) {
    Log::Error("Animator on \"" + GetGameObject().Name() + "\": " + request + "(\"" + std::string(name) +
               "\"): " + asset->File() + " has no parameter of that name (names are case-sensitive)");
  }
  return index;
}

// Needs a valid index and a controller; callers get here only after Parameter returned 0 or more.
void Animator::WrongType(int index, const char* request) const {
  const AnimatorParameter& p = asset->Parameters()[static_cast<size_t>(index)];
  if (asset->FirstNotice(Notice::WrongType, p.name)) {
    Log::Error("Animator on \"" + GetGameObject().Name() + "\": " + request + "(\"" + p.name + "\"): it is a " +
               ParameterTypeName(p.type) + " in " + asset->File() + "; request ignored");
  }
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = Parameter(name, "SetBool");
  if (i < 0) return;
  const ParameterType type = asset->Parameters()[static_cast<size_t>(i)].type;
  if (type == ParameterType::Bool || type == ParameterType::Trigger) {
    values[static_cast<size_t>(i)].b = value;
  } else {
    WrongType(i, "SetBool");
  }
}

// Strict about type: an int parameter is refused, not converted.
void Animator::SetFloat(std::string_view name, float value) {
  const int i = Parameter(name, "SetFloat");
  if (i < 0) return;
  if (asset->Parameters()[static_cast<size_t>(i)].type == ParameterType::Float) {
    values[static_cast<size_t>(i)].f = value;
  } else {
    WrongType(i, "SetFloat");
  }
}

void Animator::SetInteger(std::string_view name, int value) {
  const int i = Parameter(name, "SetInteger");
  if (i < 0) return;
  if (asset->Parameters()[static_cast<size_t>(i)].type == ParameterType::Int) {
    values[static_cast<size_t>(i)].i = value;
  } else {
    WrongType(i, "SetInteger");
  }
}

void Animator::SetTrigger(std::string_view name) {
  // A trigger request on a bool sets the bool: both are one flag, the trigger's cleared by use.
  const int i = Parameter(name, "SetTrigger");
  if (i < 0) return;
  const ParameterType type = asset->Parameters()[static_cast<size_t>(i)].type;
  if (type == ParameterType::Trigger || type == ParameterType::Bool) {
    values[static_cast<size_t>(i)].b = true;
  } else {
    WrongType(i, "SetTrigger");
  }
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = Parameter(name, "ResetTrigger");
  if (i < 0) return;
  const ParameterType type = asset->Parameters()[static_cast<size_t>(i)].type;
  if (type == ParameterType::Trigger || type == ParameterType::Bool) {
    values[static_cast<size_t>(i)].b = false;
  } else {
    WrongType(i, "ResetTrigger");
  }
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, "GetBool");
  if (i < 0) return false;
  const ParameterType type = asset->Parameters()[static_cast<size_t>(i)].type;
  if (type == ParameterType::Bool || type == ParameterType::Trigger) return values[static_cast<size_t>(i)].b;
  WrongType(i, "GetBool");
  return false;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, "GetFloat");
  if (i < 0) return 0;
  if (asset->Parameters()[static_cast<size_t>(i)].type == ParameterType::Float) return values[static_cast<size_t>(i)].f;
  WrongType(i, "GetFloat");
  return 0;
}

int Animator::GetInteger(std::string_view name) const {
  const int i = Parameter(name, "GetInteger");
  if (i < 0) return 0;
  if (asset->Parameters()[static_cast<size_t>(i)].type == ParameterType::Int) return values[static_cast<size_t>(i)].i;
  WrongType(i, "GetInteger");
  return 0;
}

// Looks up directly instead of through Parameter, so probing for an absent name logs nothing.
bool Animator::HasParameter(std::string_view name) const { return asset && asset->FindParameter(name) >= 0; }

// --- playback --------------------------------------------------------------------------------

const std::string& Animator::GetCurrentStateName() const {
  if (!asset || current.state < 0) return kNoState;
  return asset->States()[static_cast<size_t>(current.state)].name;
}

bool Animator::IsInState(std::string_view stateName) const {
  // Compares state indices, not strings. The check on `current.state` keeps an unknown name from
  // matching when no state is playing.
  return asset && current.state >= 0 && asset->FindState(stateName) == current.state;
}

float Animator::GetNormalizedTime() const { return static_cast<float>(NormalizedOf(current)); }

double Animator::NormalizedOf(const Playing& playing) const {
  if (!asset || playing.state < 0) return 0;
  // Not wrapped into [0, 1]: 5 s played of a 2 s state gives 2.5.
  return playing.time / asset->StateLength(playing.state);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!asset) return;
  const int state = asset->FindState(stateName);
  if (state < 0) {
    if (asset->FirstNotice(Notice::UnknownState, stateName)) {
      Log::Error("Animator on \"" + GetGameObject().Name() + "\": Play(\"" + std::string(stateName) + "\"): " +
                 asset->File() + " has no state of that name");
    }
    return;
  }
  // NaN, infinity and negative starts all become 0. Values above 1 are kept: 1.5 in a 2 s state
  // starts at 3 s.
  if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
  // Playback restarts even if this state is already current. Parameters stay as they are, and the
  // bones move only at the next Advance.
  current = Playing{state, static_cast<double>(normalizedTime) * asset->StateLength(state), true};
  blending = false;
  sourceFrozen = false;
}

void Animator::PlayFromStart(std::string_view stateName) { Play(stateName, 0); }

// The state's own speed times its optional speed parameter: speed 1.5 with an int parameter of 2
// gives 3. The Animator's `speed` is not included, since Advance has already applied it to `dt`.
float Animator::StateSpeed(int state) const {
  const AnimatorState& s = asset->States()[static_cast<size_t>(state)];
  float result = s.speed;
  if (s.speedParameter >= 0) {
    const Value& v = values[static_cast<size_t>(s.speedParameter)];
    result *= asset->Parameters()[static_cast<size_t>(s.speedParameter)].type == ParameterType::Int
                  ? static_cast<float>(v.i)
                  : v.f;
  }
  return result > 0 ? result : 0;  // no backward play; NaN stops too
}

void Animator::AdvanceState(Playing& playing, float dt, float weight, Vec3& rootDelta) {
  if (playing.state < 0) return;
  const double from = playing.time;
  const double to = from + static_cast<double>(dt) * StateSpeed(playing.state);
  // Stored unwrapped and in double: wrapping is left to the clip, and exit times need the count of
  // passes.
  playing.time = to;
  if (const AnimationClip* clip = asset->ClipOf(playing.state)) {
    const bool loop = asset->States()[static_cast<size_t>(playing.state)].loop;
    // Events are queued rather than called, so that no handler can change the state or controller
    // halfway through the update. During a blend the source state queues its events as well, ahead
    // of the destination's.
    clip->ForEachEvent(from, to, playing.firstUpdate, loop,
                       [this](const AnimationEvent& e) { queuedEvents.push_back(QueuedEvent{&e}); });
    if (applyRootMotion) rootDelta += clip->RootDelta(from, to, loop) * weight;
  }
  playing.firstUpdate = false;
}

// True when the exit time, if there is one, and all conditions hold. A transition with neither
// matches at once. `previousNormalized` is the current state's position before this update.
bool Animator::Matches(const AnimatorTransition& t, double previousNormalized) const {
  if (t.hasExitTime) {
    const double now = NormalizedOf(current);
    const bool loop = asset->States()[static_cast<size_t>(current.state)].loop;
    // For exit time 0.9, going from 1.85 to 1.95 floors to 0 before and 1 after, so it is crossed;
    // going on from 1.95 to 2.05 gives 1 both times and waits for the next pass. An exit time of 1
    // or more, or a state that does not loop, uses a plain threshold that stays met once reached.
    if (loop && t.exitTime < 1) {
      // A looping state offers an exit time below 1 once per pass, when playback crosses it.
      if (!(std::floor(now - t.exitTime) > std::floor(previousNormalized - t.exitTime))) return false;
    } else if (now < t.exitTime) {
      return false;
    }
  }
  for (const TransitionCondition& c : t.conditions) {
    const Value& v = values[static_cast<size_t>(c.parameter)];
    const bool isInt = asset->Parameters()[static_cast<size_t>(c.parameter)].type == ParameterType::Int;
    // Ints are compared as floats, because thresholds are floats.
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::True:
      case ConditionMode::Trigger: ok = v.b; break;
      case ConditionMode::False: ok = !v.b; break;
      case ConditionMode::Greater: ok = number > c.threshold; break;
      case ConditionMode::Less: ok = number < c.threshold; break;
      case ConditionMode::Equals: ok = number == c.threshold; break;
      case ConditionMode::NotEquals: ok = number != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::CheckTransitions(double previousNormalized) {
  if (current.state < 0) return;
  const auto& all = asset->Transitions();
  // Any-state transitions come before the state's own, and the first match in list order wins, so
  // at most one starts per update and order in the controller sets priority.
  for (int index : asset->AnyStateTransitions()) {
    const AnimatorTransition& t = all[static_cast<size_t>(index)];
    // Without this check, a condition that stays true would restart the current state every
    // update.
    if (t.to == current.state && !t.canTransitionToSelf) continue;
    if (Matches(t, previousNormalized)) return StartTransition(t);
  }
  for (int index : asset->States()[static_cast<size_t>(current.state)].transitions) {
    const AnimatorTransition& t = all[static_cast<size_t>(index)];
    if (Matches(t, previousNormalized)) return StartTransition(t);
  }
}

void Animator::StartTransition(const AnimatorTransition& t) {
  // Only triggers tested by the transition taken are cleared. Others stay set for a later update.
  for (const TransitionCondition& c : t.conditions) {
    if (c.mode == ConditionMode::Trigger) values[static_cast<size_t>(c.parameter)].b = false;  // used up
  }
  // The offset is a fraction of the destination's length: 0.25 of a 2 s state starts at 0.5 s.
  const Playing next{t.to, static_cast<double>(t.offset) * asset->StateLength(t.to), true};
  if (t.duration <= 0) {
    current = next;
    blending = false;
    sourceFrozen = false;
    return;
  }
  if (blending) {
    // Interrupting a blend: blend on from the pose shown last, rather than jump.
    frozenPose = pose;
    sourceFrozen = true;
  } else {
    // Copies the playback with its time, so the old state keeps moving while it fades out.
    source = current;
    sourceFrozen = false;
  }
  current = next;
  blending = true;
  blendElapsed = 0;
  blendDuration = t.duration;
}

void Animator::EvaluateState(const Playing& playing, std::vector<Quat>& out) const {
  // Starting from the rest pose returns bones without a track in this clip to rest, instead of
  // leaving them where another state put them.
  out = restPose;  // same size: copies in place
  const AnimationClip* clip = asset->ClipOf(playing.state);
  if (!clip) return;
  const float t = clip->ClipTime(playing.time, asset->States()[static_cast<size_t>(playing.state)].loop);
  // `track.bone` is used unchecked as an index, so the controller must be linked before it is
  // played.
  for (const BoneTrack& track : clip->tracks) out[static_cast<size_t>(track.bone)] = clip->Sample(track, t);
}

// The destination is evaluated into `pose`, then blended in place: at 0.05 s of a 0.2 s blend, w
// is 0.25 and each bone is a quarter of the way from the source. The result is kept because
// StartTransition freezes it when a blend is interrupted.
void Animator::WritePose() {
  EvaluateState(current, pose);
  if (blending) {
    const float w = blendDuration > 0 ? Clamp01(blendElapsed / blendDuration) : 1.0f;
    if (!sourceFrozen) EvaluateState(source, sourcePose);
    const std::vector<Quat>& from = sourceFrozen ? frozenPose : sourcePose;
    for (size_t b = 0; b < pose.size(); ++b) pose[b] = glm::slerp(from[b], pose[b], w);
  }
  for (size_t b = 0; b < pose.size(); ++b) {
    if (Transform* bone = boneTransforms[b].Get()) bone->SetLocalRotation(pose[b]);
  }
}

void Animator::Advance(float deltaSeconds) {
  if (!asset) return;
  // Queued events are raw pointers into this controller's clips, so it must live until
  // DispatchEvents returns.
  const std::shared_ptr<const AnimatorController> keep = asset;  // events may swap the controller
  float dt = deltaSeconds * speed;
  // Written as a negation so that NaN also becomes 0. A paused update still tests transitions and
  // writes the pose.
  if (!(dt > 0)) dt = 0;
  queuedEvents.clear();

  // Must be read before AdvanceState moves the time, or no exit time would ever appear crossed.
  const double previousNormalized = NormalizedOf(current);
  Vec3 rootDelta(0);
  float weight = 1;
  if (blending) {
    // The blend runs on the Animator's speed but not on state speeds: 0.02 s at speed 2 adds 0.04
    // s, a weight of 0.2 in a 0.2 s blend. The two states share root motion as 0.8 and 0.2.
    blendElapsed += dt;
    weight = blendDuration > 0 ? Clamp01(blendElapsed / blendDuration) : 1.0f;
    if (!sourceFrozen) AdvanceState(source, dt, 1 - weight, rootDelta);
  }
  AdvanceState(current, dt, weight, rootDelta);
  // Ends the blend before transitions are tested, so one starting in this same update blends from
  // the live state and not from a frozen pose.
  if (blending && weight >= 1) {
    blending = false;
    sourceFrozen = false;
  }

  CheckTransitions(previousNormalized);
  WritePose();
  // The delta is in the root's own axes, so the object's rotation turns it into the space of its
  // position.
  if (applyRootMotion && rootDelta != Vec3(0)) {
    Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Rotation() * rootDelta);
  }
  // Comes last, so handlers see the new state, pose and position, and may call Play or swap the
  // controller.
  DispatchEvents();
}

void Animator::DispatchEvents() {
  GameObject& object = GetGameObject();
  // The size is read again each time round: a handler that swaps the controller empties the queue,
  // which ends the loop.
  for (size_t i = 0; i < queuedEvents.size(); ++i) {
    // A handler may switch this Animator off: what is left of the update then fires nothing.
    if (!Enabled() || !object.ActiveInHierarchy()) break;
    const AnimationEvent& e = *queuedEvents[i].event;
    bool received = false;
    // Covers every component of the object, this Animator included, so a clip event can set a
    // trigger on the Animator playing it.
    const auto& components = object.Components();
    for (size_t c = 0; c < components.size(); ++c) {  // handlers may add components
      Component& target = *components[c];
      const OperationInfo* op = Registry::FindOperation(target, e.operation);
      if (!op) continue;
      received = true;
      // An operation without an argument accepts any event and ignores what it carries.
      if (op->argument == ArgumentKind::None || op->Accepts(e.argument.kind)) {
        // The handler may clear the controller, which is why `asset` is tested again before each
        // notice.
        op->Invoke(target, e.argument);
      } else if (asset && asset->FirstNotice(Notice::MissingOperation, e.operation)) {
        Log::Error("animation event \"" + e.operation + "\" on \"" + object.Name() + "\" passes " +
                   ArgumentKindName(e.argument.kind) + ", but " + Registry::TypeNameOf(target) + "." + e.operation +
                   " takes " + ArgumentKindName(op->argument));
      }
    }
    if (!received && asset && asset->FirstNotice(Notice::MissingOperation, e.operation)) {
      Log::Error("animation event \"" + e.operation + "\": no component on \"" + object.Name() +
                 "\" has that operation");
    }
  }
  queuedEvents.clear();
}

// Events find operations by these strings, so renaming one breaks the clips that use it. "Play" is
// bound to PlayFromStart because an event carries a single argument.
REGISTER_COMPONENT(Animator) {
  type.Field("controller", &Animator::controller)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Field("speed", &Animator::speed)
      .Operation("SetTrigger", &Animator::SetTrigger)
      .Operation("ResetTrigger", &Animator::ResetTrigger)
      .Operation("Play", &Animator::PlayFromStart)
      .Operation("SetApplyRootMotion", &Animator::SetApplyRootMotion);
}

}  // namespace dash
