#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "render/core/modules/ShaderWarmup.h"
#include "render/core/modules/TextWarmup.h"

namespace Game {

/// Warms up on the scripts' request what would stall a later frame: the shader variants of a bundle's collections,
/// one collection a frame, then chosen texts, a share of a frame at a time. It reports progress and completion, and
/// removes itself when done. It lives on the application root's object.
class WarmupMgr final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<WarmupMgr>& type);

    using ProgressCallback = std::function<void(float)>;
    using CompleteCallback = std::function<void()>;

    /// The live one, added to the application root's object when there is none.
    static Engine::Ref<WarmupMgr> Instance();

    void Initilize(ProgressCallback progressCB, CompleteCallback completeCB);
    /// Once per component.
    void WarmupShader(const Engine::Ref<Engine::AssetBundle>& bundle);
    /// Once per component.
    void WarmupText(const Engine::Ref<TextWarmupSetting>& setting);
    void StartWarmUp();
    Engine::Routine CoWarmup();

    SrpEngine::TextWarmup* Text() { return textWarmup.get(); }

private:
    void OnDestroy() override;

    std::unique_ptr<SrpEngine::Rendering::ShaderWarmup> shaderWarmup;
    std::unique_ptr<SrpEngine::TextWarmup> textWarmup;
    ProgressCallback progressCB;
    CompleteCallback completeCB;
};

}  // namespace Game
