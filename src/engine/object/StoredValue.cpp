/*
 * Reads stored fields from JSON, and makes or copies records held by shared pointer. Where a
 * ReadStored overload accepts several forms, the number of elements or the presence of text
 * selects one. Shared records are handled without their static C++ type: their actual class is
 * settled first, its newShared builds an instance, its field list fills it, and the caller gets a
 * pointer to the type it asked for.
 */
#include "engine/object/StoredValue.h"

#include "engine/object/TypeRegistry.h"

namespace Engine {
namespace {

template <size_t N>
std::array<float, N> ReadFloats(const JsonCursor& json) {
    std::array<float, N> numbers;
    json.Floats(numbers);
    return numbers;
}

template <int N>
void ReadVector(glm::vec<N, float>& value, const JsonCursor& json) {
    const auto numbers = ReadFloats<N>(json);
    for (int i = 0; i < N; ++i) {
        value[i] = numbers[i];
    }
}

template <int N>
void ReadVector(glm::vec<N, int>& value, const JsonCursor& json) {
    // Checked first, so that a longer array is refused instead of losing its tail.
    if (json.Size() != N) {
        json.Fail("expected {} whole numbers", N);
    }
    for (int i = 0; i < N; ++i) {
        value[i] = json.At(i).Int();
    }
}

// The rise per unit of time: from (1, 2) to (3, 8) it is 6 / 2 = 3. Two keys at the same time give
// 0 instead of a division by zero.
float Slope(const Keyframe& from, const Keyframe& to) {
    return to.time == from.time ? 0.0f : (to.value - from.value) / (to.time - from.time);
}

}  // namespace

void ReadStored(bool& value, const JsonCursor& json) {
    value = json.Bool();
}

void ReadStored(float& value, const JsonCursor& json) {
    value = json.Float();
}

void ReadStored(double& value, const JsonCursor& json) {
    value = json.Number();
}

void ReadStored(std::string& value, const JsonCursor& json) {
    value = json.Text();
}

void ReadStored(Json& value, const JsonCursor& json) {
    value = json.Value();
}

void ReadStored(Vector2& value, const JsonCursor& json) {
    ReadVector(value, json);
}

void ReadStored(Vector3& value, const JsonCursor& json) {
    ReadVector(value, json);
}

void ReadStored(Vector4& value, const JsonCursor& json) {
    ReadVector(value, json);
}

void ReadStored(Vector2Int& value, const JsonCursor& json) {
    ReadVector(value, json);
}

void ReadStored(Vector3Int& value, const JsonCursor& json) {
    ReadVector(value, json);
}

void ReadStored(Quaternion& value, const JsonCursor& json) {
    if (json.Size() == 3) {
        const auto [x, y, z] = ReadFloats<3>(json);
        value = Normalized(FromEuler({x, y, z}));
    } else {
        const auto [x, y, z, w] = ReadFloats<4>(json);
        // The constructor takes w first, while the document has it last. The result is scaled to
        // unit length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
        value = Normalized(Quaternion(w, x, y, z));
    }
}

void ReadStored(Matrix4x4& value, const JsonCursor& json) {
    const auto numbers = ReadFloats<16>(json);
    for (int i = 0; i < 16; ++i) {
        // Counting from 0, number 6 goes to column 1, row 2.
        value[i / 4][i % 4] = numbers[i];
    }
}

void ReadStored(Color& value, const JsonCursor& json) {
    if (json.IsText()) {
        const auto parsed = Color::ParseHex(json.Text());
        if (!parsed) {
            json.Fail("expected a colour such as \"#RRGGBB\"");
        }
        value = *parsed;
    } else if (json.Size() == 3) {
        const auto [r, g, b] = ReadFloats<3>(json);
        value = {r, g, b, 1.0f};
    } else {
        const auto [r, g, b, a] = ReadFloats<4>(json);
        value = {r, g, b, a};
    }
}

void ReadStored(Color32& value, const JsonCursor& json) {
    Color color;
    ReadStored(color, json);
    value = Color32::From(color);
}

void ReadStored(Rect& value, const JsonCursor& json) {
    const auto [x, y, width, height] = ReadFloats<4>(json);
    value = {x, y, width, height};
}

void ReadStored(Hash128& value, const JsonCursor& json) {
    const auto parsed = Hash128::Parse(json.Text());
    if (!parsed) {
        json.Fail("expected 32 hexadecimal digits");
    }
    value = *parsed;
}

void ReadStored(Curve& value, const JsonCursor& json) {
    std::vector<Keyframe> keys(json.Size());
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i] = {json.At(i).At(0).Float(), json.At(i).At(1).Float()};
    }
    // A second pass, because a slope needs the times and values of both neighbours. The form is
    // chosen key by key. For [0, 0], [1, 2], [3, 2] the middle key gets the tangents 2 and 0, and
    // the outer sides of the first and last keys get 0.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (json.At(i).Size() == 2) {
            keys[i].inTangent = i > 0 ? Slope(keys[i - 1], keys[i]) : 0.0f;
            keys[i].outTangent = i + 1 < keys.size() ? Slope(keys[i], keys[i + 1]) : 0.0f;
        } else {
            const auto numbers = ReadFloats<4>(json.At(i));
            keys[i].inTangent = numbers[2];
            keys[i].outTangent = numbers[3];
        }
    }
    value = Curve(std::move(keys));
}

void ReadStored(Gradient& value, const JsonCursor& json) {
    std::vector<Gradient::ColorKey> colors;
    std::vector<Gradient::AlphaKey> alphas;
    json.ForEachMember([&](const std::string& name, const JsonCursor& keys) {
        keys.ForEachElement([&](const JsonCursor& key) {
            if (name == "colors") {
                // The key is appended with its time, then its colour is read in place, in any form
                // that a Color takes.
                ReadStored(colors.emplace_back(Gradient::ColorKey{key.At(0).Float()}).color, key.At(1));
            } else if (name == "alphas") {
                alphas.push_back({key.At(0).Float(), key.At(1).Float()});
            } else {
                keys.Fail("a gradient has \"colors\" and \"alphas\"");
            }
        });
    });
    value.SetKeys(std::move(colors), std::move(alphas));
}

namespace Detail {

std::shared_ptr<void> ReadSharedRecord(const TypeInfo& type, const JsonCursor& json, ReferenceResolver& resolver) {
    if (json.IsNull()) {
        return nullptr;
    }
    // A polymorphic type that cannot be made itself depends on the document's "type"; one that can
    // be made uses it only when it is given. For other types the member is not consulted here.
    const bool named = type.traits.polymorphic && (json.Find("type") || !type.traits.newShared);
    const TypeInfo& actual = named ? Service<TypeRegistry>().Read(json["type"], type) : type;
    if (!actual.traits.newShared) {
        json.Fail("{} has no default constructor", actual.Name());
    }
    const std::shared_ptr<void> record = actual.traits.newShared();
    actual.ReadStoredFields(record.get(), json, resolver);
    // The result owns the whole record but points at its part of the requested type, which need
    // not start at the same address.
    return {record, actual.Upcast(record.get(), type)};
}

// Clones by the actual class, so that a subclass behind a base pointer keeps its own fields.
// `whole` must point at the complete object, because the fields are copied as that class lays them
// out.
std::shared_ptr<void> CopySharedRecord(const TypeInfo& type, const std::type_info& rtti, const void* whole) {
    const TypeInfo& actual = ActualRecordType(type, rtti);
    if (!actual.traits.newShared) {
        Throw("{} cannot be cloned", actual.Name());
    }
    const std::shared_ptr<void> record = actual.traits.newShared();
    actual.CopyStoredFields(record.get(), whole);
    return {record, actual.Upcast(record.get(), type)};
}

const TypeInfo& ActualRecordType(const TypeInfo& type, const std::type_info& rtti) {
    // An exact match skips the registry; only a subclass has to be found there.
    const TypeInfo* actual = rtti == *type.traits.rtti ? &type : Service<TypeRegistry>().Find(rtti);
    if (!actual || !actual->IsA(type)) {
        Throw("A stored {} is of a subclass that is not registered", type.Name());
    }
    return *actual;
}

}  // namespace Detail
}  // namespace Engine
