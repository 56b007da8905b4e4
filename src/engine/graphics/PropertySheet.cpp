/*
 * Turns shader property names into small integer ids and stores values under those ids. A sheet
 * keeps a sorted id list with a parallel list of entries, and each entry's offset points into one
 * of three pools: floats, textures or buffers. Setters go through Slot, which finds or makes the
 * entry and raises the version; getters go through Find and fall back to a default when the id is
 * absent or of an unsuitable kind.
 */
#include "engine/graphics/PropertySheet.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Service.h"
#include "engine/graphics/Texture.h"

namespace Engine {

ShaderNames::ShaderNames() {
    static constexpr std::string_view kBuiltins[] = {"_ObjectToWorld", "_WorldToObject",
                                                     "_MatrixV",       "_MatrixP",
                                                     "_MatrixVP",      "_MatrixInvV",
                                                     "_MatrixInvVP",   "_WorldSpaceCameraPos",
                                                     "_ScreenParams",  "_ProjectionParams",
                                                     "_MainTex",       "SRPDefaultUnlit",
                                                     "_Time",          "_Color",
                                                     "_Bones",         "_BoneOffset",
                                                     "_SceneTime"};
    // Ids follow the order of this list, starting at 0 for "_ObjectToWorld". The assertion
    // compares only the count, so a swap of two names would compile and still change their ids.
    static_assert(std::size(kBuiltins) == ShaderIds::kCount);
    for (const std::string_view name : kBuiltins) {
        Intern(name);
    }
}

int ShaderNames::Intern(std::string_view name) {
    ++lookups;
    if (const auto found = ids.find(name); found != ids.end()) {
        return found->second;
    }
    // The next id is the number of names so far, which keeps ids dense and lets NameOf use them as
    // indices.
    const int id = static_cast<int>(names.size());
    names.emplace_back(name);
    ids.emplace(names.back(), id);
    return id;
}

const std::string& ShaderNames::NameOf(int id) const {
    static const std::string kNone;
    return id >= 0 && static_cast<size_t>(id) < names.size() ? names[static_cast<size_t>(id)] : kNone;
}

// Unlike Intern, a miss gives -1 and leaves the table as it was.
int ShaderNames::Find(std::string_view name) const {
    ++lookups;
    const auto found = ids.find(name);
    return found == ids.end() ? -1 : found->second;
}

int PropertyId(std::string_view name) {
    return Service<ShaderNames>().Intern(name);
}

// The returned reference points into the entry list, so it holds only until the next insertion or
// Clear; setters use it at once. The version rises on each call, even when the value written is
// the same.
PropertySheet::Value& PropertySheet::Slot(int id, Kind kind, uint32_t count) {
    ++version;
    const auto place = std::lower_bound(ids.begin(), ids.end(), id);
    const auto index = static_cast<size_t>(place - ids.begin());
    const bool isTexture = kind == Kind::Texture || kind == Kind::Buffer;
    if (place != ids.end() && *place == id) {
        Value& value = values[index];
        // Storage is reused for the same kind at an equal or smaller count: an array of 8 set
        // again with 5 keeps its offset and now reports 5.
        if (value.kind == kind && value.count >= count) {
            value.count = count;
            return value;
        }
        // Another kind or a longer array: new storage; the old stays unused until Clear.
        value = {kind, 0, count};
    } else {
        // Both lists take the insertion at the same index, or ids would pair with the wrong
        // values: adding 5 to ids 3 and 9 puts it at index 1 in each.
        ids.insert(place, id);
        values.insert(values.begin() + static_cast<std::ptrdiff_t>(index), Value{kind, 0, count});
    }
    Value& value = values[index];
    if (kind == Kind::Texture) {
        value.offset = static_cast<uint32_t>(textures.size());
        textures.emplace_back();
    } else if (kind == Kind::Buffer) {
        value.offset = static_cast<uint32_t>(buffers.size());
        buffers.push_back(0);
    } else if (!isTexture) {
        // The offset is the pool's size before it grows: with 5 floats stored, a vector gets
        // offset 5 and the pool grows to 9.
        value.offset = static_cast<uint32_t>(floats.size());
        floats.resize(floats.size() + count);
    }
    return value;
}

void PropertySheet::SetFloat(int id, float number) {
    const Value& value = Slot(id, Kind::Float, 1);
    floats[value.offset] = number;
}

void PropertySheet::SetVector(int id, const Vector4& vector) {
    const Value& value = Slot(id, Kind::Vector, 4);
    // The address is taken after Slot, since growing the pool may move its floats.
    std::memcpy(&floats[value.offset], &vector.x, sizeof(vector));
}

void PropertySheet::SetMatrix(int id, const Matrix4x4& matrix) {
    const Value& value = Slot(id, Kind::Matrix, 16);
    std::memcpy(&floats[value.offset], &matrix[0][0], sizeof(matrix));
}

// The kind must be one kept in the float pool; a texture or buffer offset would index another
// pool.
void PropertySheet::SetFloats(int id, std::span<const float> numbers, Kind kind) {
    const Value& value = Slot(id, kind, static_cast<uint32_t>(numbers.size()));
    std::copy(numbers.begin(), numbers.end(), floats.begin() + value.offset);
}

void PropertySheet::SetTexture(int id, const Ref<Texture>& texture) {
    const Value& value = Slot(id, Kind::Texture, 1);
    textures[value.offset] = texture;
}

void PropertySheet::SetBuffer(int id, uint32_t buffer) {
    const Value& value = Slot(id, Kind::Buffer, 1);
    buffers[value.offset] = buffer;
}

const PropertySheet::Value* PropertySheet::Find(int id) const {
    const auto place = std::lower_bound(ids.begin(), ids.end(), id);
    return place != ids.end() && *place == id ? &values[static_cast<size_t>(place - ids.begin())] : nullptr;
}

float PropertySheet::GetFloat(int id, float fallback) const {
    const Value* value = Find(id);
    // Any float-backed kind answers with its first number, so a vector gives its x.
    if (!value || value->kind == Kind::Texture || value->kind == Kind::Buffer || value->count == 0) {
        return fallback;
    }
    return floats[value->offset];
}

Vector4 PropertySheet::GetVector(int id, const Vector4& fallback) const {
    const Value* value = Find(id);
    if (!value || value->kind == Kind::Texture || value->kind == Kind::Buffer) {
        return fallback;
    }
    if (value->kind == Kind::Float) {
        return Vector4(floats[value->offset], 0, 0, 0);
    }
    Vector4 vector(0.0f);
    // Copies at most four numbers and leaves the rest zero: an array of 2 gives (a, b, 0, 0), a
    // matrix its first column.
    std::memcpy(&vector.x, &floats[value->offset], sizeof(float) * std::min<uint32_t>(value->count, 4));
    return vector;
}

Matrix4x4 PropertySheet::GetMatrix(int id) const {
    const Value* value = Find(id);
    // Identity is the answer for an absent id or another kind.
    Matrix4x4 matrix(1.0f);
    if (value && value->kind == Kind::Matrix) {
        std::memcpy(&matrix[0][0], &floats[value->offset], sizeof(matrix));
    }
    return matrix;
}

Ref<Texture> PropertySheet::GetTexture(int id) const {
    const Value* value = Find(id);
    return value && value->kind == Kind::Texture ? textures[value->offset] : Ref<Texture>();
}

void PropertySheet::Clear() {
    ids.clear();
    values.clear();
    floats.clear();
    textures.clear();
    buffers.clear();
    // The version goes on rising instead of restarting, so a reader that remembers an earlier
    // number sees the change.
    ++version;
}

void PropertySheet::CopyFrom(const PropertySheet& other) {
    ids = other.ids;
    values = other.values;
    floats = other.floats;
    textures = other.textures;
    buffers = other.buffers;
    // Offsets stay valid because the pools are copied whole. The version is this sheet's own: at 7
    // it becomes 8, whatever the other's is.
    ++version;
}

}  // namespace Engine
