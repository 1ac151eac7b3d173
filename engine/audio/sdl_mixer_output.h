// The sound device over SDL2_mixer: the one file pair that calls SDL's audio, so that the desktop
// and the web build link the same module above it. Effects are decoded into memory when loaded
// and converted to the device's format then, so a play only hands a sample to a free channel;
// music loops stream from their files. SDL mixes on its own audio thread.
//
// The device runs at 44.1 kHz stereo with a buffer of kBufferFrames (about 12 ms): with the
// frame in which a tap is read (up to 17 ms) and SDL's second buffer, a tap reaches the system's
// sound server within about 40 ms. SDL_AUDIODRIVER chooses the driver ("dummy" or "disk" where there is no sound card).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace dash {

class SdlMixerOutput : public AudioOutput {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kBufferFrames = 512;
  static constexpr int kChannels = 16;  // effects sounding at once; a seventeenth cuts the oldest

  SdlMixerOutput() = default;
  ~SdlMixerOutput() override;
  SdlMixerOutput(const SdlMixerOutput&) = delete;
  SdlMixerOutput& operator=(const SdlMixerOutput&) = delete;

  // Opens the default device; false with SDL's reason when there is none.
  bool Open(std::string& error);
  // Frees every clip and closes the device.
  void Close();
  bool IsOpen() const { return open; }
  // The driver in use ("pulseaudio", "dummy", ...), empty when closed.
  std::string DriverName() const;
  // Effects sounding now.
  int Playing() const;

  int Load(const std::string& path, bool music, std::string& error) override;
  float Length(int handle) const override;
  void PlayEffect(int handle, float volume) override;
  void PlayMusic(int handle, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void SetPaused(bool paused) override;

 private:
  struct Loaded {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
  };
  const Loaded* Find(int handle) const;

  bool open = false;
  bool subsystem = false;
  int rate = kRate;
  int bytesPerFrame = 4;
  std::vector<Loaded> loaded;
};

}  // namespace dash
