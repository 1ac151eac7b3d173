// The level checker behind `dashcourse --check-levels [DIR]`: builds every scene of a level folder
// without entering it (objects, fields and references, no "on creation"), collects every error the
// loader finds, and then runs the design checks that a loader cannot make (a controller missing from
// the level controller's list, an unset respawn point, a timing-arrow view whose zones leave part of
// the swing uncovered, a finish that the course does not reach...).
//
// Each check is one function over a built scene; a new one goes into LevelChecks(). Checks of
// components that a build does not have yet skip quietly. Every message names the file, the object
// path and the field: "levels/scenes/level04.json: Ladder/Bar: Bar.supportNum: ...".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace dash {

class Component;
class GameObject;
class Scene;

// The problems found in one scene file.
class LevelReport {
 public:
  explicit LevelReport(std::string file) : file(std::move(file)) {}
  // `field` is "Type.field", or empty for a problem of the object itself.
  void Add(const GameObject* object, const std::string& field, const std::string& message);
  void Add(const Component& component, const std::string& field, const std::string& message);
  // An error that already names its place (the loader's).
  void AddLine(std::string line) { lines.push_back(std::move(line)); }
  const std::vector<std::string>& Lines() const { return lines; }
  const std::string& File() const { return file; }

 private:
  std::string file;
  std::vector<std::string> lines;
};

// "Course/Ladder/Bar": the object's names from its root.
std::string ObjectPath(const GameObject& object);

using LevelCheck = void (*)(const Scene& scene, LevelReport& report);
struct NamedLevelCheck {
  const char* name;
  LevelCheck check;
};
// The design checks, in the order they run.
const std::vector<NamedLevelCheck>& LevelChecks();

// The design checks of an already built scene.
void CheckBuiltScene(const Scene& scene, LevelReport& report);

// Whether the zones of a timing-arrow view cover every arrow angle from `lowest` to `highest`
// (degrees, as the evaluation reads them): zone i closes at startZ minus the first i + 1 widths, and
// an angle is matched by the first zone whose threshold lies at or below it. Returns the lowest
// threshold in `lowestThreshold`.
bool ZonesCover(float startZ, const std::vector<float>& widths, float lowest, float& lowestThreshold);

// Checks every scene of the folder's build list; writes one line per problem to `out` and a
// summary to `summary`. Returns the number of problems (0: clean).
int CheckLevelFolder(const std::string& directory, std::FILE* out, std::FILE* summary);

}  // namespace dash
