#pragma once

#include <string>
#include <vector>

#include "engine/graphics/Shader.h"
#include "engine/object/Asset.h"

namespace Engine {

/// One program to have ready: a shader's pass, by name or "LightMode" tag, with a set of keywords on.
struct ShaderVariant {
    static void Describe(TypeBuilder<ShaderVariant>& type);

    bool operator==(const ShaderVariant& other) const {
        return shader == other.shader && pass == other.pass && keywords == other.keywords;
    }

    Ref<Shader> shader;
    std::string pass;
    std::vector<std::string> keywords;
};

/// A list of shader variants that are compiled ahead of the frames that would otherwise wait for them.
class ShaderVariantCollection final : public Asset {
public:
    static void Describe(TypeBuilder<ShaderVariantCollection>& type);

    /// False when it is there already or names no shader.
    bool Add(const ShaderVariant& variant);
    bool Remove(const ShaderVariant& variant);
    bool Contains(const ShaderVariant& variant) const;
    void Clear();
    int ShaderCount() const;
    int VariantCount() const { return static_cast<int>(variants.size()); }
    /// Whether every variant was compiled since the last change.
    bool IsWarmedUp() const { return warmedUp; }

    /// Compiles every variant of the active sub-shaders; keywords that a pass does not have are left out. False when
    /// any failed to compile or named a pass that the shader lacks.
    bool WarmUp();

    std::vector<ShaderVariant> variants;

private:
    bool warmedUp = false;
};

}  // namespace Engine
