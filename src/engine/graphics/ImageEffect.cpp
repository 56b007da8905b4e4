/*
 * Collects a camera's active image effects by walking the components of its object and keeping
 * those that cast to ImageEffect.
 */
#include "engine/graphics/ImageEffect.h"

#include "engine/graphics/Camera.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void ImageEffect::Describe(TypeBuilder<ImageEffect>& type) {
    type.Named("Engine.ImageEffect").Base<Component>();
}

void ImageEffect::OfCamera(const Camera& camera, std::vector<ImageEffect*>& effects) {
    // The caller's vector is emptied first, so it can be reused between calls; its pointers are
    // non-owning.
    effects.clear();
    for (Component* component : camera.GetGameObject().Components()) {
        auto* effect = dynamic_cast<ImageEffect*>(component);
        if (effect != nullptr && effect->IsActiveAndEnabled()) {
            effects.push_back(effect);
        }
    }
}

}  // namespace Engine
