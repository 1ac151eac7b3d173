// A particle effect (confetti, splashes): bursts of coloured particles that fly out, fall and fade.
// The simulation is ours and runs headless too, so that effects are deterministic and testable; the
// renderer draws the live particles.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace dash {

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    Color color;
    float age = 0;
  };

  int burstCount = 60;         // particles emitted by one Play
  float lifetime = 2;          // seconds a particle lives
  float speed = 4;             // metres per second at emission
  float spreadDegrees = 35;    // cone around the object's up axis
  float gravity = 4;           // metres per second squared, downward
  float size = 0.08f;          // metres
  std::vector<Color> palette;  // colours drawn at random; white when empty
  bool playOnAwake = false;

  void Awake() override;
  void Update() override;
  void Play();
  void Stop();
  bool IsPlaying() const { return !particles.empty(); }
  int PlayCount() const { return playCount; }
  const std::vector<Particle>& Particles() const { return particles; }

 private:
  std::vector<Particle> particles;
  int playCount = 0;
};

}  // namespace dash
