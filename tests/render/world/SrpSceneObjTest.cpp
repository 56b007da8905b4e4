#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/scene/Transform.h"
#include "render/world/SrpSceneObj.h"
#include "support/EngineTest.h"

namespace Testing {
namespace {

using SrpEngine::SrpSceneObj;
using SrpEngine::Modules::SceneObjBoundsCullings;

class SrpSceneObjTest : public EngineTest {
protected:
    SrpSceneObjTest() {
        Engine::RegisterGraphicsTypes(types);
        // A camera at the origin looking along +z.
        camera = Engine::GameObject::Create("camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Engine::Camera>();
    }

    Engine::Ref<Engine::GameObject> camera;
};

TEST_F(SrpSceneObjTest, TellsWhenItsBoxLeavesAndEntersTheMainCamerasView) {
    std::vector<bool> changes;
    SrpSceneObj record({0, 0, 10}, {1, 1, 1});
    record.visibleChangedCallBack = [&](bool visible) { changes.push_back(visible); };
    record.Enable();
    runtime.StepFrames(2);
    EXPECT_TRUE(changes.empty());

    record.UpdateCenter({0, 0, -10});
    runtime.StepFrames(2);
    record.SetCullingBounds({0, 0, 20}, {2, 2, 2});
    runtime.StepFrame();
    EXPECT_THAT(changes, testing::ElementsAre(false, true));

    record.Disable();
    record.Disable();
    record.UpdateCenter({0, 0, -10});
    runtime.StepFrame();
    EXPECT_EQ(record.CullingId(), -1);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(SrpSceneObjTest, AnObserverMayRemoveOthersWhileItIsToldAndAFreedSlotIsNotFreedTwice) {
    auto& cullings = SceneObjBoundsCullings::Instance();
    SrpSceneObj second({0, 0, -5}, {1, 1, 1});
    SrpSceneObj first({0, 0, -5}, {1, 1, 1});
    first.visibleChangedCallBack = [&](bool) { second.Disable(); };
    second.visibleChangedCallBack = [&](bool) { ADD_FAILURE() << "a removed box was told"; };
    first.Enable();
    second.Enable();
    runtime.StepFrame();
    EXPECT_EQ(second.CullingId(), -1);

    const int32_t slot = first.CullingId();
    first.Disable();
    cullings.RemoveCullingBounds(slot);
    SrpSceneObj a({0, 0, 5}, {1, 1, 1});
    SrpSceneObj b({0, 0, 5}, {1, 1, 1});
    a.Enable();
    b.Enable();
    EXPECT_NE(a.CullingId(), b.CullingId());
}

}  // namespace
}  // namespace Testing
