// An animation clip: keyframed local rotations of named bones, an optional root-motion curve
// (position of the character's root in its own axes, metres) and events at clip times.
// Rotations are interpolated as quaternions (slerp); before the first key and after the last a
// track holds its end value. Keys and events are kept sorted by time, and every time lies in
// [0, length], which is what the event windows below rely on.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace dash {

namespace anim {
class DataReader;
}

struct RotationKey {
  float time = 0;  // seconds
  Quat rotation{1, 0, 0, 0};
};

struct BoneTrack {
  std::string boneName;
  int bone = -1;  // index in the controller's bone table, set when the controller is linked
  std::vector<RotationKey> keys;
};

struct PositionKey {
  float time = 0;  // seconds
  Vec3 position{0};
};

// A call made when playback passes `time`: the operation `operation` on every component of the
// animated object that has it, with the optional argument.
struct AnimationEvent {
  float time = 0;  // seconds
  std::string operation;
  Argument argument;
};

class AnimationClip {
 public:
  std::string name;
  float length = 1;  // seconds, > 0
  std::vector<BoneTrack> tracks;
  std::vector<PositionKey> rootMotion;  // empty: the clip does not move the root
  std::vector<AnimationEvent> events;

  static constexpr float kMinimumLength = 1.0f / 1000;

  // Reads a clip object (see docs/engine/animation.md); errors go to `reader`.
  static AnimationClip Read(const nlohmann::json& data, std::string name, anim::DataReader& reader);

  // Time inside the clip for a state that has played `stateTime` seconds.
  float ClipTime(double stateTime, bool loop) const;
  Quat Sample(const BoneTrack& track, float clipTime) const;
  Vec3 SampleRoot(float clipTime) const;
  // How far the root moves while the state plays from `from` to `to` (seconds of state time,
  // from <= to), across loop wraps.
  Vec3 RootDelta(double from, double to, bool loop) const;

  // Calls `fire(event)` for every event passed while the state plays from `from` to `to`, in order:
  // window (from, to], or [from, to] when `includeFrom` (the first update of a state). A looping
  // state fires each event once per pass, also when one update spans several passes.
  template <class F>
  void ForEachEvent(double from, double to, bool includeFrom, bool loop, F&& fire) const;

 private:
  // Loop passes one update may span before the rest are skipped (a tiny clip at a huge speed).
  static constexpr int kMaximumPasses = 64;
};

template <class F>
void AnimationClip::ForEachEvent(double from, double to, bool includeFrom, bool loop, F&& fire) const {
  if (events.empty() || to < from) return;
  auto inWindow = [&](double t) { return (includeFrom ? t >= from : t > from) && t <= to; };
  if (!loop) {
    for (const AnimationEvent& e : events) {
      if (inWindow(e.time)) fire(e);
    }
    return;
  }
  const double L = length;
  double firstPass = std::floor(from / L);
  const double lastPass = std::floor(to / L);
  // An event at the very end of a pass coincides with the start of the next one: look one pass back
  // so that an end event landing exactly on `from` is not lost when the window includes it.
  if (includeFrom && firstPass > 0) firstPass -= 1;
  if (lastPass - firstPass > kMaximumPasses) firstPass = lastPass - kMaximumPasses;
  for (double pass = firstPass; pass <= lastPass; pass += 1) {
    for (const AnimationEvent& e : events) {
      if (inWindow(pass * L + e.time)) fire(e);
    }
  }
}

}  // namespace dash
