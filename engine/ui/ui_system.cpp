/*
 * Flattens the active objects below each root canvas into one list of nodes in draw order, then
 * answers hit tests and name lookups by walking that list backwards. Layout fills the list through
 * LayoutTree, which passes rectangle, scale and group state down the tree and stores the results
 * in the graphics and selectables it meets. PointerEvents lays out first, then turns touches into
 * presses, one per finger, and sends their events to the object chosen when the finger came down.
 * Hit tests don't lay out themselves: they see rectangles as old as the last layout.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"

namespace dash {

// The lists are emptied and refilled without giving up their capacity, so frames within these
// sizes allocate nothing for them.
UiSystem::UiSystem(Engine& engine) : engine(engine) {
  nodes.reserve(256);
  canvases.reserve(8);
  known.reserve(8);
  presses.reserve(Input::kMaxTouches);
}

// --- layout ------------------------------------------------------------------------------------

void UiSystem::CanvasesChanged() { canvasesDirty = true; }

void UiSystem::FindCanvases() {
  // Scene order, active scene first: the order among canvases of equal sort order.
  known.clear();
  for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
    for (Component* c : scene->ComponentsInOrder()) {
      if (auto* canvas = ComponentAs<Canvas>(c); canvas && canvas->IsActiveAndEnabled()) {
        known.push_back(KnownCanvas{canvas, scene});
      }
    }
  }
  // Cleared only here. A canvas that was inactive during this walk is missing from `known` until
  // something sets the flag again.
  canvasesDirty = false;
}

void UiSystem::Layout() {
  // Every layout drops the stamp of the input-sampling layout. FindElement sets it again after its
  // own call, so the order there matters.
  laidOutForInput = -1;
  nodes.clear();
  canvases.clear();
  // The live canvases are found again only when one was enabled or disabled or the scenes changed,
  // not by a walk over every component of every frame. A canvas that moved to the persistent scene
  // changes the order too.
  for (const KnownCanvas& k : known) {
    // The reference turns null when the canvas is gone. Either case leads to a new search before
    // `known` is used below.
    const Canvas* canvas = k.canvas.Get();
    if (!canvas || &canvas->GetScene() != k.scene) canvasesDirty = true;
  }
  if (canvasesDirty) FindCanvases();
  for (const KnownCanvas& k : known) {
    Canvas* canvas = k.canvas.Get();
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    // A canvas inside another canvas is laid out as an element of the outer one.
    Transform* parent = canvas->GetTransform().Parent();
    if (parent && parent->GetGameObject().GetComponentInParent<Canvas>()) continue;
    // Insertion keeps scene order among equal sort orders (and allocates nothing).
    size_t at = canvases.size();
    while (at > 0 && canvases[at - 1]->sortOrder > canvas->sortOrder) --at;
    // With sort orders 0 and 5 already in and another 0 arriving, `at` goes from 2 to 1 and stops
    // at the equal 0, which gives 0, 0, 5.
    canvases.insert(canvases.begin() + static_cast<std::ptrdiff_t>(at), canvas);
  }
  const Vec2 screen = engine.ScreenSize();
  for (Canvas* canvas : canvases) {
    canvas->scaleFactor = canvas->ScaleFor(screen);
    canvas->rect = Rect{Vec2(0), screen};
    // A root skips Place even if it has a UiRect: it keeps the whole screen as its rectangle and
    // its scale factor as the unit.
    LayoutTree(canvas->GetGameObject(), canvas->rect, Vec2(canvas->scaleFactor), true, true, 1, true);
  }
}

// Visits an object before its children. The group values come by value, so what one branch changes
// doesn't leak into its siblings.
void UiSystem::LayoutTree(GameObject& object, const Rect& parent, Vec2 unit, bool blocks, bool interactable,
                          float alpha, bool isRoot) {
  UiRect* layout = nullptr;
  Graphic* graphic = nullptr;
  for (const auto& c : object.Components()) {
    if (!layout) layout = ComponentAs<UiRect>(c.get());
    if (!graphic) graphic = ComponentAs<Graphic>(c.get());
    // Folded in before the graphic is written, so a group affects its own object too. Alphas
    // multiply (0.5 inside 0.5 gives 0.25), while one group that blocks no raycasts or isn't
    // interactable settles it for everything below.
    if (auto* group = ComponentAs<CanvasGroup>(c.get()); group && group->Enabled()) {
      alpha *= group->alpha;
      blocks = blocks && group->blocksRaycasts;
      interactable = interactable && group->interactable;
    }
  }
  Rect rect = parent;
  Vec2 childUnit = unit;
  if (layout && !isRoot) {
    rect = layout->Place(parent, unit);
    // The object's own scale changes the unit for its children only. With a unit of 2 and a local
    // scale of 0.5, one reference pixel of a child is 1 screen pixel, while this node still
    // records 2.
    childUnit = unit * Vec2(object.GetTransform().LocalScale());
  }
  if (graphic) {
    graphic->rect = rect;
    graphic->groupAlpha = alpha;
  }
  // A second pass, because the graphic that serves as the fallback tint target may come after the
  // selectable in the component list.
  for (const auto& c : object.Components()) {
    auto* selectable = ComponentAs<Selectable>(c.get());
    if (!selectable) continue;
    selectable->rect = rect;
    selectable->groupInteractable = interactable;
    // The tint is asked for after the group's state has been stored, so it can depend on this
    // layout's value. An explicit target wins over the object's own graphic.
    if (Graphic* target = selectable->targetGraphic ? selectable->targetGraphic.Get() : graphic) {
      target->SetTint(selectable->CurrentTint());
    }
  }
  // Added before the children, which is what makes the backward walks meet children before parents
  // and later siblings before earlier ones.
  nodes.push_back(Node{&object, graphic, rect, unit, blocks});
  for (Transform* child : object.GetTransform().Children()) {
    GameObject& childObject = child->GetGameObject();
    if (childObject.ActiveSelf() && !childObject.IsDestroyRequested()) {
      LayoutTree(childObject, rect, childUnit, blocks, interactable, alpha, false);
    }
  }
}

// --- hit testing -------------------------------------------------------------------------------

int UiSystem::HitNode(Vec2 pixel) const {
  // Each rectangle is tested by itself, so a child that sticks out of its parent can be hit there.
  // The index is returned instead of the object because a press also needs the node's unit.
  for (size_t i = nodes.size(); i-- > 0;) {
    const Node& node = nodes[i];
    if (!node.blocksRaycasts || !node.rect.Contains(pixel)) continue;
    const Graphic* graphic = node.graphic.Get();
    // Asked of the live graphic, so one disabled since the layout no longer takes hits although
    // its node is still listed.
    if (!graphic || !graphic->raycastTarget || !graphic->IsActiveAndEnabled()) continue;
    return static_cast<int>(i);
  }
  return -1;
}

// Gives the object that owns the graphic. The one that handles its events may be a parent, found
// by HandlerObject.
GameObject* UiSystem::Raycast(Vec2 pixel) const {
  const int hit = HitNode(pixel);
  return hit < 0 ? nullptr : nodes[static_cast<size_t>(hit)].object.Get();
}

bool UiSystem::IsPointerOverElement(Vec2 pixel) const { return HitNode(pixel) >= 0; }

bool UiSystem::IsPointerOverElement(int fingerId) const {
  const Input* input = engine.GetModule<Input>();
  const Touch* touch = input ? input->FindTouch(fingerId) : nullptr;
  return touch && IsPointerOverElement(touch->position);
}

bool UiSystem::IsPointerOverElement() const {
  const Input* input = engine.GetModule<Input>();
  if (!input) return false;
  return IsPointerOverElement(input->TouchCount() > 0 ? input->GetTouch(0).position : input->MousePosition());
}

GameObject* UiSystem::FindElement(std::string_view name) {
  // While input is sampled only its feeders run, and they change nothing that is laid out: one
  // layout serves all their lookups of the frame (the built-in player makes dozens), as long as
  // no component became active or inactive and no tree moved between scenes meanwhile.
  const bool kept = engine.SamplingInput() && laidOutForInput == engine.GetTime().frameCount &&
                    laidOutLiveChanges == Component::LiveChanges() && laidOutTreeMoves == Scene::TreeMoves();
  // Outside input sampling `kept` is false, so each such call lays everything out again.
  if (!kept) {
    Layout();
    if (engine.SamplingInput()) {
      laidOutForInput = engine.GetTime().frameCount;
      laidOutLiveChanges = Component::LiveChanges();
      laidOutTreeMoves = Scene::TreeMoves();
    }
  }
  for (size_t i = nodes.size(); i-- > 0;) {
    GameObject* object = nodes[i].object.Get();
    if (object && object->ActiveInHierarchy() && object->Name() == name) return object;
  }
  return nullptr;
}

// FindElement brings the layout up to date. The second walk uses the same test and so stops at the
// same node, whose rectangle is needed here. On failure `centre` is left untouched.
bool UiSystem::LocateElement(std::string_view name, Vec2& centre) {
  if (!FindElement(name)) return false;
  for (size_t i = nodes.size(); i-- > 0;) {
    GameObject* object = nodes[i].object.Get();
    if (object && object->ActiveInHierarchy() && object->Name() == name) {
      centre = nodes[i].rect.Center();
      return true;
    }
  }
  return false;
}

// --- events ------------------------------------------------------------------------------------

GameObject* UiSystem::HandlerObject(GameObject* hit) {
  for (GameObject* object = hit; object;) {
    for (const auto& c : object->Components()) {
      // An object whose handlers are all disabled is passed over, and the search goes on with its
      // parent.
      if (c->IsActiveAndEnabled() && ComponentAs<PointerHandler>(c.get())) return object;
    }
    Transform* parent = object->GetTransform().Parent();
    object = parent ? &parent->GetGameObject() : nullptr;
  }
  return nullptr;
}

// One active handler that declines the threshold decides for the whole object, since all its
// handlers share one press.
bool UiSystem::WantsThreshold(GameObject& target) {
  for (const auto& c : target.Components()) {
    auto* handler = ComponentAs<PointerHandler>(c.get());
    if (handler && c->IsActiveAndEnabled() && !handler->UseDragThreshold()) return false;
  }
  return true;
}

void UiSystem::Send(GameObject* target, Event event, const PointerEventData& data) {
  if (!target) return;
  // Index loop: a handler may add components to the object.
  const auto& components = target->Components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    // Checked right before each call, so a handler switched off by an earlier one during this
    // event is skipped.
    if (!c->IsActiveAndEnabled()) continue;
    auto* handler = ComponentAs<PointerHandler>(c);
    if (!handler) continue;
    switch (event) {
      case Event::Down: handler->OnPointerDown(data); break;
      case Event::Up: handler->OnPointerUp(data); break;
      case Event::Click: handler->OnPointerClick(data); break;
      case Event::BeginDrag: handler->OnBeginDrag(data); break;
      case Event::Drag: handler->OnDrag(data); break;
      case Event::EndDrag: handler->OnEndDrag(data); break;
    }
  }
}

// Sends the closing events but leaves the press in the list; callers remove it. The click compares
// handler objects, not hit graphics: pressing a button's text and lifting over its background
// still clicks. Dragging doesn't prevent the click.
void UiSystem::Release(Press& press, const PointerEventData& data, bool canceled) {
  GameObject* target = press.target.Get();
  if (!target) return;
  Send(target, Event::Up, data);
  if (!canceled && HandlerObject(Raycast(data.position)) == target) Send(target, Event::Click, data);
  if (press.dragging) Send(target, Event::EndDrag, data);
}

// The pointer refers into `presses` and is good only until a press is added or removed.
UiSystem::Press* UiSystem::FindPress(int fingerId) {
  for (Press& p : presses) {
    if (p.fingerId == fingerId) return &p;
  }
  return nullptr;
}

// The index comes from the address, so `press` must be the element inside `presses`, not a copy.
void UiSystem::ClosePress(Press& press) { presses.erase(presses.begin() + (&press - presses.data())); }

void UiSystem::PointerEvents(Engine&) {
  Layout();
  Input* input = engine.GetModule<Input>();
  if (!input) return;
  for (Press& p : presses) p.seen = false;

  // The touches in their order: a finger tapped twice within the frame is pressed, released,
  // pressed and released here, each press hit-tested on the interface as the one before left it.
  bool sentSinceLayout = false;
  for (int i = 0; i < input->TouchCount(); ++i) {
    const Touch& touch = input->GetTouch(i);
    Press* press = FindPress(touch.fingerId);
    PointerEventData data{touch.fingerId, touch.position, touch.deltaPosition, touch.position, false};

    if (touch.phase == TouchPhase::Began) {
      if (press) {
        Release(*press, data, true);  // a finger we missed lifting: close its old press
        ClosePress(*press);
      }
      // Handlers may have moved or hidden elements. The layout is repeated only when an event has
      // gone out since the last one.
      if (sentSinceLayout) Layout();
      const int hit = HitNode(touch.position);
      GameObject* target = hit < 0 ? nullptr : HandlerObject(nodes[static_cast<size_t>(hit)].object.Get());
      // The target is settled here for the whole press: a finger that slides onto another element
      // keeps sending to this one. The unit is kept to measure the drag threshold later.
      presses.push_back(Press{touch.fingerId, target, touch.position,
                              hit < 0 ? Vec2(1) : nodes[static_cast<size_t>(hit)].unit, false,
                              target ? WantsThreshold(*target) : true, true});
      Send(target, Event::Down, data);
      sentSinceLayout = sentSinceLayout || target;
      continue;
    }
    if (!press) continue;  // began before the interface saw it (a scene load): not ours
    press->seen = true;
    data.pressPosition = press->pressPosition;
    GameObject* target = press->target.Get();
    // A resting finger sends no drag events, even once it is dragging.
    if (target && touch.deltaPosition != Vec2(0)) {
      if (!press->dragging) {
        // Measured from the press position, not from the last frame, and in reference pixels. At a
        // unit of 2, 18 screen pixels are 9 and stay a tap; 20 are 10 and start the drag.
        const Vec2 moved = (touch.position - press->pressPosition) / press->unit;
        if (!press->useThreshold || glm::length(moved) >= kDragThreshold) {
          press->dragging = true;
          data.dragging = true;
          Send(target, Event::BeginDrag, data);
          // The first drag follows in the same frame, so the movement that crossed the threshold
          // reaches OnDrag too.
          Send(target, Event::Drag, data);
          sentSinceLayout = true;
        }
      } else {
        data.dragging = true;
        Send(target, Event::Drag, data);
        sentSinceLayout = true;
      }
    }
    // Handled after the movement, so a finger that moves and lifts in one frame still drags before
    // its up event.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      data.dragging = press->dragging;
      Release(*press, data, touch.phase == TouchPhase::Canceled);
      sentSinceLayout = sentSinceLayout || target;
      ClosePress(*press);
    }
  }

  // Presses whose finger is gone (dropped by Input::Reset or a focus loss) are closed.
  for (size_t i = 0; i < presses.size();) {
    if (presses[i].seen) {
      ++i;
      continue;
    }
    if (presses[i].target) {
      // There is no touch left to read, so the press position stands in for the current one.
      // Closing as canceled keeps that from producing a click.
      PointerEventData data{presses[i].fingerId, presses[i].pressPosition, Vec2(0), presses[i].pressPosition,
                            presses[i].dragging};
      Release(presses[i], data, true);
    }
    // `i` stays put, because the next press moves into the freed place.
    presses.erase(presses.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Presses are dropped without up or end-drag events. A finger still down is then ignored until it
// begins a new touch.
void UiSystem::SceneChanged(Engine&) {
  presses.clear();
  canvasesDirty = true;
}

}  // namespace dash
