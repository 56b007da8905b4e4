#pragma once

#include "engine/graphics/Mesh.h"

namespace Corvane {

struct MeshExtensions {
    /// A new mesh named "<origin> (Clone)" with every stream, the bounds, the bind poses and each sub-mesh of the
    /// origin, split as it is split there.
    static Engine::Ref<Engine::Mesh> Duplicate(const Engine::Mesh& origin);
};

}  // namespace Corvane
