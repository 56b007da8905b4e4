/*
 * Registers the stored fields of the LOD data types and answers two lookups on them: from an
 * object's LOD index to its mesh info, and from a screen size to a level of that mesh. GetMeshInfo
 * checks the data before handing out an info, so its result has an entry for each level
 * CalculateLodLevel can return.
 */
#include "render/world/scene/SceneLODsData.h"

#include <cmath>

#include "engine/base/Log.h"

namespace SrpEngine::LOD {

// Each member is tied to a literal name. Renaming the C++ member leaves that name unchanged, and a
// new member is not registered until it gets its own line here.
void SceneLODInfo::Describe(Engine::TypeBuilder<SceneLODInfo>& type) {
    type.Named("SrpEngine.LOD.SceneLODInfo");
    type.Stored<&SceneLODInfo::key>("key");
    type.Stored<&SceneLODInfo::level>("level");
    type.Stored<&SceneLODInfo::screenSize>("screenSize");
    type.Stored<&SceneLODInfo::bundleName>("bundleName");
    type.Stored<&SceneLODInfo::assetName>("assetName");
    type.Stored<&SceneLODInfo::subAssetName>("subAssetName");
}

void SceneMeshInfo::Describe(Engine::TypeBuilder<SceneMeshInfo>& type) {
    type.Named("SrpEngine.LOD.SceneMeshInfo");
    type.Stored<&SceneMeshInfo::key>("key");
    type.Stored<&SceneMeshInfo::orginalGuid>("orginalGuid");
    type.Stored<&SceneMeshInfo::orginalFileID>("orginalFileID");
    type.Stored<&SceneMeshInfo::lodCount>("lodCount");
    type.Stored<&SceneMeshInfo::cullScreenSize>("cullScreenSize");
    type.Stored<&SceneMeshInfo::lods>("lods");
}

void LightMapInfo::Describe(Engine::TypeBuilder<LightMapInfo>& type) {
    type.Named("SrpEngine.LOD.LightMapInfo");
    type.Stored<&LightMapInfo::level>("level");
    type.Stored<&LightMapInfo::lightMapIndex>("lightMapIndex");
    type.Stored<&LightMapInfo::lightmapScaleOffset>("lightmapScaleOffset");
}

void SceneLightMapInfo::Describe(Engine::TypeBuilder<SceneLightMapInfo>& type) {
    type.Named("SrpEngine.LOD.SceneLightMapInfo");
    type.Stored<&SceneLightMapInfo::lightMapInfos>("lightMapInfos");
}

void LightMapTexture::Describe(Engine::TypeBuilder<LightMapTexture>& type) {
    type.Named("SrpEngine.LOD.LightMapTexture");
    type.Stored<&LightMapTexture::lightmapColors>("lightmapColors");
}

void MaterialInfo::Describe(Engine::TypeBuilder<MaterialInfo>& type) {
    type.Named("SrpEngine.LOD.MaterialInfo");
    type.Stored<&MaterialInfo::originalMaterial>("originalMaterial");
    type.Stored<&MaterialInfo::lowMaterials>("lowMaterials");
}

void SceneLODsData::Describe(Engine::TypeBuilder<SceneLODsData>& type) {
    type.Named("SrpEngine.LOD.SceneLODsData").Base<Engine::SettingsAsset>();
    type.Stored<&SceneLODsData::keyList>("keyList");
    type.Stored<&SceneLODsData::meshInfos>("meshInfos");
    type.Stored<&SceneLODsData::indexMap>("indexMap");
    type.Stored<&SceneLODsData::lightMapInfos>("lightMapInfos");
    type.Stored<&SceneLODsData::lightMapTextures>("lightMapTextures");
    type.Stored<&SceneLODsData::materialInfos>("materialInfos");
}

int32_t SceneMeshInfo::CalculateLodLevel(float screenSize) const {
    // A NaN would fail every comparison below and end at the coarsest level, so it is caught here.
    // The empty test also keeps lods.size() - 1 from wrapping around.
    if (lodCount <= 0 || lods.empty() || std::isnan(screenSize)) {
        return 0;
    }
    // The levels are checked when the objects are gathered; a shorter list is read as far as it goes.
    const auto last = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(lodCount), lods.size() - 1));
    for (int32_t level = 0; level < last; ++level) {
        if (lods[static_cast<size_t>(level) + 1].screenSize <= screenSize) {
            return level;
        }
    }
    return lodCount;
}

// The pointer refers into meshInfos, so it holds only while that vector is not changed.
const SceneMeshInfo* SceneLODsData::GetMeshInfo(int32_t lodIndex) const {
    if (lodIndex < 0 || static_cast<size_t>(lodIndex) >= indexMap.size()) {
        Engine::Log::Error("[SceneLOD] {0}: LOD index {1} has no indexMap entry", Name(), lodIndex);
        return nullptr;
    }
    // Several objects can share an info: with an indexMap of 0, 1, 0, LOD indices 0 and 2 both
    // reach meshInfos[0].
    const int32_t infoIndex = indexMap[static_cast<size_t>(lodIndex)];
    if (infoIndex < 0 || static_cast<size_t>(infoIndex) >= meshInfos.size()) {
        Engine::Log::Error("[SceneLOD] {0}: indexMap[{1}] = {2} names no mesh info", Name(), lodIndex, infoIndex);
        return nullptr;
    }
    const SceneMeshInfo& info = meshInfos[static_cast<size_t>(infoIndex)];
    // Level 0 has an entry too, so a lodCount of 2 needs at least 3 lods.
    if (info.lodCount < 0 || info.lods.size() < static_cast<size_t>(info.lodCount) + 1) {
        Engine::Log::Error("[SceneLOD] {0}: meshInfos[{1}] has {2} lods for a lodCount of {3}", Name(), infoIndex,
                           info.lods.size(), info.lodCount);
        return nullptr;
    }
    return &info;
}

}  // namespace SrpEngine::LOD
