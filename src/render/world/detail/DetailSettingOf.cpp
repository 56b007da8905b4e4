#include "render/world/detail/DetailSettingOf.h"

#include "engine/base/Service.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/TerrainSetting.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"

namespace SrpEngine::Terrain {

namespace {

/// The settings of a new record, for a frame or a pipeline without terrain settings.
struct DefaultDetailSetting {
    DetailSetting setting;
};

}  // namespace

const DetailSetting& DetailSettingOf(const PipelineContext& context) {
    return context.terrainSetting ? context.terrainSetting->detail : Engine::Service<DefaultDetailSetting>().setting;
}

const DetailSetting& DetailSettingOf() {
    const WexRenderPipelineAsset* asset = WexRenderPipelineAsset::Active();
    if (asset && asset->terrainSetting) {
        return asset->terrainSetting->detail;
    }
    return Engine::Service<DefaultDetailSetting>().setting;
}

}  // namespace SrpEngine::Terrain
