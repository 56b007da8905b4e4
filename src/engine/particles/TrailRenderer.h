#pragma once

#include <array>
#include <vector>

#include "engine/base/Curve.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Renderer.h"

namespace Engine {

/// Leaves a fading ribbon behind its moving node: a point is laid down each time the node has gone
/// `minVertexDistance` from the last one, and dies `time` seconds later. The ribbon is a strip turned toward the main
/// camera, its width from `widthCurve` and its colour from `colorGradient`, both from the head (0) to the tail (1),
/// rebuilt after the late updates into one dynamic mesh and drawn with the renderer's material.
class TrailRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<TrailRenderer>& type);

    /// The points a trail keeps; the oldest goes when a new one comes to a full ring.
    static constexpr size_t kMaxPoints = 128;

    float time = 5.0f;  ///< Seconds a point lives.
    float minVertexDistance = 0.1f;
    Curve widthCurve = Curve::Constant(1.0f);
    float widthMultiplier = 1.0f;
    Gradient colorGradient;
    bool emitting = true;

    /// Forgets every point, so that the next one starts a new ribbon.
    void Clear();
    /// Points laid down and still alive, the head (where the node is) not counted.
    int PositionCount() const { return static_cast<int>(count); }
    /// The `index`-th living point, oldest first.
    Vector3 GetPosition(int index) const;

    Mesh* DrawnMesh() const override;
    Matrix4x4 DrawMatrix() const override { return Matrix4x4(1.0f); }

    /// Lays down and ages the points and rebuilds the strip now; the frame does it after the late updates.
    void Rebuild();

private:
    struct Point {
        Vector3 position{0.0f};
        float born = 0.0f;
    };

    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;
    void Push(const Vector3& position, float now);
    const Point& At(size_t index) const { return ring[(first + index) % kMaxPoints]; }

    std::array<Point, kMaxPoints> ring{};
    size_t first = 0;
    size_t count = 0;
    Ref<Mesh> built;
    bool builtEmpty = true;
    std::vector<Vector3> positions;
    std::vector<Color32> colors;
    std::vector<Vector2> texcoords;
    std::vector<Vector2> corners;
    std::vector<int> indices;
};

}  // namespace Engine
