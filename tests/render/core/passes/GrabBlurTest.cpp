/*
 * Runs the grab and blur features in a small lit scene and judges them by the pixels they leave.
 * Features are registered for the main camera at a chosen point of the frame, set up through the
 * returned pointer, and take effect in the next frame drawn. The blur test compares one column of
 * the picture before and after the feature is added.
 */
#include "PassSceneTest.h"
#include "render/core/passes/Grab.h"

namespace SrpEngine::Testing {
namespace {

class GrabBlurTest : public PassSceneTest {
protected:
    GrabBlurTest() { sun->shadows = Engine::LightShadows::None; }

    template <class T>
    std::shared_ptr<T> Register(const std::string& fullName, PassEvent passEvent) {
        // The name has to be allowed as well as the feature added, and it must match the type
        // given as T.
        AllowFeature(fullName);
        auto feature = std::make_shared<T>();
        Features::Instance().AddFeature(feature, CameraTagFlag::MainCamera, passEvent);
        return feature;
    }

    /// Column 32 of the picture, bottom first.
    std::vector<float> Column() {
        Frame();
        Engine::Graphics::SetRenderTarget(target);
        const auto pixels = ReadBack();
        std::vector<float> column;
        for (int y = 0; y < kSize; ++y) {
            column.push_back(Brightness(pixels->GetPixel(32, y)));
        }
        return column;
    }
};

TEST_F(GrabBlurTest, AGrabCopiesThePictureSoFarIntoItsDestinationOrASharedTextureOfItsSize) {
    const auto destination = Engine::Create<Engine::RenderTexture>(kSize, kSize, 0);
    const auto grab = Register<Grab>("SrpEngine.Grab", PassEvent::AfterRenderingOpaques);
    grab->SetOverrideDestRt(Engine::RenderTargetIdentifier{destination});
    Frame();
    Engine::Graphics::SetRenderTarget(destination);
    const auto pixels = ReadBack();
    EXPECT_GT(Brightness(pixels->GetPixel(32, 10)), 1.5f);         // Ground.
    EXPECT_LT(Brightness(pixels->GetPixel(32, kSize - 1)), 0.1f);  // Sky.

    // Without a destination of its own, this grab goes to the shared texture, here at half the
    // picture's size. The first grab stays registered but writes elsewhere.
    const auto shared = Register<Grab>("SrpEngine.Grab", PassEvent::AfterRenderingOpaques);
    shared->SetRtDimensionSize(RtDimensionSize::Percent50);
    Engine::Vector2Int size{0, 0};
    Probe probe([&](PipelineContext&) {
        if (const auto texture = Engine::Shader::GetGlobalTexture("_GrabTexture")) {
            size = {texture->Width(), texture->Height()};
        }
    });
    AllowFeature("SrpEngine.Testing.Probe");
    // This event comes after the grab's, so the probe sees the texture of the same frame.
    Features::Instance().AddFeature(&probe, CameraTagFlag::MainCamera, PassEvent::BeforeRenderingTransparents);
    Frame();
    EXPECT_EQ(size, Engine::Vector2Int(kSize / 2, kSize / 2));
    // The probe and the size it writes to are locals, so it must be unregistered before they go
    // out of scope.
    Features::Instance().RemoveFeature(&probe);
}

TEST_F(GrabBlurTest, ABlurSoftensTheHorizonInPlace) {
    const std::vector<float> sharp = Column();
    int horizon = kSize - 1;
    // Walks down from the top through the dark sky and stops at the highest lit row.
    while (horizon > 0 && sharp[static_cast<size_t>(horizon)] < 0.5f) {
        --horizon;
    }
    // The margin keeps the rows read below inside the picture and leaves room for the blur to
    // spread.
    ASSERT_GT(horizon, 5);
    ASSERT_LT(horizon, kSize - 5);
    // The sky here is black without a blur, so light found in this row later must have spread up
    // from the ground.
    EXPECT_LT(sharp[static_cast<size_t>(horizon + 2)], 0.01f);

    const auto blur = Register<Blur>("SrpEngine.Blur", PassEvent::AfterRenderingTransparents);
    blur->blurFactor = 40.0f;  // About five pixels of this small picture.
    const std::vector<float> soft = Column();
    EXPECT_GT(soft[static_cast<size_t>(horizon + 2)], 0.05f);
    EXPECT_LT(soft[static_cast<size_t>(horizon - 1)], sharp[static_cast<size_t>(horizon - 1)]);
}

}  // namespace
}  // namespace SrpEngine::Testing
