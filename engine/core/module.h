// An engine system that takes part in the frame (input, physics, interface, tweens, animation,
// rendering). The frame calls each stage on every module in the order the modules were added;
// Engine::Frame is the one place where the order of the stages is defined.
#pragma once

#include <string>

namespace dash {

class Engine;
class Scene;

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void SampleInput(Engine&) {}                // step 3
  virtual void PhysicsStep(Engine&, float) {}        // step 5, after the components' physics-step calls
  virtual void PointerEvents(Engine&) {}              // step 6
  virtual void AdvanceTweens(Engine&) {}              // step 9
  virtual void AdvanceAnimation(Engine&) {}           // step 10
  virtual void Render(Engine&) {}                     // step 12
  virtual void SceneChanged(Engine&) {}               // after a scene load was entered
  // Step 2, after a scene was built and before it is entered: loads what the scene needs (animation
  // controllers...). False refuses the scene, with the reason in `error`; the old scene stays.
  virtual bool PrepareScene(Engine&, Scene&, std::string&) { return true; }
};

}  // namespace dash
