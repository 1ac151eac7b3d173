/*
 * Runs coroutines and timed calls from a frame pass and an end-of-frame pass. Each routine has a
 * slot; once its wait is None it goes into `queue`, which RunQueued drains through Run, and Run
 * hands it to Suspended or Finish. Finish queues the parent or other routines that waited for it.
 * Freeing a slot raises its generation, so old handles stop matching. A resumed routine can start
 * others and grow `slots`, so references into it must not be kept across a resume or Allocate.
 * Timed calls are a separate list, run after the frame's routines.
 */
#include "engine/sched/scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace dash {

// Returning from here takes the coroutine to its final suspend, so Run sees it as done and Finish
// frees it; a parent waiting for it goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("frame routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("frame routine ended by an exception");
  }
}

Scheduler::Scheduler(const Time& time) : clock(&time) {
  slots.reserve(64);
  queue.reserve(64);
  calls.reserve(64);
  newCalls.reserve(16);
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  for (Slot& slot : slots) {
    if (slot.used && slot.handle) slot.handle.destroy();
    slot = Slot{.generation = slot.generation + 1};
  }
  freeSlots.clear();
  // Pushed from the highest down, so that Allocate hands out index 0 first.
  for (uint32_t i = static_cast<uint32_t>(slots.size()); i-- > 0;) freeSlots.push_back(i);
  queue.clear();
  calls.clear();
  newCalls.clear();
  liveRoutines = 0;
}

uint32_t Scheduler::Allocate() {
  if (freeSlots.empty()) {
    slots.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
  }
  const uint32_t index = freeSlots.back();
  freeSlots.pop_back();
  return index;
}

// Takes over the coroutine frame. Unless a drain is in progress, the routine runs to its first
// wait before this returns, so the handle may already be out of date. Started from inside another
// routine, it stays queued until that one suspends.
RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  const uint32_t index = Allocate();
  Slot& slot = slots[index];
  slot.handle = handle;
  slot.owner = &owner;
  slot.ownerKey = &owner;
  slot.used = true;
  slot.wait = RoutineWait::None;
  ++liveRoutines;
  queue.push_back(index);
  const RoutineHandle result{index, slot.generation};
  if (depth == 0) RunQueued();
  return result;
}

void Scheduler::RunQueued() {
  if (draining) return;  // the drain in progress picks up what was queued
  draining = true;
  // Index loop: running a routine may queue more.
  for (size_t i = 0; i < queue.size(); ++i) {
    const uint32_t index = queue[i];
    // An entry may be out of date by now: its slot may have been freed, or be waiting again.
    if (slots[index].used && !slots[index].running && slots[index].wait == RoutineWait::None) Run(index);
  }
  queue.clear();
  draining = false;
}

void Scheduler::Run(uint32_t index) {
  slots[index].running = true;
  slots[index].wait = RoutineWait::None;
  Routine::Handle handle = slots[index].handle;
  ++depth;
  handle.resume();
  --depth;
  slots[index].running = false;
  if (slots[index].stopRequested || handle.done()) {
    Finish(index);
  } else {
    Suspended(index);
  }
}

void Scheduler::Suspended(uint32_t index) {
  Slot& slot = slots[index];
  auto& promise = slot.handle.promise();
  slot.wait = promise.wait;
  const int64_t frame = clock->frameCount;
  switch (slot.wait) {
    case RoutineWait::NextFrame:
      slot.readyFrame = frame + 1;
      break;
    case RoutineWait::EndOfFrame:
      // Asked for during the end-of-frame pass, the wait is for the next frame's pass; asked for
      // earlier, it is for this frame's.
      slot.readyFrame = inEndOfFrame ? frame + 1 : frame;
      break;
    case RoutineWait::Seconds:
      slot.readyFrame = frame + 1;
      // At time 12 a wait of 0.5 ends in the first frame pass at 12.5 or later; `readyFrame` holds
      // even a wait of 0 back to the next frame.
      slot.resumeAt = clock->time + promise.seconds;
      break;
    case RoutineWait::RealtimeSeconds:
      slot.readyFrame = frame + 1;
      slot.resumeAt = clock->unscaledTime + promise.seconds;
      break;
    case RoutineWait::Nested: {
      const uint32_t child = Allocate();
      Slot& nested = slots[child];  // `slot` may dangle after Allocate
      // The exchange empties the promise, leaving the slot as the one owner of the child's frame.
      nested.handle = std::exchange(slots[index].handle.promise().nested, {});
      nested.owner = slots[index].owner;
      nested.ownerKey = slots[index].ownerKey;
      nested.used = true;
      nested.parent = index;
      ++liveRoutines;
      slots[index].child = child;
      // The child starts within the drain under way, so nesting by itself costs no frame.
      queue.push_back(child);
      break;
    }
    case RoutineWait::Other: {
      const RoutineHandle other = promise.other;
      // A routine waiting for itself would never be woken, so it goes on too.
      if (!IsRunning(other) || other.index == index) {
        slot.wait = RoutineWait::None;
        queue.push_back(index);  // nothing to wait for: go on at once
      } else {
        slot.other = other;
      }
      break;
    }
    case RoutineWait::None:
      // A co_await on something that is not ours: treat as the next frame.
      slot.wait = RoutineWait::NextFrame;
      slot.readyFrame = frame + 1;
      break;
  }
}

void Scheduler::Finish(uint32_t index) {
  Slot& slot = slots[index];
  if (!slot.used) return;
  // A running frame must not be destroyed. The routine continues to its next suspension or its
  // end, where Run calls Finish again.
  if (slot.running) {
    slot.stopRequested = true;
    return;
  }
  Routine::Handle handle = slot.handle;
  const uint32_t parent = slot.parent;
  const uint32_t child = slot.child;
  const RoutineHandle self{index, slot.generation};
  // The slot is given up before the frame is destroyed, because destructors of the routine's
  // locals may call back into the scheduler.
  slot = Slot{.generation = slot.generation + 1};
  freeSlots.push_back(index);
  --liveRoutines;
  if (handle) handle.destroy();
  // A nested child belongs to its parent and ends with it.
  if (child != UINT32_MAX && slots[child].used && slots[child].parent == index) {
    slots[child].parent = UINT32_MAX;
    Finish(child);
  }
  if (parent != UINT32_MAX && slots[parent].used && slots[parent].child == index) {
    slots[parent].child = UINT32_MAX;
    Wake(parent);
  }
  // The whole handle is compared, generation included, so only those waiting for this very routine
  // are woken.
  for (uint32_t i = 0; i < slots.size(); ++i) {
    if (slots[i].used && slots[i].wait == RoutineWait::Other && slots[i].other == self) Wake(i);
  }
}

void Scheduler::Wake(uint32_t index) {
  slots[index].wait = RoutineWait::None;
  slots[index].other = {};
  queue.push_back(index);
}

void Scheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Finish(handle.index);
  if (depth == 0) RunQueued();
}

void Scheduler::StopAll(const Component& owner) {
  for (uint32_t i = 0; i < slots.size(); ++i) {
    // Nested children carry their parent's key, so they are matched here as well.
    if (slots[i].used && slots[i].ownerKey == &owner) {
      slots[i].parent = UINT32_MAX;  // the parent ends too; nobody to wake
      Finish(i);
    }
  }
  // Drop queued wake-ups of the routines that just ended.
  if (depth == 0) RunQueued();
}

// A routine asked to stop counts as ended, though it may still be running towards its next wait.
bool Scheduler::IsRunning(RoutineHandle handle) const {
  return handle.IsValid() && handle.index < slots.size() && slots[handle.index].used &&
         slots[handle.index].generation == handle.generation && !slots[handle.index].stopRequested;
}

void Scheduler::ResumeFrameRoutines(const Time& time) {
  const int64_t frame = time.frameCount;
  // Fixed before the loop, so slots added during the pass are not visited in it.
  const uint32_t count = static_cast<uint32_t>(slots.size());
  for (uint32_t i = 0; i < count; ++i) {
    Slot& slot = slots[i];
    if (!slot.used || slot.running || slot.readyFrame > frame) continue;
    bool due = false;
    switch (slot.wait) {
      case RoutineWait::NextFrame: due = true; break;
      case RoutineWait::Seconds: due = time.time >= slot.resumeAt; break;
      case RoutineWait::RealtimeSeconds: due = time.unscaledTime >= slot.resumeAt; break;
      // Nested and Other waits are ended by Finish, and EndOfFrame by its own pass.
      default: break;
    }
    if (!due) continue;
    if (!slot.owner) {  // owner destroyed without telling us
      Finish(i);
      continue;
    }
    slot.wait = RoutineWait::None;
    queue.push_back(i);
    // Drained after each routine, so what it starts or wakes runs before the next slot is looked
    // at. `slot` may dangle afterwards.
    RunQueued();
  }
  RunDueCalls(time);
}

void Scheduler::ResumeEndOfFrame(const Time& time) {
  inEndOfFrame = true;
  const uint32_t count = static_cast<uint32_t>(slots.size());
  for (uint32_t i = 0; i < count; ++i) {
    Slot& slot = slots[i];
    if (!slot.used || slot.running || slot.wait != RoutineWait::EndOfFrame || slot.readyFrame > time.frameCount) {
      continue;
    }
    slot.wait = RoutineWait::None;
    queue.push_back(i);
    RunQueued();
  }
  inEndOfFrame = false;
}

// Stamps the start time on the clock the call is measured by. While RunDueCalls is looping, the
// call goes to `newCalls`, since growing `calls` would move the entry being run; so even a delay
// of 0 then waits for the next pass.
CallHandle Scheduler::AddCall(Call call) {
  call.id = nextCallId++;
  // After an overflow the ids go on from 1, leaving out 0.
  if (nextCallId == 0) nextCallId = 1;
  call.start = call.unscaled ? clock->unscaledTime : clock->time;
  const CallHandle handle{call.id};
  (inCalls ? newCalls : calls).push_back(std::move(call));
  return handle;
}

// `guarded` records that a guard was given, so that a null guard later means the object is gone
// and not that there was none.
CallHandle Scheduler::DelayedCall(float seconds, std::function<void()> action, CallOptions options) {
  return AddCall(Call{.action = std::move(action),
                      .guard = const_cast<Tracked*>(options.guard),
                      .guarded = options.guard != nullptr,
                      .duration = seconds,
                      .unscaled = options.unscaled});
}

// The action runs in each pass until the time is up and not in the pass that finds it up, so a
// duration of 0 gives no run.
CallHandle Scheduler::ContinuousCall(float seconds, std::function<void()> action, CallOptions options) {
  return AddCall(Call{.action = std::move(action),
                      .guard = const_cast<Tracked*>(options.guard),
                      .guarded = options.guard != nullptr,
                      .duration = seconds,
                      .unscaled = options.unscaled,
                      .continuous = true});
}

bool Scheduler::InvokeLater(Component& target, std::string_view name, float seconds) {
  // Looked up now, so an unknown name fails here and not when the call is due.
  const OperationInfo* operation = Registry::FindOperation(target, name);
  if (!operation) {
    Log::Error("Invoke: " + Registry::TypeNameOf(target) + " has no operation \"" + std::string(name) + "\"");
    return false;
  }
  if (operation->argument != ArgumentKind::None) {
    Log::Error("Invoke: operation \"" + std::string(name) + "\" takes an argument");
    return false;
  }
  AddCall(Call{.target = &target, .operation = operation, .targetKey = &target, .duration = seconds});
  return true;
}

// Only marks the call; RunDueCalls removes marked ones after its loop, so an action can cancel
// calls, its own included, without shifting the list.
void Scheduler::Cancel(CallHandle handle) {
  for (auto* list : {&calls, &newCalls}) {
    for (Call& call : *list) {
      if (call.id == handle.id) call.done = true;
    }
  }
}

void Scheduler::CancelInvokes(const Component& target) {
  for (auto* list : {&calls, &newCalls}) {
    for (Call& call : *list) {
      if (call.targetKey == &target) call.done = true;
    }
  }
}

// Counts calls added during a running pass too, and leaves out cancelled ones not yet removed.
int Scheduler::PendingCallCount() const {
  int count = 0;
  for (auto* list : {&calls, &newCalls}) {
    for (const Call& call : *list) count += call.done ? 0 : 1;
  }
  return count;
}

void Scheduler::RunDueCalls(const Time& time) {
  inCalls = true;
  for (size_t i = 0; i < calls.size(); ++i) {
    Call& call = calls[i];
    if (call.done) continue;
    if (call.guarded && !call.guard) {
      call.done = true;
      continue;
    }
    const double now = call.unscaled ? time.unscaledTime : time.time;
    const double elapsed = now - call.start;
    if (call.continuous) {
      if (elapsed >= call.duration) {
        call.done = true;
        continue;
      }
      call.action();
    } else if (elapsed >= call.duration) {
      call.done = true;
      if (call.operation) {
        // If the target has been destroyed meanwhile, the call is dropped without a message.
        if (Component* target = call.target.Get()) call.operation->Invoke(*target, Argument{});
      } else if (call.action) {
        // Moved out: the action may add calls, and it must run once only.
        std::function<void()> action = std::move(call.action);
        action();
      }
    }
  }
  // Removal waits for the end of the loop, which goes by index; then the calls added meanwhile
  // join the list for the next pass.
  calls.erase(std::remove_if(calls.begin(), calls.end(), [](const Call& c) { return c.done; }), calls.end());
  for (Call& call : newCalls) calls.push_back(std::move(call));
  newCalls.clear();
  inCalls = false;
}

}  // namespace dash
