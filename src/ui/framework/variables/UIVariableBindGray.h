#pragma once

#include <cstdint>

#include "ui/framework/variables/UIVariableBindBool.h"

namespace Corvane {

class UIGrayscale;

/// Sets the grey level of the `UIGrayscale` on its object by the result: `enabledGray` while true, `disabledGray`
/// while false (0 none, 255 full).
class UIVariableBindGray final : public UIVariableBindBool {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindGray>& type);

    int32_t enabledGray = 0;
    int32_t disabledGray = 255;

private:
    void OnValueChanged() override;

    Engine::Ref<UIGrayscale> grayscale;
};

}  // namespace Corvane
