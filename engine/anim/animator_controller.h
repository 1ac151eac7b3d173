// An animation controller: the shared, read-only description that Animators play. Parameters
// (bool, float, int, trigger) with defaults, states (clip, speed, speed-multiplier parameter, loop),
// transitions (from a state or from any state; conditions, exit time, blend duration) and the clips,
// with every name resolved to an index when the file is read. One controller is shared by all
// Animators that name its file; each Animator keeps its own parameter values and playback.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_clip.h"

namespace dash {

enum class ParameterType { Bool, Float, Int, Trigger };
const char* ParameterTypeName(ParameterType type);

struct AnimatorParameter {
  std::string name;  // case-sensitive: "Run" and "run" are two parameters
  ParameterType type = ParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { True, False, Greater, Less, Equals, NotEquals, Trigger };

struct TransitionCondition {
  int parameter = -1;
  ConditionMode mode = ConditionMode::True;
  float threshold = 0;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;    // normalized time of the source state
  float duration = 0;    // blend, seconds
  float offset = 0;      // normalized time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  int clip = -1;           // -1: no motion (a state of nominal length 1 s)
  float speed = 1;
  int speedParameter = -1; // float or int parameter multiplying the speed, or -1
  bool loop = false;
  std::vector<int> transitions;  // this state's own transitions, in file order
};

class AnimatorController {
 public:
  // The layer every state belongs to; "Base Layer.Running" names the state "Running".
  static constexpr std::string_view kBaseLayer = "Base Layer";
  // The "from" of a transition that may leave any state.
  static constexpr std::string_view kAnyStateName = "Any State";

  // Reads clip files named by path (relative to the levels folder); null with `error` on failure.
  using ReadFile = std::function<const nlohmann::json*(const std::string& path, std::string& error)>;

  // Reads a controller; null with every error (file and place) in `error`. `readFile` may be
  // empty when all clips are inline.
  static std::shared_ptr<AnimatorController> Read(const nlohmann::json& data, const std::string& file,
                                                  const ReadFile& readFile, std::string& error);
  // Parses JSON text (comments allowed) and reads it; for tests and tools.
  static std::shared_ptr<AnimatorController> FromText(std::string_view text, const std::string& file,
                                                      std::string& error);

  const std::string& File() const { return file; }
  const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
  const std::vector<AnimatorState>& States() const { return states; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions; }
  const std::vector<int>& AnyStateTransitions() const { return anyStateTransitions; }
  const std::vector<AnimationClip>& Clips() const { return clips; }
  // Every bone any clip animates; tracks refer to it by index.
  const std::vector<std::string>& Bones() const { return bones; }
  int DefaultState() const { return defaultState; }

  // Exact, case-sensitive lookups; -1 when absent. FindState also takes "Base Layer.<name>".
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
  const AnimationClip* ClipOf(int state) const;
  // Seconds of one pass of a state (its clip's length, or 1 without a clip).
  float StateLength(int state) const;

  // Problems found while playing (an unknown parameter, a missing operation) are logged once per
  // controller and name; these return true the first time a name is seen for a kind.
  enum class Notice { MissingParameter, WrongType, UnknownState, MissingOperation, MissingBone, Count };
  bool FirstNotice(Notice kind, std::string_view name) const;

 private:
  std::string file;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;
  std::vector<AnimationClip> clips;
  std::vector<std::string> bones;
  int defaultState = 0;
  mutable std::array<std::set<std::string, std::less<>>, static_cast<size_t>(Notice::Count)> notices;
};

}  // namespace dash
