// The level loader on any bytes: the input is read as a scene, as a prefab placed by a scene, as
// an animation controller (and its clips) named by an Animator, and as the build list itself.
// Every outcome is a loaded scene or a located error; nothing may crash, hang or leak.
#include <filesystem>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/data/level_data.h"
#include "tests/fuzz/fuzz_support.h"

using namespace dash;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string roles = [] {
    const std::string dir = fuzz::Folder() + "/roles";
    std::filesystem::create_directories(dir);
    fuzz::WriteFile(dir + "/build.json", R"({"scenes": ["f.json", "s.json"]})");
    fuzz::WriteFile(dir + "/s.json", R"({"objects": [{"prefab": "f.json"},
      {"name": "A", "components": [{"type": "Animator", "controller": "f.json"}]}]})");
    return dir;
  }();
  static const std::string asBuild = [] {
    const std::string dir = fuzz::Folder() + "/build";
    std::filesystem::create_directories(dir);
    fuzz::WriteFile(dir + "/s.json", R"({"objects": [{"name": "A"}]})");
    return dir;
  }();
  const std::string_view text = fuzz::Text(data, size);
  fuzz::WriteFile(roles + "/f.json", text);
  fuzz::WriteFile(asBuild + "/build.json", text);

  for (const std::string& dir : {roles, asBuild}) {
    LevelData levels;
    Engine engine;
    engine.AddModule(std::make_unique<Animation>());
    std::string error;
    if (!levels.Open(dir, error)) continue;
    engine.SetSceneSource(&levels);
    for (int scene = 0; scene < std::min(levels.SceneCount(), 2); ++scene) {
      if (engine.LoadSceneNow(scene, error)) engine.Frame(1.0f / 60);
    }
  }
  return 0;
}
