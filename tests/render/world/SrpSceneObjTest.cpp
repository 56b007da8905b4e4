/*
 * Drives the boxes of scene objects through the bounds culling and checks when their observers are
 * told of a change of visibility. Each test enables its records, calls Settle() so that computed
 * results arrive, and then checks which calls were made. The culling instance is shared by all the
 * records.
 */
#include "culling/CullingHarness.h"
#include "render/world/SrpSceneObj.h"

namespace Testing {
namespace {

using SrpEngine::SrpSceneObj;
using SrpEngine::Modules::SceneObjBoundsCullings;

class SrpSceneObjTest : public CullingHarness {
protected:
    /// A result reaches the observer one cycle after the job that computed it.
    void Settle() { EndMainCamera(SceneObjBoundsCullings::Instance(), 2); }
};

TEST_F(SrpSceneObjTest, TellsWhenItsBoxLeavesAndEntersTheMainCamerasView) {
    std::vector<bool> changes;
    SrpSceneObj record({0, 0, 10}, {1, 1, 1});
    record.visibleChangedCallBack = [&](bool visible) { changes.push_back(visible); };
    record.Enable();
    Settle();
    // A box starts out counted as visible, so one that begins in view gives no call.
    EXPECT_TRUE(changes.empty());

    record.UpdateCenter({0, 0, -10});
    Settle();
    record.SetCullingBounds({0, 0, 20}, {2, 2, 2});
    Settle();
    EXPECT_THAT(changes, testing::ElementsAre(false, true));

    // Only the main camera's end of frame moves the culling on.
    record.UpdateCenter({0, 0, -10});
    context.isMainCamera = false;
    Settle();
    context.isMainCamera = true;
    EXPECT_EQ(changes.size(), 2u);

    record.Disable();
    record.Disable();
    Settle();
    EXPECT_EQ(record.CullingId(), -1);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(SrpSceneObjTest, AnObserverMayRemoveOthersWhileItIsToldAndAFreedSlotIsNotFreedTwice) {
    auto& cullings = SceneObjBoundsCullings::Instance();
    // Both start behind the camera, so both are due a call; first is enabled first, and its
    // observer removes second before second is told.
    SrpSceneObj second({0, 0, -5}, {1, 1, 1});
    SrpSceneObj first({0, 0, -5}, {1, 1, 1});
    first.visibleChangedCallBack = [&](bool) { second.Disable(); };
    second.visibleChangedCallBack = [&](bool) { ADD_FAILURE() << "a removed box was told"; };
    first.Enable();
    second.Enable();
    Settle();
    EXPECT_EQ(second.CullingId(), -1);

    const int32_t slot = first.CullingId();
    first.Disable();
    // Disable() has already freed this slot. Were it put on the free list again, a and b could be
    // given the same id.
    cullings.RemoveCullingBounds(slot);
    SrpSceneObj a({0, 0, 5}, {1, 1, 1});
    SrpSceneObj b({0, 0, 5}, {1, 1, 1});
    a.Enable();
    b.Enable();
    EXPECT_NE(a.CullingId(), b.CullingId());
}

TEST_F(SrpSceneObjTest, WithCullingOffEveryBoxIsReportedVisible) {
    std::vector<bool> changes;
    SrpSceneObj behind({0, 0, -10}, {1, 1, 1});
    behind.visibleChangedCallBack = [&](bool visible) { changes.push_back(visible); };
    behind.Enable();
    Settle();
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_FALSE(SceneObjBoundsCullings::Instance().IsActive(behind.CullingId()));

    settings->sceneObjBoundsCullingSetting.useBoundsCulling = false;
    Settle();
    // Turning the culling off brings a true for a box still behind the camera.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace Testing
