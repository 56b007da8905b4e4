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
    std::vector<Engine::Json> extraComponents;  ///< For the scene's "SRPScene" object, while baking.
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
/// - "lod": {"root": path (default "Main/Models"), "levels": [{"suffix", "screenSize"}], "cullScreenSize"}: the models
///   under the root are named by key in a new SRPSceneData and get levels of detail in a new SceneLODsData, both
///   held by the "SRPScene" object with its SRPSceneLOD. A model placed from "Pine.prefab" takes level k's mesh from
///   "Pine<suffix k>.prefab" at the same place in that template; levels without a coarser model are left out.
///   With "dynamic": {"animations" (default "Main/Animations"), "effects" (default "Main/Effects"),
///   "cullScreenSize"}, the animators below the one root and the children of the other get keys after the models,
///   dynamic-LOD assets (the animators with their world boxes) and their components, parking under new inactive
///   back roots.
/// - "pvs": {"origin", "cellSize", "cells": [{"from": [x, z], "to": [x, z], "height": [low, high], "hides": [paths],
///   "planarHighQuality"}]}: with "lod", potentially visible sets of hand-written cells, each hiding the models at or
///   below the objects it lists, taken up by an SRPSceneOcclusionCulling on the "SRPScene" object.
/// `sourcePaths` are the bundle's source files, `scenePath` the scene's full path in the bundle, `document` its text.
/// Throws on a bad option or object.
BakedScene BakeScene(Engine::AssetBundle& bundle, const std::vector<std::string>& sourcePaths,
                     const std::string& scenePath, const Engine::Json& document, const Engine::JsonCursor& options);

}  // namespace Pack
