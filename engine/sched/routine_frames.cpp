// Where routines' frames live. A frame is a block of a size class (multiples of 64 bytes up to
// 2 KiB); an ended routine's block goes on its class's free list and the next routine of that
// class takes it, so a routine started over and over (a tap's delay, a camera switch-off, a fade)
// allocates only the first time. Larger frames, and every frame under the address sanitizer
// (which must see each frame freed to catch a use after the end), go to the heap as they come.
// One set of lists for the process, like the liveness table of tracked.h: engines run their
// routines on one thread.
#include <new>
#include <vector>

#include "engine/sched/routine.h"

namespace dash {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepFrames = false;
#else
constexpr bool kKeepFrames = true;
#endif

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // up to 2 KiB

class FreeFrames {
 public:
  FreeFrames() = default;
  FreeFrames(const FreeFrames&) = delete;
  FreeFrames& operator=(const FreeFrames&) = delete;

  static std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

  void* Take(std::size_t size) {
    std::vector<void*>& list = lists[ClassOf(size)];
    if (list.empty()) return ::operator new((ClassOf(size) + 1) * kClassBytes);
    void* block = list.back();
    list.pop_back();
    return block;
  }
  void Keep(void* block, std::size_t size) { lists[ClassOf(size)].push_back(block); }

 private:
  std::vector<void*> lists[kClasses];
};

bool Kept(std::size_t size) { return kKeepFrames && size > 0 && size <= kClasses * kClassBytes; }

FreeFrames& Frames() {
  static FreeFrames& frames = *new FreeFrames;  // never destroyed: a routine may end during exit
  return frames;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  return Kept(size) ? Frames().Take(size) : ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (!Kept(size)) {
    ::operator delete(frame);
    return;
  }
  try {
    Frames().Keep(frame, size);
  } catch (const std::bad_alloc&) {
    ::operator delete(frame);  // no room on the list: give it back
  }
}

}  // namespace dash
