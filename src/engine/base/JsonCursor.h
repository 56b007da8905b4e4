#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Error.h"
#include "engine/base/FunctionRef.h"
#include "engine/base/Json.h"

namespace Engine {

/// A place in a JSON document that came from outside. Every read checks the type, and an error names the field:
/// "children[2].position: expected 3 numbers". The document must outlive its cursors.
class JsonCursor {
public:
    explicit JsonCursor(const Json& document) : document(&document), value(&document) {}
    explicit JsonCursor(Json&&) = delete;

    const Json& Value() const { return *value; }
    bool IsNull() const { return value->IsNull(); }
    bool IsNumber() const { return value->IsNumber(); }
    bool IsText() const { return value->Get<std::string>(); }
    bool IsArray() const { return value->Get<Json::Array>(); }
    bool IsObject() const { return value->Get<Json::Members>(); }

    bool Bool() const;
    double Number() const;  ///< Also reads the texts "Infinity" and "-Infinity".
    float Float() const { return static_cast<float>(Number()); }
    int64_t Integer(int64_t min, int64_t max) const;
    int32_t Int() const { return static_cast<int32_t>(Integer(INT32_MIN, INT32_MAX)); }
    const std::string& Text() const;

    /// Reads an array of exactly as many numbers as `numbers` holds.
    void Floats(std::span<float> numbers) const;

    /// Of an array.
    size_t Size() const;
    JsonCursor At(size_t index) const;
    void ForEachElement(FunctionRef<void(const JsonCursor&)> visit) const;

    /// Of an object. The member must be there for the first, and may be missing for the second.
    JsonCursor operator[](std::string_view name) const;
    std::optional<JsonCursor> Find(std::string_view name) const;
    void ForEachMember(FunctionRef<void(const std::string& name, const JsonCursor&)> visit) const;

    /// Throws an Error that names this place.
    template <class... Args>
    [[noreturn]] void Fail(fmt::format_string<Args...> pattern, Args&&... arguments) const {
        FailFormatted(pattern, fmt::make_format_args(arguments...));
    }

private:
    JsonCursor(const Json* document, const Json* value) : document(document), value(value) {}

    [[noreturn]] void FailFormatted(fmt::string_view pattern, fmt::format_args arguments) const;

    template <class T>
    const T& Expect(std::string_view what) const;

    const Json* document;
    const Json* value;
};

}  // namespace Engine
