/*
 * Shows textures on a raw image, either from the texture pool by asset variable or through a URL
 * loader by string variable. The pool variant defers its work: binding only sets `isDirty`, and
 * OnUpdate then compares the variable's asset with `textureAsset` and calls ChangeSprite. Each
 * texture that a load delivers is a use that must go back to the pool once, and `texture` holds
 * the one on display. The URL variant hands the string on at once and holds no texture.
 */
#include "ui/framework/variables/UIVariableBindRawImage.h"

#include "assets/pools/PrefabPool.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/RawImage.h"
#include "ui/framework/widgets/LoadRawImageURL.h"

namespace Corvane {

void UIVariableBindRawImage::Describe(Engine::TypeBuilder<UIVariableBindRawImage>& type) {
    type.Named("Corvane.UIVariableBindRawImage").Base<UIVariableBind>();
    type.Stored<&UIVariableBindRawImage::textureBind>("textureBind");
    type.Stored<&UIVariableBindRawImage::autoFitNativeSize>("autoFitNativeSize").Scripted();
    type.Stored<&UIVariableBindRawImage::isSync>("isSync").Scripted();
    type.Stored<&UIVariableBindRawImage::isRealtimeUnload>("isRealtimeUnload").Scripted();
    type.Method<&UIVariableBindRawImage::OnTextureChanged>("OnTextureChanged");
    type.Method<&UIVariableBindRawImage::ChangeSprite>("ChangeSprite");
}

void UIVariableBindRawImage::OnCreate() {
    UIVariableBind::OnCreate();
    rawImage = GetGameObject().GetComponent<Engine::RawImage>();
    if (rawImage) {
        // Hidden until a load for the wanted asset completes. Binding in the base call above loads
        // nothing yet, so this cannot undo the enabling in the callback.
        rawImage->SetEnabled(false);
    }
}

void UIVariableBindRawImage::BindVariables() {
    textureVariable =
        Bind(textureBind, [](UIVariableBind& self) { static_cast<UIVariableBindRawImage&>(self).OnTextureChanged(); });
    isDirty = true;
}

void UIVariableBindRawImage::UnbindVariables() {
    FreeHeld();
    textureVariable.reset();
    UIVariableBind::UnbindVariables();
}

void UIVariableBindRawImage::FreeHeld() {
    if (texture) {
        TexturePool::Instance().Free(texture, isRealtimeUnload);
    }
    // Cleared so that a second call, as when unbinding follows an empty asset, does not return the
    // same use twice.
    texture = nullptr;
}

void UIVariableBindRawImage::OnUpdate() {
    if (!isDirty) {
        return;
    }
    isDirty = false;
    if (const std::shared_ptr<UIVariable> variable = textureVariable.lock()) {
        if (!variable->GetAsset().Equals(textureAsset)) {
            ChangeSprite(variable->GetAsset());
        }
    }
}

void UIVariableBindRawImage::ChangeSprite(const AssetID& assetID) {
    if (assetID.Equals(textureAsset)) {
        return;
    }
    FreeHeld();
    // Recorded before Load, because the callback decides by this field whether its texture is
    // still wanted.
    textureAsset = assetID;
    if (assetID.IsEmpty()) {
        if (rawImage) {
            rawImage->SetTexture(nullptr);
        }
        return;
    }
    const Engine::Ref<UIVariableBindRawImage> self(this);
    TexturePool::Instance().Load(
        assetID,
        [self, assetID](Engine::Ref<Engine::Texture> loaded) {
            if (!self || !self->rawImage) {
                if (loaded) {
                    // The texture has no taker, so its use goes straight back. With the bind gone
                    // its flag cannot be read, and false is passed.
                    TexturePool::Instance().Free(loaded, self && self->isRealtimeUnload);
                }
                return;
            }
            if (!loaded) {
                Engine::Log::Error("Load texture {} failed.", assetID.ToString());
            }
            // Ask for A, B and then A again: B's completion is turned away and its use returned,
            // while both completions of A pass.
            if (!assetID.Equals(self->textureAsset)) {
                if (loaded) {
                    TexturePool::Instance().Free(loaded, self->isRealtimeUnload);
                }
                return;
            }
            // The same asset asked for again while its first load was in flight completes twice: the use held
            // from the first completion goes back before the second is taken.
            self->FreeHeld();
            self->texture = loaded;
            self->rawImage->SetTexture(loaded);
            self->rawImage->SetEnabled(true);
            if (loaded && self->autoFitNativeSize) {
                self->rawImage->SetNativeSize();
            }
        },
        isSync);
}

void UIVariableBindRawImageURL::Describe(Engine::TypeBuilder<UIVariableBindRawImageURL>& type) {
    type.Named("Corvane.UIVariableBindRawImageURL").Base<UIVariableBind>();
    type.Stored<&UIVariableBindRawImageURL::urlBind>("urlBind");
    type.Method<&UIVariableBindRawImageURL::OnURLChanged>("OnURLChanged");
}

void UIVariableBindRawImageURL::BindVariables() {
    urlVariable =
        Bind(urlBind, [](UIVariableBind& self) { static_cast<UIVariableBindRawImageURL&>(self).OnURLChanged(); });
    OnURLChanged();
}

void UIVariableBindRawImageURL::UnbindVariables() {
    urlVariable.reset();
    UIVariableBind::UnbindVariables();
}

void UIVariableBindRawImageURL::OnURLChanged() {
    const std::shared_ptr<UIVariable> variable = urlVariable.lock();
    // Both the variable and the loader are required; the loader is looked up each time, so it may
    // be added after binding.
    const auto loader = GetGameObject().GetComponent<LoadRawImageURL>();
    if (!variable || !loader) {
        return;
    }
    try {
        // A null string is passed on as an empty one. An exception from the loader is logged with
        // the object's name and goes no further, so it reaches neither the binding nor whoever
        // raised the event.
        loader->SetURL(variable->GetString().value_or(""));
    } catch (const std::exception& error) {
        Engine::Log::Error("{}: {}", GetGameObject().Name(), error.what());
    }
}

}  // namespace Corvane
