/*
 * Ties the fields of the cluster settings to their stored names and keeps the size limits of the
 * depth pre-pass in line with those of the colour pass. The nested structs describe themselves,
 * and the asset then takes them in as whole fields, so a new setting needs both a member and a row
 * in the matching Describe.
 */
#include "render/core/pipeline/ClusterSetting.h"

#include <algorithm>

namespace SrpEngine {

void ClusterSetting::SizeSetting::Describe(Engine::TypeBuilder<SizeSetting>& type) {
    type.Named("SrpEngine.ClusterSetting.SizeSetting");
    type.Stored<&SizeSetting::nearDistance>("nearDistance");
    type.Stored<&SizeSetting::nearSize>("nearSize");
    type.Stored<&SizeSetting::farDistance>("farDistance");
    type.Stored<&SizeSetting::farSize>("farSize");
}

void ClusterSetting::CullingSizeSetting::Describe(Engine::TypeBuilder<CullingSizeSetting>& type) {
    type.Named("SrpEngine.ClusterSetting.CullingSizeSetting");
    type.Stored<&CullingSizeSetting::useSizeCulling>("useSizeCulling");
    type.Stored<&CullingSizeSetting::sizeSetting>("sizeSetting");
}

void ClusterSetting::EarlyZSetting::Describe(Engine::TypeBuilder<EarlyZSetting>& type) {
    type.Named("SrpEngine.ClusterSetting.EarlyZSetting");
    type.Stored<&EarlyZSetting::useEarlyZ>("useEarlyZ");
    type.Stored<&EarlyZSetting::includeAlphaTest>("includeAlphaTest");
    type.Stored<&EarlyZSetting::useSizeCulling>("useSizeCulling");
    type.Stored<&EarlyZSetting::sizeSetting>("sizeSetting");
}

void ClusterSetting::Describe(Engine::TypeBuilder<ClusterSetting>& type) {
    type.Named("SrpEngine.ClusterSetting").Base<Engine::SettingsAsset>();
    type.Stored<&ClusterSetting::useCluster>("useCluster");
    type.Stored<&ClusterSetting::cullingShader>("cullingShader");
    type.Stored<&ClusterSetting::useTriangleCulling>("useTriangleCulling");
    type.Stored<&ClusterSetting::triangleCullingShader>("triangleCullingShader");
    type.Stored<&ClusterSetting::cullingSize>("cullingSize");
    type.Stored<&ClusterSetting::earlyZ>("earlyZ");
    type.Stored<&ClusterSetting::isDirty>("isDirty");
}

// The flag goes up before the early return, so the change is noted even when either pass has size
// culling off and the pre-pass limits stay untouched.
void ClusterSetting::MarkDirty() {
    isDirty = true;
    if (!cullingSize.useSizeCulling || !earlyZ.useSizeCulling) {
        return;
    }
    const SizeSetting& colour = cullingSize.sizeSetting;
    SizeSetting& depth = earlyZ.sizeSetting;
    depth.nearDistance = colour.nearDistance;
    // Taking the larger size means a repeated call changes nothing more. Colour sizes 25 and 50
    // against depth sizes 10 and 80 give depth 25 and 80. Lowering the colour sizes later does not
    // bring the depth sizes down again.
    depth.nearSize = std::max(depth.nearSize, colour.nearSize);
    depth.farDistance = colour.farDistance;
    depth.farSize = std::max(depth.farSize, colour.farSize);
}

}  // namespace SrpEngine
