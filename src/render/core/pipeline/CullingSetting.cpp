/*
 * Ties the Hi-Z, screen-size and frustum switches to their stored names; the two nested structs
 * are described first and then stored as whole fields of the asset.
 */
#include "render/core/pipeline/CullingSetting.h"

namespace SrpEngine {

// The registered name is a plain string and differs from the C++ scope: it reads
// SrpEngine.Culling.HizSetting, while the struct sits inside CullingSetting. Moving or renaming
// the struct leaves the registered name as it is.
void CullingSetting::HizSetting::Describe(Engine::TypeBuilder<HizSetting>& type) {
    type.Named("SrpEngine.Culling.HizSetting");
    type.Stored<&HizSetting::useHiz>("useHiz");
    type.Stored<&HizSetting::isGPUDriven>("isGPUDriven");
    type.Stored<&HizSetting::genHizMipmapCS>("genHizMipmapCS");
    type.Stored<&HizSetting::genHizMipmap>("genHizMipmap");
    type.Stored<&HizSetting::hizResolution>("hizResolution");
    type.Stored<&HizSetting::maxMipmapCount>("maxMipmapCount");
}

void CullingSetting::SizeSetting::Describe(Engine::TypeBuilder<SizeSetting>& type) {
    type.Named("SrpEngine.Culling.SizeSetting");
    type.Stored<&SizeSetting::useSize>("useSize");
    type.Stored<&SizeSetting::cullingNear>("cullingNear");
    type.Stored<&SizeSetting::screenSizeCulling>("screenSizeCulling");
}

void CullingSetting::Describe(Engine::TypeBuilder<CullingSetting>& type) {
    type.Named("SrpEngine.Culling.CullingSetting").Base<Engine::SettingsAsset>();
    type.Stored<&CullingSetting::hiz>("hiz");
    type.Stored<&CullingSetting::sizeCulling>("sizeCulling");
    type.Stored<&CullingSetting::useFrustum>("useFrustum");
}

}  // namespace SrpEngine
