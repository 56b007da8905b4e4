#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "engine/base/Event.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Renderer.h"

namespace Engine {

class Canvas;
class Font;
struct CanvasBatch;
struct CanvasBatches;

/// Draws a camera or world canvas's batches as a renderer among the others, in the transparent queue at the canvas's
/// sorting order, so that it sorts with meshes and particles and shares their depth and stencil.
class CanvasBatchRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<CanvasBatchRenderer>& type);

    Mesh* DrawnMesh() const override { return mesh.Get(); }

    Ref<Mesh> mesh;
};

/// Turns the canvases' batches into meshes and materials of the shader "Wex/UIDefault" when they change, a service.
/// After a patch of the batches only the rewritten vertices are written and uploaded.
/// Overlay canvases it draws itself over the cameras' picture, in their order; the others draw through a
/// CanvasBatchRenderer beside them. An idle frame builds and uploads nothing.
class CanvasDrawing {
public:
    CanvasDrawing();

    /// The mesh of a canvas as last built, or null; for tests and tools.
    Mesh* MeshOf(const Canvas& canvas) const;
    const std::vector<Ref<Material>>* MaterialsOf(const Canvas& canvas) const;

    uint64_t MeshBuildCount() const { return meshBuilds; }
    /// Meshes of which only the vertices that a patch rewrote were written again.
    uint64_t MeshPatchCount() const { return meshPatches; }

    /// The shared material for a batch's texture, clipping and the graphic's own material, made on first use. A copy
    /// of a graphic's material takes up its values again each time the batches are built.
    Ref<Material> MaterialFor(const CanvasBatch& batch, bool overlay);

private:
    struct Drawn {
        Ref<Canvas> canvas;
        Ref<Mesh> mesh;
        std::vector<Ref<Material>> materials;
        uint64_t generation = 0;
        uint64_t patches = 0;
        bool overlay = false;  ///< Whether the materials were made for an overlay.
        bool thirdUv = false;  ///< Whether the mesh carries the third and fourth texture coordinates.
        bool fourthUv = false;
    };
    using MaterialKey =
        std::tuple<const void*, const void*, const void*, bool, float, float, float, float, float, float, bool>;
    struct Made {
        Ref<Object> source;  ///< The texture or font, when there is one.
        Ref<Object> custom;  ///< The graphic's own material that this one copies, when there is one.
        Ref<Material> material;
    };

    void Build();
    void BuildOne(Drawn& drawn);
    void PatchOne(Drawn& drawn);
    /// Vertices [first, end) of the batches into the streams below.
    void Split(const CanvasBatches& batches, size_t first, size_t end);
    void DrawOverlays();

    std::vector<Drawn> drawn;
    std::vector<Ref<Font>> fonts;  ///< Whose atlases are drawn from, brought to the GPU when they grew.
    std::map<MaterialKey, Made> materials;
    Ref<Shader> shader;
    std::vector<Vector3> positions;
    std::vector<Color32> colors;
    std::vector<Vector2> uvs[2];
    std::vector<Vector4> extraUvs[2];  ///< The third and fourth channels, whole.
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<int> indices;
    uint64_t meshBuilds = 0;
    uint64_t meshPatches = 0;
    Subscription willRender;
    Subscription frame;
};

}  // namespace Engine
