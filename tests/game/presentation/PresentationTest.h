/*
 * Registers the graphics and presentation types before the body of a derived fixture runs, and
 * gives that fixture helpers to build materials by shader name and renderers that draw them. Parts
 * given the same material reference share that one material, which tests rely on when they look
 * for copies.
 */
#pragma once

#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/Transform.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/materials/MaterialMgr.h"
#include "support/EngineTest.h"

namespace Testing {

/// Figures made of mesh renderers with role materials, for the presentation types.
class PresentationTest : public EngineTest {
protected:
    PresentationTest() {
        Engine::RegisterGraphicsTypes(types);
        Game::RegisterPresentationTypes(types);
    }

    static Engine::Ref<Engine::Material> RoleMaterial(const std::string& name,
                                                      std::string_view shader = "QVSRP/Standard/QVRole_Pbr") {
        auto material = Engine::Create<Engine::Material>(Engine::Shader::Find(shader));
        material->SetName(name);
        return material;
    }

    /// A renderer on a new object, optionally under `parent`, drawing `material`.
    static Engine::Ref<Engine::MeshRenderer> Part(const std::string& name,
                                                  const Engine::Ref<Engine::Material>& material,
                                                  const Engine::Ref<Engine::GameObject>& parent = nullptr) {
        // Without a parent the object becomes a root; the condition also keeps a null parent from
        // being dereferenced.
        const auto object = Engine::GameObject::Create(name, parent ? Engine::Ref(&parent->GetTransform()) : nullptr);
        const auto renderer = object->AddComponent<Engine::MeshRenderer>();
        // The material is set as it is, not copied, so tests can compare SharedMaterial() with the
        // reference they passed in.
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    static Game::MaterialMgr& Manager() { return Game::MaterialMgr::Instance(); }
};

}  // namespace Testing
