/*
 * Settles on one data folder, then builds the service modules around it and adds them to the
 * engine. Whatever goes wrong with the folder is reduced to an empty path, which the settings and
 * the outbox each take as having no file, so installation goes on either way.
 */
#include "engine/services/services.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/analytics_outbox.h"
#include "engine/services/attribution_client.h"
#include "engine/services/data_dir.h"
#include "engine/services/file_system.h"
#include "engine/services/game_analytics_client.h"
#include "engine/services/settings.h"
#include "engine/services/vibration.h"

namespace dash {

std::string InstallServices(Engine& engine, const std::string& dataDirOption, FileSystem* fs, bool memoryOnly) {
  FileSystem& files = fs ? *fs : RealFileSystem();
  std::string dataDir = memoryOnly ? std::string() : ResolveDataDir(dataDirOption);
  std::string error;
  if (memoryOnly) {
    // Nothing to report: the caller asked for no data dir.
  } else if (dataDir.empty()) {
    Log::Error("services: there is no data dir (no --data-dir, $XDG_DATA_HOME or $HOME); settings and "
               "analytics are kept in memory only");
  } else if (!files.CreateDirectories(dataDir, error)) {
    Log::Error("services: " + error + "; settings and analytics are kept in memory only");
    // Cleared so that the modules below and the caller all see the same result: no folder in use.
    dataDir.clear();
  }
  engine.AddModule(std::make_unique<Settings>(engine, dataDir, &files));
  // Both clients hold a share, so the outbox outlives whichever is destroyed first.
  auto outbox = std::make_shared<AnalyticsOutbox>(dataDir);
  engine.AddModule(std::make_unique<AttributionClient>(engine, outbox));
  engine.AddModule(std::make_unique<GameAnalyticsClient>(engine, outbox));
  engine.AddModule(std::make_unique<Vibration>(engine));
  return dataDir;
}

}  // namespace dash
