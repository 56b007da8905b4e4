#pragma once

#include <cstdint>

namespace SrpEngine {

/// Sizes of render targets, in percent of the camera's size.
enum class RtDimensionSize : int32_t {
    Full = 100,
    Percent90 = 90,
    Percent80 = 80,
    Percent70 = 70,
    Percent60 = 60,
    Percent50 = 50,
    Percent40 = 40,
    Percent30 = 30,
    Percent20 = 20,
    Percent10 = 10,
};

/// Colour formats, by the engine's render-texture format codes.
enum class ColorRtForamt : int32_t {
    DefaultHDR = 9,
    RGB111110Float = 22,
    ARGBHalf = 2,
    Default = 7,
    RGB565 = 4,
    RHalf = 15,
    RFloat = 14,
};

/// Depth-buffer precision as asked for; the engine keeps 16 or 24 bits.
enum class DepthBit : int32_t { DepthStencil32 = 32, DepthStencil24 = 24, Depth16 = 16 };

}  // namespace SrpEngine
