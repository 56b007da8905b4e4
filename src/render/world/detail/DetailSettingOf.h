#pragma once

#include "render/core/pipeline/DetailSetting.h"

namespace SrpEngine {
class PipelineContext;
}

namespace SrpEngine::Terrain {

/// The detail settings of the frame: those of the pipeline asset's terrain settings, or the defaults.
const DetailSetting& DetailSettingOf(const PipelineContext& context);
/// Outside a frame: those of the active pipeline asset, or the defaults.
const DetailSetting& DetailSettingOf();

}  // namespace SrpEngine::Terrain
