#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "ui/framework/effects/UIMaterialEffect.h"

namespace Corvane {

/// Greys its graphic through the shared effect material: owns the grey level of the key, and gives it back when it
/// goes.
class UIGrayscale final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIGrayscale>& type);

    int32_t GrayScale() const { return grayscale; }
    void SetGrayScale(int32_t value);

    /// Writes the grey level into the key of the material effect beside it, adding one when there is none.
    void Refresh();

private:
    void OnCreate() override { Refresh(); }
    void OnDestroy() override;

    /// 0 none, 255 full; only the low 8 bits count, so 300 greys as 44.
    int32_t grayscale = 0;
    Engine::Ref<UIMaterialEffect> materialEffect;
};

}  // namespace Corvane
