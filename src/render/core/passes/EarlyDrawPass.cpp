/*
 * Gives each camera its render target before anything else draws, then takes it away again.
 * Execute runs the features of its pass event and pushes either the shared intermediates or the
 * camera's own target; the completion call pops that entry, so the two must pair up per camera.
 */
#include "render/core/passes/EarlyDrawPass.h"

#include "engine/graphics/Camera.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/targets/RenderTarget.h"

namespace SrpEngine {

void EarlyDrawPass::Execute(ProcessStep processStep, PipelineContext& context) {
    if (processStep != ProcessStep::CamerRender || !context.camera) {
        return;
    }
    Features::Instance().Execute(PassEvent::BeforeEarlyDrawPass, context);
    RenderTarget* targets = RenderTarget::Instance();
    if (!targets) {
        return;
    }
    if (HasAny(context.camerasAttributeFlag, AttributeFlag::Intermediate)) {
        targets->PushIntermediate(context);
    } else {
        targets->PushCamera(context, *context.camera);
    }
}

void EarlyDrawPass::OnCameraRenderExecuteComplete(PipelineContext& context) {
    // Execute may have returned before pushing; an empty stack is left alone.
    if (RenderTarget* targets = RenderTarget::Instance(); targets && targets->StackDepth() > 0) {
        targets->Pop(context, false);
    }
}

}  // namespace SrpEngine
