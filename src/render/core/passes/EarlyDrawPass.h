#pragma once

#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine {

/// The step that binds a camera's targets: its own, or the intermediates when this or any later camera of the
/// frame needs them. The forward renderer pops what it pushed once the camera's steps are done.
class EarlyDrawPass final : public IExecute {
public:
    void Execute(ProcessStep processStep, PipelineContext& context) override;
    void OnCameraRenderExecuteComplete(PipelineContext& context);
};

}  // namespace SrpEngine
