/*
 * Drives an image from two independent variables, one for the sprite and one for the fill amount.
 * A sprite change goes through ChangeSprite, which records the wanted asset, asks the pool for it
 * and finishes in a callback. `spriteAsset` ties the two halves together: a completion is shown
 * only if its asset is still the wanted one. ApplyAutoDisable runs after each step that may have
 * changed the sprite.
 */
#include "ui/framework/variables/UIVariableBindImage.h"

#include "assets/pools/PrefabPool.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/image/ImageGraphic.h"

namespace Corvane {

void UIVariableBindImage::Describe(Engine::TypeBuilder<UIVariableBindImage>& type) {
    type.Named("Corvane.UIVariableBindImage").Base<UIVariableBind>();
    type.Stored<&UIVariableBindImage::spriteBind>("spriteBind");
    type.Stored<&UIVariableBindImage::fillAmountBind>("fillAmountBind");
    type.Stored<&UIVariableBindImage::autoFitNativeSize>("autoFitNativeSize").Scripted();
    type.Stored<&UIVariableBindImage::autoDisable>("autoDisable").Scripted();
    type.Method<&UIVariableBindImage::OnSpriteChanged>("OnSpriteChanged");
    type.Method<&UIVariableBindImage::OnFillAmountChanged>("OnFillAmountChanged");
    type.Method<&UIVariableBindImage::ChangeSprite>("ChangeSprite");
}

Engine::ImageGraphic* UIVariableBindImage::Image() {
    if (!image) {
        image = GetGameObject().GetComponent<Engine::ImageGraphic>();
    }
    return image.Get();
}

void UIVariableBindImage::OnCreate() {
    UIVariableBind::OnCreate();
    Image();
    // Needed even when no sprite variable is bound, since ChangeSprite is then not reached and an
    // image without a sprite would stay enabled.
    ApplyAutoDisable();
}

void UIVariableBindImage::BindVariables() {
    spriteVariable =
        Bind(spriteBind, [](UIVariableBind& self) { static_cast<UIVariableBindImage&>(self).OnSpriteChanged(); });
    // Shows the value the variable already holds; the subscription reports only later notices.
    OnSpriteChanged();
    fillAmountVariable = Bind(
        fillAmountBind, [](UIVariableBind& self) { static_cast<UIVariableBindImage&>(self).OnFillAmountChanged(); });
    OnFillAmountChanged();
}

void UIVariableBindImage::UnbindVariables() {
    spriteVariable.reset();
    fillAmountVariable.reset();
    UIVariableBind::UnbindVariables();
}

void UIVariableBindImage::OnSpriteChanged() {
    const std::shared_ptr<UIVariable> variable = spriteVariable.lock();
    if (variable && Image()) {
        ChangeSprite(variable->GetAsset());
    }
}

void UIVariableBindImage::OnFillAmountChanged() {
    const std::shared_ptr<UIVariable> variable = fillAmountVariable.lock();
    if (variable && Image()) {
        image->SetFillAmount(variable->GetFloat());
    }
}

void UIVariableBindImage::ChangeSprite(const AssetID& assetID) {
    // Compared with the asset last asked for, not the one on display, so a repeated notice during
    // a load does not start a second one.
    if (!assetID.Equals(spriteAsset)) {
        // Must precede Load, because the callback compares its asset with this field.
        spriteAsset = assetID;
        if (!assetID.IsEmpty()) {
            const Engine::Ref<UIVariableBindImage> self(this);
            SpritePool::Instance().Load(
                assetID,
                [self, assetID](Engine::Ref<Engine::Sprite> sprite) {
                    if (sprite) {
                        // The image's own sprite reference keeps it alive from here on.
                        SpritePool::Instance().Free(sprite, false);
                    }
                    if (!self || !self->image) {
                        return;
                    }
                    if (!sprite) {
                        Engine::Log::Error("Load sprite {} failed.", assetID.ToString());
                    }
                    // If A is asked for and then B, A's completion finds B here and leaves the
                    // image alone, whichever load ends first.
                    if (!assetID.Equals(self->spriteAsset)) {
                        return;
                    }
                    SpritePool::Instance().SetImageSprite(self->image, sprite);
                    if (sprite && self->autoFitNativeSize) {
                        self->image->SetNativeSize();
                    }
                    self->ApplyAutoDisable();
                },
                false);
            // The image keeps its present sprite while the load runs; the callback takes care of
            // ApplyAutoDisable.
            return;
        }
        if (Image()) {
            image->SetSprite(nullptr);
        }
    }
    ApplyAutoDisable();
}

void UIVariableBindImage::ApplyAutoDisable() {
    if (autoDisable && Image()) {
        image->SetEnabled(image->GetSprite() != nullptr);
    }
}

}  // namespace Corvane
