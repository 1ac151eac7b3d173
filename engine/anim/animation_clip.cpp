/*
 * Turns a clip's JSON into sorted rotation tracks, root-motion keys and events, then answers where
 * the bones and the root are at a given time. Reading reports problems to the DataReader and
 * carries on with fallback values, so one pass can collect several errors. Its order matters:
 * bones and root motion come first because their latest key supplies the default length, and the
 * range checks and events need that length. In playback, ClipTime maps growing state time into the
 * clip, Sample and SampleRoot interpolate there, and RootDelta combines root samples across loop
 * wraps.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_reader.h"
#include "engine/data/field_codec.h"

namespace dash {

using json = nlohmann::json;
using anim::At;
using anim::DataReader;

namespace {

// Reads one rotation key. After an error the key is still returned, with the identity rotation and
// time 0 wherever nothing could be read, and the caller adds it to the track all the same.
RotationKey ReadRotationKey(const json& key, DataReader& reader) {
  RotationKey out;
  if (!key.is_object()) {
    reader.Fail("expected a key {\"t\": seconds, \"euler\": [x, y, z]} or {\"t\", \"quat\": [x, y, z, w]}, got " +
                JsonKindName(key));
    return out;
  }
  reader.CheckKeys(key, {"t", "euler", "quat"});
  if (!reader.Number(key, "t", out.time)) reader.Fail("a key needs its time \"t\" (seconds)");
  float e[3];
  float q[4];
  const bool hasEuler = key.contains("euler");
  const bool hasQuat = key.contains("quat");
  // Equal flags mean that both forms are present or neither is; either way the rotation stays
  // identity.
  if (hasEuler == hasQuat) {
    reader.Fail("a key has either \"euler\" (degrees) or \"quat\" ([x, y, z, w])");
  } else if (hasEuler) {
    if (reader.Floats(key, "euler", e, 3)) out.rotation = QuatFromEuler(Vec3(e[0], e[1], e[2]));
  } else if (reader.Floats(key, "quat", q, 4)) {
    // The file puts w last while the Quat constructor takes it first, so [0, 0, 0, 1] becomes
    // Quat(1, 0, 0, 0), the identity.
    const Quat raw(q[3], q[0], q[1], q[2]);
    // A quaternion this short has no usable direction to normalize. Others are scaled to unit
    // length, which slerp in Sample expects, so the file may hold rounded values.
    if (glm::length(raw) < 1e-6f) {
      At at(reader, std::string_view("quat"));
      reader.Fail("a rotation quaternion cannot be zero");
    } else {
      out.rotation = glm::normalize(raw);
    }
  }
  return out;
}

// Converts an event's "arg" by its JSON type. A null gives a default Argument without an error,
// the same as leaving "arg" out.
Argument ReadEventArgument(const json& v, DataReader& reader) {
  Argument a;
  // Integers must be tested first because is_number is true for them as well. An integer fills
  // both number fields: 7 gives intValue 7 and floatValue 7.0, while 7.5 sets floatValue alone.
  if (v.is_number_integer()) {
    if (const std::string error = NumberToInt(v, a.intValue); !error.empty()) reader.Fail(error);
    a.kind = ArgumentKind::Int;
    a.floatValue = static_cast<float>(a.intValue);
  } else if (v.is_number()) {
    if (const std::string error = NumberToFloat(v, a.floatValue); !error.empty()) reader.Fail(error);
    a.kind = ArgumentKind::Float;
  } else if (v.is_string()) {
    a.kind = ArgumentKind::String;
    a.stringValue = v.get<std::string>();
  } else if (v.is_boolean()) {
    a.kind = ArgumentKind::Bool;
    a.boolValue = v.get<bool>();
  } else if (!v.is_null()) {
    reader.Fail("an event argument is an int, a float, a string or a bool, got " + JsonKindName(v));
  }
  return a;
}

}  // namespace

AnimationClip AnimationClip::Read(const json& data, std::string name, DataReader& reader) {
  AnimationClip clip;
  clip.name = std::move(name);
  if (!data.is_object()) {
    reader.Fail("a clip is an object with \"length\", \"bones\", \"rootMotion\", \"events\", got " + JsonKindName(data));
    return clip;
  }
  reader.CheckKeys(data, {"length", "bones", "rootMotion", "events"});
  // Latest key time seen in the bones and the root motion; it becomes the length of a clip that
  // gives none. Event times do not count towards it.
  float lastKey = 0;

  if (auto bones = data.find("bones"); bones != data.end()) {
    At at(reader, std::string_view("bones"));
    if (!bones->is_object()) reader.Fail("expected {\"bone name\": [keys], ...}, got " + JsonKindName(*bones));
    for (auto it = bones->begin(); bones->is_object() && it != bones->end(); ++it) {
      At bone(reader, std::string_view(it.key()));
      // Empty lists are refused here, so each track that reaches the clip has at least one key.
      if (!it.value().is_array() || it.value().empty()) {
        reader.Fail("expected a non-empty list of keys, got " + JsonKindName(it.value()));
        continue;
      }
      BoneTrack track;
      track.boneName = it.key();
      for (size_t i = 0; i < it.value().size(); ++i) {
        At key(reader, i);
        track.keys.push_back(ReadRotationKey(it.value()[i], reader));
        lastKey = std::max(lastKey, track.keys.back().time);
      }
      // Sampling uses a binary search and needs keys in time order. The sort is stable, so keys
      // with equal times keep their file order and form a jump: the value runs up to the first one
      // and continues from the last.
      std::stable_sort(track.keys.begin(), track.keys.end(),
                       [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
      clip.tracks.push_back(std::move(track));
    }
  }

  if (auto root = data.find("rootMotion"); root != data.end()) {
    At at(reader, std::string_view("rootMotion"));
    if (!root->is_array()) reader.Fail("expected a list of {\"t\", \"position\"} keys, got " + JsonKindName(*root));
    // The is_array test comes first in the condition, so a value of the wrong type is reported
    // once above and the loop body never runs.
    for (size_t i = 0; root->is_array() && i < root->size(); ++i) {
      At key(reader, i);
      const json& k = (*root)[i];
      PositionKey out;
      if (!k.is_object()) {
        reader.Fail("expected {\"t\": seconds, \"position\": [x, y, z]}, got " + JsonKindName(k));
        continue;
      }
      reader.CheckKeys(k, {"t", "position"});
      if (!reader.Number(k, "t", out.time)) reader.Fail("a key needs its time \"t\" (seconds)");
      if (!reader.Floats(k, "position", &out.position.x, 3)) reader.Fail("a key needs \"position\": [x, y, z]");
      lastKey = std::max(lastKey, out.time);
      clip.rootMotion.push_back(out);
    }
    std::stable_sort(clip.rootMotion.begin(), clip.rootMotion.end(),
                     [](const PositionKey& a, const PositionKey& b) { return a.time < b.time; });
  }

  // Without "length" the clip ends at its last key: keys at 0 and 0.8 give 0.8 s.
  float length = lastKey;
  const bool hasLength = reader.Number(data, "length", length);
  if (length < kMinimumLength) {
    At at(reader, std::string_view("length"));
    char text[96];
    std::snprintf(text, sizeof text, "a clip's length is at least %g s, got %g", static_cast<double>(kMinimumLength),
                  static_cast<double>(length));
    reader.Fail(hasLength ? text : "the clip has no \"length\" and no key after time 0");
    // After the error a usable length is still needed: ClipTime and RootDelta divide by it, and
    // the checks below compare against it.
    length = 1;
  }
  clip.length = length;
  for (const BoneTrack& track : clip.tracks) {
    for (const RotationKey& key : track.keys) {
      // The small tolerance lets through rounding in the file: with length 1 a key at 1.00005
      // passes and one at 1.001 is reported. The break limits the report to one message per track.
      if (key.time < 0 || key.time > length + 1e-4f) {
        At at(reader, std::string_view("bones"));
        At bone(reader, std::string_view(track.boneName));
        reader.Fail("key time " + std::to_string(key.time) + " lies outside the clip (0 to " + std::to_string(length) + " s)");
        break;
      }
    }
  }
  for (const PositionKey& key : clip.rootMotion) {
    if (key.time < 0 || key.time > length + 1e-4f) {
      At at(reader, std::string_view("rootMotion"));
      reader.Fail("key time " + std::to_string(key.time) + " lies outside the clip (0 to " + std::to_string(length) + " s)");
      break;
    }
  }

  if (auto events = data.find("events"); events != data.end()) {
    At at(reader, std::string_view("events"));
    if (!events->is_array()) reader.Fail("expected a list of {\"t\", \"call\", \"arg\"}, got " + JsonKindName(*events));
    for (size_t i = 0; events->is_array() && i < events->size(); ++i) {
      At item(reader, i);
      const json& e = (*events)[i];
      if (!e.is_object()) {
        reader.Fail("expected {\"t\": seconds, \"call\": \"Operation\", \"arg\": value}, got " + JsonKindName(e));
        continue;
      }
      reader.CheckKeys(e, {"t", "call", "arg"});
      AnimationEvent event;
      if (!reader.Number(e, "t", event.time)) reader.Fail("an event needs its time \"t\" (seconds)");
      if (!reader.String(e, "call", event.operation) || event.operation.empty()) {
        reader.Fail("an event needs the operation to \"call\"");
      }
      if (event.time < 0 || event.time > length + 1e-4f) {
        reader.Fail("event time " + std::to_string(event.time) + " lies outside the clip (0 to " + std::to_string(length) + " s)");
      }
      // Pulls an event that passed by tolerance back onto the end, 1.00005 to 1 in a clip of 1 s.
      // ForEachEvent adds whole passes to this time, so a larger value would fall into the next
      // pass.
      event.time = std::clamp(event.time, 0.0f, length);
      if (auto arg = e.find("arg"); arg != e.end()) {
        At a(reader, std::string_view("arg"));
        event.argument = ReadEventArgument(*arg, reader);
      }
      clip.events.push_back(std::move(event));
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  return clip;
}

// A state that does not loop holds at the length, while a looping one wraps, so exactly one length
// gives 0 again. With length 2, state time 5 gives 1 when looping and 2 when not. The remainder is
// taken in double because state time keeps growing.
float AnimationClip::ClipTime(double stateTime, bool loop) const {
  if (stateTime <= 0) return 0;
  if (!loop) return stateTime >= length ? length : static_cast<float>(stateTime);
  const double wrapped = std::fmod(stateTime, static_cast<double>(length));
  return static_cast<float>(wrapped < 0 ? wrapped + length : wrapped);
}

Quat AnimationClip::Sample(const BoneTrack& track, float t) const {
  const auto& keys = track.keys;
  if (keys.empty()) return Quat(1, 0, 0, 0);
  if (t <= keys.front().time) return keys.front().rotation;
  if (t >= keys.back().time) return keys.back().rotation;
  // The early returns leave t strictly between the first and last key times, so upper_bound finds
  // neither begin nor end, and both next and next - 1 are valid. Among keys with equal times prev
  // is the last one.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const RotationKey& k) { return time < k.time; });
  const auto prev = next - 1;
  const float span = next->time - prev->time;
  const float f = span > 0 ? (t - prev->time) / span : 1.0f;
  return glm::slerp(prev->rotation, next->rotation, f);  // glm takes the shorter way round
}

// Works like Sample, with linear interpolation of positions; a clip without root motion gives
// zero.
Vec3 AnimationClip::SampleRoot(float t) const {
  const auto& keys = rootMotion;
  if (keys.empty()) return Vec3(0);
  if (t <= keys.front().time) return keys.front().position;
  if (t >= keys.back().time) return keys.back().position;
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const PositionKey& k) { return time < k.time; });
  const auto prev = next - 1;
  const float span = next->time - prev->time;
  const float f = span > 0 ? (t - prev->time) / span : 1.0f;
  return Lerp(prev->position, next->position, f);
}

Vec3 AnimationClip::RootDelta(double from, double to, bool loop) const {
  if (rootMotion.empty() || to <= from) return Vec3(0);
  // Both ends are clamped to the clip, so the root stops moving once the state has passed its end.
  if (!loop) return SampleRoot(ClipTime(to, false)) - SampleRoot(ClipTime(from, false));
  const double L = length;
  // Splits the looping span into the rest of the first pass, the whole passes between and the
  // start of the last pass. With length 2, from 1.5 to 6.5 gives passes 0 and 3, a = 1.5 and b =
  // 0.5: the last 0.5 s of pass 0, two full passes, and the first 0.5 s of pass 3.
  const double firstPass = std::floor(from / L);
  const double lastPass = std::floor(to / L);
  const float a = static_cast<float>(from - firstPass * L);
  const float b = static_cast<float>(to - lastPass * L);
  if (firstPass == lastPass) return SampleRoot(b) - SampleRoot(a);
  const Vec3 fullPass = SampleRoot(length) - SampleRoot(0);
  // The cap limits only the whole passes; the partial first and last ones still count in full.
  const double between = std::min(lastPass - firstPass - 1, static_cast<double>(kMaximumPasses));
  return (SampleRoot(length) - SampleRoot(a)) + fullPass * static_cast<float>(between) + (SampleRoot(b) - SampleRoot(0));
}

}  // namespace dash
