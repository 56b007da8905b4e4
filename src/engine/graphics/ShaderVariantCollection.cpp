/*
 * Gathers shader, pass and keyword combinations and compiles them on request. Add() and Remove()
 * find entries by the equality of ShaderVariant. WarmUp() turns each entry into a pass index and a
 * keyword mask of the shader's active sub-shader and asks Shader::GetVariant() for that program,
 * which compiles it on first use. The warmed-up flag ties them together: WarmUp() sets it, and a
 * successful Add() or a Clear() resets it.
 */
#include "engine/graphics/ShaderVariantCollection.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

/// The pass of the active sub-shader with this name, else the first with this "LightMode" tag.
int PassOf(const Shader& shader, const std::string& pass) {
    // The name wins over the tag, so a pass called "Forward" is taken even if an earlier pass
    // carries that "LightMode". The result is -1 when neither matches.
    const int named = shader.FindPassIndex(pass);
    return named >= 0 ? named : shader.FindPassByTag(PropertyId(pass));
}

}  // namespace

void ShaderVariant::Describe(TypeBuilder<ShaderVariant>& type) {
    type.Named("Engine.ShaderVariantCollection.ShaderVariant");
    type.Constructor<>();
    type.Static("New",
                [](const Ref<Shader>& shader, const std::string& pass, const std::vector<std::string>& keywords) {
                    return ShaderVariant{shader, pass, keywords};
                });
    type.Stored<&ShaderVariant::shader>("shader").Scripted();
    type.Stored<&ShaderVariant::pass>("pass").Scripted();
    type.Stored<&ShaderVariant::keywords>("keywords").Scripted();
}

void ShaderVariantCollection::Describe(TypeBuilder<ShaderVariantCollection>& type) {
    type.Named("Engine.ShaderVariantCollection").Base<Asset>();
    type.Constructor<>();
    type.Stored<&ShaderVariantCollection::variants>("variants");
    type.Method<&ShaderVariantCollection::Add>("Add");
    type.Method<&ShaderVariantCollection::Remove>("Remove");
    type.Method<&ShaderVariantCollection::Contains>("Contains");
    type.Method<&ShaderVariantCollection::Clear>("Clear");
    type.Method<&ShaderVariantCollection::WarmUp>("WarmUp");
    type.Property<&ShaderVariantCollection::ShaderCount>("shaderCount");
    type.Property<&ShaderVariantCollection::VariantCount>("variantCount");
    type.Property<&ShaderVariantCollection::IsWarmedUp>("isWarmedUp");
}

bool ShaderVariantCollection::Add(const ShaderVariant& variant) {
    if (!variant.shader || Contains(variant)) {
        return false;
    }
    variants.push_back(variant);
    // Only a real addition resets the flag; a rejected duplicate leaves it as it was.
    warmedUp = false;
    return true;
}

bool ShaderVariantCollection::Remove(const ShaderVariant& variant) {
    const auto found = std::find(variants.begin(), variants.end(), variant);
    if (found == variants.end()) {
        return false;
    }
    // The warmed-up flag stays, since taking an entry away leaves nothing new to compile.
    variants.erase(found);
    return true;
}

bool ShaderVariantCollection::Contains(const ShaderVariant& variant) const {
    // Keywords compare as an ordered list, so {A, B} and {B, A} are two entries although both lead
    // to the same mask.
    return std::find(variants.begin(), variants.end(), variant) != variants.end();
}

void ShaderVariantCollection::Clear() {
    variants.clear();
    warmedUp = false;
}

int ShaderVariantCollection::ShaderCount() const {
    std::vector<const Shader*> shaders;
    for (const ShaderVariant& variant : variants) {
        if (variant.shader && std::find(shaders.begin(), shaders.end(), variant.shader.Get()) == shaders.end()) {
            shaders.push_back(variant.shader.Get());
        }
    }
    return static_cast<int>(shaders.size());
}

bool ShaderVariantCollection::WarmUp() {
    bool clean = true;
    for (const ShaderVariant& variant : variants) {
        if (!variant.shader) {
            continue;
        }
        Shader& shader = *variant.shader;
        const int pass = PassOf(shader, variant.pass);
        if (pass < 0) {
            Log::Warning("Shader \"{}\" has no pass \"{}\" to warm up", shader.Name(), variant.pass);
            clean = false;
            continue;
        }
        // The index from PassOf() belongs to the active sub-shader, so the keywords must come from
        // that same one.
        const std::vector<int>& keywords = shader.Active().passes[static_cast<size_t>(pass)].keywords;
        uint64_t mask = 0;
        for (const std::string& keyword : variant.keywords) {
            const auto bit = std::find(keywords.begin(), keywords.end(), PropertyId(keyword));
            if (bit != keywords.end()) {
                // The bit is the keyword's place in the pass's own list: with {A, B, C} in the
                // pass, a variant asking for C and A gets bits 2 and 0, a mask of 5.
                mask |= uint64_t{1} << static_cast<unsigned>(bit - keywords.begin());
            }
        }
        // GetVariant() stands before `&& clean` so that it still runs after an earlier failure;
        // the other way round, the first failure would stop all later compiling.
        clean = &shader.GetVariant(pass, mask) != &Shader::ErrorVariant() && clean;
    }
    // Set even when an entry failed, so success is told by the return value alone.
    warmedUp = true;
    return clean;
}

}  // namespace Engine
