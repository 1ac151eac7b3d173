// The level controller: restores the saved progress once per run, shows the level number, starts
// the run, hands the runner to an obstacle's mini-game and back, shows the feedback panels, and
// owns the failure paths (ragdoll fall, defeat, respawn).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody_constraints.h"
#include "engine/sched/routine.h"
#include "game/flow/Globals.h"

namespace dash {

class Animator;
class MiniGameBase;
class Rigidbody;
class Text;

class GameManager : public Component {
 public:
  std::vector<Ref<MiniGameBase>> MiniGamesInThisLevel;
  Ref<MiniGameBase> currentMiniGameInfo;
  Ref<GameObject> PlayerRef;
  Ref<GameObject> beginPanelUI;
  Ref<GameObject> gameplayPanelUI;
  Ref<GameObject> perfectPanelRef;
  Ref<GameObject> tryAgainPanelRef;
  Ref<Animator> playerAnimator;
  Ref<Text> CurrentLevelUniqueNameText;
  std::vector<Ref<Rigidbody>> PlayerRagdollRigidbodies;
  Ref<GameObject> dragBalanceUI;

  void Awake() override;
  void Start() override;

  void StartGame();
  void OnMiniGameStarted(int miniGameIndex);
  void LoadMiniGameBehaviour(int miniGameToStart);
  void OnMiniGameEnded();
  void ShowPerfectPanel();
  void ShowDragUI(bool val);
  void OnLevelComplete();
  Routine SetAnimatorTrigger(std::string name);
  void LoadCurrentMiniGameInfo();

  // Failure.
  void RagdollDeath();
  void DefeatedGameOver();
  void RespawnPlayer();
  void ShowTryAgainPanel();
  Routine SwitchFromAnimatorToRagdoll();
  // The runner fell or was defeated in this scene (until the reload).
  bool RunnerDown() const { return runnerDown; }

 private:
  // Starts SetAnimatorTrigger(name) as a routine of this controller.
  void FireTrigger(const std::string& name);
  void MovePlayerToward(const Ref<Transform>& point, float rate);
  void SwingChaseEnd();
  Rigidbody* PlayerBody() const;

  // The runner fell (RagdollDeath) or was defeated in this scene: the level restarts at the
  // obstacle, and an end volume its tumbling body slides into ends nothing (it would clear the kind
  // the restart reads and send the runner back to the level's start).
  bool runnerDown = false;

  // The runner's body constraints before the swing chase froze its height (and its behaviour then
  // cleared them all); the chase's end puts them back, or the body would leave the chase free to
  // tip over.
  RigidbodyConstraints constraintsBeforeChase = RigidbodyConstraints::FreezeRotation;
};

}  // namespace dash
