/*
 * Feeds fog profiles with chosen densities, depths and gradients and checks the numbers they write
 * into a material. The profile tests run once for each of two parallel sets of classes, with the
 * type parameter supplying the profile, sun and registry types. The sun is reached through a
 * registry singleton, so the fixture registers one before a profile is updated, and one test
 * empties the registry to see the update refused. A last, unrelated test covers the filling of
 * rendering layer names.
 */
#include <cmath>

#include "render/environment/atmosphere/AtmosphereSides.h"
#include "render/environment/atmosphere/QVPipelineResources.h"

namespace SrpEngine::SrpFeatures::Testing {
namespace {

/// A registered sun of one side shining toward the horizon (gradient position 0.5), and a fog material.
template <class S>
class FogProfileTest : public AtmosphereSceneTest {
protected:
    FogProfileTest() {
        const auto sunGameObject = Engine::GameObject::Create("SunObject");
        sunGameObject->AddComponent<Engine::Light>()->type = Engine::LightType::Directional;
        sunObject = sunGameObject->AddComponent<typename S::SunObject>();
        sunGameObject->GetTransform().SetForward({0, 0, 1});
        // The registry outlives a single test, so the fixture registers its own sun each time
        // instead of relying on what an earlier test left there.
        S::Registry::Instance().Init(sunObject);
        material = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/VolumetricFog"));
    }

    /// A gradient of one colour whose alpha is `alpha` everywhere.
    static Engine::Gradient Flat(const Engine::Color& color, float alpha) {
        Engine::Gradient gradient;
        // Equal keys at both ends make the result independent of the sun's height, so the expected
        // numbers need no interpolation.
        gradient.SetKeys({{0.0f, color}, {1.0f, color}}, {{0.0f, alpha}, {1.0f, alpha}});
        return gradient;
    }

    float Value(int id) const { return material->GetFloat(id); }

    Engine::Ref<typename S::SunObject> sunObject;
    Engine::Ref<Engine::Material> material;
};

TYPED_TEST_SUITE(FogProfileTest, BothSides);

TYPED_TEST(FogProfileTest, TurnsDensityAndDepthsIntoTheFogValues) {
    const auto& ids = TypeParam::IDs::Get();
    // The effective density is the density times the gradient's alpha: 2 x 0.5 = 1. The linear
    // factor is a tenth of that, and the scatter value falls from 0.75 at density 1 to 0.15 at 4,
    // where it stays for 8.
    const struct {
        float density, gradientAlpha, start, end;
        float effective, scatter, usedEnd, linear;
    } cases[] = {
        {2.0f, 0.5f, 0.0f, 1000.0f, 1.0f, 0.75f, 1000.0f, 0.1f},
        {4.0f, 1.0f, 100.0f, 100.0f, 4.0f, 0.15f, 5100.0f, 0.4f},  // equal depths reach 5000 further
        {8.0f, 1.0f, 300.0f, 200.0f, 8.0f, 0.15f, 5300.0f, 0.8f},  // start beyond end: the same
    };
    for (const auto& entry : cases) {
        // A new profile for each case, but the same material, so every value checked below must be
        // overwritten by the update. The fixture's members need this-> because the base class
        // depends on the type parameter.
        const auto profile = Engine::Create<typename TypeParam::Profile>();
        profile->FogDensity = entry.density;
        profile->FogDensityGradient = this->Flat(Engine::kWhite, entry.gradientAlpha);
        profile->FogGradientColor = this->Flat({0.5f, 1.0f, 1.0f, 1.0f}, 0.5f);
        profile->MaxFogFactor = 0.7f;
        profile->UpdateMaterialProperties(*this->material, this->camera.Get(), true, {0.5f, 0.5f, 1.0f, 1.0f},
                                          entry.start, entry.end);
        EXPECT_FLOAT_EQ(profile->fogDensity, entry.effective) << entry.density;
        EXPECT_FLOAT_EQ(profile->FogScatterReduction(), entry.scatter) << entry.density;
        EXPECT_FLOAT_EQ(this->Value(ids._AtmoFogDensityScatter), entry.scatter);
        EXPECT_FLOAT_EQ(this->Value(ids._AtmoFogStartDepth), entry.start);
        EXPECT_FLOAT_EQ(this->Value(ids._AtmoFogEndDepth), entry.usedEnd);
        EXPECT_NEAR(this->Value(ids._AtmoFogLinearFogFactor), entry.linear, 1e-5f);
        EXPECT_FLOAT_EQ(this->Value(ids._AtmoFogFactorMax), 0.7f);
        EXPECT_FLOAT_EQ(this->Value(ids._AtmoFogDensity), entry.effective);
    }
    // The gradient's colour, premultiplied by its alpha, times the fog colour.
    EXPECT_EQ(this->material->GetVector("_AtmoFogColor"), Engine::Vector4(0.125f, 0.25f, 0.5f, 0.5f));
}

TYPED_TEST(FogProfileTest, AnEmptyGradientReadsWhiteAndWithoutASunTheValuesStay) {
    const auto profile = Engine::Create<typename TypeParam::Profile>();
    profile->FogDensity = 2.0f;
    // No gradient is set, so density and colour must come through unchanged, as if multiplied by
    // white with an alpha of 1.
    profile->UpdateMaterialProperties(*this->material, this->camera.Get(), true, {0.25f, 0.5f, 1.0f, 1.0f}, 0, 10);
    EXPECT_FLOAT_EQ(profile->fogDensity, 2.0f);
    EXPECT_EQ(this->material->GetVector("_AtmoFogColor"), Engine::Vector4(0.25f, 0.5f, 1.0f, 1.0f));

    // Empties the registry. The update that follows gets a new density, colour and depths, so a
    // value written in spite of the missing sun would show.
    TypeParam::Registry::Instance().Init({});
    profile->FogDensity = 3.0f;
    profile->UpdateMaterialProperties(*this->material, this->camera.Get(), true, Engine::kWhite, 50, 60);
    EXPECT_EQ(this->TakeLogs("sun == null"), 1);
    // Still the result of the first update: without a sun the profile's own density is left alone
    // as well as the material.
    EXPECT_FLOAT_EQ(profile->fogDensity, 2.0f);
    EXPECT_FLOAT_EQ(this->material->GetFloat("_AtmoFogEndDepth"), 10.0f);
}

TYPED_TEST(FogProfileTest, TheFullScreenProfileAddsShaftValuesThatStayFiniteWithoutSamples) {
    const auto profile = Engine::Create<typename TypeParam::FullScreenProfile>();
    profile->SunShaftTintColor = {1.0f, 0.5f, 0.25f, 0.5f};
    // The count goes through unchanged in y, while x and w are divided by it: 0.65 / 64 and 1 /
    // 64. For 0 and below both become 0, which keeps infinities out of the shader.
    const struct {
        int32_t samples;
        Engine::Vector4 param1;
    } cases[] = {
        {64, {0.65f / 64.0f, 64.0f, 0.075f, 1.0f / 64.0f}},
        {0, {0.0f, 0.0f, 0.075f, 0.0f}},  // the asset left it unset: no shafts
        {-3, {0.0f, -3.0f, 0.075f, 0.0f}},
    };
    for (const auto& entry : cases) {
        profile->SunShaftSampleCount = entry.samples;
        profile->UpdateMaterialProperties(*this->material, this->camera.Get(), true, Engine::kWhite, 0, 100);
        const Engine::Vector4 param1 = this->material->GetVector("_AtmoFogSunShaftsParam1");
        EXPECT_EQ(param1, entry.param1) << entry.samples;
    }
    EXPECT_EQ(this->material->GetVector("_AtmoFogSunShaftsParam2"), Engine::Vector4(21.0f, 0.97f, 0.4f, 0.0f));
    // The tint is premultiplied by its alpha of 0.5: 1, 0.5, 0.25 become 0.5, 0.25, 0.125, and the
    // alpha itself is kept.
    EXPECT_EQ(this->material->GetVector("_AtmoFogSunShaftsTintColor"), Engine::Vector4(0.5f, 0.25f, 0.125f, 0.5f));
    // The base values come first.
    EXPECT_FLOAT_EQ(this->material->GetFloat("_AtmoFogEndDepth"), 100.0f);
}

using QVPipelineResourcesTest = ::Testing::EngineTest;

TEST_F(QVPipelineResourcesTest, UserLayerNamesFillTheEntriesFromTheSixteenthOn) {
    // This reference owns the object; the plain reference below is for shorter access and must not
    // outlive it.
    const auto made = Engine::Create<QVPipelineResources>();
    QVPipelineResources& resources = *made;
    resources.renderingLayerMaskNames = {"Water", "Reflection"};
    // Filled with a marker so that entries the call should leave alone can be recognised.
    std::vector<std::string> names(32, "x");
    resources.GetRenderingLayerMaskNames(std::span<std::string>(names));
    EXPECT_EQ(names[14], "x");
    EXPECT_EQ(names[15], "Water");
    EXPECT_EQ(names[16], "Reflection");
    EXPECT_EQ(names[17], "x");
    // Fifteen entries end just before the first user slot, so nothing may be written.
    std::vector<std::string> shortNames(15, "x");
    resources.GetRenderingLayerMaskNames(std::span<std::string>(shortNames));
    EXPECT_EQ(shortNames, std::vector<std::string>(15, "x"));
    // Room for one user name out of three: the copy has to stop at the end of the span, not at the
    // end of the name list.
    std::vector<std::string> sixteen(16, "x");
    resources.renderingLayerMaskNames = {"a", "b", "c"};
    resources.GetRenderingLayerMaskNames(std::span<std::string>(sixteen));
    EXPECT_EQ(sixteen[15], "a");
}

}  // namespace
}  // namespace SrpEngine::SrpFeatures::Testing
