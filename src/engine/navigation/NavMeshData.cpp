/*
 * Stores the baked bytes as an asset and reads the source box back from their header without
 * touching the layers.
 */
#include "engine/navigation/NavMeshData.h"

#include <cstring>

#include "engine/navigation/NavMeshFormat.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void NavMeshData::Describe(TypeBuilder<NavMeshData>& type) {
    type.Named("Engine.AI.NavMeshData").Base<Asset>();
    type.Stored<&NavMeshData::data>("data");
    type.Property<&NavMeshData::SourceBounds>("sourceBounds");
}

Bounds NavMeshData::SourceBounds() const {
    NavMeshFileHeader header;
    // Data too short for a header, or with another magic, gives a default box instead of an error.
    if (data.size() < sizeof(header)) {
        return {};
    }
    std::memcpy(&header, data.data(), sizeof(header));
    if (header.magic != kNavMeshMagic) {
        return {};
    }
    return Bounds::FromMinMax({header.boundsMin[0], header.boundsMin[1], header.boundsMin[2]},
                              {header.boundsMax[0], header.boundsMax[1], header.boundsMax[2]});
}

}  // namespace Engine
