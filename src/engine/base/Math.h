#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The world is left-handed, Y up and Z forward; vectors are columns; angles are degrees unless a name says otherwise.
namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;  ///< Constructed as (w, x, y, z); the default is the identity.
using Matrix4x4 = glm::mat4;   ///< Indexed [column][row]; the default is the identity.

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 kOne{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kDown{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Quaternion kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

/// The one cast from floating point to integer: truncates toward zero, saturates, and gives 0 for NaN.
template <class Integer = int32_t>
constexpr Integer ToInt(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (value != value) {
        return 0;
    }
    if (value <= static_cast<double>(Limits::min())) {
        return Limits::min();
    }
    return value >= static_cast<double>(Limits::max()) ? Limits::max() : static_cast<Integer>(value);
}

/// Halves go to the even neighbour.
inline float Round(float value) {
    return std::nearbyint(value);
}

inline int32_t RoundToInt(double value) {
    return ToInt(std::nearbyint(value));
}

inline int32_t FloorToInt(double value) {
    return ToInt(std::floor(value));
}

inline int32_t CeilToInt(double value) {
    return ToInt(std::ceil(value));
}

/// Unlike std::clamp, defined when the bounds cross: the lower one is tested first.
template <class T>
constexpr T Clamp(T value, T min, T max) {
    return value < min ? min : (value > max ? max : value);
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

/// 1 for zero and above, else -1.
constexpr float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

template <class T>
constexpr T LerpUnclamped(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

/// Where `value` lies between the ends, from 0 to 1; 0 when they are equal.
float InverseLerp(float from, float to, float value);

/// Equal within a millionth of the larger magnitude.
bool Approximately(float a, float b);

/// Wraps into [0, length].
float Repeat(float value, float length);
float PingPong(float value, float length);

/// The shortest turn between two angles, in (-180, 180].
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
float MoveTowards(float current, float target, float maxDelta);

/// A critically damped spring that reaches `target` in about `smoothTime` seconds; `velocity` is its state.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

template <int N>
float SqrMagnitude(const glm::vec<N, float>& vector) {
    return glm::dot(vector, vector);
}

/// The unit vector, or zero for a tiny one.
template <int N>
glm::vec<N, float> Normalized(const glm::vec<N, float>& vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : glm::vec<N, float>(0.0f);
}

/// The equality of vectors that the game uses; operator== is exact.
template <int N>
bool NearlyEqual(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
    return SqrMagnitude(a - b) < 1e-10f;
}

template <int N>
bool IsFinite(const glm::vec<N, float>& vector) {
    return SqrMagnitude(vector * 0.0f) == 0.0f;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& normal);

/// From 0 to 180; 0 when either is tiny.
float Angle(const Vector3& from, const Vector3& to);
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

/// Rolls about Z, then pitches about X (positive looks down), then turns about Y.
Quaternion FromEuler(const Vector3& degrees);

/// Each angle in [0, 360).
Vector3 ToEuler(const Quaternion& rotation);
Quaternion AngleAxis(float degrees, const Vector3& axis);

/// Turns +Z to `forward` and +Y as near to `up` as it can; no rotation for a tiny `forward`.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

/// The unit quaternion; no rotation for one that is tiny or not finite.
Quaternion Normalized(const Quaternion& rotation);

/// Both take the shorter way round and clamp t.
Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t);
Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);
bool NearlyEqual(const Quaternion& a, const Quaternion& b);

/// Scales, then rotates, then translates.
inline Matrix4x4 MakeTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vector4(axes[0] * scale.x, 0.0f), Vector4(axes[1] * scale.y, 0.0f), Vector4(axes[2] * scale.z, 0.0f),
            Vector4(position, 1.0f)};
}

/// Projections from view space, which looks down -Z, to GL clip space.
Matrix4x4 MakePerspective(float verticalFieldOfView, float aspect, float near, float far);
Matrix4x4 MakeOrtho(float left, float right, float bottom, float top, float near, float far);

/// The zero matrix when there is no inverse.
Matrix4x4 Inverse(const Matrix4x4& matrix);

/// For affine matrices.
inline Vector3 MultiplyPoint(const Matrix4x4& matrix, const Vector3& point) {
    return Vector3(matrix[0] * point.x + matrix[1] * point.y + matrix[2] * point.z + matrix[3]);
}

inline Vector3 MultiplyVector(const Matrix4x4& matrix, const Vector3& vector) {
    return Vector3(matrix[0] * vector.x + matrix[1] * vector.y + matrix[2] * vector.z);
}

/// With the perspective divide.
inline Vector3 ProjectPoint(const Matrix4x4& matrix, const Vector3& point) {
    const Vector4 projected = matrix * Vector4(point, 1.0f);
    return Vector3(projected) / projected.w;
}

}  // namespace Engine
