#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/graphics/volume/VolumeComponent.h"
#include "engine/scene/Component.h"

namespace Engine {

class Transform;

/// Settings components in a shared asset.
class VolumeProfile final : public Asset {
public:
    static void Describe(TypeBuilder<VolumeProfile>& type);

    std::vector<Ref<VolumeComponent>> components;

    /// The first component of exactly that type, or null.
    template <class T>
    Ref<T> Get() const {
        for (const Ref<VolumeComponent>& component : components) {
            if (component && &component->Type() == &TypeOf<T>()) {
                return static_cast<T*>(component.Get());
            }
        }
        return nullptr;
    }
    template <class T>
    Ref<T> Add(bool overrides = false) {
        Ref<T> component = Create<T>();
        component->SetAllOverridesTo(overrides);
        components.push_back(component);
        return component;
    }
    Ref<VolumeComponent> Find(const TypeInfo& type) const;
    /// A fresh component of a settings type that the profile does not hold yet; anything else is an error.
    Ref<VolumeComponent> Add(const TypeInfo& type, bool overrides = false);
    /// Drops the components of exactly that type.
    void Remove(const TypeInfo& type);
    /// A deep copy: the components are copies too.
    Ref<VolumeProfile> Duplicate() const;
};

/// A place in the scene whose profile blends into the cameras near it: everywhere when global, else inside its box
/// and up to `blendDistance` beyond it. Higher priorities blend later, over lower ones.
class Volume final : public Component {
public:
    static void Describe(TypeBuilder<Volume>& type);

    bool isGlobal = true;
    float priority = 0.0f;
    float weight = 1.0f;
    float blendDistance = 0.0f;
    Bounds box{kZero, Vector3(0.5f)};  ///< In the object's space, for local volumes.

    const Ref<VolumeProfile>& SharedProfile() const { return sharedProfile; }
    void SetSharedProfile(const Ref<VolumeProfile>& value);
    /// The volume's own copy of the shared profile, made on first access; changes to it touch no one else.
    Ref<VolumeProfile> Profile();
    void SetProfile(const Ref<VolumeProfile>& value);
    bool HasInstantiatedProfile() const { return static_cast<bool>(ownProfile); }
    /// What blends: the own copy when there is one, else the shared profile.
    const Ref<VolumeProfile>& ProfileInUse() const { return ownProfile ? ownProfile : sharedProfile; }

    /// 0 inside (or for a global volume), growing with the distance from the box.
    float DistanceFrom(const Vector3& point) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<VolumeProfile> sharedProfile;
    Ref<VolumeProfile> ownProfile;
};

/// One camera's blended settings: a component of each type met, holding the blend of the volumes around it.
class VolumeStack {
public:
    static void Describe(TypeBuilder<VolumeStack>& type);

    template <class T>
    Ref<T> GetComponent() {
        return static_cast<T*>(GetComponent(TypeOf<T>()).Get());
    }
    Ref<VolumeComponent> GetComponent(const TypeInfo& type);

private:
    friend class VolumeManager;

    struct Entry {
        const TypeInfo* type;
        Ref<VolumeComponent> blended;
        Ref<VolumeComponent> defaults;
    };

    std::vector<Entry> entries;
};

/// Blends the enabled volumes into stacks, a service.
class VolumeManager {
public:
    static void Describe(TypeBuilder<VolumeManager>& type);

    VolumeManager();

    /// The stack that Update fills when none is named.
    std::shared_ptr<VolumeStack> stack;
    std::shared_ptr<VolumeStack> CreateStack() const { return std::make_shared<VolumeStack>(); }

    /// Resets the stack to the defaults, then blends every enabled volume whose object's layer is in the mask, by
    /// priority, weighted by its weight and by the trigger's distance from it.
    void Update(VolumeStack& target, const Transform* trigger, int layerMask);
    void Update(const Transform* trigger, int layerMask) { Update(*stack, trigger, layerMask); }

    /// Moves whenever a profile is assigned to a volume.
    uint64_t ProfileChangeCounter() const { return profileChanges; }

    const std::vector<Volume*>& Volumes() const { return volumes; }

private:
    friend class Volume;

    std::vector<Volume*> volumes;
    uint64_t profileChanges = 0;
};

}  // namespace Engine
