/*
 * Keeps a ring of timed points behind a moving node and turns them into a camera-facing ribbon.
 * After each late update `Rebuild` first drops the points that are too old, then lays down a new
 * one if the node has gone far enough, and last builds a strip of two vertices per point. The ring
 * runs from `first`, the oldest, over `count` points, and `At` hides the wrap-around.
 */
#include "engine/particles/TrailRenderer.h"

#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& type) {
    type.Named("Engine.TrailRenderer").Base<Renderer>();
    type.Stored<&TrailRenderer::time>("time").Scripted();
    type.Stored<&TrailRenderer::minVertexDistance>("minVertexDistance").Scripted();
    type.Stored<&TrailRenderer::widthCurve>("widthCurve");
    type.Stored<&TrailRenderer::widthMultiplier>("widthMultiplier").Scripted();
    type.Stored<&TrailRenderer::colorGradient>("colorGradient");
    type.Stored<&TrailRenderer::emitting>("emitting").Scripted();
    type.Method<&TrailRenderer::Clear>("Clear");
    type.Property<&TrailRenderer::PositionCount>("positionCount");
}

void TrailRenderer::OnCreate() {
    built = Create<Mesh>();
    built->SetName(GetGameObject().Name() + " trail");
    built->SetIndexFormat(IndexFormat::UInt32);
    built->MarkDynamic();
    // Each point gives two vertices, and the head may add one more point: 129 * 2 = 258. At most
    // 128 segments of 6 indices join them, so the buffers never grow after this.
    constexpr size_t kVertices = (kMaxPoints + 1) * 2;
    positions.reserve(kVertices);
    colors.reserve(kVertices);
    texcoords.reserve(kVertices);
    corners.reserve(kVertices);
    indices.reserve(kMaxPoints * 6);
}

void TrailRenderer::OnDestroy() {
    Renderer::OnDestroy();
    // The trail's mesh is the renderer's own and goes with it.
    if (built) {
        Destroy(built);
    }
}

// Only the ring is emptied; the mesh keeps its old ribbon until the next `Rebuild`.
void TrailRenderer::Clear() {
    first = 0;
    count = 0;
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && static_cast<size_t>(index) < count ? At(static_cast<size_t>(index)).position : kZero;
}

// A full ring gives up its oldest point first. With `first` at 5 and 127 points, the new one goes
// to slot (5 + 127) % 128 = 4.
void TrailRenderer::Push(const Vector3& position, float now) {
    if (count == kMaxPoints) {
        first = (first + 1) % kMaxPoints;
        --count;
    }
    ring[(first + count) % kMaxPoints] = {position, now};
    ++count;
}

Mesh* TrailRenderer::DrawnMesh() const {
    return built && !builtEmpty ? built.Get() : nullptr;
}

void TrailRenderer::OnLateUpdate() {
    Rebuild();
}

void TrailRenderer::Rebuild() {
    if (!built) {
        return;
    }
    const float now = Time::Now();
    // Points lie in order of birth, so the loop can stop at the first one still young enough.
    while (count > 0 && now - At(0).born >= time) {
        first = (first + 1) % kMaxPoints;
        --count;
    }
    const Vector3 head = GetTransform().Position();
    // Compares squares to spare the root. An empty ring takes a point at once, whatever the
    // distance.
    if (emitting &&
        (count == 0 || SqrMagnitude(head - At(count - 1).position) >= minVertexDistance * minVertexDistance)) {
        Push(head, now);
    }

    positions.clear();
    colors.clear();
    texcoords.clear();
    corners.clear();
    indices.clear();
    // The head follows the node between laid-down points.
    const bool headExtra = emitting && count > 0 && At(count - 1).position != head;
    const size_t total = count + (headExtra ? 1 : 0);
    // One point has no direction, and `total - 1` below must not be zero.
    if (total >= 2) {
        const Ref<Camera> camera = Camera::Main();
        // Without a main camera the ribbon faces a point ten units behind the head.
        const Vector3 eye = camera ? camera->GetTransform().Position() : head + kForward * -10.0f;
        const auto pointAt = [&](size_t index) { return index < count ? At(index).position : head; };
        for (size_t index = 0; index < total; ++index) {
            const Vector3 here = pointAt(index);
            // Runs from the previous point to the next, which smooths the bends; at either end the
            // point itself stands in for the missing neighbour.
            const Vector3 along = pointAt(index + 1 < total ? index + 1 : index) - pointAt(index > 0 ? index - 1 : 0);
            // Square to both the path and the line of sight, so the ribbon shows its width to the
            // camera. The product vanishes when the path points at the eye or the neighbours
            // coincide, and normalizing it would then divide by zero.
            Vector3 side = glm::cross(along, eye - here);
            side = SqrMagnitude(side) > 1e-12f ? Normalized(side) : kRight;
            // 0 at the head, 1 at the tail.
            const float fromHead = 1.0f - static_cast<float>(index) / static_cast<float>(total - 1);
            // Of 5 points, the one at index 1 has `fromHead` = 1 - 1/4 = 0.75, so it takes the
            // width and colour three quarters of the way to the tail.
            const float halfWidth = 0.5f * widthMultiplier * widthCurve.Evaluate(fromHead);
            const Color32 color = Color32::From(colorGradient.Evaluate(fromHead));
            const float u = 1.0f - fromHead;
            for (const float sign : {-1.0f, 1.0f}) {
                positions.push_back(here + side * (halfWidth * sign));
                colors.push_back(color);
                texcoords.emplace_back(u, sign < 0.0f ? 0.0f : 1.0f);
                corners.emplace_back(0.0f);
            }
            if (index + 1 < total) {
                const int base = static_cast<int>(index * 2);
                // Vertices `base` and `base + 1` are this point's two sides, `base + 2` and `base
                // + 3` the next point's.
                for (const int vertex : {0, 1, 3, 0, 3, 2}) {
                    indices.push_back(base + vertex);
                }
            }
        }
    }
    // Tells `DrawnMesh` to return null while fewer than two points remain.
    builtEmpty = indices.empty();
    built->SetVertices(positions);
    built->SetColors32(colors);
    built->SetUVs(0, texcoords);
    built->SetUVs(1, corners);
    built->SetTriangles(indices, 0, false);
    built->RecalculateBounds();
    MeshChanged();
}

}  // namespace Engine
