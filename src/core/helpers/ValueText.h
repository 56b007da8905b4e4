#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Curve.h"
#include "engine/base/Geometry.h"
#include "engine/base/Math.h"

// Readers of the text forms of value types: "(1, 2, 3)", "(x:0.00, y:0.00, width:1.00, height:1.00)" and
// "Center: (0.00, 0.00, 0.00), Extents: (0.50, 0.50, 0.50)". Numbers are read without locale.
namespace Corvane {

/// For a vector whose parentheses hold the right number of parts; a part that is no number throws.
struct Vector2Extensions {
    static bool TryParse(std::string_view text, Engine::Vector2& v);
    /// Throws when TryParse answers false.
    static Engine::Vector2 Parse(std::string_view text);
};

struct Vector3Extensions {
    static bool TryParse(std::string_view text, Engine::Vector3& v);
    static Engine::Vector3 Parse(std::string_view text);
};

struct Vector4Extensions {
    static bool TryParse(std::string_view text, Engine::Vector4& v);
    static Engine::Vector4 Parse(std::string_view text);
};

struct QuaternionExtensions {
    /// The first four numbers inside the outer characters, as x, y, z and w.
    static Engine::Quaternion Parse(std::string_view text);
};

struct RectExtensions {
    static bool TryParse(std::string_view text, Engine::Rect& rect);
    /// Throws "The string {text} can not convert to Rect.".
    static Engine::Rect Parse(std::string_view text);
};

struct BoundsExtensions {
    /// Reads the printed centre and extents as such.
    static bool TryParse(std::string_view text, Engine::Bounds& bounds);
    static Engine::Bounds Parse(std::string_view text);
};

/// Curves as one line of text: "pre,post,n" (wrap modes and key count), then per key
/// "time,value,inTangent,outTangent,tangentMode", without blanks. Floats are written so that they read back exactly.
struct AnimationCurveExtensions {
    static std::string ToData(const Engine::Curve& curve);
    /// Nothing unless every part reads and there are exactly 5 n + 3 of them.
    static std::optional<Engine::Curve> TryParseFromData(std::string_view text);
};

}  // namespace Corvane
