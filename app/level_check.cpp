/*
 * Checks built level scenes for wiring and data mistakes without playing them, and writes one
 * report line for each problem found. CheckLevelFolder opens a level folder, builds each listed
 * scene into its own Scene, has the engine prepare it and then hands it to CheckBuiltScene, which
 * runs the LevelChecks table in order. The checks only read the scene and add lines to the shared
 * LevelReport, so none depends on the result of another. They gather components with AllOf and
 * configured calls with AllCalls, and where order along the course matters they compare world z,
 * since the run goes towards +z. A scene that fails to build or is refused by the engine gets
 * those errors in place of the checks, because the checks need a complete scene.
 */
#include "app/level_check.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/audio/audio.h"
#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/quoted.h"
#include "engine/core/scene.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/data/callback_list.h"
#include "engine/data/level_data.h"
#include "engine/data/registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/visual/mesh_renderer.h"
#include "game/camera/CameraMovement.h"
#include "game/flow/DeadZone.h"
#include "game/flow/GameManager.h"
#include "game/flow/Globals.h"
#include "game/flow/LandingElement.h"
#include "game/flow/MiniGameBase.h"
#include "game/flow/RespawnPlayer.h"
#include "game/flow/SplashScreenManager.h"
#include "game/flow/WinFX.h"
#include "game/minigames/Bar.h"
#include "game/minigames/ClimbHandleUnit.h"
#include "game/minigames/EnableMiniGameScript.h"
#include "game/minigames/FastTapMiniGame.h"
#include "game/minigames/OneButtonMiniGame.h"
#include "game/minigames/RockClimbGameManager.h"
#include "game/minigames/SwingGameManager.h"
#include "game/minigames/TriggerAction.h"
#include "game/minigames/TwoButtonMiniGame.h"
#include "game/player/CharacterMovement.h"
#include "game/player/EnableClimbing.h"

// Components that a build may not have yet: their checks skip when the header is absent.
#if __has_include("game/minigames/WinView.h")
#include "game/minigames/WinView.h"
// The checks test this macro and not the header. Without it CheckArrowZones has an empty body, and
// CheckLadder accepts the first view of each chain because it can't tell a hop from a dismount.
#define DASH_CHECK_HAS_WINVIEW 1
#endif
#if __has_include("game/minigames/SwingChaseGameManager.h") && __has_include("game/minigames/HingeJointUnit.h")
#include "game/minigames/HingeJointUnit.h"
#include "game/minigames/SwingChaseGameManager.h"
// Both headers are needed, since the chase manager lists its rings as HingeJointUnit. Without the
// macro CheckChaseRings compiles to an empty function.
#define DASH_CHECK_HAS_CHASE 1
#endif

namespace dash {
namespace {

using Kind = Globals::miniGame;

// Turns a kind's number into the word used in report lines.
const char* KindName(int kind) {
  // The position in this array is the numeric value of the kind, so the order must follow
  // Globals::miniGame. A new kind needs a name here and a higher bound in the return below.
  static const char* names[] = {"none",      "pipe",      "salmon",     "ramp",       "swingJump",  "rockClimb",
                                "boxJump",   "stairClimb", "spiderWall", "sideWall", "broadway", "swingChase"};
  // The bound 12 is the length of the array: 11 gives "swingChase", while 12 or -1 gives the
  // fallback text instead of reading outside it. Numbers can come straight from a call's integer
  // argument in the level data, so they can't be assumed to be in range.
  return kind >= 0 && kind < 12 ? names[kind] : "an unknown kind";
}

// The kinds whose controllers the level controller starts and ends (ramp, 6 to 11).
bool ControllerDriven(int kind) { return kind == static_cast<int>(Kind::ramp) || (kind >= 6 && kind <= 11); }

std::string TypeName(const Component& c) { return Registry::TypeNameOf(c); }

// Collects by dynamic_cast, so T may be a base class: AllOf<MiniGameBase> finds every derived
// controller and AllOf<Collider> every shape. The result keeps the scene's component order, which
// decides what front() and back() mean in the checks. The pointers are borrowed from the scene and
// must not outlive it.
template <class T>
std::vector<T*> AllOf(const Scene& scene) {
  std::vector<T*> found;
  for (Component* c : scene.ComponentsInOrder()) {
    if (auto* typed = dynamic_cast<T*>(c)) found.push_back(typed);
  }
  return found;
}

// Whether the scene has a controller for `kind`: only then is it started and ended by the level
// controller (the ramp of the first levels is a course of its own, without one).
bool HasController(const Scene& scene, int kind) {
  // The kind is compared, not the controller's type, so a controller counts for the kind its
  // miniGame field is set to.
  for (const MiniGameBase* m : AllOf<MiniGameBase>(scene)) {
    if (static_cast<int>(m->miniGame) == kind) return true;
  }
  return false;
}

// When several objects share the name, the first in the scene's object order is returned. Null
// means that no object has it.
GameObject* FindNamed(const Scene& scene, std::string_view name) {
  for (const auto& object : scene.Objects()) {
    if (object->Name() == name) return object.get();
  }
  return nullptr;
}

// One configured call, with the component and the field that hold it.
struct Call {
  // The owner gives a report line its object, and gives CoursePlace the volume whose z places the
  // call on the course.
  const Component* owner;
  std::string field;
  // Points into the component's own list, so a Call is valid only while the scene lives and that
  // list is left unchanged.
  const Callback* callback;
  // A call without a resolved operation yields an empty string, which equals none of the names the
  // checks compare with, so such a call drops out without a null test at each use.
  std::string Operation() const { return callback->operation ? callback->operation->name : ""; }
};

// Every call of every callback list in the scene, found through the registry.
std::vector<Call> AllCalls(const Scene& scene) {
  std::vector<Call> calls;
  for (Component* c : scene.ComponentsInOrder()) {
    const TypeInfo* type = Registry::TypeOf(*c);
    // A component whose type isn't registered has no field table to walk, so its calls can't be
    // found here.
    if (!type) continue;
    for (const FieldInfo* field : type->AllFields()) {
      // The address is untyped, so the exact type test has to come before the cast below. Fields
      // registered without an address function can't be read and are passed over.
      if (field->valueType != typeid(CallbackList) || !field->address) continue;
      const auto* list = static_cast<const CallbackList*>(field->address(c));
      // The field is stored as "Type.field", the same form the other checks write by hand, so a
      // report line can use it unchanged.
      for (const Callback& callback : list->Calls()) calls.push_back(Call{c, type->name + "." + field->name, &callback});
    }
  }
  return calls;
}

// Whether a callback list calls the operation `name` (of any type).
bool CallsOperation(const CallbackList& list, std::string_view name) {
  // Only the operation's name is compared. Two component types with an operation of the same name
  // are not told apart here.
  return std::any_of(list.Calls().begin(), list.Calls().end(),
                     [&](const Callback& c) { return c.operation && c.operation->name == name; });
}

// Whether some button inside `panel` (the panel itself included) calls `operation` when tapped.
bool PanelCalls(const Scene& scene, const GameObject& panel, std::string_view operation) {
  for (const Button* button : AllOf<Button>(scene)) {
    if (button->GetTransform().IsChildOf(panel.GetTransform()) && CallsOperation(button->onClick, operation)) return true;
  }
  return false;
}

// A call made from a volume on the course has a place along it: the volume's z.
std::optional<float> CoursePlace(const Component& owner) {
  // Looks only at colliders on the owner's own object, and one trigger among them is enough. The
  // place is the object's origin, not the collider's centre. An owner without a trigger, such as a
  // plain interface button, has no place, and the callers treat its calls as possible at any point
  // of the run.
  for (const auto& c : owner.GetGameObject().Components()) {
    if (const auto* collider = dynamic_cast<const Collider*>(c.get()); collider && collider->IsTrigger()) {
      return owner.GetGameObject().GetTransform().Position().z;
    }
  }
  return std::nullopt;
}

float Z(const GameObject& object) { return object.GetTransform().Position().z; }

// Compares the list and the scene in both directions: first for list entries that name nothing,
// then for controllers in the scene that the list leaves out. Without a GameManager neither
// comparison is possible, so one line is reported for the scene as a whole and the check ends.
void CheckControllersListed(const Scene& scene, LevelReport& report) {
  const std::vector<GameManager*> managers = AllOf<GameManager>(scene);
  const std::vector<MiniGameBase*> controllers = AllOf<MiniGameBase>(scene);
  if (managers.empty()) {
    report.Add(nullptr, "", "the scene has no GameManager (the level controller)");
    return;
  }
  // The first GameManager in scene order is the one compared; the emptiness test above makes
  // front() valid.
  const GameManager& gm = *managers.front();
  for (size_t i = 0; i < gm.MiniGamesInThisLevel.size(); ++i) {
    if (!gm.MiniGamesInThisLevel[i]) {
      report.Add(gm, "GameManager.MiniGamesInThisLevel", "entry " + std::to_string(i) + " names no controller");
    }
  }
  for (const MiniGameBase* controller : controllers) {
    const auto& list = gm.MiniGamesInThisLevel;
    // The match is by identity, so an empty entry never counts as listing a controller.
    if (std::none_of(list.begin(), list.end(), [&](const Ref<MiniGameBase>& r) { return r.Get() == controller; })) {
      report.Add(*controller, TypeName(*controller),
                 "this controller is not listed in GameManager.MiniGamesInThisLevel of " + ObjectPath(gm.GetGameObject()) +
                     ", so the level controller never starts it");
    }
  }
}

// The references a component cannot do its job without, as its registration marks them.
void CheckRequiredReferences(const Scene& scene, LevelReport& report) {
  for (const Component* c : scene.ComponentsInOrder()) {
    for (const FieldInfo* field : Registry::UnsetRequiredFields(*c)) {
      report.Add(*c, TypeName(*c) + "." + field->name, "not set (the component needs it)");
    }
  }
}

// Checks the points at which an obstacle takes, releases or returns the runner. The rock wall and
// swing managers are looked at by their own types, as each holds a different set of points.
void CheckPointsSet(const Scene& scene, LevelReport& report) {
  for (const MiniGameBase* m : AllOf<MiniGameBase>(scene)) {
    const std::string type = TypeName(*m);
    if (!m->RespawnPoint) report.Add(*m, type + ".RespawnPoint", "no respawn point set");
    if (!m->StartPoint) report.Add(*m, type + ".StartPoint", "no start point set");
    // The ramp and the swing chase end without pulling the runner to an end point.
    const bool pulledToEnd = m->miniGame != Kind::ramp && m->miniGame != Kind::swingChase;
    // A pipe without an end point is reported, while a ramp or swing chase without one passes.
    // Where an end point is set, CheckFinishReachable also uses its z as a place where running
    // resumes.
    if (!m->EndPoint && pulledToEnd) report.Add(*m, type + ".EndPoint", "no end point set");
  }
  for (const RockClimbGameManager* r : AllOf<RockClimbGameManager>(scene)) {
    if (!r->RespawnPoint) report.Add(*r, "RockClimbGameManager.RespawnPoint", "no respawn point set");
    if (!r->EndPosition) report.Add(*r, "RockClimbGameManager.EndPosition", "no end position set");
    if (!r->initialClimbTarget) report.Add(*r, "RockClimbGameManager.initialClimbTarget", "no first hold set");
  }
  for (const SwingGameManager* s : AllOf<SwingGameManager>(scene)) {
    if (!s->RespawnPoint) report.Add(*s, "SwingGameManager.RespawnPoint", "no respawn point set");
  }
}

// A section is the root object above the given one, and a root object is its own section. Callers
// compare sections by address, so the reference must lead to the scene's own Transform and not to
// a copy.
const Transform& SectionOf(const GameObject& object) {
  const Transform* top = &object.GetTransform();
  while (top->Parent()) top = top->Parent();
  return *top;
}

// An obstacle's entry shows its panel; further volumes of the same kind in its section may only
// stop or slow the runner.
void CheckEntryPanels(const Scene& scene, LevelReport& report) {
  // Holds the pairs of section and kind already judged, so each pair gives at most one line. With
  // three pipe volumes in one section and a panel on the second, nothing is reported; with no
  // panel on any of them, one line names the first volume in scene order.
  std::vector<std::pair<const Transform*, Kind>> seen;
  const std::vector<EnableMiniGameScript*> volumes = AllOf<EnableMiniGameScript>(scene);
  for (const EnableMiniGameScript* e : volumes) {
    // A volume that deactivates, or that names no kind, doesn't enter an obstacle and so needs no
    // panel.
    if (e->shouldDeativate || e->nameOftheGame == Kind::none) continue;
    const std::pair<const Transform*, Kind> key{&SectionOf(e->GetGameObject()), e->nameOftheGame};
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    // Searches all volumes and not only the later ones, so the panel may sit on any entry volume
    // of the same section and kind.
    const bool shown = std::any_of(volumes.begin(), volumes.end(), [&](const EnableMiniGameScript* other) {
      return !other->shouldDeativate && other->nameOftheGame == key.second && &SectionOf(other->GetGameObject()) == key.first &&
             other->miniGameUI;
    });
    if (!shown) {
      report.Add(*e, "EnableMiniGameScript.miniGameUI",
                 std::string("no entry volume of ") + KindName(static_cast<int>(e->nameOftheGame)) +
                     " in this section shows a panel");
    }
  }
}

// The begin panel's button starts the run: without its StartGame the level waits for ever.
void CheckBeginPanel(const Scene& scene, LevelReport& report) {
  // The null test has to come first, because PanelCalls takes the panel by reference. The panel
  // must contain a button with a StartGame call; a call elsewhere in the scene doesn't count.
  for (const GameManager* gm : AllOf<GameManager>(scene)) {
    if (!gm->beginPanelUI) {
      report.Add(*gm, "GameManager.beginPanelUI", "not set: nothing shows the begin panel whose tap starts the run");
    } else if (!PanelCalls(scene, *gm->beginPanelUI, "StartGame")) {
      report.Add(gm->beginPanelUI.Get(), "Button.onClick",
                 "no button of the begin panel calls GameManager.StartGame: the run never starts");
    }
  }
}

// The finish ends the level: with isOldGame off it starts nothing itself, so its calls must stop
// the runner and start the celebration, and its win panel must lead on to the next level.
void CheckFinishWired(const Scene& scene, LevelReport& report) {
  for (const WinFX* finish : AllOf<WinFX>(scene)) {
    // Each pair holds the operation looked for and the rest of the message that follows "calls no
    // ". To require another call of the finish, add a pair.
    const std::pair<const char*, const char*> needed[] = {
        {"DoWin", "CharacterMovement.DoWin: the runner runs on past the finish"},
        {"OnLevelComplete", "GameManager.OnLevelComplete: no dance and no completion report"}};
    for (const auto& [operation, missing] : needed) {
      // A finish with isOldGame on is excused from both calls, but its win panel is still checked
      // below when it has one.
      if (!finish->isOldGame && !CallsOperation(finish->MethodsToInvoke, operation)) {
        report.Add(*finish, "WinFX.MethodsToInvoke", std::string("calls no ") + missing);
      }
    }
    if (finish->winPanel && !PanelCalls(scene, *finish->winPanel, "LoadRandomLevel")) {
      report.Add(*finish, "WinFX.winPanel",
                 "no button of the win panel " + ObjectPath(*finish->winPanel) +
                     " calls LevelLoader.LoadRandomLevel: the level never goes on");
    }
  }
}

// Course volumes are entered once per solid collider of the body that enters them: a second one on
// the runner starts and stops a toggling volume (the pipe's drift) in the same step.
void CheckRunnerColliders(const Scene& scene, LevelReport& report) {
  // Counts the non-trigger colliders in the runner's hierarchy that belong to the runner's own
  // body. A capsule on the runner and a box on a hand without a body make two, which is reported.
  // If the hand carries its own Rigidbody, its box belongs to that body and the count stays at
  // one.
  for (CharacterMovement* runner : AllOf<CharacterMovement>(scene)) {
    const Rigidbody* body = runner->GetGameObject().GetComponent<Rigidbody>();
    if (!body) continue;
    std::vector<std::string> solid;
    for (Collider* c : AllOf<Collider>(scene)) {
      if (c->IsTrigger() || !c->GetTransform().IsChildOf(runner->GetTransform())) continue;
      if (c->GetGameObject().GetComponentInParent<Rigidbody>() != body) continue;  // a bone's own body
      solid.push_back(TypeName(*c) + " on " + ObjectPath(c->GetGameObject()));
    }
    // One solid collider is the wanted state, and none isn't reported here. The names are joined
    // with commas so that the message shows which colliders to turn into triggers.
    if (solid.size() > 1) {
      std::string list;
      for (const std::string& name : solid) list += (list.empty() ? "" : ", ") + name;
      report.Add(*runner, "Collider.isTrigger",
                 std::to_string(solid.size()) + " solid colliders on the runner's body (" + list +
                     "): every course volume would be entered once for each; make all but one triggers");
    }
  }
}

// Tuned rates that would leave the splash or an obstacle running for ever.
void CheckEndlessRates(const Scene& scene, LevelReport& report) {
  // %g writes a rate in its short form, 0 as "0" and -0.5 as "-0.5", which fits well within the 32
  // characters.
  auto number = [](float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return std::string(text);
  };
  // Shared by the one-button and two-button obstacles, whose rate field has the same name. Zero is
  // reported like a negative rate, since neither lets the timer run down.
  auto window = [&](const Component& c, float perSecond) {
    if (perSecond <= 0) {
      report.Add(c, TypeName(c) + ".JumpTimerReductionMultipler",
                 "is " + number(perSecond) + ": a button's timer never empties, so its window never closes");
    }
  };
  for (const OneButtonMiniGame* m : AllOf<OneButtonMiniGame>(scene)) window(*m, m->JumpTimerReductionMultipler);
  for (const TwoButtonMiniGame* m : AllOf<TwoButtonMiniGame>(scene)) window(*m, m->JumpTimerReductionMultipler);
  for (const SplashScreenManager* splash : AllOf<SplashScreenManager>(scene)) {
    // The speed matters only when there is a bar to fill, so a splash without a FillImage is left
    // out.
    if (splash->FillImage && splash->lerpSpeed <= 0) {
      report.Add(*splash, "SplashScreenManager.lerpSpeed",
                 "is " + number(splash->lerpSpeed) + ": the loading bar never fills, so the begin panel never shows");
    }
  }
  for (const RockClimbGameManager* r : AllOf<RockClimbGameManager>(scene)) {
    if (r->JumpSpeed <= 0) {
      report.Add(*r, "RockClimbGameManager.JumpSpeed",
                 "is " + number(r->JumpSpeed) + ": a jump to a hold never arrives");
    }
  }
}

// A hold's child 0 is its reach indicator and child 1 its target marker (the climb lights them by
// index): without the indicator the marker would become child 0 and the hold's shape child 1.
void CheckHolds(const Scene& scene, LevelReport& report) {
  // Gathers the holds of each climb from AllRocks, skipping empty entries, and then examines the
  // first two children of each hold.
  for (const RockClimbGameManager* r : AllOf<RockClimbGameManager>(scene)) {
    std::vector<const GameObject*> holds;
    for (const Ref<Transform>& rock : r->AllRocks) {
      if (rock) holds.push_back(&rock->GetGameObject());
    }
    // The first hold may be missing from AllRocks but is climbed all the same, so it is added. The
    // search keeps a hold that is already listed from being reported twice.
    if (r->initialClimbTarget && std::find(holds.begin(), holds.end(), r->initialClimbTarget.Get()) == holds.end()) {
      holds.push_back(r->initialClimbTarget.Get());
    }
    for (const GameObject* hold : holds) {
      const char* names[] = {"ReachIndicator", "Marker"};
      for (int i = 0; i < 2; ++i) {
        const Transform* child = hold->GetTransform().GetChild(i);
        // The null test must stay first, because the other two read the child. A hold whose only
        // child is "Marker" gives two lines: child 0 is "Marker" where the indicator belongs, and
        // child 1 is missing.
        if (!child || child->GetGameObject().Name() != names[i] || !child->GetGameObject().GetComponent<MeshRenderer>()) {
          report.Add(hold, "",
                     "child " + std::to_string(i) + " is " + (child ? "\"" + child->GetGameObject().Name() + "\"" : std::string("missing")) +
                         ", not the hold's " + names[i] + " (a MeshRenderer): the climb lights its children by index");
        }
      }
    }
  }
}

// The ramp's climb hides the tap panel through the runner: without it the panel stays over the climb.
void CheckRampPanel(const Scene& scene, LevelReport& report) {
  // Either component is enough to require the panel; only a scene with neither is excused.
  if (AllOf<EnableClimbing>(scene).empty() && AllOf<FastTapMiniGame>(scene).empty()) return;
  for (const CharacterMovement* runner : AllOf<CharacterMovement>(scene)) {
    if (!runner->FastTapMiniGamePanel) {
      report.Add(*runner, "CharacterMovement.FastTapMiniGamePanel",
                 "not set, and the scene has the tapping ramp: its tap panel would stay on screen over the climb");
    }
  }
}

// The length and the entries are judged separately. A list of six with entry 2 empty gives two
// lines, one for the length and one for that entry. Entries after the eighth are not looked at.
void CheckBlendList(const Scene& scene, LevelReport& report) {
  for (const CameraMovement* rig : AllOf<CameraMovement>(scene)) {
    const auto& list = rig->obstacle_Blendlists;
    if (list.size() < 8) {
      report.Add(*rig, "CameraMovement.obstacle_Blendlists",
                 "holds " + std::to_string(list.size()) + " entries; the rig switches all eight");
    }
    for (size_t i = 0; i < list.size() && i < 8; ++i) {
      if (!list[i]) report.Add(*rig, "CameraMovement.obstacle_Blendlists", "entry " + std::to_string(i) + " is empty");
    }
  }
}

#ifdef DASH_CHECK_HAS_WINVIEW
// Takes angles above 180 down by a full turn, so 350 becomes -10 while 180 stays as it is. The
// zone thresholds fall steadily through zero, and without this an arrow just below zero would read
// as far above them all.
float MappedZ(const Quat& world) {
  const float z = EulerFromQuat(world).z;
  return z > 180 ? z - 360 : z;
}

// Finds the zone for an angle by lowering a threshold by each zone's width and taking the first
// one at or below z. With a start of 44 and widths 20, 30 and 38 the thresholds are 24, -6 and
// -44, so z = 10 falls in zone 1 and z = -50 in none. An angle above the start still counts as
// zone 0. The view must have at least one zone.
std::optional<int> ZoneAt(const WinView& view, float z) {
  float threshold = view.angleRanges.front().startRot.z;
  for (size_t i = 0; i < view.angleRanges.size(); ++i) {
    threshold -= view.angleRanges[i].angleDiff;
    if (threshold <= z) return static_cast<int>(i);
  }
  return std::nullopt;
}
#endif

#ifdef DASH_CHECK_HAS_WINVIEW
// The dial's zones are the radial images beside the arrow: each must show something, or a zone
// the arrow stops in cannot be seen.
void CheckZoneImages(const WinView& view, LevelReport& report) {
  // The zones are siblings of the arrow, so the dial is the arrow's parent. An arrow without a
  // parent has no dial, and the loop below then doesn't run.
  const Transform* dial = view.arrowContainer->GetTransform().Parent();
  for (int i = 0; dial && i < dial->ChildCount(); ++i) {
    const GameObject& zone = dial->GetChild(i)->GetGameObject();
    const Image* image = zone.GetComponent<Image>();
    // The arrow itself is left out even if it is a radial image, and images with another fill
    // method are taken as decoration.
    if (&zone == view.arrowContainer.Get() || !image || image->fillMethod != FillMethod::Radial) continue;
    // The reasons are tried in this order and only the first that applies is reported, so a zone
    // that is both inactive and transparent gives one line. Null means that the zone shows
    // something.
    const char* why = !zone.ActiveSelf()     ? "its object is inactive"
                      : !image->Enabled()    ? "its Image is disabled"
                      : image->color.a <= 0  ? "its colour is transparent"
                      : image->FillAmount() <= 0 ? "its fill amount is 0"
                                             : nullptr;
    if (why) report.Add(&zone, "Image", std::string("a zone of the timing-arrow dial shows nothing: ") + why);
  }
}
#endif

// Samples the arrow's swing to find its highest and lowest angle, then tests the zones against it:
// they must start at the top, reach the bottom and include a success outcome within the swing. The
// parameters are marked maybe_unused for builds without WinView, where the body is empty.
void CheckArrowZones([[maybe_unused]] const Scene& scene, [[maybe_unused]] LevelReport& report) {
#ifdef DASH_CHECK_HAS_WINVIEW
  for (const WinView* view : AllOf<WinView>(scene)) {
    // The steps below take front() of this list, so a view without zones can't go further.
    if (view->angleRanges.empty()) {
      report.Add(*view, "WinView.angleRanges", "the view has no zones");
      continue;
    }
    // An outcome is looked up by its zone's index, so a shorter speedRange leaves the last zones
    // without one. Extra outcomes do no harm and aren't reported.
    if (view->speedRange.size() < view->angleRanges.size()) {
      report.Add(*view, "WinView.speedRange",
                 std::to_string(view->speedRange.size()) + " outcomes for " + std::to_string(view->angleRanges.size()) +
                     " zones in angleRanges");
    }
    // Without an arrow there is no swing to sample, so the remaining tests are skipped for this
    // view.
    if (!view->arrowContainer) {
      report.Add(*view, "WinView.arrowContainer", "no arrow set");
      continue;
    }
    // The swing, as the evaluation reads it: the arrow's world rotation from its resting local
    // rotation to local (0, 0, 44), z mapped to -180..180.
    const Transform& arrow = view->arrowContainer->GetTransform();
    // Quat takes w first, so this is the identity for an arrow without a parent. The parent's
    // rotation is needed because the angles compared with the zones are world angles, while the
    // swing is set in local ones.
    const Quat parent = arrow.Parent() ? arrow.Parent()->Rotation() : Quat(1, 0, 0, 0);
    const Quat rest = arrow.LocalRotation();
    const Quat out = QuatFromEuler(Vec3(0, 0, 44));
    // Starting from the opposite extremes lets the first sample set both values.
    float lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();
    // Gives 177 samples, both ends included. For an arrow resting at z = -44 the swing spans 88
    // degrees, so the samples lie half a degree apart.
    constexpr int kSteps = 176;
    for (int i = 0; i <= kSteps; ++i) {
      // A quaternion and its negative are the same rotation. Negating the target when the dot
      // product is negative makes the interpolation take the short way round.
      const float z = MappedZ(parent * glm::slerp(rest, glm::dot(rest, out) < 0 ? -out : out, float(i) / kSteps));
      lowest = std::min(lowest, z);
      highest = std::max(highest, z);
    }
    // Zone 0 starts where the swing turns back (the dial's zones are drawn down from there).
    const float top = view->angleRanges.front().startRot.z;
    // Half a degree of difference is tolerated. A start of 44 against a highest angle of 43.8
    // passes, while a start of 50 against 44 is reported as 6.00 degrees off; a negative figure
    // means that the zones start below the top of the swing.
    if (std::abs(top - highest) > 0.5f) {
      char text[240];
      std::snprintf(text, sizeof text,
                    "startRot.z of the first zone is %.2f but the arrow swings up to %.2f: every zone lies %.2f degrees "
                    "off the swing",
                    top, highest, top - highest);
      report.Add(*view, "WinView.angleRanges", text);
    }
    CheckZoneImages(*view, report);
    std::vector<float> widths;
    for (const SpeedRange& r : view->angleRanges) widths.push_back(r.angleDiff);
    float lowestThreshold = 0;
    // ZonesCover also hands back the angle at which the zones end, which the message needs.
    if (!ZonesCover(view->angleRanges.front().startRot.z, widths, lowest, lowestThreshold)) {
      char text[200];
      std::snprintf(text, sizeof text,
                    "the zones end at %.2f degrees but the arrow swings down to %.2f: a stop below %.2f matches no zone",
                    lowestThreshold, lowest, lowestThreshold);
      report.Add(*view, "WinView.angleRanges", text);
    }
    bool success = false;
    // Walks the swing upwards in quarter degrees and stops at the first success zone. The small
    // slack keeps the last sample near the top from being lost to rounding in the repeated
    // additions.
    for (float z = lowest; z <= highest + 1e-3f && !success; z += 0.25f) {
      const std::optional<int> zone = ZoneAt(*view, z);
      // The size test guards the lookup when speedRange is shorter than angleRanges, a case that
      // is reported above but doesn't end the check. Only an outcome of exactly 2 counts as
      // success.
      success = zone && static_cast<size_t>(*zone) < view->speedRange.size() && view->speedRange[*zone] == 2.0f;
    }
    if (!success) report.Add(*view, "WinView.speedRange", "no zone within the swing has the success outcome 2");
  }
#endif
}

// The course events that hand the run to a controller-driven obstacle and back, along +z.
struct FlowEvent {
  float z;
  bool start;  // false: OnMiniGameEnded
  // Zero for an end, which names no kind.
  int kind;
  // Points into the vector of calls in CheckStartsAndEnds, which therefore has to outlive the
  // events and must not grow after they are made.
  const Call* call;
};

// Sorts the start and end calls into those with a place on the course and those without, then
// makes three tests: each entry volume comes after a start of its kind, each start has an end
// further on, and each controller's kind is started somewhere.
void CheckStartsAndEnds(const Scene& scene, LevelReport& report) {
  std::vector<FlowEvent> events;
  // Starts made by something that isn't a volume have no z to compare. Such a start is taken to
  // satisfy the order test and the last test for its kind.
  std::vector<int> unplacedStarts;
  bool unplacedEnd = false;
  const std::vector<Call> calls = AllCalls(scene);
  for (const Call& call : calls) {
    const std::string op = call.Operation();
    if (op != "OnMiniGameStarted" && op != "OnMiniGameEnded") continue;
    const std::optional<float> z = CoursePlace(*call.owner);
    const bool start = op == "OnMiniGameStarted";
    const int kind = start ? call.callback->argument.intValue : 0;
    if (z) {
      events.push_back(FlowEvent{*z, start, kind, &call});
    } else if (start) {
      unplacedStarts.push_back(kind);
    } else {
      unplacedEnd = true;
    }
  }
  // The search for the last event before an entry volume relies on ascending z.
  std::sort(events.begin(), events.end(), [](const FlowEvent& a, const FlowEvent& b) { return a.z < b.z; });

  // An entry volume of a controller-driven kind sets the kind itself, after which the level
  // controller ignores the start: the start must come first.
  for (const EnableMiniGameScript* e : AllOf<EnableMiniGameScript>(scene)) {
    const int kind = static_cast<int>(e->nameOftheGame);
    // Without a controller in the scene the level controller doesn't start the kind, so its entry
    // volume needs no start before it. This is the case of a ramp that is a course of its own.
    if (e->shouldDeativate || !ControllerDriven(kind) || !HasController(scene, kind)) continue;
    if (std::find(unplacedStarts.begin(), unplacedStarts.end(), kind) != unplacedStarts.end()) continue;
    const float z = Z(e->GetGameObject());
    const FlowEvent* last = nullptr;
    for (const FlowEvent& ev : events) {
      // Keeps the last event at or before the volume that matters to this kind: an end, or a start
      // of the same kind. The slack lets a start on the entry volume itself count. For a
      // spiderWall entry at z = 40, a start at 10 followed by an end at 30 leaves the end as last,
      // so the entry is reported; another start at 40 would satisfy it.
      if (ev.z <= z + 1e-3f && (!ev.start || ev.kind == kind)) last = &ev;
    }
    if (!last || !last->start) {
      report.Add(*e, "EnableMiniGameScript.nameOftheGame",
                 std::string("no GameManager.OnMiniGameStarted with ") + std::to_string(kind) + " (" + KindName(kind) +
                     ") before this entry volume along +z: the level controller would ignore the start");
    }
  }
  // Every start of a controller-driven obstacle is ended further on.
  for (const FlowEvent& ev : events) {
    // An end without a place could come at any time, so a single one excuses all the starts.
    if (!ev.start || !ControllerDriven(ev.kind) || unplacedEnd) continue;
    // The end must lie strictly further on, so one at the same z doesn't count. Ends carry no
    // kind, so one late end serves each start before it.
    const bool ended = std::any_of(events.begin(), events.end(), [&](const FlowEvent& e) { return !e.start && e.z > ev.z; });
    if (!ended) {
      char text[160];
      std::snprintf(text, sizeof text, "the %s started here (z = %.2f) is never ended by GameManager.OnMiniGameEnded further on",
                    KindName(ev.kind), ev.z);
      report.Add(*ev.call->owner, ev.call->field, text);
    }
  }
  // Every listed controller's kind is started somewhere.
  for (const MiniGameBase* m : AllOf<MiniGameBase>(scene)) {
    // Kinds outside the controller-driven set are tested here too: the fact that the scene has a
    // controller is enough to ask for a start.
    const int kind = static_cast<int>(m->miniGame);
    const bool started = std::any_of(events.begin(), events.end(), [&](const FlowEvent& e) { return e.start && e.kind == kind; }) ||
                         std::find(unplacedStarts.begin(), unplacedStarts.end(), kind) != unplacedStarts.end();
    if (!started) {
      report.Add(*m, TypeName(*m) + ".miniGame",
                 std::string("nothing calls GameManager.OnMiniGameStarted with ") + std::to_string(kind) + " (" +
                     KindName(kind) + ")");
    }
  }
}

#ifdef DASH_CHECK_HAS_WINVIEW
// Which evaluation a view's tap control calls: "SetValue1", "SetValue2", ... (empty: none found).
std::string EvaluationOf(const GameObject& view, const std::vector<Call>& calls) {
  // The first matching call in scene order decides.
  for (const Call& call : calls) {
    const std::string op = call.Operation();
    // SetValue and OnRockClimbGameStarted are returned too, but CheckLadder accepts neither of
    // them for a ladder view.
    if (op != "SetValue" && op != "SetValue1" && op != "SetValue2" && op != "OnRockClimbGameStarted") continue;
    const Transform& owner = call.owner->GetGameObject().GetTransform();
    if (&owner == &view.GetTransform() || owner.IsChildOf(view.GetTransform())) return op;
  }
  return {};
}
#endif

// Follows the chain of views the runner would see from each support number the ladder can begin
// at, until a view dismounts or the chain breaks. Views whose taps call SetValue1 hop to the next
// number; a view that calls SetValue2 ends the chain well.
void CheckLadder(const Scene& scene, LevelReport& report) {
  const std::vector<Bar*> bars = AllOf<Bar>(scene);
  if (bars.empty()) return;
  // When the scene has several bars, the last in scene order supplies the support number and the
  // list of supports.
  const Bar& bar = *bars.back();
  const int supports = static_cast<int>(bar.supportBarCollider.size());
  // The support numbers a run can reach: the bar's first, and 1 after a missed hop; each hop adds 1
  // and brings up the next view while the number is at most 4.
  std::vector<int> reachable;
  // The search drops the repeat when the bar itself begins at 1. A bar that begins at 3 gives the
  // chains 3 and 1.
  for (int first : {bar.supportNum, 1}) {
    if (std::find(reachable.begin(), reachable.end(), first) == reachable.end()) reachable.push_back(first);
  }
  for (const int n : reachable) {
    // Support numbers count from 1, so with four supports 1 to 4 are accepted and 0 or 5 is
    // reported.
    if (n < 1 || n > supports) {
      report.Add(bar, "Bar.supportNum",
                 "support number " + std::to_string(n) + " is outside supportBarCollider (" + std::to_string(supports) +
                     " supports)");
    }
  }
  for (const CharacterMovement* runner : AllOf<CharacterMovement>(scene)) {
    const auto& views = runner->winPanelList;
#ifdef DASH_CHECK_HAS_WINVIEW
    const std::vector<Call> calls = AllCalls(scene);
#endif
    for (const int first : reachable) {
      bool dismount = false;
      // With SetValue1 on views 1 to 3 and SetValue2 on view 4, the walk passes 1, 2 and 3 and
      // ends at 4. A negative first number, already reported above, isn't walked at all.
      for (int n = first; n >= 0 && !dismount; ++n) {
        // Tests the range before the entry, and both before the view is used below. The chain
        // can't go on without a view, so the walk stops here while the chain from the other first
        // number is still followed.
        if (static_cast<size_t>(n) >= views.size() || !views[n]) {
          report.Add(*runner, "CharacterMovement.winPanelList",
                     "no view for support number " + std::to_string(n) + ", which the ladder reaches");
          break;
        }
        if (n > supports) {
          report.Add(bar, "Bar.supportNum",
                     "a hop reaches support number " + std::to_string(n) + ", beyond supportBarCollider (" +
                         std::to_string(supports) + " supports)");
        }
#ifdef DASH_CHECK_HAS_WINVIEW
        const std::string evaluation = EvaluationOf(*views[n], calls);
        if (!views[n]->GetComponentInChildren<WinView>(true)) {
          report.Add(*runner, "CharacterMovement.winPanelList",
                     "entry " + std::to_string(n) + " (" + ObjectPath(*views[n]) + ") holds no WinView");
          break;
        }
        if (evaluation == "SetValue2") {
          dismount = true;
        } else if (evaluation != "SetValue1") {
          report.Add(*runner, "CharacterMovement.winPanelList",
                     "the view of support number " + std::to_string(n) + " (" + ObjectPath(*views[n]) +
                         ") calls neither WinView.SetValue1 (hop) nor WinView.SetValue2 (dismount)");
          break;
        } else if (n + 1 > 4) {
          // Reached when the view of support 4 still hops: the next number would be 5, for which
          // no view is brought up.
          report.Add(*runner, "CharacterMovement.winPanelList",
                     "the hop from support number " + std::to_string(n) +
                         " brings up no further view (only numbers up to 4 do), and no dismount view was reached");
          break;
        }
#else
        dismount = true;  // without the views' component the chain cannot be followed
#endif
      }
    }
  }
}

// Either an EnableClimbing component or a RampClimbDone call makes the object necessary. One line
// is enough however many need it, so only the last one found is kept as the place to report, and a
// call takes precedence over a component.
void CheckClimbDone(const Scene& scene, LevelReport& report) {
  const Component* needs = nullptr;
  for (const EnableClimbing* e : AllOf<EnableClimbing>(scene)) needs = e;
  for (const Call& call : AllCalls(scene)) {
    if (call.Operation() == "RampClimbDone") needs = call.owner;
  }
  if (needs && !FindNamed(scene, "climbDone")) {
    report.Add(*needs, TypeName(*needs),
               "the ramp's climb ends at the object named \"climbDone\", and the scene has none");
  }
}

// World-space bounds of a solid collider, or nothing for triggers and shapes without a size.
struct Box {
  // The corners of a box aligned with the world axes, not with the collider.
  Vec3 lo, hi;
};

// Finds the local half size and centre of the shape, then transforms its corners and takes their
// extent.
std::optional<Box> BoundsOf(const Collider& collider) {
  // A mesh collider without vertices keeps this half size and is treated as a unit cube around its
  // centre.
  Vec3 half(0.5f), centre = collider.Center();
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    half = box->Size() * 0.5f;
  } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider); mesh && !mesh->Vertices().empty()) {
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vec3& v : mesh->Vertices()) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    half = (hi - lo) * 0.5f;
    // A mesh need not be centred on its origin. Vertices from x = 2 to x = 6 give a half size of 2
    // and move the centre by 4.
    centre += (hi + lo) * 0.5f;
  } else if (!dynamic_cast<const MeshCollider*>(&collider)) {
    // Other collider shapes have no size to read here, and the callers pass them over.
    return std::nullopt;
  }
  const Transform& t = collider.GetGameObject().GetTransform();
  Box box{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
  // The three low bits of the number choose the signs: corner 5 is binary 101, so +x, -y and +z.
  // All eight are needed because a rotation can make any of them the extreme one. For a rotated
  // shape the box is larger than the shape itself.
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local = centre + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z);
    const Vec3 world = t.TransformPoint(local);
    box.lo = glm::min(box.lo, world);
    box.hi = glm::max(box.hi, world);
  }
  return box;
}

void CheckCrumblingHolds(const Scene& scene, LevelReport& report) {
  // The bounds of the colliders that bring a fallen hold back. They are recognised by the object's
  // name alone, so renaming such an object makes the holds above it fail this check.
  std::vector<Box> catches;
  for (const Collider* c : AllOf<Collider>(scene)) {
    const std::string& name = c->GetGameObject().Name();
    if (name != "Plane" && name != "Ground") continue;
    if (const std::optional<Box> b = BoundsOf(*c)) catches.push_back(*b);
  }
  for (const auto& object : scene.Objects()) {
    if (object->Layer() != RockClimbGameManager::kCrumblingLayer || !object->GetComponent<ClimbHandleUnit>()) continue;
    const Vec3 p = object->GetTransform().Position();
    const bool under = std::any_of(catches.begin(), catches.end(), [&](const Box& b) {
      // The hold's position must lie within the box seen from above, edges included, and the top
      // of the box must be below it. The distance doesn't matter: a plane spanning x from -10 to
      // 10 with its top at y = -5 serves a hold at x = 3, y = 8, but not one at x = 12.
      return p.x >= b.lo.x && p.x <= b.hi.x && p.z >= b.lo.z && p.z <= b.hi.z && b.hi.y < p.y;
    });
    if (!under) {
      report.Add(object.get(), "ClimbHandleUnit",
                 "a crumbling hold (layer 6) with no collider named \"Plane\" or \"Ground\" below it: a fallen hold never "
                 "comes back");
    }
  }
}

void CheckChaseRings([[maybe_unused]] const Scene& scene, [[maybe_unused]] LevelReport& report) {
#ifdef DASH_CHECK_HAS_CHASE
  for (const SwingChaseGameManager* chase : AllOf<SwingChaseGameManager>(scene)) {
    for (size_t i = 0; i < chase->AllHingeJoints.size(); ++i) {
      const HingeJointUnit* ring = chase->AllHingeJoints[i].Get();
      if (!ring) {
        report.Add(*chase, "SwingChaseGameManager.AllHingeJoints", "entry " + std::to_string(i) + " names no ring");
      } else if (!ring->PlayerPosition) {
        // Reported on the ring and not on the manager, since the point is set there.
        report.Add(*ring, "HingeJointUnit.PlayerPosition", "a ring of the swing chase without the point the runner hangs at");
      }
    }
  }
#endif
}

// The state a trigger of the runner's controller starts: the first transition whose conditions
// name the trigger, or -1.
int StateStartedBy(const AnimatorController& controller, int trigger) {
  // Transitions are searched in the controller's own order, and one condition naming the trigger
  // is enough even if the transition has others.
  for (const AnimatorTransition& t : controller.Transitions()) {
    for (const TransitionCondition& c : t.conditions) {
      if (c.parameter == trigger) return t.to;
    }
  }
  return -1;
}

// Each obstacle's AnimatorTriggerName starts a state of the runner's controller (the board task
// plays that state by name); the swing chase's state carries the runner forward to its first ring.
void CheckObstacleClips(const Scene& scene, LevelReport& report) {
  // Loads the runner's animation controller from the level folder and looks up each obstacle's
  // trigger name in it. The first runner stands for the scene.
  const std::vector<MiniGameBase*> controllers = AllOf<MiniGameBase>(scene);
  const std::vector<CharacterMovement*> runners = AllOf<CharacterMovement>(scene);
  // The controller file is read from the level folder the scene came from; without one (a scene
  // built in memory) there is nothing to look at.
  if (controllers.empty() || runners.empty() || !dynamic_cast<LevelData*>(scene.GetEngine().GetSceneSource())) return;
  const Animator* animator = runners.front()->GetGameObject().GetComponent<Animator>();
  if (!animator || animator->controller.empty()) {
    report.Add(&runners.front()->GetGameObject(), "Animator.controller", "the runner has no animation controller to start obstacles on");
    return;
  }
  Animation loader;
  std::string error;
  // The loader fills the error text on failure, and that text becomes the report line. The
  // remaining tests all need the controller, so the check ends there.
  const std::shared_ptr<const AnimatorController> controller = loader.Load(scene.GetEngine(), animator->controller, &error);
  if (!controller) {
    report.Add(&runners.front()->GetGameObject(), "Animator.controller", error);
    return;
  }
  for (const MiniGameBase* m : controllers) {
    const std::string field = TypeName(*m) + ".AnimatorTriggerName";
    const std::string& name = m->AnimatorTriggerName;
    const int parameter = controller->FindParameter(name);
    // A negative index means that the parameter doesn't exist, and it must not reach the search as
    // if it were one.
    const int state = parameter < 0 ? -1 : StateStartedBy(*controller, parameter);
    if (m->miniGame == Kind::broadway) {
      // The board task is judged by the state's name alone, so it needs no trigger of that name
      // and skips the tests below.
      if (controller->FindState(name) < 0) {
        report.Add(*m, field, "the runner's controller has no state \"" + name + "\" for the board task to play");
      }
      continue;
    }
    // The missing parameter has to be tested first, since the second test uses the index. A
    // parameter of the right name but of another type, or a trigger that no transition uses, is
    // reported as well.
    if (parameter < 0 || controller->Parameters()[parameter].type != ParameterType::Trigger || state < 0) {
      report.Add(*m, field, "the runner's controller has no trigger \"" + name + "\" that starts a state");
      continue;
    }
    if (m->miniGame != Kind::swingChase) continue;
    const AnimationClip* clip = controller->ClipOf(state);
    // Compares the z of the first and last root motion keys: 0 to 3 passes, while equal values
    // fail, and so does a single key. The emptiness test must come before front() and back().
    if (!clip || clip->rootMotion.empty() || clip->rootMotion.back().position.z <= clip->rootMotion.front().position.z) {
      report.Add(*m, field,
                 "the state \"" + controller->States()[state].name +
                     "\" does not carry the runner forward by root motion: it never reaches the first ring");
    }
  }
}

// The obstacle a course volume belongs to: the kinds named inside its section (the top-level
// object it lies in), else the last kind entered before it along +z.
int KindAt(const Scene& scene, const GameObject& volume, const std::vector<Call>& calls) {
  // Tries three sources in turn: an entry volume in the same section, a start call in the same
  // section, and last the nearest entry at or before the volume. The calls are passed in so that
  // the caller gathers them once and not for each volume. Zero means that no obstacle was found.
  const Transform& section = SectionOf(volume);
  int kind = 0;
  for (const EnableMiniGameScript* e : AllOf<EnableMiniGameScript>(scene)) {
    if (e->nameOftheGame != Kind::none && !e->shouldDeativate && e->GetGameObject().GetTransform().IsChildOf(section)) {
      return static_cast<int>(e->nameOftheGame);
    }
  }
  for (const Call& call : calls) {
    if (call.Operation() == "OnMiniGameStarted" && call.owner->GetGameObject().GetTransform().IsChildOf(section)) {
      return call.callback->argument.intValue;
    }
  }
  // With entries for the pipe at z = 20 and the ramp at z = 60, a volume at 75 belongs to the
  // ramp, one at 50 to the pipe and one at 10 to none. If two entries share the same z, the first
  // in scene order is kept.
  float best = std::numeric_limits<float>::lowest();
  const float z = Z(volume);
  for (const EnableMiniGameScript* e : AllOf<EnableMiniGameScript>(scene)) {
    const float ez = Z(e->GetGameObject());
    if (!e->shouldDeativate && e->nameOftheGame != Kind::none && ez <= z && ez > best) {
      best = ez;
      kind = static_cast<int>(e->nameOftheGame);
    }
  }
  return kind;
}

void CheckFailureVolumes(const Scene& scene, LevelReport& report) {
  const std::vector<Call> calls = AllCalls(scene);
  for (const RespawnPlayer* volume : AllOf<RespawnPlayer>(scene)) {
    const int kind = KindAt(scene, volume->GetGameObject(), calls);
    // Falls at controller-driven obstacles reload the level at the obstacle; the others are the
    // runner's death and reset within the scene.
    const bool reload = ControllerDriven(kind) && HasController(scene, kind);
    // A ramp with a controller in the scene must call RespawnPlayer; a pipe, or a ramp without a
    // controller, must call SetDeath. Calling the other operation doesn't count.
    const char* wanted = reload ? "GameManager.RespawnPlayer" : "CharacterMovement.SetDeath";
    bool wired = false;
    // One matching call is enough, and further calls on the volume are ignored. The empty string
    // stands for a call without an operation and matches neither name.
    for (const Callback& call : volume->MethodsToInvoke.Calls()) {
      const std::string op = call.operation ? call.operation->name : "";
      wired = wired || (reload ? op == "RespawnPlayer" : op == "SetDeath");
    }
    if (!wired) {
      report.Add(*volume, "RespawnPlayer.MethodsToInvoke",
                 std::string("this failure volume of ") + (kind ? KindName(kind) : "the course") + " does not call " + wanted);
    }
  }
}

// Walks a straight line at the runner's starting x from its z to the finish, and reports each
// stretch that has neither ground below it nor an obstacle carrying the runner. The first runner
// and the first finish in scene order are used.
void CheckFinishReachable(const Scene& scene, LevelReport& report) {
  const std::vector<CharacterMovement*> runners = AllOf<CharacterMovement>(scene);
  const std::vector<WinFX*> finishes = AllOf<WinFX>(scene);
  if (runners.empty() || finishes.empty()) {
    report.Add(nullptr, "", runners.empty() ? "the scene has no runner (CharacterMovement)" : "the scene has no finish (WinFX)");
    return;
  }
  const Vec3 start = runners.front()->GetGameObject().GetTransform().Position();
  const float finish = Z(finishes.front()->GetGameObject());
  // The ground: solid colliders, apart from the volumes that catch a fall.
  std::vector<Box> ground;
  for (const Collider* c : AllOf<Collider>(scene)) {
    const GameObject& object = c->GetGameObject();
    // A volume that catches a fall can be solid and lie under a gap, where it would pass for
    // ground, so such objects are left out along with the triggers.
    if (c->IsTrigger() || object.GetComponent<RespawnPlayer>() || object.GetComponent<DeadZone>()) continue;
    // The runner's own colliders surround its start and would count as ground there.
    if (object.GetTransform().IsChildOf(runners.front()->GetGameObject().GetTransform())) continue;
    if (const std::optional<Box> b = BoundsOf(*c)) ground.push_back(*b);
  }
  // Where an obstacle carries the runner: from its entry to the next point where running resumes.
  std::vector<float> entries, resumes;
  // A volume that deactivates hands the run back, so it is a resume point; the others count as
  // entries.
  for (const EnableMiniGameScript* e : AllOf<EnableMiniGameScript>(scene)) {
    (e->shouldDeativate ? resumes : entries).push_back(Z(e->GetGameObject()));
  }
  for (const Call& call : AllCalls(scene)) {
    const std::optional<float> z = CoursePlace(*call.owner);
    if (!z) continue;
    if (call.Operation() == "OnMiniGameStarted") entries.push_back(*z);
    if (call.Operation() == "OnMiniGameEnded") resumes.push_back(*z);
  }
  for (const MiniGameBase* m : AllOf<MiniGameBase>(scene)) {
    if (m->EndPoint) resumes.push_back(m->EndPoint->Position().z);
  }
  for (const RockClimbGameManager* r : AllOf<RockClimbGameManager>(scene)) {
    if (r->EndPosition) resumes.push_back(Z(*r->EndPosition));
  }
  for (const LandingElement* l : AllOf<LandingElement>(scene)) resumes.push_back(Z(l->GetGameObject()));
  if (const GameObject* done = FindNamed(scene, "climbDone")) resumes.push_back(Z(*done));
  // Each entry carries the runner up to the nearest resume point beyond it. With an entry at 20
  // and resumes at 35 and 60, z = 30 is carried and z = 40 is not. If nothing resumes after an
  // entry, the limit stays at the largest float and the rest of the course counts as carried.
  auto carried = [&](float z) {
    for (const float e : entries) {
      if (e > z) continue;
      float next = std::numeric_limits<float>::max();
      for (const float r : resumes) {
        // Only points strictly beyond the entry count, so a resume at the entry's own z doesn't
        // end the stretch at once.
        if (r > e) next = std::min(next, r);
      }
      if (z <= next) return true;
    }
    return false;
  };
  constexpr float kStep = 0.25f;  // metres along the course
  std::optional<float> gapFrom;
  // Half a step of slack makes sure that the finish is covered even when it doesn't fall on a
  // whole step from the start.
  for (float z = start.z; z <= finish + kStep * 0.5f; z += kStep) {
    // Only x and z are compared, so ground at any height supports the path.
    const bool supported = carried(z) || std::any_of(ground.begin(), ground.end(), [&](const Box& b) {
      return start.x >= b.lo.x && start.x <= b.hi.x && z >= b.lo.z && z <= b.hi.z;
    });
    // Remembers where an unsupported stretch begins; it stays set until the stretch is reported.
    if (!supported && !gapFrom) gapFrom = z;
    // A gap is reported at the first supported sample after it, or at the last sample if it
    // reaches the finish. Walking from z = 0 with ground up to 10 and again from 13, the samples
    // 10.25 to 12.75 are unsupported and give one line with those two numbers.
    if ((supported || z + kStep > finish + kStep * 0.5f) && gapFrom) {
      char text[200];
      std::snprintf(text, sizeof text,
                    "no ground under the runner's path from z = %.2f to z = %.2f, and no obstacle carries it there: the "
                    "finish at z = %.2f is out of reach",
                    *gapFrom, supported ? z - kStep : z, finish);
      report.Add(&finishes.front()->GetGameObject(), "", text);
      gapFrom.reset();
    }
  }
}

// Every sound the scene names is in the level folder's library: the SoundPlayers' fields, the
// buttons' click sounds and the calls of SoundPlayer.PlaySound and PlayRising. A folder without a
// library (played silently) is not checked.
void CheckSoundNames(const Scene& scene, LevelReport& report) {
  const Audio* audio = scene.GetEngine().GetModule<Audio>();
  if (!audio || audio->Clips().empty()) return;
  // Looks a name up and compares the clip's kind with the one wanted, so a music clip used as an
  // effect is reported as well as a missing one.
  const auto check = [&](const Component& owner, const std::string& field, const std::string& name, bool music,
                         bool series = false) {
    // An empty name means that no sound is set, which is allowed.
    if (name.empty()) return;
    // A series is stored under numbered names. For "coin" called through PlayRising, "coin_1" is
    // looked up first and plain "coin" is accepted after it; PlaySound looks for "coin" alone.
    const Audio::Clip* clip = audio->FindClip(series ? name + "_1" : name);
    if (!clip && series) clip = audio->FindClip(name);
    if (clip && clip->music == music) return;
    report.Add(owner, field,
               clip ? Quoted(name) + " is " + (music ? "an effect, not music" : "music, not an effect")
                    : std::string("no sound ") + Quoted(name) + " in " + Audio::kLibraryFile);
  };
  for (const SoundPlayer* player : AllOf<SoundPlayer>(scene)) {
    check(*player, "SoundPlayer.playOnEnable", player->playOnEnable, false);
    check(*player, "SoundPlayer.music", player->music, true);
    check(*player, "SoundPlayer.fullSound", player->fullSound, false);
  }
  for (const Button* button : AllOf<Button>(scene)) check(*button, "Button.clickSound", button->clickSound, false);
  for (const Call& call : AllCalls(scene)) {
    const std::string op = call.Operation();
    if (op != "PlaySound" && op != "PlayRising") continue;
    // The operation's name alone doesn't show whose it is, so the target must be a SoundPlayer
    // before its argument is read as a sound name.
    if (!call.callback->target || !dynamic_cast<const SoundPlayer*>(call.callback->target.Get())) continue;
    check(*call.owner, call.field, call.callback->argument.stringValue, false, op == "PlayRising");
  }
}

}  // namespace

// Builds one line of the form "file: object path: field: message". A null object is written as
// "(scene)", for problems that belong to no single object, and an empty field is left out together
// with its colon.
void LevelReport::Add(const GameObject* object, const std::string& field, const std::string& message) {
  std::string line = file + ": " + (object ? ObjectPath(*object) : std::string("(scene)"));
  if (!field.empty()) line += ": " + field;
  lines.push_back(line + ": " + message);
}

void LevelReport::Add(const Component& component, const std::string& field, const std::string& message) {
  Add(&component.GetGameObject(), field, message);
}

std::string ObjectPath(const GameObject& object) { return object.Path(); }

// Subtracts the widths from the start one after another and keeps the lowest angle reached. A
// start of 44 with widths 20, 30 and 38 ends at -44 and covers a swing down to -44; with a last
// width of 30 it ends at -36 and doesn't. Without widths the result is false and lowestThreshold
// stays at the largest float.
bool ZonesCover(float startZ, const std::vector<float>& widths, float lowest, float& lowestThreshold) {
  float threshold = startZ;
  lowestThreshold = std::numeric_limits<float>::max();
  for (const float width : widths) {
    threshold -= width;
    lowestThreshold = std::min(lowestThreshold, threshold);
  }
  // A small slack for the rounding of angles read back from a rotation.
  return !widths.empty() && lowestThreshold <= lowest + 1e-3f;
}

// A check runs only if it is listed here, and the order of the table is the order of the lines in
// a scene's report. The table is built on the first call and the reference stays valid for the
// rest of the program.
const std::vector<NamedLevelCheck>& LevelChecks() {
  static const std::vector<NamedLevelCheck> checks = {
      {"required references", CheckRequiredReferences},
      {"controllers listed", CheckControllersListed},
      {"respawn, start and end points", CheckPointsSet},
      {"entry panels", CheckEntryPanels},
      {"timing-arrow zones", CheckArrowZones},
      {"mini-game starts and ends", CheckStartsAndEnds},
      {"salmon ladder views", CheckLadder},
      {"camera blend list", CheckBlendList},
      {"ramp climb end", CheckClimbDone},
      {"crumbling holds", CheckCrumblingHolds},
      {"swing chase rings", CheckChaseRings},
      {"obstacle clips", CheckObstacleClips},
      {"failure volumes", CheckFailureVolumes},
      {"finish reachable", CheckFinishReachable},
      {"begin panel", CheckBeginPanel},
      {"finish wired", CheckFinishWired},
      {"one solid collider on the runner", CheckRunnerColliders},
      {"endless rates", CheckEndlessRates},
      {"rock wall holds", CheckHolds},
      {"ramp tap panel", CheckRampPanel},
      {"sound names", CheckSoundNames},
  };
  return checks;
}

void CheckBuiltScene(const Scene& scene, LevelReport& report) {
  for (const NamedLevelCheck& check : LevelChecks()) check.check(scene, report);
}

// Writes each problem to out and a closing count to summary, and returns the number of problems,
// so 0 means that none was found. A folder that can't be opened returns 1 without a summary.
int CheckLevelFolder(const std::string& directory, std::FILE* out, std::FILE* summary) {
  LevelData levels;
  std::string error;
  if (!levels.Open(directory, error)) {
    std::fprintf(out, "%s\n", error.c_str());
    return 1;
  }
  int problems = 0;
  // The designed chain runs through build index Globals::TotalLevels, then the random phase draws
  // among the scenes before it: a shorter build cannot be played as designed.
  if (const int designed = Globals::TotalLevels + 1; levels.SceneCount() < designed) {
    // A short build is counted as one problem and its scenes are still checked. If TotalLevels
    // were 10, the designed build would have 11 scenes with indices 0 to 10.
    std::fprintf(out, "%s/build.json: scenes: the build lists %d scene%s; the game is designed for %d (the chain of build "
                 "indices 0 to %d, then random levels among them)\n",
                 directory.c_str(), levels.SceneCount(), levels.SceneCount() == 1 ? "" : "s", designed, designed - 1);
    ++problems;
  }
  // Declared after levels, so it is destroyed first and never holds a pointer to a scene source
  // that is gone.
  Engine engine;
  engine.SetSceneSource(&levels);  // the runner's animation controller is read from the same folder
  // The modules that prepare a scene before the game enters it (today: the animation controllers).
  engine.AddModule(std::make_unique<Animation>());
  // The sound library: the scenes' sound names are checked against it.
  Audio& audio = engine.AddModule(std::make_unique<Audio>(engine));
  // A library that fails to load is counted once, and the scenes are checked all the same.
  if (!audio.LoadLibrary(directory, error)) {
    std::fprintf(out, "%s\n", error.c_str());
    ++problems;
  }
  for (int i = 0; i < levels.SceneCount(); ++i) {
    LevelReport report(directory + "/" + levels.ScenePath(i));
    // Each pass has its own scene and report, so nothing carries over from one level to the next.
    Scene scene(engine, i, levels.SceneName(i));
    std::vector<std::string> errors;
    std::string refused;
    // Building comes first, then PrepareScene, and the checks run only when both succeed, as they
    // would otherwise report gaps that merely follow from the first failure.
    if (!levels.BuildFile(levels.ScenePath(i), scene, errors)) {
      for (std::string& e : errors) report.AddLine(std::move(e));
    } else if (!engine.PrepareScene(scene, refused)) {
      report.AddLine(report.File() + ": the game refuses to enter the scene: " + refused);
    } else {
      CheckBuiltScene(scene, report);
    }
    for (const std::string& line : report.Lines()) std::fprintf(out, "%s\n", line.c_str());
    // Each report line counts as one problem, whether it comes from building, preparing or a
    // check.
    problems += static_cast<int>(report.Lines().size());
  }
  std::fprintf(summary, "%d scene%s checked in %s: %d problem%s\n", levels.SceneCount(), levels.SceneCount() == 1 ? "" : "s",
               directory.c_str(), problems, problems == 1 ? "" : "s");
  return problems;
}

}  // namespace dash
