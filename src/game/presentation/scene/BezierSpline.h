#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace Corvane {

/// A path through space sampled by t from 0 (start) to 1 (end).
class Spline : public Engine::Component {
public:
    virtual Engine::EventHandle AddChanged(std::function<void()> handler) = 0;
    virtual void RemoveChanged(const Engine::EventHandle& handle) = 0;
    virtual Engine::Vector3 GetPoint(float t) const = 0;
    virtual Engine::Vector3 GetVelocity(float t) const = 0;
    virtual Engine::Vector3 GetDirection(float t) const = 0;
};

/// A chain of cubic Bézier curves that share their end points, with a continuity mode at each joint and an optional
/// closed loop. Points are kept in the object's local space and given in world space.
class BezierSpline final : public Spline {
public:
    static void Describe(Engine::TypeBuilder<BezierSpline>& type);

    enum class PointMode { Free = 0, Aligned = 1, Mirrored = 2 };

    bool Loop() const { return loop; }
    void SetLoop(bool value);
    int ControlPointCount() const { return static_cast<int>(points.size()); }
    int CurveCount() const { return (ControlPointCount() - 1) / 3; }

    /// Throw for an index outside the points, changing nothing.
    Engine::Vector3 GetControlPoint(int index) const;
    void SetControlPoint(int index, const Engine::Vector3& point);
    PointMode GetControlPointMode(int index) const;
    void SetControlPointMode(int index, PointMode mode);
    void AddCurve();
    /// The two curve-less default points of a new spline.
    void Reset();

    /// A spline whose points and modes do not make whole curves gives its first point, and no velocity.
    Engine::Vector3 GetPoint(float t) const override;
    Engine::Vector3 GetVelocity(float t) const override;
    Engine::Vector3 GetDirection(float t) const override;

    Engine::EventHandle AddChanged(std::function<void()> handler) override {
        return ChangedEvent.Add(std::move(handler));
    }
    void RemoveChanged(const Engine::EventHandle& handle) override { ChangedEvent.Remove(handle); }

    Engine::Event<> ChangedEvent;
    std::vector<Engine::Vector3> points;
    std::vector<PointMode> modes;
    bool loop = false;

private:
    /// Points 3k + 1 with k >= 1 and one mode per joint.
    bool IsWhole() const;
    void CheckIndex(int index) const;
    void EnforceMode(int index);
    /// The curve's first point index and the local t.
    std::pair<size_t, float> Locate(float t) const;
};

}  // namespace Corvane
