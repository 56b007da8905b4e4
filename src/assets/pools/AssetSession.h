#pragma once

#include <memory>

#include "assets/bundles/WaitLoadAsset.h"

namespace Corvane {

/// Brings the asset system up at each game start and down at each stop, for the application root. The settings
/// "assets.manifest" (default "AssetBundle"), "assets.url" and "assets.version" name the manifest bundle, the
/// asset server and the asset version.
namespace AssetSession {

/// Forgets what the pools held and registers their frame steps, sets the server, and loads the manifest when the
/// cache or the package has one; null when neither has. Call it after the Scheduler was emptied.
std::shared_ptr<WaitLoadAsset> Start();

/// Lets the transfers under way end in the cache and drops every bundle; wait for the result before the restart
/// empties the Scheduler.
std::shared_ptr<Engine::Waitable> Stop();

}  // namespace AssetSession
}  // namespace Corvane
