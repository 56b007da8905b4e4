/*
 * Sets an element's local rotation once, at start, from its world position, and registers a second
 * type without behaviour.
 */
#include "ui/widgets/placement/UIChangeRotation.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Game {

void UIChangeRotation::Describe(Engine::TypeBuilder<UIChangeRotation>& type) {
    type.Named("UIChangeRotation").Base<Engine::Component>();
}

void UIChangeRotation::OnStart() {
    Engine::Transform& transform = GetTransform();
    // World x 90 gives 45 degrees and -90 gives -45; moving the element later does not change the
    // angle.
    transform.SetLocalRotation(Engine::FromEuler({0.0f, transform.Position().x * kDegreesPerUnit, 0.0f}));
}

void UIReAdjustLocalPosToInt::Describe(Engine::TypeBuilder<UIReAdjustLocalPosToInt>& type) {
    type.Named("UIReAdjustLocalPosToInt").Base<Engine::Component>();
}

}  // namespace Game
