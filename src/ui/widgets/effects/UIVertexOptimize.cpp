/*
 * Reads a mesh out as a flat triangle list, drops the triangles whose bytes repeat an earlier one
 * and writes the rest back. ModifyMesh runs this while the component is active and enabled;
 * OptimizeVert filters in two passes over one vector. The set holds triangle indices, and both
 * call operators of Seen read the vertices through a pointer into that vector, so it must not move
 * or change while the set is filled.
 */
#include "ui/widgets/effects/UIVertexOptimize.h"

#include <cstring>
#include <string_view>

namespace Game {

// Triangles are compared and hashed as the bytes of their three vertices, which hold no padding.
static_assert(sizeof(Engine::UIVertex) == 108);

void UIVertexOptimize::Describe(Engine::TypeBuilder<UIVertexOptimize>& type) {
    type.Named("UIVertexOptimize").Base<Engine::BaseMeshEffect>();
}

size_t UIVertexOptimize::Seen::operator()(uint32_t triangle) const {
    const auto* bytes = reinterpret_cast<const char*>(stream + static_cast<size_t>(triangle) * 3);
    return std::hash<std::string_view>()(std::string_view(bytes, sizeof(Engine::UIVertex) * 3));
}

bool UIVertexOptimize::Seen::operator()(uint32_t a, uint32_t b) const {
    return std::memcmp(stream + static_cast<size_t>(a) * 3, stream + static_cast<size_t>(b) * 3,
                       sizeof(Engine::UIVertex) * 3) == 0;
}

void UIVertexOptimize::OptimizeVert(std::vector<Engine::UIVertex>& vertices) {
    // An incomplete tail is lost: 10 vertices count as 3 triangles, and at most 9 remain.
    const size_t triangles = vertices.size() / 3;
    // First find the repeats against the stream as it stands, then close the gaps.
    seen = std::unordered_set<uint32_t, Seen, Seen>(triangles, Seen{vertices.data()}, Seen{vertices.data()});
    kept.assign(triangles, 0);
    for (size_t triangle = 0; triangle < triangles; ++triangle) {
        kept[triangle] = seen.insert(static_cast<uint32_t>(triangle)).second ? 1 : 0;
    }
    seen.clear();
    size_t to = 0;
    for (size_t triangle = 0; triangle < triangles; ++triangle) {
        if (!kept[triangle]) {
            continue;
        }
        // For triangles A, B, A, C `kept` is 1, 1, 0, 1, so C moves from slot 3 to slot 2 and 9
        // vertices remain.
        if (to != triangle) {
            std::copy_n(vertices.begin() + static_cast<std::ptrdiff_t>(triangle * 3), 3,
                        vertices.begin() + static_cast<std::ptrdiff_t>(to * 3));
        }
        ++to;
    }
    vertices.resize(to * 3);
}

void UIVertexOptimize::ModifyMesh(Engine::VertexHelper& mesh) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    mesh.GetUIVertexStream(stream);
    OptimizeVert(stream);
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(stream);
}

}  // namespace Game
