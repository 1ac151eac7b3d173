// What both recording targets do with the file they wrote: a refusal must name the file (and stay
// bounded in length), and a recording that loads is played back for its first frames.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_recording.h"

namespace dash::fuzz {

inline void LoadAndReplay(const std::string& path, size_t maxErrorLength) {
  Recording recording;
  std::string error;
  if (!LoadRecording(path, recording, error)) {
    if (error.rfind(path, 0) != 0 || error.size() > maxErrorLength) std::abort();
    return;
  }
  Engine engine;
  engine.SetScreenSize(recording.screen);
  Input& input = engine.AddModule(std::make_unique<Input>(engine));
  auto& player = static_cast<ReplayPlayer&>(input.AddFeeder(std::make_unique<ReplayPlayer>(std::move(recording.frames))));
  for (int frame = 0; frame < 600 && !player.Finished(); ++frame) engine.Frame(player.NextDelta());
}

}  // namespace dash::fuzz
