// The level data on disk: `build.json` lists the scenes in build order; scene files hold objects
// and prefab placements; prefab files hold one object tree. Parsed files are kept for the run.
//
//   build.json:  {"scenes": ["scenes/level01.json", ...]}
//   scene:       {"objects": [ <object>, ... ]}
//   <object>:    {"name", "id", "tag", "layer", "active", "position", "rotation" (Euler degrees),
//                 "scale", "components": [ {"type": "Name", "id", "enabled", <field>: <value>} ],
//                 "children": [ <object> ]}
//   placement:   {"prefab": "prefabs/runner.json", <object keys but components/children>,
//                 "overrides": {"Child/Path": {<object keys>, "components": {"Type": {<fields>}}}}}
//   references:  "@Path/From/Root", "#id", either with ":Type" for a component of that type. In a
//                prefab, paths start at the prefab's root ("@." is the root itself).
//   limits:      a key at most once in an object; each axis of a position within +-100000 (metres)
//                and of a scale within +-10000.
//
// A scene is built completely (objects, fields, references) before the engine enters it; any error
// stops the build and is reported with the file and the place inside it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace dash {

class LevelData : public SceneSource {
 public:
  // Reads `<directory>/build.json`. Returns false with a message when it is missing or malformed.
  bool Open(const std::string& directory, std::string& error);
  const std::string& Directory() const { return directory; }
  // "fnv1a64:<hex>" over the names and contents of every regular file under the directory: two
  // runs with the same identity played the same level data.
  std::string Identity() const;

  int SceneCount() const override { return static_cast<int>(scenes.size()); }
  std::string SceneName(int buildIndex) const override;
  const std::string& ScenePath(int buildIndex) const { return scenes.at(static_cast<size_t>(buildIndex)); }
  bool BuildScene(int buildIndex, Scene& scene, std::string& error) override;

  // Builds a scene file (path relative to the directory) into `scene`.
  bool BuildFile(const std::string& relativePath, Scene& scene, std::string& error);
  // The same, keeping every error found (BuildFile's message lists the first twenty).
  bool BuildFile(const std::string& relativePath, Scene& scene, std::vector<std::string>& errors);
  // Places a prefab into a live scene, as Instantiate does.
  GameObject* InstantiatePrefab(Engine& engine, const std::string& relativePath, Transform* parent,
                                std::string& error);

  // Reads and parses a JSON file (comments allowed), kept for later calls. A file that cannot be
  // read or parsed is remembered with its identity: asked for again unchanged, it gives the same
  // error without being read again; changed on disk, it is read anew.
  const nlohmann::json* ReadJson(const std::string& relativePath, std::string& error);

 private:
  std::string directory;
  std::vector<std::string> scenes;
  std::map<std::string, nlohmann::json> files;
  struct Failure {
    std::string identity;  // FileIdentity when it failed
    std::string error;
  };
  std::map<std::string, Failure> failures;
};

}  // namespace dash
