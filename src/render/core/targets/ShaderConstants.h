#pragma once

#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine {

/// The step that sets the global shader constants: the ambient and subtractive-shadow colours once a frame, the
/// camera's position and screen size for each camera.
class ShaderConstants final : public IExecute {
public:
    ShaderConstants();

    void Execute(ProcessStep processStep, PipelineContext& context) override;

private:
    int glossyEnvironmentColor;
    int subtractiveShadowColor;
    int worldSpaceCameraPos;
    int screenParams;
};

}  // namespace SrpEngine
