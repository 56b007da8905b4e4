#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"

namespace Engine {

class Texture;

/// Names that the engine itself sets, interned first, so that their ids are the same in every runtime.
namespace ShaderIds {
inline constexpr int kObjectToWorld = 0;
inline constexpr int kWorldToObject = 1;
inline constexpr int kMatrixV = 2;
inline constexpr int kMatrixP = 3;
inline constexpr int kMatrixVP = 4;
inline constexpr int kMatrixInvV = 5;
inline constexpr int kMatrixInvVP = 6;
inline constexpr int kWorldSpaceCameraPos = 7;
inline constexpr int kScreenParams = 8;
inline constexpr int kProjectionParams = 9;
inline constexpr int kMainTex = 10;
inline constexpr int kDefaultUnlitTag = 11;
inline constexpr int kTime = 12;
inline constexpr int kColor = 13;
inline constexpr int kBones = 14;
inline constexpr int kBoneOffset = 15;
inline constexpr int kSceneTime = 16;  ///< Game seconds since the last scene load that replaced all others.
inline constexpr int kCount = 17;
}  // namespace ShaderIds

/// Property and keyword names, interned once: the same name always gives the same id, for the process.
class ShaderNames {
public:
    ShaderNames();

    int Intern(std::string_view name);
    const std::string& NameOf(int id) const;
    /// -1 when the name has never been interned.
    int Find(std::string_view name) const;
    /// How many names were looked up so far; a steady frame looks up none.
    uint64_t Lookups() const { return lookups; }

private:
    std::vector<std::string> names;
    mutable uint64_t lookups = 0;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> ids;
};

/// Interns a property name; a service call that allocates only the first time a name is seen.
int PropertyId(std::string_view name);

/// Values by property id: floats, vectors, matrices, arrays of them, and textures. The storage of materials, property
/// blocks and globals. Lookups are a binary search over the ids set so far.
class PropertySheet {
public:
    enum class Kind : uint8_t { Float, Vector, Matrix, FloatArray, VectorArray, MatrixArray, Texture, Buffer };

    struct Value {
        Kind kind;
        uint32_t offset;  ///< Into the floats, or the textures.
        uint32_t count;   ///< Floats held, for arrays.
    };

    void SetFloat(int id, float value);
    void SetVector(int id, const Vector4& value);
    void SetMatrix(int id, const Matrix4x4& value);
    void SetFloats(int id, std::span<const float> values, Kind kind);
    void SetTexture(int id, const Ref<Texture>& texture);
    /// A GPU buffer handle for storage blocks of the same name.
    void SetBuffer(int id, uint32_t buffer);

    const Value* Find(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    const float* Floats(const Value& value) const { return floats.data() + value.offset; }
    const Ref<Texture>& TextureOf(const Value& value) const { return textures[value.offset]; }
    uint32_t BufferOf(const Value& value) const { return buffers[value.offset]; }

    float GetFloat(int id, float fallback = 0.0f) const;
    Vector4 GetVector(int id, const Vector4& fallback = {}) const;
    Matrix4x4 GetMatrix(int id) const;
    Ref<Texture> GetTexture(int id) const;

    bool Empty() const { return ids.empty(); }
    void Clear();
    /// Moves on whenever a value is set; draws compare it to skip uploads.
    uint64_t Version() const { return version; }
    void CopyFrom(const PropertySheet& other);
    std::span<const int> Ids() const { return ids; }

private:
    Value& Slot(int id, Kind kind, uint32_t count);

    std::vector<int> ids;  ///< Sorted; values[i] belongs to ids[i].
    std::vector<Value> values;
    std::vector<float> floats;
    std::vector<Ref<Texture>> textures;
    std::vector<uint32_t> buffers;
    uint64_t version = 1;
};

}  // namespace Engine
