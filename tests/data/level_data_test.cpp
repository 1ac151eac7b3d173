// The level loader: a good scene with every kind of field, prefabs with overrides, instantiation,
// and a table of broken files with the message each must give.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "engine/core/log.h"
#include "engine/data/callback_list.h"
#include "engine/data/level_data.h"
#include "engine/data/registry.h"
#include "tests/support/test_world.h"

namespace dash {
namespace {

// Writes small JSON files into a temporary folder, has the loader build scenes from them, and
// checks the resulting objects or the error message. The Probe component is the usual target: it
// registers fields of many kinds and a few operations, so a file can fill it, callbacks can call
// it, and a test can read back what arrived. Most tests write their files first and then call
// Load, which opens the folder and enters scene 0; the override and nesting tests build straight
// into a Scene of their own. The broken files share one parameterized test that runs over a table
// of texts and expected messages.
enum class Mood { calm = 0, eager = 4, wild = 7 };
// The names are listed in the order in which the message for an unknown value prints them. The
// values have gaps, so a number in a file is matched by value: 4 means eager, though it is second
// in the list.
REGISTER_ENUM(Mood, "Mood", {{"calm", Mood::calm}, {"eager", Mood::eager}, {"wild", Mood::wild}});

struct Range {
  float min = 0;
  float max = 1;
};
// A file may give only some of a record's fields, or none: `{"max": 3}` and `{}` are both accepted
// items.
REGISTER_RECORD(Range) { type.Field("min", &Range::min).Field("max", &Range::max); }

class Probe : public Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Mood mood = Mood::calm;
  Vec3 offset{0};
  Color tint;
  // The same text "@B" gives a different target by the field's type: the object itself here, its
  // transform in `point`, its Probe in `other`.
  Ref<GameObject> object;
  Ref<Transform> point;
  Ref<Probe> other;
  std::vector<Ref<Transform>> points;
  std::array<int, 3> triple{};
  Range range;
  std::vector<Range> ranges;
  CallbackList onPoke;
  // Not registered, so a file cannot fill it; it grows only through the two operations below, in
  // the order in which they are called.
  std::vector<std::string> heard;

  void Hear(std::string text) { heard.push_back(text); }
  // Cut to a whole number, so that an argument of 4 is noted as "4" and not with its decimals.
  void HearNumber(float value) { heard.push_back(std::to_string(static_cast<int>(value))); }
  void Poke() { onPoke.Invoke(); }
};

// The strings are the keys and operation names that the files use, so renaming one here breaks the
// JSON in the tests below.
REGISTER_COMPONENT(Probe) {
  type.Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("label", &Probe::label)
      .Field("mood", &Probe::mood)
      .Field("offset", &Probe::offset)
      .Field("tint", &Probe::tint)
      .Field("object", &Probe::object)
      .Field("point", &Probe::point)
      .Field("other", &Probe::other)
      .Field("points", &Probe::points)
      .Field("triple", &Probe::triple)
      .Field("range", &Probe::range)
      .Field("ranges", &Probe::ranges)
      .Field("onPoke", &Probe::onPoke)
      .Operation("Hear", &Probe::Hear)
      .Operation("HearNumber", &Probe::HearNumber)
      .Operation("Poke", &Probe::Poke);
}

// A component that cannot work without its target; its subtype needs the base's `spare` as well.
class Needy : public Component {
 public:
  Ref<Transform> target;
  Ref<Transform> spare;
};
// Required() applies to the field named just before it, so `target` must be set while `spare` may
// be left empty.
REGISTER_COMPONENT(Needy) { type.Field("target", &Needy::target).Required().Field("spare", &Needy::spare); }
class NeedyPair : public Needy {};
// The subtype takes over the base's fields and its rule for `target`, and adds its own for
// `spare`, without changing Needy itself.
REGISTER_COMPONENT(NeedyPair) { type.Base<Needy>().Requires("spare"); }

class LevelDataTest : public test::TestWorld {
 protected:
  void Write(const std::string& relative, const std::string& text) {
    const auto path = TempDir() / relative;
    // An output stream does not create missing folders, and names such as "prefabs/post.json" need
    // one.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // test goes on to load it. An existing file is replaced, which the retry tests rely on.
    std::ofstream(path) << text;
  }
  // Opens the temporary folder as the level data and enters scene 0.
  bool Load(std::string& error) {
    // Stops at the first failure with `error` filled by the step that failed. For a broken
    // build.json the engine therefore never gets the level data.
    if (!levels.Open(TempDir().string(), error)) return false;
    // The engine is given a pointer to the fixture's own `levels`, and the later LoadScene calls
    // in the tests read through it.
    engine.SetSceneSource(&levels);
    return engine.LoadSceneNow(0, error);
  }
  // Null when there is no such object and also when the object has no Probe, so a test has to
  // check the result before using it.
  Probe* ProbeOn(const std::string& name) {
    GameObject* object = engine.FindByName(name);
    return object ? object->GetComponent<Probe>() : nullptr;
  }
  LevelData levels;
};

TEST_F(LevelDataTest, ReadsEveryKindOfFieldAndResolvesReferences) {
  Write("build.json", R"({"scenes": ["scenes/good.json"]})");
  // Inside a prefab, "@." means its root and "@Top" a path below that root. The first line also
  // shows that comments are accepted in these files.
  Write("prefabs/post.json", R"(// a prefab: one object tree
    {"name": "Post", "components": [{"type": "Probe", "label": "post", "point": "@Top", "object": "@."}],
     "children": [{"name": "Top", "position": [0, 2, 0]}]})");
  // "@B" finds an object by its path and "#probeB" a component by its id. Both come later in the
  // file than the Probe that refers to them, so references can be resolved only once all objects
  // exist. In the overrides the empty key means the prefab's root and "Top" its child.
  Write("scenes/good.json", R"({
    "objects": [
      {"name": "A", "id": "a", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Probe", "id": "probeA", "flag": true, "count": 7, "speed": 2.5,
         "label": "hello", "mood": "wild", "offset": [1, 0, -1], "tint": "#ff000080",
         "object": "@B", "point": "@B/Child", "other": "#probeB", "points": ["@B", "@B/Child", null],
         "triple": [1, 2, 3], "range": {"min": 2, "max": 5}, "ranges": [{"max": 3}, {"min": -1}],
         "onPoke": [{"target": "@B", "call": "Probe.Hear", "arg": "poked"},
                    {"target": "@B", "call": "Probe.HearNumber", "arg": 4},
                    {"target": "@B/Child", "call": "GameObject.SetActive", "arg": false}]}]},
      {"name": "B", "components": [{"type": "Probe", "id": "probeB", "mood": 4, "enabled": false}],
       "children": [{"name": "Child"}]},
      {"prefab": "prefabs/post.json", "name": "Post1", "position": [5, 0, 0],
       "overrides": {"": {"components": {"Probe": {"count": 9, "other": "#probeA"}}},
                     "Top": {"active": false, "tag": "Top"}}}
    ]})");
  std::string error;
  ASSERT_TRUE(Load(error)) << error;

  Probe* a = ProbeOn("A");
  GameObject* objectB = engine.FindByName("B");
  ASSERT_TRUE(a && objectB);
  Probe* b = objectB->GetComponent<Probe>();
  EXPECT_TRUE(a->flag);
  EXPECT_EQ(a->count, 7);
  EXPECT_FLOAT_EQ(a->speed, 2.5f);
  EXPECT_EQ(a->label, "hello");
  EXPECT_EQ(a->mood, Mood::wild);
  // Given as the number 4 in the file, where `a` gave its mood by name; both forms must end in the
  // same enum.
  EXPECT_EQ(b->mood, Mood::eager);
  EXPECT_FALSE(b->Enabled());
  EXPECT_EQ(a->offset, Vec3(1, 0, -1));
  // The last two digits of the colour are its alpha: hexadecimal 80 is 128, of a possible 255.
  EXPECT_NEAR(a->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(a->object.Get(), objectB);
  EXPECT_EQ(a->point.Get(), objectB->GetTransform().GetChild(0));
  EXPECT_EQ(a->other.Get(), b);
  // The size is asserted first because the lines below index into the list. The null item counts
  // as an entry and stays an unset reference.
  ASSERT_EQ(a->points.size(), 3u);
  EXPECT_EQ(a->points[0].Get(), &objectB->GetTransform());
  EXPECT_FALSE(a->points[2]);
  EXPECT_EQ(a->triple, (std::array<int, 3>{1, 2, 3}));
  EXPECT_FLOAT_EQ(a->range.max, 5);
  EXPECT_FLOAT_EQ(a->ranges[0].max, 3);
  EXPECT_FLOAT_EQ(a->ranges[1].min, -1);

  GameObject& objectA = a->GetGameObject();
  EXPECT_EQ(objectA.Tag(), "Player");
  EXPECT_EQ(objectA.Layer(), 3);
  EXPECT_NEAR(objectA.GetTransform().EulerAngles().y, 90, 1e-3);

  // Runs the three callbacks in the order of the file: a string, then a number, then
  // GameObject.SetActive on the child.
  a->Poke();
  // B's Probe is disabled in the file and still hears both calls, so being disabled does not keep
  // a callback from reaching a component.
  EXPECT_EQ(b->heard, (std::vector<std::string>{"poked", "4"}));
  EXPECT_FALSE(objectB->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());

  // The prefab: its own references point inside it, the scene's overrides into the scene.
  GameObject* post = engine.FindByName("Post1");
  // Found under the placement's name, "Post1", which has replaced the prefab's own "Post".
  ASSERT_NE(post, nullptr);
  Probe* postProbe = post->GetComponent<Probe>();
  EXPECT_EQ(postProbe->label, "post");
  EXPECT_EQ(postProbe->count, 9);
  // The override's "#probeA" was looked up among the scene's ids, although the component it lands
  // on comes from the prefab file.
  EXPECT_EQ(postProbe->other.Get(), a);
  // The prefab's "@." means the object as placed here, not the prefab as a template.
  EXPECT_EQ(postProbe->object.Get(), post);
  EXPECT_EQ(postProbe->point.Get(), post->GetTransform().GetChild(0));
  EXPECT_FALSE(post->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
  EXPECT_EQ(post->GetTransform().Position(), Vec3(5, 0, 0));
}

TEST_F(LevelDataTest, InstantiateCopiesFieldsAndRemapsReferencesInsideTheCopy) {
  Write("build.json", R"({"scenes": ["s.json"]})");
  Write("s.json", R"({"objects": [
      {"name": "Outside"},
      {"name": "T", "position": [1, 0, 0], "components": [{"type": "Probe", "count": 3, "point": "@T/Arm",
        "object": "@Outside", "onPoke": [{"target": "@T/Arm", "call": "GameObject.SetActive", "arg": false}]}],
       "children": [{"name": "Arm"}]}]})");
  std::string error;
  ASSERT_TRUE(Load(error)) << error;
  // Looked up before copying and kept as a reference, so the original is known for certain once a
  // copy exists.
  GameObject& original = *engine.FindByName("T");
  GameObject& copy = engine.Instantiate(original);
  Probe* probe = copy.GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->point.Get(), copy.GetTransform().GetChild(0));
  // Its target lies outside the copied tree, so the copy keeps pointing at the same object, while
  // `point` above moved to the copy's own child.
  EXPECT_EQ(probe->object.Get(), engine.FindByName("Outside"));
  EXPECT_EQ(copy.GetTransform().Position(), Vec3(1, 0, 0));
  probe->Poke();
  // Callback targets are remapped like other references: the copy's callback switches off its own
  // Arm, and the original's stays on.
  EXPECT_FALSE(copy.GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
  EXPECT_TRUE(original.GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
}

TEST_F(LevelDataTest, ASpinnerTurnsItsObjectByItsSpeedEveryFrame) {
  // Each frame turns the object by degreesPerSecond x the frame time about its own axes, as
  // Transform::Rotate with those Euler angles would, also after the speed or the frame time changed.
  Write("build.json", R"({"scenes": ["s.json"]})");
  Write("s.json", R"({"objects": [{"name": "Wheel", "rotation": [0, 0, 30],
      "components": [{"type": "Spinner", "degreesPerSecond": [0, 90, 0]}]}]})");
  std::string error;
  ASSERT_TRUE(Load(error)) << error;
  Transform& wheel = engine.FindByName("Wheel")->GetTransform();
  // A second transform beside the wheel's own, turned by hand with Rotate as the yardstick. It
  // starts from the wheel's loaded rotation, the roll of 30 degrees, because the turns are about
  // the object's own axes.
  Transform expected(wheel.GetGameObject());
  expected.SetLocalRotation(wheel.LocalRotation());
  // At 90 degrees per second a frame of 1/60 s turns 1.5 degrees and one of 1/30 s turns 3. The
  // repeated rows come before a change of frame time or speed, so a step worked out once and kept
  // would show; the last row must not turn at all.
  const struct {
    float frame;  // seconds
    Vec3 speed;   // degrees per second, set before the frame
  } frames[] = {{1.0f / 60, {0, 90, 0}}, {1.0f / 60, {0, 90, 0}}, {1.0f / 30, {0, 90, 0}},
                {1.0f / 60, {45, 0, -10}}, {1.0f / 60, {45, 0, -10}}, {0.1f, {0, 0, 0}}};
  // The file gives the wheel one component and transforms are not in this list, so the first entry
  // is the Spinner.
  Component* spinner = wheel.GetGameObject().Components().front().get();
  Vec3* speed = nullptr;
  for (const FieldInfo& field : Registry::TypeOf(*spinner)->fields) {
    // The test does not include the Spinner's class, so it reaches the field through the registry
    // by its registered name. The address comes back untyped and const; the casts rest on the
    // field being a Vec3.
    if (field.name == "degreesPerSecond") speed = const_cast<Vec3*>(static_cast<const Vec3*>(field.address(spinner)));
  }
  ASSERT_NE(speed, nullptr);
  for (const auto& f : frames) {
    *speed = f.speed;
    Step(1, f.frame);
    // Uses the frame time that the engine reports after the step, so both sides multiply by the
    // same number and the rotations can be compared exactly.
    expected.Rotate(f.speed * engine.GetTime().Delta());
    EXPECT_EQ(wheel.LocalRotation(), expected.LocalRotation());
  }
}

TEST_F(LevelDataTest, InstantiatesAPrefabIntoTheRunningScene) {
  Write("build.json", R"({"scenes": ["s.json"]})");
  Write("s.json", R"({"objects": [{"name": "Holder"}]})");
  Write("p.json", R"({"name": "Thing", "components": [{"type": "Probe", "count": 2}]})");
  std::string error;
  ASSERT_TRUE(Load(error)) << error;
  // The scene is already running here, so this takes the prefab path on its own: the new object
  // goes under Holder, and null with a message in `error` would mean failure.
  GameObject* thing = levels.InstantiatePrefab(engine, "p.json", &engine.FindByName("Holder")->GetTransform(), error);
  ASSERT_NE(thing, nullptr) << error;
  EXPECT_EQ(thing->GetComponent<Probe>()->count, 2);
  // The new component must be visible to the engine's lookups by type, not only through the
  // returned object.
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), thing->GetComponent<Probe>());
}

// A placement's override replaces its prefab's value whole: a list at any length (the prefab's
// references into its old items are never written once it is replaced), a reference by null.
TEST_F(LevelDataTest, AnOverrideReplacesThePrefabsValueWhole) {
  Write("build.json", R"({"scenes": ["s.json"]})");
  // The kit starts with two entries in each list, all three children are there for longer lists to
  // name, and its Probe refers to itself through `other`.
  Write("kit.json", R"({"name": "Kit", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
    "components": [{"type": "Probe", "other": "@.", "points": ["@A", "@B"], "ranges": [{"min": 1}, {"min": 2}],
      "onPoke": [{"target": "@.", "call": "Probe.Hear", "arg": "one"}, {"target": "@.", "call": "Probe.Hear", "arg": "two"}]}]})");
  // Joins `count` copies of an item into one JSON list: "x" three times gives "[x, x, x]", and a
  // count of 0 gives "[]".
  auto many = [](const std::string& item, int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? ", " : "") + item;
    return "[" + list + "]";
  };
  struct OverrideCase {
    std::string name;
    std::string fields;                // the override of the placed Probe
    std::vector<std::string> points;   // names, "-" for null
    std::vector<std::string> heard;    // after a Poke
    size_t ranges;
    bool otherIsKit;
  };
  // What the prefab itself gives, expected wherever a case overrides some other field; an override
  // must leave the fields it does not name alone.
  const std::vector<std::string> asPlaced = {"A", "B"};
  const std::vector<std::string> heardAsPlaced = {"one", "two"};
  // The long lists of 100 and 64 items force the storage to be moved as it grows, so a reference
  // still to be filled in must not hold on to an item's old address. The short, empty and null
  // cases show that nothing of the prefab's list is left over or merged in.
  const OverrideCase cases[] = {
      {"a longer list of references", R"("points": ["@Kit/C", "@Kit/A", "@Kit/B", "@Kit/C", "@Kit"])",
       {"C", "A", "B", "C", "Kit"}, heardAsPlaced, 2, true},
      {"a much longer list of references", "\"points\": " + many("\"@Kit/C\"", 100),
       std::vector<std::string>(100, "C"), heardAsPlaced, 2, true},
      {"a shorter list holding null", R"("points": [null])", {"-"}, heardAsPlaced, 2, true},
      {"an empty list", R"("points": [])", {}, heardAsPlaced, 2, true},
      {"a longer callback list", R"("onPoke": [{"target": "@Kit", "call": "Probe.Hear", "arg": "x"},
         {"target": "@Kit", "call": "Probe.Hear", "arg": "y"}, {"target": "@Kit", "call": "Probe.Hear", "arg": "z"}])",
       asPlaced, {"x", "y", "z"}, 2, true},
      {"a much longer callback list", "\"onPoke\": " + many(R"({"target": "@Kit", "call": "Probe.Hear", "arg": "n"})", 64),
       asPlaced, std::vector<std::string>(64, "n"), 2, true},
      {"a longer list of records", R"("ranges": [{}, {}, {}, {}, {}, {}, {}, {}, {}])", asPlaced, heardAsPlaced, 9, true},
      {"a reference by null", R"("other": null)", asPlaced, heardAsPlaced, 2, false},
  };
  for (const OverrideCase& c : cases) {
    SCOPED_TRACE(c.name);
    Write("s.json", R"({"objects": [{"prefab": "kit.json", "overrides": {".": {"components": {"Probe": {)" + c.fields + "}}}}}]}");
    // A new LevelData for each case, as s.json is rewritten each time and nothing read for an
    // earlier case should take part.
    LevelData data;
    std::string error;
    ASSERT_TRUE(data.Open(TempDir().string(), error)) << error;
    // The scene is built but never entered, which is why the kit is searched for in the scene's
    // own list below and not through the engine.
    Scene scene(engine, 0, "s");
    ASSERT_TRUE(data.BuildFile("s.json", scene, error)) << error;
    Probe* probe = nullptr;
    for (const auto& object : scene.Objects()) {
      if (object->Name() == "Kit") probe = object->GetComponent<Probe>();
    }
    ASSERT_NE(probe, nullptr);
    // The references are turned into names, with "-" for an unset one, so a mismatch prints as
    // readable text and not as addresses.
    std::vector<std::string> points;
    for (const Ref<Transform>& point : probe->points) points.push_back(point ? point->GetGameObject().Name() : "-");
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(probe->ranges.size(), c.ranges);
    // The prefab's "@." resolves to the Probe on its own root, which is this very component;
    // overridden by null it must no longer be.
    EXPECT_EQ(probe->other.Get() == probe, c.otherIsKit);
    // The callbacks are checked by running them: what was heard shows their number, order, target
    // and argument together.
    probe->Poke();
    EXPECT_EQ(probe->heard, c.heard);
  }
}

// Prefabs that nest too deep across files, or place each other so often that the objects
// multiply, are refused early with a located error (the checker builds scenes the same way).
TEST_F(LevelDataTest, PrefabsNestingTooDeepOrMultiplyingAreRefusedEarly) {
  Write("build.json", R"({"scenes": ["s.json"]})");
  struct ChainCase {
    const char* name;
    const char* prefix;  // deep<N>.json places deep<N+1> once, wide<N>.json places wide<N+1> `placements` times
    int files;
    int placements;
    const char* expected;
  };
  // In the first chain deep0 to deep15 are sixteen prefab files, so the refusal falls in deep15,
  // where it would place deep16. The second stays within that depth but multiplies by four per
  // file: nine levels make 87381 objects and the tenth would add 262144, so only the limit on the
  // number of objects can stop it.
  const ChainCase cases[] = {
      {"8000 files deep", "deep", 8000, 1, "deep15.json: children[0].prefab: prefabs nested more than 16 files deep: s.json -> deep0.json -> deep1.json"},
      {"12 files placing the next four times", "wide", 12, 4, "the scene builds more than 100000 objects"},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The files are all written before anything is built, as each one names the next. The last
    // gets no children, so a chain has a proper end and a limit is the only reason to fail.
    for (int i = 0; i < c.files; ++i) {
      std::string children;
      for (int n = 0; n < c.placements; ++n) {
        children += std::string(n ? ", " : "") + "{\"prefab\": \"" + c.prefix + std::to_string(i + 1) + ".json\"}";
      }
      Write(std::string(c.prefix) + std::to_string(i) + ".json",
            "{\"name\": \"P\", \"children\": [" + (i + 1 < c.files ? children : "") + "]}");
    }
  }
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    Write("s.json", std::string(R"({"objects": [{"name": "Top", "children": [{"prefab": ")") + c.prefix + "0.json\"}]}]}");
    LevelData data;
    std::string error;
    ASSERT_TRUE(data.Open(TempDir().string(), error)) << error;
    Scene scene(engine, 0, "s");
    std::vector<std::string> errors;
    // This form of BuildFile collects its errors in a list, so the next line can check that one
    // refusal is reported once and not again for each placement around it.
    EXPECT_FALSE(data.BuildFile("s.json", scene, errors));
    ASSERT_EQ(errors.size(), 1u) << errors.back();
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    // The objects built before the refusal are still in the scene, and their number shows that
    // building stopped at the limit, not after the whole tree.
    EXPECT_LE(scene.Objects().size(), 100000u);
  }
}

struct BrokenCase {
  const char* name;
  const char* file;      // the scene file's text ("s.json"), or build.json's when `isBuild`
  const char* expected;  // a part of the message
  // Last and with a default, so only the rows about build.json have to give it.
  bool isBuild = false;
};

// Takes the files and helpers from the level fixture and one row of the table from the parameter,
// so each row runs as a test in a fresh world.
class BrokenLevelData : public LevelDataTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLevelData, IsReportedWithTheFileAndThePlaceAndNotEntered) {
  const BrokenCase& c = GetParam();
  // Only one of the two files is broken. For a build case s.json is a valid empty scene, and for a
  // scene case the build is good, so the message can come only from the text under test.
  Write("build.json", c.isBuild ? c.file : R"({"scenes": ["s.json"]})");
  Write("s.json", c.isBuild ? R"({"objects": []})" : c.file);
  // Each of these two places the other, which makes the cycle for one case. They are written for
  // all cases, and a file that no scene names changes nothing.
  Write("cycle_a.json", R"({"name": "A", "children": [{"prefab": "cycle_b.json"}]})");
  Write("cycle_b.json", R"({"name": "B", "children": [{"prefab": "cycle_a.json"}]})");
  Write("holder.json", R"({"name": "H", "children": [{"name": "Inside"}]})");
  std::string error;
  EXPECT_FALSE(Load(error));
  EXPECT_NE(error.find(c.expected), std::string::npos) << "message: " << error;
  // No scene was ever entered, so the index still has its starting value, and the next line checks
  // that no Probe of the failed scene can be found.
  EXPECT_EQ(engine.ActiveSceneIndex(), -1);
  EXPECT_EQ(engine.FindObjectOfType<Probe>(true), nullptr);
}

const BrokenCase kBroken[] = {
    {"BuildNotJson", "{\"scenes\": [\n  \"s.json\",, ]}", "build.json: line 2, column 12: syntax error", true},
    {"BuildWithoutScenes", R"({"levels": []})", "build.json: expected {\"scenes\"", true},
    {"BuildEmpty", R"({"scenes": []})", "build.json: scenes: the build lists no scene", true},
    {"BuildMissingScene", R"({"scenes": ["nowhere.json"]})", "nowhere.json: cannot read the file", true},
    {"SyntaxError", "{\"objects\": [\n {\"name\": \"A\",}\n]}", "s.json: line 2, column 15: syntax error"},
    {"NotAnObjectList", R"({"objects": 3})", "s.json: a scene needs \"objects\": [...]"},
    {"DuplicateKey", "{\"objects\": [\n {\"name\": \"A\", \"name\": \"B\"}\n]}",
     "s.json: line 2, column 16: objects[0]: the key \"name\" is given twice in one object (first at line 2, column 3)"},
    {"DuplicateKeySpeltWithAnEscape", R"({"objects": [], "obj\u0065cts": []})",
     "s.json: line 1, column 17: the key \"objects\" is given twice in one object (first at line 1, column 2)"},
    {"DuplicateKeyInAComponent", R"({"objects": [{"components": [{"type": "Probe", "speed": 1, /* again */ "speed": 2}]}]})",
     "objects[0].components[0]: the key \"speed\" is given twice"},
    {"UnknownTopLevelKey", R"({"objects": [], "lights": 1})", "s.json: lights: unknown key"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", "s.json: objects[0].colour: unknown key of an object"},
    {"UnknownType", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
     "s.json: objects[0].components[0].type: unknown component type \"Nope\""},
    {"BaseTypeNotPlaceable", R"({"objects": [{"components": [{"type": "Component"}]}]})", "cannot be placed"},
    {"UnknownField", R"({"objects": [{"components": [{"type": "Probe", "sped": 1}]}]})",
     "s.json: objects[0].components[0].sped: Probe has no field \"sped\""},
    {"WrongKind", R"({"objects": [{"components": [{"type": "Probe", "speed": "fast"}]}]})",
     "objects[0].components[0].speed: expected a number, got the string \"fast\""},
    {"FractionForInt", R"({"objects": [{"components": [{"type": "Probe", "count": 1.5}]}]})",
     "count: expected an integer, got the number 1.5"},
    {"ShortVector", R"({"objects": [{"components": [{"type": "Probe", "offset": [1, 2]}]}]})",
     "offset: expected a list of 3 numbers"},
    {"UnknownEnumName", R"({"objects": [{"components": [{"type": "Probe", "mood": "sleepy"}]}]})",
     "mood: unknown Mood value \"sleepy\" (one of: calm, eager, wild)"},
    {"BadColour", R"({"objects": [{"components": [{"type": "Probe", "tint": "red"}]}]})", "tint: expected a colour"},
    {"RecordUnknownField", R"({"objects": [{"components": [{"type": "Probe", "range": {"mid": 1}}]}]})",
     "range.mid: Range has no field \"mid\""},
    {"ListItemWrongKind", R"({"objects": [{"components": [{"type": "Probe", "ranges": [{}, 4]}]}]})",
     "ranges[1]: expected an object of Range fields"},
    {"DanglingPath", R"({"objects": [{"components": [{"type": "Probe", "point": "@Missing/Arm"}]}]})",
     "objects[0].components[0].point: no object at \"Missing/Arm\""},
    {"DanglingId", R"({"objects": [{"components": [{"type": "Probe", "other": "#nobody"}]}]})", "no id \"nobody\""},
    {"ReferenceWithoutMarker", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "object": "A"}]}]})",
     "a reference starts with @"},
    {"ReferenceToMissingComponent", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "@B"}]}, {"name": "B"}]})",
     "reference \"@B\": \"B\" has no Probe"},
    {"DuplicateId", R"({"objects": [{"id": "x"}, {"id": "x"}]})", "objects[1].id: the id \"x\" is used twice"},
    {"LayerOutOfRange", R"({"objects": [{"layer": 40}]})", "objects[0].layer: a layer is 0 to 31"},
    {"PositionBeyondTheCourse", R"({"objects": [{"position": [0, 3e38, 0]}]})",
     "objects[0].position: the position [0, 3e+38, 0] lies beyond the course's scale (each axis within +-100000)"},
    {"ScaleBeyondTheCourse", R"({"objects": [{"name": "A", "children": [{"scale": [1, 1, -2e4]}]}]})",
     "objects[0].children[0].scale: the scale [1, 1, -20000] lies beyond the course's scale (each axis within +-10000)"},
    {"PrefabCycle", R"({"objects": [{"prefab": "cycle_a.json"}]})",
     "prefab cycle: cycle_a.json -> cycle_b.json -> cycle_a.json"},
    {"MissingPrefab", R"({"objects": [{"prefab": "gone.json"}]})", "objects[0].prefab: "},
    {"OverrideMissingPath", R"({"objects": [{"prefab": "holder.json", "overrides": {"Outside": {"active": false}}}]})",
     "objects[0].overrides.Outside: the prefab holder.json has no object at \"Outside\""},
    {"OverrideMissingComponent", R"({"objects": [{"prefab": "holder.json", "overrides": {"Inside": {"components": {"Probe": {}}}}}]})",
     "\"Inside\" has no Probe to override"},
    {"OverridesWithoutPrefab", R"({"objects": [{"overrides": {}}]})", "\"overrides\" needs a \"prefab\""},
    {"UnknownOperation", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "@A", "call": "Probe.Jump"}]}]}]})",
     "onPoke[0].call: Probe has no operation \"Jump\""},
    {"CallWithoutType", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "@A", "call": "Poke"}]}]}]})",
     "expected \"Type.Operation\""},
    {"WrongArgumentKind", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "@A", "call": "Probe.Hear", "arg": 3}]}]}]})",
     "onPoke[0].arg: expected a string argument, got the number 3"},
    {"MissingArgument", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "@A", "call": "Probe.Hear"}]}]}]})",
     "Probe.Hear needs an argument (string)"},
    {"ArgumentForNoArgumentOperation", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "@A", "call": "Probe.Poke", "arg": 1}]}]}]})",
     "this operation takes no argument"},
    {"CallTargetWithoutComponent", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "onPoke": [{"target": "@B", "call": "Probe.Poke"}]}]}, {"name": "B"}]})",
     "onPoke[0].target: reference \"@B\": \"B\" has no Probe"},
};

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Files, BrokenLevelData, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelDataTest, ABrokenSceneIsNotEnteredAndTheCurrentOneGoesOn) {
  Write("build.json", R"({"scenes": ["good.json", "bad.json"]})");
  Write("good.json", R"({"objects": [{"name": "Stay", "components": [{"type": "Probe"}]}]})");
  Write("bad.json", R"({"objects": [{"components": [{"type": "Probe", "count": "many"}]}]})");
  std::string error;
  ASSERT_TRUE(Load(error)) << error;
  // The failure is expected, so its log lines are kept out of the test output; the echo is
  // switched on again right after the step.
  Log::SetEcho(false);
  // Only asks for the scene; the load itself is carried out within the next frame, so the result
  // can be checked after Step.
  engine.LoadScene(1);
  Step();
  Log::SetEcho(true);
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);
  EXPECT_NE(engine.FindByName("Stay"), nullptr);
  // LoadScene gives its caller no message, so the reason is read from the engine, with the file
  // and the place in it.
  EXPECT_NE(engine.LastLoadError().find("bad.json: objects[0].components[0].count"), std::string::npos);
}

// A player who taps "next" again and again on a broken level must not read the file again and
// again nor flood the log: the failure is kept for the file as it is on disk, reported in full
// once, and each retry says in one line that it still holds. Rewritten, the file is read anew.
TEST_F(LevelDataTest, AnUnsetRequiredReferenceIsLoggedOnceNamingComponentObjectAndField) {
  Write("build.json", R"({"scenes": ["s.json"]})");
  // "Set" leaves `spare` empty, which is fine for a Needy; "Unset" lacks `target`; "Pair" has its
  // `target` but lacks the `spare` that only the subtype requires. So exactly two messages are
  // due.
  Write("s.json", R"({"objects": [{"name": "Holder", "children": [
    {"name": "Set", "components": [{"type": "Needy", "target": "@Holder"}]},
    {"name": "Unset", "components": [{"type": "Needy"}]},
    {"name": "Pair", "components": [{"type": "NeedyPair", "target": "@Holder"}]}]}]})");
  std::vector<std::string> errors;
  // Collects errors only, so other lines the load may log do not upset the exact comparison below.
  Log::SetObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  std::string error;
  ASSERT_TRUE(Load(error)) << error;
  ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;  // a respawn enters the scene again
  // The observer refers to the local list, so it has to be removed before the list goes out of
  // scope.
  Log::SetObserver(nullptr);
  // The whole list is compared, so a repeat from the second entry or a message about "Set" would
  // fail. An unset reference is logged but does not stop the scene from loading.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Needy on \"Holder/Unset\" (scene 0): target is not set; the component needs it, and what it does "
                        "with it is skipped",
                        "NeedyPair on \"Holder/Pair\" (scene 0): spare is not set; the component needs it, and what it "
                        "does with it is skipped"}));
  const Needy* set = engine.FindByName("Set")->GetComponent<Needy>();
  EXPECT_TRUE(Registry::UnsetRequiredFields(*set).empty());
}

TEST_F(LevelDataTest, AFailedFileIsRememberedUntilItChanges) {
  Write("build.json", R"({"scenes": ["good.json", "bad.json"]})");
  Write("good.json", R"({"objects": [{"name": "Stay"}]})");
  Write("bad.json", R"({"objects": [{"name": "Late",]})");
  std::string error;
  ASSERT_TRUE(Load(error)) << error;
  std::vector<std::string> logged;
  Log::SetEcho(false);
  Log::SetObserver([&](LogLevel, std::string_view text) { logged.emplace_back(text); });
  // Counts the logged lines that contain a text, so the checks below do not depend on what else is
  // logged between them.
  auto mentioning = [&](std::string_view text) {
    return std::count_if(logged.begin(), logged.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  for (int retry = 0; retry < 3; ++retry) {
    engine.LoadScene(1);
    Step();
  }
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);
  // Of the three tries the first reports the error with its place, and the other two give the
  // short line below: 1 and 2.
  EXPECT_EQ(mentioning("bad.json: line 1"), 1);
  EXPECT_EQ(mentioning("scene 1 is still not entered (the same error as before); staying in scene 0"), 2);

  // The same size and time on the same file: it is taken as unchanged, and not read again.
  const std::string bad = (TempDir() / "bad.json").string();
  // The file's times are noted before it is rewritten, so that they can be put back afterwards.
  struct stat before {};
  ASSERT_EQ(::stat(bad.c_str(), &before), 0);
  // Valid now, but of the same length: the comma after "Late" has become a closing brace. With the
  // times restored below, size and time both match the failed file.
  Write("bad.json", R"({"objects": [{"name": "Late"}]})");
  struct timespec keep[2] = {before.st_atim, before.st_mtim};
  // Puts back the access and modification times to the nanosecond, as a coarser value would itself
  // look like a change.
  ASSERT_EQ(::utimensat(AT_FDCWD, bad.c_str(), keep, 0), 0);
  engine.LoadScene(1);
  Step();
  // The text on disk would load, yet the scene is still refused, which shows that the file was not
  // opened again.
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);

  // Changed on disk: read anew, and entered.
  Write("bad.json", R"({"objects": [{"name": "Late"}]} )");
  // The added space makes the file one byte longer, so the change is noticed by size even if the
  // clock has not moved on.
  engine.LoadScene(1);
  Step();
  Log::SetObserver(nullptr);
  Log::SetEcho(true);
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  EXPECT_NE(engine.FindByName("Late"), nullptr);
}

}  // namespace
}  // namespace dash
