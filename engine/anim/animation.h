// The Animation engine module: step 10 of the frame. It advances every live Animator with the scaled
// frame time (transitions, events, poses, root motion), then evaluates every live
// MultiParentConstraint, so constraints follow this frame's animated bones. Components are
// advanced in the order they became live. It also loads controller files (through the level data)
// and keeps each one for the run, shared by every Animator that names it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/module.h"

namespace dash {

class Animator;
class LevelData;
class MultiParentConstraint;

class Animation : public EngineModule {
 public:
  // `levels` is where controller files are read; null: the engine's scene source when it is level data.
  explicit Animation(LevelData* levels = nullptr) : levels(levels) {}

  // The controller in `path` (relative to the levels folder), read on first use and kept. A file
  // that fails yields null every time; its error (file and place) goes to `error` when given, and
  // is logged otherwise, once.
  std::shared_ptr<const AnimatorController> Load(Engine& engine, const std::string& path, std::string* error = nullptr);
  // Puts a controller built elsewhere into the cache under `path` (tests, tools).
  void AddController(const std::string& path, std::shared_ptr<const AnimatorController> controller);

  void AdvanceAnimation(Engine& engine) override;
  // Loads the controller of every Animator in a scene about to be entered: a scene whose controller
  // is broken is refused before it starts, not left with animators that never move.
  bool PrepareScene(Engine& engine, Scene& scene, std::string& error) override;

  // Live components register themselves on activation and leave on deactivation.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(MultiParentConstraint& constraint);
  void Remove(MultiParentConstraint& constraint);
  int AnimatorCount() const;

 private:
  struct Entry {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;
  };
  template <class T>
  void RemoveFrom(std::vector<T*>& list, T& item);
  template <class T>
  static void Compact(std::vector<T*>& list);

  LevelData* levels;
  std::map<std::string, Entry, std::less<>> controllers;
  std::vector<Animator*> animators;
  std::vector<MultiParentConstraint*> constraints;
  bool advancing = false;  // removals during the pass leave a hole, closed after it
};

}  // namespace dash
