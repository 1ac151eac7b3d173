/*
 * Carries a run through restoring, starting, obstacles and failure, with Globals holding what must
 * outlast a scene reload. An obstacle passes through OnMiniGameStarted, LoadMiniGameBehaviour and
 * OnMiniGameEnded, which share Globals::CurrentMiniGame and currentMiniGameInfo. A failure ends in
 * RespawnPlayer, which sets hasRespawned and leaves the kind alone; after the reload, Start uses
 * both to put the runner back at the obstacle, and StartGame then clears them. Animator triggers
 * go through a routine and take effect a frame later.
 */
#include "game/flow/GameManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/settings.h"
#include "engine/ui/text.h"
#include "game/camera/CameraMovement.h"
#include "game/flow/AnalyticsReports.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/MiniGameBase.h"
#include "game/player/CharacterMovement.h"

namespace dash {

using Kind = Globals::miniGame;

namespace {
// Far beyond any real play (one draw per level won), and far below INT_MAX.
constexpr int kHighestSavedLevelNumber = 1000000000;
}  // namespace

// The random-levels flag is read in every scene, while the saved level and its shown number are
// restored once per run. Without a settings store, the scene the game opened in counts as the
// loaded level.
void GameManager::Awake() {
  Engine& engine = GetEngine();
  engine.SetTargetFrameRate(Globals::ApplicationTargetFrameRate);
  Settings* store = engine.GetModule<Settings>();
  if (!store) {
    Log::Error("GameManager: no settings store; progress is not restored");
    Globals::LoadedLevel = engine.ActiveSceneIndex();
    Globals::hasCheckedSavedLevelLogic = true;
    return;
  }
  Settings& settings = *store;
  if (settings.HasKey("StartLoadingRandomLevels")) {
    Globals::StartLoadingRandomLevels = settings.GetInt("StartLoadingRandomLevels", 0) != 0;
  }
  // The flag outlives the scene, so a retry or a later level stops here instead of jumping to the
  // saved level again.
  if (Globals::hasCheckedSavedLevelLogic) return;
  if (settings.HasKey("lastLevel")) {
    const int saved = settings.GetInt("lastLevel", 0);
    // Scene indices run from 0 to the count minus one: with 10 scenes, a saved 9 loads and a saved
    // 10 takes the error branch.
    if (saved >= 0 && saved < engine.SceneCount()) {
      Globals::LoadedLevel = saved;
      engine.LoadScene(saved);
    } else {
      // A damaged or foreign settings file: start from the beginning rather than fail to load.
      Log::Error("the saved level " + std::to_string(saved) + " is not a scene of this build (0 to " +
                 std::to_string(engine.SceneCount() - 1) + "); starting at the first scene");
      Globals::LoadedLevel = 0;
      if (engine.ActiveSceneIndex() != 0) engine.LoadScene(0);
    }
  } else {
    Globals::LoadedLevel = engine.ActiveSceneIndex();
  }
  if (settings.HasKey("lastLevelFakeName")) {
    // Every random draw adds one to the shown number: a damaged or edited file must not bring it
    // near the end of the int range, where the next draw would overflow.
    const int saved = settings.GetInt("lastLevelFakeName", 0);
    // A saved 0 becomes 1 and 2000000000 becomes 1000000000. Only the value in memory is corrected
    // here; the store keeps what it had.
    Globals::RandomLevelFakeName = std::clamp(saved, 1, kHighestSavedLevelNumber);  // level numbers start at 1
    if (saved != Globals::RandomLevelFakeName) {
      Log::Error("the saved level number " + std::to_string(saved) + " is out of range; using " +
                 std::to_string(Globals::RandomLevelFakeName));
    }
  }
  Globals::hasCheckedSavedLevelLogic = true;
}

// Runs on every load of a level, retries included, so each attempt reports a start. Without a
// pending respawn it leaves the runner waiting for StartGame; scene 0 waits even after a retry.
void GameManager::Start() {
  AnalyticsReports::LevelStart();
  if (Text* text = CurrentLevelUniqueNameText.Get()) {
    // In the designed order scene 3 shows 4. Once random levels have begun, the running number is
    // shown instead, since the index of a drawn scene says nothing about progress.
    const int shown = Globals::DisplayedLevelNumber();
    text->SetText(std::to_string(shown));
    if (Trace& trace = GetEngine().GetTrace(); trace.IsOpen()) trace.Write("level", {{"number", shown}});
  }
  if (GetEngine().ActiveSceneIndex() == 0 || !Globals::hasRespawned) return;
  // Must come before StartGame, which resets the kind that the failed attempt left behind and that
  // this lookup needs.
  LoadCurrentMiniGameInfo();
  if (MiniGameBase* info = currentMiniGameInfo.Get(); info && info->RespawnPoint && PlayerRef) {
    Transform& player = PlayerRef->GetTransform();
    // Taken before the runner is moved, or it would be zero. With the runner at z 0 and the
    // respawn point at z 40, a rig at z -7.5 goes to 32.5, keeping its distance.
    const Vec3 moved = info->RespawnPoint->Position() - player.Position();
    player.SetPosition(info->RespawnPoint->Position());
    // The camera rig comes along, so that the first picture after a retry shows the runner from
    // behind as at a level's start, rather than from the course start, easing over the course.
    if (CameraMovement* rig = GetEngine().FindObjectOfType<CameraMovement>()) {
      rig->GetTransform().SetPosition(rig->GetTransform().Position() + moved);
    }
  }
  if (PlayerRef) CharacterMovement::TraceEvent(*PlayerRef, "respawn");
  StartGame();
}

// Clearing the kind also lets the obstacle that was just failed start again, because
// OnMiniGameStarted ignores a kind that is already current.
void GameManager::StartGame() {
  Globals::hasRespawned = false;
  Globals::CurrentMiniGame = Kind::none;
  currentMiniGameInfo = nullptr;
  if (beginPanelUI) beginPanelUI->SetActive(false);
  if (gameplayPanelUI) gameplayPanelUI->SetActive(true);
  if (PlayerRef) PlayerRef->GetTransform().SetEulerAngles({0, 0, 0});
  FireTrigger("run");
}

// The first entry of the current kind wins and null entries are passed over. With no match,
// currentMiniGameInfo keeps its former value.
void GameManager::LoadCurrentMiniGameInfo() {
  for (const Ref<MiniGameBase>& candidate : MiniGamesInThisLevel) {
    if (candidate && candidate->miniGame == Globals::CurrentMiniGame) {
      currentMiniGameInfo = candidate;
      return;
    }
  }
}

// The name is taken by value because the routine resumes a frame later, when a string owned by the
// caller may be gone.
Routine GameManager::SetAnimatorTrigger(std::string name) {
  co_await NextFrame{};
  if (Animator* animator = playerAnimator.Get()) animator->SetTrigger(name);
}

void GameManager::FireTrigger(const std::string& name) { StartRoutine(SetAnimatorTrigger(name)); }

Rigidbody* GameManager::PlayerBody() const { return PlayerRef ? PlayerRef->GetComponent<Rigidbody>() : nullptr; }

// Covers a share of the remaining distance per call, so the runner slows as it nears the point. At
// 60 frames a second, rate 50 covers about 83% each frame and rate 10 about 17%. The clamp keeps a
// long frame from overshooting: 0.05 s at rate 50 gives 2.5, cut to 1, which lands on the point.
void GameManager::MovePlayerToward(const Ref<Transform>& point, float rate) {
  Transform* target = point.Get();
  if (!target || !PlayerRef) return;
  Transform& player = PlayerRef->GetTransform();
  player.SetPosition(Lerp(player.Position(), target->Position(), Clamp01(GetEngine().GetTime().Delta() * rate)));
}

// A repeated start of the current kind is ignored, so it cannot restart the pull to the start
// point or initialize the obstacle twice. The swing chase and the ramp are initialized here; the
// other kinds wait for LoadMiniGameBehaviour.
void GameManager::OnMiniGameStarted(int miniGameIndex) {
  if (miniGameIndex == static_cast<int>(Globals::CurrentMiniGame)) return;
  Globals::CurrentMiniGame = static_cast<Kind>(miniGameIndex);
  LoadCurrentMiniGameInfo();
  FireTrigger("idle");
  GetEngine().GetScheduler().ContinuousCall(
      1.0f,
      [this] {
        if (MiniGameBase* info = currentMiniGameInfo.Get()) MovePlayerToward(info->StartPoint, 50);
      },
      {.guard = this});
  MiniGameBase* info = currentMiniGameInfo.Get();
  if (Globals::CurrentMiniGame == Kind::swingChase) {
    if (Rigidbody* body = PlayerBody()) {
      // Must be read before the next line replaces the whole set; SwingChaseEnd puts this value
      // back.
      constraintsBeforeChase = body->Constraints();
      body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    }
    if (info) info->Initialize(false);
  } else if (Globals::CurrentMiniGame == Kind::ramp) {
    if (Rigidbody* body = PlayerBody()) body->SetKinematic(true);
    GetEngine().GetScheduler().DelayedCall(
        2.0f,
        [this] {
          if (MiniGameBase* current = currentMiniGameInfo.Get()) current->Initialize(true);
        },
        {.guard = this});
  }
}

// The argument selects the branch, but the trigger name and the object to initialize come from
// currentMiniGameInfo, so OnMiniGameStarted has to run first. The swing chase and the ramp get no
// Initialize here, having had theirs at the start.
void GameManager::LoadMiniGameBehaviour(int miniGameToStart) {
  MiniGameBase* info = currentMiniGameInfo.Get();
  const std::string trigger = info ? info->AnimatorTriggerName : std::string();
  switch (static_cast<Kind>(miniGameToStart)) {
    case Kind::boxJump:
    case Kind::stairClimb:
    case Kind::spiderWall:
    case Kind::sideWall:
      FireTrigger(trigger);
      if (info) info->Initialize(true);
      break;
    case Kind::swingChase:
      // Lifts the height freeze set at the start of the chase, so that the body can rise and fall
      // on the rings.
      if (Rigidbody* body = PlayerBody()) body->SetConstraints(RigidbodyConstraints::None);
      FireTrigger(trigger);
      break;
    case Kind::ramp:
      FireTrigger(trigger);
      break;
    default:
      if (info) info->Initialize(true);
      break;
  }
}

// Three ways out: the swing chase has its own clean-up, the ramp holds its kind for three more
// seconds, and the rest drift to their end point and clear the kind at once.
void GameManager::OnMiniGameEnded() {
  if (runnerDown) return;
  Scheduler& scheduler = GetEngine().GetScheduler();
  switch (Globals::CurrentMiniGame) {
    case Kind::swingChase:
      SwingChaseEnd();
      return;
    case Kind::ramp:
      if (perfectPanelRef) perfectPanelRef->SetActive(true);
      if (MiniGameBase* info = currentMiniGameInfo.Get()) info->Finish();
      // Until this call the kind stays ramp, so another ramp start in the meantime is ignored.
      scheduler.DelayedCall(
          3.0f,
          [this] {
            FireTrigger("run");
            Globals::CurrentMiniGame = Kind::none;
          },
          {.guard = this});
      return;
    default:
      // The half second of drift matches the delay before "run" below, so the runner idles while
      // being moved and sets off when the drift ends.
      scheduler.ContinuousCall(
          0.5f,
          [this] {
            if (MiniGameBase* info = currentMiniGameInfo.Get()) MovePlayerToward(info->EndPoint, 10);
          },
          {.guard = this});
      FireTrigger("idle");
      scheduler.DelayedCall(0.5f, [this] { FireTrigger("run"); }, {.guard = this});
      ShowPerfectPanel();
      if (MiniGameBase* info = currentMiniGameInfo.Get()) info->HideUI();
      // Only the kind marks the obstacle as over. currentMiniGameInfo stays set because the drift
      // above still reads its end point on later frames, so code that needs to know whether an
      // obstacle is active must test the kind.
      Globals::CurrentMiniGame = Kind::none;
      return;
  }
}

void GameManager::SwingChaseEnd() {
  if (Rigidbody* body = PlayerBody()) {
    body->SetUseGravity(false);
    body->SetKinematic(true);
    // The flight off the last ring leaves the body unconstrained and perhaps turning: it runs on
    // upright and still, as it came.
    body->SetConstraints(constraintsBeforeChase);
    body->SetAngularVelocity({0, 0, 0});
  }
  ShowPerfectPanel();
  if (MiniGameBase* info = currentMiniGameInfo.Get()) info->Finish();
  if (PlayerRef) {
    Transform& player = PlayerRef->GetTransform();
    const Vec3 p = player.Position();
    // Drops the runner to ground height where it is: (2, 3.4, 120) becomes (2, 0, 120).
    player.SetPosition({p.x, 0, p.z});
    player.SetEulerAngles({0, 0, 0});
  }
  // The body is kinematic by now, so physics no longer carries the runner and the movement has to
  // come from the animation.
  if (Animator* animator = playerAnimator.Get()) animator->applyRootMotion = true;
  FireTrigger("idle");
  GetEngine().GetScheduler().DelayedCall(0.5f, [this] { FireTrigger("run"); }, {.guard = this});
  Globals::CurrentMiniGame = Kind::none;
}

// Switching off first makes a panel that is still up from the last obstacle start over; switching
// on an active object would change nothing.
void GameManager::ShowPerfectPanel() {
  if (!perfectPanelRef) return;
  perfectPanelRef->SetActive(false);
  perfectPanelRef->SetActive(true);
}

void GameManager::ShowDragUI(bool val) {
  if (dragBalanceUI) dragBalanceUI->SetActive(val);
}

// The camera follows from behind, so the half turn makes the runner dance facing it.
void GameManager::OnLevelComplete() {
  AnalyticsReports::LevelComplete();
  if (PlayerRef) PlayerRef->GetTransform().SetEulerAngles({0, 180, 0});
  FireTrigger("dance");
}

// Sets runnerDown first, so that an end volume touched during the fall is ignored. Nothing here
// restarts the level: that waits for a call to RespawnPlayer, whereas DefeatedGameOver schedules
// one itself.
void GameManager::RagdollDeath() {
  runnerDown = true;
  AnalyticsReports::LevelFail();
  if (PlayerRef) CharacterMovement::TraceEvent(*PlayerRef, "ragdoll");
  Rigidbody* body = PlayerBody();
  // The fall is heard as the body is handed to physics: a second call finds it fallen already.
  if (!body || body->IsKinematic()) PlaySound(GetEngine(), "ragdoll");
  if (body) body->SetKinematic(false);
  if (PlayerRef) {
    if (BoxCollider* box = PlayerRef->GetComponent<BoxCollider>()) box->SetEnabled(false);
  }
  if (CameraMovement* camera = GetEngine().FindObjectOfType<CameraMovement>()) camera->followPlayer = false;
  GetEngine().GetScheduler().DelayedCall(0.25f, [this] { StartRoutine(SwitchFromAnimatorToRagdoll()); },
                                         {.guard = this});
  // The failed obstacle's controls go: under the try-again panel a button with its timer still
  // drawn looked as if it could be pressed.
  if (MiniGameBase* info = currentMiniGameInfo.Get(); info && Globals::CurrentMiniGame != Kind::none) info->HideUI();
  ShowTryAgainPanel();
}

// Frees one bone per frame, spreading the change over several frames. A list of 11 bones takes 13
// waits: one before, one after each bone and one at the end. A null entry still costs its frame.
Routine GameManager::SwitchFromAnimatorToRagdoll() {
  co_await EndOfFrame{};
  // Index loop over a copy: the list is level data and does not change while the bones fall.
  const std::vector<Ref<Rigidbody>> bones = PlayerRagdollRigidbodies;
  for (const Ref<Rigidbody>& bone : bones) {
    if (Rigidbody* body = bone.Get()) body->SetKinematic(false);
    co_await EndOfFrame{};
  }
  co_await EndOfFrame{};
  // Comes last, so the animator goes on posing the bones not yet released instead of leaving them
  // frozen.
  if (Animator* animator = playerAnimator.Get()) animator->SetEnabled(false);
}

void GameManager::DefeatedGameOver() {
  runnerDown = true;
  if (PlayerRef) CharacterMovement::TraceEvent(*PlayerRef, "defeat");
  FireTrigger("defeat");
  if (CameraMovement* camera = GetEngine().FindObjectOfType<CameraMovement>()) camera->followPlayer = false;
  ShowTryAgainPanel();
  // RespawnPlayer refuses to run while this flag is set, so it is cleared before the delayed call.
  // If something else respawns the runner within the two seconds, the flag is set again and the
  // delayed call does nothing.
  Globals::hasRespawned = false;
  GetEngine().GetScheduler().DelayedCall(2.0f, [this] { RespawnPlayer(); }, {.guard = this});
}

// The flag does two jobs: it stops a second restart of the same attempt, and it tells the reloaded
// scene's Start to resume at the obstacle. CurrentMiniGame must not be reset here, since Start
// finds the respawn point by it.
void GameManager::RespawnPlayer() {
  if (Globals::hasRespawned) return;
  Globals::hasRespawned = true;
  AnalyticsReports::LevelFail();
  if (gameplayPanelUI) gameplayPanelUI->SetActive(false);
  if (LevelLoader* loader = GetEngine().FindObjectOfType<LevelLoader>()) {
    loader->RestartCurrentLevel();
  } else {
    Log::Error("RespawnPlayer: the level has no LevelLoader to restart it");
  }
}

// Off and on again for the same reason as in ShowPerfectPanel.
void GameManager::ShowTryAgainPanel() {
  if (!tryAgainPanelRef) return;
  tryAgainPanelRef->SetActive(false);
  tryAgainPanelRef->SetActive(true);
}

// Members are reached from outside by these strings, so changing one breaks whatever refers to it,
// while renaming the C++ member alone does not. Required applies to the field just before it:
// PlayerRef and playerAnimator.
REGISTER_COMPONENT(GameManager) {
  type.Field("MiniGamesInThisLevel", &GameManager::MiniGamesInThisLevel)
      .Field("currentMiniGameInfo", &GameManager::currentMiniGameInfo)
      .Field("PlayerRef", &GameManager::PlayerRef)
      .Required()
      .Field("beginPanelUI", &GameManager::beginPanelUI)
      .Field("gameplayPanelUI", &GameManager::gameplayPanelUI)
      .Field("perfectPanelRef", &GameManager::perfectPanelRef)
      .Field("tryAgainPanelRef", &GameManager::tryAgainPanelRef)
      .Field("playerAnimator", &GameManager::playerAnimator)
      .Required()
      .Field("CurrentLevelUniqueNameText", &GameManager::CurrentLevelUniqueNameText)
      .Field("PlayerRagdollRigidbodies", &GameManager::PlayerRagdollRigidbodies)
      .Field("dragBalanceUI", &GameManager::dragBalanceUI)
      .Operation("StartGame", &GameManager::StartGame)
      .Operation("OnMiniGameStarted", &GameManager::OnMiniGameStarted)
      .Operation("LoadMiniGameBehaviour", &GameManager::LoadMiniGameBehaviour)
      .Operation("OnMiniGameEnded", &GameManager::OnMiniGameEnded)
      .Operation("ShowPerfectPanel", &GameManager::ShowPerfectPanel)
      .Operation("ShowDragUI", &GameManager::ShowDragUI)
      .Operation("OnLevelComplete", &GameManager::OnLevelComplete)
      .Operation("RagdollDeath", &GameManager::RagdollDeath)
      .Operation("DefeatedGameOver", &GameManager::DefeatedGameOver)
      .Operation("RespawnPlayer", &GameManager::RespawnPlayer)
      .Operation("ShowTryAgainPanel", &GameManager::ShowTryAgainPanel)
      .Operation("LoadCurrentMiniGameInfo", &GameManager::LoadCurrentMiniGameInfo);
}

}  // namespace dash
