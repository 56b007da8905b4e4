#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

/// A JSON value. An object keeps its members in their order. To read one with errors that name the field, use
/// JsonCursor.
class Json {
public:
    using Array = std::vector<Json>;
    using Member = std::pair<std::string, Json>;
    using Members = std::vector<Member>;

    static constexpr size_t kMaxDepth = 256;

    Json();
    Json(bool value);
    Json(double value);
    Json(const char* value);
    Json(std::string_view value);
    Json(std::string value);
    Json(Array value);
    Json(Members value);

    template <std::integral Integer>
    Json(Integer number) : Json() {
        value = static_cast<int64_t>(number);
    }

    // Out of line: the recursive variant is slow to compile.
    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(const Json&);
    Json& operator=(Json&&) noexcept;
    ~Json();

    static Json Object(Members members = {}) { return Json(std::move(members)); }

    /// Comments are allowed. Throws an Error with the line and column, also beyond kMaxDepth levels of nesting.
    static Json Parse(std::string_view text);

    /// Without white space. Invalid UTF-8 is replaced, and a number that is not finite is written as null.
    std::string Dump() const;

    bool IsNull() const { return value.index() == 0; }
    bool IsNumber() const { return Get<int64_t>() || Get<double>(); }

    /// The value when it is a T (bool, int64_t, double, std::string, Array or Members), else null.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&value);
    }

    /// The member of that name; null when there is none or this is no object.
    const Json* Find(std::string_view name) const;

    /// The member of that name, added when missing. A value that is no object becomes an empty one first.
    Json& operator[](std::string_view name);

    /// Appends an element. A value that is no array becomes an empty one first.
    Json& Append(Json element);

private:
    class Builder;

    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Members> value;
};

}  // namespace Engine
