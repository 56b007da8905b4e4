/*
 * Implements the scalar, angle, vector, rotation and projection helpers as free functions that
 * share no state. Public functions take and give degrees, and convert to radians around the
 * trigonometry. Many degenerate inputs get a fixed answer instead of a NaN. For that the rotation
 * code leans on Normalized, which turns a tiny vector into zero and a tiny quaternion into no
 * rotation, and its callers test for the zero.
 */
#include "engine/base/Math.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {
namespace {

// Between unit quaternions the dot is the cosine of half the angle, so this counts rotations
// within about 0.16 degrees as the same.
constexpr float kSameRotationDot = 1.0f - 1e-6f;

float WrapDegrees(double radians) {
    // A hair below zero is rounding noise, and reads better as 0 than as 359.99997.
    constexpr double kNoise = 1e-4;
    const double degrees = glm::degrees(radians);
    // Callers pass atan2 results, from -180 to 180 degrees, so adding one turn is enough: -90
    // becomes 270.
    return static_cast<float>(degrees < -kNoise ? degrees + 360.0 : std::max(degrees, 0.0));
}

Vector3 AnyPerpendicular(const Vector3& unit) {
    // The cross product vanishes for parallel vectors, so a unit close to vertical is crossed with
    // kRight instead of kUp.
    return Normalized(glm::cross(std::abs(unit.y) < 0.9f ? kUp : kRight, unit));
}

}  // namespace

float InverseLerp(float from, float to, float value) {
    // Ends in falling order work too: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
    return from == to ? 0.0f : Clamp01((value - from) / (to - from));
}

bool Approximately(float a, float b) {
    // Near zero the relative tolerance shrinks to nothing; without this floor the strict
    // comparison would call 0 and 0 different.
    constexpr float kFloor = std::numeric_limits<float>::denorm_min() * 8.0f;
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), kFloor);
}

float Repeat(float value, float length) {
    // Floor, unlike truncation, carries negatives upward: -30 with length 360 gives -30 + 360 =
    // 330. The clamp catches rounding past either end.
    return Clamp(value - std::floor(value / length) * length, 0.0f, length);
}

float PingPong(float value, float length) {
    // With length 3, the value 5 repeats to 5 within 6, lies 2 from the peak, and gives 1.
    return length - std::abs(Repeat(value, length * 2.0f) - length);
}

float DeltaAngle(float from, float to) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    const float delta = Repeat(to - from, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Keeps the division below finite when smoothTime is zero.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2.0f / smoothTime;
    const float decay = std::exp(-omega * deltaTime);
    // Limits the speed by pulling the goal closer: with maxSpeed 10 and smoothTime 0.5, the spring
    // sees an offset of at most 5.
    const float offset = Clamp(current - target, -maxSpeed * smoothTime, maxSpeed * smoothTime);
    const float impulse = (velocity + omega * offset) * deltaTime;
    velocity = (velocity - omega * impulse) * decay;
    const float next = current - offset + (offset + impulse) * decay;
    // True when the step has passed the target from either side, or rests on it: from 0 towards
    // 10, a next of 10.5 snaps to 10 and stops.
    if ((target > current) == (next > target)) {
        velocity = 0.0f;
        return target;
    }
    return next;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const float distance = glm::distance(current, target);
    // The zero test still matters for a negative maxDistance, where the second test fails and the
    // division would be by zero.
    return distance == 0.0f || distance <= maxDistance ? target : current + (target - current) / distance * maxDistance;
}

Vector3 ClampMagnitude(const Vector3& vector, float maxLength) {
    return SqrMagnitude(vector) > maxLength * maxLength ? Normalized(vector) * maxLength : vector;
}

Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& normal) {
    const Vector3 unit = Normalized(normal);
    return vector - unit * glm::dot(vector, unit);
}

float Angle(const Vector3& from, const Vector3& to) {
    const float lengths = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return lengths < 1e-15f ? 0.0f : std::acos(Clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * kRadToDeg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // From kForward to kRight about kUp is +90, since their cross product is kUp. Sign(0) is 1, so
    // opposite vectors give +180.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Quaternion FromEuler(const Vector3& degrees) {
    const Vector3 radians = degrees * kDegToRad;
    return glm::angleAxis(radians.y, kUp) * glm::angleAxis(radians.x, kRight) * glm::angleAxis(radians.z, kForward);
}

Vector3 ToEuler(const Quaternion& rotation) {
    // The columns are the turned axes: pitch and turn are read off the turned +Z, roll off the
    // heights of the other two. Pitch stays within 90 degrees of level, so a pitch of 100 comes
    // back as 80 with turn and roll of 180.
    const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const double cosPitch = std::hypot(axes[2].x, axes[2].z);
    const double pitch = std::atan2(-axes[2].y, cosPitch);
    if (cosPitch < 1e-4) {
        // Looking straight up or down, turn and roll share an axis: call it all turn.
        return {WrapDegrees(pitch), WrapDegrees(std::atan2(-axes[0].z, axes[0].x)), 0.0f};
    }
    return {WrapDegrees(pitch), WrapDegrees(std::atan2(axes[2].x, axes[2].z)),
            WrapDegrees(std::atan2(axes[0].y, axes[1].y))};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = Normalized(axis);
    return unit == kZero ? kNoRotation : glm::angleAxis(degrees * kDegToRad, unit);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 z = Normalized(forward);
    if (z == kZero) {
        return kNoRotation;
    }
    const Vector3 x = Normalized(glm::cross(up, z));
    // When `forward` runs along `up` there is no sideways axis, so the shortest turn from +Z is
    // used.
    return x == kZero ? FromToRotation(kForward, z) : glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    const float cosine = glm::dot(a, b);
    // For opposite vectors both 1 + cosine and the cross product vanish, leaving no axis; any
    // perpendicular one serves for a half turn.
    if (cosine < -kSameRotationDot) {
        return AngleAxis(180.0f, AnyPerpendicular(a));
    }
    // This has the direction of the half-angle quaternion without any trigonometry: at 90 degrees,
    // (1, axis) normalizes to (0.707, 0.707 axis). A zero input gives (1, 0), no rotation.
    return Normalized(Quaternion(1.0f + cosine, glm::cross(a, b)));
}

Quaternion Normalized(const Quaternion& rotation) {
    const float length = glm::length(rotation);
    // A NaN length fails both comparisons and so gives no rotation.
    return length > 1e-10f && length < kInfinity ? rotation / length : kNoRotation;
}

Quaternion Lerp(const Quaternion& from, const Quaternion& to, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping `to` when the dot is negative takes the shorter
    // way.
    return Normalized(from * (1.0f - t) + to * (t * Sign(glm::dot(from, to))));
}

Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t) {
    return Normalized(glm::slerp(from, to, Clamp01(t)));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // At 90 degrees apart, a limit of 30 gives t = 1/3; a limit beyond the angle is clamped in
    // Slerp and stops at `to`.
    return angle == 0.0f ? to : Slerp(from, to, maxDegrees / angle);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q agree. A cosine rounded above 1 takes the zero branch and
    // never reaches acos.
    const float cosine = std::abs(glm::dot(a, b));
    return cosine > kSameRotationDot ? 0.0f : std::acos(cosine) * 2.0f * kRadToDeg;
}

bool NearlyEqual(const Quaternion& a, const Quaternion& b) {
    return glm::dot(a, b) > kSameRotationDot;
}

Matrix4x4 MakePerspective(float verticalFieldOfView, float aspect, float near, float far) {
    const float top = near * std::tan(verticalFieldOfView * kDegToRad * 0.5f);
    return glm::frustumRH_NO(-top * aspect, top * aspect, -top, top, near, far);
}

Matrix4x4 MakeOrtho(float left, float right, float bottom, float top, float near, float far) {
    return glm::orthoRH_NO(left, right, bottom, top, near, far);
}

Matrix4x4 Inverse(const Matrix4x4& matrix) {
    // isnormal turns away a determinant that is zero, subnormal, infinite or NaN.
    return std::isnormal(glm::determinant(matrix)) ? glm::inverse(matrix) : Matrix4x4(0.0f);
}

}  // namespace Engine
