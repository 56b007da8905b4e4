/*
 * Links a mesh holder to the renderer on the same object. A mesh set on the filter is stored first
 * and then announced to the renderer, which reads it back through its cached filter when asked
 * what to draw.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void MeshFilter::Describe(TypeBuilder<MeshFilter>& type) {
    type.Named("Engine.MeshFilter").Base<Component>();
    type.Stored<&MeshFilter::mesh>("mesh");
    type.Property<&MeshFilter::SharedMesh, &MeshFilter::SetSharedMesh>("sharedMesh");
    type.Property<&MeshFilter::SharedMesh, &MeshFilter::SetSharedMesh>("mesh");
}

void MeshFilter::SetSharedMesh(const Ref<Mesh>& value) {
    mesh = value;
    if (const Ref<MeshRenderer> renderer = GetGameObject().GetComponent<MeshRenderer>()) {
        renderer->MeshChanged();
    }
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Named("Engine.MeshRenderer").Base<Renderer>();
}

void MeshRenderer::OnCreate() {
    filter = GetGameObject().GetComponent<MeshFilter>();
}

Mesh* MeshRenderer::DrawnMesh() const {
    // The lookup repeats while the cache is empty, so a filter added after the renderer is still
    // found.
    if (!filter) {
        filter = GetGameObject().GetComponent<MeshFilter>();
    }
    return filter ? filter->SharedMesh().Get() : nullptr;
}

}  // namespace Engine
