#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"

namespace Engine {

/// The names of the 32 layers, from content/settings/layers.json; a service.
class Layers {
public:
    static void Describe(TypeBuilder<Layers>& type);

    static constexpr int kCount = 32;

    Layers();

    /// -1 for an unknown name.
    static int NameToLayer(std::string_view name);

    /// Empty for a layer without a name.
    static std::string_view LayerToName(int layer);

    /// The mask of one layer. The number is taken modulo 32.
    static constexpr int32_t MaskOf(int layer) { return static_cast<int32_t>(1u << (layer & (kCount - 1))); }

    /// Unknown names add nothing.
    static int32_t GetMask(const std::vector<std::string>& names);

private:
    std::array<std::string, kCount> names;
};

}  // namespace Engine
