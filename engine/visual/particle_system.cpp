/*
 * Play appends a burst to one shared list, Update ages, moves and fades the particles in it and
 * drops the expired ones, and Stop empties it. Play leaves earlier particles alone, so bursts can
 * overlap.
 */
#include "engine/visual/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/data/registry.h"

namespace dash {

void ParticleSystem::Awake() {
  // Room for two overlapping bursts, 120 particles at the default 60. The max keeps a negative
  // count from becoming a huge size_t.
  particles.reserve(static_cast<size_t>(std::max(burstCount, 0)) * 2);
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  ++playCount;
  Random& random = GetEngine().GetRandom();
  const Transform& t = GetTransform();
  const float spread = glm::radians(spreadDegrees);
  for (int i = 0; i < burstCount; ++i) {
    const float yaw = random.Range(0.0f, glm::two_pi<float>());
    const float tilt = random.Range(0.0f, spread);
    // Unit direction around local up: tilt 0 gives (0, 1, 0), and yaw chooses the side a larger
    // tilt leans to.
    const Vec3 local(std::sin(tilt) * std::cos(yaw), std::cos(tilt), std::sin(tilt) * std::sin(yaw));
    Particle p;
    p.position = t.Position();
    p.velocity = t.TransformDirection(local) * speed * random.Range(0.6f, 1.0f);
    p.color = palette.empty() ? Color{} : palette[static_cast<size_t>(random.Range(0, static_cast<int>(palette.size())))];
    particles.push_back(p);
  }
}

void ParticleSystem::Stop() { particles.clear(); }

void ParticleSystem::Update() {
  if (particles.empty()) return;
  const float dt = GetEngine().GetTime().Delta();
  for (Particle& p : particles) {
    p.age += dt;
    // Velocity changes first, so the move below already uses this frame's speed.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    // Fades linearly, replacing the palette's alpha: age 0.5 of a 2 s lifetime gives 0.75. The 1
    // ms floor avoids dividing by a zero lifetime.
    p.color.a = std::max(0.0f, 1 - p.age / std::max(lifetime, 1e-3f));
  }
  particles.erase(std::remove_if(particles.begin(), particles.end(), [&](const Particle& p) { return p.age >= lifetime; }),
                  particles.end());
}

REGISTER_COMPONENT(ParticleSystem) {
  type.Field("burstCount", &ParticleSystem::burstCount, {0, 10000})
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("speed", &ParticleSystem::speed)
      .Field("spreadDegrees", &ParticleSystem::spreadDegrees)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("size", &ParticleSystem::size)
      .Field("palette", &ParticleSystem::palette)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop);
}

}  // namespace dash
