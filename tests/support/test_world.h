// The test fixture: an engine with a scene built in code (or from a small level folder), advanced
// by whole frames of a fixed time.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/data/level_data.h"

namespace dash::test {

// A scene source whose scenes are functions that build objects in code.
class CodeScenes : public SceneSource {
 public:
  using Builder = std::function<void(Scene&)>;
  int Add(std::string name, Builder builder) {
    scenes.emplace_back(std::move(name), std::move(builder));
    return static_cast<int>(scenes.size()) - 1;
  }
  // A scene whose level data cannot be built: every load of it fails with `error`.
  int AddBroken(std::string name, std::string error) {
    const int index = Add(std::move(name), nullptr);
    brokenErrors.resize(scenes.size());
    brokenErrors.back() = std::move(error);
    return index;
  }
  int SceneCount() const override { return static_cast<int>(scenes.size()); }
  std::string SceneName(int index) const override { return scenes.at(static_cast<size_t>(index)).first; }
  bool BuildScene(int index, Scene& scene, std::string& error) override {
    const auto& [name, builder] = scenes.at(static_cast<size_t>(index));
    if (!builder) {
      error = brokenErrors.at(static_cast<size_t>(index));
      return false;
    }
    builder(scene);
    return true;
  }

 private:
  std::vector<std::pair<std::string, Builder>> scenes;
  std::vector<std::string> brokenErrors;  // by index, for the broken ones
};

class TestWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  TestWorld() { engine.SetSceneSource(&codeScenes); }

  // Enters a scene built by `builder` now (as if loaded), and returns it.
  Scene& Enter(CodeScenes::Builder builder) {
    const int index = codeScenes.Add("scene" + std::to_string(codeScenes.SceneCount()), std::move(builder));
    std::string error;
    EXPECT_TRUE(engine.LoadSceneNow(index, error)) << error;
    return engine.ActiveScene();
  }
  // An empty live scene to add objects to directly.
  Scene& EnterEmpty() {
    return Enter([](Scene&) {});
  }

  void Step(int frames = 1, float seconds = kFrame) {
    for (int i = 0; i < frames; ++i) engine.Frame(seconds);
  }
  // Runs frames until `seconds` of game time have passed.
  void RunFor(float seconds) {
    const double end = engine.GetTime().time + seconds - 1e-6;
    while (engine.GetTime().time < end) engine.Frame(kFrame);
  }

  // A temporary folder of the test's own, removed after the engine is gone (its services write
  // their last lines when they shut down).
  std::filesystem::path TempDir() {
    std::filesystem::path& tempDir = tempFolder.path;
    if (tempDir.empty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string name = "dash-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                         std::to_string(::getpid());
      for (char& ch : name) {
        if (ch == '/') ch = '_';
      }
      tempDir = std::filesystem::temp_directory_path() / name;
      std::filesystem::remove_all(tempDir);
      std::filesystem::create_directories(tempDir);
    }
    return tempDir;
  }
  struct TempFolder {
    std::filesystem::path path;
    ~TempFolder() {
      if (!path.empty()) std::filesystem::remove_all(path);
    }
  };

  TempFolder tempFolder;  // declared before the engine, so removed after it
  Engine engine;
  CodeScenes codeScenes;
};

}  // namespace dash::test
