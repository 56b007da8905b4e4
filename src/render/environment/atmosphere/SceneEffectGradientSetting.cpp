/*
 * Moves the edge of a colour wave and publishes its distance, colours and centre as shader
 * globals. Enabling resets the distance, turns the shader keyword on and registers the feature;
 * disabling undoes the keyword and the registration. In between, each Execute works out a new
 * distance from the last one, the level time and the direction, and then records the globals. Once
 * the edge has reached MAX_DISTANCE, nothing more is published until the direction changes.
 */
#include "render/environment/atmosphere/SceneEffectGradientSetting.h"

#include <algorithm>

#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Shader.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"

namespace SrpEngine {

void SceneEffectGradientSetting::Describe(Engine::TypeBuilder<SceneEffectGradientSetting>& type) {
    type.Named("SrpEngine.SceneEffectGradientSetting").Base<Engine::Component>();
    type.Stored<&SceneEffectGradientSetting::grayScale>("grayScale");
    type.Stored<&SceneEffectGradientSetting::sceneColor>("sceneColor");
    type.Stored<&SceneEffectGradientSetting::edgeColor>("edgeColor");
    type.Stored<&SceneEffectGradientSetting::edgePow>("edgePow");
    type.Stored<&SceneEffectGradientSetting::edgeWidth>("edgeWidth");
    type.Stored<&SceneEffectGradientSetting::edgeMoveSpeed>("edgeMoveSpeed");
    type.Stored<&SceneEffectGradientSetting::isReverse>("isReverse");
    type.Stored<&SceneEffectGradientSetting::reverseSpeed>("reverseSpeed");
    type.Stored<&SceneEffectGradientSetting::reverseDistance>("reverseDistance");
    type.Stored<&SceneEffectGradientSetting::edgeMoveDistance>("edgeMoveDistance");
}

float SceneEffectGradientSetting::GetTime() {
    return Engine::Scenes::TimeSinceLevelLoad();
}

void SceneEffectGradientSetting::OnEnable() {
    sceneGradRangeDataID = Engine::PropertyId("_SceneGradRangeData");
    sceneGradEdgeColorID = Engine::PropertyId("_SceneGradEdgeColor");
    sceneGradColorID = Engine::PropertyId("_SceneGradColor");
    sceneGradCenterID = Engine::PropertyId("_SceneGradCenter");
    keywordID = Engine::PropertyId("ENABLE_SCENE_GRADIENT");
    startTime = GetTime();
    Engine::Shader::SetGlobalKeyword(keywordID, true);
    // Overrides the stored distance, so the wave starts at the component whenever it is enabled.
    edgeMoveDistance = 0.0f;
    Features::Instance().AddFeature(this, CameraTagFlag::MainCamera, PassEvent::BeforeEarlyDrawPass, true, this);
    // Makes the first Execute see no change of direction, so enabling with isReverse set does not
    // jump to reverseDistance.
    lastDir = isReverse;
}

void SceneEffectGradientSetting::OnDisable() {
    Engine::Shader::SetGlobalKeyword(keywordID, false);
    Features::Instance().RemoveFeature(this);
}

void SceneEffectGradientSetting::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    if (!context.context) {
        return;
    }
    const float now = GetTime();
    float distance = edgeMoveDistance;
    if (isReverse == lastDir) {
        // The globals keep their last published values from here on, including the centre.
        if (edgeMoveDistance >= MAX_DISTANCE) {
            return;
        }
        if (isReverse) {
            // Each frame covers a share of the remaining way, so the edge slows down as it nears
            // the centre. From 2000 with a speed of 1, a frame of 0.1 seconds gives t = 0.1 and a
            // distance of about 1800. The clamp keeps a long frame from overshooting.
            const float t = std::clamp((now - lastTime) * reverseSpeed, 0.0f, 1.0f);
            distance = std::max(0.0f, Engine::LerpUnclamped(edgeMoveDistance, 0.001f, t));
            lastTime = now;
        } else {
            const float since = now - startTime;
            // Adds to the distance reached so far. From 0 with a speed of 1, frames at 0.1 and 0.2
            // seconds give 0.01 and then 0.05.
            distance = edgeMoveDistance + since * since * edgeMoveSpeed;
        }
    } else {
        // A turn restarts the clock. Going forward again continues from the current distance,
        // while reversing jumps to reverseDistance, wherever the edge was.
        lastDir = isReverse;
        startTime = now;
        if (isReverse) {
            edgeMoveDistance = reverseDistance;
            lastTime = now;
            distance = reverseDistance;
        }
        if (distance >= MAX_DISTANCE) {
            return;
        }
    }
    edgeMoveDistance = distance;
    const auto cmd = Engine::CommandBufferPool::Get("SceneEffectGradient");
    cmd->SetGlobalVector(sceneGradEdgeColorID, edgeColor.ToVector());
    cmd->SetGlobalVector(sceneGradColorID, sceneColor.ToVector());
    // The order of the components is a contract with the scene shaders: distance, width, power,
    // grey scale.
    cmd->SetGlobalVector(sceneGradRangeDataID, {edgeMoveDistance, edgeWidth, edgePow, grayScale});
    cmd->SetGlobalVector(sceneGradCenterID, Engine::Vector4(GetTransform().Position(), 0.0f));
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

void SrpSceneEffectGradientSetting::Describe(Engine::TypeBuilder<SrpSceneEffectGradientSetting>& type) {
    type.Named("SrpEngine.SrpSceneEffectGradientSetting").Base<SrpFeaturesComponent>();
}

}  // namespace SrpEngine
