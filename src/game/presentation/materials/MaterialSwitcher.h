#pragma once

#include <string>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/Component.h"

namespace Game {

/// Switches one renderer between named material sets; through its wrapper when the renderer has one.
class MaterialSwitcher final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MaterialSwitcher>& type);

    struct MaterialRecord {
        static void Describe(Engine::TypeBuilder<MaterialRecord>& type);
        const std::string& Name() const { return name; }
        std::string name;
        std::vector<Engine::Ref<Engine::Material>> materials;
    };

    /// Nothing for an index outside the records.
    void Switch(int index);
    /// The first record of that name; nothing when none has it.
    void Switch(std::string_view recordName);

    Engine::Ref<Engine::Renderer> renderer;
    std::vector<MaterialRecord> materials;

private:
    void Activate(const MaterialRecord& record);
};

}  // namespace Game
