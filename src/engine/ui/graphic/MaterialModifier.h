#pragma once

#include "engine/object/Ref.h"

namespace Engine {

class Material;

/// A component beside a graphic that changes the material that it draws with, each time the graphic brings its
/// material up to date. The modifiers of an object run in component order, each on what the one before it gave.
class MaterialModifier {
public:
    /// The material to draw with instead of `base`; `base` itself for no change.
    virtual Ref<Material> GetModifiedMaterial(const Ref<Material>& base) = 0;

protected:
    ~MaterialModifier() = default;
};

}  // namespace Engine
