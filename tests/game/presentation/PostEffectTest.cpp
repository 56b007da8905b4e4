/*
 * Tests two ways of putting post effects on a material. A helper on a figure gives its renderers
 * material copies, writes the parameters of each active effect and lets the newest one set the
 * type; a keyword asset turns names or masks into flags of that same integer property. Both also
 * switch one shader keyword, which tells whether the effect stage runs at all. The last test ties
 * the two together by comparing the shipped table with the helper's own constants.
 */
#include "PresentationTest.h"
#include "engine/content/Resources.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"
#include "game/presentation/materials/QVPostEffectHelper.h"

namespace Testing {
namespace {

using Game::OptimizeShaderKeywordAsset;
using Game::QVPostEffectHelper;

Engine::Ref<OptimizeShaderKeywordAsset> KeywordAsset(std::vector<OptimizeShaderKeywordAsset::Keyword> keywords) {
    // Enabled once whole, as a loaded asset is.
    auto& asset = Engine::Service<Engine::ObjectStore>().Make<OptimizeShaderKeywordAsset>();
    // The table has to be filled before activation, since its repeats are looked for and reported
    // then.
    asset.keywords = std::move(keywords);
    asset.Activate();
    return asset;
}

class PostEffectTest : public PresentationTest {
protected:
    PostEffectTest() {
        figure = Engine::GameObject::Create("figure");
        body = Part("body", shared, figure);
        hat = Part("hat", shared, figure);
        // Switched off before the helper is made, so the tests can tell whether renderers on
        // inactive objects are reached as well.
        hat->GetGameObject().SetActive(false);
        // With true the helper covers the renderers below the figure; a later test passes false to
        // get the object's own renderer alone.
        helper = QVPostEffectHelper::Get(*figure, true);
    }

    int TypeOf(const Engine::Ref<Engine::MeshRenderer>& renderer) const {
        return renderer->SharedMaterial()->GetInt("_PostEffectType");
    }

    // Initialised after the base constructor has registered the graphics types and before the body
    // hands it to both parts, so body and hat start on one and the same material.
    Engine::Ref<Engine::Material> shared = RoleMaterial("skin");
    Engine::Ref<Engine::GameObject> figure;
    Engine::Ref<Engine::MeshRenderer> body;
    Engine::Ref<Engine::MeshRenderer> hat;
    Engine::Ref<QVPostEffectHelper> helper;
};

TEST_F(PostEffectTest, TheTypeEndsAsTheLatestEffectOnEveryRendererBelowInactiveOnesToo) {
    helper->SetIsGray(true);
    helper->SetIsHdTexture(true);
    for (const auto& renderer : {body, hat}) {
        // The effect must land on a copy, or every other user of the shared material would change
        // with it.
        EXPECT_NE(renderer->SharedMaterial(), shared);
        EXPECT_TRUE(renderer->SharedMaterial()->IsKeywordEnabled("ENABLE_POST_EFFECT"));
        EXPECT_EQ(TypeOf(renderer), QVPostEffectHelper::HDTexture);
    }
    // The list held gray and then HD texture; with the last entry gone, the type falls back to the
    // one before it.
    helper->SetIsHdTexture(false);
    EXPECT_EQ(TypeOf(body), QVPostEffectHelper::NormalGray);

    // Adding an active type again moves it to the end.
    helper->SetIsHdTexture(true);
    helper->SetIsGray(true);
    EXPECT_EQ(TypeOf(body), QVPostEffectHelper::NormalGray);
    // Two entries, not three, show that gray was moved and not added twice. The assertion stops
    // the test here, as front() on an empty list would be undefined.
    ASSERT_EQ(helper->PostEffectInfos().size(), 2u);
    EXPECT_EQ(helper->PostEffectInfos().front().postEffectType, QVPostEffectHelper::HDTexture);
}

TEST_F(PostEffectTest, EveryEntrysParametersAreWritten) {
    // The first four numbers become the colour, then 2.5 the intensity and 3.0 the fresnel value.
    // They must survive the next call, which takes over only the type.
    helper->SetIsBingDong(true, 0.1f, 0.2f, 0.3f, 1.0f, 2.5f, 3.0f);
    helper->SetIsMultiColor(true, 1.0f, 0.5f, 0.25f, 1.0f);
    const auto& material = body->SharedMaterial();
    EXPECT_EQ(material->GetInt("_PostEffectType"), QVPostEffectHelper::MultiColor);
    EXPECT_EQ(material->GetVector("_RimBingDongColor"), Engine::Vector4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(material->GetFloat("_RimBingDongIntensity"), 2.5f);
    EXPECT_EQ(material->GetFloat("_RimBingDongFresnel"), 3.0f);
    EXPECT_EQ(material->GetVector("_PostEffectParam"), Engine::Vector4(1.0f, 0.5f, 0.25f, 1.0f));
}

TEST_F(PostEffectTest, SharedMaterialsComeBackOnlyOnceEffectsWereApplied) {
    // Switching off an effect that was never on, and clearing an empty list, must neither copy a
    // material nor leave a record with the manager.
    helper->SetIsGray(false);
    helper->ClearAllPostEffect();
    EXPECT_EQ(body->SharedMaterial(), shared);
    EXPECT_EQ(Manager().RecordCount(), 0u);

    helper->SetIsGray(true);
    const auto copy = body->SharedMaterial();
    helper->ClearAllPostEffect();
    // The copy's destruction takes effect during the frame step; after it the reference held here
    // tests false, which proves that the copy was not leaked.
    runtime.StepFrame();
    EXPECT_EQ(body->SharedMaterial(), shared);
    EXPECT_EQ(hat->SharedMaterial(), shared);
    EXPECT_FALSE(copy);
}

TEST_F(PostEffectTest, AGivenRendererListAndTheOwnRendererAlone) {
    // An explicit list takes the place of the renderers found below the figure, so body keeps the
    // shared material.
    helper->SetRenderList({hat});
    helper->SetIsGray(true);
    EXPECT_EQ(body->SharedMaterial(), shared);
    EXPECT_EQ(TypeOf(hat), QVPostEffectHelper::NormalGray);

    const auto own = QVPostEffectHelper::Get(body->GetGameObject(), false);
    own->SetIsSpecialGray(true, 0.2f, 0.3f, 0.4f, 0.5f);
    EXPECT_EQ(TypeOf(body), QVPostEffectHelper::SpecialGray);
    EXPECT_EQ(own->RenderList().size(), 1u);
}

TEST_F(PostEffectTest, AMaterialWithoutTheTypeGetsOnlyTheKeyword) {
    const auto plain = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Unlit"));
    // This shader lacks the type property, so the helper must skip that write and still switch the
    // keyword.
    body->SetSharedMaterial(plain);
    helper->SetIsGray(true);
    EXPECT_TRUE(body->SharedMaterial()->IsKeywordEnabled("ENABLE_POST_EFFECT"));
    EXPECT_FALSE(body->SharedMaterial()->HasProperty("_PostEffectType"));
}

class KeywordAssetTest : public PresentationTest {
protected:
    Engine::Ref<Engine::Material> material = RoleMaterial("skin");
    // The fourth entry repeats the name Dissolve and the fifth the mask 64. That makes two reports
    // on activation, which each test of this fixture takes out of the log.
    Engine::Ref<OptimizeShaderKeywordAsset> asset =
        KeywordAsset({{1, "HDTexture"}, {8, "Dissolve"}, {64, "ClipRect"}, {16, "Dissolve"}, {64, "Clip"}});
};

TEST_F(KeywordAssetTest, FlagsJoinAndTheStageStaysOnWhileAnyIsLeft) {
    TakeLogs("重复的Keyword");
    OptimizeShaderKeywordAsset::EnableKeyword(material.Get(), "Dissolve", true);
    EXPECT_EQ(material->GetInt("_PostEffectType"), 8);
    // Passing false joins the mask to the flags already set: 8 | 64 = 72.
    OptimizeShaderKeywordAsset::EnableKeyword(material.Get(), 64, false);
    EXPECT_EQ(material->GetInt("_PostEffectType"), 72);

    // Taking 64 out of 72 leaves 8, so the stage stays on. The stored number is not rewritten and
    // still reads 72.
    OptimizeShaderKeywordAsset::DisableKeyword(material.Get(), "ClipRect");
    EXPECT_TRUE(material->IsKeywordEnabled("ENABLE_POST_EFFECT"));
    EXPECT_EQ(material->GetInt("_PostEffectType"), 72);
    // 72 covers both flags, so none is left and the keyword goes off, again without touching the
    // number.
    OptimizeShaderKeywordAsset::DisableKeyword(material.Get(), 72);
    EXPECT_FALSE(material->IsKeywordEnabled("ENABLE_POST_EFFECT"));
    EXPECT_EQ(material->GetInt("_PostEffectType"), 72);
    // A null material has to be passed over without a crash.
    OptimizeShaderKeywordAsset::EnableKeyword(nullptr, 8, true);
}

TEST_F(KeywordAssetTest, KeepsTheFirstOfARepeatedNameOrMask) {
    EXPECT_EQ(TakeLogs("重复的Keyword"), 2);
    EXPECT_EQ(asset->GetKeywordMask("Dissolve"), 8);
    EXPECT_EQ(asset->GetKeyword(64), "ClipRect");
    // A repeat is dropped as a whole: mask 16 leads to no name, and the name Clip to no mask.
    EXPECT_EQ(asset->GetKeyword(16), "");
    EXPECT_EQ(asset->GetKeywordMask("Clip"), 0);
}

TEST_F(KeywordAssetTest, UnknownNamesAreReportedAndChangeNothing) {
    OptimizeShaderKeywordAsset::EnableKeyword(material.Get(), "Melt", true);
    OptimizeShaderKeywordAsset::DisableKeyword(material.Get(), "Melt");
    EXPECT_EQ(TakeLogs("EnableKeyword Fail! Not Exist Key:Melt"), 1);
    EXPECT_EQ(TakeLogs("DisableKeyword Fail! Not Exist Key:Melt"), 1);
    EXPECT_FALSE(material->IsKeywordEnabled("ENABLE_POST_EFFECT"));
    TakeLogs("重复的Keyword");
}

TEST_F(KeywordAssetTest, AnOlderAssetGoingAwayLeavesTheNewerOne) {
    TakeLogs("重复的Keyword");
    const auto newer = KeywordAsset({{8, "Dissolve"}});
    EXPECT_EQ(OptimizeShaderKeywordAsset::Instance(), newer);
    // The older asset may clear the current instance only if it still is that instance, which it
    // stopped being when the newer one was activated.
    Engine::DestroyImmediate(asset);
    EXPECT_EQ(OptimizeShaderKeywordAsset::Instance(), newer);
    Engine::DestroyImmediate(newer);
    EXPECT_FALSE(OptimizeShaderKeywordAsset::Instance());
    // With no instance there is no table to look the name up in, so the call must leave the
    // material alone.
    OptimizeShaderKeywordAsset::EnableKeyword(material.Get(), "Dissolve", true);
    EXPECT_FALSE(material->IsKeywordEnabled("ENABLE_POST_EFFECT"));
}

TEST_F(PresentationTest, TheShippedKeywordTableNamesTheShadersFlags) {
    const auto shipped = Engine::Resources::Load<OptimizeShaderKeywordAsset>("presentation/OptimizeShaderKeywordAsset");
    ASSERT_TRUE(shipped);
    // Loading alone is enough to make the asset current; nothing here activates it by hand.
    EXPECT_EQ(OptimizeShaderKeywordAsset::Instance(), shipped);
    EXPECT_EQ(shipped->GetKeywordMask("HDTexture"), QVPostEffectHelper::HDTexture);
    EXPECT_EQ(shipped->GetKeywordMask("Dissolve"), QVPostEffectHelper::Dissolve);
    EXPECT_EQ(shipped->GetKeywordMask("ClipRect"), QVPostEffectHelper::ClipRect);
}

}  // namespace
}  // namespace Testing
