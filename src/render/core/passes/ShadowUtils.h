#pragma once

#include "engine/base/Math.h"
#include "engine/graphics/RenderTexture.h"

namespace Engine {
class CommandBuffer;
class CullingResults;
struct VisibleLight;
}  // namespace Engine

namespace SrpEngine {

/// One cascade's place in the shadow atlas and its matrices.
struct ShadowSliceData {
    ShadowSliceData() { Clear(); }
    void Clear();

    Engine::Matrix4x4 viewMatrix{1.0f};
    Engine::Matrix4x4 projectionMatrix{1.0f};
    Engine::Matrix4x4 shadowTransform{1.0f};  ///< World to atlas texture space.
    int offsetX = 0;
    int offsetY = 0;
    int resolution = 1024;  ///< Pixels of the tile's side.
};

/// The matrix and texture functions of shadow mapping.
struct ShadowUtils {
    /// The depth format with hardware comparison where the device has it, plain depth otherwise.
    static Engine::RenderTextureFormat ShadowmapFormat();
    /// Point filtering is forced only on drivers whose comparison sampling cannot filter; none here.
    static constexpr bool m_ForceShadowPointSampling = false;

    /// A temporary atlas named "ShadowMap", filtered and clamped.
    static Engine::Ref<Engine::RenderTexture> GetTemporaryShadowTexture(int width, int height, int bits);
    /// The largest power-of-two fraction of the atlas's smaller side that fits `tileCount` square tiles.
    static int GetMaxTileResolutionInAtlas(int atlasWidth, int atlasHeight, int tileCount);
    /// World to shadow-texture space: clip space scaled and moved into 0 to 1 on every axis.
    static Engine::Matrix4x4 GetShadowTransform(Engine::Matrix4x4 projection, const Engine::Matrix4x4& view);
    /// Moves a slice's transform into its tile of the atlas.
    static void ApplySliceTransform(ShadowSliceData& slice, int atlasWidth, int atlasHeight);
    /// A spot light's shadow view and projection, and its world-to-shadow-texture matrix; false when the engine has
    /// none for the light.
    static bool ExtractSpotLightMatrix(const Engine::CullingResults& cullResults, int shadowLightIndex,
                                       Engine::Matrix4x4& shadowMatrix, Engine::Matrix4x4& viewMatrix,
                                       Engine::Matrix4x4& projMatrix);
    /// Sets "_ShadowBias" and "_LightDirection" for a caster pass of the light.
    static void SetupShadowCasterConstantBuffer(Engine::CommandBuffer& buffer, const Engine::VisibleLight& light,
                                                const Engine::Vector4& shadowBias);
};

}  // namespace SrpEngine
