#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/image/Sprite.h"

namespace Engine {
class ImageGraphic;
class Toggle;
}  // namespace Engine

namespace Corvane {

/// Shows `toggledSprite` on an image while the toggle on its object is on, and the image's first sprite while off.
class ToggleSprite final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ToggleSprite>& type);

private:
    void OnCreate() override;
    void Apply() const;

    Engine::Ref<Engine::ImageGraphic> image;
    Engine::Ref<Engine::Sprite> toggledSprite;
    Engine::Ref<Engine::Sprite> origin;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Subscription listening;
};

/// As ToggleSprite, on the image of the toggle's target graphic; without a toggle on its object it does nothing.
class UIToggleSprite final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIToggleSprite>& type);

private:
    void OnCreate() override;
    void Apply() const;

    Engine::Ref<Engine::Sprite> toggledSprite;
    Engine::Ref<Engine::ImageGraphic> image;
    Engine::Ref<Engine::Sprite> origin;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Subscription listening;
};

}  // namespace Corvane
