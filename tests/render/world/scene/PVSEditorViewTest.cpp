/*
 * Renders the pass scene with and without an override material and compares the pixel at the
 * roof's place. The roof is on a layer the normal draws skip, so the ground shows there until the
 * view feature has a material to draw it with.
 */
#include "../../core/passes/PassSceneTest.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/world/WorldModule.h"
#include "render/world/scene/PVSEditorView.h"

namespace SrpEngine::Testing {
namespace {

/// The roof sits on the PVS-invisible rendering layer alone, which the scene's own draws leave out.
class PVSEditorViewTest : public PassSceneTest {
protected:
    PVSEditorViewTest() {
        RegisterWorldTypes(types);
        roof->SetRenderingLayerMask(static_cast<uint32_t>(RenderingLayerMask::PVSEditorInVisible));
        AllowFeature("SrpEngine.Feature.PVSEditorViewFeature");
        Features::Instance().AddFeature(&view, CameraTagFlag::MainCamera, PassEvent::AfterRenderingTransparents);
    }
    // The feature list holds a pointer to the member view, so it must be removed before the member
    // is destroyed.
    ~PVSEditorViewTest() override { Features::Instance().RemoveFeature(&view); }

    Feature::PVSEditorViewFeature view;
};

TEST_F(PVSEditorViewTest, WhatThePVSHidesShowsInTheOverrideMaterialOnceThereIsOne) {
    Frame();
    const Engine::Color without = PixelAt({0, 3, 0});
    EXPECT_LT(without.r, without.g + 0.05f);  // the ground, lit white

    auto red = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Unlit"));
    red->SetColor("_Color", {1, 0, 0, 1});
    // Set between two frames on the feature already registered, so the change must take effect
    // without adding it again.
    view.material = red;
    Frame();
    const Engine::Color with = PixelAt({0, 3, 0});
    EXPECT_GT(with.r, 0.9f);
    EXPECT_LT(with.g, 0.1f);
    PipelineContext context{nullptr};
    EXPECT_EQ(view.GetAttributeFlag(context), AttributeFlag::Intermediate | AttributeFlag::SingleInPassEvent);
}

}  // namespace
}  // namespace SrpEngine::Testing
