/*
 * Passes sound requests from level data to the Audio module, which is looked up on each call and
 * may be absent. Music is not started here: showing, starting or hiding a player only tells Audio
 * to choose again.
 */
#include "engine/audio/sound_player.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/ui/image.h"

namespace dash {

void SoundPlayer::OnEnable() {
  Audio* audio = GetEngine().GetModule<Audio>();
  if (!audio) return;
  if (!music.empty()) audio->MusicSourcesChanged();
  if (!playOnEnable.empty()) audio->Play(playOnEnable);
}

void SoundPlayer::Start() {
  started = true;
  Audio* audio = GetEngine().GetModule<Audio>();
  // Told again because OnEnable may have come before `started` was set, when this player did not
  // count yet.
  if (audio && !music.empty()) audio->MusicSourcesChanged();
}

void SoundPlayer::OnDisable() {
  Audio* audio = GetEngine().GetModule<Audio>();
  if (audio && !music.empty()) audio->MusicSourcesChanged();
}

void SoundPlayer::PlaySound(const std::string& clip) {
  if (Audio* audio = GetEngine().GetModule<Audio>()) audio->Play(clip);
}

void SoundPlayer::PlayRising(const std::string& series) {
  Audio* audio = GetEngine().GetModule<Audio>();
  if (!audio) return;
  const float t = fill ? fill->FillAmount() : 0;
  // Rearms the full sound. With fullAt 0.999, a tap at 1.0 plays fullSound, the next at 1.0 plays
  // the top step, and a tap at 0.5 makes fullSound possible again.
  if (t < fullAt) fullPlayed = false;
  if (!fullSound.empty() && t >= fullAt && !fullPlayed) {
    fullPlayed = true;
    audio->Play(fullSound);
    return;
  }
  audio->PlayStep(series, t);
}

REGISTER_COMPONENT(SoundPlayer) {
  type.Field("playOnEnable", &SoundPlayer::playOnEnable)
      .Field("music", &SoundPlayer::music)
      .Field("fill", &SoundPlayer::fill)
      .Field("fullSound", &SoundPlayer::fullSound)
      .Field("fullAt", &SoundPlayer::fullAt, {0, 1})
      .Operation("PlaySound", &SoundPlayer::PlaySound)
      .Operation("PlayRising", &SoundPlayer::PlayRising);
}

}  // namespace dash
