// The interface module: lays out every canvas, finds what the pointer hits, and dispatches pointer
// events to the elements (frame step 6).
//
// Draw order: canvases by sortOrder, then scene order; inside a canvas, parents before children
// and earlier siblings before later ones, so later ones draw on top. Hit testing walks that order
// backwards: the topmost active, enabled graphic with raycastTarget under the pointer (and not in a
// CanvasGroup that blocks no raycasts) is hit. Inactive objects and their children are not laid out
// and not hit. The events of a press go to the nearest object, from the hit one up its parents,
// that has an active, enabled PointerHandler component (so a text on a button presses the button).
//
// Per finger (the mouse's left button is touch 0): down when it begins; a drag begins once it has
// moved kDragThreshold reference pixels from the press (at once for handlers that ask, sliders);
// drag on every moving frame; up when it lifts; click when it lifts over the pressed object; end
// drag after up when it was dragging. A canceled finger gets up and end drag, no click. A finger
// pressed and lifted within one frame gets all of its press in that frame, and a second tap of it
// in the same frame a second press, hit-tested on the interface as the first one left it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/core/tracked.h"
#include "engine/input/script_player.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect.h"

namespace dash {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class Scene;

class UiSystem : public EngineModule, public ElementLocator {
 public:
  // Movement before a press turns into a drag, in reference pixels (about 2 mm on a phone): small
  // enough for quick swipes, large enough that a tap with a trembling finger stays a tap.
  static constexpr float kDragThreshold = 10;

  // One laid-out object under a canvas, in draw order.
  struct Node {
    Ref<GameObject> object;
    Ref<Graphic> graphic;  // null when the object has no graphic
    Rect rect;             // screen pixels
    Vec2 unit{1};          // screen pixels per reference pixel here
    bool blocksRaycasts = true;
  };

  explicit UiSystem(Engine& engine);

  // Recomputes every rectangle now (the frame does it at step 6, before pointer events).
  void Layout();
  const std::vector<Node>& Nodes() const { return nodes; }

  // The object of the topmost raycast target at a screen point (as of the last layout), or null.
  GameObject* Raycast(Vec2 pixel) const;
  // Whether a screen point, a finger (by touch id), or the current pointer (the first touch, else
  // the mouse) is over an interface element. For game code that reads raw touches but must ignore
  // those on buttons.
  bool IsPointerOverElement(Vec2 pixel) const;
  bool IsPointerOverElement(int fingerId) const;
  bool IsPointerOverElement() const;

  // The active interface element called `name` (laid out now, or earlier in the same input
  // sampling of the frame; the topmost of several), or null.
  GameObject* FindElement(std::string_view name);
  bool LocateElement(std::string_view name, Vec2& centre) override;

  // Canvases call this when they are enabled or disabled.
  void CanvasesChanged();

  void PointerEvents(Engine& engine) override;
  void SceneChanged(Engine& engine) override;

 private:
  enum class Event { Down, Up, Click, BeginDrag, Drag, EndDrag };
  struct Press {
    int fingerId = 0;
    Ref<GameObject> target;
    Vec2 pressPosition{0};
    Vec2 unit{1};
    bool dragging = false;
    bool useThreshold = true;
    bool seen = false;
  };

  struct KnownCanvas {
    Ref<Canvas> canvas;
    const Scene* scene = nullptr;
  };
  void FindCanvases();
  void LayoutTree(GameObject& object, const Rect& parent, Vec2 unit, bool blocks, bool interactable, float alpha,
                  bool isRoot);
  int HitNode(Vec2 pixel) const;
  static GameObject* HandlerObject(GameObject* hit);
  static bool WantsThreshold(GameObject& target);
  static void Send(GameObject* target, Event event, const PointerEventData& data);
  void Release(Press& press, const PointerEventData& data, bool canceled);
  Press* FindPress(int fingerId);
  void ClosePress(Press& press);

  Engine& engine;
  std::vector<Node> nodes;
  std::vector<KnownCanvas> known;  // the live canvases, in scene order
  bool canvasesDirty = true;
  std::vector<Canvas*> canvases;    // this layout's roots, in draw order
  std::vector<Press> presses;
  // The frame whose input sampling the last layout was made in (-1: made elsewhere since).
  int64_t laidOutForInput = -1;
  uint32_t laidOutLiveChanges = 0, laidOutTreeMoves = 0;
};

}  // namespace dash
