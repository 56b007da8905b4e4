#pragma once

#include "engine/ui/image/Sprite.h"
#include "ui/framework/variables/UIVariableBindBool.h"

namespace Engine {
class ImageGraphic;
}

namespace Corvane {

/// Shows `on` on the image of its object while the result is true, `off` while it is false.
class UIVariableBindImageBool final : public UIVariableBindBool {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindImageBool>& type);

    Engine::Ref<Engine::Sprite> on;
    Engine::Ref<Engine::Sprite> off;

private:
    void OnValueChanged() override;

    Engine::Ref<Engine::ImageGraphic> image;
};

/// Lets the control on its object be used while the result is true.
class UIVariableBindInteractable final : public UIVariableBindBool {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindInteractable>& type);

private:
    void OnValueChanged() override;
};

/// Turns the toggle on its object on while the result is true.
class UIVariableBindToggle final : public UIVariableBindBool {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindToggle>& type);

private:
    void OnValueChanged() override;
};

}  // namespace Corvane
