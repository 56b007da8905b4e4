#pragma once

#include <vector>

#include "engine/ui/graphic/Shadow.h"

namespace Corvane {

/// The one pooled vertex list that mesh effects read a graphic's triangle stream into.
class UIVertexListPool {
public:
    static void Describe(Engine::TypeBuilder<UIVertexListPool>& type);

    /// The pooled list, or a new one when it is out.
    static std::vector<Engine::UIVertex> Get();
    /// Keeps the list when the slot is empty; the list is not cleared.
    static void Release(std::vector<Engine::UIVertex> list);
};

/// The base of the framework's mesh effects: when its graphic rebuilds, the mesh as a triangle stream (glyphs
/// top-left, top-right, bottom-right, bottom-right, bottom-left, top-left; image pieces bottom-left, top-left,
/// top-right, top-right, bottom-right, bottom-left) goes to Modify, and what it gives replaces the mesh.
class UIMeshEffect : public Engine::BaseMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UIMeshEffect>& type);

    void ModifyMesh(Engine::VertexHelper& mesh) final;

protected:
    /// Changes the stream in place; false for no result, which leaves the mesh as it was.
    virtual bool Modify(std::vector<Engine::UIVertex>& stream) = 0;

    /// Stores a changed value and asks the graphic to rebuild.
    template <class T>
    void Change(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            Refresh();
        }
    }
};

}  // namespace Corvane
