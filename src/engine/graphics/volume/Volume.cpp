/*
 * Blends settings from the volumes around a viewpoint into stacks of components. Enabled volumes
 * register themselves with the manager, and its Update resets a stack to defaults, sorts the
 * volumes by priority and hands the components of each profile in reach to the stack's matching
 * ones. Types are matched by the address of their TypeInfo, so a derived settings type never
 * stands in for its base. Profiles may be shared between volumes; a volume gets a copy of its own
 * once Profile is called.
 */
#include "engine/graphics/volume/Volume.h"

#include <algorithm>

#include "engine/base/Service.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

/// A fresh component of the same type as `model`, with its values.
Ref<VolumeComponent> CopyOf(const VolumeComponent& model) {
    auto& copy = static_cast<VolumeComponent&>(Service<ObjectStore>().Make(model.Type()));
    copy.CopyFrom(model);
    copy.SetName(model.Name());
    return copy;
}

}  // namespace

void VolumeProfile::Describe(TypeBuilder<VolumeProfile>& type) {
    type.Named("Engine.VolumeProfile").Base<Asset>();
    type.Stored<&VolumeProfile::components>("components");
    type.Constructor<>();
    type.List<&VolumeProfile::components>("components");
    type.Method("Add", [](VolumeProfile& self, const TypeInfo& component,
                          bool overrides) { return self.Add(component, overrides); })
        .Defaults(false);
    type.Method("Get", [](const VolumeProfile& self, const TypeInfo& component) { return self.Find(component); });
    type.Method("Has", [](const VolumeProfile& self, const TypeInfo& component) {
        return static_cast<bool>(self.Find(component));
    });
    type.Method<&VolumeProfile::Remove>("Remove");
}

// Null slots are skipped, and if a type occurs twice the earlier one wins.
Ref<VolumeComponent> VolumeProfile::Find(const TypeInfo& type) const {
    for (const Ref<VolumeComponent>& component : components) {
        if (component && &component->Type() == &type) {
            return component;
        }
    }
    return nullptr;
}

Ref<VolumeComponent> VolumeProfile::Add(const TypeInfo& type, bool overrides) {
    // The plain base type is refused too, since it passes IsA but is no concrete kind of settings.
    if (!type.IsA(TypeOf<VolumeComponent>()) || &type == &TypeOf<VolumeComponent>()) {
        Throw("{} is no kind of volume settings", type.Name());
    }
    // Both checks come before Make, so a refused call leaves the profile as it was.
    if (Find(type)) {
        Throw("The profile already has {}", type.Name());
    }
    Ref<VolumeComponent> component = static_cast<VolumeComponent&>(Service<ObjectStore>().Make(type));
    component->SetName(std::string(type.Name()));
    component->SetAllOverridesTo(overrides);
    components.push_back(component);
    return component;
}

void VolumeProfile::Remove(const TypeInfo& type) {
    std::erase_if(components,
                  [&](const Ref<VolumeComponent>& component) { return component && &component->Type() == &type; });
}

// Null slots are left out, so a component's index in the copy can be lower than in the source.
Ref<VolumeProfile> VolumeProfile::Duplicate() const {
    Ref<VolumeProfile> copy = Create<VolumeProfile>();
    copy->SetName(Name() + " (Instance)");
    for (const Ref<VolumeComponent>& component : components) {
        if (component) {
            copy->components.push_back(CopyOf(*component));
        }
    }
    return copy;
}

void Volume::Describe(TypeBuilder<Volume>& type) {
    type.Named("Engine.Volume").Base<Component>();
    type.Stored<&Volume::isGlobal>("isGlobal").Scripted();
    type.Stored<&Volume::priority>("priority").Scripted();
    type.Stored<&Volume::weight>("weight").Scripted();
    type.Stored<&Volume::blendDistance>("blendDistance").Scripted();
    type.Stored<&Volume::box>("box").Scripted();
    type.Stored<&Volume::sharedProfile>("sharedProfile");
    // Goes through the setter, unlike the stored field of the same name above, so an assignment
    // also drops the own copy and moves the change counter.
    type.Property<&Volume::SharedProfile, &Volume::SetSharedProfile>("sharedProfile");
    type.Property<&Volume::Profile, &Volume::SetProfile>("profile");
    type.Method<&Volume::HasInstantiatedProfile>("HasInstantiatedProfile");
}

void Volume::OnEnable() {
    Service<VolumeManager>().volumes.push_back(this);
}

// The manager holds raw pointers, so a volume must leave the list here or Update would go on
// reading it.
void Volume::OnDisable() {
    std::erase(Service<VolumeManager>().volumes, this);
}

void Volume::SetSharedProfile(const Ref<VolumeProfile>& value) {
    sharedProfile = value;
    // ProfileInUse prefers the own copy, which would otherwise hide the newly assigned profile.
    ownProfile = nullptr;
    ++Service<VolumeManager>().profileChanges;
}

// Reading has a lasting effect: from then on ProfileInUse returns the copy, and edits to the
// shared profile no longer reach this volume. With no shared profile the copy starts empty.
Ref<VolumeProfile> Volume::Profile() {
    if (!ownProfile && sharedProfile) {
        ownProfile = sharedProfile->Duplicate();
    } else if (!ownProfile) {
        ownProfile = Create<VolumeProfile>();
    }
    return ownProfile;
}

// Null makes the volume fall back to its shared profile.
void Volume::SetProfile(const Ref<VolumeProfile>& value) {
    ownProfile = value;
    ++Service<VolumeManager>().profileChanges;
}

float Volume::DistanceFrom(const Vector3& point) const {
    if (isGlobal) {
        return 0.0f;
    }
    // In the box's own frame, so that rotated and scaled volumes measure right.
    const Vector3 local = MultiplyPoint(GetTransform().WorldToLocal(), point);
    const Vector3 closest = box.ClosestPoint(local);
    // The gap is turned back as a vector, so the object's position drops out and the length is in
    // world units: a local gap of 1.5 under a uniform scale of 2 gives 3.
    return glm::length(MultiplyVector(GetTransform().LocalToWorld(), local - closest));
}

void VolumeStack::Describe(TypeBuilder<VolumeStack>& type) {
    type.Named("Engine.VolumeStack");
    type.Method("GetComponent",
                [](VolumeStack& stack, const TypeInfo& component) { return stack.GetComponent(component); });
}

Ref<VolumeComponent> VolumeStack::GetComponent(const TypeInfo& type) {
    for (const Entry& entry : entries) {
        if (entry.type == &type) {
            return entry.blended;
        }
    }
    if (!type.IsA(TypeOf<VolumeComponent>())) {
        return nullptr;
    }
    // Two objects per type: the defaults stay untouched as the source for each reset, while the
    // blended one takes the volumes' values.
    auto& defaults = static_cast<VolumeComponent&>(Service<ObjectStore>().Make(type));
    defaults.SetName(std::string(type.Name()) + " (Defaults)");
    Ref<VolumeComponent> blended = CopyOf(defaults);
    entries.push_back({&type, blended, defaults});
    return blended;
}

void VolumeManager::Describe(TypeBuilder<VolumeManager>& type) {
    type.Named("Engine.VolumeManager");
    type.StaticProperty("stack", [] { return Service<VolumeManager>().stack; });
    type.StaticProperty("profileChangeCounter",
                        [] { return static_cast<double>(Service<VolumeManager>().ProfileChangeCounter()); });
    type.Static("Update", [](const Ref<Transform>& trigger, int layerMask) {
        Service<VolumeManager>().Update(trigger.Get(), layerMask);
    });
}

VolumeManager::VolumeManager() : stack(std::make_shared<VolumeStack>()) {
    volumes.reserve(16);
}

void VolumeManager::Update(VolumeStack& target, const Transform* trigger, int layerMask) {
    // Without this reset, each call would blend on top of the previous result. Values are copied
    // into the existing components, so references handed out by GetComponent stay current.
    for (VolumeStack::Entry& entry : target.entries) {
        if (entry.blended && entry.defaults) {
            entry.blended->CopyFrom(*entry.defaults);
        }
    }
    // By priority, keeping the enabling order of equals, without memory of its own.
    for (size_t index = 1; index < volumes.size(); ++index) {
        // An insertion sort in place. The list stays sorted between calls, so an unchanged one
        // costs a single pass; the strict comparison never swaps equals.
        for (size_t at = index; at > 0 && volumes[at]->priority < volumes[at - 1]->priority; --at) {
            std::swap(volumes[at], volumes[at - 1]);
        }
    }
    // The zero position is only a filler, as local volumes are skipped when there is no trigger.
    const Vector3 position = trigger ? trigger->Position() : kZero;
    for (Volume* volume : volumes) {
        const Ref<VolumeProfile>& profile = volume->ProfileInUse();
        const int layer = volume->GetGameObject().Layer();
        // Masking the layer with 31 keeps the shift within 32 bits; layer 3 tests bit value 8.
        if (!profile || (static_cast<uint32_t>(layerMask) & (1u << (layer & 31))) == 0 || volume->weight <= 0.0f) {
            continue;
        }
        float weight = Clamp01(volume->weight);
        if (!volume->isGlobal) {
            if (!trigger) {
                continue;
            }
            const float distance = volume->DistanceFrom(position);
            // With a blend distance of 0 only points at distance 0, those in the box, get past
            // this.
            if (distance > volume->blendDistance) {
                continue;
            }
            // Fades linearly to nothing at the edge: weight 0.8 at distance 1 of 4 becomes 0.8 *
            // 0.75 = 0.6. The condition also avoids dividing by zero.
            if (volume->blendDistance > 0.0f) {
                weight *= 1.0f - distance / volume->blendDistance;
            }
        }
        for (const Ref<VolumeComponent>& component : profile->components) {
            if (!component || !component->active) {
                continue;
            }
            // A type met for the first time gets its entry here, already at its defaults, so
            // missing the reset above does no harm.
            const Ref<VolumeComponent> blended = target.GetComponent(component->Type());
            if (blended) {
                blended->BlendFrom(*component, weight);
            }
        }
    }
}

}  // namespace Engine
