#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/Json.h"
#include "engine/base/JsonCursor.h"
#include "engine/content/AssetBundle.h"

namespace Pack {

/// What baking a scene adds to its bundle: documents and text assets by their paths in the bundle, and the scene's
/// document as it is to be packed.
struct BakedScene {
    Engine::Json scene;
    std::vector<std::pair<std::string, Engine::Json>> documents;
    std::vector<std::pair<std::string, Engine::Bytes>> files;
};

/// Whether the scene's options ask for anything to be baked.
bool WantsBaking(const Engine::JsonCursor& options);

/// Bakes a scene of an open, published bundle from its options (the ".scene.meta" beside it):
/// - "clusters": {"objects": [paths]}: every renderer at or below the named objects (paths of names from the
///   scene's roots) is cut into clusters, drawn from the GPU by the scene's new object "Clusters"; the named objects
///   leave the scene. A renderer whose material has no cluster form, or a texture that is not built in, is refused.
/// - "instances": {"objects": [paths]}: the renderers at or below the named objects become groups of one mesh and
///   material (mirrored or not), drawn instanced by the scene's new object "SRPScene"; the named objects leave the
///   scene. Their meshes and materials must be assets of the bundle, one material each.
/// `sourcePaths` are the bundle's source files, `scenePath` the scene's full path in the bundle, `document` its text.
/// Throws on a bad option or object.
BakedScene BakeScene(Engine::AssetBundle& bundle, const std::vector<std::string>& sourcePaths,
                     const std::string& scenePath, const Engine::Json& document, const Engine::JsonCursor& options);

}  // namespace Pack
