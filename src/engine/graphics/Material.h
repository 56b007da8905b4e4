#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Json.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/graphics/Shader.h"
#include "engine/object/Asset.h"

namespace Engine {

class GraphicsBuffer;

/// A shader with values for its properties and a set of keywords. Loaded from a document, whose "shader" names a
/// shader and whose "properties" map names to numbers, arrays (vectors and colours) or texture references.
class Material final : public Asset {
public:
    static void Describe(TypeBuilder<Material>& type);

    Material() = default;
    explicit Material(const Ref<Shader>& shader);
    /// A copy of another material's shader, values and keywords.
    explicit Material(const Ref<Material>& source);

    const Ref<Shader>& GetShader() const { return shader; }
    /// Keeps the values; a missing shader draws magenta.
    void SetShader(const Ref<Shader>& newShader);

    /// The shader's queue unless set; -1 resets it.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { renderQueue = queue; }

    void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
    void SetFloat(int id, float value) { values.SetFloat(id, value); }
    void SetInt(std::string_view name, int value) { SetFloat(PropertyId(name), static_cast<float>(value)); }
    void SetVector(std::string_view name, const Vector4& value) { values.SetVector(PropertyId(name), value); }
    void SetColor(std::string_view name, const Color& value) { values.SetVector(PropertyId(name), value.ToVector()); }
    void SetMatrix(std::string_view name, const Matrix4x4& value) { values.SetMatrix(PropertyId(name), value); }
    void SetMatrix(int id, const Matrix4x4& value) { values.SetMatrix(id, value); }
    void SetVector(int id, const Vector4& value) { values.SetVector(id, value); }
    void SetTexture(std::string_view name, const Ref<Texture>& value) { values.SetTexture(PropertyId(name), value); }
    void SetTexture(int id, const Ref<Texture>& value) { values.SetTexture(id, value); }
    void SetFloatArray(std::string_view name, const std::vector<float>& numbers);
    void SetVectorArray(std::string_view name, const std::vector<Vector4>& vectors);
    /// By the property's interned id, for materials set up every frame: no name is hashed and nothing allocated
    /// once the array has its size.
    void SetFloatArray(int id, std::span<const float> numbers) {
        values.SetFloats(id, numbers, PropertySheet::Kind::FloatArray);
    }
    void SetVectorArray(int id, std::span<const Vector4> vectors) {
        values.SetFloats(id, {&vectors.data()->x, vectors.size() * 4}, PropertySheet::Kind::VectorArray);
    }
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    void SetTextureScale(std::string_view name, const Vector2& scale);

    /// The material's value, else the shader's default.
    float GetFloat(std::string_view name) const { return GetFloat(PropertyId(name)); }
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const { return ToInt(GetFloat(name)); }
    Vector4 GetVector(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Matrix4x4 GetMatrix(std::string_view name) const { return values.GetMatrix(PropertyId(name)); }
    Ref<Texture> GetTexture(std::string_view name) const { return values.GetTexture(PropertyId(name)); }
    Vector2 GetTextureOffset(std::string_view name) const;
    Vector2 GetTextureScale(std::string_view name) const;
    /// True for a property of the shader or one set here.
    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const;

    Color MainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& color) { SetColor("_Color", color); }
    Ref<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(const Ref<Texture>& texture) { SetTexture("_MainTex", texture); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    /// By the keyword's interned id, for materials set up every frame.
    void SetKeyword(int keyword, bool enabled);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::vector<std::string> ShaderKeywords() const;
    void SetShaderKeywords(const std::vector<std::string>& keywords);
    /// Takes another material's keywords as they are, without going through their names.
    void CopyKeywordsFrom(const Material& other) { keywords = other.keywords; }
    bool HasKeyword(int keyword) const;

    int PassCount() const { return shader ? shader->PassCount() : 0; }
    int FindPass(std::string_view passName) const { return shader ? shader->FindPassIndex(passName) : -1; }
    std::string GetTag(std::string_view tag, bool searchFallbacks, std::string_view fallback) const;
    void CopyPropertiesFromMaterial(const Ref<Material>& other);

    /// The pass of the shader's active sub-shader that a "LightMode" tag picks, or -1; cached per tag.
    int PassForTag(int lightModeTag) const;

    /// The keyword mask of a pass of the shader's active sub-shader: the material's keywords and the global ones.
    uint64_t KeywordMask(int pass, int extraKeyword = -1) const;

    /// A float for render state: the block's when given, else the material's, else the shader's default, else
    /// `fallback`.
    float StateFloat(int id, float fallback, const PropertySheet* block = nullptr) const;
    Gl::RenderState RenderStateOf(int pass) const;
    /// With a draw's property block, whose state values come before the material's.
    Gl::RenderState RenderStateOf(int pass, const PropertySheet* block) const;

    /// A GPU buffer for the storage or uniform block of the same name.
    void SetBuffer(std::string_view name, const Ref<GraphicsBuffer>& buffer);
    bool EnableInstancing() const { return enableInstancing; }
    void SetEnableInstancing(bool value) { enableInstancing = value; }

    const PropertySheet& Values() const { return values; }
    PropertySheet& MutableValues() { return values; }

    void OnLoaded() override;

private:
    friend class ScriptableRenderContext;

    Gl::RenderState ComputeRenderState(int pass, const PropertySheet* block = nullptr) const;

    /// Where the draw list that last filtered draws with this material keeps what it worked out about it (queue,
    /// passes, sort bits), so that the renderers that share the material cost one look-up each. `drawListStamp`
    /// names the filtering that the slot belongs to.
    mutable uint64_t drawListStamp = 0;
    mutable uint32_t drawListSlot = 0;

    Ref<Shader> shader;
    PropertySheet values;
    std::vector<int> keywords;  ///< Sorted interned ids.
    int renderQueue = -1;
    bool enableInstancing = false;
    struct CachedPass {
        int tag;
        int pass;
    };
    mutable std::array<CachedPass, 8> passCache{};
    mutable size_t cachedPasses = 0;
    mutable int32_t cachedShader = 0;  ///< An instance id, since ids are never reused.
    mutable int cachedSubShader = -1;
    /// The render state of the first passes, worked out again only when the values, the shader or its active
    /// sub-shader change: reading a dozen floats per draw shows in the frame.
    struct CachedState {
        uint64_t version = 0;
        int32_t shader = 0;
        int subShader = -1;
        Gl::RenderState state;
    };
    mutable std::array<CachedState, 4> stateCache{};
    std::string shaderName;
    Json storedProperties;
    std::vector<std::string> storedKeywords;
    std::map<std::string, Ref<Texture>> storedTextures;
};

}  // namespace Engine
