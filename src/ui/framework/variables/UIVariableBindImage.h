#pragma once

#include <memory>
#include <string>

#include "core/content/AssetID.h"
#include "ui/framework/variables/UIVariableBind.h"

namespace Engine {
class ImageGraphic;
}

namespace Corvane {

/// Shows the sprite that an asset variable names on the image of its object, loaded through the sprite pool, and
/// sets the image's fill amount from a float variable. Only the latest asset asked for is shown.
class UIVariableBindImage final : public UIVariableBind {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindImage>& type);

    void OnSpriteChanged();
    void OnFillAmountChanged();
    /// Loads the sprite of another asset; an empty one clears the image.
    void ChangeSprite(const AssetID& assetID);

    std::string spriteBind;
    std::string fillAmountBind;
    bool autoFitNativeSize = false;
    bool autoDisable = true;  ///< Keeps the image enabled exactly while it has a sprite.

private:
    void OnCreate() override;
    void BindVariables() override;
    void UnbindVariables() override;
    void ApplyAutoDisable();
    Engine::ImageGraphic* Image();

    std::weak_ptr<UIVariable> spriteVariable;
    std::weak_ptr<UIVariable> fillAmountVariable;
    AssetID spriteAsset;
    Engine::Ref<Engine::ImageGraphic> image;
};

}  // namespace Corvane
