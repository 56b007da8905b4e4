#pragma once

#include "engine/base/Color.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/gl/GlDevice.h"
#include "support/EngineTest.h"

namespace Testing {

/// An engine test with the graphics types and a GL context on Mesa's software driver. Any GL error fails the test.
class GraphicsTest : public EngineTest {
protected:
    GraphicsTest() { Engine::RegisterGraphicsTypes(types); }
    ~GraphicsTest() override { device.CheckErrors("running the test"); }

    /// A small 8-bit target, bound, cleared to `clear`, with identity matrices.
    Engine::Ref<Engine::RenderTexture> Target(int width, int height, const Engine::Color& clear = Engine::kBlack) {
        auto target = Engine::Create<Engine::RenderTexture>(width, height, 24);
        Engine::Graphics::SetRenderTarget(target);
        Engine::Graphics::ClearRenderTarget(true, true, clear);
        Engine::Graphics::SetViewProjection(Engine::Matrix4x4(1.0f), Engine::Matrix4x4(1.0f));
        return target;
    }

    /// The pixels of the active target, bottom row first.
    static Engine::Ref<Engine::Texture2D> ReadBack() {
        const Engine::Vector2Int size = Engine::Graphics::TargetSize();
        auto copy = Engine::Create<Engine::Texture2D>(size.x, size.y, Engine::TextureFormat::RGBAFloat, false);
        copy->ReadPixels({0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, 0, 0);
        return copy;
    }

    /// A point-sampled texture of `side` pixels whose mip levels have one colour each, from `levels[0]` down; the
    /// levels past the list keep the first colour.
    Engine::Ref<Engine::Texture2D> MipColoured(int side, std::initializer_list<Engine::Color> levels) {
        auto texture = Engine::Create<Engine::Texture2D>(side, side, Engine::TextureFormat::RGBA32, true);
        texture->SetFilter(Engine::FilterMode::Point);
        texture->Fill(*levels.begin());
        texture->Apply(true, true);
        int level = 0;
        for (const Engine::Color& color : levels) {
            const int levelSide = std::max(side >> level, 1);
            const std::vector<Engine::Color32> pixels(static_cast<size_t>(levelSide * levelSide),
                                                      Engine::Color32::From(color));
            device.UploadTexture(texture->GpuHandle(), Engine::Gl::TextureKind::Texture2D,
                                 Engine::Gl::PixelFormat::RGBA8, level++, 0, {levelSide, levelSide, 1}, pixels.data());
        }
        return texture;
    }

    Engine::Gl::Device& device = Engine::Service<Engine::Gl::Device>();
};

MATCHER_P(NearColor, expected,
          fmt::format("is near ({}, {}, {}, {})", expected.r, expected.g, expected.b, expected.a)) {
    *result_listener << fmt::format("which is ({}, {}, {}, {})", arg.r, arg.g, arg.b, arg.a);
    return std::abs(arg.r - expected.r) < 0.02f && std::abs(arg.g - expected.g) < 0.02f &&
           std::abs(arg.b - expected.b) < 0.02f && std::abs(arg.a - expected.a) < 0.02f;
}

}  // namespace Testing
