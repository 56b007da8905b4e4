/*
 * Loads the table of layer names from a settings file and translates between names, numbers and
 * masks for scripts.
 */
#include "engine/scene/Layers.h"

#include <algorithm>

#include "engine/base/BuiltinFiles.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void Layers::Describe(TypeBuilder<Layers>& type) {
    type.Named("Engine.Layers");
    type.Static<&Layers::NameToLayer>("NameToLayer");
    type.Static<&Layers::LayerToName>("LayerToName");
    type.Static<&Layers::GetMask>("GetMask");
}

Layers::Layers() {
    const Json table = Json::Parse(BuiltinFiles::Read("settings/layers.json"));
    // Numbers are read within 0 to kCount - 1, the bounds of the array; slots not listed keep an
    // empty name.
    JsonCursor(table).ForEachMember(
        [this](const std::string& name, const JsonCursor& layer) { names[layer.Integer(0, kCount - 1)] = name; });
}

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Service<Layers>().names;
    const auto found = std::find(names.begin(), names.end(), name);
    // An empty name would otherwise match the first unnamed slot.
    return name.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::string_view Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? Service<Layers>().names[layer] : std::string_view();
}

int32_t Layers::GetMask(const std::vector<std::string>& names) {
    int32_t mask = 0;
    for (const std::string& name : names) {
        // Unknown names add nothing to the mask, and a repeated name changes nothing.
        if (const int layer = NameToLayer(name); layer >= 0) {
            mask |= MaskOf(layer);
        }
    }
    return mask;
}

}  // namespace Engine
