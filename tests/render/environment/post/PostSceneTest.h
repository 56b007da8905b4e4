#pragma once

#include <vector>

#include "engine/graphics/Texture2D.h"
#include "engine/graphics/volume/Volume.h"
#include "render/core/passes/PassSceneTest.h"
#include "render/core/pipeline/PipelineResources.h"
#include "render/environment/post/PostModule.h"
#include "render/environment/post/PostProcessing.h"

namespace SrpEngine::Testing {

/// The pass scene with the post-processing step in the frame. The main camera carries a global volume with an empty
/// profile, and every post shader and the radial-blur material are in the pipeline's resources. The plain final copy
/// stands in for the world's draw pass, which registers itself as the camera's final copy: the uber composite takes
/// its place when it acts.
class PostSceneTest : public PassSceneTest {
protected:
    PostSceneTest() {
        sun->shadows = Engine::LightShadows::None;
        RegisterPostTypes(types);
        PipelineResources::PostShaders& shaders = resources->postShaders;
        shaders.bloom = Engine::Shader::Find("Hidden/Corvane/BloomPost");
        shaders.uber = Engine::Shader::Find("Hidden/Corvane/UberPost");
        shaders.colorLut = Engine::Shader::Find("Hidden/Corvane/ColorLutPost");
        shaders.depthOfField = Engine::Shader::Find("Hidden/Corvane/DepthOfFieldPost");
        shaders.ambientOcclusion = Engine::Shader::Find("Hidden/Corvane/AmbientOcclusionPost");
        shaders.motionBlur = Engine::Shader::Find("Hidden/Corvane/MotionBlurPost");
        resources->postMaterials.radiaBlurMat =
            Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/RadiaBlurPost"));
        volume = camera->GetGameObject().AddComponent<Engine::Volume>();
        profile = Engine::Create<Engine::VolumeProfile>();
        volume->SetSharedProfile(profile);
        AllowFeature("SrpEngine.Testing.Probe");
        Engine::Service<Engine::RenderPipelines>().SetAsset(nullptr);
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
    }

    /// A component on the volume's profile with every parameter overridden at its default.
    template <class T>
    Engine::Ref<T> Add() {
        return profile->Add<T>(true);
    }

    /// Draws a frame and reads the camera's picture, bottom row first.
    Engine::Ref<Engine::Texture2D> Picture() {
        Frame();
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack();
    }

    /// Brightness along a row of a picture, left first.
    static std::vector<float> Row(const Engine::Texture2D& picture, int y) {
        std::vector<float> row;
        for (int x = 0; x < kSize; ++x) {
            row.push_back(Brightness(picture.GetPixel(x, y)));
        }
        return row;
    }

    /// Brightness along column 32, bottom first.
    std::vector<float> Column() {
        const auto picture = Picture();
        std::vector<float> column;
        for (int y = 0; y < kSize; ++y) {
            column.push_back(Brightness(picture->GetPixel(32, y)));
        }
        return column;
    }

    /// The largest change of brightness between neighbours along a row: how sharp its sharpest edge is.
    static float Sharpness(const std::vector<float>& row) {
        float sharpest = 0.0f;
        for (size_t x = 1; x < row.size(); ++x) {
            sharpest = std::max(sharpest, std::abs(row[x] - row[x - 1]));
        }
        return sharpest;
    }

    /// The largest brightness difference of two pictures over a rectangle of pixels.
    static float Difference(const Engine::Texture2D& a, const Engine::Texture2D& b, int x0 = 0, int y0 = 0,
                            int x1 = kSize, int y1 = kSize) {
        float most = 0.0f;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                most = std::max(most, std::abs(Brightness(a.GetPixel(x, y)) - Brightness(b.GetPixel(x, y))));
            }
        }
        return most;
    }

    Engine::Ref<Engine::Volume> volume;
    Engine::Ref<Engine::VolumeProfile> profile;
};

}  // namespace SrpEngine::Testing
