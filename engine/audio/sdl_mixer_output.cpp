/*
 * Keeps loaded sounds in a table and plays them by index through SDL2_mixer. Open has to succeed
 * before Load, which appends an entry and returns its position as the handle; the play calls look
 * the handle up again and do nothing if it is out of range, of the other kind, or the device is
 * closed. Close empties the table, so handles from before it are void.
 */
#include "engine/audio/sdl_mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace dash {
namespace {

int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

SdlMixerOutput::~SdlMixerOutput() { Close(); }

bool SdlMixerOutput::Open(std::string& error) {
  if (open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return false;
  }
  subsystem = true;
  Mix_Init(MIX_INIT_OGG);  // Ogg may also be built in (stb_vorbis): a missing plug-in is not fatal here
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    error = std::string("cannot open the audio device: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
    return false;
  }
  open = true;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  // The open call lets the device pick another frequency, so the real rate is read back; Length
  // would be wrong with kRate.
  Mix_QuerySpec(&rate, &format, &channels);
  // 16-bit stereo gives 16 / 8 * 2 = 4 bytes; the floor of 1 keeps Length from dividing by zero.
  bytesPerFrame = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels);
  Mix_AllocateChannels(kChannels);
  return true;
}

void SdlMixerOutput::Close() {
  if (open) {
    // Playback stops before the clips are freed, so the audio thread no longer reads them, and the
    // clips go before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  for (Loaded& clip : loaded) {
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
    if (clip.music) Mix_FreeMusic(clip.music);
  }
  loaded.clear();
  if (open) {
    Mix_CloseAudio();
    Mix_Quit();
    open = false;
  }
  if (subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
  }
}

std::string SdlMixerOutput::DriverName() const {
  const char* name = open ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "";
}

int SdlMixerOutput::Playing() const { return open ? Mix_Playing(-1) : 0; }

const SdlMixerOutput::Loaded* SdlMixerOutput::Find(int handle) const {
  return handle >= 0 && handle < static_cast<int>(loaded.size()) ? &loaded[static_cast<size_t>(handle)] : nullptr;
}

int SdlMixerOutput::Load(const std::string& path, bool music, std::string& error) {
  if (!open) {
    error = "the audio device is not open";
    return -1;
  }
  Loaded clip;
  if (music) {
    clip.music = Mix_LoadMUS(path.c_str());
  } else if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
    // Closed here, not by the mixer: SDL2_mixer 2.6 drops the file without closing it when the
    // decoding fails.
    clip.chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
  }
  // Also reached when the file could not be opened: Mix_GetError reads SDL's own error text.
  if (!clip.chunk && !clip.music) {
    error = path + ": " + Mix_GetError();
    return -1;
  }
  loaded.push_back(clip);
  return static_cast<int>(loaded.size()) - 1;
}

float SdlMixerOutput::Length(int handle) const {
  const Loaded* clip = Find(handle);
  if (!clip || !clip->chunk || rate <= 0) return 0;
  // Bytes to frames to seconds: 176400 bytes at 4 per frame and 44100 Hz last 1 second.
  return static_cast<float>(clip->chunk->alen) / static_cast<float>(bytesPerFrame) / static_cast<float>(rate);
}

void SdlMixerOutput::PlayEffect(int handle, float volume) {
  const Loaded* clip = Find(handle);
  if (!open || !clip || !clip->chunk) return;
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0) {
    channel = Mix_GroupOldest(-1);
    if (channel >= 0) Mix_HaltChannel(channel);
  }
  if (channel < 0) return;
  // The volume first: the channel's first buffer already sounds at it.
  Mix_Volume(channel, MixVolume(volume));
  Mix_PlayChannel(channel, clip->chunk, 0);
}

void SdlMixerOutput::PlayMusic(int handle, float volume) {
  const Loaded* clip = Find(handle);
  if (!open || !clip || !clip->music) return;
  Mix_VolumeMusic(MixVolume(volume));
  // -1 repeats the loop until it is halted or replaced.
  Mix_PlayMusic(clip->music, -1);
}

void SdlMixerOutput::StopMusic() {
  if (open) Mix_HaltMusic();
}

void SdlMixerOutput::SetMusicVolume(float volume) {
  if (open) Mix_VolumeMusic(MixVolume(volume));
}

void SdlMixerOutput::SetPaused(bool paused) {
  if (!open) return;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

}  // namespace dash
