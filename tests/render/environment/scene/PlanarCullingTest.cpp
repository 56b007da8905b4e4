#include "render/core/passes/PassSceneTest.h"
#include "render/environment/scene/PlanarReflectionCullings.h"

namespace SrpEngine::Testing {
namespace {

/// The pass scene's camera over three floors in view, largest first on screen: a wide one ahead, a middle one and
/// a small one; the culling runs inside the frame, where the camera's values are known.
class PlanarCullingTest : public PassSceneTest {
protected:
    PlanarCullingTest() {
        roof->SetEnabled(false);
        wide = &AddPlane("wide", {0, 0.01f, 0}, 3.0f, Lit({1, 1, 1, 1}))->GetTransform();
        middle = &AddPlane("middle", {4, 0.01f, 3}, 1.5f, Lit({1, 1, 1, 1}))->GetTransform();
        small = &AddPlane("small", {-3, 0.01f, 2}, 0.5f, Lit({1, 1, 1, 1}))->GetTransform();
        AllowFeature("SrpEngine.Testing.Probe");
    }

    /// One culling with these values, in a frame.
    bool Cull(float minSize, float scale, int32_t count) {
        bool result = false;
        Probe probe([&](PipelineContext& context) { result = cullings.TryCulling(context, minSize, scale, count); });
        Features::Instance().AddFeature(&probe, CameraTagFlag::MainCamera, PassEvent::BeforeEarlyDrawPass);
        Frame();
        Features::Instance().RemoveFeature(&probe);
        return result;
    }

    std::vector<bool> Active() const {
        return {cullings.IsEnableReflection(wide), cullings.IsEnableReflection(middle),
                cullings.IsEnableReflection(small)};
    }

    void AddAll(bool wideIsCulled = true) {
        // Out of order on purpose: the culling sorts them.
        cullings.AddPlanar(small, {0, 1, 0}, true, 0.07f, -1);
        cullings.AddPlanar(middle, {0, 1, 0}, true, 0.07f, -1);
        cullings.AddPlanar(wide, {0, 1, 0}, wideIsCulled, 0.07f, -1);
    }

    PlanarReflectionCullings cullings;
    Engine::Transform* wide = nullptr;
    Engine::Transform* middle = nullptr;
    Engine::Transform* small = nullptr;
};

TEST_F(PlanarCullingTest, ActivatesTheLargestOnScreenUpToTheCount) {
    AddAll();
    const struct {
        int32_t count;
        float minSize;
        std::vector<bool> active;
    } cases[] = {
        {1, 0.01f, {true, false, false}},  {2, 0.01f, {true, true, false}},
        {3, 0.01f, {true, true, true}},    {3, 0.1f, {true, true, false}},  // the small one is below the least size
        {0, 0.01f, {false, false, false}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(Cull(entry.minSize, 1.0f, entry.count), entry.count > 0) << entry.count;
        EXPECT_EQ(Active(), entry.active) << entry.count << " " << entry.minSize;
    }
    const auto& infos = cullings.Infos();
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].transform.Get(), wide);
    EXPECT_GE(infos[0].screenSize, infos[1].screenSize);
    EXPECT_GE(infos[1].screenSize, infos[2].screenSize);
    // Screen sizes are the largest half extent over the half height of the view at the distance.
    const float expected = 3.0f / (glm::distance(camera->GetTransform().Position(), infos[0].center) *
                                   std::tan(glm::radians(60.0f) * 0.5f));
    EXPECT_NEAR(infos[0].screenSize, expected, 1e-4f);
    EXPECT_FALSE(cullings.HasBigReflect(0.0f));  // none is active
    Cull(0.01f, 1.0f, 2);
    EXPECT_FALSE(cullings.HasBigReflect(infos[0].screenSize));
    EXPECT_TRUE(cullings.HasBigReflect(infos[0].screenSize - 1e-3f));
}

TEST_F(PlanarCullingTest, UnculledSurfacesAreAlwaysActiveAndTakeTheBudget) {
    AddAll(false);
    EXPECT_TRUE(Cull(0.01f, 1.0f, 0));
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
    // It comes first on screen and uses a place: with a budget of 2 only the middle one joins it.
    EXPECT_TRUE(Cull(0.01f, 1.0f, 2));
    EXPECT_EQ(Active(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(Cull(0.01f, 1.0f, 1));
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
}

TEST_F(PlanarCullingTest, TheViewerStandingOnASurfaceKeepsItActiveWhereverItIs) {
    // Under the camera, hidden and far too small to pass the least size.
    Engine::Transform* under = &AddPlane("under", {0, 0.01f, -8}, 2.0f, Lit({1, 1, 1, 1}))->GetTransform();
    Engine::Transform* behind = &AddPlane("behind", {0, 0.01f, -30}, 2.0f, Lit({1, 1, 1, 1}))->GetTransform();
    cullings.AddPlanar(under, {0, 1, 0}, true, 0.07f, -1);
    cullings.AddPlanar(behind, {0, 1, 0}, true, 0.07f, -1);
    under->GetGameObject().SetActive(false);
    EXPECT_FALSE(Cull(5.0f, 1.0f, 3));  // 8 units above a surface of radius 2
    EXPECT_TRUE(Cull(5.0f, 4.0f, 3));   // within 2 x 4
    EXPECT_TRUE(cullings.IsEnableReflection(under));
    EXPECT_FALSE(cullings.IsEnableReflection(behind));  // outside the view
    EXPECT_FALSE(Cull(0.0f, 1.0f, 3));
}

TEST_F(PlanarCullingTest, KeepsOneEntryPerSurfaceAndDropsDestroyedOnes) {
    cullings.AddPlanar(wide, {0, 1, 0}, true, 0.07f, -1);
    cullings.AddPlanar(wide, {0, 1, 0}, true, 0.07f, 4);
    cullings.AddPlanar(nullptr, {0, 1, 0}, true, 0.07f, -1);
    cullings.AddPlanar(&camera->GetTransform(), {0, 1, 0}, true, 0.07f, -1);  // no mesh renderer
    ASSERT_EQ(cullings.Infos().size(), 1u);
    EXPECT_EQ(cullings.Infos()[0].sceneIndex, 4);
    cullings.AddPlanar(middle, {0, 1, 0}, true, 0.07f, -1);
    EXPECT_GT(cullings.Infos()[1].id, cullings.Infos()[0].id);
    Engine::DestroyImmediate(Engine::Ref<Engine::GameObject>(&wide->GetGameObject()));
    EXPECT_TRUE(Cull(0.01f, 1.0f, 3));
    ASSERT_EQ(cullings.Infos().size(), 1u);
    EXPECT_TRUE(cullings.IsEnableReflection(middle));
    cullings.RemovePlanar(middle);
    EXPECT_FALSE(cullings.IsEnableReflection(middle));
    EXPECT_FALSE(Cull(0.01f, 1.0f, 3));
}

TEST(PlanarCullingOrderTest, TheComparisonOrdersByDistance) {
    PlanarReflectionCullings::PlanarReflectionInfo near;
    PlanarReflectionCullings::PlanarReflectionInfo far;
    near.distance = 2.0f;
    far.distance = 5.0f;
    EXPECT_EQ(PlanarReflectionCullings::ComparePlanarReflectionInfo(far, near), 1);
    EXPECT_EQ(PlanarReflectionCullings::ComparePlanarReflectionInfo(near, far), -1);
    EXPECT_EQ(PlanarReflectionCullings::ComparePlanarReflectionInfo(near, near), -1);
}

}  // namespace
}  // namespace SrpEngine::Testing
