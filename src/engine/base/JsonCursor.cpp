/*
 * Reads typed values out of a parsed JSON tree and reports a mismatch by its place in the tree. A
 * cursor pairs the document's root with the current value; stepping into an element or member
 * keeps the root and swaps the value. The typed readers rest on Expect, and failures go through
 * Fail to FailFormatted, which searches from the root for the current value and throws.
 */
#include "engine/base/JsonCursor.h"

#include <cmath>

namespace Engine {
namespace {

/// The path is searched for only when an error needs it, so reading costs nothing for it.
std::optional<std::string> PathTo(const Json& from, const Json* wanted) {
    // Matched by address, not by content, so equal values in different places keep their own
    // paths. The empty text ends the recursion and each caller puts its step in front: "",
    // ".position", "[2].position", ".children[2].position".
    if (&from == wanted) {
        return "";
    }
    if (const auto* elements = from.Get<Json::Array>()) {
        for (size_t i = 0; i < elements->size(); ++i) {
            if (const auto rest = PathTo((*elements)[i], wanted)) {
                return fmt::format("[{}]{}", i, *rest);
            }
        }
    } else if (const auto* members = from.Get<Json::Members>()) {
        for (const auto& [name, member] : *members) {
            if (const auto rest = PathTo(member, wanted)) {
                return fmt::format(".{}{}", name, *rest);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

template <class T>
const T& JsonCursor::Expect(std::string_view what) const {
    if (const T* held = value->Get<T>()) {
        return *held;
    }
    Fail("expected {}", what);
}

bool JsonCursor::Bool() const {
    return Expect<bool>("true or false");
}

double JsonCursor::Number() const {
    // Whole numbers are held as int64_t, so they are tried first; Expect<double> alone would
    // refuse them.
    if (const auto* whole = value->Get<int64_t>()) {
        return static_cast<double>(*whole);
    }
    if (const auto* text = value->Get<std::string>(); text && (*text == "Infinity" || *text == "-Infinity")) {
        return text->starts_with('-') ? -HUGE_VAL : HUGE_VAL;
    }
    return Expect<double>("a number");
}

int64_t JsonCursor::Integer(int64_t min, int64_t max) const {
    const int64_t number = Expect<int64_t>("a whole number");
    if (number < min || number > max) {
        Fail("expected a whole number from {} to {}", min, max);
    }
    return number;
}

const std::string& JsonCursor::Text() const {
    return Expect<std::string>("text");
}

void JsonCursor::Floats(std::span<float> numbers) const {
    // Tested before Size(), so that a value of another type also gets the message with the count.
    if (!IsArray() || Size() != numbers.size()) {
        Fail("expected {} numbers", numbers.size());
    }
    // Written as they are read: a bad element leaves the earlier ones already overwritten.
    for (size_t i = 0; i < numbers.size(); ++i) {
        numbers[i] = At(i).Float();
    }
}

size_t JsonCursor::Size() const {
    return Expect<Json::Array>("an array").size();
}

JsonCursor JsonCursor::At(size_t index) const {
    if (index >= Size()) {
        Fail("expected at least {} elements", index + 1);
    }
    // Size() has already proved that this is an array, so the pointer is not null.
    return {document, &(*value->Get<Json::Array>())[index]};
}

void JsonCursor::ForEachElement(FunctionRef<void(const JsonCursor&)> visit) const {
    for (const Json& element : Expect<Json::Array>("an array")) {
        visit({document, &element});
    }
}

JsonCursor JsonCursor::operator[](std::string_view name) const {
    if (const auto member = Find(name)) {
        return *member;
    }
    Fail("the field \"{}\" is missing", name);
}

std::optional<JsonCursor> JsonCursor::Find(std::string_view name) const {
    // Called only for its check: a value that is no object fails here instead of seeming to lack
    // the member.
    Expect<Json::Members>("an object");
    const Json* member = value->Find(name);
    return member ? std::optional(JsonCursor(document, member)) : std::nullopt;
}

void JsonCursor::ForEachMember(FunctionRef<void(const std::string&, const JsonCursor&)> visit) const {
    for (const auto& [name, member] : Expect<Json::Members>("an object")) {
        visit(name, {document, &member});
    }
}

void JsonCursor::FailFormatted(fmt::string_view pattern, fmt::format_args arguments) const {
    const std::string path = PathTo(*document, value).value_or("");
    const std::string problem = fmt::vformat(pattern, arguments);
    // The bool serves as the start index: 1 drops the dot of ".children[2]", 0 keeps "[2]" whole.
    // The root has an empty path and gives the bare problem.
    throw Error(path.empty() ? problem : fmt::format("{}: {}", path.substr(path.starts_with('.')), problem));
}

}  // namespace Engine
