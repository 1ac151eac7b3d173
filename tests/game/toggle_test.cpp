// The settings switches: each type's stored state under its own key, the objects it shows, the
// failure vibration the vibration switch gates, and the setting kept across runs of the app.
#include <gtest/gtest.h>

#include "game/presentation/ToggleSwitch.h"
#include "tests/game/flow_world.h"

namespace dash::test {
namespace {

class ToggleTest : public FlowWorld {
 protected:
  // A switch of `type` with one object for each state.
  ToggleSwitch& Make(ToggleType type = ToggleType::Music) {
    ToggleSwitch* made = nullptr;
    Enter([&](Scene& scene) {
      on = &scene.CreateObject("OnIcon");
      off = &scene.CreateObject("OffIcon");
      made = &scene.CreateObject("Toggle").AddComponent<ToggleSwitch>();
      made->type = type;
      made->togglesHolder = {{ToggleStatus::On, {on}}, {ToggleStatus::Off, {off}}};
    });
    return *made;
  }
  GameObject* on = nullptr;
  GameObject* off = nullptr;
};

// What a stored value (or none) makes of a new switch. Each type reads its own key: a music or
// effects switch leaves "vibration" alone (as designed, every type shared it), and a file from
// before the sound switches, with "vibration" only, starts them on. The failure vibration follows
// the vibration setting whichever switch is asked.
TEST_F(ToggleTest, StoredValueSetsTheState) {
  struct Case {
    const char* saved;
    ToggleType type;
    bool isOn;
    bool vibrates;
  };
  const Case cases[] = {{"{}", ToggleType::Vibration, true, true},
                        {R"({"vibration": 0})", ToggleType::Vibration, false, false},
                        {R"({"vibration": 7})", ToggleType::Vibration, true, true},
                        {R"({"vibration": -2})", ToggleType::Vibration, true, true},
                        {R"({"vibration": 0})", ToggleType::Music, true, false},
                        {R"({"music": 0, "vibration": 1})", ToggleType::Music, false, true},
                        {R"({"sfx": 0})", ToggleType::SFX, false, true},
                        {R"({"sfx": 3, "music": 0, "vibration": 0})", ToggleType::SFX, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    std::filesystem::remove_all(TempDir());
    SaveBeforeStart(nlohmann::json::parse(c.saved));
    auto run = std::make_unique<Engine>();
    ProgramOptions options;
    options.dataDir = (TempDir() / "data").string();
    InstallModules(*run, options);
    std::string error;
    ASSERT_TRUE(run->GetTrace().Open(TracePath(), error)) << error;
    CodeScenes scenes;
    ToggleSwitch* toggle = nullptr;
    scenes.Add("toggle", [&](Scene& scene) {
      on = &scene.CreateObject("OnIcon");
      off = &scene.CreateObject("OffIcon");
      toggle = &scene.CreateObject("Toggle").AddComponent<ToggleSwitch>();
      toggle->type = c.type;
      toggle->togglesHolder = {{ToggleStatus::Off, {off}}, {ToggleStatus::On, {on}}};
    });
    run->SetSceneSource(&scenes);
    ASSERT_TRUE(run->LoadSceneNow(0, error)) << error;

    EXPECT_EQ(toggle->status, c.isOn ? ToggleStatus::On : ToggleStatus::Off);
    EXPECT_EQ(toggle->GetToggleType(), c.type);
    EXPECT_EQ(on->ActiveSelf(), c.isOn);
    EXPECT_EQ(off->ActiveSelf(), !c.isOn);
    const Settings& settings = *run->GetModule<Settings>();
    EXPECT_EQ(settings.GetInt(ToggleSwitch::KeyOf(c.type), -99), c.isOn ? 1 : 0);
    const nlohmann::json saved = nlohmann::json::parse(c.saved);
    for (const char* other : {"vibration", "music", "sfx"}) {
      if (other == std::string_view(ToggleSwitch::KeyOf(c.type))) continue;
      EXPECT_EQ(settings.HasKey(other), saved.contains(other)) << other << " is another switch's";
    }
    EXPECT_EQ(toggle->longs, (std::vector<int64_t>{0, 30, 25, 10, 10}));
    toggle->VibrateForFail();
    EXPECT_EQ(TraceLines("vibrate").size(), c.vibrates ? 1u : 0u);
    run->GetTrace().Close();
  }
}

TEST_F(ToggleTest, TwoTogglesRestoreAndWriteTwice) {
  OpenTrace();
  Install();
  ToggleSwitch& toggle = Make(ToggleType::Vibration);
  const int writes = SettingsWrites("vibration");
  toggle.Toggle();
  EXPECT_EQ(toggle.status, ToggleStatus::Off);
  EXPECT_FALSE(on->ActiveSelf());
  EXPECT_TRUE(off->ActiveSelf());
  EXPECT_EQ(Saved("vibration"), 0);
  toggle.Toggle();
  EXPECT_EQ(toggle.status, ToggleStatus::On);
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());
  EXPECT_EQ(Saved("vibration"), 1);
  EXPECT_EQ(SettingsWrites("vibration") - writes, 2);
  EXPECT_EQ(toggle.GetCorrectToggle(ToggleStatus::Off)->objects.at(0).Get(), off);
}

// A switch turned off in one scene is off in the next one and in the next run of the app.
TEST_F(ToggleTest, SettingSurvivesScenesAndRuns) {
  Install();
  Make().Toggle();
  EXPECT_EQ(Make().status, ToggleStatus::Off);

  auto next = std::make_unique<Engine>();
  ProgramOptions options;
  options.dataDir = (TempDir() / "data").string();
  InstallModules(*next, options);
  CodeScenes scenes;
  ToggleSwitch* toggle = nullptr;
  scenes.Add("toggle", [&](Scene& scene) { toggle = &scene.CreateObject("Toggle").AddComponent<ToggleSwitch>(); });
  next->SetSceneSource(&scenes);
  std::string error;
  ASSERT_TRUE(next->LoadSceneNow(0, error)) << error;
  EXPECT_EQ(toggle->status, ToggleStatus::Off);
}

}  // namespace
}  // namespace dash::test
