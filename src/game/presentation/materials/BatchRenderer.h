#pragma once

#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Component.h"

namespace Corvane {

/// Gives its object a material made from a template and a main texture.
class BatchRenderer final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<BatchRenderer>& type);

    const Engine::Ref<Engine::Material>& TemplateMaterial() const { return templateMaterial; }
    const Engine::Ref<Engine::Texture>& MainTexture() const { return mainTexture; }
    /// Makes the material again; the one made before is destroyed.
    void Refresh();

    Engine::Ref<Engine::Material> templateMaterial;
    Engine::Ref<Engine::Texture> mainTexture;

private:
    void OnCreate() override { Refresh(); }
    void OnDestroy() override;

    Engine::Ref<Engine::Material> made;
};

}  // namespace Corvane
