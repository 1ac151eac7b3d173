// The real mixer on a machine without a sound card: SDL's "disk" driver mixes on its own audio
// thread into a file, so what the mixer played can be read back. The game's own library loads
// whole, every effect plays, and the music loops under them.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/sdl_mixer_output.h"
#include "engine/core/engine.h"

namespace dash::test {
namespace {

class MixerTest : public ::testing::Test {
 protected:
  MixerTest() {
    dir = std::filesystem::temp_directory_path() / ("dash-mixer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    out = (dir / "mixed.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // ms between buffers: the thread runs as fast as it can
  }
  ~MixerTest() override {
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::string out;
};

TEST_F(MixerTest, TheGamesSoundsPlayOnTheDiskDriver) {
  SdlMixerOutput speakers;
  std::string error;
  ASSERT_TRUE(speakers.Open(error)) << error;
  EXPECT_EQ(speakers.DriverName(), "disk");

  Engine engine;
  Audio& audio = engine.AddModule(std::make_unique<Audio>(engine));
  ASSERT_TRUE(audio.LoadLibrary(DASH_LEVELS_DIR, error)) << error;
  audio.SetOutput(&speakers);
  for (const Audio::Clip& clip : audio.Clips()) {
    EXPECT_GE(clip.handle, 0) << clip.name << " did not load";
    if (!clip.music) {
      EXPECT_GT(clip.length, 0.01f) << clip.name;
    }
  }
  audio.PlayMusic("music_course");
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(audio.MusicPlaying());
  for (const Audio::Clip& clip : audio.Clips()) {
    if (!clip.music) audio.Play(clip.name);
  }
  // More effects than channels: the channels fill (the shortest clicks may be over already).
  EXPECT_GT(speakers.Playing(), SdlMixerOutput::kChannels / 2);

  // The audio thread writes the mix to the file, silence too since the device opened: wait until
  // a quarter of a second more than when the effects started is there, then look at all of it.
  std::error_code ec;
  const uintmax_t atPlay = std::filesystem::file_size(out, ec);
  const uintmax_t wanted = atPlay + SdlMixerOutput::kRate / 4 * 4;  // stereo, 16 bits
  bool written = false;
  for (int i = 0; i < 500 && !written; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    written = std::filesystem::file_size(out, ec) >= wanted && !ec;
  }
  audio.SetOutput(nullptr);
  speakers.Close();
  ASSERT_TRUE(written) << "the disk driver wrote too little";
  std::FILE* f = std::fopen(out.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  int peak = 0;
  int16_t samples[4096];
  for (size_t n; (n = std::fread(samples, sizeof samples[0], 4096, f)) > 0;) {
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  }
  std::fclose(f);
  EXPECT_GT(peak, 1000) << "the mix is silent";
  EXPECT_FALSE(speakers.IsOpen());
}

TEST_F(MixerTest, AFileThatIsNotSoundIsRefused) {
  SdlMixerOutput speakers;
  std::string error;
  EXPECT_EQ(speakers.Load((dir / "x.wav").string(), false, error), -1);
  EXPECT_NE(error.find("not open"), std::string::npos) << error;
  ASSERT_TRUE(speakers.Open(error)) << error;
  const std::string junk = (dir / "junk.wav").string();
  std::FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("not a sound", f);
  std::fclose(f);
  EXPECT_EQ(speakers.Load(junk, false, error), -1);
  EXPECT_NE(error.find("junk.wav"), std::string::npos) << error;
  speakers.PlayEffect(5, 1);  // no such handle: nothing happens
  speakers.PlayMusic(-1, 1);
}

}  // namespace
}  // namespace dash::test
