#pragma once

#include "engine/base/Jobs.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/modules/ModulesSetting.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "support/EngineTest.h"

namespace Testing {

/// A main camera at the origin looking along +z with a 90 degree view, the context of its frame, and the module
/// settings; `EndMainCamera` is the moment at which the bounds cullings run. Jobs run inside the call that schedules
/// them unless a test says otherwise.
class CullingHarness : public EngineTest {
protected:
    CullingHarness() {
        Engine::RegisterGraphicsTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        Engine::Service<Engine::Jobs>().runInline = true;
        auto object = Engine::GameObject::Create("camera");
        object->SetTag("MainCamera");
        camera = object->AddComponent<Engine::Camera>();
        camera->fieldOfView = 90.0f;
        settings = Engine::Create<SrpEngine::Modules::ModulesSetting>();
        context.modulesSetting = settings.Get();
        context.SetCamera(camera.Get());
        SrpEngine::Cameras::SetCameraCullingPosition({0, 0, 0}, true);
    }

    template <class Module>
    void EndMainCamera(Module& module, int times = 1) {
        for (int time = 0; time < times; ++time) {
            context.calcedFlag = SrpEngine::CameraCalcedFlag::None;
            module.Execute(SrpEngine::ProcessStep::CamerRenderEnd, context);
        }
    }

    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<SrpEngine::Modules::ModulesSetting> settings;
    SrpEngine::PipelineContext context{nullptr};
};

}  // namespace Testing
