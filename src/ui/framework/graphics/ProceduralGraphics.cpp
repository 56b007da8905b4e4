/*
 * Builds UI meshes by code: circles as fans of triangles, and the grid and value area of a radar
 * chart. Two further graphics draw nothing and serve to take the pointer. Each mesh is rebuilt
 * from scratch in OnPopulateMesh, in local space with the pivot at the origin. The circles work in
 * local units straight away, while the radar shapes are worked out in fractions of the rectangle
 * and converted by CreatePos. Both radar graphics put corner i at the same angle, so equal vertex
 * counts make the values fall on the spokes.
 */
#include "ui/framework/graphics/ProceduralGraphics.h"

#include <cmath>
#include <numbers>

#include "engine/base/Error.h"
#include "engine/graphics/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Corvane {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
/// Beyond this the fan would not fit a mesh.
constexpr int32_t kMaxSegments = 65536;

/// A fan of `segments` around the pivot; `uvOf` maps a local point to texture coordinates.
template <class UvOf>
void Fan(Engine::VertexHelper& mesh, const Engine::RectTransform& rect, int32_t segments, int32_t fillPercent,
         Engine::Color32 tint, UvOf&& uvOf) {
    mesh.Clear();
    if (segments < 1) {
        return;
    }
    const int32_t count = std::min(segments, kMaxSegments);
    const Engine::Rect area = rect.GetRect();
    // The distance from the pivot to the left edge, negated, so angle 0 points left: width 100
    // with pivot x 0.5 gives -50 and a first rim point of (-50, 0). A pivot x of 0 gives a radius
    // of 0 and no visible area.
    const float radius = -(area.width * rect.Pivot().x);
    // The filled angle is split evenly over the segments: 36 of them take 10 degrees each at 100
    // percent and 5 degrees at 50 percent.
    const float step =
        static_cast<float>(fillPercent) / 100.0f * 2.0f * std::numbers::pi_v<float> / static_cast<float>(count);
    const auto add = [&](Engine::Vector2 at) { mesh.AddVert({at.x, at.y, 0.0f}, tint, {uvOf(at), 0.0f, 0.0f}); };
    Engine::Vector2 previous{0.0f, 0.0f};
    // Runs count + 1 times, since step 0 only sets the first rim point and covers no area. In
    // later steps the visible triangle is previous, point, pivot; the second one has two corners
    // at the pivot and is flat.
    for (int32_t i = 0; i <= count; ++i) {
        const float angle = static_cast<float>(i) * step;
        const Engine::Vector2 point{radius * std::cos(angle), radius * std::sin(angle)};
        const int first = mesh.CurrentVertCount();
        add(i == 0 ? Engine::Vector2(0.0f, 0.0f) : previous);
        add(point);
        add({0.0f, 0.0f});
        add({0.0f, 0.0f});
        mesh.AddTriangle(first, first + 1, first + 2);
        mesh.AddTriangle(first + 2, first + 3, first);
        previous = point;
    }
}

/// A point in units of the rectangle, (0, 0) at its bottom-left and (1, 1) at its top-right, as a local position.
Engine::Vector2 CreatePos(const Engine::RectTransform& rect, float x, float y) {
    const Engine::Rect area = rect.GetRect();
    const Engine::Vector2& pivot = rect.Pivot();
    return {area.width * (x - pivot.x), area.height * (y - pivot.y)};
}

// Gives fractions of the rectangle around its centre (0.5, 0.5), for CreatePos to convert: radius
// 0.5 at 90 degrees is (0.5, 1), the middle of the top edge. In a rectangle that is not square the
// circle becomes an ellipse.
Engine::Vector2 OnCircle(float radius, float degrees) {
    return {radius * std::cos(degrees * kDegrees) + 0.5f, radius * std::sin(degrees * kDegrees) + 0.5f};
}

}  // namespace

void CircleImage::Describe(Engine::TypeBuilder<CircleImage>& type) {
    type.Named("Corvane.CircleImage").Base<Engine::ImageGraphic>();
    type.Stored<&CircleImage::segmentCount>("segmentCount");
    type.Stored<&CircleImage::fillPercent>("fillPercent");
    type.Property<&CircleImage::SegmentCount, &CircleImage::SetSegmentCount>("SegmentCount");
}

void CircleImage::SetSegmentCount(int32_t value) {
    if (value != segmentCount) {
        segmentCount = value;
        SetVerticesDirty();
    }
}

void CircleImage::OnPopulateMesh(Engine::VertexHelper& mesh) {
    const Engine::Sprite* shown = OverrideSprite();
    const Engine::Vector4 uv = shown ? shown->OuterUV() : Engine::Vector4(0.0f);
    const Engine::Rect area = GetRectTransform().GetRect();
    Fan(mesh, GetRectTransform(), segmentCount, fillPercent, Engine::Color32::From(GetColor()),
        [&](Engine::Vector2 at) {
            const float u = area.width != 0.0f ? at.x / area.width : 0.0f;
            const float v = area.height != 0.0f ? at.y / area.height : 0.0f;
            // The pivot lands on the middle of the sprite's area. With uv from 0.25 to 0.75 across
            // and a centred pivot, the left rim has u = -0.5 and gets 0.5 + 0.5 * -0.5 = 0.25.
            return Engine::Vector2((uv.x + uv.z) / 2.0f + (uv.z - uv.x) * u, (uv.y + uv.w) / 2.0f + (uv.w - uv.y) * v);
        });
}

void CircleRawImage::Describe(Engine::TypeBuilder<CircleRawImage>& type) {
    type.Named("Corvane.CircleRawImage").Base<Engine::RawImage>();
    type.Stored<&CircleRawImage::segmentCount>("segmentCount");
    type.Stored<&CircleRawImage::fillPercent>("fillPercent");
    type.Property<&CircleRawImage::SegmentCount, &CircleRawImage::SetSegmentCount>("SegmentCount");
}

void CircleRawImage::SetSegmentCount(int32_t value) {
    if (value != segmentCount) {
        segmentCount = value;
        SetVerticesDirty();
    }
}

void CircleRawImage::OnPopulateMesh(Engine::VertexHelper& mesh) {
    const Engine::Rect area = GetRectTransform().GetRect();
    Fan(mesh, GetRectTransform(), segmentCount, fillPercent, Engine::Color32::From(GetColor()),
        [&](Engine::Vector2 at) {
            return Engine::Vector2(area.width != 0.0f ? at.x / area.width + 0.5f : 0.5f,
                                   area.height != 0.0f ? at.y / area.height + 0.5f : 0.5f);
        });
}

void RadarChartLine::Describe(Engine::TypeBuilder<RadarChartLine>& type) {
    type.Named("Corvane.RadarChartLine").Base<Engine::Graphic>();
    type.Stored<&RadarChartLine::verticesCount>("verticesCount");
    type.Stored<&RadarChartLine::maxVolume>("maxVolume");
    type.Stored<&RadarChartLine::lineWidth>("lineWidth");
    type.Stored<&RadarChartLine::drawMajorGrid>("drawMajorGrid");
    type.Stored<&RadarChartLine::majorGridInterval>("majorGridInterval");
}

void RadarChartLine::OnPopulateMesh(Engine::VertexHelper& mesh) {
    mesh.Clear();
    // A maximum of 0 would make DrawAxis divide by zero, and the count is a divisor in both
    // drawing methods.
    if (maxVolume == 0.0f || !std::isfinite(maxVolume) || verticesCount < 1 || verticesCount > kMaxSegments) {
        return;
    }
    DrawFrame(mesh, maxVolume);
    DrawAxis(mesh, maxVolume);
    // An interval of 0 or less would ring for ever: no rings.
    if (drawMajorGrid && majorGridInterval > 0.0f && majorGridInterval < maxVolume) {
        // The cap comes before the cast, so a tiny interval cannot overflow the integer. A maximum
        // of 1 with an interval of 0.25 gives 4 rings, the last of them on the frame itself.
        const auto count = static_cast<int32_t>(std::min(maxVolume / majorGridInterval, 1000.0f));
        for (int32_t i = 1; i <= count; ++i) {
            DrawFrame(mesh, majorGridInterval * static_cast<float>(i));
        }
    }
}

void RadarChartLine::DrawFrame(Engine::VertexHelper& mesh, float volume) const {
    const int32_t n = verticesCount;
    const int base = mesh.CurrentVertCount();
    // Half the band's extent along a corner's radius. Dividing by the cosine makes up for the
    // slant of the edges, so that the band measures lineWidth across: 4 corners and 0.02 give 0.02
    // / 0.7071 / 2, about 0.0141.
    const float half = lineWidth / std::cos(180.0f / static_cast<float>(n) * kDegrees) / 2.0f;
    const float radius = volume / 2.0f;
    const Engine::Color32 tint = Engine::Color32::From(GetColor());
    for (int32_t i = 0; i < n; ++i) {
        const float angle = 90.0f - 360.0f / static_cast<float>(n) * static_cast<float>(i);
        const Engine::Vector2 inner = OnCircle(radius - half, angle);
        const Engine::Vector2 outer = OnCircle(radius + half, angle);
        const Engine::Vector2 a = CreatePos(GetRectTransform(), inner.x, inner.y);
        const Engine::Vector2 b = CreatePos(GetRectTransform(), outer.x, outer.y);
        mesh.AddVert({a.x, a.y, 0.0f}, tint, {0.0f, 0.0f, 0.0f, 0.0f});
        mesh.AddVert({b.x, b.y, 0.0f}, tint, {0.0f, 0.0f, 0.0f, 0.0f});
    }
    const int ring = 2 * n;
    for (int i = 0; i < n; ++i) {
        // Inner corners have even indices and outer ones odd. The modulo joins the last edge to
        // the first corner: with 5 corners, 10 becomes 0 and 11 becomes 1. The base is added after
        // it, as several rings share one mesh.
        const auto at = [&](int k) { return base + (k % ring); };
        mesh.AddTriangle(at(2 * i), at(2 * i + 1), at(2 * i + 2));
        mesh.AddTriangle(at(2 * i + 2), at(2 * i + 1), at(2 * i + 3));
    }
}

void RadarChartLine::DrawAxis(Engine::VertexHelper& mesh, float volume) const {
    const int32_t n = verticesCount;
    // The angle in degrees whose arc at radius volume / 2 is half the line width. Width 0.02 at
    // volume 1 gives about 1.146 degrees, an arc of 0.01 to each side of the spoke.
    const float delta = lineWidth * 90.0f / (volume * std::numbers::pi_v<float> / 2.0f);
    const Engine::Color32 tint = Engine::Color32::From(GetColor());
    for (int32_t i = 0; i < n; ++i) {
        const float angle = 90.0f - 360.0f / static_cast<float>(n) * static_cast<float>(i);
        const Engine::Vector2 a = OnCircle(volume / 2.0f, angle - delta);
        const Engine::Vector2 b = OnCircle(volume / 2.0f, angle + delta);
        // The first two points are the inner end: a - b spans the spoke's width and loses the
        // centre offset in the subtraction, so 0.5 is added back. The long sides thus run
        // parallel.
        const Engine::Vector2 points[] = {(a - b) / 2.0f + 0.5f, (b - a) / 2.0f + 0.5f, a, b};
        const int base = mesh.CurrentVertCount();
        for (const Engine::Vector2& point : points) {
            const Engine::Vector2 at = CreatePos(GetRectTransform(), point.x, point.y);
            mesh.AddVert({at.x, at.y, 0.0f}, tint, {0.0f, 0.0f, 0.0f, 0.0f});
        }
        mesh.AddTriangle(base, base + 3, base + 2);
        mesh.AddTriangle(base, base + 1, base + 3);
    }
}

void RadarChartPolygon::Describe(Engine::TypeBuilder<RadarChartPolygon>& type) {
    type.Named("Corvane.RadarChartPolygon").Base<Engine::Graphic>();
    type.Stored<&RadarChartPolygon::verticesCount>("verticesCount");
    type.Stored<&RadarChartPolygon::maxVolume>("maxVolume");
    type.Stored<&RadarChartPolygon::volumes>("volumes");
    type.Method<&RadarChartPolygon::SetVolume>("SetVolume");
    type.Method<&RadarChartPolygon::GetVolume>("GetVolume");
}

void RadarChartPolygon::SetVolume(int32_t index, float value) {
    if (index < 0 || index >= kMaxSegments) {
        Engine::Throw("The index {} is out of range", index);
    }
    if (static_cast<size_t>(index) >= volumes.size()) {
        volumes.resize(static_cast<size_t>(index) + 1, 0.0f);
    }
    // Stored uncapped: GetVolume applies the cap on reading, so a later change of maxVolume works
    // on older values too.
    volumes[static_cast<size_t>(index)] = value;
    SetVerticesDirty();
}

float RadarChartPolygon::GetVolume(int32_t index) const {
    if (index < 0) {
        Engine::Throw("The index {} is out of range", index);
    }
    if (static_cast<size_t>(index) >= volumes.size()) {
        return 0.0f;
    }
    // There is no lower bound, and a NaN passes through std::min unchanged, which is why the mesh
    // code tests for finite values.
    return std::min(volumes[static_cast<size_t>(index)], maxVolume);
}

void RadarChartPolygon::OnPopulateMesh(Engine::VertexHelper& mesh) {
    mesh.Clear();
    if (volumes.empty() || maxVolume == 0.0f || verticesCount < 1 || verticesCount > kMaxSegments) {
        return;
    }
    const Engine::Color32 tint = Engine::Color32::From(GetColor());
    const Engine::Vector2 centre = CreatePos(GetRectTransform(), 0.5f, 0.5f);
    mesh.AddVert({centre.x, centre.y, 0.0f}, tint, {0.0f, 0.0f, 0.0f, 0.0f});
    const int32_t n = verticesCount;
    for (int32_t i = 0; i < n; ++i) {
        const float value = GetVolume(i);
        // The value is not scaled by maxVolume: 0.8 lies 0.4 from the centre, where a ring of
        // volume 0.8 has its corner. Corners without a stored value sit in the centre.
        const Engine::Vector2 on = OnCircle(std::isfinite(value) ? value / 2.0f : 0.0f,
                                            90.0f - 360.0f / static_cast<float>(n) * static_cast<float>(i));
        const Engine::Vector2 at = CreatePos(GetRectTransform(), on.x, on.y);
        mesh.AddVert({at.x, at.y, 0.0f}, tint, {0.0f, 0.0f, 0.0f, 0.0f});
    }
    for (int32_t i = 0; i < n; ++i) {
        // Vertex 0 is the centre and corner i is vertex i + 1, so the last triangle returns to 1:
        // with 5 corners it is (0, 5, 1).
        mesh.AddTriangle(0, i + 1, i + 1 < n ? i + 2 : 1);
    }
}

void UIBlock::Describe(Engine::TypeBuilder<UIBlock>& type) {
    type.Named("Corvane.UIBlock").Base<Engine::Graphic>();
    type.Method("IsRaycastLocationValid", [](const UIBlock&) { return true; });
    // Nothing is drawn, so there is neither a texture nor a material to draw with.
    type.Property("materialForRendering", [](const UIBlock&) { return Engine::Ref<Engine::Material>(); });
}

void UIBlockPolygon::Describe(Engine::TypeBuilder<UIBlockPolygon>& type) {
    type.Named("Corvane.UIBlockPolygon").Base<Engine::Graphic>();
    type.Property("materialForRendering", [](const UIBlockPolygon&) { return Engine::Ref<Engine::Material>(); });
    type.Property("Polygon",
                  [](UIBlockPolygon& self) { return Engine::Ref<Engine::PolygonCollider2D>(self.Polygon()); });
}

Engine::PolygonCollider2D* UIBlockPolygon::Polygon() {
    if (!polygon) {
        polygon = GetGameObject().GetComponent<Engine::PolygonCollider2D>();
    }
    return polygon.Get();
}

bool UIBlockPolygon::Raycast(const Engine::Ray& ray) const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    // Repeats the lookup of Polygon(), which is not const; the mutable field lets the result be
    // kept from here. While none is held the search runs again, so a collider added later is
    // found.
    if (!polygon) {
        polygon = GetGameObject().GetComponent<Engine::PolygonCollider2D>();
    }
    if (!polygon) {
        return false;
    }
    // The pointer is taken onto the rectangle's plane, and that world point is tested.
    const auto local = Engine::RectTransformUtility::RayToLocalPoint(GetRectTransform(), ray);
    if (!local) {
        return false;
    }
    const Engine::Vector3 world =
        Engine::MultiplyPoint(GetRectTransform().LocalToWorld(), Engine::Vector3(*local, 0.0f));
    return polygon->OverlapPoint(Engine::Vector2(world));
}

}  // namespace Corvane
