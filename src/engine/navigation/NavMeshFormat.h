#pragma once

// The layout of baked navigation data, shared by the builder and the runtime of this folder.
#include <cstdint>
#include <cstring>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

namespace Engine {

inline constexpr uint32_t kNavMeshMagic = 0x4d4e5643;  // "CVNM"
inline constexpr uint32_t kNavMeshVersion = 1;

/// Followed by `layerCount` layers, each a uint32_t byte count and the bytes of a tile-cache layer.
struct NavMeshFileHeader {
    uint32_t magic = kNavMeshMagic;
    uint32_t version = kNavMeshVersion;
    dtTileCacheParams cache{};
    dtNavMeshParams mesh{};
    float boundsMin[3]{};
    float boundsMax[3]{};
    uint32_t layerCount = 0;
};

/// Layers are stored as they are: the runtime cuts them into tiles once, and carving reads them again.
struct PlainCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }

    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }

    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize < 0 || compressedSize > maxBufferSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

/// Recast keeps area 0 for nothing, so area i is stored as i + 1, and a polygon's flags hold the bit of its area.
/// Damaged data may name an area that has no bit: its polygons answer to no mask.
inline unsigned char StoredArea(int area) {
    return static_cast<unsigned char>(area + 1);
}
inline unsigned short AreaFlags(unsigned char stored) {
    constexpr unsigned kFlagBits = 16;
    return stored == 0 || stored > kFlagBits ? 0 : static_cast<unsigned short>(1u << (stored - 1));
}

}  // namespace Engine
