#include "assets/textures/Texture2DExtensions.h"

#include <algorithm>
#include <array>

#include "engine/graphics/CpuTexture.h"

namespace Corvane::Texture2DExtensions {
namespace {

/// Alpha8, ARGB4444, RGBA32, ARGB32, DXT5, RGBA4444, BGRA32, RGBAHalf, RGBAFloat, BC6H, BC7, DXT5Crunched, the
/// PVRTC RGBA pair, ETC2_RGBA1, ETC2_RGBA8 and the six low-range ASTC block sizes.
constexpr std::array<int32_t, 22> kWithAlpha = {1,  2,  4,  5,  12, 13, 14, 17, 20, 24, 25,
                                                29, 31, 33, 46, 47, 48, 49, 50, 51, 52, 53};

}  // namespace

bool HasAlpha(int32_t formatCode) {
    return std::find(kWithAlpha.begin(), kWithAlpha.end(), formatCode) != kWithAlpha.end();
}

bool HasAlpha(const Engine::Texture& texture) {
    const auto* cpu = dynamic_cast<const Engine::CpuTexture*>(&texture);
    return cpu && HasAlpha(static_cast<int32_t>(cpu->Format()));
}

}  // namespace Corvane::Texture2DExtensions
