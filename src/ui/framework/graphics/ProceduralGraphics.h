#pragma once

#include <vector>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/image/ImageGraphic.h"

namespace Corvane {

/// A filled circle, or a slice of it, as a fan of `segmentCount` triangles over the sprite. The radius follows the
/// rectangle's width; fewer than one segment draws nothing.
class CircleImage final : public Engine::ImageGraphic {
public:
    static void Describe(Engine::TypeBuilder<CircleImage>& type);

    int32_t SegmentCount() const { return segmentCount; }
    void SetSegmentCount(int32_t value);

    int32_t segmentCount = 36;
    int32_t fillPercent = 100;

private:
    void OnPopulateMesh(Engine::VertexHelper& mesh) override;
};

/// A filled circle, or a slice of it, over the whole texture of a raw image.
class CircleRawImage final : public Engine::RawImage {
public:
    static void Describe(Engine::TypeBuilder<CircleRawImage>& type);

    int32_t SegmentCount() const { return segmentCount; }
    void SetSegmentCount(int32_t value);

    int32_t segmentCount = 36;
    int32_t fillPercent = 100;

private:
    void OnPopulateMesh(Engine::VertexHelper& mesh) override;
};

/// The frame, spokes and grid rings of a radar chart, in fractions of the rectangle: 1 reaches its edge.
class RadarChartLine final : public Engine::Graphic {
public:
    static void Describe(Engine::TypeBuilder<RadarChartLine>& type);

    static constexpr float Radius = 0.5f;

    int32_t verticesCount = 5;
    float maxVolume = 1.0f;
    float lineWidth = 0.02f;
    bool drawMajorGrid = true;
    float majorGridInterval = 0.2f;  ///< 0 or less draws no rings.

private:
    void OnPopulateMesh(Engine::VertexHelper& mesh) override;
    void DrawFrame(Engine::VertexHelper& mesh, float volume) const;
    void DrawAxis(Engine::VertexHelper& mesh, float volume) const;
};

/// The filled value polygon of a radar chart.
class RadarChartPolygon final : public Engine::Graphic {
public:
    static void Describe(Engine::TypeBuilder<RadarChartPolygon>& type);

    static constexpr float Radius = 0.5f;

    /// Grows the values to reach the index; a negative index throws.
    void SetVolume(int32_t index, float value);
    /// 0 past the end; values are capped at `maxVolume`.
    float GetVolume(int32_t index) const;

    int32_t verticesCount = 5;
    float maxVolume = 1.0f;
    std::vector<float> volumes;

private:
    void OnPopulateMesh(Engine::VertexHelper& mesh) override;
};

/// Draws nothing and takes the pointer over all of its rectangle.
class UIBlock final : public Engine::Graphic {
public:
    static void Describe(Engine::TypeBuilder<UIBlock>& type);

private:
    void OnPopulateMesh(Engine::VertexHelper& mesh) override { mesh.Clear(); }
};

/// Draws nothing and takes the pointer only inside the polygon collider on its object.
class UIBlockPolygon final : public Engine::Graphic {
public:
    static void Describe(Engine::TypeBuilder<UIBlockPolygon>& type);

    /// Found on the object when first needed.
    Engine::PolygonCollider2D* Polygon();

    bool Raycast(const Engine::Ray& ray) const override;

private:
    void OnPopulateMesh(Engine::VertexHelper& mesh) override { mesh.Clear(); }

    mutable Engine::Ref<Engine::PolygonCollider2D> polygon;
};

}  // namespace Corvane
