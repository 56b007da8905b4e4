/*
 * Keeps a chain of cubic curves as one flat point list, in which every third point is a joint and
 * the points beside it are its handles. SetControlPoint, SetControlPointMode and AddCurve change
 * the list, let EnforceMode line up the handles at the joint and then raise ChangedEvent; SetLoop
 * closes the chain through SetControlPoint. For sampling, Locate turns t into a curve and a local
 * t. Points and modes are public and stored, so they can disagree, and IsWhole is tested before
 * they are used together.
 */
#include "game/presentation/scene/BezierSpline.h"

#include "core/helpers/ValueMath.h"
#include "engine/base/Error.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Corvane {

void BezierSpline::Describe(Engine::TypeBuilder<BezierSpline>& type) {
    type.Named("Corvane.BezierSpline").Base<Engine::Component>();
    type.Stored<&BezierSpline::points>("points");
    type.Stored<&BezierSpline::modes>("modes");
    type.Stored<&BezierSpline::loop>("loop");
}

bool BezierSpline::IsWhole() const {
    const size_t n = points.size();
    // Seven points make two curves and need three modes. Testing n >= 4 first also keeps n - 1
    // from wrapping on an empty list.
    return n >= 4 && (n - 1) % 3 == 0 && modes.size() == (n - 1) / 3 + 1;
}

void BezierSpline::CheckIndex(int index) const {
    if (!IsWhole()) {
        Engine::Throw("The spline {} has {} points and {} modes, not 3k + 1 and k + 1", Name(), points.size(),
                      modes.size());
    }
    if (index < 0 || index >= ControlPointCount()) {
        Engine::Throw("The spline {} has no control point {}", Name(), index);
    }
}

Engine::Vector3 BezierSpline::GetControlPoint(int index) const {
    CheckIndex(index);
    return points[static_cast<size_t>(index)];
}

void BezierSpline::SetControlPoint(int index, const Engine::Vector3& point) {
    CheckIndex(index);
    const int n = ControlPointCount();
    const auto at = [&](int i) -> Engine::Vector3& { return points[static_cast<size_t>(i)]; };
    if (index % 3 == 0) {
        // Taken before any point moves, so that both handles shift by the same amount as their
        // joint and the curve keeps its shape there.
        const Engine::Vector3 delta = point - at(index);
        // In a loop the first and last points are one joint. With seven points, moving point 0
        // also shifts handles 1 and 5 and puts point 6 on the same spot.
        if (loop && index == 0) {
            at(1) += delta;
            at(n - 2) += delta;
            at(n - 1) = point;
        } else if (loop && index == n - 1) {
            at(0) = point;
            at(1) += delta;
            at(index - 1) += delta;
        } else {
            if (index > 0) {
                at(index - 1) += delta;
            }
            if (index + 1 < n) {
                at(index + 1) += delta;
            }
        }
    }
    at(index) = point;
    EnforceMode(index);
    ChangedEvent.Raise();
}

BezierSpline::PointMode BezierSpline::GetControlPointMode(int index) const {
    CheckIndex(index);
    // Handles share the mode of their joint: points 2, 3 and 4 all map to mode 1.
    return modes[static_cast<size_t>((index + 1) / 3)];
}

void BezierSpline::SetControlPointMode(int index, PointMode mode) {
    CheckIndex(index);
    const size_t joint = static_cast<size_t>((index + 1) / 3);
    modes[joint] = mode;
    // The closing joint has a mode at each end of the list, and the two must stay equal.
    if (loop) {
        if (joint == 0) {
            modes.back() = mode;
        } else if (joint == modes.size() - 1) {
            modes.front() = mode;
        }
    }
    EnforceMode(index);
    ChangedEvent.Raise();
}

// Rewrites the handle opposite the given point, so the one just edited stays put. Given the joint
// itself, the handle before it is kept. Expects a checked index. An open spline's ends have one
// handle each, so there is nothing to line up.
void BezierSpline::EnforceMode(int index) {
    const int joint = (index + 1) / 3;
    const PointMode mode = modes[static_cast<size_t>(joint)];
    if (mode == PointMode::Free || (!loop && (joint == 0 || joint == static_cast<int>(modes.size()) - 1))) {
        return;
    }
    const int n = ControlPointCount();
    const int middle = joint * 3;
    int fixed = 0;
    int enforced = 0;
    if (index <= middle) {
        // Past either end the handle wraps round the loop, skipping the duplicate end point: with
        // seven points, joint 0 has handles 5 and 1.
        fixed = middle - 1 < 0 ? n - 2 : middle - 1;
        enforced = middle + 1 >= n ? 1 : middle + 1;
    } else {
        fixed = middle + 1 >= n ? 1 : middle + 1;
        enforced = middle - 1 < 0 ? n - 2 : middle - 1;
    }
    const auto at = [&](int i) -> Engine::Vector3& { return points[static_cast<size_t>(i)]; };
    Engine::Vector3 tangent = at(middle) - at(fixed);
    // Aligned keeps the enforced handle's own length, while Mirrored copies the fixed one's. With
    // the joint at x = 3, the fixed handle at 2 and the other at 5, Aligned leaves 5 and Mirrored
    // gives 4.
    if (mode == PointMode::Aligned) {
        tangent = Engine::Normalized(tangent) * glm::distance(at(middle), at(enforced));
    }
    at(enforced) = at(middle) + tangent;
}

void BezierSpline::SetLoop(bool value) {
    loop = value;
    if (value && IsWhole()) {
        modes.back() = modes.front();
        // Setting the first point to itself moves no handle, but it snaps the last point onto it,
        // enforces the mode and raises the event.
        SetControlPoint(0, points.front());
    }
}

void BezierSpline::AddCurve() {
    if (!IsWhole()) {
        Engine::Throw("The spline {} has {} points and {} modes, not 3k + 1 and k + 1", Name(), points.size(),
                      modes.size());
    }
    // A copy, because push_back may reallocate the list and leave a reference dangling.
    const Engine::Vector3 last = points.back();
    const Engine::Vector3 direction = Engine::Normalized(last - points[points.size() - 2]);
    points.push_back(last + direction);
    points.push_back(last + direction * 3.0f);
    points.push_back(last + direction * 6.0f);
    modes.push_back(modes.back());
    // This index is the old end point, now an inner joint; its earlier handle is kept and the new
    // one adjusted.
    EnforceMode(ControlPointCount() - 4);
    if (loop) {
        points.back() = points.front();
        modes.back() = modes.front();
        EnforceMode(0);
    }
    ChangedEvent.Raise();
}

// Four points and two modes make one whole curve; loop is left as it is.
void BezierSpline::Reset() {
    points = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    modes = {PointMode::Free, PointMode::Free};
    ChangedEvent.Raise();
}

std::pair<size_t, float> BezierSpline::Locate(float t) const {
    // Without this case t = 1 would select a curve past the last one. With seven points it gives
    // first index 3 and local t 1, while t = 0.5 gives 3 and 0. Needs a whole spline.
    if (t >= 1.0f) {
        return {points.size() - 4, 1.0f};
    }
    const float scaled = Engine::Clamp(t, 0.0f, 1.0f) * static_cast<float>(CurveCount());
    const int curve = Engine::ToInt(scaled);
    return {static_cast<size_t>(curve) * 3, scaled - static_cast<float>(curve)};
}

Engine::Vector3 BezierSpline::GetPoint(float t) const {
    const Engine::Transform& transform = GetTransform();
    if (!IsWhole()) {
        return points.empty() ? transform.Position() : transform.TransformPoint(points.front());
    }
    const auto [first, local] = Locate(t);
    return transform.TransformPoint(
        BezierTool::GetPoint(points[first], points[first + 1], points[first + 2], points[first + 3], local));
}

Engine::Vector3 BezierSpline::GetVelocity(float t) const {
    if (!IsWhole()) {
        return Engine::Vector3(0.0f);
    }
    const Engine::Transform& transform = GetTransform();
    const auto [first, local] = Locate(t);
    const Engine::Vector3 derivative =
        BezierTool::GetFirstDerivative(points[first], points[first + 1], points[first + 2], points[first + 3], local);
    // Subtracting the position removes the translation that TransformPoint adds, leaving the
    // object's rotation and scale.
    return transform.TransformPoint(derivative) - transform.Position();
}

Engine::Vector3 BezierSpline::GetDirection(float t) const {
    return Engine::Normalized(GetVelocity(t));
}

}  // namespace Corvane
