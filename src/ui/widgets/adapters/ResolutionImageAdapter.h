#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class RawImage;
class RectTransform;
}  // namespace Engine

namespace Game {

/// Scales a full-screen raw image, a background picture, so that it fills its parent rectangle: enlarging each
/// axis as needed, or uniformly to cover it.
class ResolutionImageAdapter : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ResolutionImageAdapter>& type);

    Engine::Ref<Engine::RawImage> rawimage;
    bool is_limit_scale = false;       ///< Scale uniformly so the image covers the parent.
    bool is_use_prefab_pivot = false;  ///< Keep the image's anchors and pivot as authored.
    bool is_not_change_width = false;
    bool is_not_change_hight = false;
    Engine::Ref<Engine::RectTransform> image_size;   ///< The image's rectangle; the raw image's own when unset.
    Engine::Ref<Engine::RectTransform> parent_size;  ///< The rectangle to fill; this object's own when unset.

protected:
    void OnStart() override;
    void OnUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace Game
