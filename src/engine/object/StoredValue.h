#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/JsonCursor.h"
#include "engine/object/Described.h"
#include "engine/object/TypeInfo.h"

namespace Engine {

/// Finds what a document points at outside itself. A failure throws through the cursor.
class ReferenceResolver {
public:
    /// The object that a reference names, never null and always of `type`.
    virtual Object& Resolve(const JsonCursor& reference, const TypeInfo& type) = 0;

    virtual Bytes ReadBlob(const JsonCursor& name) = 0;

protected:
    ~ReferenceResolver() = default;
};

/// How a stored field of type T is read, copied and searched for refs. To store a new kind of value, specialise
/// this, usually by deriving from PlainStoredValue and adding Read.
template <class T>
struct StoredValue;

/// For values that hold no ref and are copied by assignment.
template <class T>
struct PlainStoredValue {
    static constexpr bool kHoldsRefs = false;

    static void Copy(T& to, const T& from) { to = from; }
    static void ForEachRef(T&, RefVisitor) {}
};

void ReadStored(bool& value, const JsonCursor& json);
void ReadStored(float& value, const JsonCursor& json);
void ReadStored(double& value, const JsonCursor& json);
void ReadStored(std::string& value, const JsonCursor& json);
void ReadStored(Json& value, const JsonCursor& json);
void ReadStored(Vector2& value, const JsonCursor& json);
void ReadStored(Vector3& value, const JsonCursor& json);
void ReadStored(Vector4& value, const JsonCursor& json);
void ReadStored(Vector2Int& value, const JsonCursor& json);
void ReadStored(Vector3Int& value, const JsonCursor& json);
void ReadStored(Quaternion& value, const JsonCursor& json);  ///< Euler degrees [x, y, z], or [x, y, z, w].
void ReadStored(Matrix4x4& value, const JsonCursor& json);   ///< 16 numbers, column by column.
void ReadStored(Color& value, const JsonCursor& json);       ///< [r, g, b], [r, g, b, a] or "#RRGGBB[AA]".
void ReadStored(Color32& value, const JsonCursor& json);     ///< As Color.
void ReadStored(Rect& value, const JsonCursor& json);        ///< [x, y, width, height].
void ReadStored(Hash128& value, const JsonCursor& json);

/// [[time, value], ...] with straight segments, or [[time, value, inTangent, outTangent], ...].
void ReadStored(Curve& value, const JsonCursor& json);

/// {"colors": [[time, colour], ...], "alphas": [[time, alpha], ...]}.
void ReadStored(Gradient& value, const JsonCursor& json);

/// A value that a ReadStored function, above or beside its type, reads.
template <class T>
concept SimpleStored = requires(T& value, const JsonCursor& json) {
    ReadStored(value, json);
};

template <SimpleStored T>
struct StoredValue<T> : PlainStoredValue<T> {
    static void Read(T& value, const JsonCursor& json, ReferenceResolver&) { ReadStored(value, json); }
};

template <class T>
requires(std::is_integral_v<T> && !SimpleStored<T>) struct StoredValue<T> : PlainStoredValue<T> {
    static void Read(T& value, const JsonCursor& json, ReferenceResolver&) {
        using Limits = std::numeric_limits<T>;
        value = static_cast<T>(json.Integer(Limits::min(), std::min<uint64_t>(Limits::max(), INT64_MAX)));
    }
};

/// Any number of the underlying type is taken: check an enumeration before using it as an index.
template <class T>
requires(std::is_enum_v<T> && !SimpleStored<T>) struct StoredValue<T> : PlainStoredValue<T> {
    static void Read(T& value, const JsonCursor& json, ReferenceResolver& resolver) {
        std::underlying_type_t<T> number;
        StoredValue<decltype(number)>::Read(number, json, resolver);
        value = static_cast<T>(number);
    }
};

template <class T>
requires(Record<T> && !SimpleStored<T>) struct StoredValue<T> {
    static constexpr bool kHoldsRefs = true;

    static void Read(T& value, const JsonCursor& json, ReferenceResolver& resolver) {
        TypeOf<T>().ReadStoredFields(&value, json, resolver);
    }

    static void Copy(T& to, const T& from) { TypeOf<T>().CopyStoredFields(&to, &from); }
    static void ForEachRef(T& value, RefVisitor visit) { TypeOf<T>().ForEachStoredRef(&value, visit); }
};

template <class T>
struct StoredValue<Ref<T>> {
    static constexpr bool kHoldsRefs = true;

    static void Read(Ref<T>& value, const JsonCursor& json, ReferenceResolver& resolver) {
        value = json.IsNull() ? nullptr : static_cast<T*>(&resolver.Resolve(json, TypeOf<T>()));
    }

    static void Copy(Ref<T>& to, const Ref<T>& from) { to = from; }
    static void ForEachRef(Ref<T>& value, RefVisitor visit) { visit(value); }
};

namespace Detail {

/// Shared records by their actual type. A pointer is to the static type `type`; `rtti` and `whole` describe the
/// complete object.
std::shared_ptr<void> ReadSharedRecord(const TypeInfo& type, const JsonCursor& json, ReferenceResolver& resolver);
std::shared_ptr<void> CopySharedRecord(const TypeInfo& type, const std::type_info& rtti, const void* whole);
const TypeInfo& ActualRecordType(const TypeInfo& type, const std::type_info& rtti);

template <class T>
void* WholeObject(T* instance) {
    if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<void*>(instance);
    } else {
        return instance;
    }
}

}  // namespace Detail

/// A record of its own, or null. For a polymorphic T the document may name a registered subclass in "type".
template <Record T>
struct StoredValue<std::shared_ptr<T>> {
    static constexpr bool kHoldsRefs = true;

    static void Read(std::shared_ptr<T>& value, const JsonCursor& json, ReferenceResolver& resolver) {
        value = std::static_pointer_cast<T>(Detail::ReadSharedRecord(TypeOf<T>(), json, resolver));
    }

    static void Copy(std::shared_ptr<T>& to, const std::shared_ptr<T>& from) {
        T* record = from.get();
        to = std::static_pointer_cast<T>(
            record ? Detail::CopySharedRecord(TypeOf<T>(), typeid(*record), Detail::WholeObject(record)) : nullptr);
    }

    static void ForEachRef(std::shared_ptr<T>& value, RefVisitor visit) {
        if (T* record = value.get()) {
            Detail::ActualRecordType(TypeOf<T>(), typeid(*record)).ForEachStoredRef(Detail::WholeObject(record), visit);
        }
    }
};

template <class T>
struct StoredValue<std::optional<T>> {
    static constexpr bool kHoldsRefs = StoredValue<T>::kHoldsRefs;

    static void Read(std::optional<T>& value, const JsonCursor& json, ReferenceResolver& resolver) {
        value.reset();
        if (!json.IsNull()) {
            StoredValue<T>::Read(*(value = T()), json, resolver);
        }
    }

    static void Copy(std::optional<T>& to, const std::optional<T>& from) {
        to.reset();
        if (from) {
            StoredValue<T>::Copy(*(to = T()), *from);
        }
    }

    static void ForEachRef(std::optional<T>& value, RefVisitor visit) {
        if (value) {
            StoredValue<T>::ForEachRef(*value, visit);
        }
    }
};

/// An array, or for elements of plain memory {"blob": name}: little-endian records in a bundle entry.
template <class T>
struct StoredValue<std::vector<T>> {
    static constexpr bool kHoldsRefs = StoredValue<T>::kHoldsRefs;

    static void Read(std::vector<T>& value, const JsonCursor& json, ReferenceResolver& resolver) {
        value.clear();
        // Plain records of numbers, and vectors, whose copy is user-written but bitwise.
        constexpr bool kPlainVector =
            std::is_trivially_destructible_v<T> && std::is_standard_layout_v<T> && !kHoldsRefs;
        if constexpr ((std::is_trivially_copyable_v<T> || kPlainVector) && !std::is_same_v<T, bool>) {
            if (json.IsObject()) {
                return ReadBlob(value, json["blob"], resolver);
            }
        }
        value.resize(json.Size());
        for (size_t i = 0; i < value.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                value[i] = json.At(i).Bool();
            } else {
                StoredValue<T>::Read(value[i], json.At(i), resolver);
            }
        }
    }

    static void Copy(std::vector<T>& to, const std::vector<T>& from) {
        if constexpr (kHoldsRefs) {
            to = std::vector<T>(from.size());
            for (size_t i = 0; i < from.size(); ++i) {
                StoredValue<T>::Copy(to[i], from[i]);
            }
        } else {
            to = from;
        }
    }

    static void ForEachRef(std::vector<T>& value, RefVisitor visit) {
        if constexpr (kHoldsRefs) {
            for (T& element : value) {
                StoredValue<T>::ForEachRef(element, visit);
            }
        }
    }

private:
    static void ReadBlob(std::vector<T>& value, const JsonCursor& name, ReferenceResolver& resolver) {
        const Bytes blob = resolver.ReadBlob(name);
        if (blob.size() % sizeof(T) != 0) {
            name.Fail("{} bytes are no whole number of {}-byte elements", blob.size(), sizeof(T));
        }
        value.resize(blob.size() / sizeof(T));
        if (!blob.empty()) {
            std::memcpy(static_cast<void*>(value.data()), blob.data(), blob.size());
        }
    }
};

template <class T, size_t N>
struct StoredValue<std::array<T, N>> {
    static constexpr bool kHoldsRefs = StoredValue<T>::kHoldsRefs;

    static void Read(std::array<T, N>& value, const JsonCursor& json, ReferenceResolver& resolver) {
        if (json.Size() != N) {
            json.Fail("expected {} elements", N);
        }
        for (size_t i = 0; i < N; ++i) {
            StoredValue<T>::Read(value[i], json.At(i), resolver);
        }
    }

    static void Copy(std::array<T, N>& to, const std::array<T, N>& from) {
        for (size_t i = 0; i < N; ++i) {
            StoredValue<T>::Copy(to[i], from[i]);
        }
    }

    static void ForEachRef(std::array<T, N>& value, RefVisitor visit) {
        for (T& element : value) {
            StoredValue<T>::ForEachRef(element, visit);
        }
    }
};

/// A JSON object.
template <TextKeyedMap Map>
struct StoredValue<Map> {
    using Element = StoredValue<typename Map::mapped_type>;
    static constexpr bool kHoldsRefs = Element::kHoldsRefs;

    static void Read(Map& value, const JsonCursor& json, ReferenceResolver& resolver) {
        value.clear();
        json.ForEachMember(
            [&](const std::string& key, const JsonCursor& member) { Element::Read(value[key], member, resolver); });
    }

    static void Copy(Map& to, const Map& from) {
        to.clear();
        for (const auto& [key, element] : from) {
            Element::Copy(to[key], element);
        }
    }

    static void ForEachRef(Map& value, RefVisitor visit) {
        for (auto& entry : value) {
            Element::ForEachRef(entry.second, visit);
        }
    }
};

}  // namespace Engine
