#pragma once

#include <vector>

#include "engine/graphics/volume/VolumeParameter.h"
#include "engine/object/Asset.h"

namespace Engine {

/// A group of settings that volumes carry in their profiles and that blend into each camera's stack, such as one
/// post effect's. A derived class lists its parameters with Parameters in its constructor, in declaration order.
class VolumeComponent : public Asset {
public:
    static void Describe(TypeBuilder<VolumeComponent>& type);

    bool active = true;

    /// Whether the settings do anything; derived classes add their rule.
    virtual bool IsActive() const { return active; }

    void SetAllOverridesTo(bool state);
    std::span<VolumeParameter* const> AllParameters() const { return parameters; }

    /// Blends every overridden parameter of `from` into this one by `weight`.
    void BlendFrom(const VolumeComponent& from, float weight);
    /// Takes every parameter's value and override state.
    void CopyFrom(const VolumeComponent& from);

    /// A document gives values as they are; each is held to its parameter's range.
    void OnLoaded() override;

protected:
    template <class... Members>
    void Parameters(Members&... members) {
        parameters = {&members...};
    }

private:
    std::vector<VolumeParameter*> parameters;
};

}  // namespace Engine
