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

    Engine::Gl::Device& device = Engine::Service<Engine::Gl::Device>();
};

MATCHER_P(NearColor, expected,
          fmt::format("is near ({}, {}, {}, {})", expected.r, expected.g, expected.b, expected.a)) {
    *result_listener << fmt::format("which is ({}, {}, {}, {})", arg.r, arg.g, arg.b, arg.a);
    return std::abs(arg.r - expected.r) < 0.02f && std::abs(arg.g - expected.g) < 0.02f &&
           std::abs(arg.b - expected.b) < 0.02f && std::abs(arg.a - expected.a) < 0.02f;
}

}  // namespace Testing
