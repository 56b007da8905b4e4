#pragma once

#include <cstdint>

#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/Shader.h"
#include "engine/object/Asset.h"

namespace SrpEngine {

/// The switches that every culling of the world reads: the Hi-Z pyramid, and the frustum and screen-size tests of
/// the GPU kernels.
class CullingSetting final : public Engine::SettingsAsset {
public:
    struct HizSetting {
        enum class HizResolution : int32_t { SIZE_1024_512 = 0, SIZE_512_256 = 1, SIZE_256_128 = 2 };

        static void Describe(Engine::TypeBuilder<HizSetting>& type);
        bool useHiz = false;
        bool isGPUDriven = true;  ///< Try the compute path first.
        Engine::Ref<Engine::ComputeShader> genHizMipmapCS;
        Engine::Ref<Engine::Shader> genHizMipmap;  ///< The blit path's passes: 0 depth to level 0, 1 reduce, 2 copy.
        HizResolution hizResolution = HizResolution::SIZE_512_256;
        int32_t maxMipmapCount = 9;
    };

    struct SizeSetting {
        static void Describe(Engine::TypeBuilder<SizeSetting>& type);
        bool useSize = false;
        float cullingNear = 0.0f;  ///< Nothing nearer is culled by size.
        float screenSizeCulling = 0.01f;
    };

    static void Describe(Engine::TypeBuilder<CullingSetting>& type);

    HizSetting hiz;
    SizeSetting sizeCulling;
    bool useFrustum = true;
};

}  // namespace SrpEngine
