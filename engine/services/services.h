// Installs the game's services on an engine: the settings store, the two analytics clients
// (sharing one outbox) and vibration, all kept in the data dir (see data_dir.h). Game code then
// finds each with engine.GetModule<Settings>(), GetModule<AttributionClient>(),
// GetModule<GameAnalyticsClient>() and GetModule<Vibration>().
#pragma once

#include <string>

namespace dash {

class Engine;
class FileSystem;

// `dataDirOption` is the --data-dir value (empty: the default place). The folder is created when
// missing; when it cannot be, one error is logged and the services keep their state in memory.
// Returns the data dir in use (empty when none).
// `memoryOnly` uses no data dir at all (a replay must not touch the player's saves).
std::string InstallServices(Engine& engine, const std::string& dataDirOption, FileSystem* fs = nullptr,
                            bool memoryOnly = false);

}  // namespace dash
