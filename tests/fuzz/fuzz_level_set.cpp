// A whole small level set on any bytes: the input is a bundle of files, each opened by a line
// "=== NAME" (a path inside the level folder: build.json, scenes, prefabs, controllers), so that
// a mutation can break what one file expects of another (an override's path into a prefab, a
// prefab placing another, an Animator's controller, a callback's target). Each bundle is written
// into a folder of its own, run through the level checker, then played for a few seconds by the
// built-in player from every scene of its build. Every outcome is a report or a played run;
// nothing may crash, hang or leak, and a set the checker passes is never refused by the game.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/level_check.h"
#include "app/program.h"
#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/data/level_data.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/services/services.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_system.h"
#include "game/flow/Globals.h"
#include "tests/fuzz/fuzz_support.h"

using namespace dash;

namespace {

constexpr size_t kMaxFiles = 16;
constexpr int kMaxScenes = 3;
constexpr int kFramesPerScene = 240;  // four seconds

// A file name the bundle may use: relative, no way up, plain characters.
bool SafeName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '/' || name.find("..") != std::string_view::npos) return false;
  for (const char ch : name) {
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                       ch == '-' || ch == '.' || ch == '/';
    if (!plain) return false;
  }
  return true;
}

// Writes the bundle's files into `dir`; text before the first marker is ignored.
void Unpack(std::string_view bundle, const std::string& dir) {
  size_t files = 0;
  size_t at = bundle.find("=== ");
  while (at != std::string_view::npos && files < kMaxFiles) {
    const size_t nameEnd = bundle.find('\n', at);
    if (nameEnd == std::string_view::npos) return;
    const std::string_view name = bundle.substr(at + 4, nameEnd - at - 4);
    size_t next = bundle.find("\n=== ", nameEnd);
    const std::string_view text = bundle.substr(nameEnd + 1, next == std::string_view::npos ? std::string_view::npos : next - nameEnd);
    if (SafeName(name)) {
      const std::filesystem::path path = std::filesystem::path(dir) / name;
      std::error_code code;
      std::filesystem::create_directories(path.parent_path(), code);
      if (!code && !std::filesystem::is_directory(path, code)) {
        fuzz::WriteFile(path.string(), text);
        ++files;
      }
    }
    at = next == std::string_view::npos ? next : next + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = fuzz::Folder() + "/set";
  static std::FILE* sink = std::fopen("/dev/null", "w");
  std::error_code code;
  std::filesystem::remove_all(dir, code);
  std::filesystem::create_directories(dir);
  Unpack(fuzz::Text(data, size), dir);

  // The checker's lines, bar the one about a build shorter than the designed ten: a level set
  // with none of them must be entered by the game, every scene of it.
  char* report = nullptr;
  size_t reportSize = 0;
  std::FILE* out = open_memstream(&report, &reportSize);
  CheckLevelFolder(dir, out, sink);
  std::fclose(out);
  bool clean = true;
  for (std::string_view lines(report, reportSize); !lines.empty();) {
    const size_t end = std::min(lines.find('\n'), lines.size());
    clean = clean && lines.substr(0, end).rfind(dir + "/build.json: scenes: the build lists", 0) == 0;
    lines.remove_prefix(std::min(end + 1, lines.size()));
  }
  std::free(report);

  LevelData levels;
  std::string error;
  if (!levels.Open(dir, error)) return 0;
  for (int scene = 0; scene < std::min(levels.SceneCount(), kMaxScenes); ++scene) {
    Globals::ResetToProcessStart();
    Globals::hasShownSplash = true;  // the begin panel at once: the seconds go to the course
    Engine engine;
    engine.GetRandom().Seed(static_cast<uint64_t>(scene) + 1);
    engine.SetSceneSource(&levels);
    engine.AddModule(std::make_unique<Input>(engine));
    engine.AddModule(std::make_unique<PhysicsWorld>());
    engine.AddModule(std::make_unique<UiSystem>(engine));
    engine.AddModule(std::make_unique<Tweens>());
    engine.AddModule(std::make_unique<Animation>());
    InstallServices(engine, "", nullptr, true);  // settings and analytics in memory only
    InstallAutoplay(engine, 0.3f, static_cast<uint64_t>(scene) + 7);
    if (!engine.LoadSceneNow(scene, error)) {
      if (clean) std::abort();  // the checker passed a scene that the game refuses
      continue;
    }
    for (int frame = 0; frame < kFramesPerScene && !engine.QuitRequested(); ++frame) engine.Frame(1.0f / 60);
  }
  return 0;
}
