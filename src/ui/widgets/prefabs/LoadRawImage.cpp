/*
 * Reports a raw image's enabling, disabling and destruction to the event dispatcher, and receives
 * the texture through SetTexture, which is registered for outside callers. The image is switched
 * off at creation, and within this code only SetTexture switches it on.
 */
#include "ui/widgets/prefabs/LoadRawImage.h"

#include "core/script/EventDispatcher.h"
#include "engine/graphics/Texture.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/layout/ContentSizeFitter.h"

namespace Game {

void LoadRawImage::Describe(Engine::TypeBuilder<LoadRawImage>& type) {
    type.Named("Game.LoadRawImage").Base<Engine::Component>();
    type.Stored<&LoadRawImage::BundleName>("BundleName").Scripted();
    type.Stored<&LoadRawImage::AssetName>("AssetName").Scripted();
    type.Stored<&LoadRawImage::AutoFitNativeSize>("AutoFitNativeSize").Scripted();
    type.Stored<&LoadRawImage::AutoUpdateAspectRatio>("AutoUpdateAspectRatio").Scripted();
    type.Method<&LoadRawImage::SetTexture>("SetTexture");
}

void LoadRawImage::OnCreate() {
    rawImage = GetGameObject().GetComponent<Engine::RawImage>();
    if (rawImage) {
        // Done at creation only: once SetTexture has run, disabling and enabling this component
        // does not hide the image again.
        rawImage->SetEnabled(false);
    }
}

void LoadRawImage::OnEnable() {
    if (const auto dispatcher = Corvane::EventDispatcher::Instance()) {
        dispatcher->OnLoadRawImageEnable(Engine::Ref<Engine::Component>(this));
    }
}

void LoadRawImage::OnDisable() {
    if (const auto dispatcher = Corvane::EventDispatcher::Instance()) {
        // With a dispatcher, the texture is left to its side to clear; the branch below drops it
        // here when there is nobody to tell.
        dispatcher->OnLoadRawImageDisable(Engine::Ref<Engine::Component>(this));
    } else if (rawImage) {
        rawImage->SetTexture(nullptr);
    }
}

void LoadRawImage::OnDestroy() {
    if (const auto dispatcher = Corvane::EventDispatcher::Instance()) {
        dispatcher->OnLoadRawImageDestroy(*this);
    } else if (rawImage) {
        rawImage->SetTexture(nullptr);
    }
}

void LoadRawImage::SetTexture(const Engine::Ref<Engine::Texture>& texture) {
    if (!rawImage) {
        return;
    }
    rawImage->SetTexture(nullptr);
    rawImage->SetTexture(texture);
    rawImage->SetEnabled(true);
    // Sizing comes after the assignment because the native size is that of the texture now shown.
    if (AutoFitNativeSize) {
        rawImage->SetNativeSize();
    }
    // The height test keeps the division defined, and the casts keep the fraction: 1920 by 1080
    // gives about 1.78. Without a texture the fitter keeps its earlier ratio.
    if (AutoUpdateAspectRatio && texture && texture->Height() > 0) {
        if (const auto fitter = GetGameObject().GetComponent<Engine::AspectRatioFitter>()) {
            fitter->SetAspectRatio(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
        }
    }
}

}  // namespace Game
