/*
 * Holds what a draw needs beyond the mesh: a shader, a sheet of property values, a sorted list of
 * keyword ids and a render queue. A loaded material first keeps its data in stored form, which
 * OnLoaded turns into these. Reads look at the material's own values, then at the shader's
 * defaults, then at a fixed fallback. For drawing, the class finds the pass for a tag, builds the
 * keyword mask that picks a variant, and derives the pass's render state. Passes and states are
 * cached under keys that change with the shader or the values.
 */
#include "engine/graphics/Material.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/base/JsonCursor.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/Texture.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void Material::Describe(TypeBuilder<Material>& type) {
    type.Named("Engine.Material").Base<Asset>();
    type.Stored<&Material::shaderName>("shader");
    type.Stored<&Material::storedProperties>("properties");
    type.Stored<&Material::storedTextures>("textures");
    type.Stored<&Material::storedKeywords>("keywords");
    type.Stored<&Material::renderQueue>("renderQueue");
    type.Stored<&Material::enableInstancing>("enableInstancing");
    type.Constructor<Ref<Shader>>();
    type.Constructor<Ref<Material>>();
    type.Property<&Material::GetShader, &Material::SetShader>("shader");
    type.Property<&Material::RenderQueue, &Material::SetRenderQueue>("renderQueue");
    type.Property<&Material::MainColor, &Material::SetMainColor>("color");
    type.Property<&Material::MainTexture, &Material::SetMainTexture>("mainTexture");
    type.Property<&Material::PassCount>("passCount");
    type.Property<&Material::ShaderKeywords, &Material::SetShaderKeywords>("shaderKeywords");
    // The cast picks one of several overloads, the one that takes a name; without it the member's
    // address would be ambiguous.
    type.Method<static_cast<void (Material::*)(std::string_view, float)>(&Material::SetFloat)>("SetFloat");
    type.Method<&Material::SetInt>("SetInt");
    type.Method<static_cast<void (Material::*)(std::string_view, const Vector4&)>(&Material::SetVector)>("SetVector");
    type.Method<&Material::SetColor>("SetColor");
    type.Method<static_cast<void (Material::*)(std::string_view, const Matrix4x4&)>(&Material::SetMatrix)>("SetMatrix");
    type.Method<static_cast<void (Material::*)(std::string_view, const Ref<Texture>&)>(&Material::SetTexture)>(
        "SetTexture");
    type.Method<static_cast<void (Material::*)(std::string_view, const std::vector<float>&)>(&Material::SetFloatArray)>(
        "SetFloatArray");
    type.Method<static_cast<void (Material::*)(std::string_view, const std::vector<Vector4>&)>(
        &Material::SetVectorArray)>("SetVectorArray");
    type.Method<&Material::SetTextureOffset>("SetTextureOffset");
    type.Method<&Material::SetTextureScale>("SetTextureScale");
    type.Method<static_cast<float (Material::*)(std::string_view) const>(&Material::GetFloat)>("GetFloat");
    type.Method<&Material::GetInt>("GetInt");
    type.Method<&Material::GetVector>("GetVector");
    type.Method<&Material::GetColor>("GetColor");
    type.Method<&Material::GetMatrix>("GetMatrix");
    type.Method<&Material::GetTexture>("GetTexture");
    type.Method<&Material::GetTextureOffset>("GetTextureOffset");
    type.Method<&Material::GetTextureScale>("GetTextureScale");
    type.Method<static_cast<bool (Material::*)(std::string_view) const>(&Material::HasProperty)>("HasProperty");
    type.Method<&Material::EnableKeyword>("EnableKeyword");
    type.Method<&Material::DisableKeyword>("DisableKeyword");
    type.Method<&Material::IsKeywordEnabled>("IsKeywordEnabled");
    type.Method<&Material::FindPass>("FindPass");
    // Lets scripts leave out the last two arguments.
    type.Method<&Material::GetTag>("GetTag").Defaults(false, "");
    type.Method<&Material::CopyPropertiesFromMaterial>("CopyPropertiesFromMaterial");
}

Material::Material(const Ref<Shader>& withShader) : shader(withShader) {}

// The copy shares the source's shader but gets its own values and keywords, so later changes to
// one do not show in the other. A null source leaves the members at their defaults.
Material::Material(const Ref<Material>& source) {
    if (source) {
        shader = source->shader;
        values.CopyFrom(source->values);
        keywords = source->keywords;
        renderQueue = source->renderQueue;
    }
}

// Moves the stored form into the live one. It goes through the ordinary setters, so names become
// ids and the keyword list ends up sorted.
void Material::OnLoaded() {
    if (!shaderName.empty()) {
        shader = Shader::Find(shaderName);
        if (!shader) {
            Log::Warning("Material \"{}\": there is no shader \"{}\"; it draws magenta", Name(), shaderName);
        }
    }
    if (!storedProperties.IsNull()) {
        JsonCursor(storedProperties).ForEachMember([&](const std::string& name, const JsonCursor& value) {
            if (value.IsArray()) {
                // Missing numbers keep these starting values, so a colour of three gets an alpha
                // of 1: [1, 0.5, 0] becomes (1, 0.5, 0, 1). Numbers after the fourth are ignored.
                Vector4 vector(0.0f, 0.0f, 0.0f, 1.0f);
                for (size_t index = 0; index < std::min<size_t>(value.Size(), 4); ++index) {
                    vector[static_cast<int>(index)] = value.At(index).Float();
                }
                SetVector(name, vector);
            } else {
                SetFloat(name, value.Float());
            }
        });
    }
    for (const auto& [name, texture] : storedTextures) {
        SetTexture(name, texture);
    }
    for (const std::string& keyword : storedKeywords) {
        EnableKeyword(keyword);
    }
    // The live members hold the data from here on, so the stored form is emptied.
    storedProperties = Json();
    storedTextures.clear();
    storedKeywords.clear();
}

void Material::SetShader(const Ref<Shader>& newShader) {
    shader = newShader;
}

// A negative queue means that the material sets none and the shader decides; zero is already a
// setting of its own.
int Material::RenderQueue() const {
    if (renderQueue >= 0) {
        return renderQueue;
    }
    return shader ? shader->RenderQueue() : 2000;
}

void Material::SetFloatArray(std::string_view name, const std::vector<float>& numbers) {
    values.SetFloats(PropertyId(name), numbers, PropertySheet::Kind::FloatArray);
}

void Material::SetVectorArray(std::string_view name, const std::vector<Vector4>& vectors) {
    // Hands the vectors over as a flat run of floats, which relies on Vector4 being four floats in
    // a row: 3 vectors give 12 numbers.
    values.SetFloats(PropertyId(name), {&vectors.data()->x, vectors.size() * 4}, PropertySheet::Kind::VectorArray);
}

// Scale and offset share one vector, named after the texture with "_ST" added: x and y are the
// scale, z and w the offset. Each setter therefore reads the vector first and writes the other
// half back. On a material with no such value and no shader default, an offset of (0.5, 0) for
// "_MainTex" stores (1, 1, 0.5, 0) under "_MainTex_ST".
void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    const Vector4 current = GetVector(fmt::format("{}_ST", name));
    SetVector(fmt::format("{}_ST", name), {current.x, current.y, offset.x, offset.y});
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    const Vector4 current = GetVector(fmt::format("{}_ST", name));
    SetVector(fmt::format("{}_ST", name), {scale.x, scale.y, current.z, current.w});
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const Vector4 st = GetVector(fmt::format("{}_ST", name));
    return {st.z, st.w};
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const Vector4 st = GetVector(fmt::format("{}_ST", name));
    return {st.x, st.y};
}

float Material::GetFloat(int id) const {
    if (values.Has(id)) {
        return values.GetFloat(id);
    }
    return shader ? shader->Defaults().GetFloat(id) : 0.0f;
}

Vector4 Material::GetVector(std::string_view name) const {
    const int id = PropertyId(name);
    if (values.Has(id)) {
        return values.GetVector(id);
    }
    if (shader && shader->Defaults().Has(id)) {
        return shader->Defaults().GetVector(id);
    }
    // Without a value anywhere, a texture's scale and offset must be "scale 1, offset 0"; zeros
    // would shrink the texture coordinates to a single point.
    return name.ends_with("_ST") ? Vector4(1, 1, 0, 0) : Vector4(0.0f);
}

Color Material::GetColor(std::string_view name) const {
    const Vector4 vector = GetVector(name);
    return {vector.x, vector.y, vector.z, vector.w};
}

bool Material::HasProperty(std::string_view name) const {
    return HasProperty(PropertyId(name));
}

// A property counts as present when the shader merely has a default for it, even if the material
// sets nothing.
bool Material::HasProperty(int id) const {
    return values.Has(id) || (shader && shader->Defaults().Has(id));
}

void Material::EnableKeyword(std::string_view keyword) {
    SetKeyword(PropertyId(keyword), true);
}

void Material::DisableKeyword(std::string_view keyword) {
    SetKeyword(PropertyId(keyword), false);
}

// Keeps the list sorted and free of duplicates, which the binary search in HasKeyword needs. The
// lower bound serves as both the test and the place to insert: enabling 5 in [3, 8] stops at 8 and
// gives [3, 5, 8]. Repeating a call changes nothing.
void Material::SetKeyword(int keyword, bool enabled) {
    const auto place = std::lower_bound(keywords.begin(), keywords.end(), keyword);
    const bool present = place != keywords.end() && *place == keyword;
    if (enabled && !present) {
        keywords.insert(place, keyword);
    } else if (!enabled && present) {
        keywords.erase(place);
    }
}

bool Material::HasKeyword(int keyword) const {
    return std::binary_search(keywords.begin(), keywords.end(), keyword);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return HasKeyword(PropertyId(keyword));
}

// The names come in the order of their ids, which need not be the order in which they were
// enabled.
std::vector<std::string> Material::ShaderKeywords() const {
    std::vector<std::string> names;
    for (const int id : keywords) {
        names.push_back(Service<ShaderNames>().NameOf(id));
    }
    return names;
}

void Material::SetShaderKeywords(const std::vector<std::string>& names) {
    // The given names replace the old set; a name listed twice is kept once.
    keywords.clear();
    for (const std::string& name : names) {
        EnableKeyword(name);
    }
}

std::string Material::GetTag(std::string_view tag, bool /*searchFallbacks*/, std::string_view fallback) const {
    const std::string_view value = shader ? shader->GetTag(tag) : std::string_view();
    // An empty tag counts as a missing one. The result is a copy, so it does not depend on the
    // shader or the fallback staying alive.
    return std::string(value.empty() ? fallback : value);
}

// Unlike the copying constructor, this leaves the shader and the render queue as they are. A null
// source changes nothing.
void Material::CopyPropertiesFromMaterial(const Ref<Material>& other) {
    if (other) {
        values.CopyFrom(other->values);
        keywords = other->keywords;
    }
}

// Returns -1 without a shader. Otherwise it remembers the answers for a few tags, so that repeated
// draws avoid the search in the shader.
int Material::PassForTag(int lightModeTag) const {
    const Shader* current = shader.Get();
    if (!current) {
        return -1;
    }
    int subShader = current->RawActiveIndex();
    // A negative raw index does not name a subshader yet, so ActiveIndex supplies one.
    if (subShader < 0) {
        subShader = current->ActiveIndex();
    }
    // Pass numbers hold for one subshader of one shader, so a change of either empties the cache.
    if (current->InstanceId() != cachedShader || subShader != cachedSubShader) {
        cachedShader = current->InstanceId();
        cachedSubShader = subShader;
        cachedPasses = 0;
    }
    for (size_t index = 0; index < cachedPasses; ++index) {
        if (passCache[index].tag == lightModeTag) {
            return passCache[index].pass;
        }
    }
    const int pass = current->FindPassByTag(lightModeTag);
    // Whatever the search returned is stored, so a tag is not searched for twice while there is
    // room. Once the cache is full, further tags are looked up at each call.
    if (cachedPasses < passCache.size()) {
        passCache[cachedPasses++] = {lightModeTag, pass};
    }
    return pass;
}

// Bit n stands for the nth keyword that the pass declares, so a mask has meaning for that pass
// alone and has room for 64 keywords. A bit is set when the material, the global set or the extra
// keyword asks for it. For declared ids [7, 4, 9], with 4 on the material and 9 as the extra, the
// mask is binary 110, or 6. Keywords that the pass does not declare have no effect.
uint64_t Material::KeywordMask(int pass, int extraKeyword) const {
    if (!shader) {
        return 0;
    }
    const auto& passes = shader->Active().passes;
    if (pass < 0 || static_cast<size_t>(pass) >= passes.size()) {
        return 0;
    }
    uint64_t mask = 0;
    const std::vector<int>& declared = passes[static_cast<size_t>(pass)].keywords;
    for (size_t bit = 0; bit < declared.size(); ++bit) {
        if (HasKeyword(declared[bit]) || Shader::GlobalKeyword(declared[bit]) || declared[bit] == extraKeyword) {
            mask |= uint64_t{1} << bit;
        }
    }
    return mask;
}

float Material::StateFloat(int id, float fallback, const PropertySheet* block) const {
    // The block wins over the material, and the material over the shader's defaults. In the first
    // two a value of another kind, such as a vector under the same id, is passed over and the
    // search goes on.
    if (const PropertySheet::Value* value = block ? block->Find(id) : nullptr;
        value && value->kind == PropertySheet::Kind::Float) {
        return block->GetFloat(id);
    }
    if (const PropertySheet::Value* value = values.Find(id); value && value->kind == PropertySheet::Kind::Float) {
        return values.GetFloat(id);
    }
    if (shader && shader->Defaults().Has(id)) {
        return shader->Defaults().GetFloat(id, fallback);
    }
    return fallback;
}

// Without a shader or for a pass out of range this gives a default state, so ComputeRenderState
// can index the passes unchecked.
Gl::RenderState Material::RenderStateOf(int pass) const {
    const Shader* current = shader.Get();
    if (!current || pass < 0 || pass >= current->PassCount()) {
        return {};
    }
    // Passes beyond the cache's size still work, but are computed at each call.
    if (static_cast<size_t>(pass) >= stateCache.size()) {
        return ComputeRenderState(pass);
    }
    CachedState& cached = stateCache[static_cast<size_t>(pass)];
    const int subShader = current->ActiveIndex();
    // The state can depend on property values, so the sheet's version is part of the key, next to
    // the shader and the subshader. Code that changes a value must move that version on, or the
    // old state stays in use.
    if (cached.version != values.Version() || cached.shader != current->InstanceId() || cached.subShader != subShader) {
        cached.state = ComputeRenderState(pass);
        cached.version = values.Version();
        cached.shader = current->InstanceId();
        cached.subShader = subShader;
    }
    return cached.state;
}

Gl::RenderState Material::RenderStateOf(int pass, const PropertySheet* block) const {
    const Shader* current = shader.Get();
    if (!block || block->Empty() || !current || pass < 0 || pass >= current->PassCount()) {
        return RenderStateOf(pass);
    }
    // A block's values are not part of the cache's key, so a state that depends on them is
    // computed afresh and not stored.
    return ComputeRenderState(pass, block);
}

void Material::SetBuffer(std::string_view name, const Ref<GraphicsBuffer>& buffer) {
    // A null buffer is ignored, which leaves an earlier binding under that name in place.
    if (buffer) {
        values.SetBuffer(PropertyId(name), buffer->Handle());
    }
}

// The shader must be set and the pass in range; both RenderStateOf methods see to that.
Gl::RenderState Material::ComputeRenderState(int pass, const PropertySheet* block) const {
    Gl::RenderState state;
    const Shader::PassState& source = shader->Active().passes[static_cast<size_t>(pass)].state;
    const auto read = [&](const StateValue& value) {
        // A property id of zero or more means that the shader ties this state to a property, and
        // the constant is then its fallback. A negative id means a fixed constant.
        return value.property >= 0 ? StateFloat(value.property, value.constant, block) : value.constant;
    };
    const auto small = [&](const StateValue& value, int max) {
        // Clamps before narrowing, since a property may hold any number: a cull of 5 becomes 2 and
        // -1 becomes 0, where a bare cast to eight bits would turn -1 into 255.
        return static_cast<uint8_t>(Clamp(ToInt(read(value)), 0, max));
    };
    state.cull = small(source.cull, 2);
    state.zTest = small(source.zTest, 8);
    state.zWrite = read(source.zWrite) != 0.0f;
    state.srcBlend = small(source.srcBlend, 10);
    state.dstBlend = small(source.dstBlend, 10);
    // A negative alpha factor means "the same as for colour". The raw value is tested because the
    // clamp would turn -1 into a valid 0, and the colour factors must be set before these two
    // lines.
    state.srcBlendAlpha = read(source.srcBlendAlpha) < 0 ? state.srcBlend : small(source.srcBlendAlpha, 10);
    state.dstBlendAlpha = read(source.dstBlendAlpha) < 0 ? state.dstBlend : small(source.dstBlendAlpha, 10);
    state.colorMask = small(source.colorMask, 15);
    state.offsetFactor = read(source.offsetFactor);
    state.offsetUnits = read(source.offsetUnits);
    state.stencilComp = small(source.stencilComp, 8);
    state.stencilPass = small(source.stencilPass, 7);
    state.stencilRef = small(source.stencilRef, 255);
    state.stencilReadMask = small(source.stencilReadMask, 255);
    state.stencilWriteMask = small(source.stencilWriteMask, 255);
    return state;
}

}  // namespace Engine
