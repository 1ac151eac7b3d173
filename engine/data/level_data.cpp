/*
 * Turns the JSON files of a level folder into live objects in a Scene. LevelData loads and caches
 * the parsed files, and for each build a Builder walks the JSON depth first, creating objects and
 * components and reading fields through the type registry. References are only queued during that
 * walk, because they may name objects that come later, so Resolve has to run after the last
 * BuildObject. Each file placed gets its own Scope for looking up its ids and paths. Errors are
 * collected with their place while the build goes on, so one run can report many mistakes.
 */
#include "engine/data/level_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/quoted.h"
#include "engine/core/regular_file.h"
#include "engine/data/json_text.h"
#include "engine/data/registry.h"

namespace dash {
namespace {

using json = nlohmann::json;

// Prefabs placing prefabs: the designed levels nest three files deep. Each file is read by
// recursion, so the depth across files is bounded as the nesting inside one file is.
constexpr size_t kMaxPrefabDepth = 16;
// A scene's objects and components, placements included: the designed levels build fewer than 1,000
// of each. Prefabs that place others several times multiply; this stops a fan-out early.
// Fuzzing builds each input several times under the sanitizers, where a scene of 100,000 objects
// takes seconds and over a gigabyte: there a tenth of the bound still shows a fan-out stopped early.
#ifdef DASH_FUZZ_LIMITS
constexpr size_t kMaxSceneObjects = 10000;
#else
constexpr size_t kMaxSceneObjects = 100000;
#endif
// Derived from the object bound, so the fuzzing limit lowers both: 200,000 components normally,
// 20,000 with DASH_FUZZ_LIMITS.
constexpr size_t kMaxSceneComponents = 2 * kMaxSceneObjects;

// The keys shared by plain objects, prefab placements and overrides. ApplyObjectKeys needs a
// branch for each name listed here: one without a branch would pass the unknown-key checks and
// then be ignored without an error.
constexpr const char* kObjectKeys[] = {"name", "id", "tag", "layer", "active", "position", "rotation", "scale"};

// The course's scale: designed levels stay within 300 m of the origin and scale pieces by at most
// a few hundred. Far beyond these, a number is a typing slip (1e38 passes as a float), and physics
// and drawing lose every digit of precision.
constexpr float kMaxCoursePosition = 1e5f;  // metres, each axis of a local position
constexpr float kMaxCourseScale = 1e4f;     // each axis of a local scale, either sign

// Empty when every axis of `v` lies within ±limit, else the message.
std::string BeyondCourse(const Vec3& v, float limit, const char* what) {
  for (int i = 0; i < 3; ++i) {
    // The limit itself still passes. For a position, [0, 100000, 0] is accepted and [0, 200000, 0]
    // is refused, with all three axes in the message.
    if (std::abs(v[i]) > limit) {
      char text[160];
      std::snprintf(text, sizeof text, "%s [%g, %g, %g] lies beyond the course's scale (each axis within +-%g)", what, v.x, v.y,
                    v.z, limit);
      return text;
    }
  }
  return {};
}

bool IsObjectKey(const std::string& key) {
  for (const char* k : kObjectKeys) {
    if (key == k) return true;
  }
  return false;
}

// Everything one file's references are resolved against.
struct Scope {
  // A scope belongs to one placement, not to one file on disk: a prefab placed twice gets two
  // scopes, so its ids do not clash and its references stay within their own copy.
  std::string file;
  bool isPrefab = false;
  GameObject* root = nullptr;           // the prefab's root
  std::vector<GameObject*> topLevel;    // a scene's top-level objects
  std::map<std::string, Tracked*> ids;  // objects and components by id
};

// The caller sets the file, makes a scope, builds, calls Resolve and only then reads the errors.
// The base class tracks the place inside the file, so each Push here must be matched by a Pop on
// every way out, or later errors would name the wrong place.
class Builder : public ReadContext {
 public:
  Builder(LevelData& data, Scene& scene) : data(data), scene(scene) {}

  // The place and the scope are stored now because both will have moved on by the time Resolve
  // runs. The earlier reference to the same slot is dropped first: when a prefab sets a field to
  // "@Arm" and its placement overrides it with "@Door", only "@Door" is resolved, in the
  // placement's scope.
  void DeferReference(const std::string& text, const void* slot, Assign assign) override {
    ForgetReference(slot);
    waiting[slot] = pending.size();
    pending.push_back(Pending{text, Where(), current, std::move(assign)});
  }

  void ForgetReference(const void* slot) override {
    if (const auto it = waiting.find(slot); it != waiting.end()) {
      // Marked rather than erased: `waiting` holds indices into `pending`, and removing an entry
      // would shift those behind it.
      pending[it->second].dropped = true;
      waiting.erase(it);
    }
  }

  Scope& NewScope(std::string file, bool isPrefab) {
    scopes.push_back(Scope{std::move(file), isPrefab});
    return scopes.back();
  }

  void BuildSceneFile(const json& root, Scope& scope) {
    current = &scope;
    if (!root.is_object()) return Fail("a scene file is an object with \"objects\": [...]");
    for (auto it = root.begin(); it != root.end(); ++it) {
      // A top-level "name" is accepted but not read. An unknown key is reported without ending the
      // build, so the objects below are still checked.
      if (it.key() != "objects" && it.key() != "name") {
        Push(it.key());
        Fail("unknown key (a scene has \"objects\")");
        Pop();
      }
    }
    const auto objects = root.find("objects");
    if (objects == root.end() || !objects->is_array()) return Fail("a scene needs \"objects\": [...]");
    Push("objects");
    for (size_t i = 0; i < objects->size(); ++i) {
      Push(i);
      BuildObject((*objects)[i], nullptr, scope);
      Pop();
    }
    Pop();
  }

  // Creates an object, then its components, then its children, so a parent exists before anything
  // is attached below it. Returns null when nothing was created: the description is not an object,
  // a limit was passed or the prefab could not be placed. A bad field or child is only recorded as
  // an error, and the object is still returned.
  GameObject* BuildObject(const json& desc, Transform* parent, Scope& scope) {
    if (!desc.is_object()) {
      Fail("expected an object, got " + JsonKindName(desc));
      return nullptr;
    }
    // Comes before the key check because a placement allows other keys: "overrides" is valid
    // there, while "components" and "children" are not.
    if (desc.contains("prefab")) return PlacePrefab(desc, parent, scope);
    for (auto it = desc.begin(); it != desc.end(); ++it) {
      if (!IsObjectKey(it.key()) && it.key() != "components" && it.key() != "children") {
        Push(it.key());
        Fail(it.key() == "overrides" ? "\"overrides\" needs a \"prefab\"" : "unknown key of an object");
        Pop();
      }
    }
    if (!Count(objectsBuilt, kMaxSceneObjects, "objects")) return nullptr;
    GameObject& object = scene.CreateObject("Object", parent);
    // Scene references start from the top-level objects, prefab references from the root. A
    // prefab's root can have a null parent too, so it is kept out of this list here, and
    // PlacePrefab enters it in the scope of the file that placed it.
    if (!parent && !scope.isPrefab) scope.topLevel.push_back(&object);
    if (scope.isPrefab && !scope.root) scope.root = &object;
    ApplyObjectKeys(object, desc, scope);

    if (const auto components = desc.find("components"); components != desc.end()) {
      Push("components");
      if (!components->is_array()) Fail("expected a list of components, got " + JsonKindName(*components));
      // The loop tests is_array again because Fail only records the error. A JSON object also has
      // a size, and indexing it by number would throw.
      for (size_t i = 0; components->is_array() && i < components->size(); ++i) {
        Push(i);
        AddComponent(object, (*components)[i], scope);
        Pop();
      }
      Pop();
    }
    if (const auto children = desc.find("children"); children != desc.end()) {
      Push("children");
      if (!children->is_array()) Fail("expected a list of objects, got " + JsonKindName(*children));
      for (size_t i = 0; children->is_array() && i < children->size(); ++i) {
        Push(i);
        BuildObject((*children)[i], &object.GetTransform(), scope);
        Pop();
      }
      Pop();
    }
    return &object;
  }

  // Looks up the queued references in reading order, each in the scope it was written in, and
  // reports a failure at the place stored with it. The retired lists are released last, since a
  // reference may still write into a slot inside one of them.
  void Resolve() {
    for (const Pending& p : pending) {
      if (p.dropped) continue;
      GameObject* object = nullptr;
      Component* named = nullptr;
      const std::string error = Find(p.text, *p.scope, object, named);
      if (!error.empty()) {
        FailAt(p.where, error);
        continue;
      }
      const std::string assignError = p.assign(*object, named);
      if (!assignError.empty()) FailAt(p.where, "reference \"" + p.text + "\": " + assignError);
    }
    pending.clear();
    waiting.clear();
    ReleaseRetired();
  }

 private:
  struct Pending {
    std::string text;
    std::string where;
    Scope* scope;
    Assign assign;
    bool dropped = false;  // a later value was read into its slot
  };

  // Counts one more object or component; past the limit the build fails once and stops.
  bool Count(size_t& built, size_t limit, const char* what) {
    // `stopped` is shared by the object, component and prefab depth limits, so after any of them
    // has been passed this returns false without another message. With a limit of 100,000 the
    // 100,000th object is still built and the next one fails.
    if (stopped) return false;
    if (++built <= limit) return true;
    stopped = true;
    Fail("the scene builds more than " + std::to_string(limit) + " " + what +
         " (prefabs placing prefabs many times over?); the build stops here");
    return false;
  }

  // Objects and components share one id map per scope, so an object and a component of the same
  // file cannot use the same id. On a duplicate the first holder keeps the id. This pushes "id"
  // itself, so callers must not have pushed it already.
  void RegisterId(const json& value, Tracked* target, Scope& scope) {
    Push("id");
    if (!value.is_string() || value.get<std::string>().empty()) {
      Fail("an id is a non-empty string");
    } else if (!scope.ids.emplace(value.get<std::string>(), target).second) {
      Fail("the id \"" + value.get<std::string>() + "\" is used twice in " + scope.file);
    }
    Pop();
  }

  // Runs on an object's own description, then on a placement's keys, then on overrides. Only keys
  // that are present change anything, so the later call wins key by key: a placement with just
  // "position" moves the prefab's root and keeps its rotation and scale.
  void ApplyObjectKeys(GameObject& object, const json& desc, Scope& scope) {
    for (auto it = desc.begin(); it != desc.end(); ++it) {
      const std::string& key = it.key();
      const json& v = it.value();
      if (!IsObjectKey(key)) continue;
      Push(key);
      Transform& t = object.GetTransform();
      if (key == "name") {
        std::string name;
        FieldCodec<std::string>::Read(name, v, *this);
        object.SetName(name);
      } else if (key == "tag") {
        std::string tag;
        FieldCodec<std::string>::Read(tag, v, *this);
        object.SetTag(tag);
      } else if (key == "layer") {
        int layer = 0;
        FieldCodec<int>::Read(layer, v, *this);
        if (layer < 0 || layer > 31) Fail("a layer is 0 to 31, got " + v.dump());
        object.SetLayer(layer);
      } else if (key == "active") {
        bool active = true;
        FieldCodec<bool>::Read(active, v, *this);
        object.SetActive(active);
      } else if (key == "position") {
        Vec3 p(0);
        FieldCodec<Vec3>::Read(p, v, *this);
        // Checked before the transform is touched, so a position out of bounds leaves the object
        // where it was.
        if (const std::string beyond = BeyondCourse(p, kMaxCoursePosition, "the position"); !beyond.empty()) {
          Fail(beyond);
        } else {
          t.SetLocalPosition(p);
        }
      } else if (key == "rotation") {
        Vec3 e(0);
        FieldCodec<Vec3>::Read(e, v, *this);
        t.SetLocalEulerAngles(e);
      } else if (key == "scale") {
        Vec3 s(1);
        FieldCodec<Vec3>::Read(s, v, *this);
        if (const std::string beyond = BeyondCourse(s, kMaxCourseScale, "the scale"); !beyond.empty()) {
          Fail(beyond);
        } else {
          t.SetLocalScale(s);
        }
      } else if (key == "id") {
        // RegisterId pushes the key again, so it is popped first, and `continue` skips the Pop at
        // the end of the loop, which would otherwise remove the enclosing path element.
        Pop();
        RegisterId(v, &object, scope);
        continue;
      }
      Pop();
    }
  }

  // With `skipReserved` the keys "type", "id" and "enabled" are left to AddComponent. An override
  // passes false, so "type" or "id" there is looked up as an ordinary field of the component.
  void ReadFields(Component& component, const TypeInfo& type, const json& desc, bool skipReserved) {
    for (auto it = desc.begin(); it != desc.end(); ++it) {
      const std::string& key = it.key();
      if (skipReserved && (key == "type" || key == "id" || key == "enabled")) continue;
      Push(key);
      if (const FieldInfo* field = type.FindField(key)) {
        field->read(&component, it.value(), *this);
      } else {
        Fail(type.name + " has no field \"" + key + "\"");
      }
      Pop();
    }
  }

  void AddComponent(GameObject& object, const json& desc, Scope& scope) {
    if (!desc.is_object()) return Fail("expected a component {\"type\": ...}, got " + JsonKindName(desc));
    const auto typeName = desc.find("type");
    if (typeName == desc.end() || !typeName->is_string()) return Fail("a component needs \"type\": \"Name\"");
    const TypeInfo* type = Registry::Find(typeName->get<std::string>());
    if (!type || !type->isComponent) {
      Push("type");
      Fail("unknown component type \"" + typeName->get<std::string>() + "\"");
      Pop();
      return;
    }
    if (!type->create) {
      Push("type");
      Fail(type->name + " cannot be placed (it is a base type)");
      Pop();
      return;
    }
    // Counted after the type has been checked, so refused descriptions do not use up the limit,
    // and before create, so nothing is made beyond it.
    if (!Count(componentsBuilt, kMaxSceneComponents, "components")) return;
    Component& component = object.Attach(type->create());
    if (const auto enabled = desc.find("enabled"); enabled != desc.end()) {
      Push("enabled");
      bool value = true;
      FieldCodec<bool>::Read(value, *enabled, *this);
      component.SetEnabled(value);
      Pop();
    }
    if (const auto id = desc.find("id"); id != desc.end()) RegisterId(*id, &component, scope);
    ReadFields(component, *type, desc, true);
  }

  // Builds a prefab file under `parent` in a scope of its own, then applies the placement's keys
  // and overrides in the scope of the file that places it. A reference in an override therefore
  // finds objects of the placing file, while those inside the prefab keep looking in the prefab.
  // `desc` must contain "prefab", as BuildObject has checked: the const lookup below must not
  // miss.
  GameObject* PlacePrefab(const json& desc, Transform* parent, Scope& outer) {
    Push("prefab");
    const json& pathValue = desc["prefab"];
    if (!pathValue.is_string()) {
      Fail("expected a prefab file name, got " + JsonKindName(pathValue));
      Pop();
      return nullptr;
    }
    const std::string path = pathValue.get<std::string>();
    if (stopped) {
      Pop();
      return nullptr;
    }
    // The stack holds only the prefabs being built right now, so placing one twice side by side is
    // no cycle. With a and b open, placing a again reports "a -> b -> a". Paths are compared as
    // written; a loop that spells its names differently ends at the depth limit instead.
    const bool cycle = std::find(prefabStack.begin(), prefabStack.end(), path) != prefabStack.end();
    if (cycle || prefabStack.size() >= kMaxPrefabDepth) {
      std::string chain;
      for (const std::string& p : prefabStack) chain += Bounded(p) + " -> ";
      if (cycle) {
        Fail("prefab cycle: " + chain + Bounded(path));
      } else {
        // Once: a chain this deep is usually placed many times over.
        stopped = true;
        Fail("prefabs nested more than " + std::to_string(kMaxPrefabDepth) + " files deep: " + Bounded(scopes.front().file) +
             " -> " + chain + Bounded(path) + "; the build stops here");
      }
      Pop();
      return nullptr;
    }
    std::string error;
    const json* prefab = data.ReadJson(path, error);
    if (!prefab) {
      Fail(error);
      Pop();
      return nullptr;
    }
    Pop();

    for (auto it = desc.begin(); it != desc.end(); ++it) {
      if (!IsObjectKey(it.key()) && it.key() != "prefab" && it.key() != "overrides") {
        Push(it.key());
        Fail("unknown key of a prefab placement (components and children belong in overrides or the prefab)");
        Pop();
      }
    }

    // The prefab's own contents, read in its own file and scope.
    Scope& inner = NewScope(path, true);
    prefabStack.push_back(path);
    // Errors inside the prefab should name its file and a path that starts there, so the outer
    // file, path and scope are set aside. They are put back before the null check on `root`, so
    // that a failed prefab cannot leave later errors placed in the wrong file.
    const std::string outerFile = File();
    std::vector<std::string> outerPath = SwapPath({});
    SetFile(data.Directory() + "/" + path);
    current = &inner;
    GameObject* root = BuildObject(*prefab, parent, inner);
    SetFile(outerFile);
    SwapPath(std::move(outerPath));
    current = &outer;
    prefabStack.pop_back();
    if (!root) return nullptr;

    if (!parent && !outer.isPrefab) outer.topLevel.push_back(root);
    // Covers a prefab whose own root is a placement of another prefab: BuildObject returned early
    // for it and did not set the outer root.
    if (outer.isPrefab && !outer.root) outer.root = root;
    // Applied after the prefab's own keys, so the placement's values win. Scene references compare
    // names only in Resolve, so a placement renamed to "Gate2" is found as "@Gate2", not by the
    // name in the prefab.
    ApplyObjectKeys(*root, desc, outer);

    if (const auto overrides = desc.find("overrides"); overrides != desc.end()) {
      Push("overrides");
      if (!overrides->is_object()) Fail("expected {\"Child/Path\": {...}}, got " + JsonKindName(*overrides));
      for (auto it = overrides->begin(); overrides->is_object() && it != overrides->end(); ++it) {
        Push(it.key());
        Transform* target = it.key().empty() || it.key() == "." ? &root->GetTransform() : root->GetTransform().Find(it.key());
        if (!target) {
          Fail("the prefab " + path + " has no object at \"" + it.key() + "\"");
        } else {
          ApplyOverride(target->GetGameObject(), it.value(), outer);
        }
        Pop();
      }
      Pop();
    }
    return root;
  }

  // Changes an object that is already built. Components are keyed by type name, and the first one
  // whose type is, or derives from, that type is patched; further matches on the same object are
  // not touched.
  void ApplyOverride(GameObject& object, const json& patch, Scope& scope) {
    if (!patch.is_object()) return Fail("expected an object of changes, got " + JsonKindName(patch));
    for (auto it = patch.begin(); it != patch.end(); ++it) {
      if (!IsObjectKey(it.key()) && it.key() != "components") {
        Push(it.key());
        Fail("unknown key of an override");
        Pop();
      }
    }
    ApplyObjectKeys(object, patch, scope);
    const auto components = patch.find("components");
    if (components == patch.end()) return;
    Push("components");
    if (!components->is_object()) Fail("expected {\"Type\": {fields}}, got " + JsonKindName(*components));
    for (auto it = components->begin(); components->is_object() && it != components->end(); ++it) {
      Push(it.key());
      const TypeInfo* type = Registry::Find(it.key());
      Component* component = nullptr;
      for (const auto& c : object.Components()) {
        const TypeInfo* t = Registry::TypeOf(*c);
        if (type && t && t->IsA(*type)) {
          component = c.get();
          break;
        }
      }
      if (!type) {
        Fail("unknown component type \"" + it.key() + "\"");
      } else if (!component) {
        Fail("\"" + object.Name() + "\" has no " + it.key() + " to override");
      } else if (!it.value().is_object()) {
        Fail("expected an object of fields, got " + JsonKindName(it.value()));
      } else {
        if (const auto enabled = it.value().find("enabled"); enabled != it.value().end()) {
          bool value = true;
          FieldCodec<bool>::Read(value, *enabled, *this);
          component->SetEnabled(value);
        }
        // Works on a copy because the parsed file stays in the LevelData cache and is used again
        // by later builds. "enabled" was handled above and would be reported as an unknown field.
        json fields = it.value();
        fields.erase("enabled");
        // Uses the component's actual type, not the one named by the key, so an override that
        // names a base type can still set fields of the derived one.
        ReadFields(*component, *Registry::TypeOf(*component), fields, false);
      }
      Pop();
    }
    Pop();
  }

  // Returns an error, or an empty string with `object` set; `named` is set when the id belongs to
  // a component or a type follows the colon. In a scene, "@Course/Gate:Spinner" splits into the
  // path "Course/Gate" and the type "Spinner", takes the top-level object "Course", finds "Gate"
  // below it and then the first Spinner there.
  std::string Find(const std::string& text, Scope& scope, GameObject*& object, Component*& named) {
    if (text.size() < 1 || (text[0] != '@' && text[0] != '#')) {
      return "a reference starts with @ (a path) or # (an id), got \"" + text + "\"";
    }
    std::string body = text.substr(1);
    std::string typeName;
    if (const size_t colon = body.find(':'); colon != std::string::npos) {
      typeName = body.substr(colon + 1);
      body = body.substr(0, colon);
    }
    if (text[0] == '#') {
      auto it = scope.ids.find(body);
      if (it == scope.ids.end()) return "no id \"" + body + "\" in " + scope.file;
      if (auto* c = dynamic_cast<Component*>(it->second)) {
        named = c;
        object = &c->GetGameObject();
      } else {
        // Only objects and components are ever registered as ids, so what is not a Component must
        // be a GameObject.
        object = static_cast<GameObject*>(it->second);
      }
    } else if (scope.isPrefab) {
      if (!scope.root) return "the prefab has no root";
      // Prefab paths start below the root, whose name is not part of them: "@Arm/Hand" looks for
      // Arm among the root's descendants, and "@" or "@." is the root itself. In a scene the first
      // part names a top-level object instead.
      Transform* t = body.empty() || body == "." ? &scope.root->GetTransform() : scope.root->GetTransform().Find(body);
      if (!t) return "no object at \"" + body + "\" in the prefab " + scope.file;
      object = &t->GetGameObject();
    } else {
      const size_t slash = body.find('/');
      const std::string first = body.substr(0, slash);
      // Among top-level objects of the same name the first one built is taken, and the rest of the
      // path is searched only below it.
      for (GameObject* top : scope.topLevel) {
        if (top->Name() == first) {
          object = top;
          break;
        }
      }
      if (object && slash != std::string::npos) {
        Transform* t = object->GetTransform().Find(body.substr(slash + 1));
        object = t ? &t->GetGameObject() : nullptr;
      }
      if (!object) return "no object at \"" + body + "\"";
    }
    if (!typeName.empty()) {
      const TypeInfo* type = Registry::Find(typeName);
      if (!type) return "unknown component type \"" + typeName + "\"";
      Component* found = nullptr;
      for (const auto& c : object->Components()) {
        const TypeInfo* t = Registry::TypeOf(*c);
        if (t && t->IsA(*type)) {
          found = c.get();
          break;
        }
      }
      if (!found) return "\"" + object->Name() + "\" has no " + typeName;
      named = found;
    }
    return {};
  }

  LevelData& data;
  Scene& scene;
  // A deque because adding at its end leaves existing elements in place: scope references are held
  // across nested placements, and pending references point to their scopes until Resolve.
  std::deque<Scope> scopes;
  Scope* current = nullptr;
  std::vector<std::string> prefabStack;
  std::vector<Pending> pending;
  std::unordered_map<const void*, size_t> waiting;  // slot -> its pending reference
  size_t objectsBuilt = 0;
  size_t componentsBuilt = 0;
  bool stopped = false;  // a limit was passed: nothing more is built
};

}  // namespace

// Returns a parsed file, from the cache if it was read before; the pointer holds until Open clears
// the cache. Builds keep using it while nested prefabs add more files, so `files` must be a
// container whose elements stay put on insertion.
const json* LevelData::ReadJson(const std::string& relativePath, std::string& error) {
  if (auto it = files.find(relativePath); it != files.end()) return &it->second;
  // Level data names its files inside its own folder: no absolute paths, no way up.
  const std::filesystem::path named(relativePath);
  const bool escapes = relativePath.empty() || named.is_absolute() ||
                       std::any_of(named.begin(), named.end(), [](const std::filesystem::path& part) { return part == ".."; });
  if (escapes) {
    error = Quoted(relativePath) + ": a level file is named by a path inside the level folder (" + directory + ")";
    return nullptr;
  }
  const std::string full = directory + "/" + relativePath;
  // A broken file placed many times is not read and parsed again while its identity stays the
  // same; once that changes, it is tried anew. The identity is taken before reading, so a file
  // changed during the read does not pair the old error with the new identity.
  const std::string identity = FileIdentity(full);
  if (auto failed = failures.find(relativePath); failed != failures.end() && failed->second.identity == identity) {
    error = failed->second.error;
    return nullptr;
  }
  std::string text;
  json parsed;
  if (!ReadRegularFile(full, text, error) || !ParseJsonText(text, full, parsed, error)) {
    failures[relativePath] = Failure{identity, error};
    return nullptr;
  }
  failures.erase(relativePath);
  return &files.emplace(relativePath, std::move(parsed)).first->second;
}

// Starts over with the given folder, which invalidates pointers that ReadJson returned earlier, so
// it must not run during a build.
bool LevelData::Open(const std::string& dir, std::string& error) {
  directory = dir;
  scenes.clear();
  files.clear();
  failures.clear();
  const json* build = ReadJson("build.json", error);
  if (!build) return false;
  const std::string where = directory + "/build.json";
  if (!build->is_object() || !build->contains("scenes") || !(*build)["scenes"].is_array()) {
    error = where + ": expected {\"scenes\": [\"scene file\", ...]}";
    return false;
  }
  for (auto it = build->begin(); it != build->end(); ++it) {
    if (it.key() != "scenes") {
      error = where + ": " + it.key() + ": unknown key (build.json has \"scenes\")";
      return false;
    }
  }
  const json& list = (*build)["scenes"];
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string() || list[i].get<std::string>().empty()) {
      error = where + ": scenes[" + std::to_string(i) + "]: expected a scene file name, got " + JsonKindName(list[i]);
      return false;
    }
    scenes.push_back(list[i].get<std::string>());
  }
  if (scenes.empty()) {
    error = where + ": scenes: the build lists no scene";
    return false;
  }
  return true;
}

std::string LevelData::Identity() const {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code code;
  for (fs::recursive_directory_iterator it(directory, code), end; !code && it != end; it.increment(code)) {
    if (it->is_regular_file(code)) names.push_back(fs::relative(it->path(), directory, code).generic_string());
  }
  // Directory iteration has no fixed order, so the names are sorted to give equal folders equal
  // hashes.
  std::sort(names.begin(), names.end());
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](std::string_view bytes) {
    // The cast matters where char is signed: a byte above 127 would otherwise be sign-extended and
    // flip the upper bits of the hash too.
    for (const char ch : bytes) hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
  };
  for (const std::string& name : names) {
    std::string contents, error;
    ReadRegularFile(directory + "/" + name, contents, error);
    mix(name);
    // A zero byte keeps the name apart from the contents, so file "a" holding "bc" differs from
    // file "ab" holding "c". The explicit length is needed because a view made from the bare
    // literal would be empty.
    mix(std::string_view("\0", 1));
    mix(contents);
  }
  char text[32];
  std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Strips the folders and the last extension: "levels/intro.v2.json" gives "intro.v2". An index out
// of range gives an empty string.
std::string LevelData::SceneName(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
  std::string name = scenes[static_cast<size_t>(buildIndex)];
  if (const size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(0, dot);
  return name;
}

bool LevelData::BuildScene(int buildIndex, Scene& scene, std::string& error) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    error = "there is no scene with build index " + std::to_string(buildIndex);
    return false;
  }
  return BuildFile(scenes[static_cast<size_t>(buildIndex)], scene, error);
}

// Appends to `errors` without clearing it. References are resolved even if the build has already
// failed, so their errors are reported in the same run. On failure, objects already created are
// left in `scene` for the caller to deal with.
bool LevelData::BuildFile(const std::string& relativePath, Scene& scene, std::vector<std::string>& errors) {
  std::string error;
  const json* root = ReadJson(relativePath, error);
  if (!root) {
    errors.push_back(error);
    return false;
  }
  Builder builder(*this, scene);
  builder.SetFile(directory + "/" + relativePath);
  Scope& scope = builder.NewScope(relativePath, false);
  builder.BuildSceneFile(*root, scope);
  builder.Resolve();
  errors.insert(errors.end(), builder.Errors().begin(), builder.Errors().end());
  return !builder.Failed();
}

bool LevelData::BuildFile(const std::string& relativePath, Scene& scene, std::string& error) {
  std::vector<std::string> errors;
  if (BuildFile(relativePath, scene, errors)) return true;
  constexpr size_t kShown = 20;
  error.clear();
  // With 23 errors this gives 20 lines followed by "(3 more errors)".
  for (size_t i = 0; i < errors.size() && i < kShown; ++i) error += (i ? "\n" : "") + errors[i];
  if (errors.size() > kShown) error += "\n(" + std::to_string(errors.size() - kShown) + " more errors)";
  return false;
}

GameObject* LevelData::InstantiatePrefab(Engine& engine, const std::string& relativePath, Transform* parent,
                                         std::string& error) {
  // Built in a scene of its own so that a failed prefab leaves nothing behind in the running one;
  // only a complete build is handed to the engine, and `parent` comes into play only there.
  Scene staging(engine, -1, "prefab");
  Builder builder(*this, staging);
  builder.SetFile("(instantiate)");
  Scope& scope = builder.NewScope("(instantiate)", false);
  // Going through a one-key placement reuses the path, cycle and depth checks of PlacePrefab. The
  // double braces make a JSON object with one member; a single pair would make a list of two
  // strings.
  GameObject* root = builder.BuildObject(json{{"prefab", relativePath}}, nullptr, scope);
  builder.Resolve();
  if (builder.Failed() || !root) {
    error = builder.ErrorText();
    return nullptr;
  }
  return &engine.Adopt(staging, *root, parent);
}

}  // namespace dash
