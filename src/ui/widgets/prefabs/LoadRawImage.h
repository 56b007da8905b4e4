#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class RawImage;
class Texture;
}  // namespace Engine

namespace Game {

/// A raw image whose texture the scripts load: it stays hidden until they hand it one. Its enabling, disabling and
/// destruction go to the scripts through the event dispatcher, which gives the textures back.
class LoadRawImage : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LoadRawImage>& type);

    /// Shows the texture in place of the old one; sizes the image to it and sets the aspect-ratio fitter's ratio
    /// when asked to.
    void SetTexture(const Engine::Ref<Engine::Texture>& texture);

    std::string BundleName;
    std::string AssetName;
    bool AutoFitNativeSize = false;
    bool AutoUpdateAspectRatio = false;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Engine::Ref<Engine::RawImage> rawImage;
};

}  // namespace Game
