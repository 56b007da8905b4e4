/*
 * Gives an object's renderer its own copy of a template material, with its own main texture.
 * Refresh makes and assigns the copy, replacing the previous one, and OnDestroy releases the last.
 */
#include "game/presentation/materials/BatchRenderer.h"

#include "engine/graphics/Renderer.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/scene/CorvaneRenderer.h"

namespace Corvane {

void BatchRenderer::Describe(Engine::TypeBuilder<BatchRenderer>& type) {
    type.Named("Corvane.BatchRenderer").Base<Engine::Component>();
    type.Stored<&BatchRenderer::templateMaterial>("templateMaterial");
    type.Stored<&BatchRenderer::mainTexture>("mainTexture");
    type.Property<&BatchRenderer::TemplateMaterial>("TemplateMaterial");
    type.Property<&BatchRenderer::MainTexture>("MainTexture");
}

// Without a template or texture nothing changes, and an earlier copy stays in use.
void BatchRenderer::Refresh() {
    if (!templateMaterial || !mainTexture) {
        return;
    }
    // The material of the last refresh belongs to this component alone.
    if (made) {
        Engine::Destroy(made);
    }
    made = Engine::Create<Engine::Material>(templateMaterial);
    made->SetName(templateMaterial->Name() + ":" + mainTexture->Name());
    made->SetMainTexture(mainTexture);
    // A CorvaneRenderer takes precedence, and the plain renderer is set only when there is none.
    if (const auto wrapper = GetGameObject().GetComponent<CorvaneRenderer>()) {
        wrapper->SetMaterials({made});
    } else if (const auto renderer = GetGameObject().GetComponent<Engine::Renderer>()) {
        renderer->SetSharedMaterial(made);
    }
}

void BatchRenderer::OnDestroy() {
    if (made) {
        Engine::Destroy(made);
    }
}

}  // namespace Corvane
