/*
 * Runs a mesh effect on a flat triangle stream: ModifyMesh copies the mesh into a borrowed list,
 * lets the derived Modify change it, and rebuilds the mesh only if that returns true. The list
 * returns to the pool either way.
 */
#include "ui/framework/effects/UIMeshEffect.h"

#include <optional>

namespace Corvane {
namespace {

struct ListSlot {
    std::optional<std::vector<Engine::UIVertex>> list;
};

}  // namespace

void UIVertexListPool::Describe(Engine::TypeBuilder<UIVertexListPool>& type) {
    type.Named("Corvane.UIVertexListPool");
}

std::vector<Engine::UIVertex> UIVertexListPool::Get() {
    ListSlot& slot = Engine::Service<ListSlot>();
    if (!slot.list) {
        return {};
    }
    std::vector<Engine::UIVertex> list = std::move(*slot.list);
    // Moving out leaves the optional engaged, so it must be reset; a nested Get then receives a
    // fresh list.
    slot.list.reset();
    return list;
}

void UIVertexListPool::Release(std::vector<Engine::UIVertex> list) {
    ListSlot& slot = Engine::Service<ListSlot>();
    // One list is kept; a second one released is dropped.
    if (!slot.list) {
        slot.list = std::move(list);
    }
}

void UIMeshEffect::Describe(Engine::TypeBuilder<UIMeshEffect>& type) {
    type.Named("Corvane.UIMeshEffect").Base<Engine::BaseMeshEffect>();
}

void UIMeshEffect::ModifyMesh(Engine::VertexHelper& mesh) {
    if (!IsActiveAndEnabled() || mesh.CurrentVertCount() == 0) {
        return;
    }
    std::vector<Engine::UIVertex> stream = UIVertexListPool::Get();
    mesh.GetUIVertexStream(stream);
    if (Modify(stream)) {
        mesh.Clear();
        mesh.AddUIVertexTriangleStream(stream);
    }
    UIVertexListPool::Release(std::move(stream));
}

}  // namespace Corvane
