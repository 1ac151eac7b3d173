// Trigger and contact calls: who gets them, exactly once on entry and exit, stay every step, the
// pair ended by disabling, deactivating or destroying one side, and handlers that change the
// world from inside a call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "tests/physics/physics_fixture.h"

namespace dash::test {
namespace {

// A kinematic runner carried through a static trigger by its transform.
TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformEntersAndLeavesAStaticTriggerOnce) {
  // The gate spans z from 4.5 to 5.5 and the runner reaches 0.3 m either way from its centre, so
  // they overlap while the runner's z is between 4.2 and 5.8.
  BoxCollider& gate = StaticBox("Gate", Vec3(0, 1, 5), Vec3(4, 2, 1), true);
  auto& gateLog = gate.GetGameObject().AddComponent<ContactRecorder>();
  Rigidbody& runner = BoxBody("Runner", Vec3(0, 1, 0), Vec3(0.6f, 1.8f, 0.6f), 1, true);
  auto& runnerLog = runner.GetGameObject().AddComponent<ContactRecorder>();
  int stepsInside = 0;
  // The walk ends at z = 10, well beyond the gate, so the exit falls inside the loop. A step of
  // 0.1 m is far shorter than the gate's depth and cannot jump over it.
  for (int i = 0; i < 100; ++i) {  // 10 m at 0.1 m per step
    runner.GetTransform().Translate(Vec3(0, 0, 0.1f));
    // Stay calls are counted but do not appear in the recorder's list of calls, so a step spent
    // inside shows only as a rise of this counter.
    const int before = gateLog.triggerStay;
    Steps(1);
    if (gateLog.triggerStay > before) ++stepsInside;
  }
  EXPECT_EQ(gateLog.calls, (std::vector<std::string>{"TriggerEnter Runner", "TriggerExit Runner"}));
  EXPECT_EQ(runnerLog.calls, (std::vector<std::string>{"TriggerEnter Gate", "TriggerExit Gate"}));
  // Inside for the gate's depth plus the runner's: 1.6 m, about 16 steps.
  EXPECT_GE(stepsInside, 13);
  EXPECT_LE(stepsInside, 18);
  EXPECT_EQ(gateLog.collisionEnter + runnerLog.collisionEnter, 0) << "triggers make no contacts";
}

TEST_F(PhysicsTest, TriggerPairsFollowTheRules) {
  struct Case {
    const char* what;
    bool triggerHasBody, triggerKinematic;
    bool otherHasBody, otherKinematic, otherIsTrigger;
    bool reports;
  };
  const Case cases[] = {
      {"static trigger, static collider", false, false, false, false, false, false},
      {"static trigger, kinematic body", false, false, true, true, false, true},
      {"static trigger, dynamic body", false, false, true, false, false, true},
      {"kinematic trigger, static collider", true, true, false, false, false, true},
      {"kinematic trigger, kinematic body", true, true, true, true, false, true},
      {"two triggers on bodies", true, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterEmpty();
    auto make = [&](const char* name, const Vec3& at, bool hasBody, bool kinematic, bool trigger) -> GameObject& {
      GameObject& object = Object(name, at);
      object.SetActive(false);
      auto& box = object.AddComponent<BoxCollider>();
      box.SetTrigger(trigger);
      if (hasBody) {
        auto& body = object.AddComponent<Rigidbody>();
        body.SetKinematic(kinematic);
        body.SetUseGravity(false);
      }
      object.AddComponent<ContactRecorder>();
      object.SetActive(true);
      return object;
    };
    GameObject& trigger = make("Trigger", Vec3(0), c.triggerHasBody, c.triggerKinematic, true);
    GameObject& other = make("Other", Vec3(0.5f, 0, 0), c.otherHasBody, c.otherKinematic, c.otherIsTrigger);
    Steps(3);
    const int expected = c.reports ? 1 : 0;
    EXPECT_EQ(trigger.GetComponent<ContactRecorder>()->triggerEnter, expected);
    EXPECT_EQ(other.GetComponent<ContactRecorder>()->triggerEnter, expected);
    EXPECT_EQ(trigger.GetComponent<ContactRecorder>()->triggerStay, 2 * expected);
  }
}

TEST_F(PhysicsTest, LeavingTheWorldInsideATriggerEndsThePairAndComingBackEntersOnce) {
  enum class How { DisableCollider, DeactivateObject, DisableBody, DestroyObject };
  struct Case {
    const char* what;
    How how;
  };
  const Case cases[] = {{"disable collider", How::DisableCollider},
                        {"deactivate object", How::DeactivateObject},
                        {"disable rigid body", How::DisableBody},
                        {"destroy object", How::DestroyObject}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterEmpty();
    // The zone reaches 2 m from the origin and the visitor stands at its centre, so no case ends
    // the pair by movement: only the switch below can.
    BoxCollider& zone = StaticBox("Zone", Vec3(0), Vec3(4), true);
    auto& zoneLog = zone.GetGameObject().AddComponent<ContactRecorder>();
    Rigidbody& visitor = BoxBody("Visitor", Vec3(0), Vec3(1), 1, true);
    BoxCollider& visitorBox = *visitor.GetComponent<BoxCollider>();
    Steps(3);
    ASSERT_EQ(zoneLog.calls, (std::vector<std::string>{"TriggerEnter Visitor"}));

    switch (c.how) {
      case How::DisableCollider: visitorBox.SetEnabled(false); break;
      case How::DeactivateObject: visitor.GetGameObject().SetActive(false); break;
      case How::DisableBody: visitor.SetEnabled(false); break;
      // After this the references visitor and visitorBox must not be used again, which is why this
      // case leaves the loop early below.
      case How::DestroyObject: engine.Destroy(visitor.GetGameObject()); break;
    }
    Steps(3);
    if (c.how == How::DisableBody) {
      // Without its body the box is static: a static trigger does not see static colliders.
      EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"TriggerEnter Visitor", "TriggerExit Visitor"}));
      // Enabling the body again makes the box a moving collider once more, so the pair may begin
      // anew without the box itself having been touched.
      visitor.SetEnabled(true);
    } else if (c.how == How::DestroyObject) {
      EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"TriggerEnter Visitor", "TriggerExit Visitor"}));
      continue;
    } else {
      EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"TriggerEnter Visitor", "TriggerExit Visitor"}));
      if (c.how == How::DisableCollider) visitorBox.SetEnabled(true);
      if (c.how == How::DeactivateObject) visitor.GetGameObject().SetActive(true);
    }
    // Five steps rather than one, so that a second entry sent on a later step would show up in the
    // list.
    Steps(5);
    EXPECT_EQ(zoneLog.calls,
              (std::vector<std::string>{"TriggerEnter Visitor", "TriggerExit Visitor", "TriggerEnter Visitor"}));
  }
}

TEST_F(PhysicsTest, DisablingAndEnablingWithinOneFrameStillGivesOneExitAndOneEntry) {
  BoxCollider& zone = StaticBox("Zone", Vec3(0), Vec3(4), true);
  auto& zoneLog = zone.GetGameObject().AddComponent<ContactRecorder>();
  Rigidbody& visitor = BoxBody("Visitor", Vec3(0), Vec3(1), 1, true);
  Steps(2);
  BoxCollider& box = *visitor.GetComponent<BoxCollider>();
  // Both switches happen between two steps, so at the next step the collider is enabled and
  // overlapping just as before. The pair must still count as ended: comparing overlaps from step
  // to step would miss it, and no exit would be told.
  box.SetEnabled(false);
  box.SetEnabled(true);
  Steps(3);
  EXPECT_EQ(zoneLog.calls,
            (std::vector<std::string>{"TriggerEnter Visitor", "TriggerExit Visitor", "TriggerEnter Visitor"}));
}

TEST_F(PhysicsTest, ContactWithTheGroundEntersOnceStaysAndExitsWhenLifted) {
  BoxCollider& ground = StaticBox("Ground");
  auto& groundLog = ground.GetGameObject().AddComponent<ContactRecorder>();
  Rigidbody& box = BoxBody("Box", Vec3(0, 1.5f, 0));
  auto& boxLog = box.GetGameObject().AddComponent<ContactRecorder>();
  // Part of the 150 steps goes to the fall; the stay count below requires that more than 100 are
  // left in which the box rests on the ground without losing contact.
  Steps(150);
  EXPECT_EQ(boxLog.calls, (std::vector<std::string>{"CollisionEnter Ground"}));
  EXPECT_EQ(groundLog.calls, (std::vector<std::string>{"CollisionEnter Box"}));
  EXPECT_GT(boxLog.collisionStay, 100);
  // Both sides are told about the same pair in the same steps, so their counts agree exactly.
  EXPECT_EQ(boxLog.collisionStay, groundLog.collisionStay);

  // What the box is told about the ground.
  const Collision& seen = boxLog.lastCollision;
  // The variable seen refers to the recorder's own record, which later calls overwrite. These
  // checks therefore have to come before the box is lifted, after which the contact count is 0.
  EXPECT_EQ(seen.collider, &ground);
  // The ground is a collider without a body, so the rigidbody is null; handlers that use this
  // field must allow for that.
  EXPECT_EQ(seen.rigidbody, nullptr);
  EXPECT_EQ(seen.gameObject, &ground.GetGameObject());
  ASSERT_GT(seen.contactCount, 0);
  for (const ContactPoint& p : seen) {
    EXPECT_NEAR(p.normal.y, 1, 1e-3f) << "from the ground toward the box";
    EXPECT_NEAR(p.point.y, 0, 0.02f);
    EXPECT_LE(p.separation, PhysicsWorld::kTouchDistance);
  }
  // And the ground about the box.
  ASSERT_GT(groundLog.lastCollision.contactCount, 0);
  EXPECT_EQ(groundLog.lastCollision.rigidbody, &box);
  // Each side gets the normal pointing toward itself: up for the box, down for the ground.
  EXPECT_NEAR(groundLog.lastCollision.contacts[0].normal.y, -1, 1e-3f);

  // Moves the box straight to a height of 5 m, clear of the ground, so the contact ends without
  // any bounce or slide.
  box.SetPosition(Vec3(0, 5, 0));
  Steps(2);
  EXPECT_EQ(boxLog.calls, (std::vector<std::string>{"CollisionEnter Ground", "CollisionExit Ground"}));
  EXPECT_EQ(groundLog.calls, (std::vector<std::string>{"CollisionEnter Box", "CollisionExit Box"}));
  // An exit is told when nothing touches any more, so it carries no contact points. A handler must
  // not read contacts[0] there.
  EXPECT_EQ(boxLog.lastCollision.contactCount, 0);
}

TEST_F(PhysicsTest, AListenerThatComesDuringAContactGetsItsStaysAndItsExitWithoutAnEntry) {
  // A box lands on the ground while nothing on either side takes contact calls; a recorder
  // enabled on it afterwards hears the contact go on (stays) and end (exit), not begin. The same
  // for a recorder that goes and comes back during the contact.
  StaticBox("Ground");
  Rigidbody& box = BoxBody("Box", Vec3(0, 1.5f, 0));
  auto& log = box.GetGameObject().AddComponent<ContactRecorder>();
  log.SetEnabled(false);
  Steps(100);
  log.SetEnabled(true);
  Steps(10);
  EXPECT_EQ(log.collisionEnter, 0);
  EXPECT_EQ(log.collisionStay, 10);
  log.SetEnabled(false);
  Steps(5);
  log.SetEnabled(true);
  Steps(5);
  EXPECT_EQ(log.collisionEnter, 0);
  EXPECT_EQ(log.collisionStay, 15);
  ASSERT_GT(log.lastCollision.contactCount, 0) << "a stay carries its contact points";
  box.SetPosition(Vec3(0, 5, 0));
  Steps(2);
  EXPECT_EQ(log.calls, std::vector<std::string>{"CollisionExit Ground"});
}

TEST_F(PhysicsTest, AContactAtRestKeepsItsPointsAndEndsAtOnceWhenEitherSideChanges) {
  // The world keeps what it made of a pair of sleeping objects instead of reading their points
  // again every step: the stays go on with the same points, and whatever changes either side
  // shows at the next step as it would while awake.
  enum class Change { Nothing, BoxBecomesTrigger, BoxBecomesKinematic, GroundDisabled, BoxPushedUp, BoxMovedAway };
  struct Case {
    const char* what;
    Change change;
    std::vector<std::string> calls;  // after the change, what the box hears within 30 steps
  };
  const Case cases[] = {
      {"nothing", Change::Nothing, {}},
      {"the box's collider made a trigger", Change::BoxBecomesTrigger, {"CollisionExit Ground", "TriggerEnter Ground"}},
      {"the box made kinematic", Change::BoxBecomesKinematic, {"CollisionExit Ground"}},
      {"the ground's collider disabled", Change::GroundDisabled, {"CollisionExit Ground"}},
      {"the box pushed up", Change::BoxPushedUp, {"CollisionExit Ground"}},
      {"the box moved by its transform", Change::BoxMovedAway, {"CollisionExit Ground"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterEmpty();
    BoxCollider& ground = StaticBox("Ground");
    Rigidbody& box = BoxBody("Box", Vec3(0, 0.6f, 0));
    auto& log = box.GetGameObject().AddComponent<ContactRecorder>();
    Steps(200);
    ASSERT_TRUE(box.IsSleeping());
    ASSERT_EQ(log.calls, std::vector<std::string>{"CollisionEnter Ground"});
    const Collision asleep = log.lastCollision;
    const int stays = log.collisionStay;
    Steps(5);
    EXPECT_EQ(log.collisionStay, stays + 5);
    ASSERT_EQ(log.lastCollision.contactCount, asleep.contactCount);
    for (int k = 0; k < asleep.contactCount; ++k) {
      EXPECT_EQ(log.lastCollision.contacts[k].point, asleep.contacts[k].point);
      EXPECT_EQ(log.lastCollision.contacts[k].normal, asleep.contacts[k].normal);
    }
    log.calls.clear();
    switch (c.change) {
      case Change::Nothing: break;
      case Change::BoxBecomesTrigger: box.GetComponent<BoxCollider>()->SetTrigger(true); break;
      case Change::BoxBecomesKinematic: box.SetKinematic(true); break;
      case Change::GroundDisabled: ground.SetEnabled(false); break;
      case Change::BoxPushedUp: box.AddForce(Vec3(0, 8, 0), ForceMode::VelocityChange); break;
      case Change::BoxMovedAway: box.GetTransform().SetPosition(Vec3(0, 5, 0)); break;
    }
    Steps(30);
    if (c.change == Change::BoxBecomesTrigger) {
      // It falls through the ground it no longer stands on, and out of it.
      ASSERT_GE(log.calls.size(), 2u);
      log.calls.resize(2);
    }
    EXPECT_EQ(log.calls, c.calls);
  }
}

TEST_F(PhysicsTest, AContactAtRestKeepsItsPointsWhileManifoldsAroundItComeAndGo) {
  // A kinematic box overlapping the ground gives a manifold without a pair (kinematic against
  // static reports nothing), made before the resting box's. Moving it away takes its manifold out
  // of Bullet's list, where the resting box's moves into its place; bringing it back makes one
  // anew. The resting box hears its stays with the same points through both.
  BoxCollider& ground = StaticBox("Ground");
  Rigidbody& mover = BoxBody("Mover", Vec3(6, 0.5f, 0), Vec3(1), 1, true);
  Steps(1);
  Rigidbody& box = BoxBody("Box", Vec3(0, 0.6f, 0));
  auto& log = box.GetGameObject().AddComponent<ContactRecorder>();
  Steps(200);
  ASSERT_TRUE(box.IsSleeping());
  const Collision asleep = log.lastCollision;
  ASSERT_GT(asleep.contactCount, 0);
  auto samePoints = [&] {
    ASSERT_EQ(log.lastCollision.contactCount, asleep.contactCount);
    for (int k = 0; k < asleep.contactCount; ++k) {
      EXPECT_EQ(log.lastCollision.contacts[k].point, asleep.contacts[k].point);
      EXPECT_EQ(log.lastCollision.contacts[k].normal, asleep.contacts[k].normal);
      EXPECT_EQ(log.lastCollision.contacts[k].separation, asleep.contacts[k].separation);
    }
  };
  for (const Vec3& at : {Vec3(6, 30, 0), Vec3(6, 0.5f, 0), Vec3(-6, 30, 0)}) {
    SCOPED_TRACE(at.y);
    const int stays = log.collisionStay;
    mover.GetTransform().SetPosition(at);
    Steps(5);
    EXPECT_EQ(log.collisionStay, stays + 5);
    samePoints();
  }
  EXPECT_EQ(log.calls, std::vector<std::string>{"CollisionEnter Ground"});
  ground.SetEnabled(false);
  Steps(1);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"CollisionEnter Ground", "CollisionExit Ground"}));
}

// Every call with everything it carries, step by step, written out exactly.
class CallLog : public Component {
 public:
  std::vector<std::string>* lines = nullptr;
  int step = 0;

  void OnTriggerEnter(Collider& other) override { Line("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Line("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Line("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override { Line("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { Line("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { Line("CollisionExit", c); }

 private:
  void Line(const char* call, Collider& other) {
    lines->push_back(GetGameObject().Name() + " " + call + " " + other.GetGameObject().Name());
  }
  void Line(const char* call, const Collision& c) {
    char buffer[96];
    std::string line = GetGameObject().Name() + " " + call + " " + c.gameObject->Name();
    for (const ContactPoint& p : c) {
      std::snprintf(buffer, sizeof buffer, " (%a %a %a | %a %a %a | %a)", p.point.x, p.point.y, p.point.z, p.normal.x,
                    p.normal.y, p.normal.z, p.separation);
      line += buffer;
    }
    lines->push_back(line);
  }
};

// Switches another collider off from inside its stay calls, every so often.
class Meddler : public Component {
 public:
  Collider* target = nullptr;
  int stays = 0;
  void OnCollisionStay(const Collision&) override {
    if (++stays % 40 == 0 && target) target->SetEnabled(false);
  }
};

// Towers of crates fall, settle and sleep on the ground; a two-collider body, a trigger zone and
// a kinematic sweeper are among them, and every so often a crate is pushed, teleported, switched
// off and on (also from inside a call), made a trigger, or a listener comes and goes. Played in a
// world of its own.
class RestingPile : public PhysicsTest {
 public:
  void TestBody() override {}

  std::vector<std::string> Play(bool keep) {
    physics->SetKeepsRestingContacts(keep);
    std::vector<std::string> lines;
    auto listen = [&](GameObject& object) { object.AddComponent<CallLog>().lines = &lines; };
    listen(StaticBox("Ground").GetGameObject());
    listen(StaticBox("Zone", Vec3(2, 1, 0), Vec3(2, 2, 2), true).GetGameObject());
    std::vector<Rigidbody*> crates;
    for (int tower = 0; tower < 4; ++tower) {
      for (int level = 0; level < 4; ++level) {
        const Vec3 at(1.5f * static_cast<float>(tower) - 2, 0.5f + 1.05f * static_cast<float>(level), 0.1f * static_cast<float>(level));
        Rigidbody& crate = BoxBody("Crate" + std::to_string(tower) + std::to_string(level), at);
        crates.push_back(&crate);
        if (tower != 3) listen(crate.GetGameObject());  // the fourth tower is heard only by the ground
      }
    }
    Rigidbody& pair = BoxBody("Pair", Vec3(-4, 2, 2), Vec3(1, 0.5f, 1));
    GameObject& second = Object("Second", Vec3(-3, 2, 2), &pair.GetTransform());
    second.AddComponent<BoxCollider>().SetSize(Vec3(1, 0.5f, 1));
    listen(pair.GetGameObject());
    Rigidbody& sweeper = BoxBody("Sweeper", Vec3(-6, 0.6f, -2), Vec3(0.5f), 1, true);
    listen(sweeper.GetGameObject());
    // From inside the calls: a crate of the heard towers switches off one of the unheard tower.
    crates[5]->GetGameObject().AddComponent<Meddler>().target = crates[13]->GetComponent<BoxCollider>();
    CallLog* late = nullptr;
    std::mt19937 random(7);
    for (int step = 0; step < 900; ++step) {
      lines.push_back("step " + std::to_string(step));
      const float x = -6 + 12 * std::abs(std::fmod(static_cast<float>(step) / 300.0f, 2.0f) - 1);
      if (step % 7 < 5) sweeper.GetTransform().SetPosition(Vec3(x, 0.6f, -2 + 0.01f * static_cast<float>(step % 200)));
      if (step > 250 && step % 37 == 0) {
        Rigidbody& crate = *crates[random() % crates.size()];
        BoxCollider& box = *crate.GetComponent<BoxCollider>();
        switch (random() % 6) {
          case 0: crate.AddForce(Vec3(0, 3, 0), ForceMode::VelocityChange); break;
          case 1: crate.GetTransform().SetPosition(crate.GetTransform().Position() + Vec3(0.02f, 0, 0)); break;
          case 2: box.SetEnabled(false); break;
          case 3: box.SetTrigger(!box.IsTrigger()); break;
          case 4:
            if (late) {
              late->SetEnabled(!late->Enabled());
            } else {
              late = &crate.GetGameObject().AddComponent<CallLog>();
              late->lines = &lines;
            }
            break;
          default: crate.WakeUp(); break;
        }
      }
      if (step % 37 == 20) {
        for (Rigidbody* crate : crates) crate->GetComponent<BoxCollider>()->SetEnabled(true);
      }
      Steps(1);
    }
    return lines;
  }
};

TEST(PhysicsWorldTest, KeptRestingContactsMakeTheSameCallsAsReadingEveryManifoldEveryStep) {
  // Played once keeping what resting contacts gave and once reading every manifold every step,
  // each in a fresh world: the calls and their points are the same, to the bit.
  const std::vector<std::string> kept = RestingPile().Play(true);
  const std::vector<std::string> read = RestingPile().Play(false);
  for (size_t i = 0; i < std::min(kept.size(), read.size()); ++i) ASSERT_EQ(kept[i], read[i]) << "line " << i;
  ASSERT_EQ(kept.size(), read.size());
  EXPECT_GT(kept.size(), 5000u);
}

TEST_F(PhysicsTest, ContactReportsTheRelativeVelocityOfTheImpact) {
  StaticBox("Ground");
  // The ground's top is at y = 0 and the box's bottom starts 0.1 m above it, so the box strikes
  // within the few steps run below.
  Rigidbody& box = BoxBody("Box", Vec3(0, 0.6f, 0));
  box.SetVelocity(Vec3(0, -4, 0));
  auto& log = box.GetGameObject().AddComponent<ContactRecorder>();
  Collision atImpact;
  // Keeps the values of the entry call itself; the recorder's lastCollision may already hold those
  // of a later call when the steps are over.
  log.onCollisionEnter = [&](const Collision& c) { atImpact = c; };
  Steps(5);
  ASSERT_EQ(log.collisionEnter, 1);
  // Other (the still ground) minus self (falling at 4 m/s and a little more when it struck).
  EXPECT_GT(atImpact.relativeVelocity.y, 4);
  // The box starts at 4 m/s, so this leaves 0.6 m/s for what gravity adds on the short way down. A
  // value near 0 would mean the velocity was read after the impact was resolved.
  EXPECT_LT(atImpact.relativeVelocity.y, 4.6f);
  EXPECT_NEAR(atImpact.relativeVelocity.x, 0, 1e-4f);
}

TEST_F(PhysicsTest, KinematicAgainstStaticMakesNoContact) {
  StaticBox("Ground");
  // With its centre at 0.4 and a half height of 0.5, the box is sunk 0.1 m into the ground. The
  // missing contact is therefore due to the kinematic rule and not to a gap.
  Rigidbody& held = BoxBody("Held", Vec3(0, 0.4f, 0), Vec3(1), 1, true);
  auto& log = held.GetGameObject().AddComponent<ContactRecorder>();
  Steps(5);
  EXPECT_EQ(log.collisionEnter, 0);
  // The box has not moved: the change of kind alone must make the overlap that is already there
  // count as a new contact.
  held.SetKinematic(false);
  Steps(5);
  EXPECT_EQ(log.collisionEnter, 1) << "dynamic now: the contact counts";
}

TEST_F(PhysicsTest, CallsReachTheBodysObjectForCollidersOnChildren) {
  BoxCollider& zone = StaticBox("Zone", Vec3(0, 1, 0), Vec3(2), true);
  auto& zoneLog = zone.GetGameObject().AddComponent<ContactRecorder>();
  GameObject& runner = Object("Runner", Vec3(0, 5, 0));
  runner.SetActive(false);
  auto& body = runner.AddComponent<Rigidbody>();
  body.SetKinematic(true);
  auto& runnerLog = runner.AddComponent<ContactRecorder>();
  GameObject& hand = Object("Hand", Vec3(0, 5, 0), &runner.GetTransform());
  hand.AddComponent<SphereCollider>().SetRadius(0.2f);
  auto& handLog = hand.AddComponent<ContactRecorder>();
  runner.SetActive(true);
  Steps(1);
  body.GetTransform().SetPosition(Vec3(0, 1, 0));
  Steps(2);
  EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"TriggerEnter Hand"}));
  EXPECT_EQ(handLog.calls, (std::vector<std::string>{"TriggerEnter Zone"}));
  EXPECT_EQ(runnerLog.calls, (std::vector<std::string>{"TriggerEnter Zone"}));
}

TEST_F(PhysicsTest, TriggerRidingOnABodyMovesWithIt) {
  // A swing ring: a dynamic body whose only collider is a trigger.
  Rigidbody& ring = BoxBody("Ring", Vec3(0, 5, 0));
  ring.GetComponent<BoxCollider>()->SetTrigger(true);
  auto& ringLog = ring.GetGameObject().AddComponent<ContactRecorder>();
  StaticBox("Floor", Vec3(0, 0, 0), Vec3(4, 0.2f, 4));
  Steps(60);
  EXPECT_LT(ring.GetTransform().Position().y, 0) << "a trigger does not hold the body up";
  EXPECT_EQ(ringLog.calls, (std::vector<std::string>{"TriggerEnter Floor", "TriggerExit Floor"}));
}

TEST_F(PhysicsTest, HandlersMayDestroyDeactivateAndDisableDuringCalls) {
  BoxCollider& zone = StaticBox("Zone", Vec3(0), Vec3(6), true);
  auto& zoneLog = zone.GetGameObject().AddComponent<ContactRecorder>();
  Rigidbody& a = BoxBody("A", Vec3(-1, 0, 0), Vec3(1), 1, true);
  Rigidbody& b = BoxBody("B", Vec3(1, 0, 0), Vec3(1), 1, true);
  Rigidbody& c = BoxBody("C", Vec3(0, 1.5f, 0), Vec3(1), 1, true);
  // Each entry changes a different part of the world while the calls are still being sent: A
  // destroys B, B deactivates C, and C disables the zone's collider.
  zoneLog.onTriggerEnter = [&](Collider& other) {
    const std::string& name = other.GetGameObject().Name();
    if (name == "A") engine.Destroy(b.GetGameObject());
    if (name == "B") c.GetGameObject().SetActive(false);
    if (name == "C") zone.SetEnabled(false);
  };
  Steps(3);
  // All three entries were collected before any handler ran, so all three are told; the
  // handlers' changes then end pairs: C deactivated, the zone disabled.
  EXPECT_EQ(zoneLog.triggerEnter, 3);
  // B's pair ends by its destruction, C's by its deactivation and A's at the latest with the
  // zone's collider. The recorder is a separate component that stays enabled, so it still hears
  // these exits.
  EXPECT_EQ(zoneLog.triggerExit, 3);
  EXPECT_FALSE(zone.InWorld());
  EXPECT_EQ(physics->TouchingPairCount(), 0);
  // Nothing may enter again: A and the zone still overlap in space, but the zone's collider is
  // disabled.
  Steps(3);
  EXPECT_EQ(zoneLog.triggerEnter, 3);
  (void)a;
}

TEST_F(PhysicsTest, ExitsAreNotSentIntoASceneThatIsUnloading) {
  BoxCollider& zone = StaticBox("Zone", Vec3(0), Vec3(4), true);
  auto& zoneLog = zone.GetGameObject().AddComponent<ContactRecorder>();
  BoxBody("Visitor", Vec3(0), Vec3(1), 1, true);
  Steps(2);
  // Stays at -1 if OnDisable never runs, which tells that failure from a true count of 0. It is a
  // local of the test because the recorder goes away with its scene.
  int exitsAtUnload = -1;
  zoneLog.onTriggerEnter = nullptr;
  struct Watch : Component {
    ContactRecorder* log;
    int* out;
    // Reads the exit count while the zone's object is being shut down, the last moment at which
    // the recorder can still be asked.
    void OnDisable() override { *out = log->triggerExit; }
  };
  auto& watch = zone.GetGameObject().AddComponent<Watch>();
  watch.log = &zoneLog;
  watch.out = &exitsAtUnload;
  EnterEmpty();
  // The visitor was inside the zone up to the unload, so a pair was open; 0 means it was dropped
  // without an exit call.
  EXPECT_EQ(exitsAtUnload, 0);
  EXPECT_EQ(physics->ColliderCount(), 0);
  EXPECT_EQ(physics->BodyCount(), 0);
}

}  // namespace
}  // namespace dash::test
