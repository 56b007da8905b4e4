#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class RawImage;
class Texture2D;
}  // namespace Engine

namespace Corvane {

/// Shows a picture from a web address (http or https) or a file (a path, or a file:// address) in the raw image of
/// its object. Only the latest address can change the picture; the textures it made go when they are replaced.
class LoadRawImageURL final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LoadRawImageURL>& type);

    const std::string& URL() const { return url; }
    /// A different, non-empty address is loaded at once; an empty one keeps the picture.
    void SetURL(const std::string& value);
    void ChangeURL(const std::string& address);

    std::string url;
    bool autoFitNativeSize = false;
    bool autoUpdateAspectRatio = false;
    bool autoDisable = true;  ///< Keeps the raw image enabled exactly while it shows a picture.

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

    void ChangeURLNetwork(const std::string& address);
    /// Shows a decoded picture, or none.
    void Show(const Engine::Ref<Engine::Texture2D>& texture);
    /// Decodes an image file's bytes, clamped at its edges or with the default wrap; null when they are no image.
    Engine::Ref<Engine::Texture2D> Decode(const std::vector<uint8_t>& bytes, bool clamp) const;

    Engine::Ref<Engine::RawImage> rawImage;
    Engine::Ref<Engine::Texture2D> made;  ///< The texture shown that this component made.
};

}  // namespace Corvane
