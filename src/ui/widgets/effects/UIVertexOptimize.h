#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/ui/graphic/Shadow.h"

namespace Game {

/// Drops the triangles of its graphic's mesh that repeat an earlier one in every channel of all three vertices.
class UIVertexOptimize : public Engine::BaseMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UIVertexOptimize>& type);

    struct Triangle {
        Engine::UIVertex v1;
        Engine::UIVertex v2;
        Engine::UIVertex v3;
    };

    void ModifyMesh(Engine::VertexHelper& mesh) override;
    /// Keeps the first of each set of equal triangles, in stream order.
    void OptimizeVert(std::vector<Engine::UIVertex>& vertices);

private:
    struct Seen {
        const Engine::UIVertex* stream = nullptr;
        size_t operator()(uint32_t triangle) const;
        bool operator()(uint32_t a, uint32_t b) const;
    };

    std::vector<Engine::UIVertex> stream;
    std::vector<uint8_t> kept;
    std::unordered_set<uint32_t, Seen, Seen> seen{0, Seen{}, Seen{}};
};

}  // namespace Game
