/*
 * Turns a JSON description of an animation state machine into a controller whose states,
 * transitions, conditions and tracks refer to each other by index. FromText parses text and hands
 * it to Read, which works in dependency order: parameters and clips, then the states that name
 * them, then the transitions that join states and test parameters, and last the bone table.
 * Problems are gathered in one DataReader while reading goes on. Afterwards the lookups only read,
 * and FirstNotice alone still changes state.
 */
#include "engine/anim/animator_controller.h"

#include <nlohmann/json.hpp>

#include "engine/anim/anim_reader.h"
#include "engine/data/field_codec.h"

namespace dash {

using json = nlohmann::json;
using anim::At;
using anim::DataReader;

const char* ParameterTypeName(ParameterType type) {
  switch (type) {
    case ParameterType::Bool: return "bool";
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "int";
    case ParameterType::Trigger: return "trigger";
  }
  return "?";
}

namespace {

struct ModeName {
  const char* name;
  ConditionMode mode;
};
constexpr ModeName kModes[] = {{"true", ConditionMode::True},       {"false", ConditionMode::False},
                               {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
                               {"equals", ConditionMode::Equals},   {"notEquals", ConditionMode::NotEquals},
                               {"trigger", ConditionMode::Trigger}};

// Read uses this to reject pairs such as "less" on a bool. ModesFor words the same rules for the
// error message, so the two have to change together.
bool ModeFits(ConditionMode mode, ParameterType type) {
  switch (type) {
    case ParameterType::Bool: return mode == ConditionMode::True || mode == ConditionMode::False;
    case ParameterType::Trigger: return mode == ConditionMode::Trigger;
    case ParameterType::Float:
    case ParameterType::Int:
      return mode == ConditionMode::Greater || mode == ConditionMode::Less || mode == ConditionMode::Equals ||
             mode == ConditionMode::NotEquals;
  }
  return false;
}

const char* ModesFor(ParameterType type) {
  switch (type) {
    case ParameterType::Bool: return "\"true\" or \"false\"";
    case ParameterType::Trigger: return "\"trigger\"";
    default: return "\"greater\", \"less\", \"equals\" or \"notEquals\" with a \"threshold\"";
  }
}

}  // namespace

// Reading continues past a broken item so that one call can report several mistakes. Such items
// are skipped or stored half-filled, and c is returned only if the reader recorded no failure. The
// sections cannot be reordered, because cross-references are looked up in lists that earlier
// sections have completed.
std::shared_ptr<AnimatorController> AnimatorController::Read(const json& data, const std::string& fileName,
                                                             const ReadFile& readFile, std::string& error) {
  auto c = std::make_shared<AnimatorController>();
  c->file = fileName;
  DataReader reader(fileName);
  if (!data.is_object()) {
    reader.Fail("a controller is an object with \"parameters\", \"clips\", \"states\", \"transitions\", got " +
                JsonKindName(data));
    error = reader.Errors();
    return nullptr;
  }
  reader.CheckKeys(data, {"defaultState", "parameters", "clips", "states", "transitions"});

  // Parameters.
  if (auto list = data.find("parameters"); list != data.end()) {
    At at(reader, std::string_view("parameters"));
    if (!list->is_array()) reader.Fail("expected a list of {\"name\", \"type\", \"default\"}, got " + JsonKindName(*list));
    // Fail records the problem and returns, so the loop tests is_array itself. Without that, a
    // number given as "parameters" would be indexed as a list.
    for (size_t i = 0; list->is_array() && i < list->size(); ++i) {
      At item(reader, i);
      const json& p = (*list)[i];
      if (!p.is_object()) {
        reader.Fail("expected {\"name\", \"type\", \"default\"}, got " + JsonKindName(p));
        continue;
      }
      reader.CheckKeys(p, {"name", "type", "default"});
      AnimatorParameter param;
      if (!reader.String(p, "name", param.name) || param.name.empty()) reader.Fail("a parameter needs a \"name\"");
      std::string type;
      reader.String(p, "type", type);
      if (type == "bool") {
        param.type = ParameterType::Bool;
        reader.Bool(p, "default", param.defaultBool);
      } else if (type == "float") {
        param.type = ParameterType::Float;
        reader.Number(p, "default", param.defaultFloat);
      } else if (type == "int") {
        param.type = ParameterType::Int;
        reader.Integer(p, "default", param.defaultInt);
      } else if (type == "trigger") {
        param.type = ParameterType::Trigger;
        if (p.contains("default")) {
          At d(reader, std::string_view("default"));
          reader.Fail("a trigger has no default (it starts unset)");
        }
      } else {
        At t(reader, std::string_view("type"));
        reader.Fail("a parameter's type is \"bool\", \"float\", \"int\" or \"trigger\", got \"" + type + "\"");
      }
      if (!param.name.empty() && c->FindParameter(param.name) >= 0) {
        reader.Fail("a second parameter named \"" + param.name + "\"");
      }
      // Stored even when faulty, so that states and conditions naming it do not add reports of a
      // missing parameter. With an unknown type it counts as a bool, the default of
      // AnimatorParameter.
      c->parameters.push_back(std::move(param));
    }
  }

  // Clips: inline objects, or paths of clip files.
  std::vector<std::string> clipNames;
  if (auto list = data.find("clips"); list != data.end()) {
    At at(reader, std::string_view("clips"));
    if (!list->is_object()) reader.Fail("expected {\"clip name\": {clip} or \"clip file\", ...}, got " + JsonKindName(*list));
    // nlohmann::json keeps object members sorted by key, so clip indices follow the names and not
    // the order in the file: "walk" written before "idle" still gives idle 0 and walk 1.
    for (auto it = list->begin(); list->is_object() && it != list->end(); ++it) {
      At item(reader, std::string_view(it.key()));
      if (it.value().is_string()) {
        const std::string path = it.value().get<std::string>();
        std::string fileError;
        const json* clipData = readFile ? readFile(path, fileError) : nullptr;
        if (!clipData) {
          reader.Fail(readFile ? fileError : "clip files cannot be read here (\"" + path + "\"); write the clip inline");
          continue;
        }
        // A clip file gets a reader under its own path, separate from the controller's. Take hands
        // its result to the main reader, whose Failed() decides whether the controller is
        // returned.
        DataReader clipReader(path);
        c->clips.push_back(AnimationClip::Read(*clipData, it.key(), clipReader));
        reader.Take(clipReader);
      } else {
        c->clips.push_back(AnimationClip::Read(it.value(), it.key(), reader));
      }
      // Pushed in step with c->clips, and skipped with it by the continue above, so position k in
      // clipNames is clip k of the controller.
      clipNames.push_back(it.key());
    }
  }

  // States.
  auto list = data.find("states");
  if (list == data.end() || !list->is_array() || list->empty()) {
    reader.Fail("a controller needs \"states\": a non-empty list of {\"name\", \"clip\", \"speed\", \"loop\"}");
  } else {
    At at(reader, std::string_view("states"));
    for (size_t i = 0; i < list->size(); ++i) {
      At item(reader, i);
      const json& s = (*list)[i];
      if (!s.is_object()) {
        reader.Fail("expected {\"name\", \"clip\", \"speed\", \"speedParameter\", \"loop\"}, got " + JsonKindName(s));
        continue;
      }
      reader.CheckKeys(s, {"name", "clip", "speed", "speedParameter", "loop"});
      AnimatorState state;
      if (!reader.String(s, "name", state.name) || state.name.empty()) reader.Fail("a state needs a \"name\"");
      // A state of that name could not own transitions, because "from" with this text is taken as
      // any state before the states are searched.
      if (state.name == kAnyStateName) reader.Fail("\"Any State\" names the source of any-state transitions, not a state");
      if (!state.name.empty() && c->FindState(state.name) >= 0) reader.Fail("a second state named \"" + state.name + "\"");
      std::string clipName;
      if (reader.String(s, "clip", clipName) && !clipName.empty()) {
        for (size_t k = 0; k < clipNames.size(); ++k) {
          if (clipNames[k] == clipName) state.clip = static_cast<int>(k);
        }
        if (state.clip < 0) {
          At a(reader, std::string_view("clip"));
          reader.Fail("no clip named \"" + clipName + "\" in \"clips\"");
        }
      }
      reader.Number(s, "speed", state.speed);
      reader.Bool(s, "loop", state.loop);
      std::string speedParameter;
      if (reader.String(s, "speedParameter", speedParameter) && !speedParameter.empty()) {
        At a(reader, std::string_view("speedParameter"));
        // The -1 for an unknown name is also the mark for no speed parameter, so the type is
        // looked up only in the else branch, where the index is valid.
        state.speedParameter = c->FindParameter(speedParameter);
        if (state.speedParameter < 0) {
          reader.Fail("no parameter named \"" + speedParameter + "\"");
        } else if (const ParameterType t = c->parameters[static_cast<size_t>(state.speedParameter)].type;
                   t != ParameterType::Float && t != ParameterType::Int) {
          reader.Fail("the speed multiplier \"" + speedParameter + "\" is a " + ParameterTypeName(t) +
                      "; it must be a float or an int");
          state.speedParameter = -1;
        }
      }
      c->states.push_back(std::move(state));
    }
  }

  // Without this key defaultState keeps its initial 0, the first state in the list.
  if (std::string name; reader.String(data, "defaultState", name)) {
    c->defaultState = c->FindState(name);
    if (c->defaultState < 0) {
      At at(reader, std::string_view("defaultState"));
      reader.Fail("no state named \"" + name + "\"");
      c->defaultState = 0;
    }
  }

  // Transitions.
  if (auto tlist = data.find("transitions"); tlist != data.end()) {
    At at(reader, std::string_view("transitions"));
    if (!tlist->is_array()) reader.Fail("expected a list of transitions, got " + JsonKindName(*tlist));
    for (size_t i = 0; tlist->is_array() && i < tlist->size(); ++i) {
      At item(reader, i);
      const json& t = (*tlist)[i];
      if (!t.is_object()) {
        reader.Fail("expected {\"from\", \"to\", \"conditions\", \"exitTime\", \"duration\"}, got " + JsonKindName(t));
        continue;
      }
      reader.CheckKeys(t, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
      AnimatorTransition tr;
      std::string from, to;
      if (!reader.String(t, "from", from)) reader.Fail("a transition needs \"from\": a state name or \"Any State\"");
      if (!reader.String(t, "to", to)) reader.Fail("a transition needs \"to\": a state name");
      bool fromOk = true;
      if (from != kAnyStateName) {
        // FindState returns -1 for an unknown name, and kAnyState is -1 too. fromOk tells the two
        // apart; without it a misspelt source would be filed as a transition from any state.
        tr.from = c->FindState(from);
        if (tr.from < 0 && t.contains("from") && t["from"].is_string()) {
          At f(reader, std::string_view("from"));
          reader.Fail("no state named \"" + from + "\"");
        }
        fromOk = tr.from >= 0;
      }
      tr.to = c->FindState(to);
      if (tr.to < 0 && t.contains("to") && t["to"].is_string()) {
        At f(reader, std::string_view("to"));
        reader.Fail("no state named \"" + to + "\"");
      }
      // The return value tells a written exitTime of 0 from an absent one; tr.exitTime is 0 in
      // both cases.
      tr.hasExitTime = reader.Number(t, "exitTime", tr.exitTime);
      reader.Number(t, "duration", tr.duration);
      reader.Number(t, "offset", tr.offset);
      reader.Bool(t, "canTransitionToSelf", tr.canTransitionToSelf);
      // exitTime may run over several passes of the source state, so 2.5 is accepted; offset is a
      // point within one pass, so 1.2 is refused.
      if (tr.exitTime < 0) reader.Fail("\"exitTime\" is a normalized time, 0 or more");
      if (tr.duration < 0) reader.Fail("\"duration\" is seconds, 0 or more");
      if (tr.offset < 0 || tr.offset > 1) reader.Fail("\"offset\" is a normalized time from 0 to 1");
      if (auto conds = t.find("conditions"); conds != t.end()) {
        At cs(reader, std::string_view("conditions"));
        if (!conds->is_array()) reader.Fail("expected a list of {\"parameter\", \"mode\", \"threshold\"}, got " + JsonKindName(*conds));
        for (size_t k = 0; conds->is_array() && k < conds->size(); ++k) {
          At ci(reader, k);
          const json& cj = (*conds)[k];
          if (!cj.is_object()) {
            reader.Fail("expected {\"parameter\", \"mode\", \"threshold\"}, got " + JsonKindName(cj));
            continue;
          }
          reader.CheckKeys(cj, {"parameter", "mode", "threshold"});
          TransitionCondition cond;
          std::string param;
          if (!reader.String(cj, "parameter", param)) {
            reader.Fail("a condition needs the \"parameter\" it tests");
            continue;
          }
          cond.parameter = c->FindParameter(param);
          if (cond.parameter < 0) {
            reader.Fail("no parameter named \"" + param + "\" (names are case-sensitive)");
            continue;
          }
          const ParameterType type = c->parameters[static_cast<size_t>(cond.parameter)].type;
          std::string mode;
          // The mode may be left out for a trigger, which gets Trigger, and for a bool, which gets
          // True. A float or int is refused without one.
          if (reader.String(cj, "mode", mode)) {
            bool known = false;
            for (const ModeName& m : kModes) {
              if (mode == m.name) {
                cond.mode = m.mode;
                known = true;
              }
            }
            // known is tested first: for an unlisted word cond.mode still holds its default True,
            // which would pass ModeFits on a bool.
            if (!known || !ModeFits(cond.mode, type)) {
              At m(reader, std::string_view("mode"));
              reader.Fail("\"" + param + "\" is a " + ParameterTypeName(type) + ": its mode is " + ModesFor(type) +
                          ", not \"" + mode + "\"");
            }
          } else if (type == ParameterType::Trigger) {
            cond.mode = ConditionMode::Trigger;
          } else if (type == ParameterType::Bool) {
            cond.mode = ConditionMode::True;
          } else {
            reader.Fail("\"" + param + "\" is a " + ParameterTypeName(type) + ": the condition needs a \"mode\", " + ModesFor(type));
          }
          const bool numeric = type == ParameterType::Float || type == ParameterType::Int;
          if (!reader.Number(cj, "threshold", cond.threshold) && numeric) {
            reader.Fail("a condition on the " + std::string(ParameterTypeName(type)) + " \"" + param + "\" needs a \"threshold\"");
          }
          tr.conditions.push_back(cond);
        }
      }
      if (tr.conditions.empty() && !tr.hasExitTime) {
        reader.Fail("a transition without conditions needs an \"exitTime\" (it would fire at once, every update)");
      }
      // With unresolved ends gone, a tr.from of -1 below can only mean any state, and tr.to is a
      // valid index.
      if (!fromOk || tr.to < 0) continue;
      // This is the place the transition takes at the push_back below, so nothing may be added in
      // between. With two stored, the third gets index 2, and its source's list receives that 2.
      const int index = static_cast<int>(c->transitions.size());
      if (tr.from == AnimatorTransition::kAnyState) {
        c->anyStateTransitions.push_back(index);
      } else {
        c->states[static_cast<size_t>(tr.from)].transitions.push_back(index);
      }
      c->transitions.push_back(std::move(tr));
    }
  }

  // The bone table: every bone some clip animates, in order of first appearance.
  for (AnimationClip& clip : c->clips) {
    for (BoneTrack& track : clip.tracks) {
      // The scan stops once track.bone is set, and a bone not found is appended. Tracks hips and
      // arm in one clip, then arm and leg in the next, give the table hips, arm, leg and the
      // indices 0, 1, 1, 2.
      for (size_t b = 0; b < c->bones.size() && track.bone < 0; ++b) {
        if (c->bones[b] == track.boneName) track.bone = static_cast<int>(b);
      }
      if (track.bone < 0) {
        track.bone = static_cast<int>(c->bones.size());
        c->bones.push_back(track.boneName);
      }
    }
  }

  if (reader.Failed()) {
    error = reader.Errors();
    return nullptr;
  }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromText(std::string_view text, const std::string& fileName,
                                                                 std::string& error) {
  // The arguments after the text mean no callback, no exceptions and comments allowed. With
  // exceptions off, bad input comes back as a discarded value, which is tested next.
  const json data = json::parse(text.begin(), text.end(), nullptr, false, true);
  if (data.is_discarded()) {
    error = fileName + ": not valid JSON";
    return nullptr;
  }
  return Read(data, fileName, {}, error);
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Tries the full name first, then strips the layer prefix and searches again. For "Base
// Layer.Running" the first 10 characters match kBaseLayer, the next is a dot, and the call repeats
// with "Running". The length test demands at least one character after the dot, so a bare "Base
// Layer." is not stripped.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  if (name.size() > kBaseLayer.size() + 1 && name.substr(0, kBaseLayer.size()) == kBaseLayer &&
      name[kBaseLayer.size()] == '.') {
    return FindState(name.substr(kBaseLayer.size() + 1));
  }
  return -1;
}

// The pointer refers into the controller's own clips and must not outlive it. Null means either an
// index outside the states or a state without motion.
const AnimationClip* AnimatorController::ClipOf(int state) const {
  if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
  const int clip = states[static_cast<size_t>(state)].clip;
  return clip < 0 ? nullptr : &clips[static_cast<size_t>(clip)];
}

// An index outside the states also gives 1, since ClipOf returns null for it.
float AnimatorController::StateLength(int state) const {
  const AnimationClip* clip = ClipOf(state);
  return clip ? clip->length : 1.0f;
}

// Can be const because notices is mutable. The record belongs to the controller, so Animators
// sharing it report a name once between them. kind must not be Count, which is the array's size
// and not a slot.
bool AnimatorController::FirstNotice(Notice kind, std::string_view name) const {
  auto& seen = notices[static_cast<size_t>(kind)];
  if (seen.find(name) != seen.end()) return false;
  seen.emplace(name);
  return true;
}

}  // namespace dash
