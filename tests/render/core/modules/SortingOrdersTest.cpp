/*
 * Checks the two services that rewrite renderers' sorting orders. The static one gives renderers
 * with the same render state one common order; the dynamic one applies a material's order to
 * renderers far from the camera focus, working through them a window at a time. Both must be able
 * to give back the order a renderer had when it was added. Renderers are added first, and Execute
 * then reacts to settings and distance.
 */
#include "../../../engine/graphics/GraphicsTest.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/modules/SortingOrders.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"

namespace SrpEngine::Modules {
namespace {

using Engine::Create;
using Engine::Ref;

class SortingOrdersTest : public Testing::GraphicsTest {
protected:
    // Static orders are switched on before the asset is set, so AddRenderer applies them at once.
    // The context points at the same settings objects, so a test may change them between two calls
    // to Execute.
    SortingOrdersTest() {
        RegisterRenderCoreTypes(types);
        asset = Create<WexRenderPipelineAsset>();
        asset->optimizeSetting = Create<PipelineOptimizeSetting>();
        asset->optimizeSetting->sortSettting.useStaticSortingOrder = true;
        asset->modulesSetting = Create<ModulesSetting>();
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        context.optimize = asset->optimizeSetting.Get();
        context.modulesSetting = asset->modulesSetting.Get();
        context.isMainCamera = true;
    }

    // The default 7 stands for the authored order. It lies far outside the negative orders handed
    // out, so a restored order cannot be mistaken for an assigned one.
    static Ref<Engine::MeshRenderer> Renderer(const Ref<Engine::Material>& material, int order = 7,
                                              const Engine::Vector3& position = {}) {
        const auto object = Engine::GameObject::Create("thing");
        object->GetTransform().SetPosition(position);
        auto renderer = object->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        renderer->SetSortingOrder(order);
        return renderer;
    }

    // Makes a new material on every call, so two renderers that end up with equal orders got them
    // from equal render state, not from sharing a material.
    static Ref<Engine::Material> Lit(std::vector<std::string> keywords, int queue = 2000) {
        auto material = Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
        material->SetShaderKeywords(keywords);
        material->SetRenderQueue(queue);
        return material;
    }

    Ref<WexRenderPipelineAsset> asset;
    PipelineContext context{nullptr};
};

TEST_F(SortingOrdersTest, RenderersOfOneRenderStateShareAStaticOrder) {
    StaticSortingOrders& orders = StaticSortingOrders::Instance();
    const auto first = Renderer(Lit({"_NORMALMAP", "_ALPHATEST_ON"}));
    // The same keywords in the opposite sequence must count as the same render state.
    const auto same = Renderer(Lit({"_ALPHATEST_ON", "_NORMALMAP"}));
    const auto other = Renderer(Create<Engine::Material>(Engine::Shader::Find("Corvane/Unlit")));
    // Queue 2501 is left at its authored order and uses up no number, while 2500 is the last queue
    // that takes part: `edge` follows directly after `other`.
    const auto transparent = Renderer(Lit({}, 2501));
    const auto edge = Renderer(Lit({"_EDGE"}, 2500));
    for (const auto& renderer : {first, same, other, transparent, edge}) {
        orders.AddRenderer(renderer);
    }
    EXPECT_EQ(first->SortingOrder(), -32766);
    EXPECT_EQ(same->SortingOrder(), -32766);
    EXPECT_EQ(other->SortingOrder(), -32765);
    EXPECT_EQ(transparent->SortingOrder(), 7);
    EXPECT_EQ(edge->SortingOrder(), -32764);

    // Switched off and marked dirty: the next main-camera frame puts the authored orders back, and on again.
    asset->optimizeSetting->sortSettting.useStaticSortingOrder = false;
    asset->optimizeSetting->sortSettting.isDirty = true;
    orders.Execute(ProcessStep::CameraRenderBegin, context);
    EXPECT_EQ(first->SortingOrder(), 7);
    EXPECT_EQ(orders.AddMaterial(Lit({"_NEW"})), -32763);  // Orders are handed out even while off.
    asset->optimizeSetting->sortSettting.useStaticSortingOrder = true;
    asset->optimizeSetting->sortSettting.isDirty = true;
    context.isMainCamera = false;
    // This camera must neither apply the setting nor use up the dirty flag, because the main
    // camera's call below still has to act on it.
    orders.Execute(ProcessStep::CameraRenderBegin, context);
    EXPECT_EQ(first->SortingOrder(), 7);
    context.isMainCamera = true;
    orders.Execute(ProcessStep::CameraRenderBegin, context);
    // The render state kept its number while the feature was off.
    EXPECT_EQ(first->SortingOrder(), -32766);
    EXPECT_FALSE(asset->optimizeSetting->sortSettting.isDirty);
}

TEST_F(SortingOrdersTest, OrderCountersWrapAtTheEndOfTheirRange) {
    // Next advances before it returns, so the start value -32767 is not the first order handed
    // out. The first is -32766, the 765th is -32766 + 764 = -32002, and the one after that wraps
    // to -32767.
    int counter = SortingOrderRange::staticSortingOrderRange.x;
    std::vector<int> orders;
    for (int i = 0; i < 766; ++i) {
        orders.push_back(SortingOrderRange::Next(counter, SortingOrderRange::staticSortingOrderRange));
    }
    EXPECT_EQ(orders.front(), -32766);
    EXPECT_EQ(orders[764], -32002);
    EXPECT_EQ(orders[765], -32767);
    EXPECT_EQ(SortingOrderRange::Next(counter, SortingOrderRange::staticSortingOrderRange), -32766);
}

TEST_F(SortingOrdersTest, DynamicOrdersApplyFarFromTheFocusInWindowsOfFiftyOne) {
    DynamicSortingOrders& orders = DynamicSortingOrders::Instance();
    asset->modulesSetting->dynamicSortingOrderSetting.useDynaimcSortingOrder = true;
    asset->modulesSetting->dynamicSortingOrderSetting.sortOptimizes = {
        {.assetType = DynamicSortingOrders::SortingAssetType::Scene, .distance = 50}};
    Cameras::SetCameraFocusPosition({0, 0, 0});
    const auto material = Lit({});
    std::vector<Ref<Engine::MeshRenderer>> renderers;
    for (int i = 0; i < 120; ++i) {
        // The first 60 stand 10 from the focus and the other 60 stand 100 away, on either side of
        // the limit of 50. One shared material gives the far ones a single common order.
        renderers.push_back(Renderer(material, 3, {i < 60 ? 10.0f : 100.0f, 0, 0}));
        orders.AddRenderer(renderers.back(), DynamicSortingOrders::SortingAssetType::Scene);
    }
    const auto role = Renderer(material, 4, {100, 0, 0});
    orders.AddRenderer(role, DynamicSortingOrders::SortingAssetType::Role);
    orders.RemoveRenderer(renderers[110], false);
    // 99 is a marker: any later write to the removed renderer would overwrite it.
    renderers[110]->SetSortingOrder(99);

    // 120 scene renderers and the role fill 121 slots. At 51 a call, the windows end at 51 and
    // 102, and the third reaches the end and returns to 0, so three calls visit every slot once.
    for (const int windowEnd : {51, 102, 0}) {
        orders.Execute(ProcessStep::CameraRenderBegin, context);
        EXPECT_EQ(orders.UpdateRendererIndex(), windowEnd);
    }
    EXPECT_EQ(renderers[0]->SortingOrder(), 3);        // Near the focus.
    EXPECT_EQ(renderers[70]->SortingOrder(), -31999);  // Far: the material's order.
    EXPECT_EQ(renderers[110]->SortingOrder(), 99);     // Removed: no longer touched.
    EXPECT_EQ(role->SortingOrder(), 4);                // No limit for its type.

    // The freed slot goes to the next renderer; switching off gives the authored orders back.
    const auto late = Renderer(material, 5, {100, 0, 0});
    orders.AddRenderer(late, DynamicSortingOrders::SortingAssetType::Scene);
    // The end of the used slots stays at 121, so `late` went into the gap that renderer 110 left.
    EXPECT_EQ(orders.GetFreeSlotIndex(), 121);
    asset->modulesSetting->dynamicSortingOrderSetting.useDynaimcSortingOrder = false;
    asset->modulesSetting->MarkDirty();
    // The next window would cover slots 0 to 50, yet renderer 70 is restored by this single call:
    // switching off is handled for all renderers together, not by windows.
    orders.Execute(ProcessStep::CameraRenderBegin, context);
    EXPECT_EQ(renderers[70]->SortingOrder(), 3);
}

}  // namespace
}  // namespace SrpEngine::Modules
