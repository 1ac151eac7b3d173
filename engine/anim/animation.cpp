/*
 * Controllers are cached by path and the live components are kept in two lists of raw pointers,
 * which this code never owns. Preparing a scene fills the cache through the same load that later
 * callers use, so they find the result, good or bad, already there. Each frame walks both lists by
 * index; a removal during the walk only blanks its slot, and the blanks are squeezed out once both
 * walks are over.
 */
#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/multi_parent_constraint.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/level_data.h"

namespace dash {

std::shared_ptr<const AnimatorController> Animation::Load(Engine& engine, const std::string& path, std::string* error) {
  if (auto it = controllers.find(path); it != controllers.end()) {
    if (error) *error = it->second.error;
    // A remembered failure returns null here with its stored error, so a broken file is not read
    // again.
    return it->second.controller;
  }
  Entry entry;
  LevelData* data = levels ? levels : dynamic_cast<LevelData*>(engine.GetSceneSource());
  if (!data) {
    entry.error = "animation controller \"" + path + "\": there is no level data to read it from";
  } else if (const nlohmann::json* json = data->ReadJson(path, entry.error)) {
    auto readFile = [data](const std::string& clipPath, std::string& clipError) { return data->ReadJson(clipPath, clipError); };
    entry.controller = AnimatorController::Read(*json, data->Directory() + "/" + path, readFile, entry.error);
  }
  // A caller that takes the error reports it (a scene that is refused says why); else it is logged here.
  if (!entry.controller && !error) Log::Error(entry.error);
  if (error) *error = entry.error;
  // Copied out first, because the next line moves the entry into the map and leaves its pointer
  // empty.
  auto controller = entry.controller;
  controllers.emplace(path, std::move(entry));
  return controller;
}

bool Animation::PrepareScene(Engine& engine, Scene& scene, std::string& error) {
  for (const auto& object : scene.Objects()) {
    for (const auto& component : object->Components()) {
      const auto* animator = dynamic_cast<const Animator*>(component.get());
      if (!animator || animator->controller.empty()) continue;
      std::string reason;
      if (!Load(engine, animator->controller, &reason)) {
        error = "the animator of \"" + object->Path() + "\" has no controller: " + reason;
        return false;
      }
    }
  }
  return true;
}

void Animation::AddController(const std::string& path, std::shared_ptr<const AnimatorController> controller) {
  // Replaces whatever the path held, a remembered failure included; holders of the earlier
  // controller keep theirs alive.
  controllers[path] = Entry{std::move(controller), {}};
}

void Animation::AdvanceAnimation(Engine& engine) {
  const float dt = engine.GetTime().deltaTime;
  advancing = true;
  // Index loops: events may enable or disable Animators and constraints.
  for (size_t i = 0; i < animators.size(); ++i) {
    if (Animator* a = animators[i]) a->Advance(dt);
  }
  for (size_t i = 0; i < constraints.size(); ++i) {
    if (MultiParentConstraint* c = constraints[i]) c->Evaluate();
  }
  advancing = false;
  Compact(animators);
  Compact(constraints);
}

template <class T>
void Animation::RemoveFrom(std::vector<T*>& list, T& item) {
  auto it = std::find(list.begin(), list.end(), &item);
  if (it == list.end()) return;
  // Erasing mid-pass would shift later items down: if item 1 removed itself, item 2 would slide
  // into slot 1 and be skipped as the index moves to 2.
  if (advancing) {
    *it = nullptr;
  } else {
    list.erase(it);
  }
}

template <class T>
void Animation::Compact(std::vector<T*>& list) {
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void Animation::Add(Animator& animator) {
  // Adding twice is harmless: a listed Animator is not advanced twice.
  if (std::find(animators.begin(), animators.end(), &animator) == animators.end()) animators.push_back(&animator);
}
void Animation::Remove(Animator& animator) { RemoveFrom(animators, animator); }
void Animation::Add(MultiParentConstraint& constraint) {
  if (std::find(constraints.begin(), constraints.end(), &constraint) == constraints.end()) constraints.push_back(&constraint);
}
void Animation::Remove(MultiParentConstraint& constraint) { RemoveFrom(constraints, constraint); }

int Animation::AnimatorCount() const {
  // Holes left during a pass are not counted.
  return static_cast<int>(std::count_if(animators.begin(), animators.end(), [](Animator* a) { return a != nullptr; }));
}

}  // namespace dash
