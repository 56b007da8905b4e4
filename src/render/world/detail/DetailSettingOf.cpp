#include "render/world/detail/DetailSettingOf.h"

#include "engine/base/Service.h"
#include "render/core/pipeline/PipelineContext.h"

namespace SrpEngine::Terrain {

const DetailSetting& DetailSettingOf(const PipelineContext& /*context*/) {
    return Engine::Service<DetailSetting>();
}

const DetailSetting& DetailSettingOf() {
    return Engine::Service<DetailSetting>();
}

}  // namespace SrpEngine::Terrain
