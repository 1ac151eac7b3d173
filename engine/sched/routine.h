// Frame routines: C++20 coroutines that a component starts and the scheduler resumes.
//
//   Routine Blink(float seconds) {          // a member of the owning component
//     co_await WaitSeconds{seconds};
//     co_await NextFrame{};
//     co_await EndOfFrame{};
//     co_await Other();                     // runs Other() to its end, then goes on
//   }
//   StartRoutine(Blink(0.5f));
//
// A routine runs up to its first wait when started. Cancelling one destroys its frame, which runs
// its locals' destructors. Take parameters by value: the routine outlives the call that made it.
// A routine's frame is kept for the next routine of the same size when it ends, so starting one
// in a steady frame allocates nothing (routine_frames.cpp).
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace dash {

enum class RoutineWait : uint8_t { None, NextFrame, EndOfFrame, Seconds, RealtimeSeconds, Nested, Other };

struct RoutineHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool IsValid() const { return index != UINT32_MAX; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    float seconds = 0;
    Handle nested;             // routine to run to its end before this one goes on
    RoutineHandle other;       // started routine to wait for

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle) handle.destroy();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }

  Handle Release() { return std::exchange(handle, {}); }
  explicit operator bool() const { return static_cast<bool>(handle); }

  // `co_await Child();` inside a routine: the child runs to its end, then the parent goes on.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle parent) noexcept {
      parent.promise().wait = RoutineWait::Nested;
      parent.promise().nested = child;
    }
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

 private:
  Handle handle;
};

// Waits until the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::NextFrame; }
  void await_resume() const noexcept {}
};

// Waits until the end of the current frame (after rendering).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = RoutineWait::EndOfFrame; }
  void await_resume() const noexcept {}
};

// Waits a number of scaled seconds (at least until the next frame).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::Seconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Waits a number of unscaled seconds.
struct WaitRealtimeSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::RealtimeSeconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Waits until a routine started elsewhere has ended or was stopped.
struct WaitForRoutine {
  RoutineHandle routine;
  bool await_ready() const noexcept { return !routine.IsValid(); }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::Other;
    h.promise().other = routine;
  }
  void await_resume() const noexcept {}
};

}  // namespace dash
