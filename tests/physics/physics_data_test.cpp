// Physics components from level data: every field read, constraints as names or lists, a mesh
// given by vertices and triangles, a hinge made at the first step, and bad values reported.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/level_data.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "tests/physics/physics_fixture.h"

namespace dash::test {
namespace {

// Each test writes a build.json and a scene.json to the temporary directory, opens them through
// LevelData and loads scene 0 into the engine, so the JSON travels the whole way to live
// components. The tests then look objects up by name and compare component fields, or expect the
// load to fail and search its error text. The files have to be written before Open, and Open has
// to succeed before the engine is given the level source. The source is a member because the
// engine receives its address, not a local that would be gone when LoadScene returns.
class PhysicsDataTest : public PhysicsTest {
 protected:
  // Takes one or more JSON objects separated by commas, without the enclosing brackets, which are
  // added here. False comes from either Open or the scene load, and both write their reason to the
  // same string.
  bool LoadScene(const std::string& objects, std::string& error) {
    Write("build.json", R"({"scenes": ["scene.json"]})");
    Write("scene.json", "{\"objects\": [" + objects + "]}");
    if (!levels.Open(TempDir().string(), error)) return false;
    engine.SetSceneSource(&levels);
    return engine.LoadSceneNow(0, error);
  }
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // text is on disk before the level is opened. Opening it also truncates the file, which lets a
  // test call LoadScene again.
  void Write(const std::string& name, const std::string& text) { std::ofstream(TempDir() / name) << text; }
  template <class T>
  T* Find(const std::string& name) {
    // A missing object gives null here instead of a call through a null pointer.
    GameObject* object = engine.FindByName(name);
    return object ? object->GetComponent<T>() : nullptr;
  }
  LevelData levels;
};

TEST_F(PhysicsDataTest, ReadsBodiesCollidersAndJoints) {
  std::string error;
  ASSERT_TRUE(LoadScene(R"(
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Runner", "id": "runner", "position": [0, 1, 0],
     "components": [
       {"type": "Rigidbody", "mass": 70, "drag": 0.5, "angularDrag": 1, "useGravity": false, "isKinematic": true,
        "constraints": ["FreezePositionX", "FreezeRotation"], "maxAngularVelocity": 3,
        "sleepVelocity": 0.8, "sleepAngularVelocity": 1},
       {"type": "CapsuleCollider", "center": [0, 0.5, 0], "radius": 0.3, "height": 1.8, "direction": "Z"},
       {"type": "SphereCollider", "radius": 0.25, "isTrigger": true, "enabled": false}]},
    {"name": "Ramp", "components": [{"type": "MeshCollider", "convex": true,
       "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]], "triangles": [0, 1, 2, 0, 2, 3]}]},
    {"name": "Ring", "position": [0, 3, 4],
     "components": [{"type": "Rigidbody", "constraints": "FreezePositionY"},
                    {"type": "BoxCollider", "isTrigger": true},
                    {"type": "HingeJoint", "anchor": [0, 1, 0], "axis": [1, 0, 0], "useLimits": true,
                     "limits": {"min": -30, "max": 45}, "useSpring": true,
                     "spring": {"spring": 5, "damper": 1, "targetPosition": 10}}]},
    {"name": "Arm", "position": [2, 1, 0],
     "components": [{"type": "Rigidbody"}, {"type": "CapsuleCollider"},
                    {"type": "CharacterJoint", "connectedBody": "#runner:Rigidbody", "swingAxis": [0, 0, 1],
                     "lowTwistLimit": -10, "highTwistLimit": 20, "swing1Limit": 30, "swing2Limit": 15}]})",
                        error))
      << error;
  auto* body = Find<Rigidbody>("Runner");
  ASSERT_TRUE(body);
  EXPECT_FLOAT_EQ(body->Mass(), 70);
  EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
  EXPECT_FLOAT_EQ(body->AngularDrag(), 1);
  EXPECT_FALSE(body->UseGravity());
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(body->Constraints(), RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  EXPECT_FLOAT_EQ(body->MaxAngularVelocity(), 3);
  EXPECT_FLOAT_EQ(body->SleepVelocity(), 0.8f);
  EXPECT_FLOAT_EQ(body->SleepAngularVelocity(), 1);
  auto* capsule = Find<CapsuleCollider>("Runner");
  EXPECT_EQ(capsule->Direction(), CapsuleDirection::Z);
  EXPECT_EQ(capsule->Center(), Vec3(0, 0.5f, 0));
  EXPECT_FLOAT_EQ(capsule->Height(), 1.8f);
  EXPECT_EQ(capsule->AttachedRigidbody(), body);
  auto* sphere = Find<SphereCollider>("Runner");
  EXPECT_TRUE(sphere->IsTrigger());
  EXPECT_FALSE(sphere->Enabled());
  EXPECT_FALSE(sphere->InWorld());
  EXPECT_EQ(Find<MeshCollider>("Ramp")->Triangles().size(), 6u);
  EXPECT_TRUE(Find<MeshCollider>("Ramp")->InWorld());
  auto* hinge = Find<HingeJoint>("Ring");
  EXPECT_TRUE(hinge->useLimits && hinge->useSpring);
  EXPECT_FLOAT_EQ(hinge->limits.max, 45);
  EXPECT_FLOAT_EQ(hinge->spring.targetPosition, 10);
  EXPECT_EQ(Find<Rigidbody>("Ring")->Constraints(), RigidbodyConstraints::FreezePositionY);
  auto* arm = Find<CharacterJoint>("Arm");
  EXPECT_EQ(arm->connectedBody.Get(), body);
  EXPECT_FLOAT_EQ(arm->swing2Limit, 15);
  EXPECT_FALSE(hinge->IsJoined()) << "joints are made at the first physics step";
  Steps(1);
  EXPECT_TRUE(hinge->IsJoined());
  EXPECT_TRUE(arm->IsJoined());
}

TEST_F(PhysicsDataTest, BadPhysicsValuesAreReportedWithTheirPlace) {
  struct Case {
    const char* component;
    const char* message;
  };
  // Some rows have the right JSON type but a bad value: 1 is a number yet its bit is no freeze,
  // and 1.5 must be refused, not cut to 1.
  const Case cases[] = {
      {R"({"type": "Rigidbody", "constraints": "FreezeEverything"})", "unknown RigidbodyConstraints value"},
      {R"({"type": "Rigidbody", "constraints": ["FreezePositionX", 3]})", "expected a RigidbodyConstraints name"},
      {R"({"type": "Rigidbody", "constraints": 1})", "bits that are not freezes"},
      {R"({"type": "Rigidbody", "mass": "heavy"})", "expected a number"},
      {R"({"type": "CapsuleCollider", "direction": "W"})", "unknown CapsuleDirection value"},
      {R"({"type": "BoxCollider", "size": [1, 2]})", "expected a list of 3 numbers"},
      {R"({"type": "MeshCollider", "triangles": [0, 1.5]})", "expected an integer"},
      {R"({"type": "HingeJoint", "limits": {"low": 3}})", "JointLimits has no field \"low\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // A fresh string for each case, so a message from the case before cannot satisfy the searches
    // below.
    std::string error;
    EXPECT_FALSE(LoadScene(std::string(R"({"name": "Thing", "components": [)") + c.component + "]}", error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The reason alone is not enough: the message must also name the file that holds the bad
    // value.
    EXPECT_NE(error.find("scene.json"), std::string::npos) << error;
  }
}

TEST_F(PhysicsDataTest, ConstraintsAcceptANumber) {
  std::string error;
  ASSERT_TRUE(LoadScene(R"({"name": "Body", "components": [{"type": "Rigidbody", "constraints": 126}]})", error))
      << error;
  EXPECT_EQ(Find<Rigidbody>("Body")->Constraints(), RigidbodyConstraints::FreezeAll);
}

}  // namespace
}  // namespace dash::test
