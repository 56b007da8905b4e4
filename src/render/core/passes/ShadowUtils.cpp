/*
 * Builds the matrices and the atlas texture for shadow mapping. A light's projection and view
 * become a world-to-texture matrix through GetShadowTransform; for an atlas, ApplySliceTransform
 * then narrows that matrix to one tile, whose side can come from GetMaxTileResolutionInAtlas. The
 * functions keep no state of their own, but the caster constants are set as globals on the command
 * buffer.
 */
#include "render/core/passes/ShadowUtils.h"

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/Culling.h"
#include "render/core/quality/SystemInfos.h"

namespace SrpEngine {

void ShadowSliceData::Clear() {
    viewMatrix = Engine::Matrix4x4(1.0f);
    projectionMatrix = Engine::Matrix4x4(1.0f);
    shadowTransform = Engine::Matrix4x4(1.0f);
    offsetX = 0;
    offsetY = 0;
    resolution = 1024;
}

Engine::RenderTextureFormat ShadowUtils::ShadowmapFormat() {
    return Engine::RenderTexture::SupportsFormat(Engine::RenderTextureFormat::Shadowmap)
               ? Engine::RenderTextureFormat::Shadowmap
               : Engine::RenderTextureFormat::Depth;
}

Engine::Ref<Engine::RenderTexture> ShadowUtils::GetTemporaryShadowTexture(int width, int height, int bits) {
    Engine::RenderTextureDescriptor descriptor;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.colorFormat = ShadowmapFormat();
    descriptor.depthBufferBits = bits;
    Engine::Ref<Engine::RenderTexture> texture = Engine::RenderTexture::GetTemporary(descriptor);
    texture->SetName("ShadowMap");
    texture->SetFilter(m_ForceShadowPointSampling ? Engine::FilterMode::Point : Engine::FilterMode::Bilinear);
    // Clamping keeps a lookup past one edge from wrapping round to the opposite side of the atlas.
    texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
    return texture;
}

int ShadowUtils::GetMaxTileResolutionInAtlas(int atlasWidth, int atlasHeight, int tileCount) {
    int resolution = std::min(atlasWidth, atlasHeight);
    // Whole columns times whole rows, in integer arithmetic. For 2048 by 1024 and 4 tiles, side
    // 1024 fits 2, so it is halved; side 512 fits 8 and is returned. The loop stops at 1 even if
    // the tiles still do not fit.
    while (resolution > 1 && (atlasWidth / resolution) * atlasHeight / resolution < tileCount) {
        resolution /= 2;
    }
    return resolution;
}

Engine::Matrix4x4 ShadowUtils::GetShadowTransform(Engine::Matrix4x4 projection, const Engine::Matrix4x4& view) {
    if (SystemInfos::UsesReversedZBuffer()) {
        // Matrices are indexed by column first, so this negates the z row. The projection is a
        // by-value copy, and the caller's matrix keeps its sign.
        for (int column = 0; column < 4; ++column) {
            projection[column][2] = -projection[column][2];
        }
    }
    Engine::Matrix4x4 toTexture(0.5f);
    // Maps -1 to 0 and 1 to 1 on each axis. The whole column is replaced because the constructor
    // also put 0.5 in its w, which must be 1.
    toTexture[3] = Engine::Vector4(0.5f, 0.5f, 0.5f, 1.0f);
    return toTexture * projection * view;
}

void ShadowUtils::ApplySliceTransform(ShadowSliceData& slice, int atlasWidth, int atlasHeight) {
    const auto width = static_cast<float>(atlasWidth);
    const auto height = static_cast<float>(atlasHeight);
    Engine::Matrix4x4 tile(1.0f);
    tile[0][0] = static_cast<float>(slice.resolution) / width;
    tile[1][1] = static_cast<float>(slice.resolution) / height;
    tile[3][0] = static_cast<float>(slice.offsetX) / width;
    tile[3][1] = static_cast<float>(slice.offsetY) / height;
    // Multiplies onto the existing transform, so apply it once per freshly built matrix; a second
    // call would shrink the tile again. A 512 tile at offset (512, 0) in a 1024 square atlas maps
    // x to 0.5 to 1 and y to 0 to 0.5.
    slice.shadowTransform = tile * slice.shadowTransform;
}

bool ShadowUtils::ExtractSpotLightMatrix(const Engine::CullingResults& cullResults, int shadowLightIndex,
                                         Engine::Matrix4x4& shadowMatrix, Engine::Matrix4x4& viewMatrix,
                                         Engine::Matrix4x4& projMatrix) {
    Engine::ShadowSplitData split;
    const bool success =
        cullResults.ComputeSpotShadowMatricesAndCullingPrimitives(shadowLightIndex, viewMatrix, projMatrix, split);
    // Written on failure too, so check the result before using any of the three matrices.
    shadowMatrix = GetShadowTransform(projMatrix, viewMatrix);
    return success;
}

void ShadowUtils::SetupShadowCasterConstantBuffer(Engine::CommandBuffer& buffer, const Engine::VisibleLight& light,
                                                  const Engine::Vector4& shadowBias) {
    buffer.SetGlobalVector(Engine::PropertyId("_ShadowBias"), shadowBias);
    // The third column is the light's local z axis in world space, here negated; w is 0 because
    // this is a direction, not a point.
    buffer.SetGlobalVector(Engine::PropertyId("_LightDirection"),
                           Engine::Vector4(-Engine::Vector3(light.localToWorldMatrix[2]), 0.0f));
}

}  // namespace SrpEngine
