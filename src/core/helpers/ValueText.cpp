/*
 * Turns text into vectors, quaternions, rectangles, bounds and curves, and curves back into text.
 * Vectors and quaternions are cut at their commas by Split, while rectangles and bounds are
 * matched by a regular expression; both ways end in ReadFloat. Except for the quaternion's, the
 * Parse functions are TryParse with a throw in place of false. A curve's text is checked in full
 * before the curve is built, so a caller gets a whole curve or none.
 */
#include "core/helpers/ValueText.h"

#include <charconv>
#include <regex>
#include <vector>

#include <fmt/format.h>

#include "engine/base/Error.h"

namespace Corvane {

using namespace Engine;

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Blanks around the number are dropped, but everything between must belong to it: "1.5x" stops
// from_chars at the x, before the end, and gives nothing.
std::optional<float> ReadFloat(std::string_view text) {
    text = Trimmed(text);
    // from_chars takes a minus sign but no plus sign, so a leading one is removed here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

float ReadFloatOrThrow(std::string_view text) {
    if (const auto value = ReadFloat(text)) {
        return *value;
    }
    Throw("Input string was not in a correct format: \"{}\"", text);
}

// n commas give n + 1 parts, empty ones included: "1,,2" gives three, and an empty text gives one
// empty part. The parts are views into text and last only as long as its characters do.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

/// The parts inside the parentheses, when there are exactly `count`.
std::optional<std::vector<float>> ReadVector(std::string_view text, size_t count) {
    // The size is tested first, since front and back need a character and the size - 2 below needs
    // two.
    if (text.size() <= 1 || text.front() != '(' || text.back() != ')') {
        return std::nullopt;
    }
    const auto parts = Split(text.substr(1, text.size() - 2));
    if (parts.size() != count) {
        return std::nullopt;
    }
    std::vector<float> values;
    for (const std::string_view part : parts) {
        values.push_back(ReadFloatOrThrow(part));
    }
    return values;
}

/// The captures of a whole-text match, all read as numbers.
std::optional<std::vector<float>> ReadPattern(const std::regex& pattern, std::string_view text) {
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(text.begin(), text.end(), match, pattern)) {
        return std::nullopt;
    }
    std::vector<float> values;
    for (size_t i = 1; i < match.size(); ++i) {
        // Each .* takes as much as it can, so a repeated label ends up inside a capture: in "(x:1,
        // y:2, y:3, width:4, height:5)" the first capture is "1, y:2", which is no number, and the
        // text is turned down.
        const auto value = ReadFloat(std::string_view(match[i].first, match[i].second));
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

template <class Vector, size_t kCount>
bool TryParseVector(std::string_view text, Vector& v) {
    // Read before v is touched: when a part is no number, ReadVector throws and v keeps its old
    // value, while a wrong shape or count leaves it at zero.
    const auto values = ReadVector(text, kCount);
    v = Vector(0.0f);
    if (!values) {
        return false;
    }
    for (size_t i = 0; i < kCount; ++i) {
        v[static_cast<int>(i)] = (*values)[i];
    }
    return true;
}

template <class Vector, size_t kCount>
Vector ParseVector(std::string_view text) {
    Vector v;
    if (!TryParseVector<Vector, kCount>(text, v)) {
        Throw("The string {} can not convert to a vector of {}.", text, kCount);
    }
    return v;
}

}  // namespace

bool Vector2Extensions::TryParse(std::string_view text, Vector2& v) {
    return TryParseVector<Vector2, 2>(text, v);
}

Vector2 Vector2Extensions::Parse(std::string_view text) {
    return ParseVector<Vector2, 2>(text);
}

bool Vector3Extensions::TryParse(std::string_view text, Vector3& v) {
    return TryParseVector<Vector3, 3>(text, v);
}

Vector3 Vector3Extensions::Parse(std::string_view text) {
    return ParseVector<Vector3, 3>(text);
}

bool Vector4Extensions::TryParse(std::string_view text, Vector4& v) {
    return TryParseVector<Vector4, 4>(text, v);
}

Vector4 Vector4Extensions::Parse(std::string_view text) {
    return ParseVector<Vector4, 4>(text);
}

Quaternion QuaternionExtensions::Parse(std::string_view text) {
    // The first and last characters are dropped whatever they are. A text under two characters
    // becomes an empty one, which Split turns into a single part, and the count below rejects it.
    const auto parts = Split(text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view());
    if (parts.size() < 4) {
        Throw("The string {} can not convert to Quaternion.", text);
    }
    // The text has w last and the constructor takes it first: "(0, 0, 0, 1)" is passed on as 1, 0,
    // 0, 0.
    return {ReadFloatOrThrow(parts[3]), ReadFloatOrThrow(parts[0]), ReadFloatOrThrow(parts[1]),
            ReadFloatOrThrow(parts[2])};
}

bool RectExtensions::TryParse(std::string_view text, Rect& rect) {
    static const std::regex kPattern(R"(^\(x:(.*), y:(.*), width:(.*), height:(.*)\)$)");
    rect = {};
    const auto values = ReadPattern(kPattern, text);
    if (!values) {
        return false;
    }
    rect = {(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
    return true;
}

Rect RectExtensions::Parse(std::string_view text) {
    Rect rect;
    if (!TryParse(text, rect)) {
        Throw("The string {} can not convert to Rect.", text);
    }
    return rect;
}

bool BoundsExtensions::TryParse(std::string_view text, Bounds& bounds) {
    static const std::regex kPattern(R"(^Center: \((.*), (.*), (.*)\), Extents: \((.*), (.*), (.*)\)$)");
    bounds = {};
    const auto values = ReadPattern(kPattern, text);
    if (!values) {
        return false;
    }
    const auto& v = *values;
    bounds = {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}};
    return true;
}

Bounds BoundsExtensions::Parse(std::string_view text) {
    Bounds bounds;
    if (!TryParse(text, bounds)) {
        Throw("The string {} can not convert to Bounds.", text);
    }
    return bounds;
}

std::string AnimationCurveExtensions::ToData(const Curve& curve) {
    // The count goes before the keys so that the reader can check the number of parts; a curve
    // without keys and with both modes 0 is "0,0,0".
    std::string text = fmt::format("{},{},{}", curve.PreWrapMode(), curve.PostWrapMode(), curve.Keys().size());
    for (const Keyframe& key : curve.Keys()) {
        // A plain {} makes fmt write the shortest text that reads back as the same float.
        fmt::format_to(std::back_inserter(text), ",{},{},{},{},{}", key.time, key.value, key.inTangent, key.outTangent,
                       key.tangentMode);
    }
    return text;
}

std::optional<Curve> AnimationCurveExtensions::TryParseFromData(std::string_view text) {
    const auto readInt = [](std::string_view part) -> std::optional<int> {
        part = Trimmed(part);
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Whole numbers only: "1.0" stops at the point and "+1" at the plus sign, and both give
        // nothing.
        if (error != std::errc() || end != part.data() + part.size() || part.empty()) {
            return std::nullopt;
        }
        return value;
    };
    const std::vector<std::string_view> parts = Split(text);
    if (parts.size() < 3) {
        return std::nullopt;
    }
    const auto pre = readInt(parts[0]);
    const auto post = readInt(parts[1]);
    const auto count = readInt(parts[2]);
    // A negative count is ruled out before the cast, which would make it huge. Two keys need 5 * 2
    // + 3 = 13 parts; as the count must fit the parts at hand, it also limits the allocation
    // below.
    if (!pre || !post || !count || *count < 0 || parts.size() != 5 * static_cast<size_t>(*count) + 3) {
        return std::nullopt;
    }
    std::vector<Keyframe> keys(static_cast<size_t>(*count));
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto* key = &parts[3 + 5 * i];
        const auto time = ReadFloat(key[0]);
        const auto value = ReadFloat(key[1]);
        const auto in = ReadFloat(key[2]);
        const auto out = ReadFloat(key[3]);
        const auto mode = readInt(key[4]);
        if (!time || !value || !in || !out || !mode) {
            return std::nullopt;
        }
        keys[i] = {*time, *value, *in, *out, *mode};
    }
    Curve curve(std::move(keys));
    curve.SetPreWrapMode(*pre);
    curve.SetPostWrapMode(*post);
    return curve;
}

}  // namespace Corvane
