/*
 * Covers the temporal anti-aliasing feature from its jitter sequence to its life in the pipeline.
 * The first two tests check the numbers: the sample offsets, and how far an offset moves a
 * projected point. The others enable the feature's object, draw frames and look at the pass, its
 * history textures and the global keywords. The sample index and the write index are static, so
 * they outlive a single feature.
 */
#include "render/environment/post/PostSceneTest.h"
#include "render/environment/post/TAAFeature.h"

namespace Game {
namespace {

using Taa::HaltonSeq;
using Taa::Utils;

TEST(TaaJitterTest, WalksTheFirstEightHaltonPointsCentredOnZero) {
    Engine::Runtime runtime{{.frameStep = 0.02}};
    EXPECT_EQ(HaltonSeq::Get(0, 2), 0.0f);
    EXPECT_FLOAT_EQ(HaltonSeq::Get(1, 2), 0.5f);
    EXPECT_FLOAT_EQ(HaltonSeq::Get(2, 2), 0.25f);
    // The digits of the index are mirrored behind the point: 3 is 11 in base 2, giving 0.11 or
    // 0.75, and 10 in base 3, giving 0.01 or 1/9.
    EXPECT_FLOAT_EQ(HaltonSeq::Get(3, 2), 0.75f);
    EXPECT_FLOAT_EQ(HaltonSeq::Get(1, 3), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(HaltonSeq::Get(2, 3), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(HaltonSeq::Get(3, 3), 1.0f / 9.0f);
    // Each offset is the base 2 and base 3 value less 0.5, beginning at index 1: (0.5, 1/3)
    // becomes (0, -1/6). The loop needs the sample index to be 0 at its start.
    const Engine::Vector2 expected[] = {{0.0f, -1.0f / 6.0f}, {-0.25f, 1.0f / 6.0f}, {0.25f, 1.0f / 9.0f - 0.5f}};
    for (const Engine::Vector2& offset : expected) {
        const Engine::Vector2 got = Utils::GenerateRandomOffset();
        EXPECT_NEAR(got.x, offset.x, 1e-6f);
        EXPECT_NEAR(got.y, offset.y, 1e-6f);
    }
    // Three samples are used up already; drawing the rest brings the index back round to 0.
    for (int i = 3; i < Utils::k_SampleCount; ++i) {
        Utils::GenerateRandomOffset();
    }
    EXPECT_EQ(Utils::SampleIndex(), 0);
}

class TAATest : public SrpEngine::Testing::PostSceneTest {
protected:
    // The object is inactive when the component is added, so the feature stays disabled until a
    // test activates it. The setting goes in last, which lets a test remove it with pop_back.
    TAATest() {
        AllowFeature("Game.CameraSettingPass");
        setting = Engine::Create<TAAPassSetting>();
        setting->typeFeatureFullName = "Game.TAAPass";
        setting->feedback.Override(0.5f);
        features()->components.push_back(setting);
        taaObject = Engine::GameObject::Create("Holder");
        taaObject->SetActive(false);
        taa = taaObject->AddComponent<TAAFeature>();
    }

    /// The pipeline's features profile, which the post fixture's volume profile hides.
    SrpEngine::SrpFeaturesProfile* features() { return SrpEngine::Testing::PassSceneTest::profile.Get(); }

    Engine::Ref<TAAPassSetting> setting;
    Engine::Ref<Engine::GameObject> taaObject;
    Engine::Ref<TAAFeature> taa;
};

// Clip space is 2 wide over kSize pixels, so an offset in pixels becomes 2 * offset / kSize.
// Perspective results are divided by w before they are compared; the orthographic ones are
// compared directly.
TEST_F(TAATest, JittersTheProjectionByTwiceTheOffsetOverThePixelSize) {
    const Engine::Vector2 offset(0.25f, -0.4f);
    const Engine::Matrix4x4 plain = camera->ProjectionMatrix();
    const Engine::Matrix4x4 jittered = Utils::GetJitteredPerspectiveProjectionMatrix(*camera, offset);
    const Engine::Vector4 point(1.0f, -2.0f, 7.0f, 1.0f);
    const Engine::Vector4 a = plain * point;
    const Engine::Vector4 b = jittered * point;
    // The view looks down its -z, so the picture moves against the added term.
    EXPECT_NEAR(b.x / b.w - a.x / a.w, -2.0f * offset.x / kSize, 1e-5f);
    EXPECT_NEAR(b.y / b.w - a.y / a.w, -2.0f * offset.y / kSize, 1e-5f);

    camera->orthographic = true;
    const Engine::Matrix4x4 flat = Utils::GetJitteredOrthographicProjectionMatrix(*camera, offset);
    // A zero offset through the same function gives the reference, so the jitter is the sole
    // difference.
    const Engine::Matrix4x4 flatPlain = Utils::GetJitteredOrthographicProjectionMatrix(*camera, {0, 0});
    const Engine::Vector4 c = flat * point;
    const Engine::Vector4 d = flatPlain * point;
    EXPECT_NEAR(c.x - d.x, -2.0f * offset.x / kSize, 1e-5f);  // the view box moves, so the picture moves back
    EXPECT_NEAR(c.y - d.y, -2.0f * offset.y / kSize, 1e-5f);
}

TEST_F(TAATest, KeepsTwoHistoriesAtTheSettingsSizeAndFreesThemWhenDisabled) {
    taaObject->SetActive(true);
    EXPECT_EQ(taaObject->Name(), "TAA");
    ASSERT_TRUE(taa->Data()->updated);
    // The first enabling has no earlier frame: its previous matrices are empty.
    EXPECT_EQ(taa->Data()->viewPreview, Engine::Matrix4x4(0.0f));
    Frame();
    TAAPass* pass = taa->Pass();
    ASSERT_EQ(pass->HistoryBuffer().size(), 2u);
    EXPECT_EQ(pass->HistoryBuffer()[0]->Width(), kSize / 2);
    EXPECT_EQ(pass->HistoryBuffer()[1]->Height(), kSize / 2);
    EXPECT_TRUE(Engine::Shader::GlobalKeyword(Engine::PropertyId("_HIGH_TAA")));
    EXPECT_EQ(TakeLogs("TAAPass "), 1);
    EXPECT_EQ(TakeLogs("CameraSettingPass "), 1);

    setting->rtSize.Override(SrpEngine::RtDimensionSize::Full);
    setting->quality = 3;
    const int before = TAAPass::IndexWrite();
    Frame();
    EXPECT_EQ(pass->HistoryBuffer()[0]->Width(), kSize);
    // The write index swaps between 0 and 1 each frame. It is compared with its earlier value
    // because, being static, it may start at either.
    EXPECT_EQ(TAAPass::IndexWrite(), 1 - before);
    for (const char* keyword : {"_HIGH_TAA", "_MIDDLE_TAA", "_LOW_TAA"}) {
        EXPECT_FALSE(Engine::Shader::GlobalKeyword(Engine::PropertyId(keyword))) << keyword;
    }

    const Engine::Ref<Engine::Material> material = pass->Material();
    const Engine::Ref<Engine::RenderTexture> history = pass->HistoryBuffer()[0];
    taaObject->SetActive(false);
    // The reference taken before disabling now reads as empty, which shows that the material was
    // destroyed and not just let go. The raw pass pointer from above must not be used after this
    // point either.
    EXPECT_FALSE(material);
    EXPECT_FALSE(taa->Pass());
    // The next enabling takes the next sample and remembers the view it saw.
    taaObject->SetActive(true);
    EXPECT_EQ(taa->Data()->viewPreview, camera->WorldToCameraMatrix());
    Frame();
    TakeLogs("TAAPass ");
    TakeLogs("CameraSettingPass ");
}

TEST_F(TAATest, DoesNothingWithoutItsSettingOrBeforeItHasSeenACamera) {
    features()->components.pop_back();
    taaObject->SetActive(true);
    Frame();
    EXPECT_TRUE(taa->Pass()->HistoryBuffer().empty());
    TakeLogs("CameraSettingPass ");
    taaObject->SetActive(false);

    features()->components.push_back(setting);
    camera->GetGameObject().SetTag("Untagged");
    // This object is active from the start, so the feature is enabled as it is added, at a moment
    // when no camera carries the main tag.
    const auto late = Engine::GameObject::Create("Late")->AddComponent<TAAFeature>();
    EXPECT_FALSE(late->Data()->updated);
    camera->GetGameObject().SetTag("MainCamera");
    Frame();
    EXPECT_TRUE(late->Data()->updated);  // the setting pass took the camera it ran for
    EXPECT_EQ(late->Pass()->HistoryBuffer().size(), 2u);
    TakeLogs("TAAPass ");
    TakeLogs("CameraSettingPass ");
}

}  // namespace
}  // namespace Game
