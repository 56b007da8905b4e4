#pragma once

#include <cstdint>

#include "engine/base/Math.h"

namespace SrpEngine {

/// Bit packing of integers, unit floats, colours and normals into 32-bit words, as the shaders unpack them.
/// Shift counts are taken modulo 32, so a field of 32 bits has a mask of 0.
class Packing {
public:
    /// x in the upper half, y in the lower.
    static int32_t Pack1616To32(const Engine::Vector2Int& data);
    /// Both halves unsigned.
    static Engine::Vector2Int UnPack32To1616(int32_t data);
    static uint32_t BitFieldExtract(uint32_t data, int offset, int numBits);
    static int32_t UnpackInt(float f, int numBits);
    /// Not masked: a value beyond 1 spills into the bits above the field.
    static uint32_t PackFloatToUInt(float src, int offset, int numBits);
    static float UnpackUIntToFloat(uint32_t src, int offset, int numBits);
    /// Channels from 0 to 1, neither clamped nor masked.
    uint32_t PackToR10G10B10A2(const Engine::Vector4& rgba) const;
    static Engine::Vector4 UnpackFromR10G10B10A2(uint32_t rgba);
    /// For normals of the upper hemisphere (z of 0 or more).
    static Engine::Vector2 PackNormalHemiOctEncode(const Engine::Vector3& n);
    static Engine::Vector3 UnpackNormalHemiOctEncode(const Engine::Vector2& f);
};

}  // namespace SrpEngine
