// Sound bound by level data: a component whose operations callback lists and animation events
// call by name ("SoundPlayer.PlaySound" with the clip's name), and which can sound by itself when
// its object is shown (a panel's jingle) or name the music to play while it is active. It plays
// through the engine's Audio module and does nothing without one. The names are those of the
// level folder's sound library.
//
//   {"type": "SoundPlayer", "playOnEnable": "win"}      a jingle each time the object is shown
//   {"type": "SoundPlayer", "music": "music_course"}    the music while the object is active
//   {"type": "SoundPlayer", "fill": "@Bar/Fill", "fullSound": "bar_full"}
//       with "SoundPlayer.PlayRising" "tap" in a button's clicks: the tap's pitch step follows the
//       bar's fill, and the first tap that finds the bar at `fullAt` plays `fullSound` instead.
//
// The music heard is that of the last active SoundPlayer with a `music`, in scene order: a level's
// interface names the course's loop on an object that is always there, and the splash, placed
// after it, its own while it is shown. With none, the music stops. The choice is made at frame
// step 3 among the players that have had Start, so that a panel shown at load and hidden by its
// scene's first Start calls (the splash of every level after the first) is never heard; while
// the only candidates have not started yet, the music playing goes on.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/tracked.h"

namespace dash {

class Image;

class SoundPlayer : public Component {
 public:
  std::string playOnEnable;  // an effect each time the object becomes active (empty: none)
  std::string music;         // the music loop while the object is active (empty: none)
  Ref<Image> fill;           // the bar whose fill chooses PlayRising's step
  std::string fullSound;     // PlayRising's sound once the bar is full
  float fullAt = 0.999f;     // the fill that counts as full

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  // Had Start: counts for the choice of music.
  bool Started() const { return started; }

  void PlaySound(const std::string& clip);
  void PlayRising(const std::string& series);

 private:
  bool fullPlayed = false;  // until the bar drops below fullAt again
  bool started = false;
};

}  // namespace dash
