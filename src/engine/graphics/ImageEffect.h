#pragma once

#include <vector>

#include "engine/graphics/RenderTexture.h"
#include "engine/scene/Component.h"

namespace Engine {

class Camera;

/// A component on a camera's object that reworks the camera's picture once it is drawn: the pipeline hands each
/// enabled one, in component order, the picture so far and a target for its result.
class ImageEffect : public Component {
public:
    static void Describe(TypeBuilder<ImageEffect>& type);

    /// Must write every pixel of `destination`.
    virtual void OnRenderImage(const Ref<RenderTexture>& source, const Ref<RenderTexture>& destination) = 0;

    /// The enabled image effects on the camera's object, in component order, into `effects`.
    static void OfCamera(const Camera& camera, std::vector<ImageEffect*>& effects);
};

}  // namespace Engine
