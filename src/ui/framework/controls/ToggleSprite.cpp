/*
 * Swaps an image's sprite with a toggle's state. Both components keep the image's starting sprite
 * in `origin` during OnCreate, then pass it with their toggled sprite to the shared Show, at
 * creation and on a toggle change. They differ in where the image comes from: a stored field in
 * one, the toggle's target graphic in the other.
 */
#include "ui/framework/controls/ToggleSprite.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/image/ImageGraphic.h"

namespace Corvane {
namespace {

// Does nothing without an image or a toggle, so the Apply methods need no checks of their own.
void Show(Engine::ImageGraphic* image, const Engine::Toggle* toggle, const Engine::Ref<Engine::Sprite>& on,
          const Engine::Ref<Engine::Sprite>& off) {
    if (image && toggle) {
        image->SetSprite(toggle->IsOn() ? on : off);
    }
}

}  // namespace

void ToggleSprite::Describe(Engine::TypeBuilder<ToggleSprite>& type) {
    type.Named("Corvane.ToggleSprite").Base<Engine::Component>();
    type.Stored<&ToggleSprite::image>("image");
    type.Stored<&ToggleSprite::toggledSprite>("toggledSprite");
}

void ToggleSprite::OnCreate() {
    toggle = GetGameObject().GetComponent<Engine::Toggle>();
    if (!Engine::Log::Assert(static_cast<bool>(toggle), "ToggleSprite needs a toggle on its object")) {
        return;
    }
    // Must come before Apply: with the toggle already on, the image would by then hold
    // toggledSprite and the off sprite would be lost.
    if (image) {
        origin = Engine::Ref<Engine::Sprite>(image->GetSprite());
    }
    Apply();
    listening = toggle->onValueChanged.Add([this](bool) { Apply(); });
}

void ToggleSprite::Apply() const {
    Show(image.Get(), toggle.Get(), toggledSprite, origin);
}

void UIToggleSprite::Describe(Engine::TypeBuilder<UIToggleSprite>& type) {
    type.Named("Corvane.UIToggleSprite").Base<Engine::Component>();
    type.Stored<&UIToggleSprite::toggledSprite>("toggledSprite");
}

void UIToggleSprite::OnCreate() {
    toggle = GetGameObject().GetComponent<Engine::Toggle>();
    if (!toggle) {
        return;
    }
    // The target's object may carry no ImageGraphic; image then stays empty and Show skips it.
    if (Engine::Graphic* target = toggle->TargetGraphic()) {
        image = target->GetGameObject().GetComponent<Engine::ImageGraphic>();
    }
    if (image) {
        origin = Engine::Ref<Engine::Sprite>(image->GetSprite());
    }
    Apply();
    listening = toggle->onValueChanged.Add([this](bool) { Apply(); });
}

void UIToggleSprite::Apply() const {
    Show(image.Get(), toggle.Get(), toggledSprite, origin);
}

}  // namespace Corvane
