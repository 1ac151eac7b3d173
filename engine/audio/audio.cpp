/*
 * Holds the library of named sounds and decides what the AudioOutput plays. Effects go out as soon
 * as Play is called, while music is only chosen by name and started by SampleInput, which also
 * advances the clock and fades the music under ducking effects. Playback state is kept without an
 * output too, so one can be attached or replaced later and SetOutput loads the clips into it. The
 * music volume sent out is the product of the user's volume, the duck gain and the clip's own
 * volume.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/quoted.h"
#include "engine/core/regular_file.h"
#include "engine/data/json_text.h"
#include "engine/services/settings.h"

namespace dash {
namespace {

// Names and files of the library: plain words, so that a clip name in level data reads as one and
// a file can only be one of the library folder's own.
bool PlainName(std::string_view name) {
  if (name.empty() || name.size() > 48) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Splits at the last dot, and PlainName allows no dots or slashes in the rest: "tap.wav" passes,
// while "a.b.wav", "../tap.wav" and ".wav" do not. The extension is case-sensitive, so "tap.WAV"
// is refused.
bool PlainFile(std::string_view file) {
  const size_t dot = file.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view ext = file.substr(dot);
  return PlainName(file.substr(0, dot)) && (ext == ".wav" || ext == ".ogg");
}

}  // namespace

Audio::Audio(Engine& engine) : engine(engine) {}

// The output is not owned: it must outlive this object or be detached first with
// SetOutput(nullptr).
Audio::~Audio() {
  if (output) output->StopMusic();
}

bool Audio::LoadLibrary(const std::string& levelFolder, std::string& error) {
  // Set before reading, because ReadLibrary may call SetOutput, which builds the clip paths from
  // it.
  folder = levelFolder;
  const std::string path = levelFolder + "/" + kLibraryFile;
  std::string text;
  bool missing = false;
  if (!ReadRegularFile(path, text, error, &missing)) {
    clips.clear();
    if (!missing) return false;
    error.clear();  // a level folder without sounds is played silently
    return true;
  }
  return ReadLibrary(text, path, error);
}

// Replaces the library as a whole. Any error leaves it empty rather than half read, with the place
// of the first problem in error.
bool Audio::ReadLibrary(std::string_view text, const std::string& file, std::string& error) {
  clips.clear();
  nlohmann::json doc;
  if (!ParseJsonText(text, file, doc, error)) return false;
  const auto fail = [&](const std::string& where, const std::string& why) {
    error = file + ": " + where + ": " + why;
    clips.clear();
    return false;
  };
  if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_object()) {
    return fail("clips", "expected an object of clip name to clip");
  }
  for (const auto& [name, entry] : doc["clips"].items()) {
    const std::string where = "clips." + Bounded(name);
    if (!PlainName(name)) return fail(where, "a clip name is letters, digits, '_' and '-' (at most 48)");
    if (!entry.is_object()) return fail(where, "expected an object");
    Clip clip;
    clip.name = name;
    for (const auto& [key, value] : entry.items()) {
      if (key == "file") {
        // The type is tested before get, which throws on a value of another type.
        if (!value.is_string() || !PlainFile(value.get<std::string>())) {
          return fail(where + ".file", "expected the name of a .wav or .ogg file beside sounds.json");
        }
        // The stored path is relative to the level folder; SetOutput puts the folder in front.
        clip.file = "sounds/" + value.get<std::string>();
      } else if (key == "volume") {
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0 ||
            value.get<double>() > 1) {
          return fail(where + ".volume", "expected a number from 0 to 1");
        }
        clip.volume = value.get<float>();
      } else if (key == "duck" || key == "music") {
        if (!value.is_boolean()) return fail(where + "." + key, "expected true or false");
        (key == "duck" ? clip.duck : clip.music) = value.get<bool>();
      } else {
        return fail(where + "." + Bounded(key), "unknown key (file, volume, duck, music)");
      }
    }
    if (clip.file.empty()) return fail(where, "no file");
    clips.push_back(std::move(clip));
  }
  // FindClip searches by halves and relies on this order.
  std::sort(clips.begin(), clips.end(), [](const Clip& a, const Clip& b) { return a.name < b.name; });
  // Handles belong to the Clip entries just replaced, so the current output has to load the new
  // ones.
  if (output) SetOutput(output);
  return true;
}

// The pointer refers into the clips vector and lasts until the library is read again. lower_bound
// gives the first name not below the one sought, hence the equality test: with "coin" and "tap", a
// search for "jump" stops at "tap" and returns null.
const Audio::Clip* Audio::FindClip(std::string_view name) const {
  const auto at = std::lower_bound(clips.begin(), clips.end(), name,
                                   [](const Clip& clip, std::string_view n) { return clip.name < n; });
  return at != clips.end() && at->name == name ? &*at : nullptr;
}

// Finds a clip of the wanted kind. Music asked for as an effect, or the reverse, counts as not
// found.
const Audio::Clip* Audio::FindNamed(std::string_view name, bool wantMusic) {
  const Clip* clip = FindClip(name);
  if (clip && clip->music == wantMusic) return clip;
  // Each wrong name is reported once: a button tapped a hundred times logs one line.
  if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
    reported.emplace_back(name);
    Log::Error("audio: " + std::string(clip ? (wantMusic ? "\"" + std::string(name) + "\" is an effect, not music"
                                                         : "\"" + std::string(name) + "\" is music, not an effect")
                                            : "no sound called " + Quoted(name)) +
               " in " + kLibraryFile);
  }
  return nullptr;
}

void Audio::SetOutput(AudioOutput* newOutput) {
  if (output && output != newOutput) output->StopMusic();
  output = newOutput;
  // The chosen name in music is kept, so StartMusic starts that loop on the new output at the next
  // SampleInput.
  musicPlaying = false;
  // Lies outside the 0 to 1 range of real volumes, so ApplyMusicVolume cannot mistake it for a
  // value already sent.
  appliedMusicVolume = -1;
  if (!output) return;
  for (Clip& clip : clips) {
    std::string error;
    clip.handle = output->Load(folder + "/" + clip.file, clip.music, error);
    // A clip that failed to load stays in the library with a negative handle: it can still be
    // found and played, just without sound. Music gets length 0, as only effects use the length,
    // for ducking.
    clip.length = clip.handle >= 0 && !clip.music ? output->Length(clip.handle) : 0;
    if (clip.handle < 0) Log::Error("audio: " + clip.name + ": " + error);
  }
  // A new output has not yet been told whether sound is on hold.
  ApplyHold();
}

void Audio::TraceSound(const std::string& name) {
  // Built only when someone reads the trace: playing a sound allocates nothing otherwise.
  if (engine.GetTrace().IsOpen()) engine.GetTrace().Write("sound", {{"name", name}});
}

// True means the effect was accepted, not that it is heard: it is also returned without an output,
// for a clip that failed to load and while suspended. The name is looked up before the effects
// switch, so a wrong one is logged even with effects off.
bool Audio::Play(std::string_view name) {
  const Clip* clip = FindNamed(name, false);
  if (!clip || !effectsOn) return false;
  TraceSound(clip->name);
  // max keeps the later end: if music is held down until 13, an effect whose duck would end at 12
  // does not shorten it.
  if (clip->duck) duckUntil = std::max(duckUntil, now + std::max(clip->length, kDuckSeconds));
  if (output && clip->handle >= 0 && !suspended) output->PlayEffect(clip->handle, clip->volume * effectsVolume);
  return true;
}

// Plays one of a numbered series base_1, base_2 and so on, chosen by t from 0 (first) to 1 (last).
// Without a base_1 it plays base itself.
bool Audio::PlayStep(std::string_view base, float t) {
  // The series' names are built in a buffer on the stack: a tap makes no string.
  char name[64];
  // Leaves room for the underscore and the digits, which go no higher than 99.
  if (base.size() + 4 > sizeof name) return Play(base);
  std::copy(base.begin(), base.end(), name);
  name[base.size()] = '_';
  const auto nameOf = [&](int step) {
    const auto end = std::to_chars(name + base.size() + 1, name + sizeof name, step).ptr;
    return std::string_view(name, static_cast<size_t>(end - name));
  };
  // Counting stops at the first gap: with _1, _2 and _4 there are two steps.
  int steps = 0;
  while (steps < 99 && FindClip(nameOf(steps + 1))) ++steps;
  if (steps == 0) return Play(base);
  const float clamped = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
  // Rounds to the nearest step: with 5 steps, t = 0.5 gives 1 + 2 = 3 and t = 0.3 gives 1 + 1 = 2.
  const int step = 1 + static_cast<int>(std::lround(clamped * static_cast<float>(steps - 1)));
  return Play(nameOf(step));
}

// Records the choice and stops the old loop; StartMusic begins the new one. Asking for the current
// loop again does not restart it, and a wrong name leaves the present music alone.
void Audio::PlayMusic(std::string_view loop) {
  if (loop == music || !FindNamed(loop, true)) return;
  music = std::string(loop);
  if (musicPlaying && output) output->StopMusic();
  musicPlaying = false;
}

// Clears the name as well, so StartMusic has nothing to bring back. SetMusicOn(false) keeps it,
// and switching on again restarts the loop.
void Audio::StopMusic() {
  music.clear();
  if (musicPlaying && output) output->StopMusic();
  musicPlaying = false;
}

void Audio::StartMusic() {
  if (music.empty() || !musicOn || musicPlaying) return;
  const Clip* clip = FindClip(music);
  if (!clip) return;
  TraceSound(clip->name);
  // Set even when nothing can sound, or the trace line would be written again in each frame.
  musicPlaying = true;
  if (output && clip->handle >= 0) {
    appliedMusicVolume = musicVolume * musicGain * clip->volume;
    output->PlayMusic(clip->handle, appliedMusicVolume);
  }
}

void Audio::SetMusicOn(bool on) {
  musicOn = on;
  if (on || !musicPlaying) return;
  if (output) output->StopMusic();
  musicPlaying = false;
}

void Audio::SetEffectsOn(bool on) { effectsOn = on; }

// Applies to effects played from now on; nothing is sent for those already sounding.
void Audio::SetEffectsVolume(float volume) { effectsVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1; }

void Audio::SetMusicVolume(float volume) {
  musicVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1;
  ApplyMusicVolume();
}

void Audio::SetSuspended(bool value) {
  if (value == suspended) return;
  suspended = value;
  ApplyHold();
}

void Audio::SetPaused(bool value) {
  if (value == paused) return;
  paused = value;
  ApplyHold();
}

// Suspension and pause are separate reasons to hold, and clearing one does not resume sound while
// the other remains.
void Audio::ApplyHold() {
  if (output) output->SetPaused(suspended || paused);
}

void Audio::ApplyMusicVolume() {
  if (!output || !musicPlaying) return;
  const Clip* clip = FindClip(music);
  const float volume = musicVolume * musicGain * (clip ? clip->volume : 1);
  // Compares with the last value sent, so tiny changes add up until they are worth a call.
  if (std::fabs(volume - appliedMusicVolume) < 1e-4f) return;
  appliedMusicVolume = volume;
  output->SetMusicVolume(volume);
}

// The last started, active source with music wins. If sources exist but none has started, the
// current music goes on and the flag is set again to retry next frame; with no candidates at all
// the music stops.
void Audio::ChooseMusic() {
  sourcesChanged = false;
  engine.FindObjectsOfType<SoundPlayer>(sources);
  const SoundPlayer* last = nullptr;
  bool waiting = false;
  for (const SoundPlayer* source : sources) {
    if (source->music.empty() || !source->IsActiveAndEnabled()) continue;
    if (source->Started()) {
      last = source;
    } else {
      waiting = true;
    }
  }
  if (!last && waiting) {
    sourcesChanged = true;  // their Start calls come at step 4
  } else if (last) {
    PlayMusic(last->music);
  } else {
    StopMusic();
  }
}

void Audio::SampleInput(Engine& e) {
  // A paused game (a lost focus, a hidden page) holds its sound too; this stage runs in paused
  // frames, after the Input module has decided.
  SetPaused(e.Paused());
  // Choosing comes before StartMusic, so a newly chosen loop starts in the same frame.
  if (sourcesChanged) ChooseMusic();
  StartMusic();
  // Unscaled time keeps ducking at its normal pace when the game's time scale changes.
  const float dt = e.GetTime().UnscaledDelta();
  now += dt;
  const float target = now < duckUntil ? kDuckLevel : 1.0f;
  if (musicGain == target) return;
  // The full way between 1 and kDuckLevel takes kDuckSeconds, so a frame of a tenth of that time
  // moves the gain a tenth of the way. The min and max below land exactly on the target, which is
  // why the equality test above works.
  const float step = dt * (1 - kDuckLevel) / kDuckSeconds;
  musicGain = musicGain < target ? std::min(target, musicGain + step) : std::max(target, musicGain - step);
  ApplyMusicVolume();
}

// Takes the switches from the settings, on when a key is absent. Without a Settings module they
// stay as they were.
bool Audio::PrepareScene(Engine& e, Scene&, std::string&) {
  if (const Settings* settings = e.GetModule<Settings>()) {
    SetMusicOn(settings->GetInt(kMusicKey, 1) != 0);
    SetEffectsOn(settings->GetInt(kEffectsKey, 1) != 0);
  }
  return true;
}

// Shortcut for callers that hold only the engine; without an Audio module it does nothing.
void PlaySound(Engine& engine, std::string_view clip) {
  if (Audio* audio = engine.GetModule<Audio>()) audio->Play(clip);
}

}  // namespace dash
