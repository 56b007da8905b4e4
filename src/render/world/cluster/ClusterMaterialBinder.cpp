/*
 * Builds the materials, constant buffers and texture arrays that the cluster batches are drawn
 * with, and keeps them until Destroy. BindAllMaterials fills one slot per batch index, and
 * BindMaterial fetches the texture arrays through GetTextureAtlas as it sets up each material.
 * Textures that cannot form an array are replaced by the built-in white, so drawing continues.
 * Results are cached, including the failures, so changed data is picked up only after Destroy has
 * emptied the caches.
 */
#include "render/world/cluster/ClusterMaterialBinder.h"

#include "engine/base/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/object/ObjectStore.h"
#include "render/world/cluster/ClusterContext.h"
#include "render/world/cluster/ClusterCore.h"
#include "render/world/cluster/ClusterData.h"
#include "render/world/cluster/ClusterShaderID.h"

namespace SrpEngine::Cluster {

namespace {

// An array texture, because the shaders sample arrays here. It belongs to the engine, which is why
// Destroy compares against it before destroying anything.
Engine::Ref<Engine::Texture> White() {
    return Engine::Ref<Engine::Texture>(&Engine::Texture::Builtin("white", Engine::TextureDimension::Tex2DArray));
}

/// What keeps the textures from one array; empty when nothing does.
std::string FaultOf(const std::vector<Engine::Ref<Engine::Texture2D>>& textures) {
    if (textures.empty()) {
        return "it has no textures";
    }
    // A null first texture is reported at index 0, before its size is ever read.
    const Engine::Texture2D* first = textures.front().Get();
    for (size_t index = 0; index < textures.size(); ++index) {
        const Engine::Texture2D* texture = textures[index].Get();
        if (!texture) {
            return fmt::format("texture {0} is missing", index);
        }
        // The slices of an array share one size, format and mip count, so a single odd texture
        // rules out the whole array.
        if (!first || texture->Width() != first->Width() || texture->Height() != first->Height() ||
            texture->Format() != first->Format() || texture->MipmapCount() != first->MipmapCount()) {
            return fmt::format("texture {0} ({1}) differs from the first in size, format or mip count", index,
                               texture->Name());
        }
    }
    return {};
}

/// An array of the textures, one slice each, or none with the fault logged.
Engine::Ref<Engine::Texture2DArray> MakeArray(const std::vector<Engine::Ref<Engine::Texture2D>>& textures,
                                              std::string_view what, const ClusterData& data) {
    if (std::string fault = FaultOf(textures); !fault.empty()) {
        Engine::Log::Error("[ClusterMaterialBinder] {0} {1}: {2}; drawn white", data.Name(), what, fault);
        return nullptr;
    }
    const Engine::Texture2D& first = *textures.front();
    // The last argument asks for mip levels only when the textures have more than one.
    auto array = Engine::Create<Engine::Texture2DArray>(
        first.Width(), first.Height(), static_cast<int>(textures.size()), first.Format(), first.MipmapCount() > 1);
    array->SetName(fmt::format("{0} {1}", data.Name(), what));
    // A failed copy leaves the array partly filled, so it is destroyed here; both callers then
    // fall back to white.
    if (!ClusterMaterialBinder::UpdateAtlasTexture(array, textures)) {
        Engine::DestroyImmediate(array);
        return nullptr;
    }
    return array;
}

}  // namespace

// Does nothing while materials exist, so Destroy must come first when the data has changed. Slots
// that no batch claims stay null, which GetMaterial and PassOf pass on as null and -1.
void ClusterMaterialBinder::BindAllMaterials(ClusterContext& context) {
    const ClusterData* data = context.clusterData.Get();
    if (!data || HasMaterials()) {
        return;
    }
    const size_t count = data->clusterBatchList.size();
    materials.assign(count, nullptr);
    propertiesBuffers.assign(count, nullptr);
    for (const ClusterBatchItemData& batch : data->clusterBatchList) {
        // A negative index becomes a huge unsigned value, so the one comparison below rejects it
        // along with indices past the end.
        const auto slot = static_cast<size_t>(batch.batchIndex);
        if (slot >= count || materials[slot]) {
            continue;  // The first batch of a slot owns it.
        }
        auto material = Engine::Create<Engine::Material>(batch.shader);
        material->SetName(fmt::format("{0} batch {1}", data->Name(), batch.batchIndex));
        if (!batch.materialProperties.empty()) {
            // The properties form a single constant buffer element: 12 floats make one element of
            // 48 bytes. A batch without properties keeps a null slot, which UpdateMaterialBuffer
            // skips.
            const auto bytes = static_cast<int>(batch.materialProperties.size() * sizeof(float));
            propertiesBuffers[slot] =
                Engine::Create<Engine::GraphicsBuffer>(Engine::GraphicsBuffer::kConstant, 1, bytes);
            propertiesBuffers[slot]->SetData(Engine::MemoryOf(batch.materialProperties));
        }
        materials[slot] = material;
        BindMaterial(context, *material, batch);
    }
    // Looked up once per slot so that PassOf needs no search by name for each draw; -1 marks slots
    // without a material.
    forwardPasses.assign(count, -1);
    depthOnlyPasses.assign(count, -1);
    for (size_t slot = 0; slot < count; ++slot) {
        if (materials[slot]) {
            forwardPasses[slot] = materials[slot]->FindPass(ClusterCore::PassNameForward);
            depthOnlyPasses[slot] = materials[slot]->FindPass(ClusterCore::PassNameDepthOnly);
        }
    }
    UpdateMaterialBuffer();
}

// Applies the batch's render states, keywords and textures to its new material. Instancing is
// switched on because DrawPass draws the batches instanced.
void ClusterMaterialBinder::BindMaterial(ClusterContext& context, Engine::Material& material,
                                         const ClusterBatchItemData& batch) {
    material.SetEnableInstancing(true);
    // Names and values are parallel lists; the shorter one sets the limit, so an unpaired entry is
    // ignored.
    const size_t states = std::min(batch.materialStateNames.size(), batch.materialStateList.size());
    for (size_t index = 0; index < states; ++index) {
        float value = batch.materialStateList[index];
        // Mirrored geometry winds the other way round: its front is what the source culls.
        if (batch.oddNegativeScaling && batch.materialStateNames[index] == ClusterShaderAtrribute::CullModeName) {
            // Swaps 1 and 2 and keeps other values, so 0 stays 0.
            value = value == 2.0f ? 1.0f : value == 1.0f ? 2.0f : value;
        }
        material.SetFloat(batch.materialStateNames[index], value);
    }
    material.SetShaderKeywords(batch.keywords);
    const size_t textures = std::min(batch.textureNames.size(), batch.texturePositions.size());
    for (size_t index = 0; index < textures; ++index) {
        // The x of a texture position holds the atlas index as a float, so 3.0 selects atlas 3.
        // Batches that name the same atlas share one array.
        material.SetTexture(batch.textureNames[index],
                            GetTextureAtlas(context, static_cast<int32_t>(batch.texturePositions[index].x)));
    }
}

// Batches without properties have no buffer and are passed over.
void ClusterMaterialBinder::UpdateMaterialBuffer() {
    for (size_t slot = 0; slot < materials.size(); ++slot) {
        if (materials[slot] && propertiesBuffers[slot]) {
            materials[slot]->SetBuffer("ClusterPerMaterial", propertiesBuffers[slot]);
        }
    }
}

// Null for an index out of range as well as for an empty slot, so callers have one case to test.
Engine::Ref<Engine::Material> ClusterMaterialBinder::GetMaterial(int32_t batchIndex) const {
    if (batchIndex < 0 || static_cast<size_t>(batchIndex) >= materials.size()) {
        return nullptr;
    }
    return materials[static_cast<size_t>(batchIndex)];
}

// The forward and depth-only passes come from the cached lists; another name is searched for on
// each call.
int ClusterMaterialBinder::PassOf(int32_t batchIndex, std::string_view passName) const {
    const Engine::Ref<Engine::Material> material = GetMaterial(batchIndex);
    if (!material) {
        return -1;
    }
    const auto slot = static_cast<size_t>(batchIndex);
    if (passName == ClusterCore::PassNameForward && slot < forwardPasses.size()) {
        return forwardPasses[slot];
    }
    if (passName == ClusterCore::PassNameDepthOnly && slot < depthOnlyPasses.size()) {
        return depthOnlyPasses[slot];
    }
    return material->FindPass(passName);
}

Engine::Ref<Engine::Texture> ClusterMaterialBinder::GetTextureAtlas(ClusterContext& context, int32_t atlasIndex) {
    // White is cached like a real array, so a faulty atlas logs its error once and not on each
    // request.
    if (const Engine::Ref<Engine::Texture>* cached = textureDic.Find(atlasIndex)) {
        return *cached;
    }
    Engine::Ref<Engine::Texture> texture;
    const ClusterData* data = context.clusterData.Get();
    if (data && atlasIndex >= 0 && static_cast<size_t>(atlasIndex) < data->clusterTextureAtlas.size()) {
        const ClusterTextureAtlas& atlas = data->clusterTextureAtlas[static_cast<size_t>(atlasIndex)];
        if (auto array = MakeArray(atlas.subTextures, fmt::format("atlas {0}", atlasIndex), *data)) {
            array->SetWrapMode(atlas.wrapMode);
            array->SetFilter(atlas.filterMode);
            texture = array;
        }
    } else if (data) {
        Engine::Log::Error("[ClusterMaterialBinder] {0} has no atlas {1}; drawn white", data->Name(), atlasIndex);
    }
    if (!texture) {
        texture = White();
    }
    textureDic[atlasIndex] = texture;
    return texture;
}

// Null means that there are no lightmaps, while white means that there are some but no array could
// be made of them.
Engine::Ref<Engine::Texture> ClusterMaterialBinder::GetLightmapAtlas(ClusterContext& context) {
    if (lightmapMade) {
        return lightmapTexture2DArray;
    }
    // Set before the work, since null is a valid result: the pointer alone could not tell "none"
    // from "not tried yet".
    lightmapMade = true;
    const ClusterData* data = context.clusterData.Get();
    if (!data || data->lightmapAtlas.empty()) {
        return nullptr;
    }
    if (auto array = MakeArray(data->lightmapAtlas, "lightmaps", *data)) {
        array->SetWrapMode(Engine::TextureWrapMode::Clamp);
        array->SetFilter(Engine::FilterMode::Bilinear);
        lightmapTexture2DArray = array;
    } else {
        lightmapTexture2DArray = White();
    }
    return lightmapTexture2DArray;
}

// Stops at the first copy that fails and leaves the earlier slices filled; the caller has to
// discard the array.
bool ClusterMaterialBinder::UpdateAtlasTexture(const Engine::Ref<Engine::Texture2DArray>& array,
                                               const std::vector<Engine::Ref<Engine::Texture2D>>& textures) {
    for (size_t slice = 0; slice < textures.size(); ++slice) {
        for (int mip = 0; mip < array->MipmapCount(); ++mip) {
            if (!Engine::Graphics::CopyTexture(textures[slice], 0, mip, array, static_cast<int>(slice), mip)) {
                return false;
            }
        }
    }
    return true;
}

// Returns the binder to its initial state, so the next BindAllMaterials and GetLightmapAtlas build
// everything afresh. A second call finds empty lists and does nothing harmful, which matters
// because the destructor calls it too.
void ClusterMaterialBinder::Destroy() {
    for (Engine::Ref<Engine::Material>& material : materials) {
        if (material) {
            Engine::DestroyImmediate(material);
        }
    }
    materials.clear();
    // The constant buffers go after the materials that they are bound to.
    for (Engine::Ref<Engine::GraphicsBuffer>& buffer : propertiesBuffers) {
        if (buffer) {
            Engine::DestroyImmediate(buffer);
        }
    }
    propertiesBuffers.clear();
    forwardPasses.clear();
    depthOnlyPasses.clear();
    const Engine::Ref<Engine::Texture> white = White();
    for (auto& [index, texture] : textureDic) {
        // Several indices may hold the shared white texture, which must survive for other users.
        if (texture && texture != white) {
            Engine::DestroyImmediate(texture);
        }
    }
    textureDic.clear();
    if (lightmapTexture2DArray && lightmapTexture2DArray != white) {
        Engine::DestroyImmediate(lightmapTexture2DArray);
    }
    lightmapTexture2DArray = nullptr;
    // Without this reset GetLightmapAtlas would go on answering null after a data change.
    lightmapMade = false;
}

}  // namespace SrpEngine::Cluster
