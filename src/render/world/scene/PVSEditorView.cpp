/*
 * Redraws chosen renderers with a replacement material so that they stand out in the editor.
 * PVSEditorViewSetting names the feature class by a string, and the feature's Execute acts on a
 * single pass event, provided a material, a camera and a render context are all there.
 */
#include "render/world/scene/PVSEditorView.h"

#include "engine/graphics/Camera.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/targets/RenderPipelineUtil.h"

namespace SrpEngine {

namespace Feature {

PVSEditorViewFeature::PVSEditorViewFeature() : tagIdList{ShaderTagIds::Get().Forward} {}

void PVSEditorViewFeature::Execute(PassEvent passEvent, PipelineContext& context) {
    if (passEvent != PassEvent::AfterRenderingTransparents || !material || !context.camera || !context.context) {
        return;
    }
    Engine::DrawingSettings drawing =
        RenderPipelineUtil::CreateDrawingSettings(context, tagIdList, Engine::SortingCriteria::None);
    // Renderers are still picked by the Forward tag ids; the override then replaces their own
    // material with its pass 0.
    drawing.overrideMaterial = material;
    drawing.overrideMaterialPassIndex = 0;
    // A renderer has to pass both the camera's culling mask and the rendering layer mask; the
    // queue range excludes none.
    RenderPipelineUtil::DrawRenderers(context, drawing,
                                      RenderPipelineUtil::CreateFilteringSettings(
                                          context, Engine::RenderQueueRange::All(), context.camera->cullingMask,
                                          static_cast<uint32_t>(RenderingLayerMask::PVSEditorInVisible)));
}

}  // namespace Feature

namespace PVS {

void PVSEditorViewSetting::Describe(Engine::TypeBuilder<PVSEditorViewSetting>& type) {
    type.Named("SrpEngine.PVS.PVSEditorViewSetting").Base<SrpFeaturesComponent>();
}

}  // namespace PVS

}  // namespace SrpEngine
