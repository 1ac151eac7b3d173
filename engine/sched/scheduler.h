// The scheduler: frame routines owned by components, delayed calls, continuous calls and delayed
// invocation of a component's operation by name.
//
// Routines are resumed only from the scheduler's own loop. A routine started, stopped or waited on
// from inside another routine takes effect when that routine has suspended; a routine that stops
// itself ends when it suspends. Storage is reused, so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/tracked.h"
#include "engine/sched/routine.h"

namespace dash {

class Component;
struct Time;
struct OperationInfo;

struct CallHandle {
  uint32_t id = 0;
  bool IsValid() const { return id != 0; }
};

struct CallOptions {
  // The call is skipped once this object or component is destroyed (a call that uses `this`).
  const Tracked* guard = nullptr;
  bool unscaled = false;  // count real seconds instead of scaled ones
};

class Scheduler {
 public:
  explicit Scheduler(const Time& time);
  ~Scheduler();

  // Routines. Start runs the routine up to its first wait (at once, or right after the routine that
  // is running now suspends).
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  int RoutineCount() const { return liveRoutines; }

  // Delayed call: `action` once after `seconds`. Continuous call: `action` every frame for `seconds`.
  // Neither belongs to a component; both run in the routine pass of the frame.
  CallHandle DelayedCall(float seconds, std::function<void()> action, CallOptions options = {});
  CallHandle ContinuousCall(float seconds, std::function<void()> action, CallOptions options = {});
  void Cancel(CallHandle handle);
  // Runs the operation `name` of `target` after `seconds` unless the target is destroyed first.
  // Returns false (and logs) when the component type has no such operation.
  bool InvokeLater(Component& target, std::string_view name, float seconds);
  void CancelInvokes(const Component& target);
  int PendingCallCount() const;

  // Frame stages, called by Engine::Frame.
  void ResumeFrameRoutines(const Time& time);  // next-frame and seconds waits, then due calls
  void ResumeEndOfFrame(const Time& time);
  // Drops everything (engine shutdown).
  void Clear();

 private:
  struct Slot {
    Routine::Handle handle;
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    uint32_t generation = 1;
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0;
    int64_t readyFrame = 0;
    uint32_t parent = UINT32_MAX;  // routine waiting for this one to end
    uint32_t child = UINT32_MAX;   // nested routine this one runs
    RoutineHandle other;           // started routine this one waits for
    bool used = false;
    bool running = false;
    bool stopRequested = false;
  };
  struct Call {
    uint32_t id = 0;
    std::function<void()> action;
    Ref<Tracked> guard;
    bool guarded = false;
    Ref<Component> target;          // invoke by name
    const OperationInfo* operation = nullptr;
    const Component* targetKey = nullptr;
    double start = 0;
    float duration = 0;
    bool unscaled = false;
    bool continuous = false;
    bool done = false;
  };

  uint32_t Allocate();
  void Run(uint32_t index);
  void RunQueued();
  void Suspended(uint32_t index);
  void Finish(uint32_t index);
  void Wake(uint32_t index);
  CallHandle AddCall(Call call);
  void RunDueCalls(const Time& time);

  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> queue;   // routines to run as soon as no routine is running
  std::vector<Call> calls;
  std::vector<Call> newCalls;    // added while the calls are being run
  uint32_t nextCallId = 1;
  int depth = 0;
  int liveRoutines = 0;
  bool inCalls = false;
  bool draining = false;
  bool inEndOfFrame = false;
  const Time* clock;
};

}  // namespace dash
