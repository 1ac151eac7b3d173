// Sound: short effects on mixer channels and one music loop under them. Game code and level data
// name clips ("click", "splash"); the clip library is the level folder's `sounds/sounds.json`:
//
//   {"clips": {"click": {"file": "click.wav", "volume": 0.6},
//              "win":   {"file": "win.wav", "duck": true},
//              "music_course": {"file": "music_course.ogg", "music": true, "volume": 0.5}}}
//
// "volume" (0 to 1, default 1) scales the clip; "duck" lowers the music while the effect sounds;
// "music" marks a loop for PlayMusic. Every effect started and every music loop started writes a
// `sound` trace line {"name": ...}. A sound never changes game state, so the same seed and input
// give the same trace with a device, without one (headless runs, tests, replays) or muted.
//
// The device is an AudioOutput (the windowed program attaches the SDL2_mixer one,
// sdl_mixer_output.h); without it the module traces and plays nothing. Playing a clip looks its
// name up in a sorted table and hands a preloaded sample to the mixer: it allocates nothing (the
// trace line aside). Mixing happens on SDL's audio thread.
//
// The switches: the settings keys "music" and "sfx" (1 on, 0 off, missing: on) are read before
// every scene is entered and set live by the interface's toggle switches (SetMusicOn,
// SetEffectsOn). An effect started while effects are off is not started (no trace line); music
// chosen while music is off starts (and is traced) when it is switched on again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/module.h"

namespace dash {

class Engine;
class SoundPlayer;

// Where sound goes: the mixer device. Clips are loaded once, when the output is attached; their
// handles are small numbers chosen by the output.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Decodes a file into memory (an effect) or opens it for streaming (a music loop); -1 with the
  // reason in `error` when it cannot.
  virtual int Load(const std::string& path, bool music, std::string& error) = 0;
  // Length of a loaded effect, seconds (0 when unknown).
  virtual float Length(int handle) const = 0;
  // Starts an effect on a free channel at `volume` (0 to 1); with none free, the oldest is cut.
  virtual void PlayEffect(int handle, float volume) = 0;
  // Starts a music loop (replacing the one playing) at `volume`.
  virtual void PlayMusic(int handle, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  // Silences effects and music where they are (true) or lets them go on (false).
  virtual void SetPaused(bool paused) = 0;
};

class Audio : public EngineModule {
 public:
  static constexpr const char* kMusicKey = "music";
  static constexpr const char* kEffectsKey = "sfx";
  static constexpr const char* kLibraryFile = "sounds/sounds.json";
  // The music sinks to this share of its volume under a ducking effect, over kDuckSeconds.
  static constexpr float kDuckLevel = 0.35f;
  static constexpr float kDuckSeconds = 0.12f;

  struct Clip {
    std::string name;
    std::string file;  // relative to the level folder
    float volume = 1;
    bool duck = false;
    bool music = false;
    int handle = -1;   // in the attached output
    float length = 0;  // seconds, known once loaded
  };

  explicit Audio(Engine& engine);
  ~Audio() override;

  // Reads the clip library of a level folder. A folder without `sounds/sounds.json` has no sounds
  // (the engine's check levels and tests' courses); a broken one is an error in `error`, and the
  // module keeps no clips.
  bool LoadLibrary(const std::string& levelFolder, std::string& error);
  // From JSON text already read (tests); `file` names it in messages.
  bool ReadLibrary(std::string_view text, const std::string& file, std::string& error);
  const std::vector<Clip>& Clips() const { return clips; }
  const Clip* FindClip(std::string_view name) const;

  // Not owned; the output must outlive the module or be detached first (null). Attaching loads
  // every clip of the library into it; a clip that cannot be loaded is logged and stays silent.
  void SetOutput(AudioOutput* output);
  AudioOutput* Output() const { return output; }

  // Starts an effect. False (and one log line per unknown name) when there is no such effect;
  // also false, silently, while effects are off.
  bool Play(std::string_view clip);
  // Starts the step of a pitched series nearest `t` (0 to 1): "tap" with t 0.5 and clips "tap_1" to
  // "tap_8" plays "tap_5". The series is the clips `base`_1, `base`_2, ... that exist.
  bool PlayStep(std::string_view base, float t);
  // Chooses the music loop. The loop playing already goes on; another replaces it, starting at the
  // next frame's step 3, so that of the loops chosen during one frame (a scene's panels being
  // entered in file order) only the last is heard and traced.
  void PlayMusic(std::string_view loop);
  void StopMusic();
  // A SoundPlayer with music was shown or hidden: the music is chosen again at step 3
  // (sound_player.h says how).
  void MusicSourcesChanged() { sourcesChanged = true; }
  const std::string& CurrentMusic() const { return music; }
  bool MusicPlaying() const { return musicPlaying; }

  void SetMusicOn(bool on);
  void SetEffectsOn(bool on);
  bool MusicOn() const { return musicOn; }
  bool EffectsOn() const { return effectsOn; }
  // Master volumes, 0 to 1.
  void SetEffectsVolume(float volume);
  void SetMusicVolume(float volume);

  // The platform's hold: the browser's page hidden, or its audio not yet allowed before the
  // first touch. Suspended, nothing is heard; effects started meanwhile are traced, not played.
  void SetSuspended(bool suspended);
  // The first touch of a page (or any later one): audio may start now.
  void Resume() { SetSuspended(false); }
  bool Suspended() const { return suspended; }
  // The game's pause: effects and music hold where they are until unpaused (followed from the
  // engine's pause at every input sampling).
  void SetPaused(bool paused);
  bool Paused() const { return paused; }

  // Effects whose music ducking is still running, and the music's current share (1: not ducked).
  float MusicGain() const { return musicGain; }

  void SampleInput(Engine& engine) override;  // step 3: the music chosen, the ducking (unscaled time)
  // Step 2, before a scene is entered: the switches, from the settings store, so that a scene's
  // first sounds already obey them.
  bool PrepareScene(Engine& engine, Scene& scene, std::string& error) override;

 private:
  const Clip* FindNamed(std::string_view name, bool wantMusic);
  void StartMusic();
  void ApplyHold();
  void ApplyMusicVolume();
  void ChooseMusic();
  void TraceSound(const std::string& name);

  Engine& engine;
  AudioOutput* output = nullptr;
  std::string folder;       // the level folder the library came from
  std::vector<Clip> clips;  // sorted by name
  std::vector<std::string> reported;  // unknown names already logged
  std::string music;        // the loop chosen (may be silent: switched off)
  bool musicPlaying = false;
  bool sourcesChanged = false;
  std::vector<SoundPlayer*> sources;  // reused by ChooseMusic
  bool musicOn = true;
  bool effectsOn = true;
  bool suspended = false;
  bool paused = false;
  float effectsVolume = 1;
  float musicVolume = 1;
  float musicGain = 1;
  float appliedMusicVolume = -1;
  double now = 0;
  double duckUntil = 0;
};

// Starts an effect through the engine's audio module, if there is one.
void PlaySound(Engine& engine, std::string_view clip);

}  // namespace dash
