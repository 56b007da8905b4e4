#pragma once

#include <memory>

#include "assets/bundles/WaitLoadAsset.h"

namespace Corvane {

/// Brings the asset system up at each game start and down at each stop, for the application root. The settings
/// "assets.manifest" (default "AssetBundle"), "assets.url" and "assets.version" name the manifest bundle, the
/// asset server and the asset version.
namespace AssetSession {

/// Forgets what the pools and the bundle manager held and registers the pools' frame steps, sets the server, and
/// loads the manifest when the cache or the package has one; null when neither has. Call it after the Scheduler was
/// emptied.
std::shared_ptr<WaitLoadAsset> Start();

/// Lets the transfers under way end in the cache and drops every bundle once they have; a restart that empties the
/// Scheduler before the result ends leaves the bundle table to the next Start.
std::shared_ptr<Engine::Waitable> Stop();

}  // namespace AssetSession
}  // namespace Corvane
