/*
 * Chooses a material set by index or by name and applies it to one renderer. Both Switch overloads
 * end in Activate, so they share its null check and its choice of target, and a failed lookup
 * leaves the current materials in place.
 */
#include "game/presentation/materials/MaterialSwitcher.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/scene/CorvaneRenderer.h"

namespace Game {

void MaterialSwitcher::MaterialRecord::Describe(Engine::TypeBuilder<MaterialRecord>& type) {
    type.Named("MaterialSwitcher.MaterialRecord");
    type.Constructor<>();
    type.Stored<&MaterialRecord::name>("name");
    type.Stored<&MaterialRecord::materials>("materials");
    type.Property<&MaterialRecord::Name>("Name");
}

void MaterialSwitcher::Describe(Engine::TypeBuilder<MaterialSwitcher>& type) {
    type.Named("MaterialSwitcher").Base<Engine::Component>();
    type.Stored<&MaterialSwitcher::renderer>("renderer");
    type.Stored<&MaterialSwitcher::materials>("materials");
    // Switch is overloaded, so the cast is needed to say which one is registered; both go under
    // the same name.
    type.Method<static_cast<void (MaterialSwitcher::*)(int)>(&MaterialSwitcher::Switch)>("Switch");
    type.Method<static_cast<void (MaterialSwitcher::*)(std::string_view)>(&MaterialSwitcher::Switch)>("Switch");
}

void MaterialSwitcher::Switch(int index) {
    if (index >= 0 && index < static_cast<int>(materials.size())) {
        Activate(materials[static_cast<size_t>(index)]);
    }
}

void MaterialSwitcher::Switch(std::string_view recordName) {
    for (const MaterialRecord& record : materials) {
        if (record.name == recordName) {
            Activate(record);
            return;
        }
    }
}

void MaterialSwitcher::Activate(const MaterialRecord& record) {
    if (!renderer) {
        return;
    }
    // The wrapper is looked up on the renderer's own object at each switch. When it is there it
    // receives the set and the renderer is not touched directly, so the two paths never both run.
    if (const auto wrapper = renderer->GetGameObject().GetComponent<Corvane::CorvaneRenderer>()) {
        wrapper->SetMaterials(record.materials);
        return;
    }
    renderer->SetSharedMaterials(record.materials);
}

}  // namespace Game
