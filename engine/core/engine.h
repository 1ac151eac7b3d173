// The engine: time, the active scene and the objects that survive scene loads, the scheduler, the
// modules (input, physics, interface, tweens, animation, rendering), the trace and the random source.
// Engine::Frame runs one frame in the fixed order documented in docs/ARCHITECTURE.md.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/module.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/sched/scheduler.h"

namespace dash {

// Where scenes come from: the build list of the level data, or a test's own builder.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int SceneCount() const = 0;
  virtual std::string SceneName(int buildIndex) const = 0;
  // Builds the objects of scene `buildIndex` into `scene`, which is not live yet. On failure
  // returns false and says why in `error` (file and place).
  virtual bool BuildScene(int buildIndex, Scene& scene, std::string& error) = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine running now: the newest one alive (a test may keep two); null outside a run.
  static Engine* Current();

  // --- the frame -------------------------------------------------------------------------
  // Runs one frame of `realSeconds` of real time (capped at Time::kMaximumDelta).
  void Frame(float realSeconds);
  const Time& GetTime() const { return time; }
  void SetTimeScale(float scale) { time.timeScale = scale < 0 ? 0 : scale; }
  void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
  int TargetFrameRate() const { return targetFrameRate; }
  // The screen (or window) in pixels; headless runs use the reference portrait size.
  Vec2 ScreenSize() const { return screenSize; }
  void SetScreenSize(Vec2 size) { screenSize = size; }
  // True during frame step 3, while input is sampled and its feeders (a script, the built-in
  // player) run: they read the scene and the interface and change nothing but the input.
  bool SamplingInput() const { return samplingInput; }
  void Quit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }
  // Pausing the whole game (a window that lost the focus, a hidden page: the Input module decides,
  // see input.h). From the next frame on the clock stands (GetTime().paused) and a frame only
  // samples input and draws the still picture; false lets the game go on from the next frame. The
  // game's own time scale is not touched.
  void SetPaused(bool value) { paused = value; }
  bool Paused() const { return paused; }

  // --- scenes ----------------------------------------------------------------------------
  void SetSceneSource(SceneSource* source) { sceneSource = source; }
  SceneSource* GetSceneSource() const { return sceneSource; }
  int SceneCount() const { return sceneSource ? sceneSource->SceneCount() : 0; }
  // Loads the scene at the start of the next frame (step 2). The last request of a frame wins.
  void LoadScene(int buildIndex);
  // Loads and enters a scene now, outside the frame (the program's first scene, tests).
  // Returns false with the error; the current scene stays.
  bool LoadSceneNow(int buildIndex, std::string& error);
  int PendingSceneLoad() const { return pendingLoad; }
  // Builds a scene as a load would, without entering it: false when it could not be entered, its
  // error reported as a failed load reports it (once while it stays the same).
  bool CheckScene(int buildIndex);
  // The step between building a scene and entering it: every module prepares what the scene needs
  // (the animation controllers its Animators name). False: the scene would be refused, why in
  // `error`. The level checker runs it on every scene it builds.
  bool PrepareScene(Scene& scene, std::string& error);
  Scene& ActiveScene() { return *activeScene; }
  const Scene& ActiveScene() const { return *activeScene; }
  int ActiveSceneIndex() const { return activeScene->BuildIndex(); }
  // Objects that survive scene loads. DontDestroyOnLoad takes the object's root; the tree moves at
  // the end of the frame (or before a scene load, whichever comes first), so that no pass over
  // the scene's objects sees its list change.
  Scene& PersistentScene() { return *persistentScene; }
  void DontDestroyOnLoad(GameObject& object);
  // The last scene load that failed in Frame, or empty.
  const std::string& LastLoadError() const { return lastLoadError; }

  // --- objects ---------------------------------------------------------------------------
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Copies `original` and its descendants (fields, references inside the copy remapped) into the
  // active scene, then runs their creation hooks.
  GameObject& Instantiate(GameObject& original, Transform* parent = nullptr);
  // Copies of one template handed out again: object_pool.h.
  friend class ObjectPool;
  // Moves a tree built in a scene that is not live into the active scene (or under `parent`), then
  // runs its creation hooks.
  GameObject& Adopt(Scene& staging, GameObject& root, Transform* parent);
  // Destruction happens at the end of the frame (step 14).
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // Lookups over the active scene, then the persistent one; active objects only.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    if (T* found = activeScene->FindObjectOfType<T>(includeInactive)) return found;
    return persistentScene->FindObjectOfType<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    activeScene->FindObjectsOfType<T>(found, includeInactive);
    persistentScene->FindObjectsOfType<T>(found, includeInactive);
    return found;
  }
  // The same into a caller's vector (cleared first), so that a per-frame lookup reuses its storage.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& found, bool includeInactive = false) const {
    found.clear();
    activeScene->FindObjectsOfType<T>(found, includeInactive);
    persistentScene->FindObjectsOfType<T>(found, includeInactive);
  }
  GameObject* FindByName(std::string_view name) const;
  GameObject* FindByTag(std::string_view tag) const;

  // --- services --------------------------------------------------------------------------
  Scheduler& GetScheduler() { return scheduler; }
  Trace& GetTrace() { return trace; }
  Random& GetRandom() { return random; }

  template <class M>
  M& AddModule(std::unique_ptr<M> module) {
    M& added = *module;
    const size_t slot = ModuleSlot<M>();
    if (moduleBySlot.size() <= slot) moduleBySlot.resize(slot + 1, nullptr);
    moduleBySlot[slot] = module.get();
    modules.push_back(std::move(module));
    return added;
  }
  // Called by components every frame: an index, not a hash of the type's name.
  template <class M>
  M* GetModule() const {
    const size_t slot = ModuleSlot<M>();
    return slot < moduleBySlot.size() ? static_cast<M*>(moduleBySlot[slot]) : nullptr;
  }

 private:
  // A number per module type, the same in every engine of the process.
  static size_t NextModuleSlot();
  template <class M>
  static size_t ModuleSlot() {
    static const size_t slot = NextModuleSlot();
    return slot;
  }

  void AdvanceTime(float realSeconds);
  bool EnterScene(int buildIndex, std::string& error);
  // Logs each required reference that the entered scene leaves unset, once per run.
  void ReportUnsetReferences(const Scene& scene);
  // A scene built and prepared by every module, ready to enter; null with the error.
  std::unique_ptr<Scene> BuildStaging(int buildIndex, std::string& error);
  // Logs why a scene cannot be entered; the same error for the same scene again gets one short line.
  void ReportLoadError(int buildIndex, const std::string& error);
  void CallStart();
  void RunPhysicsSteps();
  template <class Call>
  void ForEachLiveComponent(component_type::Hook which, Call call);
  void RemoveDestroyed();
  // Puts `copy`, made by Instantiate(original) and switched off since, back as Instantiate(original,
  // parent) makes a copy, its components to start again. False, nothing changed, when the copy no
  // longer has the original's shape (objects, components) or lives in another scene.
  bool Recopy(GameObject& copy, GameObject& original, Transform* parent);
  void MovePersistentObjects();

  Time time;
  Scheduler scheduler{time};
  Trace trace;
  Random random;
  std::unique_ptr<Scene> activeScene;
  std::unique_ptr<Scene> persistentScene;
  SceneSource* sceneSource = nullptr;
  std::vector<std::unique_ptr<EngineModule>> modules;
  std::vector<EngineModule*> moduleBySlot;  // by ModuleSlot<M>()
  std::vector<GameObject*> destroyQueue;
  std::vector<Component*> componentDestroyQueue;
  std::vector<Ref<GameObject>> persistQueue;
  int pendingLoad = -1;
  std::string lastLoadError;
  std::map<int, std::string> reportedLoadErrors;  // by build index
  std::set<std::string> reportedUnsetReferences;  // the lines logged by ReportUnsetReferences
  float fixedAccumulator = 0;
  int targetFrameRate = -1;
  Vec2 screenSize{1080, 1920};
  bool quitRequested = false;
  bool samplingInput = false;
  bool paused = false;
};

}  // namespace dash
