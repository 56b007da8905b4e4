#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/Material.h"

namespace Engine {

/// What a stencil material does, in the numbers of the render state (see Gl::RenderState).
struct StencilSetting {
    int reference = 0;
    int operation = 0;  ///< 0 keep, 1 zero, 2 replace.
    int compare = 8;    ///< 3 equal, 8 always.
    int readMask = 255;
    int writeMask = 255;
    int colorMask = 15;
    bool operator==(const StencilSetting&) const = default;
};

/// Copies of materials with stencil values, shared and counted, a service: masks write the stencil with them and
/// the graphics inside test it. Each Add is matched by a Remove; the copy goes when its count reaches 0 or its base
/// material is destroyed.
class StencilMaterial {
public:
    /// The copy of `base` with the setting, made on first use. Null for a null base.
    Ref<Material> Add(const Ref<Material>& base, const StencilSetting& setting);
    /// Gives back one use of a copy that Add gave; anything else is left alone.
    void Remove(const Ref<Material>& material);

    /// Copies alive, for tests.
    size_t Count() const { return entries.size(); }

private:
    struct Entry {
        Ref<Material> base;
        StencilSetting setting;
        Ref<Material> material;
        int count = 0;
    };

    std::vector<Entry> entries;
};

}  // namespace Engine
