#pragma once

#include "engine/base/Color.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace Game {

/// A textured dome drawn in place of the pipeline's skybox. Scripts can move the scene's fog toward new colours
/// and distances and cross-fade the dome to another texture on the way, and go back again.
class BackgroundDome final : public Engine::Component, public SrpEngine::ISkybox {
public:
    static void Describe(Engine::TypeBuilder<BackgroundDome>& type);

    /// The dome that draws in place of the skybox now, or null.
    static BackgroundDome* Instance();

    /// Draws the dome mesh where it is, with every pass of its material.
    void Draw(SrpEngine::PipelineContext& context) override;
    /// Heads the fog for the given colour and distances; with `isChangeSky` the dome fades to `preTexture` on the
    /// way, with `isUseOriginal` back to the texture it started with. Throws for distances that are not finite.
    void ChangeSceneAtmosphere(const Engine::Color& fogColor, float fogStatDis, float fogEndDis, bool isChangeSky,
                               bool isUseOriginal);
    /// Heads back to the fog saved at the last change and to the first texture.
    void RecoverSceneAtmosphere();

    /// A write counts as an edit: the material follows it.
    void Edited();

    Engine::Ref<Engine::GameObject> SkyDome;
    Engine::Ref<Engine::Shader> Shader;
    Engine::Ref<Engine::Texture> texture;
    Engine::Vector4 MainTexST{1.0f, 1.0f, 0.0f, 0.0f};
    int32_t DrawLayer = 0;
    float factor = 1.0f;  ///< Speed of the change, in changes per fixed step.
    float brightness = 1.0f;
    float saturation = 1.0f;
    float contrast = 1.0f;
    Engine::Ref<Engine::Texture> preTexture;
    Engine::Ref<Engine::Texture> showTexture;
    Engine::Ref<Engine::Texture> curTexture;
    bool isChangeSky = true;
    float heightScale = 1.0f;

    float ColorPer() const { return colorPer; }
    const Engine::Ref<Engine::Material>& Material() const { return _material; }

private:
    void OnLoaded() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    bool initMesh();
    bool initMaterial();
    void updateMaterial();

    Engine::Ref<Engine::Mesh> _mesh;
    Engine::Ref<Engine::Material> _material;
    Engine::Color curFogColor;
    float curFogStartDis = 0.0f;
    float curFogEndDis = 0.0f;
    Engine::Color oldFogColor;
    float oldFogStartDis = 0.0f;
    float oldFogEndDis = 0.0f;
    float colorPer = 1.0f;
};

}  // namespace Game
