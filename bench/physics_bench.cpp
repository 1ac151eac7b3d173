// Physics: the cost of the fixed step for a scene the size of a level (200 static colliders, 20
// trigger volumes, 30 bodies, a ragdoll of 11 bones, a kinematic runner crossing the triggers),
// and heap allocations per steady frame, counted both through operator new (our code, the
// standard library) and through Bullet's own allocator hook.
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>

#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/ragdoll_bones.h"

namespace dash {
namespace {

std::atomic<long long> bulletAllocations{0};

void* BulletAlloc(size_t size) {
  bulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }

// Bullet's allocations go through this hook (not operator new); set before any world exists.
[[maybe_unused]] const bool hooked = [] {
  btAlignedAllocSetCustom(BulletAlloc, BulletFree);
  return true;
}();

class OneScene : public SceneSource {
 public:
  explicit OneScene(std::function<void(Scene&)> build) : build(std::move(build)) {}
  int SceneCount() const override { return 1; }
  std::string SceneName(int) const override { return "level"; }
  bool BuildScene(int, Scene& scene, std::string&) override {
    build(scene);
    return true;
  }

 private:
  std::function<void(Scene&)> build;
};

// Keeps the runner going along the course and the rings swinging, as play would.
class Driver : public Component {
 public:
  std::vector<Rigidbody*> rings;
  int ticks = 0;
  void FixedUpdate() override {
    Transform& t = GetTransform();
    t.Translate(Vec3(0, 0, 7.5f * Time::kFixedDelta));
    if (t.Position().z > 200) t.SetPosition(Vec3(0, 1, 0));
    if (++ticks % 50 == 0) {
      for (Rigidbody* ring : rings) ring->AddTorque(Vec3(ticks % 100 ? -1.55f : 1.55f, 0, 0), ForceMode::Impulse);
    }
  }
};

GameObject& Make(Scene& scene, const std::string& name, const Vec3& at, Transform* parent = nullptr) {
  GameObject& object = scene.CreateObject(name, parent);
  object.GetTransform().SetPosition(at);
  return object;
}

// The runner's ragdoll of 11 bones (tests/support/ragdoll_bones.h), its pelvis at `at`.
void BuildRagdoll(Scene& scene, const Vec3& at) {
  std::vector<Rigidbody*> made;
  for (const test::RagdollBone& bone : test::kRagdollBones) {
    GameObject& object = Make(scene, bone.name, at + bone.at);
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.08f);
    capsule.SetHeight(0.4f);
    capsule.SetDirection(std::abs(bone.anchor.x) > 0 ? CapsuleDirection::X : CapsuleDirection::Y);
    auto& body = object.AddComponent<Rigidbody>();
    body.SetDrag(0.05f);
    body.SetAngularDrag(0.85f);
    if (bone.parent >= 0) {
      if (bone.hinge) {
        auto& joint = object.AddComponent<HingeJoint>();
        joint.connectedBody = made[static_cast<size_t>(bone.parent)];
        joint.anchor = bone.anchor;
        joint.useLimits = true;
        joint.limits = {-90, 0};
      } else {
        auto& joint = object.AddComponent<CharacterJoint>();
        joint.connectedBody = made[static_cast<size_t>(bone.parent)];
        joint.anchor = bone.anchor;
        joint.axis = glm::normalize(-bone.anchor);
      }
    }
    made.push_back(&body);
  }
}

void BuildLevel(Scene& scene) {
  GameObject& ground = Make(scene, "Ground", Vec3(0, -0.5f, 100));
  ground.AddComponent<BoxCollider>().SetSize(Vec3(30, 1, 240));
  // 199 more static colliders: course pieces either side of the track, some meshes.
  for (int i = 0; i < 199; ++i) {
    GameObject& piece = Make(scene, "Piece" + std::to_string(i), Vec3(i % 2 ? -4.0f : 4.0f, 0.5f + (i % 3), i));
    if (i % 10 == 0) {
      auto& mesh = piece.AddComponent<MeshCollider>();
      mesh.SetMesh("cube");
      mesh.SetConvex(i % 20 == 0);
    } else if (i % 7 == 0) {
      piece.AddComponent<SphereCollider>();
    } else {
      piece.AddComponent<BoxCollider>().SetSize(Vec3(1, 1 + (i % 3), 1));
    }
  }
  // 20 trigger volumes across the track.
  for (int i = 0; i < 20; ++i) {
    GameObject& gate = Make(scene, "Gate" + std::to_string(i), Vec3(0, 1, 5 + 10 * i));
    auto& box = gate.AddComponent<BoxCollider>();
    box.SetSize(Vec3(3, 2, 1));
    box.SetTrigger(true);
  }
  // 30 bodies: 20 crates, 4 balls, 5 hinged rings, the kinematic runner.
  for (int i = 0; i < 20; ++i) {
    GameObject& crate = Make(scene, "Crate" + std::to_string(i), Vec3(-2 + (i % 5), 0.5f + 1.1f * (i / 5), 150 + (i % 3)));
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
  }
  for (int i = 0; i < 4; ++i) {
    GameObject& ball = Make(scene, "Ball" + std::to_string(i), Vec3(-1.5f + i, 0.5f, 20 + 30 * i));
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>().SetAngularDrag(0);
  }
  GameObject& runner = Make(scene, "Runner", Vec3(0, 1, 0));
  auto& runnerBody = runner.AddComponent<Rigidbody>();
  runnerBody.SetKinematic(true);
  runner.AddComponent<CapsuleCollider>().SetHeight(1.8f);
  auto& driver = runner.AddComponent<Driver>();
  for (int i = 0; i < 5; ++i) {
    GameObject& ring = Make(scene, "Ring" + std::to_string(i), Vec3(0, 3, 60 + 4 * i));
    auto& box = ring.AddComponent<BoxCollider>();
    box.SetSize(Vec3(0.8f, 0.8f, 0.1f));
    box.SetTrigger(true);
    auto& body = ring.AddComponent<Rigidbody>();
    body.SetMaxAngularVelocity(3);
    auto& hinge = ring.AddComponent<HingeJoint>();
    hinge.anchor = Vec3(0, 2, 0);
    driver.rings.push_back(&body);
  }
  BuildRagdoll(scene, Vec3(0, 2.0f, 170));
}

// Enters the level-sized scene in an engine with the physics module.
PhysicsWorld& EnterLevel(Engine& engine, OneScene& level, benchmark::State& state) {
  Log::SetEcho(false);
  PhysicsWorld& physics = engine.AddModule(std::make_unique<PhysicsWorld>());
  engine.SetSceneSource(&level);
  std::string error;
  if (!engine.LoadSceneNow(0, error)) state.SkipWithError(error.c_str());
  return physics;
}

void BM_PhysicsFrame(benchmark::State& state) {
  Engine engine;
  OneScene level(BuildLevel);
  PhysicsWorld& physics = EnterLevel(engine, level, state);
  const float frame = static_cast<float>(state.range(0)) / 1000000.0f;
  // Warm: the ragdoll and crates settle, the runner has crossed every gate once, buffers grew.
  for (int i = 0; i < 2000; ++i) engine.Frame(frame);

  // Counted around the frame only: the benchmark loop itself may allocate once when it starts.
  long long allocations = 0, bulletAllocated = 0;
  const int stepsBefore = physics.StepCount();
  int64_t frames = 0;
  for (auto _ : state) {
    const long long before = bench::Allocations(), bulletBefore = bulletAllocations.load();
    engine.Frame(frame);
    allocations += bench::Allocations() - before;
    bulletAllocated += bulletAllocations.load() - bulletBefore;
    ++frames;
  }
  const double n = static_cast<double>(std::max<int64_t>(frames, 1));
  state.counters["steps_per_frame"] = (physics.StepCount() - stepsBefore) / n;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["bullet_allocs_per_frame"] = static_cast<double>(bulletAllocated) / n;
  state.counters["bodies"] = physics.BodyCount();
  state.counters["colliders"] = physics.ColliderCount();
  state.counters["touching"] = physics.TouchingPairCount();
  if (allocations + bulletAllocated != 0) state.SkipWithError("a steady frame allocated on the heap");
}
// One physics step per frame (0.02 s), and the real headless frame (1/60 s: 5 steps in 6 frames).
BENCHMARK(BM_PhysicsFrame)->Arg(20000)->Arg(16667)->Unit(benchmark::kMicrosecond);

// The benchmark level of bench/make_level.py in code, at any size: `statics` boxes in rows (a
// course of 4 columns at 200, wider as it grows), `bodies` crates above them, the runner's 11-bone
// ragdoll, 20 trigger gates crossed by a kinematic runner, 100 objects turning 90 degrees a second.
class Turner : public Component {
 public:
  void Update() override { GetTransform().Rotate(Vec3(0, 90, 0) * GetEngine().GetTime().Delta()); }
};

class Shuttle : public Component {
 public:
  void FixedUpdate() override {
    Transform& t = GetTransform();
    const Vec3 next = t.Position() + Vec3(0, 0, 7.5f * Time::kFixedDelta);
    t.SetPosition(next.z > 300 ? Vec3(0, 1, 0) : next);
  }
};

void BuildScaled(Scene& scene, int statics, int bodies) {
  const int cols = std::max(4, statics / 50);
  for (int i = 0; i < statics; ++i) {
    GameObject& box = Make(scene, "Static", Vec3((i % cols) * 3.0f - (cols - 1) * 1.5f, -0.25f, (i / cols) * 1.5f));
    box.AddComponent<BoxCollider>().SetSize(Vec3(3, 0.5f, 1.5f));
  }
  for (int i = 0; i < bodies; ++i) {
    const int j = i % 30;
    GameObject& crate = Make(scene, "Crate", Vec3((j % 5) - 2.0f, 1.0f + (j % 3) + 3.0f * (i / 30), j * 2.0f));
    crate.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
    crate.AddComponent<Rigidbody>();
  }
  BuildRagdoll(scene, Vec3(0, 3.0f, 150));
  for (int i = 0; i < 20; ++i) {
    GameObject& gate = Make(scene, "Gate", Vec3(0, 1, 10.0f + i * 14.0f));
    auto& box = gate.AddComponent<BoxCollider>();
    box.SetSize(Vec3(6, 4, 1));
    box.SetTrigger(true);
  }
  GameObject& runner = Make(scene, "Runner", Vec3(0, 1, 0));
  runner.AddComponent<Rigidbody>().SetKinematic(true);
  auto& capsule = runner.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.6f);
  runner.AddComponent<Shuttle>();
  for (int i = 0; i < 100; ++i) Make(scene, "Spinner", Vec3(0)).AddComponent<Turner>();
}

// The steady headless frame (1/60 s) of the scaled level: what moves costs, what stands does not.
void BM_ScaledFrame(benchmark::State& state) {
  const int statics = static_cast<int>(state.range(0)), bodies = static_cast<int>(state.range(1));
  Engine engine;
  OneScene level([&](Scene& scene) { BuildScaled(scene, statics, bodies); });
  PhysicsWorld& physics = EnterLevel(engine, level, state);
  for (int i = 0; i < 600; ++i) engine.Frame(Time::kHeadlessDelta);  // crates land, buffers grow
  for (auto _ : state) engine.Frame(Time::kHeadlessDelta);
  std::vector<Rigidbody*> bodiesFound;
  engine.FindObjectsOfType(bodiesFound);
  state.counters["awake"] = static_cast<double>(
      std::count_if(bodiesFound.begin(), bodiesFound.end(), [](const Rigidbody* b) { return !b->IsSleeping(); }));
  state.counters["colliders"] = physics.ColliderCount();
  state.counters["touching"] = physics.TouchingPairCount();
}
BENCHMARK(BM_ScaledFrame)
    ->ArgsProduct({{200, 2000, 20000}, {30, 300}})
    ->ArgNames({"statics", "bodies"})
    ->Unit(benchmark::kMicrosecond);

// Entering the scaled level and leaving it again (the scene built in code, no file reading).
void BM_ScaledLoad(benchmark::State& state) {
  const int statics = static_cast<int>(state.range(0)), bodies = static_cast<int>(state.range(1));
  for (auto _ : state) {
    Engine engine;
    OneScene level([&](Scene& scene) { BuildScaled(scene, statics, bodies); });
    PhysicsWorld& physics = EnterLevel(engine, level, state);
    engine.Frame(Time::kHeadlessDelta);
    benchmark::DoNotOptimize(physics.ColliderCount());
  }
}
BENCHMARK(BM_ScaledLoad)
    ->ArgsProduct({{200, 2000, 20000}, {30, 300}})
    ->ArgNames({"statics", "bodies"})
    ->Unit(benchmark::kMillisecond);

// A ray from the camera's place through the course, as a touch on a climbing hold casts.
void BM_Raycast(benchmark::State& state) {
  Engine engine;
  OneScene level(BuildLevel);
  PhysicsWorld& physics = EnterLevel(engine, level, state);
  for (int i = 0; i < 10; ++i) engine.Frame(Time::kFixedDelta);
  const Ray ray{Vec3(0, 3, -10), glm::normalize(Vec3(0.05f, -0.02f, 1))};
  int hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    hits += physics.Raycast(ray, Physics::kInfinity, LayerMask::DefaultRaycastLayers(), hit) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit"] = hits > 0 ? 1 : 0;
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dash

BENCHMARK_MAIN();
