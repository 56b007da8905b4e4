/*
 * Applies bulk operations to a component's parameters through the pointers that its constructor
 * registered. Blending and copying pair the two lists by index, up to the shorter one, and each
 * parameter downcasts its partner without a check, so both components must be of the same derived
 * type.
 */
#include "engine/graphics/volume/VolumeComponent.h"

#include "engine/object/TypeBuilder.h"

namespace Engine {

void VolumeComponent::Describe(TypeBuilder<VolumeComponent>& type) {
    type.Named("Engine.VolumeComponent").Base<Asset>();
    type.Stored<&VolumeComponent::active>("active").Scripted();
    type.Method<&VolumeComponent::SetAllOverridesTo>("SetAllOverridesTo");
    type.Method<&VolumeComponent::IsActive>("IsActive");
}

void VolumeComponent::SetAllOverridesTo(bool state) {
    for (VolumeParameter* parameter : parameters) {
        parameter->overrideState = state;
    }
}

void VolumeComponent::OnLoaded() {
    for (VolumeParameter* parameter : parameters) {
        parameter->KeepInRange();
    }
}

void VolumeComponent::BlendFrom(const VolumeComponent& from, float weight) {
    const size_t count = std::min(parameters.size(), from.parameters.size());
    for (size_t index = 0; index < count; ++index) {
        // A parameter without an override leaves the target alone. At weight 0.25 an overridden 6
        // moves a float of 2 to 3.
        if (from.parameters[index]->overrideState) {
            parameters[index]->BlendTowards(*from.parameters[index], weight);
        }
    }
}

void VolumeComponent::CopyFrom(const VolumeComponent& from) {
    active = from.active;
    const size_t count = std::min(parameters.size(), from.parameters.size());
    for (size_t index = 0; index < count; ++index) {
        parameters[index]->CopyValueFrom(*from.parameters[index]);
    }
}

}  // namespace Engine
