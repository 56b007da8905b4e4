/*
 * Pushes global shader constants at two stages of a frame. At MonitorRenderBegin it writes the
 * colours taken from the render settings, and at CamerRender the values that depend on the current
 * camera, so each camera's values replace those of the one before. Other steps leave the globals
 * untouched.
 */
#include "render/core/targets/ShaderConstants.h"

#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/PipelineContext.h"

namespace SrpEngine {

// The property ids are looked up once here, so Execute sets each value by number.
ShaderConstants::ShaderConstants()
    : glossyEnvironmentColor(Engine::PropertyId("_GlossyEnvironmentColor")),
      subtractiveShadowColor(Engine::PropertyId("_SubtractiveShadowColor")),
      worldSpaceCameraPos(Engine::PropertyId("_WorldSpaceCameraPos")),
      screenParams(Engine::PropertyId("_ScreenParams")) {}

void ShaderConstants::Execute(ProcessStep processStep, PipelineContext& context) {
    Engine::PropertySheet& globals = Engine::Shader::Globals();
    if (processStep == ProcessStep::MonitorRenderBegin) {
        const Engine::RenderSettings& settings = Engine::Service<Engine::RenderSettings>();
        // The constant band of each colour channel; colours are kept in one space, so no conversion follows.
        const auto& sh = settings.ambientProbe.coefficients;
        const Engine::Vector4 ambient(sh[0], sh[9], sh[18], 1.0f);
        globals.SetVector(glossyEnvironmentColor, ambient * settings.reflectionIntensity);
        globals.SetVector(subtractiveShadowColor, settings.subtractiveShadowColor.ToVector());
        return;
    }
    if (processStep != ProcessStep::CamerRender || !context.camera) {
        return;
    }
    const Engine::Camera& camera = *context.camera;
    globals.SetVector(worldSpaceCameraPos, Engine::Vector4(camera.GetTransform().Position(), 0.0f));
    const Engine::Rect pixels = camera.PixelRect();
    const float width = pixels.width;
    const float height = pixels.height;
    // The last two are one plus the size of a pixel, so a shader gets that size by subtracting 1:
    // a width of 800 gives 1.00125, and 0.00125 is 1/800.
    globals.SetVector(screenParams, Engine::Vector4(width, height, 1.0f + 1.0f / width, 1.0f + 1.0f / height));
}

}  // namespace SrpEngine
