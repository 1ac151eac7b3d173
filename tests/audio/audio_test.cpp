// The audio module without a sound card: a recording output stands in for the mixer. The clip
// library and its errors, effects and their `sound` trace lines, the switches, the music chosen by
// the SoundPlayers that are shown, the pitch steps of the fast taps, ducking and the platform's
// holds. The real mixer is tested in tests/render/ on SDL's dummy driver.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/sound_player.h"
#include "engine/core/log.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/support/test_world.h"

namespace dash::test {
namespace {

constexpr const char* kLibrary = R"({
  "clips": {
    "click": {"file": "click.wav", "volume": 0.5},
    "boom":  {"file": "boom.wav", "duck": true},
    "tap_1": {"file": "tap_1.wav"}, "tap_2": {"file": "tap_2.wav"}, "tap_3": {"file": "tap_3.wav"},
    "tap_4": {"file": "tap_4.wav"},
    "day":   {"file": "day.ogg", "music": true, "volume": 0.5},
    "night": {"file": "night.ogg", "music": true}
  }
})";

// What the mixer was asked to do.
class RecordingOutput : public AudioOutput {
 public:
  std::vector<std::string> loaded;       // paths, by handle
  std::vector<std::string> effects;      // file names played
  std::vector<float> effectVolumes;
  std::vector<std::string> musicStarts;  // file names
  int musicStops = 0;
  float musicVolume = -1;
  bool paused = false;

  int Load(const std::string& path, bool, std::string&) override {
    loaded.push_back(path.substr(path.rfind('/') + 1));
    return static_cast<int>(loaded.size()) - 1;
  }
  float Length(int) const override { return 0.5f; }
  void PlayEffect(int handle, float volume) override {
    effects.push_back(loaded.at(static_cast<size_t>(handle)));
    effectVolumes.push_back(volume);
  }
  void PlayMusic(int handle, float volume) override {
    musicStarts.push_back(loaded.at(static_cast<size_t>(handle)));
    musicVolume = volume;
  }
  void StopMusic() override { ++musicStops; }
  void SetMusicVolume(float volume) override { musicVolume = volume; }
  void SetPaused(bool value) override { paused = value; }
};

class AudioTest : public TestWorld {
 protected:
  AudioTest() {
    Log::SetObserver([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors.emplace_back(text);
    });
    std::string error;
    EXPECT_TRUE(engine.GetTrace().Open((TempDir() / "trace.jsonl").string(), error)) << error;
  }
  ~AudioTest() override {
    if (Audio* audio = engine.GetModule<Audio>()) audio->SetOutput(nullptr);  // the output goes first
    Log::SetObserver(nullptr);
  }

  // Installs the settings (in the test's data dir) and the audio module with kLibrary.
  Audio& Install(const char* settingsFile = nullptr) {
    const auto data = TempDir() / "data";
    std::filesystem::create_directories(data);
    if (settingsFile) std::ofstream(data / Settings::kFileName) << settingsFile;
    engine.AddModule(std::make_unique<Settings>(engine, data.string()));
    Audio& audio = engine.AddModule(std::make_unique<Audio>(engine));
    std::string error;
    EXPECT_TRUE(audio.ReadLibrary(kLibrary, "sounds.json", error)) << error;
    return audio;
  }
  std::vector<std::string> Sounds() {
    engine.GetTrace().Close();
    std::vector<std::string> names;
    std::ifstream in(TempDir() / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json j = nlohmann::json::parse(line);
      if (j["kind"] == "sound") names.push_back(j["name"]);
    }
    std::string error;
    EXPECT_TRUE(engine.GetTrace().Open((TempDir() / "more.jsonl").string(), error));
    return names;
  }
  std::vector<std::string> errors;
  RecordingOutput output;
};

using Names = std::vector<std::string>;

TEST(AudioLibrary, BrokenLibrariesAreNamedAndLeaveNoClips) {
  Engine engine;
  Audio audio(engine);
  const std::pair<const char*, const char*> cases[] = {
      {"[]", "clips: expected an object"},
      {R"({"clips": {"a b": {"file": "a.wav"}}})", "clips.a b: a clip name is letters"},
      {R"({"clips": {"a": {"file": "../etc/passwd.wav"}}})", "clips.a.file: expected the name of a .wav or .ogg"},
      {R"({"clips": {"a": {"file": "a.mp3"}}})", "clips.a.file"},
      {R"({"clips": {"a": {"file": "a.wav", "volume": 2}}})", "clips.a.volume: expected a number from 0 to 1"},
      {R"({"clips": {"a": {"file": "a.wav", "duck": 1}}})", "clips.a.duck: expected true or false"},
      {R"({"clips": {"a": {"file": "a.wav", "loud": true}}})", "clips.a.loud: unknown key"},
      {R"({"clips": {"a": {}}})", "clips.a: no file"},
      {R"({"clips": {)", "sounds.json: line"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(audio.ReadLibrary(text, "sounds.json", error));
    EXPECT_NE(error.find(message), std::string::npos) << error;
    EXPECT_TRUE(audio.Clips().empty());
  }
}

TEST(AudioLibrary, AFolderWithoutSoundsPlaysSilently) {
  Engine engine;
  Audio audio(engine);
  std::string error;
  EXPECT_TRUE(audio.LoadLibrary("/nonexistent-level-folder", error)) << error;
  EXPECT_TRUE(audio.Clips().empty());
  EXPECT_FALSE(audio.Play("click"));
}

TEST(AudioLibrary, TheGamesLibraryIsSmallAndWhole) {
  Engine engine;
  Audio audio(engine);
  std::string error;
  ASSERT_TRUE(audio.LoadLibrary(DASH_LEVELS_DIR, error)) << error;
  uintmax_t total = 0;
  int music = 0;
  for (const Audio::Clip& clip : audio.Clips()) {
    const auto path = std::filesystem::path(DASH_LEVELS_DIR) / clip.file;
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << clip.file;
    const uintmax_t size = std::filesystem::file_size(path);
    if (clip.music) {
      ++music;
    } else {
      EXPECT_LT(size, 50u * 1024) << clip.file;
    }
    total += size;
  }
  EXPECT_LT(total, 1536u * 1024);
  EXPECT_GE(music, 2);
}

TEST_F(AudioTest, EffectsAreTracedAndPlayedWithTheirVolume) {
  Audio& audio = Install();
  audio.SetOutput(&output);
  audio.SetEffectsVolume(0.8f);
  EXPECT_TRUE(audio.Play("click"));
  EXPECT_FALSE(audio.Play("nothing"));
  EXPECT_FALSE(audio.Play("nothing"));
  EXPECT_FALSE(audio.Play("day"));  // music, not an effect
  EXPECT_EQ(Sounds(), (Names{"click"}));
  EXPECT_EQ(output.effects, (Names{"click.wav"}));
  EXPECT_FLOAT_EQ(output.effectVolumes.at(0), 0.4f);
  EXPECT_EQ(errors.size(), 2u) << "one line per wrong name";
}

// Without a device (headless, tests, replays) the trace is the same.
TEST_F(AudioTest, WithoutADeviceTheTraceIsTheSame) {
  Audio& audio = Install();
  audio.Play("click");
  audio.PlayMusic("day");
  Step();
  EXPECT_EQ(Sounds(), (Names{"click", "day"}));
}

// The fast taps' rising pitch: the step of the series nearest the fill, 1 to the last one.
TEST_F(AudioTest, PitchStepsFollowTheFill) {
  Audio& audio = Install();
  const std::pair<float, const char*> cases[] = {{0, "tap_1"},    {0.1f, "tap_1"}, {0.2f, "tap_2"},
                                                 {0.5f, "tap_3"}, {0.9f, "tap_4"}, {1, "tap_4"},
                                                 {-3, "tap_1"},   {7, "tap_4"},    {NAN, "tap_1"}};
  Names expected;
  for (const auto& [t, name] : cases) {
    EXPECT_TRUE(audio.PlayStep("tap", t));
    expected.emplace_back(name);
  }
  EXPECT_TRUE(audio.PlayStep("click", 0.5f)) << "a clip without steps plays itself";
  expected.emplace_back("click");
  EXPECT_EQ(Sounds(), expected);
}

// A tap button's SoundPlayer: rising steps, then the full bar once, then steps again.
TEST_F(AudioTest, TheFullBarSoundsOnceUntilTheBarDrops) {
  Install();
  EnterEmpty();
  GameObject& button = engine.CreateObject("TapButton");
  Image& bar = engine.CreateObject("Fill").AddComponent<Image>();
  SoundPlayer& player = button.AddComponent<SoundPlayer>();
  player.fill = &bar;
  player.fullSound = "boom";
  player.fullAt = 0.9f;
  for (float fill : {0.0f, 0.5f, 0.95f, 1.0f, 0.5f, 0.92f}) {
    bar.SetFillAmount(fill);
    player.PlayRising("tap");
  }
  EXPECT_EQ(Sounds(), (Names{"tap_1", "tap_3", "boom", "tap_4", "tap_3", "boom"}));
}

// Every button clicks by itself; a level may name its own sound or none.
TEST_F(AudioTest, ButtonsClickByThemselves) {
  Install();
  EnterEmpty();
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"plain", std::nullopt}, {"loud", "boom"}, {"silent", ""}};
  for (const auto& [name, sound] : cases) {
    Button& button = engine.CreateObject(name).AddComponent<Button>();
    if (sound) button.clickSound = *sound;
    button.OnPointerClick({});
  }
  Button& off = engine.CreateObject("off").AddComponent<Button>();
  off.interactable = false;
  off.OnPointerClick({});
  EXPECT_EQ(Sounds(), (Names{"click", "boom"}));
}

// The switches: effects off start nothing (and trace nothing); music off stops the loop, and on
// again starts the loop chosen meanwhile.
TEST_F(AudioTest, SwitchesSilenceEffectsAndMusic) {
  Audio& audio = Install();
  audio.SetOutput(&output);
  audio.SetEffectsOn(false);
  EXPECT_FALSE(audio.Play("click"));
  audio.SetEffectsOn(true);
  audio.PlayMusic("day");
  Step();
  audio.SetMusicOn(false);
  audio.PlayMusic("night");
  Step(3);
  EXPECT_FALSE(audio.MusicPlaying());
  audio.SetMusicOn(true);
  Step();
  EXPECT_EQ(Sounds(), (Names{"day", "night"}));
  EXPECT_EQ(output.effects, Names{});
  EXPECT_EQ(output.musicStarts, (Names{"day.ogg", "night.ogg"}));
  EXPECT_GE(output.musicStops, 1);
}

// The switches' keys are read before a scene is entered: the scene's first sounds obey them.
TEST_F(AudioTest, StoredSwitchesHoldFromTheFirstFrame) {
  const std::pair<const char*, Names> cases[] = {
      {R"({"vibration": 0})", {"click", "day"}},  // a file from before the sound switches
      {R"({"music": 0})", {"click"}},
      {R"({"sfx": 0})", {"day"}},
      {R"({"music": 0, "sfx": 0})", {}}};
  for (const auto& [saved, heard] : cases) {
    SCOPED_TRACE(saved);
    Engine run;
    CodeScenes scenes;
    std::filesystem::remove_all(TempDir() / "data");
    std::filesystem::create_directories(TempDir() / "data");
    std::ofstream(TempDir() / "data" / Settings::kFileName) << saved;
    run.AddModule(std::make_unique<Settings>(run, (TempDir() / "data").string()));
    Audio& audio = run.AddModule(std::make_unique<Audio>(run));
    std::string error;
    ASSERT_TRUE(audio.ReadLibrary(kLibrary, "sounds.json", error)) << error;
    ASSERT_TRUE(run.GetTrace().Open((TempDir() / "run.jsonl").string(), error)) << error;
    scenes.Add("level", [](Scene& scene) {
      GameObject& music = scene.CreateObject("Music");
      music.AddComponent<SoundPlayer>().music = "day";
      music.AddComponent<SoundPlayer>().playOnEnable = "click";
    });
    run.SetSceneSource(&scenes);
    run.LoadScene(0);
    for (int i = 0; i < 3; ++i) run.Frame(kFrame);
    run.GetTrace().Close();
    Names names;
    std::ifstream in(TempDir() / "run.jsonl");
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json j = nlohmann::json::parse(line);
      if (j["kind"] == "sound") names.push_back(j["name"]);
    }
    EXPECT_EQ(names, heard);
  }
}

// The music is the last shown SoundPlayer's: the splash's while it shows, then the course's; a
// panel hidden by its scene's Start calls is never heard; a reload with the same loop goes on.
TEST_F(AudioTest, TheShownPlayersChooseTheMusic) {
  Audio& audio = Install();
  audio.SetOutput(&output);
  GameObject* splash = nullptr;
  const auto level = [&](bool hideSplashAtStart) {
    return [&, hideSplashAtStart](Scene& scene) {
      scene.CreateObject("Music").AddComponent<SoundPlayer>().music = "day";
      splash = &scene.CreateObject("Splash");
      splash->AddComponent<SoundPlayer>().music = "night";
      if (hideSplashAtStart) splash->SetActive(false);
    };
  };
  Enter(level(false));
  Step(2);
  EXPECT_EQ(audio.CurrentMusic(), "night");
  splash->SetActive(false);
  Step();
  EXPECT_EQ(audio.CurrentMusic(), "day");
  Enter(level(true));  // the same loop across a reload
  Step(2);
  EnterEmpty();  // a scene without music
  Step();
  EXPECT_FALSE(audio.MusicPlaying());
  EXPECT_EQ(Sounds(), (Names{"night", "day"}));
  EXPECT_EQ(output.musicStarts, (Names{"night.ogg", "day.ogg"}));
}

// A ducking effect lowers the music for its length (0.5 s here), then the music comes back.
TEST_F(AudioTest, LoudEffectsDuckTheMusic) {
  Audio& audio = Install();
  audio.SetOutput(&output);
  audio.PlayMusic("day");
  Step();
  EXPECT_FLOAT_EQ(output.musicVolume, 0.5f);
  audio.Play("click");
  Step(10);
  EXPECT_FLOAT_EQ(audio.MusicGain(), 1) << "a quiet effect does not duck";
  audio.Play("boom");
  Step(12);
  EXPECT_FLOAT_EQ(audio.MusicGain(), Audio::kDuckLevel);
  EXPECT_NEAR(output.musicVolume, 0.5f * Audio::kDuckLevel, 1e-4);
  Step(30);
  EXPECT_FLOAT_EQ(audio.MusicGain(), 1);
  EXPECT_FLOAT_EQ(output.musicVolume, 0.5f);
}

// The browser's holds: suspended until the first touch (and while the page is hidden), nothing
// is heard but the trace goes on; the game's pause holds the mixer too.
TEST_F(AudioTest, SuspendedAndPausedHoldTheMixer) {
  Audio& audio = Install();
  audio.SetOutput(&output);
  audio.SetSuspended(true);
  EXPECT_TRUE(output.paused);
  audio.Play("click");
  audio.Resume();
  EXPECT_FALSE(output.paused);
  audio.Play("click");
  audio.SetPaused(true);
  audio.SetSuspended(true);
  audio.SetSuspended(false);
  EXPECT_TRUE(output.paused) << "still paused by the game";
  audio.SetPaused(false);
  EXPECT_FALSE(output.paused);
  EXPECT_EQ(Sounds(), (Names{"click", "click"}));
  EXPECT_EQ(output.effects, (Names{"click.wav"}));
}

TEST_F(AudioTest, APausedGameHoldsItsSound) {
  Install().SetOutput(&output);
  engine.SetPaused(true);  // a lost focus or a hidden page
  Step(2);
  EXPECT_TRUE(output.paused);
  engine.SetPaused(false);
  Step();
  EXPECT_FALSE(output.paused);
}

}  // namespace
}  // namespace dash::test
