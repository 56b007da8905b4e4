/*
 * Checks how a quality level is chosen and what follows from the choice: the pipeline asset and
 * vertical sync of its entry, the listeners, the components that switch objects, the limit bits on
 * renderers, the feature limits and the script switches. A test usually creates a configuration,
 * which thereby becomes the current instance, sets a level through the static calls of
 * QualityConfig and reads the effect from the engine services or through Lua. The level and the
 * active pipeline asset are shared state reached through statics and services, so creating the
 * configuration has to come before setting the level it should answer for.
 */
#include <string>
#include <vector>

#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/scene/GameObject.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/core/quality/FeaturesQuality.h"
#include "render/core/quality/QualityConfig.h"
#include "render/core/quality/QualityControlActive.h"
#include "render/core/quality/QualityModule.h"
#include "render/core/quality/SRPQualityUtility.h"
#include "render/environment/post/PostModule.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class QualityLevelsTest : public Testing::EngineTest {
protected:
    // The types are registered before any test body runs, because the tests create these classes
    // and reach them by name from Lua.
    QualityLevelsTest() {
        Engine::RegisterGraphicsTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterQualityTypes(types);
        // The shipped pipeline resources name the post shaders, which that module provides.
        SrpEngine::RegisterPostTypes(types);
    }

    /// A configuration of three levels, each with its own pipeline asset and vertical sync count.
    Engine::Ref<QualityConfig> MakeConfig() {
        std::vector<QualityLevel> levels(3);
        for (size_t index = 0; index < levels.size(); ++index) {
            levels[index].name = "level" + std::to_string(index);
            levels[index].renderPipeline = Engine::Create<Engine::RenderPipelineAsset>();
            // The counts start at 10 so that they can't be mistaken for the level's own index:
            // levels 0, 1 and 2 get 10, 11 and 12.
            levels[index].vSyncCount = static_cast<int32_t>(index) + 10;
        }
        // Kept beside the configuration so that a test can name the asset it expects by level, as
        // in pipelines[2] for level 2.
        pipelines = {levels[0].renderPipeline, levels[1].renderPipeline, levels[2].renderPipeline};
        // Creating the configuration is enough to make it what QualityConfig::Instance() returns;
        // nothing else here registers it.
        auto config = Engine::Create<QualityConfig>();
        config->levels = levels;
        return config;
    }

    std::vector<Engine::Ref<Engine::RenderPipelineAsset>> pipelines;
    // The listeners append their names here, so the contents show who was told, how often and in
    // which order.
    std::vector<std::string> calls;
    Engine::QualitySettings& settings = Engine::Service<Engine::QualitySettings>();
};

TEST_F(QualityLevelsTest, AChangedLevelAppliesItsEntryAndTellsTheListenersOnce) {
    QualityConfig::ListenQualityChanged([this] { calls.push_back("a"); });
    // Both handles are declared before the listener that uses them and are captured by reference,
    // because they are still empty when that listener is made and are filled in only afterwards.
    std::shared_ptr<QualityListenerNode> self;
    std::shared_ptr<QualityListenerNode> removedByAnother;
    self = QualityConfig::ListenQualityChanged([&] {
        calls.push_back("self");
        // The listener removes itself while it is being called, so the walk over the listeners has
        // to survive losing the node it stands on as well as a later one.
        QualityConfig::UnlistenQualtiy(self);
        QualityConfig::UnlistenQualtiy(removedByAnother);
    });
    QualityConfig::ListenQualityChanged([this] { calls.push_back("c"); });
    // Removed by an earlier listener while the change is told, it still hears that change, and only that one.
    removedByAnother = QualityConfig::ListenQualityChanged([this] { calls.push_back("removed"); });
    const auto config = MakeConfig();
    EXPECT_EQ(QualityConfig::Instance().Get(), config.Get());

    // No listener hears this call: level 0 is already the current one, and only a change is told.
    QualityConfig::SetQualityLevel(0);
    EXPECT_THAT(calls, IsEmpty());

    QualityConfig::SetQualityLevel(2);
    EXPECT_EQ(settings.renderPipeline, pipelines[2]);
    EXPECT_EQ(Engine::Service<Engine::RenderPipelines>().Asset(), pipelines[2]);
    // Level 2 carries 2 + 10 = 12.
    EXPECT_EQ(settings.vSyncCount, 12);
    // Listeners are told in the order in which they were added.
    EXPECT_THAT(calls, ElementsAre("a", "self", "c", "removed"));

    // A level without an entry is kept as written and applies nothing.
    calls.clear();
    QualityConfig::SetQualityLevel(7);
    EXPECT_EQ(QualityConfig::GetQualityLevel(), 7);
    // The pipeline asset of level 2 stays in use, since level 7 lies past the three entries. The
    // change itself is still told, to the two listeners that remain.
    EXPECT_EQ(settings.renderPipeline, pipelines[2]);
    EXPECT_THAT(calls, ElementsAre("a", "c"));

    // Stopping the game drops the listeners and the level without an entry: the level reads 2
    // again, not 7, and the next change reaches nobody.
    QualityConfig::OnGameStop();
    EXPECT_EQ(QualityConfig::GetQualityLevel(), 2);
    calls.clear();
    QualityConfig::SetQualityLevel(1);
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(QualityLevelsTest, WithoutAConfigurationOfItsOwnTheGameGetsTheFourShippedLevels) {
    // No MakeConfig() call comes first, so Instance has to supply the shipped configuration by
    // itself. The script counts from 0 to the count less one because level indices start at 0 in
    // Lua too.
    EXPECT_EQ(RunLua(R"(
        local config = Corvane.QualityConfig.Instance
        local names = {}
        for i = 0, config:GetLevelCount() - 1 do names[#names + 1] = config:GetLevel(i).Name end
        return table.concat(names, ",")
    )"),
              "Perfect,Good,Normal,Low");
    // Index 3 is the last of the four names, Low, and its pipeline asset is the one that becomes
    // active.
    QualityConfig::SetQualityLevel(3);
    EXPECT_EQ(Engine::Service<Engine::RenderPipelines>().Asset()->Name(), "QVPipelineAsset_Low");
}

TEST_F(QualityLevelsTest, ScriptsReadLevelsByIndexAndNameAndABadIndexIsTheirError) {
    // The returned reference is dropped, yet the scripts below still find the configuration
    // through Instance.
    MakeConfig();
    // The answer is four parts joined: the count 3, "level1" by index, "nil" for a name that no
    // level has, and "level2" by name.
    EXPECT_EQ(RunLua(R"(
        local config = Corvane.QualityConfig.Instance
        return config:GetLevelCount() .. config:GetLevel(1).Name .. tostring(config:GetLevel("none"))
            .. config:GetLevel("level2").Name
    )"),
              "3level1nillevel2");
    // Index 3 is one past the last level. Unlike an unknown name, which gives nil, it raises a Lua
    // error that mentions the method.
    EXPECT_THAT(LuaError("Corvane.QualityConfig.Instance:GetLevel(3)"), testing::HasSubstr("GetLevel"));
    // Assigning the property from a script applies the level's entry, just as SetQualityLevel
    // does.
    RunLua("Corvane.QualityConfig.QualityLevel = 1");
    EXPECT_EQ(settings.renderPipeline, pipelines[1]);
}

TEST_F(QualityLevelsTest, ControlsFollowTheGlobalLevelUnlessOverriddenAndReturnFromAnyOverride) {
    QualityConfig::SetQualityLevel(0);
    const auto light = Engine::GameObject::Create("light");
    const auto lamp = Engine::GameObject::Create("lamp");
    const auto holder = Engine::GameObject::Create("holder");
    const auto renderer = lamp->AddComponent<Engine::MeshRenderer>();
    // The holder stays inactive until the list of controls is filled, so the component first
    // becomes active with its complete list.
    holder->SetActive(false);
    auto control = holder->AddComponent<QualityControlActive>();
    // Each list is indexed by level. The light is on at levels 0 and 1 and has no entry after
    // that; the renderer is off at level 1 only. A level past the end of a list switches its
    // object off.
    control->controls = {{light, {true, true}}, {renderer, {true, false, true, true}}};
    holder->SetActive(true);
    EXPECT_TRUE(light->ActiveSelf());
    EXPECT_TRUE(renderer->Enabled());

    QualityConfig::SetQualityLevel(1);
    EXPECT_TRUE(light->ActiveSelf());
    EXPECT_FALSE(renderer->Enabled());
    QualityConfig::SetQualityLevel(2);  // Beyond the light's two entries.
    EXPECT_FALSE(light->ActiveSelf());
    EXPECT_TRUE(renderer->Enabled());

    QualityConfig::SetQualityLevel(0);
    // The override replaces the global level for this control alone: at 2 the light has no entry
    // and goes off, although the global level is 0.
    control->SetOverrideLevel(2);
    EXPECT_FALSE(light->ActiveSelf());
    // Choosing an override equal to the global level must still apply it, because level 2 is what
    // the objects show at this point.
    control->SetOverrideLevel(0);  // The global level, but not the one showing.
    EXPECT_TRUE(light->ActiveSelf());
    QualityConfig::SetQualityLevel(3);  // Ignored while overridden.
    EXPECT_TRUE(light->ActiveSelf());
    // Dropping the override takes up the global level as it is now, 3, and not the 0 that held
    // when the override began. The light has no entry for 3, so it goes off.
    control->ResetOverrideLevel();
    EXPECT_FALSE(light->ActiveSelf());
    // The value -1 stands for no override.
    EXPECT_EQ(control->overrideLevel, -1);

    // A destroyed control must no longer follow the level. Level 0 would switch the light on if it
    // still did.
    Engine::DestroyImmediate(holder);
    QualityConfig::SetQualityLevel(0);
    EXPECT_FALSE(light->ActiveSelf());
}

TEST_F(QualityLevelsTest, TheFirstLimitBitPresentDecidesWhereARendererIsDrawn) {
    struct Case {
        uint32_t bits;
        std::array<bool, 4> shown;  // Perfect, Good, Normal, Low.
    };
    // Bit 32 limits a renderer to Perfect, 64 to Good and better, 128 to Normal and better. With
    // 32 and 128 together the answer is that of 32, so the strictest limit is looked at first.
    // Bits 1 and 8 show the renderer at every level, and 4 alone at none.
    const Case cases[] = {
        {1, {true, true, true, true}},    {8, {true, true, true, true}},    {32 | 128, {true, false, false, false}},
        {64, {true, true, false, false}}, {128, {true, true, true, false}}, {4, {false, false, false, false}},
    };
    const auto renderer = Engine::GameObject::Create("r")->AddComponent<Engine::MeshRenderer>();
    for (const Case& c : cases) {
        // Names the mask in a failure message, since all the cases share the same assertion.
        SCOPED_TRACE(c.bits);
        renderer->SetRenderingLayerMask(c.bits);
        for (int level = 0; level < 4; ++level) {
            EXPECT_EQ(SrpEngine::SRPQualityUtility::RendererIsShowInQualityLevel(
                          *renderer, static_cast<SrpEngine::SRPQualityLevel>(level)),
                      c.shown[static_cast<size_t>(level)]);
        }
    }
}

TEST_F(QualityLevelsTest, HidingARendererDrawsItOnlyAtBetterLevels) {
    const auto root = Engine::GameObject::Create("root");
    const auto renderer = root->AddComponent<Engine::MeshRenderer>();
    renderer->SetRenderingLayerMask(1 | 4);
    SrpEngine::SRPQualityUtility::HideRenderer(*renderer, SrpEngine::SRPQualityLevel::Normal);
    // Hiding at Normal leaves Good as the lowest level that draws it, which is bit 64. That bit
    // takes the place of bit 1, while bit 4 is not part of the change and stays.
    EXPECT_EQ(renderer->RenderingLayerMask(), 64u | 4u);
    std::vector<Engine::Ref<Engine::Renderer>> shown;
    std::vector<Engine::Ref<Engine::Renderer>> hidden;
    // With the limit at Good the same renderer counts as shown at Good and as hidden at Low, so
    // each list receives one entry.
    SrpEngine::SRPQualityUtility::GetShowRenderersInQualityLevel(*root, SrpEngine::SRPQualityLevel::Good, shown, false);
    SrpEngine::SRPQualityUtility::GetHideRenderersInQualityLevel(*root, SrpEngine::SRPQualityLevel::Low, hidden, false);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(hidden.size(), 1u);
    renderer->SetRenderingLayerMask(1 | 8);
    SrpEngine::SRPQualityUtility::HideRenderer(*renderer, SrpEngine::SRPQualityLevel::Perfect);
    // No level is better than Perfect, so bit 1 is taken away and no limit bit replaces it.
    EXPECT_EQ(renderer->RenderingLayerMask(), 8u);
}

TEST_F(QualityLevelsTest, FeatureLimitsAnswerLowForUnknownNamesAndTheFirstRowWins) {
    // No limits are active yet, and the answer is Low rather than an error.
    EXPECT_EQ(SrpEngine::FeaturesQuality::GetLevel("VolumeLight"), SrpEngine::SRPQualityLevel::Low);
    auto limits = Engine::Create<SrpEngine::FeaturesQuality>();
    // The name appears twice on purpose: Good, from the first row, has to win over Perfect.
    limits->list = {{"VolumeLight", SrpEngine::SRPQualityLevel::Good},
                    {"VolumeLight", SrpEngine::SRPQualityLevel::Perfect}};
    // The static GetLevel answers from this list only after this call.
    limits->Active();
    EXPECT_EQ(SrpEngine::FeaturesQuality::GetLevel("VolumeLight"), SrpEngine::SRPQualityLevel::Good);
    EXPECT_EQ(SrpEngine::FeaturesQuality::GetLevel("UIBlur"), SrpEngine::SRPQualityLevel::Low);
}

TEST_F(QualityLevelsTest, SwitchesWriteTheActivePipelineAssetsSettingsInPlace) {
    auto asset = Engine::Create<SrpEngine::WexRenderPipelineAsset>();
    Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
    // Without the settings objects that hold them, the switches read false and writing them does nothing.
    EXPECT_EQ(RunLua(R"(
        local q = Corvane.QualityConfig
        q.OpenSceneObjCulling = true
        q.OpenActorLOD = true
        q.LODSync = true
        q.OpenBoundsCPUCulling = true
        q.ForceMidShader = true
        q.TerrainDetailsSync = true
        q.OpenSrpEffectsCulling = true
        return tostring(q.OpenSceneObjCulling) .. tostring(q.OpenActorLOD) .. tostring(q.LODSync)
            .. tostring(q.OpenBoundsCPUCulling) .. tostring(q.ForceMidShader) .. tostring(q.TerrainDetailsSync)
    )"),
              "falsefalsefalsefalsefalsefalse");

    // These four objects hold the values behind the switches. UseHighQualityLevel is left out of
    // the script above because its value sits in the asset itself and needs none of them.
    asset->modulesSetting = Engine::Create<SrpEngine::Modules::ModulesSetting>();
    asset->lodSetting = Engine::Create<SrpEngine::LodSetting>();
    asset->optimizeSetting = Engine::Create<SrpEngine::PipelineOptimizeSetting>();
    asset->terrainSetting = Engine::Create<SrpEngine::TerrainSetting>();
    // Taken only after the settings object exists, and used below to see that the scripts wrote
    // into that very object and not into a copy.
    auto& modules = *asset->modulesSetting;
    EXPECT_EQ(RunLua(R"(
        local q = Corvane.QualityConfig
        q.OpenSceneObjCulling = false
        q.OpenActorLOD = false
        q.LODSync = true
        q.OpenBoundsCPUCulling = false
        q.ForceMidShader = true
        q.UseHighQualityLevel = true
        q.TerrainDetailsSync = true
        q.OpenSrpEffectsCulling = true
        return tostring(q.OpenSceneObjCulling) .. tostring(q.OpenActorLOD) .. tostring(q.LODSync)
            .. tostring(q.OpenBoundsCPUCulling) .. tostring(q.ForceMidShader) .. tostring(q.UseHighQualityLevel)
            .. tostring(q.TerrainDetailsSync)
    )"),
              "falsefalsetruefalsetruetruetrue");
    EXPECT_FALSE(modules.sceneObjBoundsCullingSetting.useBoundsCulling);
    EXPECT_FALSE(modules.actorSetting.useActorLod);
    // Writing the actor LOD switch leaves the setting marked as changed too.
    EXPECT_TRUE(modules.actorSetting.isDirty);
    EXPECT_TRUE(asset->lodSetting->cpuCullingSetting.sync);
    EXPECT_FALSE(modules.boundsCPUCulling.useBoundsCpuCulling);
    EXPECT_TRUE(asset->optimizeSetting->forceUseShaderMid);
    EXPECT_TRUE(asset->quality.useHighQualityLevel);
    EXPECT_TRUE(asset->terrainSetting->detail.cpuSetting.isSync);
    // One script switch drives two fields, culling and the quality LOD of the effects, and they go
    // on and off together.
    EXPECT_TRUE(modules.effect.useCulling);
    EXPECT_TRUE(modules.effect.useQualityLod);

    // The effects' switch can only be written.
    EXPECT_EQ(RunLua("return tostring(Corvane.QualityConfig.OpenSrpEffectsCulling)"), "nil");
    RunLua("Corvane.QualityConfig.OpenSrpEffectsCulling = false");
    EXPECT_FALSE(modules.effect.useCulling);
    EXPECT_FALSE(modules.effect.useQualityLod);
}

}  // namespace
}  // namespace Corvane
