/*
 * Runs ToonCloudSetting and checks which clouds play at a given moment. The fixture builds cloud
 * objects and passes them to a setting as one configuration of animation time, maximum count and
 * objects. The tests then step frames and compare the setting's first player with the renderers
 * that are enabled. Timing rests on a frame of 0.02 s, so 50 frames make one second.
 */
#include <algorithm>

#include "engine/base/Time.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Scenes.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/ToonCloudSetting.h"
#include "support/EngineTest.h"

namespace SRPWeatherSystem {
namespace {

class ToonCloudTest : public Testing::EngineTest {
protected:
    ToonCloudTest() {
        Engine::RegisterGraphicsTypes(types);
        SrpEngine::RegisterAtmosphereTypes(types);
        runtime.StepFrames(1);
    }

    /// Cloud objects, each a parent and a child renderer.
    std::vector<Engine::Ref<Engine::GameObject>> Clouds(int count) {
        std::vector<Engine::Ref<Engine::GameObject>> clouds;
        for (int i = 0; i < count; ++i) {
            auto cloud = Engine::GameObject::Create("Cloud");
            auto puff = Engine::GameObject::Create("Puff");
            puff->GetTransform().SetParent(&cloud->GetTransform());
            puff->AddComponent<Engine::MeshFilter>();
            puff->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(Engine::Create<Engine::Material>());
            clouds.push_back(cloud);
        }
        return clouds;
    }

    // Judges a cloud by whether its child's renderer is enabled. Entries are dereferenced
    // unchecked, so the list must hold no empty reference.
    static int Shown(const std::vector<Engine::Ref<Engine::GameObject>>& clouds) {
        int shown = 0;
        for (const auto& cloud : clouds) {
            shown += cloud->GetComponentInChildren<Engine::MeshRenderer>()->Enabled() ? 1 : 0;
        }
        return shown;
    }

    Engine::Ref<ToonCloudSetting> Setting(float animTime, int maxCount,
                                          const std::vector<Engine::Ref<Engine::GameObject>>& gos) {
        const auto object = Engine::GameObject::Create("Sky");
        // Inactive until the configuration is set, so that the component becomes active with its
        // clouds known; the tests read the players straight after, with no frame between.
        object->SetActive(false);
        const auto setting = object->AddComponent<ToonCloudSetting>();
        setting->toonCloudConfigs = {{animTime, maxCount, gos}};
        object->SetActive(true);
        return setting;
    }
};

TEST_F(ToonCloudTest, SpreadsTheFirstCloudsOverTheAnimationAndReplacesEachWhenItEnds) {
    const auto clouds = Clouds(5);
    const auto setting = Setting(30.0f, 3, clouds);
    const ToonCloudPlayer& player = setting->ToonCloudPlayers().at(0);
    ASSERT_EQ(player.PlayList().size(), 3u);
    EXPECT_EQ(Shown(clouds), 3);
    std::vector<float> offsets;
    for (const ToonCloudGo* cloud : player.PlayList()) {
        offsets.push_back(cloud->OffsetTime());
        EXPECT_FLOAT_EQ(cloud->startTime, Engine::Scenes::TimeSinceLevelLoad() - cloud->OffsetTime());
    }
    // 30 s over 3 places gives a spacing of 10 s. An offset moves the start into the past, so the
    // third cloud is already 20 s into its animation.
    EXPECT_EQ(offsets, (std::vector<float>{0.0f, 10.0f, 20.0f}));
    const ToonCloudGo* oldest = player.PlayList()[2];

    // The cloud that started 20 s in ends 10 s later; another takes its place at once.
    runtime.StepFrames(499);
    EXPECT_EQ(std::count(player.PlayList().begin(), player.PlayList().end(), oldest), 1);
    runtime.StepFrames(1);
    EXPECT_EQ(player.PlayList().size(), 3u);
    EXPECT_EQ(Shown(clouds), 3);
    // One cloud came back as another went out, so 5 - 3 = 2 still wait.
    EXPECT_EQ(player.AvailableCount(), 2u);
    EXPECT_GE(TakeLogs("time : "), 500);
}

TEST_F(ToonCloudTest, ShowsEveryCloudWhenThereAreFewerThanTheCountAndSkipsEmptyEntries) {
    auto clouds = Clouds(2);
    auto gos = clouds;
    // The empty entry goes into a copy, because Shown needs a list without one.
    gos.insert(gos.begin() + 1, Engine::Ref<Engine::GameObject>());
    const auto setting = Setting(1.0f, 5, gos);
    const ToonCloudPlayer& player = setting->ToonCloudPlayers().at(0);
    EXPECT_EQ(player.PlayList().size(), 2u);
    for (int second = 0; second < 3; ++second) {
        // One whole animation of 1 s: with none waiting, both clouds must be playing again.
        runtime.StepFrames(50);
        EXPECT_EQ(Shown(clouds), 2);
        EXPECT_EQ(player.AvailableCount(), 0u);
    }
    TakeLogs("time : ");
}

}  // namespace
}  // namespace SRPWeatherSystem
