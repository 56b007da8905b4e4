#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Geometry.h"
#include "engine/object/Asset.h"

namespace Engine {

/// A baked navigation mesh, as the packer writes it: its tiles, ready to be carved. NavMesh.AddNavMeshData puts it
/// into the world.
class NavMeshData final : public Asset {
public:
    static void Describe(TypeBuilder<NavMeshData>& type);

    /// The box that the baked geometry filled.
    Bounds SourceBounds() const;

    Bytes data;  ///< In the format of NavMeshBuilder.
};

}  // namespace Engine
