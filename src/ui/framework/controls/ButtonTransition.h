#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace Corvane {

class ButtonEx;
class UIGrayscale;

/// Greys a button by its state through a `UIGrayscale`: each state has its grey level (0 none, 255 full).
class ButtonTransition final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ButtonTransition>& type);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Apply(int32_t gray) const;

    Engine::Ref<UIGrayscale> gryascale;
    int32_t normalGray = 255;
    int32_t highlightedGray = 255;
    int32_t pressedGray = 255;
    int32_t disabledGray = 0;
    Engine::Ref<ButtonEx> button;
    Engine::EventHandle toNormal;
    Engine::EventHandle toHighlighted;
    Engine::EventHandle toPressed;
    Engine::EventHandle toDisabled;
};

}  // namespace Corvane
