/*
 * Declares the asset that holds the pipeline's materials and shaders, and the base class through
 * which default objects are asked for. The base answers each request with an empty reference or
 * leaves the names untouched, so a subclass overrides only what it can supply. The concrete class
 * keeps its references in nested groups, each with a Describe of its own that must list the
 * group's members.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/object/Asset.h"

namespace SrpEngine {

/// The names of the 32 rendering-layer bits, as the pipeline asset hands them out.
using RenderingLayerMaskNames = std::array<std::string, 32>;

/// Resources that a pipeline asset asks for its default objects; each answer may be empty.
class BasePipelineResources : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<BasePipelineResources>& type);

    // An empty reference is a valid answer here, so a caller has to test the result before using
    // it; the same holds for the other getters below.
    virtual Engine::Ref<Engine::Material> defaultMaterial() const { return {}; }
    virtual Engine::Ref<Engine::Material> defaultParticleMaterial() const { return {}; }
    virtual Engine::Ref<Engine::Material> defaultTerrainMaterial() const { return {}; }
    virtual Engine::Ref<Engine::Material> defaultUIMaterial() const { return {}; }
    virtual Engine::Ref<Engine::Shader> defaultShader() const { return {}; }
    virtual Engine::Ref<Engine::Shader> terrainDetailGrassShader() const { return {}; }
    /// Fills the entries that this object names; the others keep their value.
    virtual void GetRenderingLayerMaskNames(RenderingLayerMaskNames& /*names*/) const {}
};

/// The built-in shaders and materials of the pipeline.
class PipelineResources final : public BasePipelineResources {
public:
    // Adding a member to this or another group takes a second edit, a Stored line in that group's
    // Describe, since the description is written by hand.
    struct DefaultMaterials {
        static void Describe(Engine::TypeBuilder<DefaultMaterials>& type);
        Engine::Ref<Engine::Material> pbrLit, phongLit, particle, terrainPbrLit, uiDefault;
    };
    struct FeatureMaterials {
        static void Describe(Engine::TypeBuilder<FeatureMaterials>& type);
        Engine::Ref<Engine::Material> blur, waveDistortion, lensFlare, uiBlur, pvsEditor;
    };
    struct PostShaders {
        static void Describe(Engine::TypeBuilder<PostShaders>& type);
        Engine::Ref<Engine::Shader> bloom, depthOfField, colorLut, uber, ambientOcclusion, motionBlur;
    };
    struct PostMaterials {
        static void Describe(Engine::TypeBuilder<PostMaterials>& type);
        Engine::Ref<Engine::Material> radiaBlurMat;
    };
    struct BuiltinShaders {
        static void Describe(Engine::TypeBuilder<BuiltinShaders>& type);
        Engine::Ref<Engine::Shader> pbrLit, phongLit, blit, blendBlit, finalBlit, copyDepth;
        // Declared apart from the line above because a compute shader has its own reference type
        // and cannot share a declaration with Engine::Shader references.
        Engine::Ref<Engine::ComputeShader> copyDepthCS;
    };
    struct TerrainShaders {
        static void Describe(Engine::TypeBuilder<TerrainShaders>& type);
        Engine::Ref<Engine::Shader> grass;
    };

    static void Describe(Engine::TypeBuilder<PipelineResources>& type);

    DefaultMaterials defaultMaterials;
    FeatureMaterials featureMaterials;
    PostShaders postShaders;
    PostMaterials postMaterials;
    BuiltinShaders builtinShaders;
    TerrainShaders terrainShaders;
    // Unlike RenderingLayerMaskNames, which has exactly 32 entries, this list can have any length,
    // so an index taken from it must be below 32 before it is used on that array.
    std::vector<std::string> renderingLayerMaskNames;
};

}  // namespace SrpEngine
