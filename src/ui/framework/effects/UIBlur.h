#pragma once

#include "engine/scene/Component.h"
#include "ui/framework/effects/UIMaterialEffect.h"

namespace Corvane {

/// Blurs its graphic through the shared effect material: owns the blur distance of the key.
class UIBlur final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIBlur>& type);

    float Blur() const { return blur; }
    void SetBlur(float value);

    /// Writes the blur into the key of the material effect beside it, adding one when there is none.
    void Refresh();

private:
    void OnCreate() override { Refresh(); }

    /// Truncated to whole texels; only the low 8 bits count, so 300 blurs by 44.
    float blur = 0.0f;
    Engine::Ref<UIMaterialEffect> materialEffect;
};

}  // namespace Corvane
