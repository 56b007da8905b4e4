/*
 * Packs a terrain's ground materials into albedo, normal and mask texture arrays plus a fixed
 * block of parameter vectors, and sets them on a material. ApplyForRendering drives it: when the
 * dirty flag is set it rebuilds the arrays and drops the cached vectors, which GetSplatInfos then
 * refills from GetSplatStructBufferItemList. Normal maps are packed without gaps, so the order in
 * which the arrays are filled and the indices are counted must stay the same. An edit to
 * splatItemList shows up after SetDirty.
 */
#include "render/world/terrain/TerrainSplats.h"

#include "engine/base/Log.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"
#include "render/world/terrain/TerrainCore.h"
#include "render/world/terrain/TerrainShaderID.h"

namespace SrpEngine::Terrain {

namespace {

// Destroys the texture at once rather than just dropping this reference, then clears the reference
// so that a repeated call finds nothing to destroy.
void DestroyArray(Engine::Ref<Engine::Texture2DArray>& array) {
    if (array) {
        Engine::DestroyImmediate(array);
    }
    array = nullptr;
}

/// An array of `depth` elements shaped like `first`, with the listed textures copied into its first elements.
/// None, with a logged error, when a texture differs from the first in size or format.
Engine::Ref<Engine::Texture2DArray> MakeArray(const std::vector<Engine::Texture2D*>& textures, int depth,
                                              std::string_view name) {
    // The list must not be empty, since its first texture sets the size, format and mip choice;
    // the callers check this.
    const Engine::Texture2D& first = *textures.front();
    // All textures are checked before the array is created, so a mismatch leaves no half-filled
    // array behind.
    for (const Engine::Texture2D* texture : textures) {
        if (texture->Width() != first.Width() || texture->Height() != first.Height() ||
            texture->Format() != first.Format()) {
            Engine::Log::Error("[TerrainSplats] {} 的贴图 {} 与 {} 的大小或格式不同", name, texture->Name(),
                               first.Name());
            return nullptr;
        }
        if (!texture->IsReadable()) {
            Engine::Log::Error("[TerrainSplats] {} 的贴图 {} 不可读", name, texture->Name());
            return nullptr;
        }
    }
    auto array = Engine::Create<Engine::Texture2DArray>(first.Width(), first.Height(), depth, first.Format(),
                                                        first.MipmapCount() > 1);
    array->SetName(std::string(name));
    array->SetWrapMode(Engine::TextureWrapMode::Repeat);
    array->SetFilter(Engine::FilterMode::Bilinear);
    for (size_t element = 0; element < textures.size(); ++element) {
        array->SetPixels(textures[element]->GetPixels(), static_cast<int>(element));
    }
    // Applied once, after the last element is written, instead of once per texture.
    array->Apply(true, true);
    return array;
}

}  // namespace

// Each field is registered under a string of its own, so renaming a member in C++ need not change
// its key.
void TerrainSplatItem::Describe(Engine::TypeBuilder<TerrainSplatItem>& type) {
    type.Named("SrpEngine.Terrain.TerrainSplatItem");
    type.Stored<&TerrainSplatItem::splatTexture>("splatTexture");
    type.Stored<&TerrainSplatItem::normalMap>("normalMap");
    type.Stored<&TerrainSplatItem::maskMap>("maskMap");
    type.Stored<&TerrainSplatItem::normalScale>("normalScale");
    type.Stored<&TerrainSplatItem::height>("height");
    type.Stored<&TerrainSplatItem::metallic>("metallic");
    type.Stored<&TerrainSplatItem::roughness>("roughness");
    type.Stored<&TerrainSplatItem::splatUV>("splatUV");
}

void TerrainSplats::Describe(Engine::TypeBuilder<TerrainSplats>& type) {
    type.Named("SrpEngine.Terrain.TerrainSplats");
    type.Stored<&TerrainSplats::splatItemList>("splatItemList");
}

TerrainSplats& TerrainSplats::operator=(const TerrainSplats& other) {
    if (this != &other) {
        // The old arrays belong to this object and must go before the list is replaced. Those of
        // the other object are not shared: the dirty flag makes this one build its own at the next
        // ApplyForRendering.
        OnDestory();
        splatItemList = other.splatItemList;
        isDirty = true;
    }
    return *this;
}

TerrainSplats::~TerrainSplats() {
    OnDestory();
}

void TerrainSplats::ApplyForRendering(Engine::Material& material) {
    if (isDirty) {
        // Cleared before the build, so a failed build is not retried, and its error not logged
        // again, at every call; the next attempt waits for SetDirty.
        isDirty = false;
        CreateSplatTexture2DArray();
        CreateNormalMap2DArray();
        CreateMaskMap2DArray();
        splatInfoArray.clear();
    }
    const TerrainShaderID& ids = TerrainShaderID::Get();
    material.SetTexture(ids.SplatTexture2DArray, splatTexture2DArray);
    material.SetTexture(ids.NormalMap2DArray, normalMap2DArray);
    material.SetTexture(ids.MaskMap2DArray, maskMap2DArray);
    const std::vector<Engine::Vector4>& infos = GetSplatInfos();
    // Passes the vectors as one run of floats, four per vector. The block has the same length
    // whatever the number of splats, so front() is valid even for an empty list.
    material.MutableValues().SetFloats(ids.TerrainSplatInfoArray,
                                       std::span<const float>(&infos.front().x, infos.size() * 4),
                                       Engine::PropertySheet::Kind::VectorArray);
}

const std::vector<Engine::Vector4>& TerrainSplats::GetSplatInfos() {
    // An empty array means not built yet; ApplyForRendering and OnDestory clear it to force a
    // refill.
    if (!splatInfoArray.empty()) {
        return splatInfoArray;
    }
    splatInfoArray.assign(TerrainCore::MaxSplatCount * 3, Engine::Vector4(0.0f));
    const std::vector<SplatStructBufferItem> items = GetSplatStructBufferItemList();
    // Splats past MaxSplatCount are left out, and the slots of absent splats stay zero. Splat 2
    // fills vectors 6, 7 and 8.
    for (size_t j = 0; j < items.size() && j < TerrainCore::MaxSplatCount; ++j) {
        const SplatStructBufferItem& item = items[j];
        splatInfoArray[3 * j] = {static_cast<float>(item.normalMapIndex), static_cast<float>(item.maskMapIndex),
                                 item.hasNormalMap ? 1.0f : 0.0f, item.hasMaskMap ? 1.0f : 0.0f};
        splatInfoArray[3 * j + 1] = {item.normalScale, item.height, item.metallic, item.roughness};
        splatInfoArray[3 * j + 2] = item.splatUV;
    }
    return splatInfoArray;
}

std::vector<TerrainSplats::SplatStructBufferItem> TerrainSplats::GetSplatStructBufferItemList() const {
    std::vector<SplatStructBufferItem> items;
    items.reserve(splatItemList.size());
    int32_t normals = 0;
    int32_t masks = 0;
    for (const TerrainSplatItem& splat : splatItemList) {
        SplatStructBufferItem item;
        item.hasNormalMap = static_cast<bool>(splat.normalMap);
        item.hasMaskMap = static_cast<bool>(splat.maskMap);
        // Counts just the splats that have a normal map. With maps on splats 0 and 2 the indices
        // are 0, 0 and 1; splats 0 and 1 share index 0, and hasNormalMap tells them apart.
        item.normalMapIndex = item.hasNormalMap ? normals++ : 0;
        item.maskMapIndex = item.hasMaskMap ? masks++ : 0;
        item.normalScale = item.hasNormalMap ? splat.normalScale : 0.0f;
        item.height = splat.height;
        item.metallic = splat.metallic;
        item.roughness = splat.roughness;
        item.splatUV = splat.splatUV;
        items.push_back(item);
    }
    return items;
}

bool TerrainSplats::CreateSplatTexture2DArray() {
    DestroyArray(splatTexture2DArray);
    std::vector<Engine::Texture2D*> albedos;
    for (size_t e = 0; e < splatItemList.size(); ++e) {
        Engine::Texture2D* albedo = splatItemList[e].splatTexture.Get();
        // Element e must belong to splat e, so a missing albedo cannot be skipped without shifting
        // the later ones; the whole array is given up and stays null.
        if (!albedo) {
            Engine::Log::Error("[TerrainSplats] 第{}个Splat没有贴图", e);
            return false;
        }
        albedos.push_back(albedo);
    }
    if (albedos.empty()) {
        return false;
    }
    splatTexture2DArray = MakeArray(albedos, static_cast<int>(albedos.size()), "SplatTexture2DArray");
    return static_cast<bool>(splatTexture2DArray);
}

void TerrainSplats::CreateNormalMap2DArray() {
    DestroyArray(normalMap2DArray);
    std::vector<Engine::Texture2D*> maps;
    for (const TerrainSplatItem& splat : splatItemList) {
        // Splats without a map take no element, which matches the counting in
        // GetSplatStructBufferItemList.
        if (Engine::Texture2D* map = splat.normalMap.Get()) {
            maps.push_back(map);
        }
    }
    if (!maps.empty()) {
        normalMap2DArray = MakeArray(maps, static_cast<int>(maps.size()), "NormalMap2DArray");
    }
}

void TerrainSplats::CreateMaskMap2DArray() {
    DestroyArray(maskMap2DArray);
    std::vector<Engine::Texture2D*> maps;
    for (const TerrainSplatItem& splat : splatItemList) {
        if (Engine::Texture2D* map = splat.maskMap.Get()) {
            maps.push_back(map);
        }
    }
    if (!maps.empty()) {
        // One element per splat, as the shader indexes it; those past the listed masks stay blank.
        maskMap2DArray = MakeArray(maps, static_cast<int>(splatItemList.size()), "MaskMap2DArray");
    }
}

// Leaves isDirty as it is, so an object that is to render again afterwards needs the flag set, as
// the assignment operator does.
void TerrainSplats::OnDestory() {
    splatInfoArray.clear();
    DestroyArray(splatTexture2DArray);
    DestroyArray(normalMap2DArray);
    DestroyArray(maskMap2DArray);
}

}  // namespace SrpEngine::Terrain
