#pragma once

#include <memory>
#include <string>

#include "core/content/AssetID.h"
#include "ui/framework/variables/UIVariableBind.h"

namespace Engine {
class RawImage;
class Texture;
}  // namespace Engine

namespace Corvane {

/// Shows the texture that an asset variable names on the raw image of its object, loaded through the texture
/// pool once a frame at most, and holds one use of the texture it shows. The raw image stays hidden until a
/// texture arrives.
class UIVariableBindRawImage final : public UIVariableBind {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindRawImage>& type);

    void OnTextureChanged() { isDirty = true; }
    /// Loads another asset; an empty one clears the raw image.
    void ChangeSprite(const AssetID& assetID);

    std::string textureBind;
    bool autoFitNativeSize = false;
    bool isSync = false;
    bool isRealtimeUnload = false;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void BindVariables() override;
    void UnbindVariables() override;
    /// Gives the held texture's use back.
    void FreeHeld();

    std::weak_ptr<UIVariable> textureVariable;
    Engine::Ref<Engine::Texture> texture;
    AssetID textureAsset;
    bool isDirty = false;
    Engine::Ref<Engine::RawImage> rawImage;
};

/// Sets the address of the remote picture on its object from a string variable.
class UIVariableBindRawImageURL final : public UIVariableBind {
public:
    static void Describe(Engine::TypeBuilder<UIVariableBindRawImageURL>& type);

    void OnURLChanged();

    std::string urlBind;

private:
    void BindVariables() override;
    void UnbindVariables() override;

    std::weak_ptr<UIVariable> urlVariable;
};

}  // namespace Corvane
