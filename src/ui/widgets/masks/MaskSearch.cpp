/*
 * Walks from an element up through its parents and returns the first enabled mask of the requested
 * kind, or null when there is none.
 */
#include "ui/widgets/masks/MaskSearch.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/mask/Mask.h"
#include "engine/ui/mask/RectMask2D.h"

namespace Game {
namespace {

template <class T>
T* NearestEnabled(const Engine::Transform& element) {
    for (const Engine::Transform* at = &element; at; at = at->Parent()) {
        for (Engine::Component* component : at->GetGameObject().Components()) {
            // The cast also accepts subclasses, so a UIRectMask2DEx counts as a RectMask2D. A
            // disabled mask is passed over and the search goes on, first among the object's other
            // components and then in its parent.
            if (auto* found = dynamic_cast<T*>(component); found && component->IsActiveAndEnabled()) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

Engine::RectMask2D* RectMaskAbove(const Engine::Transform& element) {
    return NearestEnabled<Engine::RectMask2D>(element);
}

Engine::Mask* StencilMaskAbove(const Engine::Transform& element) {
    return NearestEnabled<Engine::Mask>(element);
}

}  // namespace Game
